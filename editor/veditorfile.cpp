// The main window's commands on the library as a whole: new, open, append, save, the recent files
// and the import. The work on the library lies in librarycommands and libraryfile; here the window
// asks, shows and brings itself up to date.
#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "coursedata/folders.h"
#include "editor/librarycommands.h"
#include "editor/librarylist.h"
#include "editor/recordpanel.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "engine/xpage.h"
#include "platform/messages.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qor;

namespace {

// The comments become one text with a line each, so "a" and "b" give "a\nb". An unchanged text is
// left alone, since setPlainText would drop the undo history and move the cursor back to the
// start.
void showComments(QPlainTextEdit *memo, const QStringList &comments)
{
    const QString text = comments.join(u'\n');
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

} // namespace

void TVEditor::NewX()
{
    Clear();
}

// Returns false, with the library untouched, when there is none or SaveChCancelled reports a
// cancel. A caller that goes on to fill the library has to look at this result; NewX has nothing
// further to do and ignores it.
bool TVEditor::Clear()
{
    if (!Bibliothek || SaveChCancelled())
        return false;
    Bibliothek->Clear(true);
    RefreshList();
    ShowFirst();
    showComments(LibInfo, Bibliothek->Comments);
    ShowEntry();
    UpdateCaption();
    RP->Focus(RecordPanel::Word);
    return true;
}

void TVEditor::OpenX()
{
    if (!Bibliothek || SaveChCancelled())
        return;
    FileDialogOptions options;
    options.filter = OpenLibraryFilter;
    options.initialFolder = LibraryFolder;
    options.mustExist = true;
    // Several files may be chosen at once; openLibraries gets the whole list in one call.
    options.multiSelect = true;
    const QStringList files = ui().openFiles(options);
    if (files.isEmpty())
        return;
    // The first file alone decides the folder offered next time. The comparison ignores case as
    // Windows paths do, so "c:\vok" does not replace a stored "C:\Vok".
    const QString folder = path::folderOf(files.first());
    if (folder.compare(LibraryFolder, Qt::CaseInsensitive) != 0)
        LibraryFolder = folder;
    openLibraries(*Bibliothek, files);
    showComments(LibInfo, Bibliothek->Comments);
    UpdateCaption();
    SetStatusPanel(1, entryCountText(*Bibliothek));
    RefreshList();
    ShowFirst();
}

// Unlike opening, appending does not ask SaveChCancelled, takes a single file and leaves
// LibraryFolder as it is. It ends with ShowEntry instead of ShowFirst, so it does not ask for a
// jump to the first entry.
void TVEditor::AddX()
{
    if (!Bibliothek)
        return;
    FileDialogOptions options;
    options.filter = OpenLibraryFilter;
    options.mustExist = true;
    const QStringList files = ui().openFiles(options);
    if (files.isEmpty())
        return;
    loadLibraryFile(*Bibliothek, files.first(), false);
    SetStatusPanel(1, entryCountText(*Bibliothek));
    RefreshList();
    ShowEntry();
}

void TVEditor::SaveX()
{
    // SetLastFile has to come before ShowLastFiles, because the menu is filled from the list that
    // SetLastFile updates.
    SaveLibrary(false);
    UpdateCaption();
    SetLastFile();
    ShowLastFiles();
}

void TVEditor::SaveAsX()
{
    SaveLibrary(true);
    UpdateCaption();
    SetLastFile();
    ShowLastFiles();
}

void TVEditor::SetLastFile()
{
    if (Bibliothek)
        Bibliothek->AddLastFile(QStringLiteral("*"));
}

void TVEditor::ShowLastFiles()
{
    for (int i = 0; i < int(FileLast.size()); ++i) {
        // Without a library each name is empty, which hides all the menu entries.
        const QString name = Bibliothek ? Bibliothek->GetLastFile(i) : QString();
        FileLast[i]->setVisible(!name.isEmpty());
        FileLast[i]->setText(recentFileCaption(i, name));
        // The bare name travels with the action, because LastFileX needs the file and the visible
        // caption is a text made up for display.
        FileLast[i]->setData(name);
    }
    processPendingMessages();
}

void TVEditor::LastFileX(QAction *Sender)
{
    if (!Bibliothek || !Sender)
        return;
    const QString name = Sender->data().toString();
    // The name is tested first, so an entry without a file returns before SaveChCancelled is
    // asked.
    if (name.isEmpty() || SaveChCancelled())
        return;
    openRecentLibrary(*Bibliothek, name);
    showComments(LibInfo, Bibliothek->Comments);
    SetStatusPanel(1, entryCountText(*Bibliothek));
    RefreshList();
    ShowFirst();
    UpdateCaption();
}

void TVEditor::ImportX()
{
    if (!Bibliothek || SaveChCancelled())
        return;
    const QString userKey = UserRegistryKey();
    ImportSettings settings = readImportSettings(userKey);
    {
        // The inner block ends the dialog's life before the window is brought up to date.
        TImport dialog(this);
        // An empty stored setting leaves the dialog's own default in the box; the same holds for
        // the structure below.
        if (!settings.Separator.isEmpty())
            dialog.Separator->setEditText(settings.Separator);
        if (!settings.Structure.isEmpty())
            dialog.Struktur->setEditText(settings.Structure);
        dialog.XPage->SetXPath(PageBaseDir + QStringLiteral(u"hqor\\"));
        dialog.XPage->SetXFile(QStringLiteral("_import.htx"));
        if (runDialog(dialog) == QDialog::Accepted) {
            const QString typedSeparator = dialog.Separator->currentText();
            const QString structure = dialog.Struktur->currentText();
            FileDialogOptions options;
            options.filter = ImportFilter;
            // A stored folder may have been removed since the last import, so it is offered only
            // while it exists; otherwise the dialog starts in LibraryFolder.
            options.initialFolder = !settings.Folder.isEmpty() && path::folderExists(settings.Folder)
                                        ? settings.Folder
                                        : LibraryFolder;
            options.mustExist = true;
            const QStringList files = ui().openFiles(options);
            if (!files.isEmpty()) {
                // The typed separator is translated for the import only. The settings keep it as
                // typed, so the dialog can show the same text next time.
                Bibliothek->Import(files.first(), structure, importSeparator(typedSeparator));
                // The library came from a text file: saving must ask for a library name rather
                // than write the library's own format over the text file.
                Bibliothek->FileName.clear();
                // The settings are written after the import, so a cancel in either dialog, or an
                // exception from Import, leaves the stored ones as they were.
                settings.Separator = typedSeparator;
                settings.Structure = structure;
                settings.Folder = path::folderOf(files.first());
                writeImportSettings(userKey, settings);
            }
        }
    }
    // This part runs after a cancel too and then shows the library as it already was.
    showComments(LibInfo, Bibliothek->Comments);
    SetStatusPanel(1, entryCountText(*Bibliothek));
    RefreshList();
    ShowFirst();
    UpdateCaption();
}
