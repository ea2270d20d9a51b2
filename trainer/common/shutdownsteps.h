#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace qor {

// Runs the steps of a shutdown one after another. A step that throws is noted and the next one runs,
// so one failure never keeps the later steps from saving the user's data. Objects that save
// themselves when freed are saved by their step before they are deleted, so that a failure reaches
// the guard instead of leaving a destructor.
class ShutdownSteps
{
public:
    // What is a short German description of the step, for the report.
    void run(const QString &what, const std::function<void()> &step);
    const QStringList &failures() const { return m_failures; }
    // Shows one message listing every failed step; nothing when all went well.
    void report() const;

private:
    QStringList m_failures;
};

} // namespace qor
