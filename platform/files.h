#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFileDevice>
#include <QString>
#include <functional>
#include <optional>

namespace qor {
class Error;
}

// Whole-file reading and writing on Windows-form paths. Every data file is written atomically:
// a temporary file in the same folder, written, synced and checked, then renamed over the old one,
// so a failed save leaves the old file as it was. Every failure is a FileError whose message names
// the file and gives a short German reason.
namespace qor::files {

// The file's bytes; throws FileError with a message for people when it cannot be read.
QByteArray read(const QString &path);
// The same for a file named by its native path (one a stamp found).
QByteArray readNative(const QString &nativePath);
// The file's bytes, or nothing when it cannot be read.
std::optional<QByteArray> tryRead(const QString &path);

enum class ReadOnly {
    Refuse, // a read-only file is not overwritten (the platform's default)
    Clear,  // the read-only bit is cleared first, for the writers that ask for it
};

// Throws FileError when the data cannot be written; the old file then stays untouched and no
// temporary file is left behind. A failure to sync the folder after the rename is reported too:
// the new file is then in place but may not survive a power cut. Temporary files of the same target
// that a process left when it was killed are removed first (never one of a process that still runs).
void writeAtomic(const QString &path, QByteArrayView data, ReadOnly readOnly = ReadOnly::Refuse);
// The same for a file named by its native path (the settings store lives outside the course).
void writeAtomicNative(const QString &nativePath, QByteArrayView data);
// Appends to the end of the file (created when missing) and syncs it. On a failure the file is cut
// back to its old length (or removed when it was new), so no half line stays, and FileError says why.
void append(const QString &path, QByteArrayView data);

// A short German reason for an OS error number (errno) or a Qt file error, to stand in messages
// ("Die Datei ... kann nicht geschrieben werden: Der Datenträger ist voll.").
QString reason(int osError);
QString reason(QFileDevice::FileError error);
// The line under a load failure's message that names the file and why: the error's own message
// where it names the file already, else the file's name and then the message.
QString loadFailure(const QString &path, const Error &error);

// The files whose last save or append failed, each with its message (which names the file and says
// why), in the order they failed; a later good save of a file takes it off the list. What a program
// could not keep is listed from here when it ends.
QStringList failedSaves();
// For a store that refuses a save itself (it could not read the file it would replace).
void noteFailedSave(const QString &nativePath, const QString &message);
void clearFailedSaves();

// The steps of a save or an append, for the test seam below.
enum class WriteStep { Create, Write, Sync, Close, Rename, SyncFolder };
// A test seam: called before each step with the native path of the file being written; an error
// number answered (not 0) makes the step fail as the OS would with it. Empty: no faults.
using WriteFault = std::function<int(WriteStep step, const QString &nativePath)>;
void setWriteFault(WriteFault fault);

bool isReadOnly(const QString &path);
bool setReadOnly(const QString &path, bool readOnly);
bool copy(const QString &from, const QString &to, bool overwrite);
std::optional<qint64> size(const QString &path);
std::optional<QDateTime> modified(const QString &path);
// What tells whether a file changed since it was read, in one look-up: its size, its times to the
// nanosecond and which file it is (a save puts a new file in place); nothing when there is no such
// file.
struct FileStamp
{
    qint64 size = 0;
    qint64 modifiedNs = 0; // since the epoch
    qint64 changedNs = 0;  // the last change of the file or its attributes, which no one sets back
    quint64 device = 0;
    quint64 inode = 0;
    QString native; // where the path led
    bool operator==(const FileStamp &other) const
    {
        return size == other.size && modifiedNs == other.modifiedNs && changedNs == other.changedNs &&
               device == other.device && inode == other.inode;
    }
    // False while the file changed less than two seconds before the clock's now: a file system keeps
    // times in clock ticks, so a change in the same tick as this stamp could leave the stamp as it
    // is. A cache keeps only what a settled stamp describes.
    bool settled() const;
};
std::optional<FileStamp> stamp(const QString &path);
// The stamp of the file an earlier stamp found, without resolving the path's letter case again;
// nothing when that file is gone (the path may lead elsewhere now: ask stamp()).
std::optional<FileStamp> restamp(const FileStamp &earlier);
// Sets the time of the last change; false when the file is missing or refuses it.
bool setModified(const QString &path, const QDateTime &time);

} // namespace qor::files
