#pragma once

#include <QString>
#include <optional>

// Shortcuts to a program in the desktop's folders. Here a shortcut is a desktop entry (a ".desktop"
// file, the freedesktop.org form of a shell link); the shell folders are the XDG desktop folder and
// the applications menu folder.
namespace qor {

// The shell folders by the system's location numbers, in Windows form without a trailing backslash;
// empty where this desktop has no such folder.
struct ShellFolders
{
    QString desktop;     // 0: the XDG desktop folder, only when it exists
    QString quickLaunch; // 1: none here
    QString sendTo;      // 2: none here
    QString startMenu;   // 3: the applications menu folder
    QString programs;    // 4: the applications menu folder
};

// The real folders, or those installed.
ShellFolders shellFolders();
void setShellFolders(std::optional<ShellFolders> folders); // nullopt: the real folders again

// ".desktop": the extension of a shortcut file.
QString shellLinkExtension();

// Writes a shortcut that starts Target (Windows form) in its own folder, shown as Name, atomically
// over LinkFile (created with its folder when missing) and marks it executable, as desktops ask of a
// launcher. False when it cannot be written or Target lies on no drive, with why in Failure (the file
// and the reason).
bool saveShellLink(const QString &LinkFile, const QString &Target, const QString &Name,
                   QString *Failure = nullptr);

// The text of that shortcut (UTF-8, as desktop entries are): Exec and Path quoted and escaped so
// that any file name survives.
QByteArray shellLinkText(const QString &nativeTarget, const QString &Name);

} // namespace qor
