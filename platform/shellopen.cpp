/*
 * Opens text containing "://" as a web address and everything else as a Windows path made native.
 */
#include "platform/shellopen.h"

#include "platform/winpath.h"

#include <QDesktopServices>
#include <QMutex>
#include <QUrl>

namespace qor {

namespace {

QMutex shellMutex;
ShellOpener *installed = nullptr;

} // namespace

bool DesktopShellOpener::open(const QString &target)
{
    if (target.contains(QLatin1String("://"))) {
        const QUrl url(target, QUrl::StrictMode);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
    const QString native = path::toNative(target);
    if (native.isEmpty())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(native));
}

ShellOpener &shell()
{
    static DesktopShellOpener desktop;
    QMutexLocker lock(&shellMutex);
    // The lock covers the pointer, not the opener behind the reference: an installed opener must
    // outlive its last use by callers who fetched it earlier.
    return installed ? *installed : desktop;
}

ShellOpener *setShell(ShellOpener *opener)
{
    QMutexLocker lock(&shellMutex);
    ShellOpener *previous = installed;
    installed = opener;
    return previous;
}

} // namespace qor
