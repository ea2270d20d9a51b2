#pragma once

#include <QString>
#include <QStringList>

class TBibliothek;

// The editor's commands on the library as a whole that need no window: opening, appending and
// reopening library files, the recent-file captions, and the import's remembered choices. Read
// failures are shown through the message service; the window only brings itself up to date.
namespace qor {

inline const QString ImportSubkey = QStringLiteral("Import");
inline const QString ImportFilter = QStringLiteral("Text-Dateien|*.txt");
inline const QString OpenLibraryFilter = QStringLiteral("Vokabel-Bibliotheken (*.asc)|*.asc");

// The separator as the import uses it: the text between the first "[" and a closing "]" when the
// text has both ("Semikolon [;]" gives ";"), and "TAB" stands for the tab character.
QString importSeparator(const QString &typed);

// The choices the import dialog last closed with, below the per-user key's subkey "Import".
struct ImportSettings
{
    QString Separator; // as typed or chosen
    QString Structure; // as typed or chosen
    QString Folder;    // of the last imported file, with a trailing backslash
};
ImportSettings readImportSettings(const QString &userKey);
void writeImportSettings(const QString &userKey, const ImportSettings &settings);

// Reads a library file into the library (replacing it or appending to it). A file damaged part-way
// keeps what was read before the damage, loses its file name (a save then asks for one, so the
// unread rest of the file is never overwritten unasked) and is told; a file that cannot be read at
// all leaves the library as it was and is told. Answers whether anything was read without error.
bool loadLibraryFile(TBibliothek &library, const QString &name, bool replace);

// Opening several files: the first replaces the library and becomes the one to reopen at the next
// start, the others are appended in their order (the library then counts as modified).
void openLibraries(TBibliothek &library, const QStringList &files);

// Reopening a recent file: the library is emptied first, so a missing file leaves an empty library
// (without a message).
void openRecentLibrary(TBibliothek &library, const QString &name);

// "&1 /home/anna/x.asc": the caption of recent-file item slot + 1, the path as people see it (the
// item keeps the stored path as its data).
QString recentFileCaption(int slot, const QString &name);

// The library's name in the window caption, as people see paths: native, and a long one shortened
// to its file and the folder it lies in.
QString libraryCaptionTitle(const TBibliothek &library);

// The status bar's count: the entries without the trailing empty one.
QString entryCountText(const TBibliothek &library);

} // namespace qor
