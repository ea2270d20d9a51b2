/*
 * Decides whether a library may be written, where to, and whether the caller may then replace or
 * close it. saveChangesCancelled asks the question and hands a Yes to saveLibrary, which checks
 * for incomplete entries, settles the name and writes. The two answer in opposite senses: true
 * from saveLibrary means written, true from saveChangesCancelled means stop.
 */
#include "editor/libraryfile.h"

#include "coursedata/bibliothek.h"
#include "engine/baseservices.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

namespace qor {

bool saveLibrary(TBibliothek &library, bool saveAs, const LibrarySaveContext &context)
{
    // A trailing incomplete entry is never written; one in the middle would be lost unseen.
    if (const int incomplete = library.FirstIncomplete(); incomplete >= 0) {
        // The callback may be left empty. It runs before the message, so the entry is already
        // current while the author reads about it.
        if (context.goToEntry)
            context.goToEntry(incomplete);
        ShowMessageBox(QStringLiteral(u"Die Bibliothek enthält eine unvollständige Vokabel!\r"
                                      u"Bitte vervollständigen oder löschen Sie diese Vokabel\r"
                                      u"und speichern Sie dann die Bibliothek erneut."));
        return false;
    }

    QString name = library.FileName;
    if (name.isEmpty() || saveAs) {
        FileDialogOptions options;
        options.filter = LibraryFilter;
        options.defaultExtension = QStringLiteral("asc");
        options.fileName = name;
        // A library that has a file starts the dialog in that file's folder, not in the context's.
        options.initialFolder = name.isEmpty() ? context.libraryFolder : path::folderOf(name);
        // Another library of that name would be gone without a word.
        options.overwritePrompt = true;
        std::optional<QString> chosen = ui().saveFile(options);
        if (!chosen || chosen->isEmpty())
            return false;
        name = *chosen;
    }

    try {
        // The file to reopen is changed after this call, so a failed save leaves the old one in
        // place.
        library.SaveToFile(name);
    } catch (const Error &e) {
        ShowMessageBox(QStringLiteral(u"Fehler beim Speichern der Bibliothek!\r") + e.message(), MB_ICONSTOP);
        return false;
    }
    library.LetzteBibliothek = name;
    return true;
}

bool saveChangesCancelled(TBibliothek &library, const LibrarySaveContext &context)
{
    if (!library.Modified)
        return false;
    switch (ShowMessageBox(QStringLiteral(u"Die aktuelle Bibliothek wurde verändert.\r"
                                          u"Sollen die Veränderungen jetzt gespeichert werden?\r\r"
                                          u"[Die Veränderungen gehen sonst verloren]"),
                           MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        // A cancelled file dialog, a refused incomplete entry and a write error all give false
        // here, and so stop the caller before the changes are lost.
        return !saveLibrary(library, false, context);
    case IDNO:
        return false;
    default:
        // Cancel, and a box closed without an answer.
        return true;
    }
}

} // namespace qor
