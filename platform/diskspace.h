#pragma once

#include <QString>
#include <optional>

// Free disk space as a replaceable service, so that the installer's space check runs on any amount a
// test gives.
namespace qor {

// The space available to this program on the drive (file system) that holds the path, in KB; 0 for
// an empty path or one whose drive cannot be asked. Missing folders at the end of the path are
// skipped up to one that exists.
qint64 freeDiskKB(const QString &path);
void setFreeDiskKB(std::optional<qint64> kb); // nullopt: the real file systems again

} // namespace qor
