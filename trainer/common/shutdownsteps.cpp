#include "trainer/common/shutdownsteps.h"

#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/uiservices.h"

#include <algorithm>
#include <cstdio>

namespace qor {
namespace {

ShutdownSteps *running = nullptr;

// One line of the report: a message of several lines would read as several failures.
QString oneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

} // namespace

ShutdownSteps::ShutdownSteps()
{
    running = this;
}

ShutdownSteps::~ShutdownSteps()
{
    if (running == this)
        running = nullptr;
}

void ShutdownSteps::run(const QString &what, const std::function<void()> &step)
{
    QString failure;
    try {
        step();
        return;
    } catch (const Error &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("unbekannter Fehler");
    }
    m_failures.append(oneLine(what + QStringLiteral(": ") + failure));
    std::fprintf(stderr, "shutdown: %s\n", qUtf8Printable(m_failures.last()));
}

QStringList ShutdownSteps::summary() const
{
    QStringList lines = m_failures;
    // Every store whose last save failed, also one saved (and failed) long before the end, and one
    // whose owner had no step of its own.
    for (const QString &failed : files::failedSaves())
        if (std::none_of(lines.begin(), lines.end(),
                         [&](const QString &line) { return line.contains(failed); }))
            lines.append(failed);
    return lines;
}

void ShutdownSteps::report() const
{
    const QStringList lines = summary();
    if (lines.isEmpty())
        return;
    ShowMessageBox(QStringLiteral(u"Beim Beenden ist nicht alles gespeichert worden:\r\r") +
                       lines.join(u'\r'),
                   MB_ICONSTOP);
}

void TellSaveFailure(const QString &message)
{
    if (running) {
        const QString line = oneLine(message);
        if (!running->m_failures.contains(line)) {
            running->m_failures.append(line);
            std::fprintf(stderr, "shutdown: %s\n", qUtf8Printable(line));
        }
        return;
    }
    ShowMessageBox(message, MB_ICONSTOP);
}

} // namespace qor
