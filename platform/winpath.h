#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// Paths keep the system's Windows form in memory: backslashes, drive letters, "..\". The native
// file system is the drive Z: (Z:\home\anna\ is /home/anna/). Only this layer turns a path into a
// native one, and it finds each component regardless of case when the exact name is missing,
// because course data and page links were written for a file system that ignores case.
namespace qor::path {

// --- the Windows form, as strings -------------------------------------------------------------

// Appends "\" to a non-empty path that lacks one; an empty path stays empty.
QString withTrailingBackslash(const QString &path);
QString withoutTrailingBackslash(const QString &path);
// Everything up to and including the last "\" or ":" (empty when there is none).
QString folderOf(const QString &path);
// Everything after the last "\" or ":".
QString fileNameOf(const QString &path);
// From the last "." of the file name on, dot included; empty when the name has none.
QString extensionOf(const QString &path);
QString changeExtension(const QString &path, const QString &extension);
// "X:\..." or "\\server\...".
bool isAbsolute(const QString &path);
// Absolute form: relative paths count from the current folder, "/" becomes "\", "." and ".."
// components are resolved, doubled separators collapse. A trailing "\" is kept.
QString normalize(const QString &path);
// The process's current folder, with a trailing "\".
QString currentFolder();
// The running program file.
QString programFile();

// --- the OS boundary --------------------------------------------------------------------------

// Maps another drive letter onto a native folder (tests; Z: is always the native root).
void setDriveRoot(QChar drive, const QString &nativeFolder);
void clearDriveRoots();

// The native path, each existing component found regardless of case. Empty when the path lies on
// no mapped drive (another drive letter, a network path).
QString toNative(const QString &path);
// "/home/anna/x" gives "Z:\home\anna\x"; a relative native path keeps relative.
QString fromNative(const QString &nativePath);
// The form people see in captions, messages and dialogs: the native path where there is one.
QString display(const QString &path);
// The Windows form of a path as people type it into a field that shows display(): a native absolute
// path becomes a path on Z:, anything else stays as typed.
QString fromDisplay(const QString &text);

// Where the path really leads: the absolute Windows form (on Z:) after every symbolic link on the
// way is followed, at every level and through links to links, with the letter case the disk has.
// What lies past the longest part that exists is kept as written, so a folder about to be created
// is judged by where it will be. Empty when the path lies on no mapped drive or its links go round
// in circles. Text compared with text cannot see a link: a check whether a path stays inside a
// folder needs this.
QString canonical(const QString &path);
// True when the path, resolved by canonical(), is the folder or lies below it (the folder resolved
// too); false when either cannot be resolved.
bool liesInside(const QString &path, const QString &folder);

bool exists(const QString &path);
bool fileExists(const QString &path);
bool folderExists(const QString &path);

struct Entry
{
    QString name;
    bool folder = false;
    bool hidden = false;  // the name starts with "."
    bool symlink = false; // stands for a reparse point: never followed by recursive searches
};
// The entries of a folder without "." and "..", sorted by name ignoring case (then exactly), so
// results never depend on the file system's order. Empty for a missing folder.
QList<Entry> list(const QString &folder);

// One level: the parent must exist.
bool createFolder(const QString &path);
// Every missing level.
bool createFolders(const QString &path);
bool removeFile(const QString &path);
// Only an empty folder.
bool removeFolder(const QString &path);
// A folder with everything below it.
bool removeTree(const QString &path);
bool renameEntry(const QString &from, const QString &to);

} // namespace qor::path
