/*
 * Sends command strings to the platform's MCI layer; the two text-returning functions share one
 * helper and differ in their message box icon, while SilentMci bypasses it and passes the bare
 * number on.
 */
#include "engine/mcicommand.h"

#include "engine/baseservices.h"
#include "platform/mci.h"
#include "platform/uiservices.h"

namespace {

QString send(const QString &command, bool silent, int icon)
{
    QString reply;
    int error = qor::mci::sendString(command, &reply);
    if (!error)
        return reply;
    if (!silent)
        ShowMessageBox(qor::mci::errorText(error), icon);
    // Also returned after the box was shown: error 5 gives "Error5".
    return QStringLiteral("Error%1").arg(error);
}

} // namespace

QString MciCommand(const QString &Command, bool Silent)
{
    return send(Command, Silent, qor::MB_ICONSTOP);
}

QString PageMciCommand(const QString &Command, bool Silent)
{
    return send(Command, Silent, qor::MB_ICONINFORMATION);
}

int SilentMci(const QString &Command)
{
    return qor::mci::sendString(Command);
}
