/*
 * Keeps the selected libraries as a list of paths relative to LibraryDir, together with a tree of
 * nodes whose ticks and counts are derived from that list. Folders are read one level at a time by
 * Expand, and new nodes take their ticks from Selection, which is why the constructor fills it
 * before expanding Root. Check edits the list and updates the nodes concerned; loading a file
 * replaces the list, and Recount brings the nodes read so far into line. Changes stay in memory
 * until OK writes them and informs the training settings, while SaveSel writes a separate copy at
 * once.
 */
#include "trainer/librarytreemodel.h"

#include "coursedata/collation.h"
#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/userbase.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/voceinstellungen.h"

#include <algorithm>

using namespace qor;

namespace {

// Library files are recognised by their extension written exactly so; "X.ASC" is not one.
bool isLibraryFile(const path::Entry &e)
{
    return !e.folder && path::extensionOf(e.name) == LibraryTreeModel::LibraryExtension;
}

QString librariesText(int count)
{
    return count == 1 ? QStringLiteral("1 Bibliothek") : QStringLiteral("%1 Bibliotheken").arg(count);
}

QString filter()
{
    return QStringLiteral("*qor Datei-Liste (*.xsl)|*") + LibraryTreeModel::SavedExtension.toUpper();
}

} // namespace

LibraryTreeModel::LibraryTreeModel()
{
    // A folder chosen as the selection is what the trainer loaded, whatever an older selection
    // file says: the tree opens with its libraries ticked.
    const TVocEinstellungen *settings = trainingSettings();
    const QString folder = settings ? settings->GetSelection() : QString();
    QStringList files;
    // Once this folder exists its libraries alone decide, even if there are none. Otherwise the
    // selection file is used, and if that cannot be read the selection starts empty.
    if (!folder.isEmpty() && !LibraryDir.isEmpty() && path::folderExists(LibraryDir + folder)) {
        FindFiles(LibraryDir + folder, &files, LibraryExtension);
        // Only what the tree shows as a library: the extension written exactly so.
        for (const QString &file : std::as_const(files))
            if (path::extensionOf(file) == LibraryExtension)
                Selection.append(RelativePath(file));
    } else if (const std::optional<QByteArray> data = files::tryRead(SelectionFileName())) {
        Selection = selectionFileLines(*data);
    }
    Root.Path = LibraryDir;
    Root.DisplayName = path::fileNameOf(path::withoutTrailingBackslash(LibraryDir));
    Root.Folder = true;
    Root.Expandable = true;
    Expand(Root);
}

QString LibraryTreeModel::Caption() const
{
    return librariesText(int(Selection.size())) + QStringLiteral(u" ausgewählt");
}

// With LibraryDir "C:\L\", the path "C:\L\A\x" becomes "A\x". A path that does not begin with
// LibraryDir, compared with case, comes back whole.
QString LibraryTreeModel::RelativePath(const QString &Path)
{
    return !LibraryDir.isEmpty() && Path.startsWith(LibraryDir) ? Path.mid(LibraryDir.size()) : Path;
}

bool LibraryTreeModel::IsSelected(const QString &RelativePath) const
{
    // Case is ignored, as Windows does for file names, so a list written with other capitals still
    // ticks its libraries.
    return Selection.contains(RelativePath, Qt::CaseInsensitive);
}

void LibraryTreeModel::SetSelected(const QString &RelativePath, bool Selected)
{
    if (Selected) {
        if (!IsSelected(RelativePath))
            Selection.append(RelativePath);
        return;
    }
    // Every copy goes, so a hand-edited list with doubles cannot keep a library selected.
    Selection.removeIf([&](const QString &p) { return p.compare(RelativePath, Qt::CaseInsensitive) == 0; });
}

// A folder is only listed for its counts, whereas a file is loaded to count its vocabulary, so
// opening a folder costs one load per library in it. Folder paths end in a backslash because the
// children's paths are made by appending their names.
std::unique_ptr<TShellObjectData> LibraryTreeModel::MakeNode(TShellObjectData &Parent, const QString &Name,
                                                             bool Folder, bool Link)
{
    auto node = std::make_unique<TShellObjectData>();
    node->Parent = &Parent;
    node->Folder = Folder;
    node->Link = Link;
    node->DisplayName = Name;
    node->Path = Parent.Path + Name + (Folder ? QStringLiteral("\\") : QString());
    node->Checkable = true;
    if (Folder) {
        CountFolder(*node);
        return node;
    }
    int entries = 0;
    try {
        m_counter.LoadFromFile(node->Path, true);
        entries = m_counter.VocCount(false);
    } catch (const Error &) {
        // A file that cannot be read counts no entries.
    }
    // The same m_counter serves every file node, so it is cleared after a failed load as well as
    // after a successful one.
    m_counter.Clear(true);
    node->VocabularyText = QStringLiteral("%1 Vokabeln").arg(entries);
    node->Check = IsSelected(RelativePath(node->Path)) ? Qt::Checked : Qt::Unchecked;
    return node;
}

// Counts only the libraries directly in the folder; subfolders matter just for Expandable. It
// lists the disk instead of going through Children, so it also works for a folder that was never
// opened.
void LibraryTreeModel::CountFolder(TShellObjectData &Folder)
{
    Folder.LibraryCount = 0;
    Folder.SelectedCount = 0;
    bool subFolders = false;
    for (const path::Entry &e : path::list(Folder.Path)) {
        subFolders = subFolders || e.folder;
        if (!isLibraryFile(e))
            continue;
        ++Folder.LibraryCount;
        if (IsSelected(RelativePath(Folder.Path + e.name)))
            ++Folder.SelectedCount;
    }
    Folder.Expandable = subFolders || Folder.LibraryCount > 0;
    UpdateFolderTexts(Folder);
}

void LibraryTreeModel::UpdateFolderTexts(TShellObjectData &Folder)
{
    Folder.LibraryText = librariesText(Folder.LibraryCount);
    Folder.SelectedText =
        Folder.SelectedCount > 0 ? QStringLiteral(u"%1 ausgewählt").arg(Folder.SelectedCount) : QString();
    // Zero is tested first so that a folder without libraries, where both counts are 0, is not
    // shown as ticked. With 3 libraries, 0 selected gives Unchecked, 2 PartiallyChecked and 3
    // Checked.
    if (Folder.SelectedCount == 0)
        Folder.Check = Qt::Unchecked;
    else if (Folder.SelectedCount == Folder.LibraryCount)
        Folder.Check = Qt::Checked;
    else
        Folder.Check = Qt::PartiallyChecked;
}

void LibraryTreeModel::Expand(TShellObjectData &Node)
{
    if (!Node.Folder || Node.ChildrenRead)
        return;
    // A flag of its own is needed because an empty Children could also mean a folder that was read
    // and held nothing to show.
    Node.ChildrenRead = true;
    for (const path::Entry &e : path::list(Node.Path))
        if (e.folder || isLibraryFile(e))
            Node.Children.push_back(MakeNode(Node, e.name, e.folder, e.symlink));
    // Only the pointers are moved, not the nodes, so node addresses kept elsewhere, such as
    // Parent, stay valid.
    std::sort(Node.Children.begin(), Node.Children.end(), [](const auto &a, const auto &b) {
        if (a->Folder != b->Folder)
            return a->Folder;
        return qor::textLess(a->Path, b->Path);
    });
}

// Ticking a file changes its own entry in Selection; ticking a folder does so for each library
// directly in it and leaves subfolders as they were.
void LibraryTreeModel::Check(TShellObjectData &Node, Qt::CheckState NewState)
{
    if (!Node.Checkable)
        return;
    if (!Node.Folder) {
        SetSelected(RelativePath(Node.Path), NewState == Qt::Checked);
        Node.Check = NewState == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        // The folder's counts follow from its files, so they stay right after any sequence of clicks.
        if (Node.Parent && Node.Parent->Checkable)
            CountFolder(*Node.Parent);
        return;
    }
    if (NewState == Qt::PartiallyChecked)
        return;
    // The loop below runs over Children, which would be empty for a folder not opened yet, and
    // nothing would be selected.
    Expand(Node);
    const bool selected = NewState == Qt::Checked;
    for (const auto &child : Node.Children) {
        if (child->Folder)
            continue;
        SetSelected(RelativePath(child->Path), selected);
        child->Check = NewState;
    }
    // Ticking a folder with 4 libraries sets 4 and ends as Checked. One with no libraries gets 0
    // and stays Unchecked despite the click.
    Node.SelectedCount = selected ? Node.LibraryCount : 0;
    UpdateFolderTexts(Node);
}

QString LibraryTreeModel::FullySelectedArea() const
{
    // Nothing selected names no area: a folder without library files of its own would otherwise
    // match and load everything below it.
    if (Selection.isEmpty())
        return {};
    const int n = int(Selection.size());
    for (const auto &child : Root.Children)
        if (child->Folder && child->LibraryCount == n && child->SelectedCount == n)
            return child->DisplayName;
    return {};
}

void LibraryTreeModel::OK()
{
    // Sorting makes the stored file independent of the order in which the boxes were clicked.
    std::sort(Selection.begin(), Selection.end(),
              [](const QString &a, const QString &b) { return textLess(a, b); });
    const QString file = SelectionFileName();
    try {
        files::writeAtomic(file, SelectionBytes(Selection));
    } catch (const Error &e) {
        // The selection is handed on all the same; without this the old file's libraries would be
        // loaded while the learner believes the new ones are.
        ShowMessageBox(path::display(file) + QStringLiteral(" konnte nicht gespeichert werden!\n") +
                           e.message(),
                       MB_ICONSTOP);
    }
    if (TVocEinstellungen *settings = trainingSettings())
        settings->SetSelection(FullySelectedArea());
}

// Each path, the last included, ends with CR LF, so an empty list gives an empty file. The order
// is that of the list passed in.
QByteArray LibraryTreeModel::SelectionBytes(const QStringList &Paths)
{
    QByteArray out;
    for (const QString &p : Paths) {
        out += toCp1252(p);
        out += "\r\n";
    }
    return out;
}

bool LibraryTreeModel::LoadSelectionFile(const QString &FileName)
{
    QByteArray data;
    try {
        data = files::read(FileName);
    } catch (const Error &e) {
        ShowMessageBox(path::display(FileName) + QStringLiteral(" konnte nicht geladen werden!\n") +
                           e.message(),
                       MB_ICONSTOP);
        return false;
    }
    // Selection is replaced only after the read succeeded, so a failed load leaves the current one
    // untouched. The nodes hold ticks and counts of their own, hence the Recount.
    Selection = selectionFileLines(data);
    Recount(Root);
    return true;
}

bool LibraryTreeModel::SaveSelectionFile(const QString &FileName)
{
    try {
        files::writeAtomic(FileName, SelectionBytes(Selection));
    } catch (const Error &e) {
        ShowMessageBox(path::display(FileName) + QStringLiteral(" konnte nicht gespeichert werden!\n") +
                           e.message(),
                       MB_ICONSTOP);
        return false;
    }
    return true;
}

// Visits only nodes already read; those read later take their ticks from Selection in MakeNode. A
// node that is not checkable is skipped itself, but its children are still visited.
void LibraryTreeModel::Recount(TShellObjectData &Node)
{
    if (Node.Checkable) {
        if (Node.Folder)
            CountFolder(Node);
        else
            Node.Check = IsSelected(RelativePath(Node.Path)) ? Qt::Checked : Qt::Unchecked;
    }
    for (const auto &child : Node.Children)
        Recount(*child);
}

// The logged-in user's own folder is preferred, but only if it exists; in other cases the dialogs
// start in ProgramDir.
QString LibraryTreeModel::SelectionFolder()
{
    if (UserBase && UserBase->IsLoggedIn()) {
        const QString own = UserBase->UserFolder + UserBase->UserName + u'\\';
        if (path::folderExists(own))
            return own;
    }
    return ProgramDir;
}

void LibraryTreeModel::LoadSel()
{
    FileDialogOptions options;
    options.filter = filter();
    options.initialFolder = SelectionFolder();
    // The dialog option takes the extension without its dot, which mid(1) removes.
    options.defaultExtension = SavedExtension.mid(1);
    options.mustExist = true;
    const QStringList chosen = ui().openFiles(options);
    if (!chosen.isEmpty())
        LoadSelectionFile(chosen.first());
}

void LibraryTreeModel::SaveSel()
{
    FileDialogOptions options;
    options.filter = filter();
    options.initialFolder = SelectionFolder();
    options.defaultExtension = SavedExtension.mid(1);
    options.fileName = QStringLiteral("Auswahl") + SavedExtension;
    options.overwritePrompt = true;
    const std::optional<QString> chosen = ui().saveFile(options);
    // A cancelled dialog ends here with nothing written.
    if (!chosen || chosen->isEmpty())
        return;
    QString name = *chosen;
    if (path::extensionOf(name) != SavedExtension)
        name = path::changeExtension(name, SavedExtension);
    SaveSelectionFile(name);
}
