#include "platform/files.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/winpath.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qor::files {
namespace {

WriteFault &writeFault()
{
    static WriteFault fault;
    return fault;
}

// Runs one step of a save: the test seam first, then the call; answers 0 or the error number.
template<typename Call> int step(WriteStep which, const QString &native, Call call)
{
    if (const WriteFault &fault = writeFault())
        if (int error = fault(which, native))
            return error;
    for (;;) {
        if (call() >= 0)
            return 0;
        if (errno != EINTR)
            return errno;
    }
}

QByteArray encoded(const QString &native)
{
    return QFile::encodeName(native);
}

// The owner's write bit plays the read-only attribute; being root does not make a file writable here.
bool readOnlyBit(const QString &native)
{
    return !(QFile::permissions(native) & QFile::WriteOwner);
}

const QString unreachable = QStringLiteral("Der Pfad ist auf diesem System nicht erreichbar");

FileError cannotRead(const QString &shown, const QString &why)
{
    return FileError(QStringLiteral("Die Datei %1 kann nicht gelesen werden: %2.").arg(shown, why));
}

FileError cannotWrite(const QString &shown, const QString &why)
{
    return FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2.").arg(shown, why));
}

// Writes all of data, in as many calls as the OS needs.
int writeAll(int fd, const QString &native, QByteArrayView data)
{
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t written = 0;
        if (int error = step(WriteStep::Write, native, [&] {
                written = ::write(fd, data.data() + done, size_t(data.size() - done));
                return written;
            }))
            return error;
        if (written == 0)
            return ENOSPC; // no progress and no error: nothing more fits
        done += written;
    }
    return 0;
}

// Syncing is not offered by every file system; there it is no failure.
int syncFile(int fd, WriteStep which, const QString &native)
{
    int error = step(which, native, [fd] { return ::fsync(fd); });
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

// Closes in any case (a close is never repeated: the descriptor is gone even when it fails).
int closeFile(int fd, const QString &native)
{
    const int error = ::close(fd) == 0 || errno == EINTR ? 0 : errno;
    if (const WriteFault &fault = writeFault())
        if (int injected = fault(WriteStep::Close, native))
            return injected;
    return error;
}

// "." + the target's name + ".tmp-" + the writer's process id + "-" + a number of that process.
QByteArray temporaryPrefix(const QFileInfo &target)
{
    return encoded(QStringLiteral(".") + target.fileName() + QStringLiteral(".tmp-"));
}

QString temporaryName(const QString &target)
{
    static std::atomic<int> counter{0};
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".tmp-%1-%2").arg(QCoreApplication::applicationPid()).arg(counter++);
}

// The process id of a temporary file of the target (the prefix), or 0 when the name is not one:
// the rest must be digits, a hyphen and digits, so another target's files never match.
pid_t temporaryOwner(const char *name, const QByteArray &prefix)
{
    if (std::strncmp(name, prefix.constData(), size_t(prefix.size())) != 0)
        return 0;
    const char *rest = name + prefix.size();
    char *end = nullptr;
    errno = 0;
    const long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '-' || errno != 0 || pid <= 0 || pid > INT_MAX ||
        !std::isdigit(uchar(rest[0])))
        return 0;
    const char *counter = end + 1;
    if (!*counter)
        return 0;
    for (const char *c = counter; *c; ++c)
        if (!std::isdigit(uchar(*c)))
            return 0;
    return pid_t(pid);
}

// A save killed between creating its temporary file and the rename leaves the file behind, as
// large as what it was writing. The next save of the same target removes those whose process is
// gone; a process that runs (or that this one may not signal, which means it runs) keeps its file.
void removeStaleTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QByteArray prefix = temporaryPrefix(info);
    DIR *dir = ::opendir(encoded(info.path()).constData());
    if (!dir)
        return;
    const pid_t own = ::getpid();
    while (const dirent *entry = ::readdir(dir)) {
        const pid_t owner = temporaryOwner(entry->d_name, prefix);
        if (owner == 0 || owner == own)
            continue;
        if (::kill(owner, 0) == 0 || errno != ESRCH)
            continue;
        (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// The temporary file, created exclusively; answers its descriptor or -1 with error set.
int createTemporary(const QString &target, QString &temporary, int &error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        int fd = -1;
        error = step(WriteStep::Create, target, [&] {
            fd = ::open(encoded(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return fd;
        });
        if (error == 0)
            return fd;
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

// The save itself; answers 0 or the error number of the step that failed, with everything undone
// that can be.
int saveAtomically(const QString &target, QByteArrayView data)
{
    struct stat old
    {
    };
    const bool existed = ::stat(encoded(target).constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        return EISDIR;
    removeStaleTemporaries(target);
    QString temporary;
    int error = 0;
    const int fd = createTemporary(target, temporary, error);
    if (fd < 0)
        return error;
    // The new file keeps the old one's permissions; failing that is no reason to lose the data.
    if (existed)
        (void)::fchmod(fd, old.st_mode & 07777);
    error = writeAll(fd, target, data);
    if (error == 0)
        error = syncFile(fd, WriteStep::Sync, target);
    // Some file systems report a failed write only when the file is closed.
    const int closeError = closeFile(fd, target);
    if (error == 0)
        error = closeError;
    if (error == 0)
        error = step(WriteStep::Rename, target,
                     [&] { return ::rename(encoded(temporary).constData(), encoded(target).constData()); });
    if (error != 0) {
        ::unlink(encoded(temporary).constData());
        return error;
    }
    // The rename itself lasts only once the folder is on the disk.
    const QString folder = QFileInfo(target).path();
    const int dir = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return 0;
    error = syncFile(dir, WriteStep::SyncFolder, target);
    ::close(dir);
    return error;
}

// Where a missing component makes creating the file fail, the folder is what is missing.
QString writeReason(int error)
{
    return error == ENOENT ? QStringLiteral("Der Ordner existiert nicht") : reason(error);
}

// A link is written through: the file it leads to gets the data, the link stays.
QString linkTarget(const QString &native)
{
    const QFileInfo info(native);
    if (!info.isSymLink())
        return native;
    const QString target = info.symLinkTarget();
    return target.isEmpty() ? native : target;
}

struct FailedSaves
{
    QMutex mutex;
    QList<std::pair<QString, QString>> list; // native path, message
};

FailedSaves &failed()
{
    static FailedSaves saves;
    return saves;
}

void noteSaved(const QString &native)
{
    FailedSaves &f = failed();
    QMutexLocker lock(&f.mutex);
    f.list.removeIf([&](const auto &entry) { return entry.first == native; });
}

// Notes the failure and throws it.
[[noreturn]] void failSave(const QString &native, const FileError &error)
{
    noteFailedSave(native, error.message());
    throw error;
}

} // namespace

QStringList failedSaves()
{
    FailedSaves &f = failed();
    QMutexLocker lock(&f.mutex);
    QStringList messages;
    for (const auto &entry : std::as_const(f.list))
        messages.append(entry.second);
    return messages;
}

void noteFailedSave(const QString &nativePath, const QString &message)
{
    FailedSaves &f = failed();
    QMutexLocker lock(&f.mutex);
    f.list.removeIf([&](const auto &entry) { return entry.first == nativePath; });
    f.list.append({nativePath, message});
}

void clearFailedSaves()
{
    FailedSaves &f = failed();
    QMutexLocker lock(&f.mutex);
    f.list.clear();
}

QString reason(int osError)
{
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral(u"Der Datenträger ist voll");
    case EACCES:
    case EPERM:
        return QStringLiteral("Zugriff verweigert");
    case ENOENT:
        return QStringLiteral("Die Datei existiert nicht");
    case EEXIST:
        return QStringLiteral("Die Datei existiert bereits");
    case EROFS:
        return QStringLiteral(u"Der Datenträger ist schreibgeschützt");
    case EISDIR:
        return QStringLiteral("Das ist ein Ordner");
    case ENOTDIR:
        return QStringLiteral("Ein Teil des Pfades ist kein Ordner");
    case EIO:
        return QStringLiteral(u"Der Datenträger meldet einen Ein-/Ausgabefehler");
    case ENAMETOOLONG:
        return QStringLiteral("Der Name ist zu lang");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Zu viele offene Dateien");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("Die Datei ist in Gebrauch");
    case EFBIG:
        return QStringLiteral(u"Die Datei ist zu groß");
    case EXDEV:
        return QStringLiteral(u"Die Datei liegt auf einem anderen Datenträger");
    case ENOMEM:
        return QStringLiteral("Nicht genug Arbeitsspeicher");
    case ELOOP:
        return QStringLiteral("Zu viele Verweise im Pfad");
    default:
        return QStringLiteral("Systemfehler %1").arg(osError);
    }
}

QString reason(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::NoError:
        return QString();
    case QFileDevice::ReadError:
        return QStringLiteral("Lesefehler");
    case QFileDevice::WriteError:
        return QStringLiteral("Schreibfehler");
    case QFileDevice::ResourceError: // what Qt reports for a full disk
        return QStringLiteral(u"Der Datenträger ist voll");
    case QFileDevice::OpenError:
        return QStringLiteral(u"Die Datei kann nicht geöffnet werden");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Zugriff verweigert");
    case QFileDevice::AbortError:
        return QStringLiteral("Abgebrochen");
    case QFileDevice::TimeOutError:
        return QStringLiteral(u"Zeitüberschreitung");
    case QFileDevice::RemoveError:
        return QStringLiteral(u"Die Datei kann nicht gelöscht werden");
    case QFileDevice::RenameError:
        return QStringLiteral("Die Datei kann nicht umbenannt werden");
    case QFileDevice::PositionError:
        return QStringLiteral(u"Die Position in der Datei ist ungültig");
    case QFileDevice::ResizeError:
        return QStringLiteral(u"Die Größe der Datei kann nicht geändert werden");
    case QFileDevice::CopyError:
        return QStringLiteral("Die Datei kann nicht kopiert werden");
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("Unbekannter Fehler");
}

QString loadFailure(const QString &path, const Error &error)
{
    const QString shown = path::display(path);
    if (error.message().contains(shown))
        return error.message();
    return shown + QStringLiteral(": ") + error.message();
}

void setWriteFault(WriteFault fault)
{
    writeFault() = std::move(fault);
}

QByteArray read(const QString &path)
{
    const QString native = path::toNative(path);
    if (native.isEmpty())
        throw cannotRead(path, unreachable);
    return readNative(native);
}

QByteArray readNative(const QString &native)
{
    const int fd = ::open(encoded(native).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw cannotRead(native, reason(errno));
    struct stat info
    {
    };
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    if (error == 0 && S_ISDIR(info.st_mode))
        error = EISDIR;
    QByteArray data;
    if (error == 0 && info.st_size > 0)
        data.reserve(qsizetype(info.st_size));
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got > 0)
            data.append(buffer, qsizetype(got));
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0)
        throw cannotRead(native, reason(error));
    return data;
}

std::optional<QByteArray> tryRead(const QString &path)
{
    try {
        return read(path);
    } catch (const FileError &) {
        return std::nullopt;
    }
}

void writeAtomic(const QString &path, QByteArrayView data, ReadOnly readOnly)
{
    const QString native = path::toNative(path);
    if (native.isEmpty())
        failSave(path, cannotWrite(path, unreachable));
    if (QFileInfo::exists(native) && readOnlyBit(native)) {
        if (readOnly == ReadOnly::Refuse)
            failSave(native, cannotWrite(native, QStringLiteral(u"Die Datei ist schreibgeschützt")));
        setReadOnly(path, false);
    }
    writeAtomicNative(native, data);
}

void writeAtomicNative(const QString &nativePath, QByteArrayView data)
{
    if (int error = saveAtomically(linkTarget(nativePath), data))
        failSave(nativePath, cannotWrite(nativePath, writeReason(error)));
    noteSaved(nativePath);
}

void append(const QString &path, QByteArrayView data)
{
    const QString native = path::toNative(path);
    if (native.isEmpty())
        failSave(path, cannotWrite(path, unreachable));
    const bool existed = QFileInfo::exists(native);
    int fd = -1;
    int error = step(WriteStep::Create, native, [&] {
        fd = ::open(encoded(native).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        return fd;
    });
    if (error != 0)
        failSave(native, cannotWrite(native, writeReason(error)));
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        error = errno;
        ::close(fd);
        failSave(native, cannotWrite(native, reason(error)));
    }
    const off_t oldSize = info.st_size;
    error = writeAll(fd, native, data);
    if (error == 0)
        error = syncFile(fd, WriteStep::Sync, native);
    if (error != 0) {
        // A cut line would glue the next one to it: back to what was there.
        if (existed)
            (void)::ftruncate(fd, oldSize);
        else
            ::unlink(encoded(native).constData());
    }
    const int closeError = closeFile(fd, native);
    if (error == 0 && closeError != 0) {
        error = closeError;
        if (existed)
            (void)::truncate(encoded(native).constData(), oldSize);
        else
            ::unlink(encoded(native).constData());
    }
    if (error != 0)
        failSave(native, cannotWrite(native, reason(error)));
    noteSaved(native);
}

bool isReadOnly(const QString &path)
{
    QString native = path::toNative(path);
    return !native.isEmpty() && QFileInfo::exists(native) && readOnlyBit(native);
}

bool setReadOnly(const QString &path, bool readOnly)
{
    QString native = path::toNative(path);
    if (native.isEmpty())
        return false;
    QFile::Permissions perms = QFile::permissions(native);
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(native, readOnly ? perms & ~(write | QFile::WriteGroup | QFile::WriteOther)
                                                  : perms | write);
}

bool copy(const QString &from, const QString &to, bool overwrite)
{
    std::optional<QByteArray> data = tryRead(from);
    if (!data || (!overwrite && path::exists(to)))
        return false;
    try {
        writeAtomic(to, *data);
    } catch (const FileError &) {
        return false;
    }
    return true;
}

std::optional<qint64> size(const QString &path)
{
    QFileInfo info(path::toNative(path));
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return info.size();
}

std::optional<QDateTime> modified(const QString &path)
{
    QFileInfo info(path::toNative(path));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

namespace {

qint64 nanoseconds(const timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::optional<FileStamp> stampOf(const QString &native)
{
    struct stat info
    {
    };
    if (native.isEmpty() || ::stat(encoded(native).constData(), &info) != 0 || S_ISDIR(info.st_mode))
        return std::nullopt;
    return FileStamp{qint64(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim),
                     quint64(info.st_dev), quint64(info.st_ino),      native};
}

} // namespace

std::optional<FileStamp> stamp(const QString &path)
{
    return stampOf(path::toNative(path));
}

std::optional<FileStamp> restamp(const FileStamp &earlier)
{
    return stampOf(earlier.native);
}

bool FileStamp::settled() const
{
    constexpr qint64 kTwoSeconds = 2000;
    return changedNs / 1000000 < currentClock().now().toMSecsSinceEpoch() - kTwoSeconds;
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path::toNative(path));
    if (!time.isValid() || !file.exists() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace qor::files
