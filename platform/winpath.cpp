#include "platform/winpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <algorithm>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qor::path {
namespace {

QMutex driveMutex;
QHash<QChar, QString> &driveRoots()
{
    static QHash<QChar, QString> roots;
    return roots;
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasDrive(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

bool lessIgnoringCase(const QString &a, const QString &b)
{
    int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The native folder of a drive, or empty when the drive is not mapped.
QString nativeDriveRoot(QChar drive)
{
    drive = drive.toUpper();
    if (drive == u'Z')
        return QStringLiteral("/");
    QMutexLocker lock(&driveMutex);
    return driveRoots().value(drive);
}

// The type and permission bits of what the native path leads to (links followed); 0 when nothing.
mode_t nativeMode(const QString &nativePath)
{
    struct stat info;
    return ::stat(QFile::encodeName(nativePath).constData(), &info) == 0 ? info.st_mode : 0;
}

bool nativeExists(const QString &nativePath)
{
    return nativeMode(nativePath) != 0;
}

// The name in the native folder that matches the component: exact when it exists, else the first
// one equal ignoring case in sorted order, else the component itself. Found tells whether the
// answer leads to something that exists (a dangling link does not).
QString matchComponent(const QString &nativeFolder, const QString &component, bool &found)
{
    QString exact = nativeFolder + component;
    found = nativeExists(exact);
    if (found || QFileInfo(exact).isSymLink())
        return component;
    QDir dir(nativeFolder);
    QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    for (const QString &name : names)
        if (name.compare(component, Qt::CaseInsensitive) == 0) {
            found = nativeExists(nativeFolder + name);
            return name;
        }
    return component;
}

} // namespace

QString withTrailingBackslash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

QString withoutTrailingBackslash(const QString &path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'\\') && !(p.size() == 3 && hasDrive(p)))
        p.chop(1);
    return p;
}

QString folderOf(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (path[i] == u'\\' || path[i] == u':')
            return path.left(i + 1);
    return {};
}

QString fileNameOf(const QString &path)
{
    return path.mid(folderOf(path).size());
}

QString extensionOf(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (path[i] == u'.')
            return path.mid(i);
        if (path[i] == u'\\' || path[i] == u':')
            break;
    }
    return {};
}

QString changeExtension(const QString &path, const QString &extension)
{
    QString ext = extensionOf(path);
    return path.left(path.size() - ext.size()) + extension;
}

bool isAbsolute(const QString &path)
{
    if (hasDrive(path) && path.size() >= 3 && isSeparator(path[2]))
        return true;
    return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

QString currentFolder()
{
    return withTrailingBackslash(fromNative(QDir::currentPath()));
}

QString programFile()
{
    return fromNative(QCoreApplication::applicationFilePath());
}

namespace {

// A full path with nothing to tidy, as the programs build nearly all of theirs: a capital drive, a
// backslash after it and no "/", no empty, "." or ".." part.
bool alreadyNormal(const QString &p)
{
    if (p.size() < 3 || p[0] < u'A' || p[0] > u'Z' || p[1] != u':' || p[2] != u'\\')
        return false;
    for (qsizetype i = 2; i < p.size(); ++i) {
        if (p[i] == u'/')
            return false;
        if (p[i] != u'\\' || i + 1 == p.size())
            continue;
        qsizetype j = i + 1;
        if (p[j] == u'\\')
            return false;
        if (p[j] == u'.') {
            ++j;
            if (j < p.size() && p[j] == u'.')
                ++j;
            if (j == p.size() || p[j] == u'\\')
                return false;
        }
    }
    return true;
}

} // namespace

QString normalize(const QString &input)
{
    if (alreadyNormal(input))
        return input;
    QString p = input;
    p.replace(u'/', u'\\');
    if (p.isEmpty())
        return p;
    QString prefix;
    QString rest;
    if (p.startsWith(QLatin1String("\\\\"))) {
        // \\server\share\...: the share is the root.
        qsizetype server = p.indexOf(u'\\', 2);
        qsizetype share = server < 0 ? -1 : p.indexOf(u'\\', server + 1);
        prefix = share < 0 ? p : p.left(share);
        rest = share < 0 ? QString() : p.mid(share);
    } else if (hasDrive(p)) {
        prefix = p.left(2).toUpper();
        rest = p.mid(2);
        if (!rest.startsWith(u'\\')) {
            QString cur = currentFolder();
            rest =
                (cur.left(2).compare(prefix, Qt::CaseInsensitive) == 0 ? cur.mid(2) : QStringLiteral("\\")) +
                rest;
        }
    } else if (p.startsWith(u'\\')) {
        prefix = currentFolder().left(2);
        rest = p;
    } else {
        QString cur = currentFolder();
        prefix = cur.left(2);
        rest = cur.mid(2) + p;
    }
    bool trailing = rest.endsWith(u'\\') && rest.size() > 1;
    QStringList parts;
    for (const QString &part : rest.split(u'\\', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString out = prefix + u'\\' + parts.join(u'\\');
    if (trailing && !parts.isEmpty())
        out += u'\\';
    return out;
}

void setDriveRoot(QChar drive, const QString &nativeFolder)
{
    QMutexLocker lock(&driveMutex);
    QString root = nativeFolder;
    if (!root.endsWith(u'/'))
        root += u'/';
    driveRoots().insert(drive.toUpper(), root);
}

void clearDriveRoots()
{
    QMutexLocker lock(&driveMutex);
    driveRoots().clear();
}

QString toNative(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString full = normalize(path);
    if (!hasDrive(full))
        return {}; // a network path
    QString native = nativeDriveRoot(full[0]);
    if (native.isEmpty())
        return {};
    const bool trailing = full.endsWith(u'\\') && full.size() > 3;
    const QStringList parts = full.mid(3).split(u'\\', Qt::SkipEmptyParts);
    // Pages, pictures and sounds are nearly always named in their own letter case: then the path
    // as written exists, and one look-up stands for two at every folder on the way.
    const QString written = native + parts.join(u'/');
    if (parts.isEmpty() || nativeExists(written))
        return trailing ? written + u'/' : written;
    bool found = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString name = found ? matchComponent(native, parts[i], found) : parts[i];
        native += name;
        if (i + 1 < parts.size())
            native += u'/';
    }
    if (trailing)
        native += u'/';
    return native;
}

QString fromNative(const QString &nativePath)
{
    if (nativePath.startsWith(u'/')) {
        QString rest = nativePath.mid(1);
        rest.replace(u'/', u'\\');
        return QStringLiteral("Z:\\") + rest;
    }
    QString p = nativePath;
    p.replace(u'/', u'\\');
    return p;
}

QString display(const QString &path)
{
    QString native = toNative(path);
    return native.isEmpty() ? path : native;
}

QString fromDisplay(const QString &text)
{
    return text.startsWith(u'/') ? fromNative(text) : text;
}

namespace {

// The kernel gives up after as many links in one path; a path that needs more goes round in circles.
constexpr int MaxLinksFollowed = 40;

// The target a symbolic link holds, as written in it; empty when it cannot be read.
QString linkTarget(const QString &nativePath)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t n =
        ::readlink(QFile::encodeName(nativePath).constData(), buffer.data(), size_t(buffer.size()));
    return n <= 0 ? QString() : QFile::decodeName(buffer.first(n));
}

// Walks an absolute native path component by component as the kernel does, following each link
// where it stands (so ".." in a link's target climbs from the link's target, not from the link).
// Once a component is missing, the rest cannot exist and is taken as written.
std::optional<QString> resolveNative(const QString &nativePath)
{
    QStringList pending = nativePath.split(u'/', Qt::SkipEmptyParts);
    QString resolved; // empty stands for the root
    bool existing = true;
    int links = 0;
    while (!pending.isEmpty()) {
        const QString part = pending.takeFirst();
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            resolved.truncate(qMax<qsizetype>(resolved.lastIndexOf(u'/'), 0));
            continue;
        }
        const QString next = resolved + u'/' + part;
        struct stat info;
        if (existing && ::lstat(QFile::encodeName(next).constData(), &info) == 0) {
            if (S_ISLNK(info.st_mode)) {
                const QString target = linkTarget(next);
                if (target.isEmpty() || ++links > MaxLinksFollowed)
                    return std::nullopt;
                if (target.startsWith(u'/'))
                    resolved.clear();
                pending = target.split(u'/', Qt::SkipEmptyParts) + pending;
                continue;
            }
        } else {
            existing = false;
        }
        resolved = next;
    }
    return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

} // namespace

QString canonical(const QString &path)
{
    const QString native = toNative(path);
    if (native.isEmpty())
        return {};
    const std::optional<QString> resolved = resolveNative(native);
    if (!resolved)
        return {};
    QString out = fromNative(*resolved);
    if (native.endsWith(u'/') && !out.endsWith(u'\\'))
        out += u'\\';
    return out;
}

bool liesInside(const QString &path, const QString &folder)
{
    const QString inner = withTrailingBackslash(canonical(path));
    const QString outer = withTrailingBackslash(canonical(folder));
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(outer);
}

bool exists(const QString &path)
{
    QString native = toNative(path);
    return !native.isEmpty() && nativeExists(native);
}

bool fileExists(const QString &path)
{
    QString native = toNative(path);
    if (native.isEmpty() || native.endsWith(u'/'))
        return false;
    const mode_t mode = nativeMode(native);
    return mode != 0 && !S_ISDIR(mode);
}

bool folderExists(const QString &path)
{
    QString native = toNative(path);
    return !native.isEmpty() && S_ISDIR(nativeMode(native));
}

QList<Entry> list(const QString &folder)
{
    QList<Entry> entries;
    QString native = toNative(folder);
    if (native.isEmpty())
        return entries;
    if (!native.endsWith(u'/'))
        native += u'/';
    // The directory's own entry types tell what a listing needs, so a folder of libraries is listed
    // without a look-up of every file; only a link is followed, to say whether it leads to a folder.
    DIR *dir = ::opendir(QFile::encodeName(native).constData());
    if (!dir)
        return entries;
    while (const dirent *d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0)
            continue;
        Entry e;
        e.name = QFile::decodeName(d->d_name);
        e.hidden = d->d_name[0] == '.';
        e.symlink = d->d_type == DT_LNK;
        if (d->d_type == DT_DIR)
            e.folder = true;
        else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN)
            e.folder = S_ISDIR(nativeMode(native + e.name));
        if (d->d_type == DT_UNKNOWN) {
            struct stat info;
            e.symlink =
                ::lstat(QFile::encodeName(native + e.name).constData(), &info) == 0 && S_ISLNK(info.st_mode);
        }
        entries.append(e);
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return lessIgnoringCase(a.name, b.name); });
    return entries;
}

bool createFolder(const QString &path)
{
    QString native = toNative(withoutTrailingBackslash(path));
    if (native.isEmpty())
        return false;
    QFileInfo info(native);
    if (info.isDir())
        return false; // Windows fails on an existing folder too
    return QDir().mkdir(native);
}

bool createFolders(const QString &path)
{
    QString native = toNative(path);
    return !native.isEmpty() && QDir().mkpath(native);
}

bool removeFile(const QString &path)
{
    QString native = toNative(path);
    if (native.isEmpty() || QFileInfo(native).isDir())
        return false;
    return QFile::remove(native);
}

bool removeFolder(const QString &path)
{
    QString native = toNative(path);
    return !native.isEmpty() && QDir().rmdir(native);
}

bool removeTree(const QString &path)
{
    QString native = toNative(path);
    if (native.isEmpty() || !QFileInfo(native).isDir())
        return false;
    return QDir(native).removeRecursively();
}

bool renameEntry(const QString &from, const QString &to)
{
    QString a = toNative(from);
    QString b = toNative(to);
    return !a.isEmpty() && !b.isEmpty() && QFile::rename(a, b);
}

} // namespace qor::path
