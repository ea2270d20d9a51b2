// The editor's main window over a started installation: what its creation reads and reopens, what
// its destruction writes and for whom, the question before a modified library is closed, and the
// view commands that rearrange the window.
#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/res.h"
#include "editor/dictionarypanel.h"
#include "editor/librarylist.h"
#include "editor/previewcommands.h"
#include "editor/recordpanel.h"
#include "editor/scheme.h"
#include "editor/veditor.h"
#include "engine/baserec.h"
#include "engine/pagewidgets.h"
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/image_probes.h"
#include "trainer/common/userbase.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <memory>
#include <utility>

using namespace qor;
using namespace qor::test;

namespace {

// A started installation; the window is made by each test once the store holds its values.
struct StartedEditor : EditorFixture
{
    // Start-up has run when a test begins, but no window exists yet, so values can still be put
    // into the registry and files into the installation. Clearing the messages lets tests count
    // those of the window alone.
    StartedEditor()
    {
        installCourse();
        EXPECT_TRUE(start());
        ui.clear();
    }
    // Creating the window reads the registry, so whatever a test stores for it must be there
    // before this call.
    TVEditor &open()
    {
        window = std::make_unique<TVEditor>();
        return *window;
    }
    // FormDestroy: the window's values, the recorder, EndProgram.
    void destroy() { window.reset(); }
    // The full path as the program uses it, unlike the relative paths with slashes that the
    // temporary folder takes.
    QString library(const QString &name) const { return libraryDir() + name; }

    // As a member of the derived struct it is destroyed before the base fixture, so a test that
    // does not call destroy() still closes its window while the installation exists.
    std::unique_ptr<TVEditor> window;
};

// Writes a packed user file without records. Both places marked %1 receive the name, so "Bob"
// gives Bob/Bob_F.qob.
void writeUser(const EditorFixture &f, const char *name)
{
    QByteArray file = QByteArray(name) + ":";
    file.append('\0');
    file.append("!00:00:00");
    file.append('\0');
    f.tmp.write(QStringLiteral("prog/Benutzer/%1/%1_F.qob").arg(QLatin1String(name)), zlib::deflate(file));
}

} // namespace

TEST(EditorWindow, AFirstStartOpensAtTheDefaults)
{
    StartedEditor f;
    TVEditor &w = f.open();
    EXPECT_EQ(VEditor, &w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral(u"qor französisch - editor"));
    EXPECT_EQ(w.size(), QSize(640, 480));
    // (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
    EXPECT_EQ(w.pos(), QPoint(192, 144)) << "centred on the 1024 x 768 screen";
    EXPECT_FALSE(w.Status->isHidden());
    EXPECT_TRUE(w.StatusBarAct->isChecked());
    EXPECT_TRUE(w.WindowSizeAct[0]->isChecked());
    EXPECT_EQ(SchemeName, QStringLiteral("default"));
    EXPECT_EQ(Scheme.Size, (std::array<int, 3>{9, 10, 14}));
    EXPECT_EQ(w.LibraryFolder, f.libraryDir());
    EXPECT_EQ(Bibliothek->GetLastFile(0), QString()) << "no recent files";
    // With true the empty last entry is counted too, so an empty library gives 1 here and 0 with
    // false.
    EXPECT_EQ(Bibliothek->VocCount(true), 1);
    EXPECT_EQ(Bibliothek->Page, w.XPage) << "the preview's page variables go to the window's page";
    // The first entry is current, but it is the empty last one, and the number of words does not
    // include it.
    EXPECT_EQ(w.Position->text(), QStringLiteral("1/0"));
    EXPECT_EQ(w.StatusPanels[2]->text(), QStringLiteral("(nicht angemeldet)"));
    EXPECT_TRUE(w.ShowHint);
    EXPECT_TRUE(w.OnlineHelpAct->isChecked());
    EXPECT_FALSE(w.CheckRunning());
    ASSERT_NE(EditorRecorder, nullptr);
    EXPECT_EQ(EditorRecorder->State(), TBaseRec::Stopped);
    EXPECT_NE(Res, nullptr) << "the built-in word list is read for the preview";
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();

    // The values are written while the window is destroyed, so the registry can be checked only
    // after this.
    f.destroy();
    // The global pointers have to be null again, because code elsewhere reaches the window, the
    // recorder and the library through them.
    EXPECT_EQ(VEditor, nullptr);
    EXPECT_EQ(EditorRecorder, nullptr);
    EXPECT_EQ(Bibliothek, nullptr) << "EndProgram ran";
    EXPECT_EQ(f.terminations, 1);
    const QString key = EditorFixture::editorKey();
    EXPECT_EQ(f.registry().readDword(key, QStringLiteral("W")), 640u);
    EXPECT_EQ(f.registry().readDword(key, QStringLiteral("X")), 192u);
    EXPECT_EQ(f.registry().readString(key, QStringLiteral("Editor-Schema")), QStringLiteral("default"));
    EXPECT_EQ(f.registry().readString(key, QStringLiteral("Vokabel-Dateien")), f.libraryDir());
    // Checks for existence, since reading the value would not tell an absent one from an empty
    // string.
    EXPECT_FALSE(f.registry().valueExists(key, QStringLiteral("LetzteBibliothek"))) << "no library was named";
}

TEST(EditorWindow, StoredValuesComeBackAndGoBackWhereTheyWereRead)
{
    StartedEditor f;
    writeUser(f, "Bob");
    // The scheme file has to be there before the window opens, because the registry holds only its
    // name.
    f.tmp.write(QStringLiteral("prog/editor/blau.ed"), "FARBE0=#000000\r\n");
    f.tmp.makeFolder(QStringLiteral("listen"));
    // The key used while nobody is logged in; the values are read from it and must return to it.
    const QString anonymous = EditorFixture::editorKey();
    Registry &r = f.registry();
    r.writeDword(anonymous, QStringLiteral("X"), 100);
    r.writeDword(anonymous, QStringLiteral("Y"), 50);
    r.writeDword(anonymous, QStringLiteral("W"), 800);
    r.writeDword(anonymous, QStringLiteral("H"), 600);
    r.writeDword(anonymous, QStringLiteral("Statusleiste"), 0);
    r.writeString(anonymous, QStringLiteral("Editor-Schema"), QStringLiteral("blau"));
    // A file is stored here, not a folder: the window has to keep only the part up to the last
    // backslash.
    r.writeString(anonymous, QStringLiteral("Vokabel-Dateien"), f.tmp.path(QStringLiteral(u"listen\\a.asc")));
    r.writeString(anonymous, QStringLiteral("0"), QStringLiteral(u"C:\\neu.asc"));
    r.writeString(anonymous, QStringLiteral("1"), QStringLiteral(u"C:\\mittel.asc"));
    // Slot 2 is left out on purpose, to show that a gap does not end the reading of the list.
    r.writeString(anonymous, QStringLiteral("3"), QStringLiteral(u"C:\\alt.asc"));
    // Registry numbers are unsigned, so -7 is stored as 4294967289 and has to come back as a
    // signed value.
    r.writeDword(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Verzeichnisse"),
                 QStringLiteral("Versatz"), quint32(-7));

    TVEditor &w = f.open();
    EXPECT_EQ(w.size(), QSize(800, 600));
    EXPECT_EQ(w.pos(), QPoint(100, 50));
    EXPECT_TRUE(w.Status->isHidden());
    EXPECT_FALSE(w.StatusBarAct->isChecked());
    // 800 x 600 is the second of the fixed window sizes, so its menu entry carries the mark.
    EXPECT_TRUE(w.WindowSizeAct[1]->isChecked());
    EXPECT_FALSE(w.WindowSizeAct[0]->isChecked());
    EXPECT_EQ(SchemeName, QStringLiteral("blau"));
    EXPECT_EQ(w.LibraryFolder, f.tmp.path(QStringLiteral(u"listen\\")));
    EXPECT_EQ(CardBackOffset, -7);
    // Slot 0 newest; the empty slot 2 is skipped.
    EXPECT_EQ(Bibliothek->GetLastFile(0), QStringLiteral(u"C:\\neu.asc"));
    EXPECT_EQ(Bibliothek->GetLastFile(1), QStringLiteral(u"C:\\mittel.asc"));
    EXPECT_EQ(Bibliothek->GetLastFile(2), QStringLiteral(u"C:\\alt.asc"));

    // Bob logs in during the run and the window gets smaller.
    UserBase->LogIn(QStringLiteral("Bob"), QString());
    ASSERT_TRUE(UserBase->IsLoggedIn()) << f.ui.messageTexts().join(u'\n').toStdString();
    // Gives the window values that differ from the stored ones, so the checks after destroy()
    // cannot pass on old values.
    w.ChangeWindowSize(w.WindowSizeAct[0]);
    EXPECT_EQ(w.size(), QSize(640, 480));
    f.destroy();

    // A log-in during the run does not move them to another key: the next start would not find them.
    EXPECT_FALSE(r.keyExists(EditorFixture::editorKey(QStringLiteral("Bob"))));
    EXPECT_EQ(r.readDword(anonymous, QStringLiteral("W")), 640u);
    EXPECT_EQ(r.readDword(anonymous, QStringLiteral("H")), 480u);
    EXPECT_EQ(r.readDword(anonymous, QStringLiteral("X")), 192u) << "the size command centres the window";
    EXPECT_EQ(r.readDword(anonymous, QStringLiteral("Statusleiste")), 0u);
    EXPECT_EQ(r.readString(anonymous, QStringLiteral("Editor-Schema")), QStringLiteral("blau"));
    EXPECT_EQ(r.readString(anonymous, QStringLiteral("0")), QStringLiteral(u"C:\\neu.asc"));
    // The list is written back without the gap: alt.asc was read from slot 3 and returns to slot
    // 2.
    EXPECT_EQ(r.readString(anonymous, QStringLiteral("2")), QStringLiteral(u"C:\\alt.asc"));
    // The old slot must be emptied as well, or alt.asc would be listed twice at the next start.
    EXPECT_EQ(r.readString(anonymous, QStringLiteral("3")), QString());
}

TEST(EditorWindow, ReopensTheLastLibrary)
{
    struct Case
    {
        const char *name;
        const char *file;        // "LetzteBibliothek" below the library folder
        bool written;            // the file is there
        bool damaged;            // its second entry cannot be read
        int entries;             // in the library afterwards, the trailing one not counted
        bool message;            // the reopening failed
        bool caption;            // the caption names the library; else it stays the first one
        // The two failures differ: the name of a deleted library is kept, while that of a damaged
        // one is dropped, so that its message does not return at each start.
        const char *storedAtEnd; // "LetzteBibliothek" after the window is gone
    };
    const Case cases[] = {
        {"a library that is there", "Familie.asc", true, false, 2, false, true, "<F>"},
        {"a library that was deleted: no message, an empty library", "weg.asc", false, false, 0, false, false,
         "<F>"},
        {"a damaged library: told, not named again", "kaputt.asc", true, true, 1, true, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartedEditor f;
        const QString file = f.library(QString::fromLatin1(c.file));
        // The full path is known only once the fixture exists, so the table writes <F> in its
        // place.
        auto expand = [&](const char *text) {
            return QString::fromLatin1(text).replace(QStringLiteral("<F>"), file);
        };
        if (c.written) {
            f.writeLibrary(QStringLiteral(u"prog/Vokabeln (F)/") + QString::fromLatin1(c.file),
                           {QStringLiteral("chat=Katze"), QStringLiteral("chien=Hund")},
                           {QStringLiteral("Tiere")});
            if (c.damaged) {
                QByteArray data =
                    f.tmp.read(QStringLiteral(u"prog/Vokabeln (F)/") + QString::fromLatin1(c.file));
                // The second entry's word class is no number.
                const qsizetype second = data.indexOf("chien");
                // Both strings are 11 bytes long and have the same line breaks; only the first 0
                // becomes an x, so the rest of the file keeps its place.
                data.replace(data.indexOf("\r\n0\r\n0\r\n1\r\n", second), 11, "\r\nx\r\n0\r\n1\r\n");
                f.tmp.write(QStringLiteral(u"prog/Vokabeln (F)/") + QString::fromLatin1(c.file), data);
            }
        }
        // Must happen before open(), which is where the window looks for the library to reload.
        f.registry().writeString(EditorFixture::editorKey(), QStringLiteral("LetzteBibliothek"), file);

        TVEditor &w = f.open();
        EXPECT_EQ(Bibliothek->VocCount(false), c.entries);
        if (c.message) {
            ASSERT_EQ(f.ui.messages().size(), 1);
            const QString text = f.ui.messages()[0].text;
            // The reason ends with a line number; the text is compared only up to there.
            EXPECT_TRUE(
                text.startsWith(QStringLiteral("Bibliothek ") + path::display(file) +
                                QStringLiteral(" konnte nicht automatisch geladen werden!\nDie Bibliothek ") +
                                path::display(file) + QStringLiteral(u" ist ab Zeile ")))
                << "names the file and why: " << text.toStdString();
            EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION) << "the default flags";
            // A mark instead of a path. It does not reach the registry as a name: an empty string
            // is read there at the end.
            EXPECT_EQ(Bibliothek->LetzteBibliothek, QStringLiteral("-"));
            EXPECT_EQ(Bibliothek->FileName, QString()) << "a save cannot overwrite the unread rest";
        } else {
            EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
        }
        if (c.caption) {
            EXPECT_EQ(Bibliothek->FileName, file);
            EXPECT_EQ(w.windowTitle(), QStringLiteral(u"*qor französisch - ") + path::display(file))
                << "people see native paths";
        } else {
            EXPECT_EQ(w.windowTitle(), QStringLiteral(u"qor französisch - editor"));
        }
        if (c.written && !c.damaged) {
            EXPECT_EQ(w.StatusPanels[1]->text(), QStringLiteral("2 Vokabeln"));
            EXPECT_EQ(w.LibInfo->toPlainText(), QStringLiteral("Tiere"));
            EXPECT_EQ(w.Position->text(), QStringLiteral("1/2"));
            EXPECT_EQ(w.RP->Text(RecordPanel::Word), QStringLiteral("chat"));
            // Filling the list and the panels after loading must not count as a change, or closing
            // would ask about an untouched library.
            EXPECT_FALSE(Bibliothek->Modified);
        }
        // Holds for the empty library as well: no words, one row.
        EXPECT_EQ(w.Liste->Model()->rowCount(), c.entries + 1) << "one row per entry and the trailing one";
        f.destroy();
        EXPECT_EQ(f.registry().readString(EditorFixture::editorKey(), QStringLiteral("LetzteBibliothek")),
                  expand(c.storedAtEnd));
    }
}

TEST(EditorWindow, ClosingAModifiedLibraryAsksFirst)
{
    struct Case
    {
        const char *name;
        bool modified;
        bool hasFile;                  // the library was opened from a file
        // Given to the fake in this order before the window is closed.
        QList<int> answers;            // to the message boxes, in order
        std::optional<QString> saveAs; // the save dialog's answer, when it is shown
        bool checkRunning;
        bool closes;
        QStringList messages; // their first lines
        bool saved;
    };
    // Only the first line of the message is compared, which is what the loop below cuts out.
    const QString question = QStringLiteral(u"Die aktuelle Bibliothek wurde verändert.");
    const Case cases[] = {
        {"nothing changed: closes without a question", false, true, {}, std::nullopt, false, true, {}, false},
        {"Cancel keeps the window open",
         true,
         true,
         {IDCANCEL},
         std::nullopt,
         false,
         false,
         {question},
         false},
        {"No closes and leaves the file", true, true, {IDNO}, std::nullopt, false, true, {question}, false},
        {"Yes saves and closes", true, true, {IDYES}, std::nullopt, false, true, {question}, true},
        {"Yes for a library without file, save dialog cancelled: stays open",
         true,
         false,
         {IDYES},
         std::nullopt,
         false,
         false,
         {question},
         false},
        {"Yes for a library without file, a name chosen: saved there",
         true,
         false,
         {IDYES},
         QStringLiteral("neu.asc"),
         false,
         true,
         {question},
         true},
        {"while the library check runs: refused, nothing asked",
         true,
         true,
         {},
         std::nullopt,
         true,
         false,
         {QStringLiteral("Kann diese Seite noch nicht verlassen!")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StartedEditor f;
        const QString file = f.library(QStringLiteral("Familie.asc"));
        f.writeLibrary(QStringLiteral(u"prog/Vokabeln (F)/Familie.asc"), {QStringLiteral("chat=Katze")});
        if (c.hasFile)
            f.registry().writeString(EditorFixture::editorKey(), QStringLiteral("LetzteBibliothek"), file);
        TVEditor &w = f.open();
        // Builds the library by hand: the single empty entry is filled and a new empty one is put
        // behind it. No file name is set, so a save has to ask for one.
        if (!c.hasFile) {
            Bibliothek->SetVokabel(0, QStringLiteral("chat"));
            Bibliothek->SetBedeutung(0, 0, QStringLiteral("Katze"));
            Bibliothek->AppendEmpty();
        }
        // "Kater" occurs nowhere in the written file, so finding it later proves that the save
        // took place.
        if (c.modified)
            Bibliothek->SetBedeutung(0, 0, QStringLiteral("Kater"));
        // The table's flag has to be true of the library itself, otherwise the case would test
        // another situation than its name says.
        ASSERT_EQ(Bibliothek->Modified, c.modified);
        for (int answer : c.answers)
            f.ui.answerMessage(answer);
        const QString target = c.saveAs ? f.library(*c.saveAs) : QString();
        // Queued in each case, also where no save dialog is expected; nullopt stands for a
        // cancelled dialog.
        f.ui.answerSave(c.saveAs ? std::optional<QString>(target) : std::nullopt);
        // Taken before closing, so the cases without a save can be checked byte for byte.
        const QByteArray before = f.tmp.read(QStringLiteral(u"prog/Vokabeln (F)/Familie.asc"));

        // The result is judged by isVisible(), which would be false for a window that was not
        // shown.
        w.show();
        // The messages of the close, not those of a check it interrupts.
        qsizetype from = 0, to = 0;
        bool closed = false;
        auto closeNow = [&] {
            // The two marks enclose the messages that appear during close() itself.
            from = f.ui.messages().size();
            closed = w.close();
            to = f.ui.messages().size();
        };
        if (c.checkRunning) {
            // The library's word is not in the dictionary: the check asks, and meanwhile the author
            // tries to close the window.
            bool tried = false;
            f.ui.onMessage = [&](const ScriptedUi::Message &) {
                // Only the first message starts a close. The close shows a message of its own,
                // which calls this handler again and would otherwise recurse.
                if (!std::exchange(tried, true))
                    closeNow();
            };
            // Returns when the check is over, so the attempt to close has already been made inside
            // it.
            w.CheckAct->trigger();
            // The handler refers to locals of this block, so it must be gone before the block
            // ends.
            f.ui.onMessage = nullptr;
            EXPECT_TRUE(tried);
            EXPECT_FALSE(w.CheckRunning());
        } else {
            closeNow();
        }
        EXPECT_EQ(closed, c.closes);
        EXPECT_EQ(w.isVisible(), !c.closes);
        // A refused close must not end the program, and an accepted one must do so exactly once.
        EXPECT_EQ(f.terminations, c.closes ? 1 : 0) << "a close that goes ahead ends the loop";
        QStringList firstLines;
        for (const ScriptedUi::Message &m : f.ui.messages().mid(from, to - from))
            firstLines << m.text.section(u'\r', 0, 0);
        EXPECT_EQ(firstLines, c.messages);
        // Where a save has to land: the file the library came from, or the name chosen in the
        // dialog.
        const QString savedFile = c.hasFile ? file : target;
        if (c.saved) {
            EXPECT_FALSE(Bibliothek->Modified);
            // The part after the last backslash is the bare file name, which is then looked up
            // below the temporary folder.
            EXPECT_TRUE(f.tmp.read(QStringLiteral(u"prog/Vokabeln (F)/") + savedFile.section(u'\\', -1))
                            .contains("Kater"));
            EXPECT_EQ(Bibliothek->LetzteBibliothek, savedFile) << "the saved library is reopened next time";
        } else {
            // Also meant for the library without a file: Familie.asc is on disk there too and must
            // not be touched.
            EXPECT_EQ(f.tmp.read(QStringLiteral(u"prog/Vokabeln (F)/Familie.asc")), before);
        }
        // The window goes in any case at the end of the test: nothing is asked a second time.
        Bibliothek->Modified = false;
    }
}

TEST(EditorWindow, ViewCommandsRearrangeTheWindow)
{
    StartedEditor f;
    TVEditor &w = f.open();
    // Copies taken before any command, to tell which parts move and which keep their place.
    const QRect list = w.Liste->geometry();
    const QRect dictionary = w.WP->geometry();
    EXPECT_EQ(w.XPage->geometry(), list) << "the preview lies over the list";
    // The value for the smallest window; the largest one below gets 25.
    EXPECT_EQ(w.Liste->RowHeight(), 20);
    EXPECT_FALSE(w.RP->ContextShown(1)) << "the record panel of a 640 x 480 window is too low";
    EXPECT_TRUE(w.RP->ContextShown(0));

    // The handler takes no argument, so the test sets the check mark first, as a click on the menu
    // entry would have done.
    w.InfoPanelAct->setChecked(false);
    w.AnsichtInfoX();
    EXPECT_TRUE(w.NP->isHidden());
    EXPECT_EQ(w.Liste->geometry().bottom(), dictionary.bottom()) << "the list reaches the status bar";
    // Hiding the information panel gives its room to the list alone.
    EXPECT_EQ(w.WP->geometry(), dictionary);

    w.StatusBarAct->setChecked(false);
    w.StatusX();
    EXPECT_TRUE(w.Status->isHidden());
    // QRect::bottom() is the last row inside the rectangle, so a part reaching the lower edge ends
    // at the height minus one.
    EXPECT_EQ(w.Liste->geometry().bottom(), w.height() - 1);
    EXPECT_EQ(w.WP->geometry().bottom(), w.height() - 1);

    // The window now fills the 1024 x 768 screen, so centring it gives 0, 0.
    w.ChangeWindowSize(w.WindowSizeAct[2]);
    EXPECT_EQ(w.size(), QSize(1024, 768));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.WindowSizeAct[2]->isChecked());
    EXPECT_FALSE(w.WindowSizeAct[0]->isChecked());
    EXPECT_EQ(Scheme.SizeClass, 2);
    EXPECT_EQ(w.Liste->RowHeight(), 25);
    // The division drops the remainder: 224 / 3 is 74, and 74 + 400 = 474.
    EXPECT_EQ(w.Liste->width(), 474) << "(1024 - 800) div 3 + 400";
    // The larger window has room for the second context, which was hidden at 640 x 480.
    EXPECT_TRUE(w.RP->ContextShown(1));

    w.OnlineHelpAct->setChecked(false);
    w.HilfeX();
    EXPECT_FALSE(w.ShowHint);
}

TEST(EditorWindow, F2IsThePreviewsHintKeyWhileItsPageHasTheFocus)
{
    StartedEditor f;
    // The environment variable has to name a course folder, because the page's real file is copied
    // from it into the installation.
    const QString course = path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"));
    f.tmp.write(QStringLiteral("prog/hqor/_ed_ktx.htx"),
                files::read(course + QStringLiteral("\\hqor\\_ed_ktx.htx")));
    TVEditor &w = f.open();
    TVokabel v;
    v.Vokabel = QStringLiteral("chat");
    v.Bedeutung[0] = QStringLiteral("Katze");
    v.Kontext[0] = QStringLiteral("Le [*] dort.");
    // Inserted before the empty last entry, so that one stays at the end; Current then points to
    // the new word.
    Bibliothek->Items.insert(0, v);
    Bibliothek->Current = 0;
    w.Preview()->Preview(2);
    // The test stops here with the collected messages, since without a shown page there is no
    // field to send the key to.
    ASSERT_FALSE(w.XPage->isHidden()) << f.ui.messageTexts().join(u'\n').toStdString();
    auto *field = w.XPage->findChild<RichEditWidget *>();
    ASSERT_TRUE(field);
    // The window's shortcut "Kontexte abgleichen" gives way when the focused widget takes the key.
    QKeyEvent inField(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    // Qt creates events as accepted. Without this line the check below would pass even if the
    // field ignored the key.
    inField.setAccepted(false);
    // sendEvent() delivers at once, so the flag can be read on the next line. An accepted
    // ShortcutOverride makes Qt pass the key to the widget instead of running the shortcut.
    QCoreApplication::sendEvent(field, &inField);
    EXPECT_TRUE(inField.isAccepted()) << "the answer field's hint";
    QKeyEvent elsewhere(QEvent::ShortcutOverride, Qt::Key_F2, Qt::NoModifier);
    elsewhere.setAccepted(false);
    // Sent to the window itself, not to the field, so the key must stay free for the shortcut.
    QCoreApplication::sendEvent(&w, &elsewhere);
    EXPECT_FALSE(elsewhere.isAccepted()) << "elsewhere F2 aligns the contexts";
}

TEST(EditorWindow, TheToolBarHoldsTheLibrarysCommandsAsPictures)
{
    StartedEditor f;
    TVEditor &w = f.open();
    // The bar has to be laid out before it is known which buttons fit and which move behind the
    // extension.
    w.show();
    // What the bar shows, in its order: "-" a separator, "#" the position button.
    QStringList shown;
    // The position button has no fixed text to compare, so it is recognised by its widget; the
    // other actions are known by theirs.
    for (QAction *a : w.ABar->actions())
        shown << (a->isSeparator()                           ? QStringLiteral("-")
                  : w.ABar->widgetForAction(a) == w.Position ? QStringLiteral("#")
                                                             : a->text());
    EXPECT_EQ(
        shown,
        (QStringList{QStringLiteral(u"&Neu"), QStringLiteral(u"Ö&ffnen..."),
                     QStringLiteral(u"&Hinzufügen..."), QStringLiteral(u"&Speichern"), QStringLiteral(u"-"),
                     QStringLiteral(u"&Drucken..."), QStringLiteral(u"&Karteikarten drucken..."),
                     QStringLiteral(u"-"), QStringLiteral(u"&Vokabel aus Wörterbuch kopieren"),
                     QStringLiteral(u"&Bibliothek sortieren"), QStringLiteral(u"V&okabel löschen"),
                     QStringLiteral(u"-"), QStringLiteral(u"<"), QStringLiteral(u"#"), QStringLiteral(u">"),
                     QStringLiteral(u"-"), QStringLiteral(u"REC"), QStringLiteral(u"PLAY"),
                     QStringLiteral(u"SAVE")}));

    struct Picture
    {
        QAction *action;
        const char16_t *hint;
    };
    const Picture pictures[] = {
        {w.NewAct, u"Neue Bibliothek"},
        {w.OpenAct, u"Bibliothek laden"},
        {w.AddAct, u"Bibliothek zu der vorhandenen dazuladen"},
        {w.SaveAct, u"Bibliothek speichern"},
        {w.PrintAct, u"Bibliothek drucken"},
        {w.PrintCardsAct, u"Karteikarten drucken"},
        {w.CopyDBAct, u"Vokabel aus dem Wörterbuch übernehmen"},
        {w.SortAct, u"Alphabetisch sortieren"},
        {w.DeleteEntryAct, u"Aktuelle Vokabel löschen"},
        {w.RecSaveAct, u"Aufnahme als WAV speichern"},
    };
    QList<QImage> seen;
    for (const Picture &p : pictures) {
        SCOPED_TRACE(p.action->text().toStdString());
        // The bar makes a tool button for an ordinary action. The cast gives null for any other
        // widget, and the assertion stops the test before it is used.
        auto *button = qobject_cast<QToolButton *>(w.ABar->widgetForAction(p.action));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisibleTo(&w)) << "not behind the bar's extension at 640 x 480";
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        EXPECT_EQ(button->toolTip(), QString::fromUtf16(p.hint));
        // Drawn at the size the bar uses, so the check sees what the user sees.
        const QImage picture = p.action->icon().pixmap(w.ABar->iconSize()).toImage();
        // At least a fifth of the pixels must differ from transparent; for a picture of 20 x 20
        // that is 80 of 400.
        EXPECT_GE(pixelsUnlike(picture, picture.rect(), Qt::transparent),
                  picture.width() * picture.height() / 5)
            << "a picture, not an empty button";
        // Compares the pixels with those of all earlier buttons, so one picture used for two
        // commands is noticed.
        EXPECT_FALSE(seen.contains(picture)) << "told apart from the others";
        seen << picture;
    }

    // The bar's buttons run the menu's commands.
    Bibliothek->Items = {TVokabel(), TVokabel()};
    // In the wrong order on purpose. The code of "â" is higher than that of "z", so a plain
    // comparison of character codes would leave "zèbre" first; the sorting has to treat "â" like
    // an "a".
    Bibliothek->Items[0].Vokabel = QStringLiteral("zèbre");
    Bibliothek->Items[0].Bedeutung[0] = QStringLiteral("Zebra");
    Bibliothek->Items[1].Vokabel = QStringLiteral("âne");
    Bibliothek->Items[1].Bedeutung[0] = QStringLiteral("Esel");
    // Replacing the list dropped the empty last entry, so it is added again.
    Bibliothek->AppendEmpty();
    // The entries were changed past the window, so its list and its position have to be brought up
    // to date before a button works on them.
    w.RefreshList();
    w.ShowFirst();
    qobject_cast<QToolButton *>(w.ABar->widgetForAction(w.SortAct))->click();
    EXPECT_EQ(Bibliothek->Items[0].Vokabel, QStringLiteral("âne"));
    EXPECT_TRUE(w.StatusPanels[0]->text().startsWith(QStringLiteral("Sortiert in")));
    // Deletes the current entry, which after the sorting is "âne", so only "zèbre" is left.
    qobject_cast<QToolButton *>(w.ABar->widgetForAction(w.DeleteEntryAct))->click();
    EXPECT_EQ(Bibliothek->VocCount(false), 1);
    EXPECT_EQ(Bibliothek->Items[0].Vokabel, QStringLiteral("zèbre"));
}
