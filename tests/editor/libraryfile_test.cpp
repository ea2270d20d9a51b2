// The main window's commands on the library as a whole over a started installation: the save
// question before the library is replaced, opening, appending, saving, the recent files and the
// import; and the small dialogs that collect their input.
#include "coursedata/bibliothek.h"
#include "editor/librarycommands.h"
#include "editor/previewcommands.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "trainer/common/programsettings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStatusBar>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// Fixture for the tests that run window commands against an installed course. Tests queue answers
// through `ui`, call a command on `window`, and then read the result from the global `Bibliothek`.
// Helpers build library files, type an entry and list what the library holds.
struct LibraryCommands : EditorFixture
{
    LibraryCommands()
    {
        // The order matters: the course files are in place before start() runs, and the window is
        // built on the started installation. The final clear drops whatever the set-up recorded,
        // so a test counts only the messages and dialogs of its own commands.
        installCourse();
        EXPECT_TRUE(start());
        window = std::make_unique<TVEditor>();
        ui.clear();
    }
    // Tests install dialog runners that capture their locals by reference. Resetting the runner
    // here keeps one test's runner from being called after those locals are gone.
    ~LibraryCommands() { setDialogRunner({}); }

    // Gives the full path for a file name. It is the counterpart of write(), which takes the same
    // bare name but places the file relative to the temporary installation.
    QString library(const QString &name) const { return libraryDir() + name; }
    void write(const QString &name, const QStringList &entries, const QStringList &comments = {}) const
    {
        writeLibrary(QStringLiteral("prog/Vokabeln (F)/") + name, entries, comments);
    }
    // A library that was never saved, with one typed entry.
    void typeEntry(const QString &word = QStringLiteral("chat"))
    {
        // Writes into entry 0, so with a library already loaded it replaces the first word instead
        // of adding one. Modified is set by hand because these calls bypass the window's commands,
        // and the save question depends on it.
        Bibliothek->SetVokabel(0, word);
        Bibliothek->SetBedeutung(0, 0, QStringLiteral("Katze"));
        Bibliothek->AppendEmpty();
        Bibliothek->Modified = true;
    }
    QStringList words() const
    {
        // VocCount(false) leaves out the trailing empty entry that VocCount(true) includes, so a
        // cleared library yields an empty list here while VocCount(true) still says 1.
        QStringList result;
        for (int i = 0; i < Bibliothek->VocCount(false); ++i)
            result.append(Bibliothek->GetVokabel(i));
        return result;
    }
    QStringList recentFiles() const
    {
        // Returns all slots, unused ones as empty strings, so the result has TLastFiles::Slots
        // elements whatever has been saved.
        QStringList result;
        for (int i = 0; i < TLastFiles::Slots; ++i)
            result.append(Bibliothek->GetLastFile(i));
        return result;
    }

    // As a member of the derived fixture, the window is destroyed before the EditorFixture base
    // and the installation it was built on.
    std::unique_ptr<TVEditor> window;
};

// The tests compare the whole text, so the carriage returns that break its lines are part of the
// expectation.
const QString SaveQuestion = QStringLiteral(u"Die aktuelle Bibliothek wurde verändert.\r"
                                            u"Sollen die Veränderungen jetzt gespeichert werden?\r\r"
                                            u"[Die Veränderungen gehen sonst verloren]");

} // namespace

TEST(LibraryCommandLogic, ImportSeparatorTakesTheBracketedTextAndTab)
{
    // The rule in these cases: if the text ends in a closing bracket and has an opening one, the
    // part after the first opening bracket counts; otherwise the text stands as typed. TAB,
    // bracketed or bare, then becomes the tab character. "a [b [c]" therefore gives "b [c", and
    // empty brackets give an empty separator.
    const struct
    {
        const char *name;
        QString typed;
        QString expected;
    } cases[] = {
        {"listed item", QStringLiteral("Semikolon [;]"), QStringLiteral(";")},
        {"tab item", QStringLiteral("Tabulator [TAB]"), QStringLiteral("\t")},
        {"bare TAB", QStringLiteral("TAB"), QStringLiteral("\t")},
        {"typed character", QStringLiteral("|"), QStringLiteral("|")},
        {"closing bracket only", QStringLiteral("x]"), QStringLiteral("x]")},
        {"bracket not at the end", QStringLiteral("[;] x"), QStringLiteral("[;] x")},
        {"first bracket counts", QStringLiteral("a [b [c]"), QStringLiteral("b [c")},
        {"empty brackets", QStringLiteral("nichts []"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(importSeparator(c.typed), c.expected) << c.name;
}

TEST(LibraryCommandLogic, RecentFileCaptionsCarryTheSlotAndTheNativePath)
{
    qor::test::TempFolder tmp;
    tmp.write(QStringLiteral("a b.asc"), "x");
    // Slots count from 0 but captions from 1, so slot 0 shows "&1 ". The ampersand makes the digit
    // the menu item's shortcut key.
    EXPECT_EQ(recentFileCaption(0, tmp.path(QStringLiteral("a b.asc"))),
              QStringLiteral("&1 ") + tmp.nativePath(QStringLiteral("a b.asc")));
    // An empty path still yields the numbered prefix; hiding unused items is left to the window.
    EXPECT_EQ(recentFileCaption(3, QString()), QStringLiteral("&4 "));
}

// Every command that replaces the library asks first; the answer decides whether it goes on.
TEST(LibraryFileCommands, NewAsksAboutUnsavedChangesAndStopsWhenNothingWasSaved)
{
    const struct
    {
        const char *name;
        int answer;
        std::optional<QString> saveAs; // the save dialog's answer after Yes
        bool cleared;
        bool written;
    } cases[] = {
        {"yes, saved", IDYES, QStringLiteral("neu.asc"), true, true},
        {"yes, save dialog cancelled", IDYES, std::nullopt, false, false},
        {"no", IDNO, std::nullopt, true, false},
        {"cancel", IDCANCEL, std::nullopt, false, false},
    };
    // A new fixture for each case, so that neither queued answers nor the changed library reach
    // the next one.
    for (const auto &c : cases) {
        LibraryCommands f;
        f.typeEntry();
        f.ui.answerMessage(c.answer);
        // Only Yes leads to the save dialog, and it appears because the typed library has no file
        // name yet. An empty optional stands for cancelling that dialog.
        if (c.answer == IDYES)
            f.ui.answerSave(c.saveAs ? std::optional(f.library(*c.saveAs)) : std::nullopt);
        f.window->NewX();
        // Must be an ASSERT: first() on an empty list is not allowed, so the test has to stop here
        // if no question came.
        ASSERT_FALSE(f.ui.messages().isEmpty()) << c.name;
        EXPECT_EQ(f.ui.messages().first().text, SaveQuestion) << c.name;
        EXPECT_EQ(f.ui.messages().size(), 1)
            << c.name << ": " << f.ui.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(f.words(), c.cleared ? QStringList() : QStringList{QStringLiteral("chat")}) << c.name;
        // Modified separates the two outcomes: after clearing it is false, but after a cancelled
        // question or a cancelled save dialog it stays true, so the next command that replaces the
        // library asks again.
        EXPECT_EQ(Bibliothek->Modified, !c.cleared) << c.name;
        // Trace: the typed library holds "chat" plus the empty entry, which makes 2. A new library
        // holds the empty entry alone, which makes 1.
        EXPECT_EQ(Bibliothek->VocCount(true), c.cleared ? 1 : 2) << c.name << ": the trailing empty entry";
        EXPECT_EQ(path::fileExists(f.library(QStringLiteral("neu.asc"))), c.written) << c.name;
    }
}

TEST(LibraryFileCommands, NewWithoutChangesClearsWithoutAsking)
{
    LibraryCommands f;
    f.write(QStringLiteral("a.asc"), {QStringLiteral("chat=Katze")}, {QStringLiteral("Autor")});
    f.ui.answerOpen({f.library(QStringLiteral("a.asc"))});
    f.window->OpenX();
    // Makes sure that there was something to clear; otherwise the checks after NewX would also
    // pass on a library that never loaded.
    ASSERT_EQ(f.words(), QStringList{QStringLiteral("chat")});
    f.window->NewX();
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(Bibliothek->VocCount(true), 1);
    EXPECT_TRUE(Bibliothek->FileName.isEmpty());
    EXPECT_TRUE(f.window->LibInfo->toPlainText().isEmpty()) << "the comments went with the library";
}

TEST(LibraryFileCommands, OpenReplacesByTheFirstFileAndAppendsTheOthersInOrder)
{
    LibraryCommands f;
    f.write(QStringLiteral("a.asc"), {QStringLiteral("un=eins")}, {QStringLiteral("Kommentar A")});
    f.write(QStringLiteral("b.asc"), {QStringLiteral("deux=zwei")});
    f.write(QStringLiteral("c.asc"), {QStringLiteral("trois=drei"), QStringLiteral("quatre=vier")});
    f.typeEntry(QStringLiteral("vieux"));
    // Answers the save question that the typed entry raises. With No, "vieux" is discarded and the
    // open goes on.
    f.ui.answerMessage(IDNO);
    // The files are deliberately not in alphabetical order: a, c, b. The expected words un, trois,
    // quatre, deux then show that the order of choice decides, not the order of names.
    f.ui.answerOpen({f.library(QStringLiteral("a.asc")), f.library(QStringLiteral("c.asc")),
                     f.library(QStringLiteral("b.asc"))});
    f.window->OpenX();

    ASSERT_EQ(f.ui.fileDialogs().size(), 1);
    EXPECT_TRUE(f.ui.fileDialogs().first().multiSelect);
    EXPECT_EQ(f.ui.fileDialogs().first().initialFolder, f.libraryDir());
    EXPECT_EQ(f.words(), (QStringList{"un", "trois", "quatre", "deux"}));
    // The first file gives the library its name and its comments; the appended files change
    // neither.
    EXPECT_EQ(Bibliothek->LetzteBibliothek, f.library(QStringLiteral("a.asc")));
    EXPECT_TRUE(Bibliothek->Modified) << "appended files make the library modified";
    EXPECT_EQ(f.window->LibInfo->toPlainText(), QStringLiteral("Kommentar A"));
    // One entry from a.asc, two from c.asc and one from b.asc make 4.
    EXPECT_EQ(f.window->StatusPanels[1]->text(), QStringLiteral("4 Vokabeln"));
    EXPECT_EQ(f.recentFiles(), QStringList(TLastFiles::Slots, QString()))
        << "opening leaves the recent files";

    // The count follows a deletion, as the position beside it does.
    f.window->DeleteEntryAct->trigger();
    EXPECT_EQ(Bibliothek->VocCount(false), 3);
    EXPECT_EQ(f.window->StatusPanels[1]->text(), QStringLiteral("3 Vokabeln"));
}

TEST(LibraryFileCommands, OpenStopsOnCancelAndReportsFilesItCannotRead)
{
    // An entry takes ten lines in these files. In the damaged case the first ten are complete, and
    // the second entry has "x" as its eighth line where the first has "0". Reading keeps "un" and
    // drops the incomplete "deux".
    const struct
    {
        const char *name;
        QByteArray content; // empty: the dialog is cancelled
        QStringList words;
        bool told;
        bool keepsName;
    } cases[] = {
        {"cancelled", {}, {QStringLiteral("vieux")}, false, false},
        {"damaged part-way",
         QByteArray("un\r\neins\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\ndeux\r\nzwei\r\n\r\n\r\n0\r\n\r\n0\r"
                    "\nx\r\n"),
         {QStringLiteral("un")},
         true,
         false},
        {"sound",
         QByteArray("un\r\neins\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\n"),
         {QStringLiteral("un")},
         false,
         true},
    };
    for (const auto &c : cases) {
        LibraryCommands f;
        f.typeEntry(QStringLiteral("vieux"));
        f.ui.answerMessage(IDNO);
        // Without content no open answer is queued, and the dialog then counts as cancelled.
        if (!c.content.isEmpty()) {
            f.tmp.write(QStringLiteral("prog/Vokabeln (F)/d.asc"), c.content);
            f.ui.answerOpen({f.library(QStringLiteral("d.asc"))});
        }
        f.window->OpenX();
        EXPECT_EQ(f.words(), c.words) << c.name;
        // One message is the save question about "vieux", which comes in every case. The second is
        // the report on the damaged file.
        EXPECT_EQ(f.ui.messages().size(), c.told ? 2 : 1)
            << c.name << ": " << f.ui.messageTexts().join(u'|').toStdString();
        // The cancelled case is left out because its library was typed and had no file name to
        // begin with.
        if (!c.content.isEmpty()) {
            EXPECT_EQ(Bibliothek->FileName.isEmpty(), !c.keepsName) << c.name;
        }
    }
}

// A library read only up to its damage has no file name: saving asks for one rather than
// overwriting the unread rest of the file.
TEST(LibraryFileCommands, SavingADamagedLibraryAsksForAName)
{
    LibraryCommands f;
    const QByteArray damaged(
        "un\r\neins\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\ndeux\r\nzwei\r\n\r\n\r\n0\r\n\r\n0\r\nx\r\n");
    f.tmp.write(QStringLiteral("prog/Vokabeln (F)/d.asc"), damaged);
    f.ui.answerOpen({f.library(QStringLiteral("d.asc"))});
    f.window->OpenX();
    // Drops the open dialog and the damage report, so that the one file dialog counted below can
    // only come from saving.
    f.ui.clear();
    f.ui.answerSave(std::nullopt);
    f.window->SaveX();
    EXPECT_EQ(f.ui.fileDialogs().size(), 1) << "the save dialog";
    // Compares the bytes on disk: with the save dialog cancelled, the file must still contain the
    // part that was not read.
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Vokabeln (F)/d.asc")), damaged);
}

TEST(LibraryFileCommands, SaveWritesOrKeepsTheLibraryModified)
{
    const struct
    {
        const char *name;
        bool saveAs;
        bool hasFile;
        std::optional<QString> chosen; // relative to the library folder
        bool written;
        bool dialog;
    } cases[] = {
        {"save to its file", false, true, std::nullopt, true, false},
        {"save without file: dialog", false, false, QStringLiteral("neu.asc"), true, true},
        {"save without file: cancelled", false, false, std::nullopt, false, true},
        {"save as", true, true, QStringLiteral("anders.asc"), true, true},
        {"save as cancelled", true, true, std::nullopt, false, true},
        {"unwritable place", false, false, QStringLiteral("fehlt\\neu.asc"), false, true},
    };
    // SaveX runs in every case. In the two "save as" cases it writes a.asc without a dialog first,
    // and the single expected dialog belongs to the SaveAsX that follows.
    for (const auto &c : cases) {
        LibraryCommands f;
        if (c.hasFile) {
            f.write(QStringLiteral("a.asc"), {QStringLiteral("un=eins")});
            f.ui.answerOpen({f.library(QStringLiteral("a.asc"))});
            f.window->OpenX();
            // Opening has already set this name. Clearing it means that the checks below see only
            // what saving puts there.
            Bibliothek->LetzteBibliothek.clear();
        }
        f.typeEntry(QStringLiteral("chat"));
        f.ui.clear();
        if (c.dialog)
            f.ui.answerSave(c.chosen ? std::optional(f.library(*c.chosen)) : std::nullopt);
        f.window->SaveX();
        if (c.saveAs)
            f.window->SaveAsX();
        const QString target = c.chosen ? f.library(*c.chosen) : f.library(QStringLiteral("a.asc"));
        EXPECT_EQ(f.ui.fileDialogs().size(), c.dialog ? 1 : 0) << c.name;
        // Modified stays true only where nothing was written at all: the cancelled dialog and the
        // unwritable place. A cancelled "save as" expects false, because the SaveX before it has
        // already saved the library.
        EXPECT_EQ(Bibliothek->Modified, !c.written && !c.saveAs) << c.name;
        if (c.written) {
            EXPECT_EQ(Bibliothek->FileName, target) << c.name;
            EXPECT_EQ(Bibliothek->LetzteBibliothek, target) << c.name;
            // Saving puts the file in the first recent slot and also refreshes the menu item: the
            // caption shows the native path, while the item's data keeps the program's own form of
            // it.
            EXPECT_EQ(f.recentFiles().first(), target) << c.name;
            EXPECT_TRUE(f.window->FileLast[0]->isVisible()) << c.name;
            EXPECT_EQ(f.window->FileLast[0]->text(), QStringLiteral("&1 ") + path::display(target))
                << c.name << ": people see native paths";
            EXPECT_EQ(f.window->FileLast[0]->data().toString(), target) << c.name;
        } else if (!c.saveAs) {
            EXPECT_TRUE(Bibliothek->LetzteBibliothek.isEmpty()) << c.name;
        }
        const bool told =
            f.ui.messageTexts().join(u'|').contains(QStringLiteral("Fehler beim Speichern der Bibliothek!"));
        // The expectation hangs on the case's name, so renaming "unwritable place" in the table
        // means changing it here too.
        EXPECT_EQ(told, QString::fromLatin1(c.name) == QLatin1String("unwritable place")) << c.name;
    }
}

TEST(LibraryFileCommands, SavingPutsTheLibraryInFrontOfFourRecentFiles)
{
    LibraryCommands f;
    // Each name goes to the front, so this leaves l2, l3, l4, l5. Adding l1 pushes out l5, and
    // adding l2 again moves it ahead, giving l2, l1, l3, l4. Saving as L3.asc then replaces l3 and
    // leads the list: L3, l2, l1, l4.
    for (const char *name : {"l5.asc", "l4.asc", "l3.asc", "l2.asc"})
        Bibliothek->AddLastFile(f.library(QLatin1String(name)));
    Bibliothek->AddLastFile(f.library(QStringLiteral("l1.asc")));
    Bibliothek->AddLastFile(f.library(QStringLiteral("l2.asc")));
    f.typeEntry();
    f.ui.answerSave(f.library(QStringLiteral("L3.asc")));
    f.window->SaveX();
    EXPECT_EQ(f.recentFiles(), (QStringList{f.library("L3.asc"), f.library("l2.asc"), f.library("l1.asc"),
                                            f.library("l4.asc")}))
        << "an earlier occurrence (case ignored) moves to the front; the fifth name is dropped";
    // No call to ShowLastFiles is made here, so this also checks that saving itself brings the
    // captions up to date.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.window->FileLast[i]->text(), recentFileCaption(i, f.recentFiles()[i]));
}

TEST(LibraryFileCommands, RecentFileItemsAreHiddenWhenEmptyAndReopenTheirLibrary)
{
    LibraryCommands f;
    f.write(QStringLiteral("a.asc"), {QStringLiteral("un=eins"), QStringLiteral("deux=zwei")},
            {QStringLiteral("Kommentar")});
    // The later name comes first: a.asc ends up in slot 0 and the missing fehlt.asc in slot 1.
    // Slots 2 and 3 stay empty.
    Bibliothek->AddLastFile(f.library(QStringLiteral("fehlt.asc")));
    Bibliothek->AddLastFile(f.library(QStringLiteral("a.asc")));
    // Needed because AddLastFile was called on the library directly, which leaves the menu items
    // as they were.
    f.window->ShowLastFiles();
    EXPECT_FALSE(f.window->FileLast[2]->isVisible());
    EXPECT_EQ(f.window->FileLast[1]->text(),
              QStringLiteral("&2 ") + path::display(f.library(QStringLiteral("fehlt.asc"))))
        << "people see native paths";

    f.window->LastFileX(f.window->FileLast[0]);
    EXPECT_EQ(f.words(), (QStringList{"un", "deux"}));
    EXPECT_EQ(Bibliothek->LetzteBibliothek, f.library(QStringLiteral("a.asc")));
    EXPECT_EQ(f.window->StatusPanels[1]->text(), QStringLiteral("2 Vokabeln"));
    EXPECT_EQ(f.window->LibInfo->toPlainText(), QStringLiteral("Kommentar"));

    // The entries and comments of a.asc must go even though there is no file to load in their
    // place.
    f.window->LastFileX(f.window->FileLast[1]);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << "a missing recent file is no error";
    EXPECT_EQ(Bibliothek->VocCount(true), 1) << "an empty library";
    EXPECT_TRUE(f.window->LibInfo->toPlainText().isEmpty());

    f.window->LastFileX(f.window->FileLast[3]);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << "an empty slot does nothing";
}

TEST(LibraryFileCommands, AddAppendsTheFirstChosenFileWithoutTheSaveQuestion)
{
    LibraryCommands f;
    f.write(QStringLiteral("b.asc"), {QStringLiteral("deux=zwei")});
    f.write(QStringLiteral("c.asc"), {QStringLiteral("trois=drei")});
    f.typeEntry(QStringLiteral("un"));
    // Two files are chosen but only b.asc may be appended, unlike OpenX, which takes them all.
    f.ui.answerOpen({f.library(QStringLiteral("b.asc")), f.library(QStringLiteral("c.asc"))});
    f.window->AddX();
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(f.words(), (QStringList{"un", "deux"}));
    // The library counts as changed and stays without a file name, so appending does not tie it to
    // b.asc.
    EXPECT_TRUE(Bibliothek->Modified);
    EXPECT_TRUE(Bibliothek->FileName.isEmpty());

    f.window->AddX(); // cancelled
    EXPECT_EQ(f.words(), (QStringList{"un", "deux"}));
}

TEST(LibraryFileCommands, ImportUsesTheDialogsChoicesAndRemembersThem)
{
    const struct
    {
        const char *name;
        bool accept;
        QString separator;
        QString structure;
        bool chooseFile;
        QStringList words;
    } cases[] = {
        {"tab item",
         true,
         QStringLiteral("Tabulator [TAB]"),
         QStringLiteral("Vokabel, Bedeutung"),
         true,
         {QStringLiteral("un;x"), QStringLiteral("deux;y")}},
        {"typed semicolon",
         true,
         QStringLiteral(";"),
         QStringLiteral("Vokabel, Bedeutung"),
         true,
         {QStringLiteral("un"), QStringLiteral("deux")}},
        {"dialog cancelled",
         false,
         QStringLiteral(";"),
         QStringLiteral("Vokabel, Bedeutung"),
         false,
         {"alt"}},
        {"file dialog cancelled",
         true,
         QStringLiteral(";"),
         QStringLiteral("Vokabel, Bedeutung"),
         false,
         {"alt"}},
    };
    for (const auto &c : cases) {
        LibraryCommands f;
        // Each line contains both separators, so the words show which one was used: splitting
        // "un;x", tab, "eins" at the tab gives "un;x", and splitting at the semicolon gives "un".
        f.tmp.write(QStringLiteral("import/liste.txt"), "un;x\teins\r\ndeux;y\tzwei\r\n");
        f.typeEntry(QStringLiteral("alt"));
        // typeEntry sets the flag; clearing it keeps the save question out of this test, which
        // queues no answer for it.
        Bibliothek->Modified = false;
        QString shownSeparator;
        // Stands in for the user: notes the separator offered, enters the case's choices and
        // closes the dialog. The reference cast throws if a dialog other than TImport is shown.
        setDialogRunner([&](QDialog &dialog) {
            auto &import = dynamic_cast<TImport &>(dialog);
            shownSeparator = import.Separator->currentText();
            import.Separator->setEditText(c.separator);
            import.Struktur->setEditText(c.structure);
            return c.accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        if (c.chooseFile)
            f.ui.answerOpen({f.tmp.path(QStringLiteral("import\\liste.txt"))});
        f.window->ImportX();
        EXPECT_EQ(shownSeparator, QStringLiteral("Tabulator [TAB]")) << c.name << ": nothing remembered yet";
        EXPECT_EQ(f.words(), c.words) << c.name;
        const QString key = UserRegistryKey() + QStringLiteral("\\Import");
        Registry &registry = Registry::currentUser();
        // The settings are stored as they were typed, so "Tabulator [TAB]" is kept and not the tab
        // character, and the folder is that of the chosen file, with a closing backslash.
        if (c.chooseFile) {
            EXPECT_EQ(registry.readString(key, QStringLiteral("Trennzeichen")), c.separator) << c.name;
            EXPECT_EQ(registry.readString(key, QStringLiteral("Struktur")), c.structure) << c.name;
            EXPECT_EQ(registry.readString(key, QStringLiteral("Verzeichnis")),
                      f.tmp.path(QStringLiteral("import\\")))
                << c.name;
            EXPECT_TRUE(Bibliothek->FileName.isEmpty())
                << c.name << ": a save must not overwrite the text file";
            EXPECT_EQ(f.ui.fileDialogs().first().filter, QStringLiteral("Text-Dateien|*.txt")) << c.name;
            EXPECT_EQ(f.ui.fileDialogs().first().initialFolder, f.libraryDir()) << c.name;
        } else {
            // Accepting the import dialog is not enough to store the choices: nothing is written
            // when the file dialog after it is cancelled. If the import dialog itself is
            // cancelled, no file dialog appears.
            EXPECT_FALSE(registry.valueExists(key, QStringLiteral("Trennzeichen"))) << c.name;
            EXPECT_EQ(f.ui.fileDialogs().size(), c.accept ? 1 : 0) << c.name;
        }
        // The panel uses the plural for a single entry too: the cancelled cases expect "1
        // Vokabeln".
        EXPECT_EQ(f.window->StatusPanels[1]->text(),
                  QString::number(c.words.size()) + QStringLiteral(" Vokabeln"))
            << c.name;
    }
}

TEST(LibraryFileCommands, ImportOffersTheChoicesLastUsed)
{
    LibraryCommands f;
    f.tmp.makeFolder(QStringLiteral("import"));
    writeImportSettings(UserRegistryKey(),
                        {QStringLiteral("Semikolon [;]"), QStringLiteral("Vokabel, Bedeutung, Wortart"),
                         f.tmp.path(QStringLiteral("import\\"))});
    QString separator, structure;
    // Only reads what the dialog offers and accepts it. No file answer is queued, so the import
    // ends at the file dialog, whose starting folder is what is checked last.
    setDialogRunner([&](QDialog &dialog) {
        auto &import = dynamic_cast<TImport &>(dialog);
        separator = import.Separator->currentText();
        structure = import.Struktur->currentText();
        return int(QDialog::Accepted);
    });
    f.window->ImportX();
    EXPECT_EQ(separator, QStringLiteral("Semikolon [;]"));
    EXPECT_EQ(structure, QStringLiteral("Vokabel, Bedeutung, Wortart"));
    ASSERT_EQ(f.ui.fileDialogs().size(), 1);
    // The remembered folder takes the place of the library folder, which is the starting point
    // when nothing is stored.
    EXPECT_EQ(f.ui.fileDialogs().first().initialFolder, f.tmp.path(QStringLiteral("import\\")));
}

TEST(SmallEditorDialogs, ControlsStartAtTheirDefaultsAndLabelsFollowTheSliders)
{
    EditorFixture f;
    TImport import;
    EXPECT_EQ(import.Struktur->currentText(), QStringLiteral("Vokabel, Bedeutung"));
    EXPECT_EQ(import.Separator->currentText(), QStringLiteral("Tabulator [TAB]"));
    EXPECT_EQ(import.Struktur->count(), 7);
    EXPECT_EQ(import.Separator->count(), 6);

    TXReset reset;
    EXPECT_EQ(reset.lVersuche->text(), QStringLiteral("5 Antworten"));
    reset.Versuche->setValue(2);
    EXPECT_EQ(reset.lVersuche->text(), QStringLiteral("2 Antworten"));

    TZufall random;
    EXPECT_EQ(random.lFremd->text(), QStringLiteral(u"Französisch"));
    EXPECT_EQ(random.lSize->text(), QStringLiteral("40"));
    // The two labels share out one hundred: 70 on the slider leaves 30 for the other.
    random.cProzent->setValue(70);
    EXPECT_EQ(random.fProzent->text(), QStringLiteral("70"));
    EXPECT_EQ(random.dProzent->text(), QStringLiteral("30"));
    random.cSize->setValue(120);
    EXPECT_EQ(random.lSize->text(), QStringLiteral("120"));
}

TEST(SmallEditorDialogs, RunRandomDialogAnswersTheControlsWhateverTheResult)
{
    EditorFixture f;
    // The choice is filled in for a rejected dialog as well, so a caller has to look at the
    // returned result before using it.
    for (const int result : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        setDialogRunner([result](QDialog &dialog) {
            auto &random = dynamic_cast<TZufall &>(dialog);
            random.cSize->setValue(800);
            random.cProzent->setValue(0);
            random.cRedewendungen->setChecked(false);
            return result;
        });
        RandomLibraryChoice choice;
        EXPECT_EQ(RunRandomDialog(choice), result);
        EXPECT_EQ(choice.Size, 800);
        EXPECT_EQ(choice.Percent, 0);
        EXPECT_FALSE(choice.Idioms);
        // The runner leaves this setting alone, so true is what an untouched dialog answers.
        EXPECT_TRUE(choice.Sorted);
    }
    // This test uses the plain EditorFixture, so it has to remove its runner itself;
    // LibraryCommands does that in its destructor.
    setDialogRunner({});
}

TEST(LibraryFileCommands, ThePreviewFollowsTheLibraryItShows)
{
    LibraryCommands f;
    // The page and the colour scheme come from the real course folder named by this environment
    // variable. The page is copied into the temporary installation, while the scheme is read from
    // where it is.
    const QString course = path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"));
    f.tmp.write(QStringLiteral("prog/hqor/_ed_ein.htx"),
                files::read(course + QStringLiteral("\\hqor\\_ed_ein.htx")));
    f.write(QStringLiteral("a.asc"), {QStringLiteral("chat=Katze"), QStringLiteral("chien=Hund")});
    f.write(QStringLiteral("b.asc"), {QStringLiteral("maison=Haus")});
    TVEditor &w = *f.window;
    w.ReadScheme(course + QStringLiteral("\\editor\\Meer.ed"));
    w.SetColors();
    f.ui.answerOpen({f.library(QStringLiteral("a.asc"))});
    w.OpenX();
    w.Preview()->Preview(0);
    // What the preview asks; empty while it is hidden.
    auto asked = [&] {
        return w.XPage->isHidden() ? QString() : w.XPage->GetVariable(QStringLiteral("Aufgabe"));
    };
    // The steps below are only meaningful if the preview starts out showing entry 0 of a.asc, so
    // the test stops here otherwise.
    ASSERT_EQ(asked(), QStringLiteral("chat"));
    EXPECT_EQ(w.XPage->ColorBGR(), 0xF8F0DD) << "on the scheme's list colour";
    // Opening does not add to the recent files, so the entry that the second step reopens is put
    // there by hand.
    Bibliothek->AddLastFile(f.library(QStringLiteral("a.asc")));
    w.ShowLastFiles();
    // The steps build on each other and must keep their order: b.asc replaces a.asc, the recent
    // file brings back "chat", deleting it moves "chien" into view, and the new library leaves
    // nothing to show, so the preview is hidden.
    struct Step
    {
        const char *name;
        std::function<void()> run;
        QString asked;
    } steps[] = {
        {"another library opened",
         [&] {
             f.ui.answerOpen({f.library(QStringLiteral("b.asc"))});
             w.OpenX();
         },
         QStringLiteral("maison")},
        {"a recent file reopened", [&] { w.LastFileX(w.FileLast[0]); }, QStringLiteral("chat")},
        {"the shown entry deleted", [&] { w.DelVocX(); }, QStringLiteral("chien")},
        {"a new library",
         [&] {
             // Only this step needs an answer: the deletion before it changed the library, whereas
             // the earlier steps replaced unchanged ones.
             f.ui.answerMessage(IDNO);
             w.NewX();
         },
         QString()},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        s.run();
        EXPECT_EQ(asked(), s.asked);
    }
    EXPECT_EQ(f.ui.messageTexts(), QStringList{SaveQuestion}) << "only the question before the new library";
}
