/*
 * Runs the shortcut functions against folders inside a temporary directory and looks at the files
 * and message boxes that result. ShortcutFixture adds a desktop and a menu folder to
 * SettingsFixture and installs them as the shell folders; that setting outlives a single test, so
 * the fixture takes it back at its end. Exec quoting is checked on the generated text alone,
 * without a file. An answer to a message box has to be scripted before the call that shows the
 * box.
 */
#include "platform/shelllinks.h"
#include "platform/winpath.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/shortcut.h"

#include <QDir>
#include <QFile>

using namespace qor;
using namespace qor::test;

namespace {

// Built from the shortcut's display name, not from the program file's name qor_f, so finding this
// file also shows that the link got its final name.
const QString ShortcutFile = QStringLiteral(u"qor französisch.desktop");

// A desktop and an applications folder of the test's own, and a program file in the program folder.
struct ShortcutFixture : SettingsFixture
{
    ShortcutFixture()
    {
        tmp.makeFolder(QStringLiteral("desktop"));
        tmp.makeFolder(QStringLiteral("menu"));
        ShellFolders folders;
        folders.desktop = path::withoutTrailingBackslash(tmp.path(QStringLiteral("desktop")));
        folders.startMenu = path::withoutTrailingBackslash(tmp.path(QStringLiteral("menu")));
        // Start menu and programs share one folder here, so a shortcut made for either location
        // turns up in "menu".
        folders.programs = folders.startMenu;
        setShellFolders(folders);
        make(QStringLiteral("prog/qor_f"));
    }
    // Runs before the base class and its temporary folder are destroyed, so the shell folders stop
    // pointing there while the folder still exists.
    ~ShortcutFixture() { setShellFolders(std::nullopt); }

    // programDir() ends in a backslash, so the name is appended without a separator.
    QString program() const { return programDir() + QStringLiteral("qor_f"); }
    // The files of a shell folder ("desktop" or "menu").
    QStringList filesIn(const QString &folder) const
    {
        // Folders are left out, so a folder that has a link's name is not counted as a shortcut.
        return QDir(tmp.nativePath(folder)).entryList(QDir::Files, QDir::Name);
    }
};

} // namespace

TEST(MakeShortcut, CreatesAndRemovesUnderTheShortcutsName)
{
    struct Case
    {
        const char *name;
        QString program;      // the program file in the program folder
        QStringList existing; // files in the desktop folder before
        bool remove;
        QStringList after;
    };
    const Case cases[] = {
        {"a new shortcut", "qor_f", {}, false, {ShortcutFile}},
        {"created twice: one shortcut", "qor_f", {ShortcutFile}, false, {ShortcutFile}},
        // Saved under the program's own name first, then moved: an older link of that name becomes
        // the shortcut.
        {"a link named like the program",
         "qor_f",
         {"qor_f.desktop", "other.desktop"},
         false,
         {"other.desktop", ShortcutFile}},
        {"a program named like the shortcut", u"qor französisch"_qs, {}, false, {ShortcutFile}},
        {"removed", "qor_f", {ShortcutFile, "other.desktop"}, true, {"other.desktop"}},
        {"removing what is not there", "qor_f", {"other.desktop"}, true, {"other.desktop"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps files and messages of the previous case out of this
        // one.
        ShortcutFixture f;
        // For qor_f this writes the fixture's file again; for the program named like the shortcut
        // it adds a second program file.
        f.make(QStringLiteral("prog/") + c.program);
        // These old links say Name=old and have no Exec line, so the text checks below would fail
        // if an existing file were merely left in place.
        for (const QString &file : c.existing)
            f.tmp.write(QStringLiteral("desktop/") + file, "[Desktop Entry]\nName=old\n");
        MakeShortcut(f.programDir() + c.program, ShortcutName, ShortcutDesktop, c.remove);
        QStringList expected = c.after;
        // filesIn() returns names in sorted order, so the expected list is sorted as well and the
        // table may name its files in any order.
        expected.sort();
        EXPECT_EQ(f.filesIn(QStringLiteral("desktop")), expected);
        if (!c.remove) {
            const QByteArray text = f.tmp.read(QStringLiteral("desktop/") + ShortcutFile);
            // The line breaks on both sides make this match the whole line, so a longer name that
            // merely contains the shortcut's would not pass.
            EXPECT_TRUE(text.contains(QStringLiteral(u"\nName=qor französisch\n").toUtf8()))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral(u"\nExec=\"%1\"\n")
                                          .arg(f.tmp.nativePath(QStringLiteral("prog/") + c.program))
                                          .toUtf8()))
                << text.toStdString();
            EXPECT_TRUE(QFile::permissions(f.tmp.nativePath(QStringLiteral("desktop/") + ShortcutFile)) &
                        QFile::ExeOwner);
        }
        EXPECT_TRUE(f.filesIn(QStringLiteral("menu")).isEmpty()) << "only the location asked for";
    }
}

// The link is first saved as qor_f.desktop inside the desktop folder. One case blocks that name,
// the other the folder itself, and each must give its own reason.
TEST(MakeShortcut, AShortcutThatCannotBeSavedIsToldWithWhy)
{
    struct Case
    {
        const char *name;
        const char *blocked; // a folder or file put where the shortcut's way goes
        bool folder;
        QString reason;
    };
    const Case cases[] = {
        {"the link's name is taken by a folder", "desktop/qor_f.desktop", true,
         QStringLiteral("Die Datei %1 kann nicht geschrieben werden: Das ist ein Ordner.")},
        {"the desktop folder is a file", "desktop", false,
         QStringLiteral("Der Ordner %1 kann nicht angelegt werden.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutFixture f;
        const QString blocked = QString::fromLatin1(c.blocked);
        // The fixture has already made this folder. It has to go before the second case can put a
        // file under the same name.
        QDir(f.tmp.nativePath(QStringLiteral("desktop"))).removeRecursively();
        if (c.folder)
            f.tmp.makeFolder(blocked);
        else
            f.tmp.write(blocked, "a file where the folder belongs");
        MakeShortcut(f.program(), ShortcutName, ShortcutDesktop, false);
        // An ASSERT, because the checks below index the first message.
        ASSERT_EQ(f.ui.messages().size(), 1);
        // The first line names the shortcut that was wanted, the second the path that stood in the
        // way. In the first case these differ: "qor französisch.desktop" could not be made because
        // "qor_f.desktop" is a folder. Each arg() works on its own string, so the two %1 cannot
        // take each other's path.
        const QString expected = QStringLiteral("Die Verknüpfung %1 konnte nicht angelegt werden!\r")
                                     .arg(f.tmp.nativePath(QStringLiteral("desktop/") + ShortcutFile)) +
                                 c.reason.arg(f.tmp.nativePath(blocked));
        EXPECT_EQ(f.ui.messages()[0].text.toStdString(), expected.toStdString());
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
    }
}

TEST(MakeShortcut, LocationsWithoutAFolderDoNothing)
{
    ShortcutFixture f;
    // Passed as plain int so that numbers without a named location can be tried too; none of the
    // four may leave a file or fail.
    for (int location : {int(ShortcutQuickLaunch), int(ShortcutSendTo), 7, -1})
        MakeShortcut(f.program(), ShortcutName, location, false);
    EXPECT_TRUE(f.filesIn(QStringLiteral("desktop")).isEmpty());
    EXPECT_TRUE(f.filesIn(QStringLiteral("menu")).isEmpty());

    // The counter-check: with the same fixture a location that has a folder does get its file, so
    // the empty lists above are not due to the set-up.
    MakeShortcut(f.program(), ShortcutName, ShortcutStartMenu, false);
    EXPECT_EQ(f.filesIn(QStringLiteral("menu")), QStringList{ShortcutFile});
}

TEST(MakeShortcut, ExecSurvivesEveryFileName)
{
    struct Case
    {
        const char *name;
        QString target; // native
        QString exec;   // the Exec line as written
    };
    // The expected values are raw strings and show the characters as they stand in the file. The
    // single backslash in a\b becomes two by quoting and four by the string escape; the dollar
    // sign becomes \$ and then \\$. The line break is a real one in the target and must come out
    // as the two characters \n.
    const Case cases[] = {
        {"a plain path", "/opt/qor/qor_f", R"(Exec="/opt/qor/qor_f")"},
        {"blanks", "/opt/mein kurs/qor_f", R"(Exec="/opt/mein kurs/qor_f")"},
        // Reserved in a quoted argument: " ` $ and \, each escaped, and the backslash escaped again
        // as a string value; "%" would start a field code.
        {"quote, backtick, dollar", R"(/opt/a"b`c$d/qor_f)", R"(Exec="/opt/a\\"b\\`c\\$d/qor_f")"},
        {"a backslash", R"(/opt/a\b/qor_f)", R"(Exec="/opt/a\\\\b/qor_f")"},
        {"a percent sign", "/opt/100%/qor_f", R"(Exec="/opt/100%%/qor_f")"},
        {"a line break", "/opt/a\nb/qor_f", R"(Exec="/opt/a\nb/qor_f")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Works on the text alone, so the targets need not exist on the disk.
        const QString text = QString::fromUtf8(shellLinkText(c.target, ShortcutName));
        const QStringList lines = text.split(u'\n');
        // After the split a raw line break in the path would have torn the Exec line in two, and
        // no line would match.
        EXPECT_TRUE(lines.contains(c.exec)) << text.toStdString();
        EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
        EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
    }
}

TEST(Shortcuts, OfferedAtStartUp)
{
    struct Case
    {
        const char *name;
        int answer;
        QStringList desktop, menu;
    };
    // The answer decides about the desktop alone; the menu gets its shortcut in both cases.
    const Case cases[] = {
        {"Yes: desktop and menu", IDYES, {ShortcutFile}, {ShortcutFile}},
        {"No: the menu only", IDNO, {}, {ShortcutFile}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutFixture f;
        f.ui.answerMessage(c.answer);
        offerShortcuts(f.program());
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(
            f.ui.messages()[0].text,
            QStringLiteral(u"Soll eine Verknüpfung mit qor französisch auf dem Desktop erzeugt werden?"));
        EXPECT_EQ(f.ui.messages()[0].flags, 36);
        EXPECT_EQ(f.filesIn(QStringLiteral("desktop")), c.desktop);
        EXPECT_EQ(f.filesIn(QStringLiteral("menu")), c.menu);
    }
}

TEST(Shortcuts, StartUpOffersThemOnlyWhenAsked)
{
    for (bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "register" : "no switch");
        ShortcutFixture f;
        f.installCourse();
        // Set by hand in place of the command line, and only after the fixture is made, because
        // its constructor resets the start-up state.
        RegisterShortcuts = asked;
        f.ui.answerMessage(IDYES);
        ASSERT_TRUE(startProgramFrom(f.program()));
        // installCourse() lets start-up pass without a message of its own, so the one box counted
        // here is the shortcut offer.
        EXPECT_EQ(f.ui.messages().size(), asked ? 1 : 0);
        EXPECT_EQ(f.filesIn(QStringLiteral("menu")).size(), asked ? 1 : 0);
        EXPECT_EQ(f.filesIn(QStringLiteral("desktop")).size(), asked ? 1 : 0);
    }
}

TEST(Shortcuts, RemovedAfterAsking)
{
    struct Case
    {
        const char *name;
        int answer;
        int left; // shortcuts left in each folder
    };
    const Case cases[] = {{"OK", IDOK, 0}, {"Cancel", IDCANCEL, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutFixture f;
        // The shortcuts are really made first, so that Cancel has something to keep: one file in
        // each folder.
        MakeShortcut(f.program(), ShortcutName, ShortcutDesktop, false);
        MakeShortcut(f.program(), ShortcutName, ShortcutPrograms, false);
        f.ui.answerMessage(c.answer);
        removeShortcutsAfterAsking(f.program());
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text,
                  QStringLiteral(u"Verknüpfungen auf Desktop und in der Startleiste löschen?"));
        EXPECT_EQ(f.ui.messages()[0].flags, 49);
        EXPECT_EQ(f.filesIn(QStringLiteral("desktop")).size(), c.left);
        EXPECT_EQ(f.filesIn(QStringLiteral("menu")).size(), c.left);
    }
}
