#pragma once

#include "platform/clock.h"

namespace qor::test {

// A virtual clock: time moves only when a test advances it or code sleeps. Installs itself.
class FakeClock : public Clock
{
public:
    explicit FakeClock(quint32 start = 1000, QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(10, 0)))
        : m_ms(start), m_now(std::move(now))
    {
        setClock(this);
    }
    ~FakeClock() override { setClock(nullptr); }

    quint32 milliseconds() override { return m_ms; }
    QDateTime now() override { return m_now; }
    void sleep(int ms) override { advance(ms); }

    void advance(int ms)
    {
        m_ms += quint32(ms);
        m_now = m_now.addMSecs(ms);
    }
    void setNow(const QDateTime &now) { m_now = now; }

private:
    quint32 m_ms;
    QDateTime m_now;
};

// A seeded generator installed for the test's lifetime.
class SeededRandom
{
public:
    explicit SeededRandom(quint32 seed)
    {
        m_source.seed(seed);
        setRandomSource(&m_source);
    }
    ~SeededRandom() { setRandomSource(nullptr); }
    LcgRandom &source() { return m_source; }

private:
    LcgRandom m_source;
};

} // namespace qor::test
