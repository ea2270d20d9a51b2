/*
 * Builds a small library folder in a temporary program directory and checks how the tree model
 * scans it, how ticks change its list of selected paths, and how that list is stored and loaded
 * again. A test arranges the selection file, the settings or the global LibraryDir first and only
 * then makes a model, because the model takes its starting state from them on construction. Nodes
 * are read when opened, so the helpers expand folders on the way and turn the tree into text lines
 * that can be compared whole. OK writes the sorted list to the selection file and hands an area
 * name to the settings, where a recording hook catches it. The last test drives the same steps
 * through the form's widgets.
 */
#include "coursedata/folders.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/ftree.h"
#include "trainer/librarytreemodel.h"
#include "trainer/trainerbibliothek.h"

#include <QPushButton>
#include <QTreeWidget>
#include <functional>

using namespace qor;
using namespace qor::test;

namespace {

// The library folder "prog\Vokabeln (F)\":
//   aufbau\x.asc (3 entries)
//   Grundwortschatz\a.asc (2), B.asc (1), D.ASC and notes.txt (no libraries), Sub\c.asc (1)
//   Leer\tief\y.asc (1)        a folder without libraries of its own
//   Zoo\                       empty
//   kaputt.asc                 not a library inside
//   root.asc (1)
// The program's library is a trainer library whose selections are only recorded.
struct TreeFixture : UserFixture
{
    // LibraryDir has to be set before the first library() call, which saves below it. A fresh
    // fixture for each case also puts LibraryDir back after a case that changed or cleared it.
    TreeFixture()
    {
        LibraryDir = programDir() + QStringLiteral(u"Vokabeln (F)\\");
        library(QStringLiteral("aufbau/x.asc"), 3);
        library(QStringLiteral("Grundwortschatz/a.asc"), 2);
        library(QStringLiteral("Grundwortschatz/B.asc"), 1);
        // A full library with 4 entries, kept out of the tree only by its upper-case extension.
        // This is why Grundwortschatz is expected to show 2 Bibliotheken and not 3.
        library(QStringLiteral("Grundwortschatz/D.ASC"), 4);
        tmp.write(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz/notes.txt"), "x");
        library(QStringLiteral("Grundwortschatz/Sub/c.asc"), 1);
        library(QStringLiteral("Leer/tief/y.asc"), 1);
        tmp.makeFolder(QStringLiteral("prog/Vokabeln (F)/Zoo"));
        // Three bytes that do not load as a library. The file is still listed by its name, with 0
        // Vokabeln, and takes part in the six children of the root.
        tmp.write(QStringLiteral("prog/Vokabeln (F)/kaputt.asc"), QByteArray("\x01\x02\x03", 3));
        library(QStringLiteral("root.asc"), 1);
        // Stands in for loading: it notes the requested name and returns 0. It captures this, so
        // the fixture must stay where it was built.
        trainer.Einstellungen->LoadSelection = [this](const QString &name) {
            selections.append(name);
            return 0;
        };
        Bibliothek = &trainer;
    }
    // trainer is a member, not an object made with new. The global pointer is cleared here, in the
    // destructor's body, because the members and then the base fixture are torn down afterwards
    // and must not find a pointer to it.
    ~TreeFixture() { Bibliothek = nullptr; }

    // Takes a path with forward slashes relative to the library folder and saves a real library
    // there. The words are mot0, mot1 and so on, so only the number of entries tells the libraries
    // apart.
    void library(const QString &relative, int entries) const
    {
        TVocLib lib;
        lib.Clear(false);
        for (int i = 0; i < entries; ++i) {
            TVokabel v;
            v.Vokabel = QStringLiteral("mot%1").arg(i);
            v.Bedeutung[0] = QStringLiteral("Wort%1").arg(i);
            lib.AddVokabel(v);
        }
        // The closing empty entry is not counted in the tree: x.asc gets 3 words plus this one and
        // is expected to show 3 Vokabeln.
        lib.AppendEmpty();
        // The folder must exist before the save. Sections 0 to -2 drop the file name:
        // "Grundwortschatz/Sub/c.asc" gives "Grundwortschatz/Sub", and "root.asc" gives an empty
        // string, which leaves the library folder itself.
        tmp.makeFolder(QStringLiteral("prog/Vokabeln (F)/") + relative.section(u'/', 0, -2));
        // replace() changes the string in place, so it works on a copy of the const parameter.
        lib.SaveToFile(LibraryDir + QString(relative).replace(u'/', u'\\'));
    }
    // The bytes go to the file unchanged, so a test supplies its own line ends and may write
    // damaged content. Call it before making a model; a later write does not reach a list that was
    // already read.
    void writeSelection(const QByteArray &bytes) const
    {
        tmp.write(QStringLiteral("prog/F_Bibliotheken.txt"), bytes);
    }
    QByteArray selectionFile() const { return tmp.read(QStringLiteral("prog/F_Bibliotheken.txt")); }

    TTrainerBibliothek trainer;
    QStringList selections;
};

// The node at a path below LibraryDir ("Grundwortschatz\Sub\c.asc"), folders opened on the way.
TShellObjectData *node(LibraryTreeModel &m, const QString &relative)
{
    // An empty path has no parts and returns the root itself, which the check box case with ""
    // relies on. Names are compared with exact case, and a part that is not found gives null. The
    // model owns the node returned.
    TShellObjectData *n = &m.Root;
    for (const QString &part : relative.split(u'\\', Qt::SkipEmptyParts)) {
        // Children exist only after their folder was opened. The last node of the path is not
        // expanded here, so a folder can be checked while its own files are still unread.
        m.Expand(*n);
        TShellObjectData *next = nullptr;
        for (const auto &child : n->Children)
            if (child->DisplayName == part)
                next = child.get();
        if (!next)
            return nullptr;
        n = next;
    }
    return n;
}

// The root has no check box and gets a blank, which is why its expected line has two spaces before
// the "+". Otherwise x is checked, ~ partly checked and o unchecked.
QChar checkChar(const TShellObjectData &n)
{
    if (!n.Checkable)
        return u' ';
    return n.Check == Qt::Checked ? u'x' : n.Check == Qt::PartiallyChecked ? u'~' : u'o';
}

// One line per node read so far: name [libraries|selected|entries] check, "+" for an expand button.
void dump(const TShellObjectData &n, int depth, QStringList &out)
{
    // The indent is one space per level. Grundwortschatz at depth 1 with both files ticked gives "
    // Grundwortschatz [2 Bibliotheken|2 ausgewählt|] x+"; an unused column stays empty between its
    // bars.
    out.append(QStringLiteral("%1%2 [%3|%4|%5] %6%7")
                   .arg(QString(depth, u' '), n.DisplayName, n.LibraryText, n.SelectedText, n.VocabularyText)
                   .arg(checkChar(n))
                   .arg(n.Expandable ? QStringLiteral("+") : QString()));
    for (const auto &child : n.Children)
        dump(*child, depth + 1, out);
}

// Opens the whole tree before printing it, so folders that were unread while a test ticked
// something must now show states that agree with the selection list.
QStringList dumpAll(LibraryTreeModel &m)
{
    // A std::function held in a named variable lets the lambda call itself. Expand has to come
    // before the loop because it fills Children.
    std::function<void(TShellObjectData &)> open = [&](TShellObjectData &n) {
        m.Expand(n);
        for (const auto &child : n.Children)
            open(*child);
    };
    open(m.Root);
    QStringList out;
    dump(m.Root, 0, out);
    return out;
}

// The lines of the folders only, to follow counts and check states.
QStringList folders(LibraryTreeModel &m)
{
    // Trimming removes the indent, so an expected line reads the same at any depth. The filter
    // works because file names keep ".asc" in their line and no folder here has it in its name.
    QStringList out;
    for (const QString &line : dumpAll(m))
        if (!line.contains(QStringLiteral(".asc")))
            out.append(line.trimmed());
    return out;
}

} // namespace

TEST(LibraryTree, ScansTheLibraryFolder)
{
    TreeFixture f;
    f.writeSelection("Grundwortschatz\\a.asc\r\nGRUNDWORTSCHATZ\\b.ASC\r\nroot.asc\r\nweg.asc\r\n");
    LibraryTreeModel m;
    EXPECT_EQ(m.Root.Path, LibraryDir);
    EXPECT_TRUE(m.Root.ChildrenRead) << "the root is opened";
    // The caption counts the entries of the list, not the ticks: weg.asc does not exist but is one
    // of the 4, while only a.asc, B.asc and root.asc are ticked below.
    EXPECT_EQ(m.Caption(), QStringLiteral(u"4 Bibliotheken ausgewählt"));
    // Folders first, then files, each by path ignoring case; only ".asc" exactly is a library;
    // list entries match regardless of case.
    const QStringList expected = {
        u"Vokabeln (F) [||]  +"_qs,         u" aufbau [1 Bibliothek||] o+"_qs,
        u"  x.asc [||3 Vokabeln] o"_qs,     u" Grundwortschatz [2 Bibliotheken|2 ausgewählt|] x+"_qs,
        u"  Sub [1 Bibliothek||] o+"_qs,    u"   c.asc [||1 Vokabeln] o"_qs,
        u"  a.asc [||2 Vokabeln] x"_qs,     u"  B.asc [||1 Vokabeln] x"_qs,
        u" Leer [0 Bibliotheken||] o+"_qs,  u"  tief [1 Bibliothek||] o+"_qs,
        u"   y.asc [||1 Vokabeln] o"_qs,    u" Zoo [0 Bibliotheken||] o"_qs,
        u" kaputt.asc [||0 Vokabeln] o"_qs, u" root.asc [||1 Vokabeln] x"_qs,
    };
    EXPECT_EQ(dumpAll(m), expected);
    // A folder's path ends with a backslash, so a file name can be appended directly.
    EXPECT_EQ(node(m, QStringLiteral("Grundwortschatz\\Sub"))->Path,
              LibraryDir + QStringLiteral("Grundwortschatz\\Sub\\"));
    EXPECT_EQ(LibraryTreeModel::RelativePath(LibraryDir + QStringLiteral("a\\b.asc")),
              QStringLiteral("a\\b.asc"));
    // A path outside LibraryDir has nothing to cut off and comes back unchanged.
    EXPECT_EQ(LibraryTreeModel::RelativePath(QStringLiteral("Z:\\else\\b.asc")),
              QStringLiteral("Z:\\else\\b.asc"));
}

TEST(LibraryTree, AMissingFolderOrSelectionFileShowsNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(TreeFixture &)> arrange;
        // Six are the four folders aufbau, Grundwortschatz, Leer and Zoo and the two files
        // kaputt.asc and root.asc; without a readable library folder there are none.
        int children;
        // The length of the list, whether or not its entries match a file. The damaged file has
        // one line break, which makes two entries; its length is passed explicitly because the
        // first byte is zero and would end a plain string.
        int selected;
    };
    const Case cases[] = {
        {"no selection file", [](TreeFixture &) {}, 6, 0},
        {"an empty selection file", [](TreeFixture &f) { f.writeSelection(""); }, 6, 0},
        // A folder where the file should be cannot be read: nothing selected, no message.
        {"an unreadable selection file",
         [](TreeFixture &f) { f.tmp.makeFolder(QStringLiteral("prog/F_Bibliotheken.txt")); }, 6, 0},
        // Bytes that are no path are taken as they are and match no library.
        {"a damaged selection file",
         [](TreeFixture &f) { f.writeSelection(QByteArray("\x00\xff\r\n\x81", 5)); }, 6, 2},
        {"a missing library folder",
         [](TreeFixture &) {
             LibraryDir = path::withTrailingBackslash(LibraryDir + QStringLiteral("fehlt"));
         },
         0, 0},
        {"no library folder at all", [](TreeFixture &) { LibraryDir.clear(); }, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        // Runs before the model is made, since the constructor reads both the folder and the
        // selection file.
        c.arrange(f);
        LibraryTreeModel m;
        EXPECT_EQ(int(m.Root.Children.size()), c.children);
        EXPECT_EQ(int(m.Selection.size()), c.selected);
        EXPECT_EQ(m.Caption(), QStringLiteral(u"%1 Bibliotheken ausgewählt").arg(c.selected));
        // Checked in all cases, so the two entries of the damaged file must not be credited to a
        // folder either.
        for (const auto &child : m.Root.Children)
            EXPECT_EQ(child->SelectedCount, 0) << child->DisplayName.toStdString();
        EXPECT_TRUE(f.ui.messages().isEmpty());
    }
}

TEST(LibraryTree, AFolderSelectionOpensTicked)
{
    // The trainer loaded the folder's libraries, sub-folders included; an older selection file
    // that says otherwise does not count.
    TreeFixture f;
    f.writeSelection("aufbau\\x.asc\r\n");
    // The trailing backslash marks the selection as a folder. The hook of the fixture loads
    // nothing, so the expected paths follow from the folder's name and its content on disk.
    f.trainer.Einstellungen->SetSelection(QStringLiteral(u"Grundwortschatz\\"));
    LibraryTreeModel m;
    QStringList selected = m.Selection;
    // The test leaves the order open and sorts a copy. Ignoring case puts a.asc before B.asc; a
    // plain sort would put the capital first and fail the comparison.
    selected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(selected, (QStringList{u"Grundwortschatz\\a.asc"_qs, u"Grundwortschatz\\B.asc"_qs,
                                     u"Grundwortschatz\\Sub\\c.asc"_qs}));
    EXPECT_EQ(m.Caption(), QStringLiteral(u"3 Bibliotheken ausgewählt"));
    EXPECT_EQ(node(m, QStringLiteral(u"Grundwortschatz"))->Check, Qt::Checked);
    EXPECT_EQ(node(m, QStringLiteral(u"aufbau"))->SelectedCount, 0);

    // The first model keeps its list; a second one is needed to pick up the new setting. One
    // library also checks the singular form of the caption.
    f.trainer.Einstellungen->SetSelection(QStringLiteral(u"Leer\\tief\\"));
    LibraryTreeModel one;
    EXPECT_EQ(one.Caption(), QStringLiteral(u"1 Bibliothek ausgewählt"));
}

TEST(LibraryTree, CheckingFilesAndFolders)
{
    using Step = std::pair<const char *, Qt::CheckState>;
    struct Case
    {
        const char *name;
        QList<Step> steps;
        // Compared with its order: entries from the file come first, and newly checked paths are
        // appended in the order of the steps. That is why checking B.asc and then a.asc expects
        // B.asc first.
        QStringList selection;
        // The count covers the folder's own libraries only. One of two gives "1 ausgewählt" and ~,
        // two of two give x, and none leaves the column empty with o; Sub's library changes
        // nothing here.
        QString grundwortschatz; // that folder's line afterwards
        QByteArray file = {};    // the selection file before
    };
    const Case cases[] = {
        {"a folder takes only its own libraries",
         {{"Grundwortschatz", Qt::Checked}},
         {"Grundwortschatz\\a.asc", "Grundwortschatz\\B.asc"},
         u"Grundwortschatz [2 Bibliotheken|2 ausgewählt|] x+"_qs},
        {"one file of two",
         {{"Grundwortschatz\\B.asc", Qt::Checked}},
         {"Grundwortschatz\\B.asc"},
         u"Grundwortschatz [2 Bibliotheken|1 ausgewählt|] ~+"_qs},
        {"both files one by one",
         {{"Grundwortschatz\\B.asc", Qt::Checked}, {"Grundwortschatz\\a.asc", Qt::Checked}},
         {"Grundwortschatz\\B.asc", "Grundwortschatz\\a.asc"},
         u"Grundwortschatz [2 Bibliotheken|2 ausgewählt|] x+"_qs},
        {"a file checked twice is listed once",
         {{"Grundwortschatz\\a.asc", Qt::Checked}, {"Grundwortschatz\\a.asc", Qt::Checked}},
         {"Grundwortschatz\\a.asc"},
         u"Grundwortschatz [2 Bibliotheken|1 ausgewählt|] ~+"_qs},
        {"a file checked and unchecked",
         {{"Grundwortschatz\\a.asc", Qt::Checked}, {"Grundwortschatz\\a.asc", Qt::Unchecked}},
         {},
         u"Grundwortschatz [2 Bibliotheken||] o+"_qs},
        {"a folder checked, then one of its files unchecked",
         {{"Grundwortschatz", Qt::Checked}, {"Grundwortschatz\\a.asc", Qt::Unchecked}},
         {"Grundwortschatz\\B.asc"},
         u"Grundwortschatz [2 Bibliotheken|1 ausgewählt|] ~+"_qs},
        {"a folder checked and unchecked",
         {{"Grundwortschatz", Qt::Checked}, {"Grundwortschatz", Qt::Unchecked}},
         {},
         u"Grundwortschatz [2 Bibliotheken||] o+"_qs},
        {"a sub-folder leaves its parent alone",
         {{"Grundwortschatz\\Sub", Qt::Checked}},
         {"Grundwortschatz\\Sub\\c.asc"},
         u"Grundwortschatz [2 Bibliotheken||] o+"_qs},
        {"the mixed state is no command",
         {{"Grundwortschatz", Qt::PartiallyChecked}},
         {},
         u"Grundwortschatz [2 Bibliotheken||] o+"_qs},
        {"the root has no check box", {{"", Qt::Checked}}, {}, u"Grundwortschatz [2 Bibliotheken||] o+"_qs},
        // Paths of the list that are no libraries of the folder do not count as its selected ones.
        {"a listed library that is gone",
         {{"Grundwortschatz\\a.asc", Qt::Checked}},
         {"Grundwortschatz\\weg.asc", "Grundwortschatz\\D.ASC", "Grundwortschatz\\a.asc"},
         u"Grundwortschatz [2 Bibliotheken|1 ausgewählt|] ~+"_qs,
         "Grundwortschatz\\weg.asc\r\nGrundwortschatz\\D.ASC\r\n"},
        {"a path listed twice goes at once",
         {{"Grundwortschatz\\a.asc", Qt::Unchecked}},
         {},
         u"Grundwortschatz [2 Bibliotheken||] o+"_qs,
         "Grundwortschatz\\a.asc\r\ngrundwortschatz\\A.asc\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        // Cases without content start with no selection file at all, rather than an empty one.
        if (!c.file.isEmpty())
            f.writeSelection(c.file);
        LibraryTreeModel m;
        for (const Step &s : c.steps) {
            TShellObjectData *n = node(m, QString::fromUtf8(s.first));
            // Ends the whole test on a mistyped path, because the next line dereferences the node.
            ASSERT_NE(n, nullptr);
            m.Check(*n, s.second);
        }
        EXPECT_EQ(m.Selection, c.selection);
        EXPECT_EQ(m.Caption(), c.selection.size() == 1
                                   ? QStringLiteral(u"1 Bibliothek ausgewählt")
                                   : QStringLiteral(u"%1 Bibliotheken ausgewählt").arg(c.selection.size()));
        // folders() opens the rest of the tree first, so this also covers a folder that was
        // checked while unread. The list is searched for the complete line, not for a part of it.
        EXPECT_TRUE(folders(m).contains(c.grundwortschatz)) << folders(m).join(u'\n').toStdString();
        // The tick of a file and its entry in the list must agree in both directions, also when
        // the tick came from checking the folder.
        for (const QString &relative :
             {QStringLiteral("Grundwortschatz\\a.asc"), QStringLiteral("Grundwortschatz\\B.asc")})
            EXPECT_EQ(node(m, relative)->Check == Qt::Checked, c.selection.contains(relative))
                << relative.toStdString();
    }
}

TEST(LibraryTree, OkStoresTheSelectionAndNamesAFullySelectedArea)
{
    struct Case
    {
        const char *name;
        QStringList check; // files and folders checked in this order
        // Named only if all libraries of one top-level folder are selected and nothing else is.
        // Grundwortschatz has 2 of 2 and is named; with Sub's c.asc added, or with only a.asc, the
        // area is empty.
        QString area;
        QByteArray file;
    };
    const Case cases[] = {
        {"all libraries of one top-level folder",
         {"Grundwortschatz"},
         "Grundwortschatz",
         "Grundwortschatz\\a.asc\r\nGrundwortschatz\\B.asc\r\n"},
        {"the same, file by file and written sorted",
         {"Grundwortschatz\\B.asc", "Grundwortschatz\\a.asc"},
         "Grundwortschatz",
         "Grundwortschatz\\a.asc\r\nGrundwortschatz\\B.asc\r\n"},
        {"libraries of two folders", {"aufbau", "root.asc"}, "", "aufbau\\x.asc\r\nroot.asc\r\n"},
        {"a folder and a library of its sub-folder",
         {"Grundwortschatz", "Grundwortschatz\\Sub\\c.asc"},
         "",
         "Grundwortschatz\\a.asc\r\nGrundwortschatz\\B.asc\r\nGrundwortschatz\\Sub\\c.asc\r\n"},
        {"part of a folder", {"Grundwortschatz\\a.asc"}, "", "Grundwortschatz\\a.asc\r\n"},
        // Leer and Zoo hold no libraries of their own: 0 of 0 is no reason to load all below them.
        {"nothing selected", {}, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        // The file held another selection, which is unchecked first.
        f.writeSelection("root.asc\r\n");
        LibraryTreeModel m;
        // Leaving root.asc ticked would put a second place into every selection, and no area could
        // be named.
        m.Check(*node(m, QStringLiteral("root.asc")), Qt::Unchecked);
        for (const QString &path : c.check)
            m.Check(*node(m, path), Qt::Checked);
        EXPECT_EQ(m.FullySelectedArea(), c.area);
        m.OK();
        // Written in sorted order ignoring case, whatever the order of the checks: B.asc then
        // a.asc still stores a.asc first. Each entry ends with CR LF.
        EXPECT_EQ(f.selectionFile(), c.file);
        // The list has exactly one element even when the area is empty, so OK must hand on an
        // empty name too, and only once.
        EXPECT_EQ(f.selections, QStringList{c.area}) << "the settings load the selection";
        EXPECT_EQ(f.trainer.Einstellungen->Selection, c.area);
        EXPECT_TRUE(f.ui.messages().isEmpty());
    }
}

TEST(LibraryTree, ASelectionFileThatCannotBeWrittenIsToldAndStillHandedOn)
{
    TreeFixture f;
    f.writeSelection("root.asc\r\n");
    // Set after the fixture has written the file, as the protection would stop that write as well.
    files::setReadOnly(f.programDir() + QStringLiteral("F_Bibliotheken.txt"), true);
    LibraryTreeModel m;
    m.Check(*node(m, QStringLiteral("aufbau")), Qt::Checked);
    m.OK();
    EXPECT_EQ(f.selectionFile(), QByteArray("root.asc\r\n"));
    ASSERT_EQ(f.ui.messages().size(), 1);
    EXPECT_TRUE(f.ui.messages()[0].text.endsWith(
        QStringLiteral("F_Bibliotheken.txt konnte nicht gespeichert werden!")));
    EXPECT_EQ(f.ui.messages()[0].flags, int(MB_ICONSTOP));
    // aufbau was added to root.asc from the file, so no single folder covers the selection and the
    // name handed on is empty.
    EXPECT_EQ(f.selections, QStringList{QString()});
}

TEST(LibraryTree, SavedSelectionsRoundTrip)
{
    TreeFixture f;
    LibraryTreeModel m;
    // The three checks are deliberately out of alphabetical order; the saved file and the reloaded
    // list must both keep this order.
    m.Check(*node(m, QStringLiteral("root.asc")), Qt::Checked);
    m.Check(*node(m, QStringLiteral("Grundwortschatz\\B.asc")), Qt::Checked);
    m.Check(*node(m, QStringLiteral("Leer\\tief")), Qt::Checked);

    struct Case
    {
        const char *name;
        QString chosen;
        // Whatever extension was chosen, the file ends in lower-case .xsl: liste.txt becomes
        // liste.xsl, and a name without one gets it added.
        QString written;
    };
    const Case cases[] = {
        {"the offered name", "other\\Auswahl.xsl", "other/Auswahl.xsl"},
        {"an extension in capitals", "other\\Meine.XSL", "other/Meine.xsl"},
        {"another extension", "other\\liste.txt", "other/liste.xsl"},
        {"no extension", "other\\ohne", "other/ohne.xsl"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the dialogs of the previous case, so that exactly one is recorded and index 0
        // belongs to this case.
        f.ui.clear();
        f.ui.answerSave(f.tmp.path(c.chosen));
        m.SaveSel();
        ASSERT_EQ(f.ui.fileDialogs().size(), 1);
        const FileDialogOptions &o = f.ui.fileDialogs()[0];
        EXPECT_EQ(o.filter, QStringLiteral("*qor Datei-Liste (*.xsl)|*.XSL"));
        EXPECT_EQ(o.fileName, QStringLiteral("Auswahl.xsl"));
        EXPECT_EQ(o.defaultExtension, QStringLiteral("xsl"));
        EXPECT_EQ(o.initialFolder, f.programDir()) << "nobody logged in";
        // The list's own order, not sorted.
        EXPECT_EQ(f.tmp.read(c.written),
                  QByteArray("root.asc\r\nGrundwortschatz\\B.asc\r\nLeer\\tief\\y.asc\r\n"));
    }

    // A new tree loads it and counts every folder read so far again.
    LibraryTreeModel other;
    // Called only to open these folders before the load; their counts and ticks then exist already
    // and have to be updated by LoadSel, not just computed on first reading.
    node(other, QStringLiteral("Grundwortschatz\\a.asc"));
    node(other, QStringLiteral("Leer\\tief\\y.asc"));
    f.ui.clear();
    // This is the file the capitals case saved above, under its lower-case extension.
    f.ui.answerOpen({f.tmp.path(QStringLiteral("other\\Meine.xsl"))});
    other.LoadSel();
    EXPECT_EQ(other.Selection, m.Selection);
    EXPECT_EQ(other.Caption(), QStringLiteral(u"3 Bibliotheken ausgewählt"));
    EXPECT_EQ(folders(other), folders(m));
    EXPECT_EQ(node(other, QStringLiteral("Grundwortschatz\\B.asc"))->Check, Qt::Checked);
    EXPECT_EQ(node(other, QStringLiteral("Leer\\tief\\y.asc"))->Check, Qt::Checked);
    EXPECT_EQ(node(other, QStringLiteral("Grundwortschatz\\a.asc"))->Check, Qt::Unchecked);
    ASSERT_EQ(f.ui.fileDialogs().size(), 1);
    EXPECT_TRUE(f.ui.fileDialogs()[0].mustExist);
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

TEST(LibraryTree, SavedSelectionsThatFail)
{
    struct Case
    {
        const char *name;
        std::function<void(TreeFixture &, LibraryTreeModel &)> act;
        QString message; // after the file's name
        QString reason;  // on the line below
    };
    const Case cases[] = {
        {"loading a file that is gone",
         [](TreeFixture &f, LibraryTreeModel &m) {
             f.ui.answerOpen({f.tmp.path(QStringLiteral("other\\weg.xsl"))});
             m.LoadSel();
         },
         " konnte nicht geladen werden!", "Die Datei existiert nicht."},
        {"saving into a folder that is not there",
         [](TreeFixture &f, LibraryTreeModel &m) {
             f.ui.answerSave(f.tmp.path(QStringLiteral("other\\fehlt\\a.xsl")));
             m.SaveSel();
         },
         " konnte nicht gespeichert werden!", "Der Ordner existiert nicht."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f;
        f.writeSelection("root.asc\r\n");
        LibraryTreeModel m;
        c.act(f, m);
        ASSERT_EQ(f.ui.messages().size(), 1);
        // The line break is part of the search, so the sentence must end its line and the reason
        // must start below it.
        EXPECT_TRUE(f.ui.messages()[0].text.contains(c.message + u'\n'))
            << f.ui.messages()[0].text.toStdString();
        EXPECT_TRUE(f.ui.messages()[0].text.endsWith(c.reason)) << f.ui.messages()[0].text.toStdString();
        EXPECT_EQ(f.ui.messages()[0].flags, int(MB_ICONSTOP));
        // Holds for loading as well: a failed load must not empty the list that was there before.
        EXPECT_EQ(m.Selection, QStringList{QStringLiteral("root.asc")}) << "the selection stays";
    }
}

TEST(LibraryTree, TheSelectionFolderFollowsTheUser)
{
    TreeFixture f;
    EXPECT_EQ(LibraryTreeModel::SelectionFolder(), f.programDir());
    // The user's file has to be there before the log-in below, which is what moves the selection
    // folder away from the program directory.
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
    EXPECT_EQ(LibraryTreeModel::SelectionFolder(), f.programDir() + QStringLiteral("Benutzer\\Bob\\"));
    // The user's selection file lives there too; it counts while the user's selection is no folder.
    f.trainer.Einstellungen->Selection.clear();
    // Made after the log-in, so it starts from the user's folder, where no selection file exists
    // yet, and OK creates one there.
    LibraryTreeModel m;
    m.Check(*node(m, QStringLiteral("root.asc")), Qt::Checked);
    m.OK();
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/F_Bibliotheken.txt")), QByteArray("root.asc\r\n"));
}

TEST(LibraryTree, TheFormMirrorsTheTree)
{
    TreeFixture f;
    f.writeSelection("Grundwortschatz\\a.asc\r\n");
    TFTree form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"1 Bibliothek ausgewählt"));
    QTreeWidgetItem *root = form.VDT1->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->isExpanded());
    ASSERT_EQ(root->childCount(), 6);
    // Index 1 because folders come first in path order and aufbau precedes it.
    QTreeWidgetItem *grund = root->child(1);
    EXPECT_EQ(grund->text(0), QStringLiteral("Grundwortschatz"));
    EXPECT_EQ(grund->text(1), QStringLiteral("2 Bibliotheken"));
    EXPECT_EQ(grund->text(2), QStringLiteral(u"1 ausgewählt"));
    EXPECT_EQ(grund->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(grund->childCount(), 0) << "read when opened";

    // Expanding the item makes the form read the folder. Its three children are Sub, a.asc and
    // B.asc in this order, which the indices 1 and 2 below depend on.
    grund->setExpanded(true);
    ASSERT_EQ(grund->childCount(), 3);
    EXPECT_EQ(grund->child(2)->text(0), QStringLiteral("B.asc"));
    EXPECT_EQ(grund->child(2)->text(3), QStringLiteral("1 Vokabeln"));
    // Setting the state on the item stands for a click on its box. The change has to travel
    // through the model and back to the folder's tick, its count and the window title.
    grund->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(grund->checkState(0), Qt::Checked);
    EXPECT_EQ(grund->text(2), QStringLiteral(u"2 ausgewählt"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"2 Bibliotheken ausgewählt"));

    grund->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(grund->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(form.Model.Selection.isEmpty());
    // Leaves the form with a selection that differs from the file, so that Cancel has something to
    // discard.
    root->child(0)->setCheckState(0, Qt::Checked); // aufbau

    form.Cancel->click();
    EXPECT_EQ(f.selectionFile(), QByteArray("Grundwortschatz\\a.asc\r\n")) << "Cancel stores nothing";
    EXPECT_TRUE(f.selections.isEmpty());

    // A second form starts from the untouched file with a.asc ticked. Adding aufbau gives two
    // folders, hence two sorted lines in the file and an empty area name.
    TFTree again;
    again.VDT1->topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);
    again.OK->click();
    EXPECT_EQ(again.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.selectionFile(), QByteArray("aufbau\\x.asc\r\nGrundwortschatz\\a.asc\r\n"));
    EXPECT_EQ(f.selections, QStringList{QString()});
}
