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
    // While it lives, failed saves are gathered for its report instead of told one by one.
    ShutdownSteps();
    ~ShutdownSteps();
    ShutdownSteps(const ShutdownSteps &) = delete;
    ShutdownSteps &operator=(const ShutdownSteps &) = delete;

    // What is a short German description of the step, for the report.
    void run(const QString &what, const std::function<void()> &step);
    const QStringList &failures() const { return m_failures; }
    // Shows one message listing every failed step and every file whose last save failed
    // (platform/files), each once; nothing when all went well.
    void report() const;
    // What report() lists.
    QStringList summary() const;

private:
    friend void TellSaveFailure(const QString &message);
    QStringList m_failures;
};

// A save that failed, so that something is lost unless it is saved again: told in a message box,
// or, while a shutdown runs, listed in its one report.
void TellSaveFailure(const QString &message);

} // namespace qor
