#pragma once

#include <QString>
#include <functional>

class TBibliothek;

// Saving the editor's library, and the question before a modified library is replaced or the main
// window closes. Plain logic on the library: dialogs and messages go through the platform's
// services, and the window comes in only through the context's callbacks.
namespace qor {

struct LibrarySaveContext
{
    QString libraryFolder; // where the save dialog starts for a library without file
    // Makes an entry the current one on screen (an incomplete entry the save refused).
    std::function<void(int index)> goToEntry;
};

inline const QString LibraryFilter = QStringLiteral("Vokabel-Bibliotheken (*.asc)|*.asc");

// Writes the library to its file, or to a file the save dialog names when it has none or SaveAs
// is set. Refuses (false) while an incomplete entry is followed by a complete one: that entry
// becomes current and the author is asked to complete or delete it. A successful save makes the
// file the library to reopen at the next start.
bool saveLibrary(TBibliothek &library, bool saveAs, const LibrarySaveContext &context);

// Asks whether a modified library is to be saved first. True: the caller must stop (Cancel, or a
// save that wrote nothing); false: go on (nothing modified, saved, or No).
bool saveChangesCancelled(TBibliothek &library, const LibrarySaveContext &context);

} // namespace qor
