/*
 * Moves library files into a TBibliothek, keeps the import choices in the registry and builds
 * display texts from the library. Both openers fill the library first, then refresh the scores if
 * a user is logged in, because the scores belong to the entries just read. LoadFromFile fails in
 * two ways, a return of -2 with the text in ReadError or a thrown FileError, and openLibraries
 * treats these differently for its first file.
 */
#include "editor/librarycommands.h"

#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

namespace qor {

namespace {
// Longer paths are shortened in the caption, as the library's own title does.
constexpr qsizetype MaxCaptionPath = 80;
} // namespace

QString importSeparator(const QString &typed)
{
    QString separator = typed;
    const qsizetype open = separator.indexOf(u'[');
    // "Semikolon [;]" has its bracket at 10 and size 13, so mid(11, 1) gives ";". "[]" gives an
    // empty separator.
    if (open >= 0 && separator.endsWith(u']'))
        separator = separator.mid(open + 1, separator.size() - open - 2);
    // Tested after the brackets are gone, so "[TAB]" becomes a tab too. The comparison is
    // case-sensitive.
    if (separator == QLatin1String("TAB"))
        separator = QStringLiteral("\t");
    return separator;
}

ImportSettings readImportSettings(const QString &userKey)
{
    Registry &registry = Registry::currentUser();
    const QString key = userKey + u'\\' + ImportSubkey;
    registry.createKey(key);
    ImportSettings s;
    s.Separator = registry.readString(key, QStringLiteral("Trennzeichen")).value_or(QString());
    s.Structure = registry.readString(key, QStringLiteral("Struktur")).value_or(QString());
    // The folder is stored in converted form; PathFromStore here and StoredPath in
    // writeImportSettings must stay a pair.
    s.Folder = PathFromStore(registry.readString(key, QStringLiteral("Verzeichnis")).value_or(QString()));
    return s;
}

void writeImportSettings(const QString &userKey, const ImportSettings &settings)
{
    Registry &registry = Registry::currentUser();
    const QString key = userKey + u'\\' + ImportSubkey;
    Registry::Batch batch(registry);
    registry.writeString(key, QStringLiteral("Trennzeichen"), settings.Separator);
    registry.writeString(key, QStringLiteral("Struktur"), settings.Structure);
    registry.writeString(key, QStringLiteral("Verzeichnis"), StoredPath(settings.Folder));
}

bool loadLibraryFile(TBibliothek &library, const QString &name, bool replace)
{
    try {
        if (library.LoadFromFile(name, replace) == -2) {
            ShowMessageBox(library.ReadError, MB_ICONSTOP);
            return false;
        }
    } catch (const FileError &e) {
        ShowMessageBox(e.message(), MB_ICONSTOP);
        return false;
    }
    return true;
}

void openLibraries(TBibliothek &library, const QStringList &files)
{
    if (files.isEmpty())
        return;
    // A first file that cannot be read leaves the library as it was: appending the others to it
    // would mix an unrelated library into the one on screen.
    try {
        // Not done through loadLibraryFile, whose false would not tell a damaged file from an
        // unreadable one. After damage the opening goes on with what was read.
        if (library.LoadFromFile(files.first(), true) == -2)
            ShowMessageBox(library.ReadError, MB_ICONSTOP);
    } catch (const FileError &e) {
        ShowMessageBox(e.message(), MB_ICONSTOP);
        return;
    }
    library.LetzteBibliothek = files.first();
    // The result is ignored, so one bad file is reported and the next ones are still appended.
    for (qsizetype i = 1; i < files.size(); ++i)
        loadLibraryFile(library, files[i], false);
    if (isLoggedIn())
        library.UpdateScores();
}

void openRecentLibrary(TBibliothek &library, const QString &name)
{
    library.Clear(true);
    // A missing file reads as no entries; a damaged or unreadable one is told.
    loadLibraryFile(library, name, true);
    if (isLoggedIn())
        library.UpdateScores();
    // Set even when the load failed, unlike in openLibraries.
    library.LetzteBibliothek = name;
}

QString recentFileCaption(int slot, const QString &name)
{
    // Slot 0 gives "&1 ", with the digit as the menu's shortcut key.
    return u'&' + QString::number(slot + 1) + u' ' + (name.isEmpty() ? name : path::display(name));
}

QString libraryCaptionTitle(const TBibliothek &library)
{
    if (library.FileName.isEmpty())
        return library.DisplayTitle();
    const QString native = path::display(library.FileName);
    if (native.size() <= MaxCaptionPath)
        return native;
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    // The last two parts remain, so a long path ending in "/Kurse/x.asc" becomes "…/Kurse/x.asc".
    return parts.size() < 2 ? native : QStringLiteral(u"…/") + parts.mid(parts.size() - 2).join(u'/');
}

QString entryCountText(const TBibliothek &library)
{
    return QString::number(library.VocCount(false)) + QStringLiteral(" Vokabeln");
}

} // namespace qor
