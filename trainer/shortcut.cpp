/*
 * Creates and deletes shell links in the user's shell folders, asking first where the answer
 * matters. Both offerShortcuts and removeShortcutsAfterAsking go through MakeShortcut, which turns
 * the location number into a folder, saves the link under one name and then moves it to the wanted
 * one. Nothing is remembered between calls: what exists on disk decides what happens.
 */
#include "trainer/shortcut.h"

#include "engine/baseservices.h"
#include "platform/shelllinks.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

using namespace qor;

namespace {

// An unknown number gives an empty string, which MakeShortcut takes as nothing to do.
QString shellFolderOf(int location)
{
    const ShellFolders folders = shellFolders();
    switch (location) {
    case ShortcutDesktop:
        return folders.desktop;
    case ShortcutQuickLaunch:
        return folders.quickLaunch;
    case ShortcutSendTo:
        return folders.sendTo;
    case ShortcutStartMenu:
        return folders.startMenu;
    case ShortcutPrograms:
        return folders.programs;
    default:
        return {};
    }
}

} // namespace

void MakeShortcut(const QString &Target, const QString &Name, int Location, bool Remove)
{
    const QString extension = shellLinkExtension();
    // The link is first saved under the program file's own name.
    const QString linkName = path::changeExtension(path::fileNameOf(Target), extension);
    const QString folder = shellFolderOf(Location);
    if (folder.isEmpty())
        return;
    const QString saved = folder + u'\\' + linkName;
    // With the target trainer.exe, the name abc and the extension .desktop, saved ends in
    // trainer.desktop and wanted in abc.desktop.
    const QString wanted = folder + u'\\' + Name + extension;
    QString why;
    if (!Remove && !saveShellLink(saved, Target, Name, &why)) {
        // Asked for at start-up or on a page: a shortcut that is not there is told, with why.
        ShowMessageBox(QStringLiteral("Die Verknüpfung %1 konnte nicht angelegt werden!\r%2")
                           .arg(path::display(wanted), why),
                       MB_ICONSTOP);
        // Leaving before the deletion below keeps an older link of the wanted name, provided the
        // two names differ.
        return;
    }
    // With equal names the file just saved is already the wanted one, and deleting it would lose
    // the new shortcut. With different names an older link has to make way for the rename.
    if ((Remove || linkName != Name + extension) && path::fileExists(wanted))
        path::removeFile(wanted);
    if (!Remove && linkName != Name + extension)
        path::renameEntry(saved, wanted);
}

namespace qor {

void offerShortcuts(const QString &programFile)
{
    if (ShowMessageBox(
            QStringLiteral(u"Soll eine Verknüpfung mit qor französisch auf dem Desktop erzeugt werden?"),
            MB_YESNO | MB_ICONQUESTION) == IDYES)
        MakeShortcut(programFile, ShortcutName, ShortcutDesktop, false);
    MakeShortcut(programFile, ShortcutName, ShortcutPrograms, false);
}

void removeShortcutsAfterAsking(const QString &programFile)
{
    if (ShowMessageBox(QStringLiteral(u"Verknüpfungen auf Desktop und in der Startleiste löschen?"),
                       MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
        return;
    // Removal goes by folder and name alone, so the program file has no influence on which link is
    // deleted.
    MakeShortcut(programFile, ShortcutName, ShortcutDesktop, true);
    MakeShortcut(programFile, ShortcutName, ShortcutPrograms, true);
}

} // namespace qor
