/*
 * Finds the desktop and menu folders and writes desktop entries into them as program shortcuts.
 * saveShellLink turns the Windows-form target into a native path, makes sure the folder exists,
 * lets shellLinkText build the entry and writes that atomically; the execute bits come last,
 * because they need the finished file. Paths from Qt go the other way, from native to Windows
 * form, before they reach ShellFolders. The installed folders are plain shared state without a
 * lock.
 */
#include "platform/shelllinks.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace qor {
namespace {

std::optional<ShellFolders> installed;

QString windowsFolder(const QString &native)
{
    return path::withoutTrailingBackslash(path::fromNative(native));
}

// The escapes of a desktop entry's string values.
QString escapeValue(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            out += QStringLiteral("\\s"); // a leading blank would be trimmed
        else
            out += c;
    }
    return out;
}

// One argument of Exec: quoted, with the characters the quoting reserves escaped, and "%" doubled
// so that no part of a file name reads as a field code.
QString execArgument(const QString &argument)
{
    // The blank needs no escape here because the whole argument stands in quotes. A file named
    // 50%$x comes out as "50%%\$x", quotes included.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

ShellFolders shellFolders()
{
    if (installed)
        return *installed;
    ShellFolders folders;
    // Qt falls back to ~/Desktop where the XDG configuration names none; a folder that is not
    // there counts as no desktop rather than being created.
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // The home folder itself is no desktop either: in the XDG user directories, a folder pointed
    // at home is one that is switched off.
    if (!desktop.isEmpty() && QDir(desktop).exists() && QDir(desktop) != QDir::home())
        folders.desktop = windowsFolder(desktop);
    const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (!applications.isEmpty()) {
        // Start menu and programs share one folder. The quick launch and send-to folders are left
        // empty, which callers read as not there.
        folders.startMenu = windowsFolder(applications);
        folders.programs = folders.startMenu;
    }
    return folders;
}

void setShellFolders(std::optional<ShellFolders> folders)
{
    installed = std::move(folders);
}

QString shellLinkExtension()
{
    return QStringLiteral(".desktop");
}

QByteArray shellLinkText(const QString &nativeTarget, const QString &Name)
{
    // Keeps the slash: /opt/qor/run gives /opt/qor/. Without a slash lastIndexOf answers -1, the
    // folder is empty and the Path line is left out.
    QString folder = nativeTarget.left(nativeTarget.lastIndexOf(u'/') + 1);
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(Name) + u'\n';
    // Two layers, in this order: first the quoting of Exec, then the escapes of a string value,
    // since a reader undoes them the other way round. A $ in the name becomes \$ and then \\$ in
    // the file.
    text += QStringLiteral("Exec=") + escapeValue(execArgument(nativeTarget)) + u'\n';
    if (!folder.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(folder) + u'\n';
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Education;Languages;\n");
    return text.toUtf8();
}

bool saveShellLink(const QString &LinkFile, const QString &Target, const QString &Name, QString *Failure)
{
    // Lets each failing step store its reason and leave in one statement. Failure may be null, and
    // after a success it keeps what it held before.
    const auto fail = [Failure](const QString &why) {
        if (Failure)
            *Failure = why;
        return false;
    };
    const QString nativeTarget = path::toNative(Target);
    if (nativeTarget.isEmpty())
        return fail(QStringLiteral("Das Programm %1 liegt auf keinem Laufwerk.").arg(Target));
    const QString folder = path::folderOf(LinkFile);
    if (!folder.isEmpty() && !path::folderExists(folder) && !path::createFolders(folder))
        return fail(QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")
                        .arg(path::display(path::withoutTrailingBackslash(folder))));
    try {
        files::writeAtomic(LinkFile, shellLinkText(nativeTarget, Name));
    } catch (const FileError &e) {
        return fail(e.message());
    }
    const QString native = path::toNative(LinkFile);
    QFile link(native);
    // Adds the execute bits to the permissions the file already has. When this step fails the
    // entry is already on disk and stays there, although the answer is false.
    if (!link.setPermissions(link.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
        return fail(QStringLiteral("Die Datei %1 kann nicht ausführbar gemacht werden: %2.")
                        .arg(native, files::reason(link.error())));
    return true;
}

} // namespace qor
