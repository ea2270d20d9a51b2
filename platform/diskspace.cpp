#include "platform/diskspace.h"

#include "platform/winpath.h"

#include <QStorageInfo>

namespace qor {
namespace {

std::optional<qint64> installed;

} // namespace

qint64 freeDiskKB(const QString &path)
{
    if (path.isEmpty())
        return 0;
    if (installed)
        return *installed;
    // The folder a file is about to be written to need not exist yet: its nearest existing parent
    // lies on the same file system.
    QString folder = path::withTrailingBackslash(path::normalize(path));
    while (!folder.isEmpty() && !path::folderExists(folder)) {
        const QString parent = path::folderOf(path::withoutTrailingBackslash(folder));
        if (parent == folder)
            break;
        folder = parent;
    }
    const QString native = path::toNative(folder);
    if (native.isEmpty())
        return 0;
    const QStorageInfo storage(native);
    return storage.isValid() ? storage.bytesAvailable() / 1024 : 0;
}

void setFreeDiskKB(std::optional<qint64> kb)
{
    installed = kb;
}

} // namespace qor
