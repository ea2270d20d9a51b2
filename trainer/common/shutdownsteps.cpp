#include "trainer/common/shutdownsteps.h"

#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/uiservices.h"

#include <cstdio>

namespace qor {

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
    m_failures.append(what + QStringLiteral(": ") + failure);
    std::fprintf(stderr, "shutdown: %s\n", qUtf8Printable(m_failures.last()));
}

void ShutdownSteps::report() const
{
    if (m_failures.isEmpty())
        return;
    ShowMessageBox(QStringLiteral(u"Beim Beenden ist nicht alles gespeichert worden:\r\r") +
                       m_failures.join(u'\r'),
                   MB_ICONSTOP);
}

} // namespace qor
