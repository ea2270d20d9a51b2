// Links and commands of the page control: FollowLink step by step, keys, the Enter and click links,
// the mouse over link areas, hover and tooltips, the right button, dragging handed to the exercises
// and the auto-jump timer.
#include "engine/colorbutton.h"
#include "engine/pageexercises.h"
#include "engine/xlabel.h"
#include "engine/xpage.h"
#include "engine/xrecorder.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace qor;

namespace {

// Exercises that only note what the page's mouse and links hand them.
class MouseExercises : public PageExercises
{
public:
    // This and the empty functions below satisfy the interface. The tests of this class look at
    // mouse and reaction calls, so placing and drawing leave no trace.
    int DragBlockWidth() const override { return 100; }
    void PlaceAnswerField(int, const QRect &, int, const FontPart &) override {}
    void PlaceDragHole(int, const QRect &, int, const QString &) override {}
    void SetAnswerFieldBackground(int, const QImage &) override {}
    void SetDragBlockFont(int, const FontPart &) override {}
    void DrawDragBlocks(QImage &, ExerciseDrawing &) override {}
    void DrawSentenceParts(QImage &, ExerciseDrawing &) override {}
    void MoveWidgets(int) override {}
    void ShowWidgets(bool) override {}

    // The page asks this to decide where a movement or a release goes. The answer follows from
    // PickUp and Drop below, so a whole drag can be played through.
    bool Dragging() const override { return dragging; }
    bool OverDragItem(const QPoint &Point) override { return block.contains(Point); }
    void PickUp(const QPoint &Point) override
    {
        // Written down before the block is looked at, so a call that picks up nothing is still
        // noted.
        calls.append(QStringLiteral("PickUp %1,%2").arg(Point.x()).arg(Point.y()));
        // A press beside the block leaves the flag clear, and no drag begins.
        dragging = block.contains(Point);
    }
    void DragMotion(const QPoint &Point) override
    {
        calls.append(QStringLiteral("DragMotion %1,%2").arg(Point.x()).arg(Point.y()));
    }
    void Drop(const QPoint &Point) override
    {
        calls.append(QStringLiteral("Drop %1,%2").arg(Point.x()).arg(Point.y()));
        // Ends the drag, so that the next mouse event is treated as an ordinary one again.
        dragging = false;
    }
    bool Animating() const override { return animating; }
    void ShowReaction(bool Positive, int Duration) override
    {
        // Turns the sign of the answer and the duration into one string, which lets a test compare
        // the whole reaction with a single list entry.
        calls.append(QStringLiteral("ShowReaction %1 %2").arg(Positive ? "+" : "-").arg(Duration));
    }

    // With the page scrolled, this rectangle no longer matches the client coordinates of an event,
    // so the page has to convert the point first.
    QRect block{600, 400, 100, 30}; // a drag block, page coordinates
    bool dragging = false;
    bool animating = false;
    QStringList calls;
};

// Returns the bytes of a wave file of the given length. The writer works on files, so the sound
// takes a detour through a temporary folder and is read back.
QByteArray wave(int ms)
{
    audio::Sound s;
    // The rate has to match the one used for the frame count on the next line. With one channel a
    // frame is a single sample, so the length of the list is the length of the sound.
    s.format = {22050, 1};
    s.samples = QList<qint16>(audio::msToFrames(ms, 22050), 3000);
    QTemporaryDir dir;
    // The writer takes the program's own path form with backslashes, while QFile below needs the
    // form of the platform. Both name the same file.
    const QString file = qor::path::fromNative(dir.path()) + QStringLiteral("\\k.wav");
    audio::writeWaveFile(file, s);
    QFile f(dir.path() + QStringLiteral("/k.wav"));
    f.open(QIODevice::ReadOnly);
    // The bytes are copied out before the locals go. The file object is destroyed ahead of the
    // folder object, so the file is closed when the folder is removed.
    return f.readAll();
}

// A page control over a temporary course folder, with what its host hears.
struct LinkControl : ::testing::Test
{
    // The order of the members matters: folder, scripted interface and shell are built before the
    // page and destroyed after it, so the page has them for its whole life.
    test::TempFolder tmp;
    test::ScriptedUi ui;
    test::RecordingShell shell;
    TXPage page;
    QStringList commands;
    int terminations = 0;

    LinkControl()
    {
        // The program folder is a static setting shared by all pages, so it is set here for each
        // test and taken back in the destructor.
        PageDocument::SetProgramFolder(tmp.path());
        // Counts requests to end the program where the real handler would end the test run.
        setTerminateHandler([this] { ++terminations; });
        // Client size of the page. Points such as (700, 500), which the tests use for "no link",
        // lie inside it but away from their short texts.
        page.resize(800, 572);
        page.OnCommand = [this](TXPage *, const QString &c) { commands.append(c); };
    }
    ~LinkControl() override
    {
        // The handler holds a pointer to this fixture and is kept outside it, so it must be
        // removed before the fixture is gone.
        setTerminateHandler({});
        PageDocument::SetProgramFolder(QString());
    }

    void writePage(const QString &name, const QByteArray &markup)
    {
        // Page files are stored compressed, so the markup is deflated before it is written. A test
        // that needs a plain file writes it through the folder directly.
        tmp.write(name, zlib::deflate(markup, 9));
    }
    void open(const QString &name, const QByteArray &markup)
    {
        writePage(name, markup);
        page.SetXFile(tmp.path(name));
    }
    void show(const QString &markup)
    {
        // Text shown without a file has no folder of its own. The path is set first so that files
        // named in the markup are looked up in the temporary folder.
        page.SetXPath(tmp.path());
        page.ShowText(markup);
    }
    // The middle of the first area of the link whose string contains the text, as a client point.
    QPoint linkPoint(const QString &link) const
    {
        // Areas are kept in page coordinates. The scroll position is taken off at the end because
        // mouse events arrive in client coordinates.
        const tNamed_rectangle_list &links = page.Page().Links;
        for (const tNamedArea &a : links.Areas)
            if (links.NameOf(a).contains(link))
                return QPoint((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2 - page.ScrollPosition());
        // Marks the test as failed but lets it go on with the point (0, 0), so one missing link
        // does not hide the results of the other rows.
        ADD_FAILURE() << "no link " << link.toStdString();
        return {};
    }
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The event is sent directly, not queued, so its effects are complete when the call
        // returns and can be checked at once.
        QMouseEvent e(type, QPointF(at), page.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&page, &e);
    }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, at, b, b); }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        // At a release the button is named as the cause but is no longer among the pressed ones,
        // hence the empty set. A press passes the same button in both places.
        mouse(QEvent::MouseButtonRelease, at, b, {});
    }
    void click(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        press(at, b);
        release(at, b);
    }
    void move(QPoint at, Qt::MouseButtons buttons = {})
    {
        // A movement has no button of its own. Those held down go into the second set, which is
        // how a drag differs from a plain move.
        mouse(QEvent::MouseMove, at, Qt::NoButton, buttons);
    }
    void key(int code, const QString &text = {})
    {
        // Key code and text are passed separately, since a letter's code is the same for small and
        // capital letters while the text differs.
        QKeyEvent e(QEvent::KeyPress, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&page, &e);
    }
};

} // namespace

// Sends one target per row through FollowLink and compares commands, messages, the page shown and
// files opened. The prefixes are tested before the extensions, so "exercise.htx" counts as an
// exercise link although it ends like a page. The rows share one page object, and the loop resets
// what a row could have changed.
TEST_F(LinkControl, FollowLinkTestsTheTargetInItsOrder)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    writePage(QStringLiteral("start.htx"), "Start");
    writePage(QStringLiteral("seite2.htx"), "Seite zwei");
    writePage(QStringLiteral("seite3.hqor"), "Seite drei");
    // Written as plain text, unlike the pages above it: this kind of page is opened without being
    // compressed.
    tmp.write(QStringLiteral("seite4.html"), "Seite vier");
    tmp.write(QStringLiteral("doku.pdf"), "%PDF");
    // At 300 ms the sound is still running when its row asks for the playing state straight after
    // the link.
    tmp.write(QStringLiteral("klang.wav"), wave(300));
    tmp.write(QStringLiteral("hilfe.txt"), "Hilfe");
    const QString start = tmp.path(QStringLiteral("start.htx"));

    struct Case
    {
        const char *name;
        QString target;
        QStringList commands;
        QStringList messages;
        // The default is the page a row begins with, so a row that names no other also checks that
        // no page was loaded. The name is compared without its folder.
        QString shown = QStringLiteral("start.htx"); // the page shown afterwards
        QStringList opened = {};                     // what the shell was asked to open
        // Both functions may stay empty, and the loop tests for that before calling them.
        std::function<void()> setup = {};
        std::function<void()> check = {};
    };
    // Rows run from top to bottom, and some build on that: the count of program ends stays at 1
    // from the row "END" on, so the next row proves that small letters did not raise it.
    const Case cases[] = {
        {"an empty target does nothing", "", {}, {}},
        {"+ and a name toggles that check box and tells the host",
         "+mit",
         {"+mit"},
         {},
         "start.htx",
         {},
         {},
         [&] { EXPECT_TRUE(page.IsCondition(QStringLiteral("mit"))); }},
        {"an unknown check box is clear",
         "+fehlt",
         {"-fehlt"},
         {},
         "start.htx",
         {},
         [&] { page.SetCondition(QStringLiteral("fehlt"), true); },
         [&] { EXPECT_FALSE(page.IsCondition(QStringLiteral("fehlt"))); }},
        {"+ alone without a continuation does nothing", "+", {}, {}},
        {"?word without a right-click handler goes on (to nothing)", "?maison", {}, {}},
        {"?word goes to the right-click handler with an empty rectangle",
         "?maison",
         {"rechts:maison"},
         {},
         "start.htx",
         {},
         [&] {
             // The handler writes into the same list as ordinary commands, with a prefix to tell
             // them apart. The rectangle is empty because the link was followed by a direct call
             // and not by a press on a word.
             page.OnRightClick = [&](TXPage *sender, QRect &r, const QString &text) {
                 EXPECT_EQ(sender, &page);
                 commands.append(QStringLiteral("rechts:") + text);
                 EXPECT_EQ(r, QRect(0, 0, 0, 0));
             };
         },
         [&] { page.OnRightClick = nullptr; }},
        {"an alias is followed", "#weiter", {"weiter"}, {}},
        {"an alias to a page", "#seite", {}, {}, "seite2.htx"},
        {"an unknown alias ends the link", "#fehlt", {}, {}},
        {"a web address opens through the shell",
         "http://www.example.org/",
         {},
         {},
         "start.htx",
         {"http://www.example.org/"}},
        {"a web address that cannot be opened is reported",
         "http://www.example.org/x",
         {},
         {QStringLiteral("Internet-Verbindung konnte nicht geöffnet werden!")},
         "start.htx",
         {"http://www.example.org/x"},
         [&] { shell.succeeds = false; },
         [&] { shell.succeeds = true; }},
        {"https is not a web address of links", "https://www.example.org/", {}, {}},
        {"a command goes to the host", "§goabfrage", {"goabfrage"}, {}},
        {"a bracketed command, then its page", "§[kapitel]seite2.htx", {"kapitel"}, {}, "seite2.htx"},
        {"a bracket without its end: the command alone", "§[kapitel", {"kapitel"}, {}},
        {"the section sign alone is an empty command", "§", {""}, {}},
        {"rec without a recorder goes to the host", "§rec", {"rec"}, {}},
        {"bracketed rec always goes to the host", "§[rec]", {"rec"}, {}},
        {"a multiple-choice answer goes to the question's command",
         "§mchx-[chat]",
         {"vokabel-[chat]"},
         {},
         "start.htx",
         {},
         [&] { page.Page().MultipleReaction = QStringLiteral("vokabel"); },
         [&] {
             // Once the answer has been given, the choices are used up. The reaction is cleared as
             // well, so that later rows find a page without a question.
             EXPECT_TRUE(page.Page().MultipleChoices.isEmpty());
             page.Page().MultipleReaction.clear();
         }},
        {"@ shows a popup text at the link",
         "@Ein Hinweis",
         {},
         {},
         "start.htx",
         {},
         {},
         [&] {
             // Ends this function alone if there is no label, so that the next two lines do not go
             // through a null pointer.
             ASSERT_TRUE(page.PopupLabel());
             EXPECT_FALSE(page.PopupLabel()->isHidden());
             EXPECT_EQ(page.PopupLabel()->Caption(), QStringLiteral("Ein Hinweis"));
         }},
        {"ex without a set", "eX", {}, {QStringLiteral("Keine Aufgaben vorhanden!")}},
        {"END ends the program", "END", {}, {}, "start.htx", {}, {}, [&] { EXPECT_EQ(terminations, 1); }},
        {"end in small letters is no end",
         "end",
         {},
         {},
         "start.htx",
         {},
         {},
         [&] { EXPECT_EQ(terminations, 1); }},
        {"- goes back",
         "-",
         {},
         {},
         "seite2.htx",
         {},
         [&] {
             // The last entry stands for the current page. Going back takes it off and opens the
             // one before: from {seite2, start} the list shrinks to {seite2}, and seite2.htx is
             // shown without being entered a second time.
             page.Page().History = {tmp.path(QStringLiteral("seite2.htx")), start};
         },
         [&] { EXPECT_EQ(page.Page().History, QStringList{tmp.path(QStringLiteral("seite2.htx"))}); }},
        {"- on the first page takes its entry and loads nothing",
         "-",
         {},
         {},
         "start.htx",
         {},
         {},
         [&] { EXPECT_TRUE(page.Page().History.isEmpty()); }},
        {"+ continues the exercise set",
         "+",
         {},
         {},
         "seite2.htx",
         {},
         [&] { page.Page().CurrentSet.Continuation = QStringLiteral("seite2.htx"); },
         [&] { page.Page().CurrentSet.Continuation.clear(); }},
        {"a target beginning with ex is an exercise link",
         "exercise.htx",
         {},
         {QStringLiteral("EX nicht gefunden"), QStringLiteral("FILE= nicht gefunden")}},
        {".htx opens a page", "seite2.htx", {}, {}, "seite2.htx"},
        {".hqor opens a page", "seite3.hqor", {}, {}, "seite3.hqor"},
        {".html opens a page", "seite4.html", {}, {}, "seite4.html"},
        {"an extension in capitals is no page", "SEITE2.HTX", {}, {}},
        {".wav plays",
         "klang.wav",
         {},
         {},
         "start.htx",
         {},
         {},
         [&] {
             // Asks the sound device by the name the page opened it under. A return value of 0
             // means the command was understood, and the mode then tells a running sound from a
             // loaded one.
             QString mode;
             EXPECT_EQ(mci::sendString(QStringLiteral("status welle mode"), &mode), 0);
             EXPECT_EQ(mode, QStringLiteral("playing"));
         }},
        {"a missing sound is quiet", "fehlt.wav", {}, {}},
        {".pdf opens through the shell",
         "doku.pdf",
         {},
         {},
         "start.htx",
         {tmp.path(QStringLiteral("doku.pdf"))}},
        {"a missing document is reported",
         "fehlt.pdf",
         {},
         {tmp.nativePath(QStringLiteral("fehlt.pdf")) + QStringLiteral(" konnte nicht gefunden werden!")}},
        {"a document the shell cannot open is reported",
         "doku.pdf",
         {},
         {tmp.nativePath(QStringLiteral("doku.pdf")) + QStringLiteral(" konnte nicht geöffnet werden!")},
         "start.htx",
         {tmp.path(QStringLiteral("doku.pdf"))},
         [&] { shell.succeeds = false; },
         [&] { shell.succeeds = true; }},
        {"any other extension does nothing", "hilfe.txt", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading the start page again undoes the page change of the row before. It comes first,
        // because the lines below replace what the loading has set up.
        page.SetXFile(start);
        // Written by hand, so the row begins with exactly one entry whatever the loading added.
        page.Page().History = {start};
        // A new list with one clear box: a toggle in one row cannot decide the sign that is
        // reported in another.
        page.Page().CheckBoxes = std::make_unique<TCheckBoxList>();
        page.Page().CheckBoxes->Add(TCheckBox{10, 10, 12, 12, false, QStringLiteral("mit")});
        // The alias name includes its "#", just as it is written in a link target.
        page.SetAlias(QStringLiteral("#weiter"), QStringLiteral("§weiter"));
        page.SetAlias(QStringLiteral("#seite"), QStringLiteral("seite2.htx"));
        // Cleared after the page was loaded, so messages and commands from the loading are not
        // counted for the row.
        ui.clear();
        commands.clear();
        shell.opened.clear();
        if (c.setup)
            c.setup();
        // The rectangle stands in for the place of the link, which the popup row needs in order to
        // put its label.
        page.FollowLink(c.target, QRect(10, 10, 40, 20));
        // Runs before the comparisons and also puts back what the setup changed, such as a failing
        // shell. The comparisons do not stop the loop, so the next row finds the usual state in
        // either case.
        if (c.check)
            c.check();
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_EQ(page.XFile(), c.shown);
        EXPECT_EQ(shell.opened, c.opened);
        // Input is switched off while a link is followed, and it has to be back on after every way
        // out, including the rows that end in an error message.
        EXPECT_TRUE(page.InputEnabled());
    }
}

// A toggle has three effects that must agree: the picture in the page buffer, the named condition,
// and the command whose sign tells the new state.
TEST_F(LinkControl, CheckBoxLinksDrawTheBoxAndKeepTheCondition)
{
    show(QStringLiteral("Kästchen"));
    page.Page().CheckBoxes = std::make_unique<TCheckBoxList>();
    page.Page().CheckBoxes->Add(TCheckBox{100, 200, 14, 14, false, QStringLiteral("ja")});
    page.FollowLink(QStringLiteral("+ja"), {});
    // The pixel lies within the box at (100, 200). A dark value is enough, as the tick may be
    // drawn with soft edges.
    EXPECT_LT(page.Buffer().pixelColor(106, 209).lightness(), 128) << "the tick of the checked box";
    // Asked in capitals although the box is named in small letters: conditions are found without
    // regard to case.
    EXPECT_TRUE(page.IsCondition(QStringLiteral("JA")));
    page.FollowLink(QStringLiteral("+ja"), {});
    // Near the middle of the box. White again means that the box was drawn anew without its tick
    // and not painted over the old one.
    EXPECT_EQ(page.Buffer().pixelColor(107, 207), QColor(Qt::white));
    EXPECT_FALSE(page.IsCondition(QStringLiteral("ja")));
    EXPECT_EQ(commands, (QStringList{"+ja", "-ja"}));
}

TEST_F(LinkControl, WordInformationOfAChildPageGoesToItsParent)
{
    // Created with the page as its parent, which is how the child finds the page it passes the
    // word on to.
    auto *child = new TXPage(&page);
    child->SetHTMLChild(true);
    QStringList heard;
    // The handler of the parent is called, but the sender it gets is the child, so a host can tell
    // which page the word came from.
    page.OnRightClick = [&](TXPage *sender, QRect &r, const QString &text) {
        EXPECT_EQ(sender, child) << "the child tells who asks";
        EXPECT_EQ(r, QRect(0, 0, 0, 0));
        heard.append(text);
    };
    // This handler must stay silent. Its exclamation mark would show in the list if the child used
    // its own handler, whether instead of the parent's or in addition.
    child->OnRightClick = [&](TXPage *, QRect &, const QString &text) { heard.append(u'!' + text); };
    child->FollowLink(QStringLiteral("?chien"), {});
    EXPECT_EQ(heard, QStringList{"chien"});
}

// The page remembers which popup is open. The same text closes it and a third call opens it again,
// while a different text replaces it without closing first.
TEST_F(LinkControl, SamePopupLinkClosesItsPopupAndOpensItAgain)
{
    show(QStringLiteral("Text"));
    page.SetScrollParams(30);
    const QRect link(100, 230, 50, 20); // page coordinates
    page.FollowLink(QStringLiteral("@Hallo"), link);
    TXLabel *label = page.PopupLabel();
    EXPECT_FALSE(label->isHidden());
    // The link is at y = 230 on the page and at 200 on the screen. Its height of 20 and a distance
    // of 8 give 228, and the label stands 8 to the right of the link's left edge.
    EXPECT_EQ(label->pos(), QPoint(108, 230 - 30 + 20 + 8)) << "below the link as the page is scrolled";
    page.FollowLink(QStringLiteral("@Hallo"), link);
    // The label object stays the same through all steps, so the pointer fetched after the first
    // call can be used until the end.
    EXPECT_TRUE(label->isHidden());
    page.FollowLink(QStringLiteral("@Hallo"), link);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->Caption(), QStringLiteral("Hallo"));
    page.FollowLink(QStringLiteral("@Anders"), link);
    EXPECT_FALSE(label->isHidden()) << "another text shows at once";
    EXPECT_EQ(label->Caption(), QStringLiteral("Anders"));
}

TEST_F(LinkControl, HostCommandsRunWithMouseInputOffAndAnHourglass)
{
    // The link with the key is there for the second part of the handler, which presses "v" while a
    // command is still running.
    show(QStringLiteral("<a href=\"§vor\" key=v>v</a>"));
    bool enabledDuring = true;
    Qt::CursorShape cursorDuring = Qt::ArrowCursor;
    page.OnCommand = [&](TXPage *, const QString &c) {
        commands.append(c);
        // Lets the nested command "vor" pass without pressing the key again. Without this line the
        // handler would call itself through the key without end.
        if (c != QLatin1String("lang"))
            return;
        enabledDuring = page.InputEnabled();
        // With no override cursor the call returns null, so it is tested before the shape is read.
        // The variable then keeps its arrow, and the comparison below fails in a readable way.
        if (QGuiApplication::overrideCursor())
            cursorDuring = QGuiApplication::overrideCursor()->shape();
        key(Qt::Key_V, QStringLiteral("v")); // a key during a command still follows its link
    };
    page.FollowLink(QStringLiteral("§lang"), {});
    // Taken from inside the handler, because input is on again by the time FollowLink has
    // returned.
    EXPECT_FALSE(enabledDuring);
    EXPECT_EQ(cursorDuring, Qt::WaitCursor);
    EXPECT_TRUE(page.InputEnabled());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the default cursor again";
    // The inner command comes second since it was sent from within the first. Switching off mouse
    // input does not hold back keys.
    EXPECT_EQ(commands, (QStringList{"lang", "vor"}));

    // A host that hides the cursor keeps it hidden.
    page.OnCommand = [&](TXPage *, const QString &) {
        // Changes the hourglass in place and puts no second cursor on the stack. The page has to
        // notice the new shape when the command ends and leave it alone.
        QGuiApplication::changeOverrideCursor(Qt::BlankCursor);
    };
    page.FollowLink(QStringLiteral("§verstecken"), {});
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    // The override cursor belongs to the application and not to the page, so the test takes it off
    // again before other tests look at it.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();

    // A failing host command is shown, and input comes back.
    page.OnCommand = [&](TXPage *, const QString &) { throw Error(QStringLiteral("Das ging schief")); };
    // The exception must not leave FollowLink. Its text becomes a message, and the bracketed form
    // is used so that this way of sending commands is covered as well.
    page.FollowLink(QStringLiteral("§[kaputt]"), {});
    EXPECT_EQ(ui.messageTexts(), QStringList{"Das ging schief"});
    EXPECT_TRUE(page.InputEnabled());
}

// The two words act as switches: the same word again stops what it started, and the other word
// changes over directly, without a stop between.
TEST_F(LinkControl, RecorderWordsToggleThePagesRecorder)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    show(QStringLiteral("Aufnahme"));
    TXRecorder recorder;
    // The page does not own the recorder; it holds a plain pointer to the local object.
    page.Page().Recorder = &recorder;
    struct Step
    {
        const char *target;
        int state;
    } steps[] = {
        {"§rec", TBaseRec::Recording}, {"§rec", TBaseRec::Stopped},  {"§play", TBaseRec::Playing},
        {"§play", TBaseRec::Stopped},  {"§play", TBaseRec::Playing}, {"§rec", TBaseRec::Recording},
    };
    // The steps depend on their order, as each expects the state the one before left. The last
    // goes from playing straight to recording.
    for (const Step &s : steps) {
        SCOPED_TRACE(s.target);
        // The targets are plain char strings holding the section sign, so they have to be decoded
        // as UTF-8.
        page.FollowLink(QString::fromUtf8(s.target), {});
        EXPECT_EQ(recorder.State(), s.state);
    }
    // The page handled the words itself. While a recorder is attached, the host hears nothing of
    // them in this form.
    EXPECT_TRUE(commands.isEmpty());
    page.FollowLink(QStringLiteral("§[play]"), {});
    EXPECT_EQ(commands, QStringList{"play"}) << "the bracketed form is the host's";
    // Detached before the recorder goes out of scope, since the page lives on until the fixture is
    // destroyed.
    page.Page().Recorder = nullptr;
}

// With no reaction command set, the page answers by itself: it shows the praise or the correction
// and builds the item again with its solution. The second half repeats this on a page that is no
// exercise item, where there is nothing to build.
TEST_F(LinkControl, MultipleChoiceAnswersWithoutACommandShowTheSolutionOfTheItem)
{
    MouseExercises exercises;
    // Kept so that the page can get its own exercises back; the ones used here are local and are
    // gone before the page is.
    PageExercises *own = page.Page().Exercises;
    tmp.write(QStringLiteral("frage.qor"), "QOR!05<EX>Frage eins</EX>");
    show(QStringLiteral("<a href=\"ex pick=2 file=frage.qor\">los</a>"));
    page.Page().Exercises = &exercises;
    page.FollowLink(QStringLiteral("ex pick=2 file=frage.qor"), {});
    // The link asks for two items, but the file holds one, so the set has one. Without an item the
    // rest of the test would have no meaning, hence the hard stop.
    ASSERT_EQ(page.Aufgaben(), 1);
    // Attached once more after the item was loaded, so the reaction below is sure to reach this
    // object.
    page.Page().Exercises = &exercises;
    int loads = 0;
    // Set after the loading, so that it counts just the rebuild the answer causes.
    page.OnFileChange = [&](TXPage *) { ++loads; };

    page.Page().MultipleChoices = {QStringLiteral("chat"), QStringLiteral("chien")};
    // The number changes with each build of a page. Comparing it before and after tells a rebuild
    // from a page merely left as it was.
    const quint32 before = page.Page().Generation;
    page.FollowLink(QStringLiteral("§mchx-[chien]"), {});
    EXPECT_TRUE(page.Page().MultipleAnswerShown) << "the item shows its solution";
    EXPECT_NE(page.Page().Generation, before) << "built again";
    EXPECT_TRUE(page.Page().MultipleChoices.isEmpty());
    // The minus sign of the answer reaches the exercises as a negative reaction, together with its
    // duration of 1500.
    EXPECT_EQ(exercises.calls, QStringList{"ShowReaction - 1500"});
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(commands.isEmpty());

    // On a page that is no item there is nothing to build again; no later question inherits the
    // solution flag.
    page.Page().MultipleAnswerShown = false;
    show(QStringLiteral("Eine Frage"));
    page.Page().Exercises = &exercises;
    exercises.calls.clear();
    const quint32 shown = page.Page().Generation;
    // A right answer this time, so the sign in the note changes. The reaction is shown even though
    // the page has no item.
    page.FollowLink(QStringLiteral("§mchx+"), {});
    EXPECT_FALSE(page.Page().MultipleAnswerShown);
    EXPECT_EQ(page.Page().Generation, shown);
    EXPECT_EQ(exercises.calls, QStringList{"ShowReaction + 1500"});
    // The local exercises end with this function, so the page must not keep pointing to them.
    page.Page().Exercises = own;
}

// A key finds its link by the letter named in the markup, whatever its case, and the link is then
// followed as if it had been clicked. The Enter link is kept apart from the others and is used up
// by its first use.
TEST_F(LinkControl, KeysFollowTheirLinks)
{
    show(QStringLiteral("<a href=\"§links\" key=L>L</a> <a href=\"§ende\" key=ESC>E</a> "
                        "<a href=\"§mchx+@3\" key=3>3</a> <a href=\"§eingabe\" return>R</a>"));
    // With a reaction set, the answer link for "3" ends up as a host command and can be seen in
    // the list. Its "@3" is not cut off as a hint.
    page.Page().MultipleReaction = QStringLiteral("vokabel");
    struct Case
    {
        const char *name;
        int key;
        QString text;
        QStringList commands;
    } cases[] = {
        {"a letter in small", Qt::Key_L, "l", {"links"}},
        {"a letter in capitals", Qt::Key_L, "L", {"links"}},
        {"Escape", Qt::Key_Escape, QString(QChar(27)), {"ende"}},
        {"the whole link string, hint included", Qt::Key_3, "3", {"vokabel+@3"}},
        {"a key without a link", Qt::Key_X, "x", {}},
        {"Enter follows the Enter link", Qt::Key_Return, "\r", {"eingabe"}},
        {"the Enter link fires once", Qt::Key_Return, "\r", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, while the page stays the same. That is what lets the last row show
        // that the second Enter finds no link.
        commands.clear();
        key(c.key, c.text);
        EXPECT_EQ(commands, c.commands);
    }
    page.Page().MultipleReaction.clear();

    // The host's key handler runs first and may take the key away.
    page.Page().ReturnTarget = QStringLiteral("§wieder");
    // The key code is passed by reference. A handler that sets it to 0 has dealt with the key, and
    // the page then follows no link.
    page.OnKeyDown = [](TXPage *, int &k, Qt::KeyboardModifiers) { k = 0; };
    commands.clear();
    key(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(commands.isEmpty());
}

// A press only remembers the link, and the release follows it. For the left button the click link
// of the page comes first, then the target before the "°"; the other buttons use the target behind
// it and leave the click link alone.
TEST_F(LinkControl, LinksFireOnReleaseByButtonAfterThePageClick)
{
    // The alias is defined before its link: a link to an unknown "#" name would be read as a file.
    show(QStringLiteral("<onclick href=\"§klick\"><alias #ziel=\"§ziel@Hinweis\"><p>"
                        "<a href=\"§links°§rechts\">Beide</a> <a href=\"§nurlinks\">Eine</a> "
                        "<a href=\"#ziel\">Alias</a><br>leer"));
    // A point to the right of and below the short text, where no link area lies.
    const QPoint nothing(700, 500);
    struct Case
    {
        const char *name;
        QString link;
        Qt::MouseButton button;
        QStringList commands;
    } cases[] = {
        {"left: the left target, after the click link", "§links", Qt::LeftButton, {"klick", "links"}},
        {"right: the right target", "§links", Qt::RightButton, {"rechts"}},
        {"middle: the right target", "§links", Qt::MiddleButton, {"rechts"}},
        {"one target: left", "§nurlinks", Qt::LeftButton, {"klick", "nurlinks"}},
        {"one target: nothing for the right button", "§nurlinks", Qt::RightButton, {}},
        {"an alias, cut at its hint", "#ziel", Qt::LeftButton, {"klick", "ziel"}},
        {"no link: the click link alone, on every click", "", Qt::LeftButton, {"klick"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        commands.clear();
        // Looked up again for the row by a part of the link string, so the test does not depend on
        // where the layout puts the links.
        const QPoint at = c.link.isEmpty() ? nothing : linkPoint(c.link);
        press(at, c.button);
        EXPECT_TRUE(commands.isEmpty()) << "nothing fires on the press";
        release(at, c.button);
        // The order in the list counts as well: the click link is in front of the link that was
        // hit. It is not used up, as the rows with the left button all hear it.
        EXPECT_EQ(commands, c.commands);
    }

    // The host's own handlers run first.
    QStringList host;
    page.OnMouseDown = [&](TXPage *, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
        host.append(QStringLiteral("down %1,%2").arg(x).arg(y));
    };
    // Two separate handlers, one for the press and one for the finished click, with client
    // coordinates handed to the first. A full click has to call both in that order.
    page.OnClick = [&](TXPage *) { host.append(QStringLiteral("click")); };
    click(nothing);
    EXPECT_EQ(host, (QStringList{"down 700,500", "click"}));
}

TEST_F(LinkControl, ButtonsFollowTheirCommand)
{
    show(QStringLiteral("Knopf"));
    // A child of the page, and this parentage is what the page checks before it follows the
    // command of a button.
    auto *button = new tXColorButton(&page);
    button->Befehl = QStringLiteral("§knopf");
    page.ButtonClick(button);
    // Has no parent, so its command must not be followed. The null pointer below likewise has to
    // pass without effect.
    tXColorButton stranger;
    stranger.Befehl = QStringLiteral("§fremd");
    page.ButtonClick(&stranger);
    page.ButtonClick(nullptr);
    EXPECT_EQ(commands, QStringList{"knopf"}) << "only the page's own buttons";

    // A popup of a button on a scrolled page shows below the button, where the learner sees it.
    page.SetScrollParams(30);
    // A button's geometry is already in client coordinates, whereas a link rectangle counts from
    // the top of the page. The page has to make up for the 30 pixels of scrolling, or the popup
    // would appear 30 pixels too high.
    button->setGeometry(100, 50, 80, 20);
    button->Befehl = QStringLiteral("@Hallo");
    page.ButtonClick(button);
    EXPECT_FALSE(page.PopupLabel()->isHidden());
    EXPECT_EQ(page.PopupLabel()->pos(), QPoint(108, 50 + 20 + 8));
}

// Hot spots differ from other links in acting on the press. The markup stores their text behind an
// "@", which is also how the test finds the area.
TEST_F(LinkControl, HotSpotsShowTheirTextOnPressAndTheNextPressHidesIt)
{
    show(QStringLiteral("<a hot=\"Ein Hinweis\">Wort</a><p>leer"));
    const QPoint spot = linkPoint(QStringLiteral("@Ein Hinweis"));
    press(spot);
    TXLabel *label = page.PopupLabel();
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->Caption(), QStringLiteral("Ein Hinweis"));
    release(spot);
    // The popup is open, so this press on the same spot closes it and does not open it anew. The
    // next press opens it again.
    press(spot);
    EXPECT_TRUE(label->isHidden());
    release(spot);
    press(spot);
    EXPECT_FALSE(label->isHidden());
    press(QPoint(700, 500));
    EXPECT_TRUE(label->isHidden()) << "a press on no link hides the popup";
    // Showing and hiding a hot spot is a matter of the page alone, so nothing has been sent to the
    // host.
    EXPECT_TRUE(commands.isEmpty());
}

// The right button has three uses in this order: word information if the host listens, the right
// target of a link, and otherwise the menu.
TEST_F(LinkControl, RightButtonAsksForTheWordOrPopsUpTheMenu)
{
    QString paragraphs;
    // Forty paragraphs make the page much higher than its 572 pixels, so that it can be scrolled
    // and page and client coordinates differ.
    for (int i = 0; i < 40; ++i)
        paragraphs += QStringLiteral("Zeile<p>");
    show(paragraphs + QStringLiteral("Maison <a href=\"§a°§b\">Zwei</a> <a href=\"§c\">Eins</a>"));
    QMenu menu;
    menu.addAction(QStringLiteral("Kopieren"));
    page.PopupMenu = &menu;

    // The word at the bottom of a page scrolled down.
    const TWordList &words = page.Page().Words;
    // The word list is filled when the page is laid out. The word is looked up there, so the test
    // needs no fixed coordinates for it.
    auto entry = std::find_if(words.Entries.begin(), words.Entries.end(), [&](const TWordEntry &e) {
        return words.WordOf(e) == QLatin1String("Maison");
    });
    ASSERT_NE(entry, words.Entries.end());
    // The edges of the entry lie one past the last pixel, as with link areas, so 1 is taken off
    // for QRect.
    const QRect word(QPoint(entry->Left, entry->Top), QPoint(entry->Right - 1, entry->Bottom - 1));
    // Aims to put the word 100 pixels below the top edge. The lines below use the scroll position
    // the page reports and not this value.
    page.SetScrollParams(word.top() - 100);
    QStringList heard;
    QRect place;
    // The rectangle is copied, because it is passed by reference and is looked at after the
    // handler has returned.
    page.OnRightClick = [&](TXPage *, QRect &r, const QString &text) {
        heard.append(text);
        place = r;
    };
    press(word.center() - QPoint(0, page.ScrollPosition()), Qt::RightButton);
    EXPECT_EQ(heard, QStringList{"Maison"});
    EXPECT_EQ(place, word.translated(0, -page.ScrollPosition())) << "where the word stands on the screen";
    // A word was found and the host took it, so the menu must not open on top of the answer.
    EXPECT_FALSE(menu.isVisible());

    struct Case
    {
        const char *name;
        QString link;
        bool menu;
    } cases[] = {
        {"a link with a right target keeps the menu away", "§a°§b", false},
        {"a link with one target", "§c", true},
        {"no link", "", true},
    };
    // Without a handler no word is asked for, and the press goes on to the link and the menu.
    page.OnRightClick = nullptr;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = c.link.isEmpty() ? QPoint(5, 5) : linkPoint(c.link);
        press(at, Qt::RightButton);
        EXPECT_EQ(menu.isVisible(), c.menu);
        // Hidden again so that the next row starts without an open menu; a menu left open would
        // make a wrong row look right.
        menu.hide();
        release(at, Qt::RightButton);
    }
}

// The page passes the mouse on as long as the exercises claim it. It turns client points into page
// points on the way, and a drag that ends over the page follows no link.
TEST_F(LinkControl, DraggingIsHandedToTheExercises)
{
    MouseExercises exercises;
    PageExercises *own = page.Page().Exercises;
    show(QStringLiteral("<a href=\"§link\">Link</a>"));
    page.Page().Exercises = &exercises;
    page.SetScrollParams(10);
    // With the page scrolled by 10, both y values lie inside the block, which reaches from 400 to
    // 429. So it is the noted coordinates that prove the conversion.
    const QPoint onBlock(650, 400); // page (650, 410)
    move(onBlock);
    EXPECT_EQ(page.cursor().shape(), Qt::OpenHandCursor) << "the cursor over a drag block";
    press(onBlock);
    // The left button is held during the move. The point handed on is (655, 412), again 10 more
    // than the client value.
    move(QPoint(655, 402), Qt::LeftButton);
    release(QPoint(655, 402));
    EXPECT_EQ(exercises.calls, (QStringList{"PickUp 650,410", "DragMotion 655,412", "Drop 655,412"}));
    EXPECT_TRUE(commands.isEmpty());

    // While the praise runs the mouse does nothing, the click link neither.
    exercises.calls.clear();
    // Set straight on the exercises, so the page meets a running animation without one having to
    // be played.
    exercises.animating = true;
    // The click link normally fires on any left click, so it is the strictest test for a mouse
    // that is switched off.
    page.Page().ClickTarget = QStringLiteral("§klick");
    click(linkPoint(QStringLiteral("§link")));
    click(onBlock);
    EXPECT_TRUE(exercises.calls.isEmpty());
    EXPECT_TRUE(commands.isEmpty());
    // Given back before the local exercises are destroyed.
    page.Page().Exercises = own;
}

// A press on a child page that hits no link closes it like a popup. The child is hidden, not
// deleted, so the pointer is still good for the check.
TEST_F(LinkControl, AChildPageHidesOnAPressBesideItsLinks)
{
    auto *child = new TXPage(&page);
    child->SetHTMLChild(true);
    child->resize(300, 200);
    child->show();
    // Built here because the helper of the fixture sends its events to the parent page.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(child, &e);
    // Looks at the child's own flag, so the result does not depend on whether the parent is on the
    // screen.
    EXPECT_TRUE(child->isHidden());
}

// Follows the pointer over three links and an empty place. The steps build on each other: several
// checks say that something stayed as the link before had left it.
TEST_F(LinkControl, HoverSetsTheCursorHighlightsAndTellsTheHost)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    tmp.write(QStringLiteral("klick.wav"), wave(100));
    // A link string has up to three parts: the target, the hint behind "@", and behind "°" a
    // second part, which for the third link is a sound file to play on hover.
    show(QStringLiteral("<a href=\"§eins@Erster Hinweis\" flash=#ff0000>Eins</a><p>"
                        "<a href=\"@Nur ein Hinweis\">Zwei</a><p>"
                        "<a href=\"§drei@Dritter°klick.wav\">Drei</a><p>leer"));
    QStringList anchors;
    page.OnAnkerChange = [&](TXPage *, const QString &a) { anchors.append(a); };
    const QPoint eins = linkPoint(QStringLiteral("§eins"));
    const QPoint zwei = linkPoint(QStringLiteral("Nur ein"));
    const QPoint drei = linkPoint(QStringLiteral("§drei"));
    const QPoint leer(700, 500);

    move(eins);
    EXPECT_EQ(page.cursor().shape(), Qt::PointingHandCursor);
    // Kept for the comparison with the next link, which must not change the highlight.
    const int highlighted = page.HighlightedArea();
    EXPECT_NE(highlighted, -1) << "a flashing link shows its hover images";
    EXPECT_EQ(page.PendingHint(), QStringLiteral("Erster Hinweis"));
    // One pixel further inside the same link. The host hears of a change of link and not of each
    // movement.
    move(eins + QPoint(1, 0));
    EXPECT_EQ(anchors, QStringList{"§eins"}) << "once per link";

    // The tooltip: 500 ms after reaching the link, gone 2000 ms later.
    clock.advance(499);
    // The timer acts when it is polled and its time has come. One millisecond short of 500 it must
    // do nothing.
    EXPECT_FALSE(page.HintTimer().Poll());
    clock.advance(1);
    EXPECT_TRUE(page.HintTimer().Poll());
    // Stops the test if there is no window, as the next lines read its text and width.
    ASSERT_TRUE(page.HintWindow());
    EXPECT_EQ(page.HintWindow()->text(), QStringLiteral("Erster Hinweis"));
    EXPECT_LE(page.HintWindow()->width(), TXPage::kHintMaxWidth + 8);
    // The same timer now runs for hiding the window: it was started again with 2000 ms when the
    // window appeared.
    clock.advance(2000);
    EXPECT_TRUE(page.HintTimer().Poll());
    // The window is gone for good and not just hidden, so the accessor returns null. A tooltip
    // shown later needs a new one.
    EXPECT_FALSE(page.HintWindow());

    move(zwei);
    EXPECT_EQ(page.cursor().shape(), Qt::ArrowCursor) << "a hint without a target";
    EXPECT_EQ(page.HighlightedArea(), highlighted) << "a link without a target takes no highlight";
    EXPECT_EQ(anchors, (QStringList{"§eins"})) << "% is no anchor";
    EXPECT_EQ(page.PendingHint(), QStringLiteral("Nur ein Hinweis"));
    // A link without a target still starts the tooltip, so hint and cursor are decided
    // independently of each other.
    EXPECT_TRUE(page.HintTimer().Active());

    // Counted first, so the check sees just what this link adds to the samples played.
    const qsizetype heard = audio.played().size();
    move(drei);
    audio.advance(200);
    EXPECT_GT(audio.played().size(), heard) << "the hover sound";
    EXPECT_EQ(anchors, (QStringList{"§eins", "§drei"}));
    EXPECT_EQ(page.PendingHint(), QStringLiteral("Dritter")) << "the sound's name is not shown";

    move(leer);
    EXPECT_EQ(page.cursor().shape(), Qt::ArrowCursor);
    // The empty string is sent once when the pointer leaves the links, so a host can clear what it
    // showed for the last one.
    EXPECT_EQ(anchors, (QStringList{"§eins", "§drei", ""})) << "the pointer left every anchor";
    // Leaving the link also stops a tooltip that has not appeared yet; otherwise it would come up
    // over an empty place.
    EXPECT_FALSE(page.HintTimer().Active());

    // A host may change a command before it decides the cursor.
    page.OnMoveCommand = [](TXPage *, QString &code) { code = QStringLiteral("%"); };
    move(eins);
    EXPECT_EQ(page.cursor().shape(), Qt::ArrowCursor);
    page.OnMoveCommand = nullptr;

    // Qt sends this when the pointer leaves the widget. No further movement arrives then, so the
    // highlight has to be taken back here.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&page, &leave);
    EXPECT_EQ(page.HighlightedArea(), -1);
}

// Decides which link strings count as anchors for the host. The rows are visited in order with one
// pointer, so a row can show the change from the link before it: "@text" follows a real anchor and
// therefore reports that it was left.
TEST_F(LinkControl, AnchorsAndHintsGoToTheHost)
{
    show(QStringLiteral("leer"));
    QStringList anchors;
    page.OnAnkerChange = [&](TXPage *, const QString &a) { anchors.append(a); };
    struct Case
    {
        const char *name;
        QString link;
        QStringList heard;
    } cases[] = {
        {"a command", "§weiter", {"§weiter"}},
        {"a page", "s.htx", {"s.htx"}},
        {"a hot spot has no target: the pointer left the anchors", "@text", {""}},
        {"a check box", "+", {}},
        {"no target", "%", {}},
        {"back", "-", {}},
        {"the next item", "ex", {}},
        {"a set", "EX pick=1", {}},
        {"ex in small letters and more is an anchor", "extra.htx", {"extra.htx"}},
    };
    PageDocument &doc = page.Page();
    int y = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The area is added directly to the list, without markup or a layout, so the string
        // arrives exactly as the row gives it. The key is the current y, which keeps the keys
        // apart.
        doc.Links.AddArea(doc.Links.AddName(c.link), y, QRect(0, y, 50, 10));
        anchors.clear();
        // The middle of an area 10 pixels high.
        move(QPoint(20, y + 5));
        EXPECT_EQ(anchors, c.heard);
        // The earlier areas stay in the list. With a step of 20 there is a gap of 10 between them,
        // so a point belongs to one area alone.
        y += 20;
    }

    // With a destination area the hint goes to the host, once.
    QStringList hints;
    page.OnHintChange = [&](TXPage *, const QString &h) { hints.append(h); };
    // A page that names such an area shows its hints there. The hint then goes to the handler, and
    // the tooltip is left out.
    doc.DestArea = QRect(0, 0, 200, 50);
    // Two links with different targets but the same hint, placed below the areas of the table so
    // that they do not overlap them.
    doc.Links.AddArea(doc.Links.AddName(QStringLiteral("§a@Hinweis")), 100, QRect(0, 300, 50, 10));
    doc.Links.AddArea(doc.Links.AddName(QStringLiteral("§b@Hinweis")), 101, QRect(0, 320, 50, 10));
    move(QPoint(20, 305));
    EXPECT_EQ(hints, QStringList{"Hinweis"});
    EXPECT_FALSE(page.HintTimer().Active()) << "no tooltip then";
    move(QPoint(20, 325));
    // The hint is compared with the last one sent. Moving to the other link changes the anchor,
    // but the text is the same and is not sent again.
    EXPECT_EQ(hints, QStringList{"Hinweis"}) << "the same hint is sent once";
}

// The waiting time and the target come from the page itself. The rows change what happens in the
// last millisecond before the jump, and a timer that has been overtaken must not load anything.
TEST_F(LinkControl, AutoJumpFollowsItsTargetOnTheClock)
{
    test::FakeClock clock;
    writePage(QStringLiteral("ziel.htx"), "Ziel");
    writePage(QStringLiteral("anders.htx"), "Anders");
    struct Case
    {
        const char *name;
        // Runs one millisecond before the timer is due, the latest moment at which the page can
        // still change.
        std::function<void()> meanwhile;
        bool autoJump;
        QString shown;
    } cases[] = {
        {"the page jumps", {}, true, "ziel.htx"},
        {"a page left before the timer fires does not jump",
         [&] { page.SetXFile(tmp.path(QStringLiteral("anders.htx"))); }, true, "anders.htx"},
        {"a page cleared before the timer fires does not jump", [&] { page.ClearPage(); }, true,
         "warten.htx"},
        {"without AutoJump the timer ends without a jump", {}, false, "warten.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the page is opened, so the setting is in force when the timer starts. The
        // last row shows that the timer runs without it too, but ends without loading the target.
        page.AutoJump = c.autoJump;
        open(QStringLiteral("warten.htx"), "<body wait=\"1500,ziel.htx\">Bitte warten");
        EXPECT_EQ(page.AutoJumpTimer().Interval(), 1500);
        clock.advance(1499);
        // A poll that comes too early must do nothing and must leave the timer running for the
        // poll below.
        EXPECT_FALSE(page.AutoJumpTimer().Poll());
        if (c.meanwhile)
            c.meanwhile();
        clock.advance(1);
        // The result is not compared, since the timer may have been stopped in the meantime in
        // some rows. What counts is that it no longer runs and which page is shown.
        page.AutoJumpTimer().Poll();
        EXPECT_FALSE(page.AutoJumpTimer().Active()) << "fired and gone";
        // After ClearPage the page still reports the file it had, so that row expects the waiting
        // page and not an empty name.
        EXPECT_EQ(page.XFile(), c.shown);
    }
}
