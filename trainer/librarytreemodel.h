#pragma once

#include "coursedata/voclib.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// One node of the library tree: the library folder, a folder below it or a library file.
struct TShellObjectData
{
    QString Path;        // full path; a folder's ends with "\"
    QString DisplayName; // last part of the path, without a trailing "\"
    bool Folder = false;
    bool Link = false;       // a symbolic link (the tree's link overlay)
    bool Expandable = false; // has sub-folders or, a folder, holds a library file
    QString VocabularyText;  // files: "N Vokabeln"
    int LibraryCount = 0;    // folders: library files directly inside
    int SelectedCount = 0;   // folders: how many of them are selected
    QString LibraryText;     // folders: "N Bibliotheken"
    QString SelectedText;    // folders: "N ausgewählt", empty for none
    bool Checkable = false;  // every node but the root
    Qt::CheckState Check = Qt::Unchecked;

    TShellObjectData *Parent = nullptr;
    bool ChildrenRead = false;
    std::vector<std::unique_ptr<TShellObjectData>> Children;
};

// The library selection: a check-box tree of LibraryDir with its folders and library files
// ("*.asc", exactly that case), and the selection as a list of library paths relative to
// LibraryDir. The current selection lives in the selection file (SelectionFileName); saved
// selections are ".xsl" files of the same form. Folders are read when they are opened; the counts
// of a folder cover the library files directly inside it.
class LibraryTreeModel
{
public:
    static inline const QString LibraryExtension = QStringLiteral(".asc");
    static inline const QString SavedExtension = QStringLiteral(".xsl");

    // Reads the selection file (a missing or unreadable one selects nothing) and the root with its
    // children.
    LibraryTreeModel();

    QStringList Selection;
    TShellObjectData Root;

    // "N Bibliotheken ausgewählt".
    QString Caption() const;

    // Reads the node's children when that has not happened yet: folders always, files only with
    // the extension ".asc"; folders first, then by full path ignoring case.
    void Expand(TShellObjectData &Node);
    // A check box changes to NewState: a file joins or leaves the selection; a folder (checked or
    // unchecked) takes its library files with it, not those of its sub-folders.
    void Check(TShellObjectData &Node, Qt::CheckState NewState);

    // The path without the leading LibraryDir (compared exactly); other paths stay whole.
    static QString RelativePath(const QString &Path);
    bool IsSelected(const QString &RelativePath) const;

    // The display name of the first top-level folder whose library files, those of its sub-folders
    // included, are exactly the selection; empty when there is none or nothing is selected.
    QString FullySelectedArea() const;

    // OK: stores the selection sorted in the selection file and hands the selection's name to
    // the training settings, which load its libraries. A selection file that cannot be written is
    // told; the selection is handed on all the same.
    void OK();

    // Replaces the selection by a saved one; false, with the selection unchanged, when the file
    // cannot be read ("... konnte nicht geladen werden!").
    bool LoadSelectionFile(const QString &FileName);
    // Writes the selection in its order; false when it cannot ("... konnte nicht gespeichert werden!").
    bool SaveSelectionFile(const QString &FileName);
    // The buttons "Auswahl laden" and "Auswahl speichern", with their file dialogs.
    void LoadSel();
    void SaveSel();
    // Where the two file dialogs start: the user's own folder when it exists, else ProgramDir.
    static QString SelectionFolder();

    // One path a line, CR LF after each.
    static QByteArray SelectionBytes(const QStringList &Paths);

private:
    std::unique_ptr<TShellObjectData> MakeNode(TShellObjectData &Parent, const QString &Name, bool Folder,
                                               bool Link);
    // Library files directly in the folder, their selected share, texts and check state.
    void CountFolder(TShellObjectData &Folder);
    void UpdateFolderTexts(TShellObjectData &Folder);
    void SetSelected(const QString &RelativePath, bool Selected);
    // After a new selection: every folder read so far counted again, every file's box anew.
    void Recount(TShellObjectData &Node);

    // Only to count the entries of library files.
    TVocLib m_counter;
};
