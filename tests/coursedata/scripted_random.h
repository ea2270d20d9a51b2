#pragma once

#include "platform/clock.h"

#include <QList>

namespace qor::test {

// Answers random(n) from a script (each value taken modulo n; the last one repeats) and counts
// the draws. Installs itself for its lifetime.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<int> values) : m_values(std::move(values)) { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int n) override
    {
        ++draws;
        if (n <= 0)
            return 0;
        const int v = m_values.isEmpty() ? 0 : m_values[qMin(m_next, int(m_values.size()) - 1)];
        ++m_next;
        return v % n;
    }
    double nextReal() override { return 0; }
    int draws = 0;

private:
    QList<int> m_values;
    int m_next = 0;
};

} // namespace qor::test
