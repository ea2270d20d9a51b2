// The preview of training pages on the course's own editor pages: which page each key and answer
// shows with which variables, when the page closes, and the entries it refuses.
#include "coursedata/res.h"
#include "editor/previewcommands.h"
#include "engine/layout.h"
#include "engine/xpage.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "tests/support/fake_clock.h"
#include "tests/support/image_probes.h"
#include "tests/support/scripted_ui.h"
#include "trainer/common/taskpages.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>

using namespace qor;
using namespace qor::test;

namespace {

// Stands in for the window around the page. Showing and hiding only set a flag, which a test may
// also set itself to start from an open page. Each enable call is logged in order, so a test can
// tell "off, then on" from a single call. Pending messages are not processed, so no other input
// comes in between.
class FakePreviewView : public PreviewView
{
public:
    bool PageVisible() const override { return visible; }
    void ShowPage() override { visible = true; }
    void HidePage() override { visible = false; }
    void SetPreviewEnabled(bool On) override { enabled << On; }
    void ProcessPendingMessages() override {}

    bool visible = false;
    QList<bool> enabled;
};

// The first BedeutungAnzeigen flag is set only together with a context. An entry made without the
// third argument therefore has nothing to offer the context task.
TVokabel entry(const QString &word, const QString &meaning, const QString &context = {})
{
    TVokabel v;
    v.Vokabel = word;
    v.Bedeutung[0] = meaning;
    v.Kontext[0] = context;
    v.BedeutungAnzeigen[0] = !context.isEmpty();
    return v;
}

// A library of two complete entries and the trailing one, the page on the course's pages.
struct PreviewFixture
{
    // Indexes matter to the tests: 0 is chat with a context, 1 is chien without one, 2 is the
    // empty trailing entry. The [*] in the context marks the gap that the word fills.
    PreviewFixture()
    {
        lib.Items = {entry(QStringLiteral("chat"), QStringLiteral("Katze"), QStringLiteral("Le [*] dort.")),
                     entry(QStringLiteral("chien"), QStringLiteral("Hund")), TVokabel()};
        lib.Page = &page;
        page.resize(320, 280);
        // The answer fields show on a shown page only.
        page.show();
        // QOR_COURSE_DIR has to name the course directory, since the real pages are loaded from
        // its hqor folder; the tests bring no copies of their own.
        page.SetXPath(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")) + QStringLiteral("\\hqor\\"));
    }
    // Res is global, so the pointer taken away at construction has to be put back, or later tests
    // in the same process would run without it.
    ~PreviewFixture() { Res = savedRes; }
    QString var(const QString &name) const { return page.GetVariable(name); }

    // Alternatives come from the library alone: the built-in list would fill every slot.
    TRes *savedRes = std::exchange(Res, nullptr);

    test::ScriptedUi ui;
    // A fixed seed makes each run draw the same task. The tests still don't rely on where the
    // right choice lands.
    test::SeededRandom random{3};
    TBibliothek lib;
    TXPage page;
    FakePreviewView view;
    // Declared last because it is built from the library, the page and the view: they exist before
    // it and are destroyed after it.
    PreviewCommands preview{lib, page, view};
};

} // namespace

// Each kind gets a fresh fixture, because a second Preview on an open page would replace or close
// it. The variable checked is one that the kind fills: the solution for typing, a choice for
// multiple choice, the sentence with its gap for context.
TEST(Preview, EachKeyShowsItsTaskPage)
{
    struct Case
    {
        const char *name;
        int kind;
        QString page;
        QString variable;
        QString contains;
    } cases[] = {
        {"F9 typing", 0, QStringLiteral("_ed_ein.htx"), QStringLiteral("lsg"), QStringLiteral("Katze")},
        {"F10 choice", 1, QStringLiteral("_ed_mch.htx"), QStringLiteral("MCH0"), QStringLiteral("vokabel")},
        {"F11 context", 2, QStringLiteral("_ed_ktx.htx"), QStringLiteral("Aufgabe"),
         QStringLiteral("<a gap")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewFixture f;
        f.preview.Preview(c.kind);
        EXPECT_EQ(f.page.XFile(), c.page);
        EXPECT_TRUE(f.var(c.variable).contains(c.contains)) << f.var(c.variable).toStdString();
        EXPECT_TRUE(f.view.visible);
        // The whole log is compared, so a preview left switched off or an additional switch would
        // fail as well.
        EXPECT_EQ(f.view.enabled, (QList<bool>{false, true})) << "off while the task is prepared";
        EXPECT_EQ(f.preview.PreviewIndex, 0);
        EXPECT_FALSE(f.preview.PreviewAnswered);
        EXPECT_EQ(f.lib.Aufgaben[0].Vokabel.Vokabel, QStringLiteral("chat"));
        EXPECT_EQ(f.lib.Aufgaben[0].Auswahl[1].Vokabel, QStringLiteral("chien")) << "an alternative";
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
    PreviewFixture f;
    f.preview.Preview(1);
    int right = 0;
    // The right choice can stand in any of the slots, so all are searched for the command that
    // reports a right answer, "vokabel+". Counting catches both a missing right choice and a
    // second one.
    for (int i = 0; i < TaskChoiceCount; ++i)
        right += f.var(QStringLiteral("MCH%1").arg(i)).contains(QStringLiteral(u"§[vokabel+]")) ? 1 : 0;
    EXPECT_EQ(right, 1) << "one right choice among the six";
}

// The answer after "vokabel" selects the page. A final + leads to the page for right answers, even
// with an attempt number before it. A bare - leads to the first page for wrong answers, and a -
// with the chosen meaning in brackets to the second, which also describes the wrongly chosen
// entry.
TEST(Preview, AnswersShowTheirPagesAndRecordNothing)
{
    struct Case
    {
        const char *name;
        QString answer;
        QString page;
        bool falschSet;
    } cases[] = {
        {"right choice", QStringLiteral("+"), QStringLiteral("_ed_richtig.htx"), false},
        {"typed right at the second attempt", QStringLiteral("#2+"), QStringLiteral("_ed_richtig.htx"),
         false},
        // The four alternative slots this small library leaves empty must not describe a blank choice.
        {"typed, given up", QStringLiteral("-"), QStringLiteral("_ed_falsch1.htx"), false},
        {"wrong choice", QStringLiteral("[Hund]-"), QStringLiteral("_ed_falsch2.htx"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewFixture f;
        f.preview.Preview(0);
        // Makes sure the case is really tested: "-" names no meaning, and an empty slot is what it
        // could be mistaken for. If the slot were filled, the check that Falsch stays empty would
        // prove little.
        ASSERT_TRUE(f.lib.Aufgaben[0].Auswahl[2].Bedeutung[0].isEmpty());
        f.preview.XPageCommand(QStringLiteral("vokabel") + c.answer);
        EXPECT_EQ(f.page.XFile(), c.page);
        EXPECT_TRUE(f.preview.PreviewAnswered);
        // Counter and percentage are the same for right and wrong answers, which shows that the
        // result doesn't enter them.
        EXPECT_EQ(f.var(QStringLiteral(u"Zähler")), QStringLiteral("1 / 0"));
        EXPECT_EQ(f.var(QStringLiteral("Prozent")), QStringLiteral("0%"));
        EXPECT_EQ(f.var(QStringLiteral("Aufgabe")), QStringLiteral("chat"));
        EXPECT_EQ(f.var(QStringLiteral("Richtig")), answerText(f.lib.Items[0]));
        // For "[Hund]-" the text must come from Items[1], the entry whose meaning is Hund.
        EXPECT_EQ(f.var(QStringLiteral("Falsch")), c.falschSet ? answerText(f.lib.Items[1]) : QString());
        EXPECT_EQ(f.lib.Aufgaben[0].Fehler, 0) << "nothing counted";
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

// One fixture runs through the whole sequence, so each step starts from the state the last one
// left. Moving or removing a step changes what the following ones test.
TEST(Preview, KeysCommandsAndTheListDecideWhatIsShown)
{
    PreviewFixture f;
    f.preview.Preview(0);
    f.preview.Preview(0);
    EXPECT_FALSE(f.view.visible) << "the same key closes an unanswered preview";

    f.preview.Preview(0);
    f.preview.XPageCommand(QStringLiteral("vokabel-"));
    f.preview.Preview(0);
    EXPECT_TRUE(f.view.visible) << "an answered one is replaced";
    EXPECT_EQ(f.page.XFile(), QStringLiteral("_ed_ein.htx"));
    // The open typing preview is still unanswered, but another key was pressed, so the page
    // changes kind instead of closing.
    f.preview.Preview(1);
    EXPECT_EQ(f.page.XFile(), QStringLiteral("_ed_mch.htx"));

    f.preview.XPageCommand(QStringLiteral("vokabel"));
    EXPECT_EQ(f.page.XFile(), QStringLiteral("_ed_mch.htx")) << "\"vokabel\" alone answers nothing";
    f.preview.XPageCommand(QStringLiteral("Close"));
    EXPECT_TRUE(f.view.visible) << "commands count exactly";

    // Moving through the list makes a task for the new entry and keeps the kind chosen last, here
    // multiple choice.
    f.lib.Current = 1;
    f.preview.EntryChanged();
    EXPECT_EQ(f.lib.Aufgaben[0].Vokabel.Vokabel, QStringLiteral("chien")) << "the preview follows the list";
    EXPECT_EQ(f.preview.PreviewKind, 1);
    f.lib.Current = 2;
    f.preview.EntryChanged();
    EXPECT_FALSE(f.view.visible) << "the trailing entry hides it";

    f.lib.Current = 0;
    // Opens the preview again after the trailing entry hid it, so that the lower-case command has
    // something to close.
    f.preview.Preview(0);
    f.preview.XPageCommand(QStringLiteral("close"));
    EXPECT_FALSE(f.view.visible);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

TEST(Preview, EntriesWithoutATaskAreRefused)
{
    {
        SCOPED_TRACE("F9 on the trailing entry");
        PreviewFixture f;
        // Looks like an open typing preview although no task was prepared. A hidden page alone
        // could then mean that the key had closed it; the message tells a refusal from that.
        f.page.SetXFile(QStringLiteral("_ed_ein.htx"));
        f.view.visible = true;
        f.lib.Current = 2;
        f.preview.Preview(0);
        EXPECT_FALSE(f.view.visible);
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_TRUE(f.ui.messages()[0].text.contains(QStringLiteral("Bedeutung")));
        EXPECT_EQ(f.lib.Aufgaben[0].Vokabel.Vokabel, QString()) << "no task was made";
    }
    {
        SCOPED_TRACE("F11 on an entry without context");
        PreviewFixture f;
        // chien has a meaning but no context, so only the context task is impossible for it.
        f.lib.Current = 1;
        f.preview.Preview(2);
        EXPECT_FALSE(f.view.visible);
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text, QStringLiteral(u"Kein (gültiger) Kontext vorhanden!"));
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        // The refusal must also switch the preview back on, otherwise it would stay disabled after
        // one unsuitable entry.
        EXPECT_EQ(f.view.enabled.last(), true);
    }
}

// Where the page shows the text: a shown answer field holding it, or a run of the page; empty when
// it shows it nowhere.
QRect shownAt(TXPage &page, const QString &text)
{
    // Fields are searched first, and hidden ones are passed over, since their text can't be seen
    // on the page.
    for (const tTippAufgabe &field : page.Exercises().Tipp.Fields)
        if (field.Edit->Visible() && field.Edit->Text() == text)
            return field.Edit->Bounds();
    // The run must equal the text entirely, so a word inside a longer run isn't found. With
    // several equal runs the first one in the layout counts.
    for (int i = 0; i < page.Page().LaidOut.Count(); ++i)
        if (page.Page().LaidOut[i].Text == text)
            return RunRect(page.Page().LaidOut[i]);
    return {};
}

// The first "solve" fills the answer into the open task and marks it answered; the second sees
// that mark and starts a new task. The answer is checked in the layout first and then in the
// painted picture, because text can be laid out and still be unreadable.
TEST(Preview, SolveShowsTheAnswerReadablyThenMakesANewTask)
{
    struct Case
    {
        const char *name;
        int kind;
        QString answer;
    } cases[] = {
        {"typing: the answer field holds the answer", 0, QStringLiteral("Katze")},
        {"multiple choice: the right answer is marked", 1, QStringLiteral("Katze")},
        {"context: the gap shows its word", 2, QStringLiteral("chat")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PreviewFixture f;
        // The scheme's pale list colour behind the page, as the window sets it.
        f.page.SetVariable(QStringLiteral("pastell"), QStringLiteral("#DDF0F8"));
        f.preview.Preview(c.kind);
        f.preview.XPageCommand(QStringLiteral("solve"));
        EXPECT_TRUE(f.preview.PreviewAnswered);
        const QString pages[] = {QStringLiteral("_ed_ein.htx"), QStringLiteral("_ed_mch.htx"),
                                 QStringLiteral("_ed_ktx.htx")};
        EXPECT_EQ(f.page.XFile(), pages[c.kind]) << "the task's page, solved";
        const QRect where = shownAt(f.page, c.answer);
        // An empty rectangle would leave no pixels to examine, so the test stops here instead of
        // going on to the picture.
        ASSERT_FALSE(where.isEmpty()) << "the page shows the answer";
        const QImage shot = f.page.grab().toImage();
        EXPECT_GE(readablePixels(shot, where), 15) << "in ink that stands out from its ground";
        if (c.kind == 1) {
            // Every choice was a link before: the right one is told apart by its look.
            for (int i = 0; i < f.page.Page().LaidOut.Count(); ++i) {
                // Runs other than the two meanings are passed over, such as the question or the
                // blank choices of this small library.
                const TXText &run = f.page.Page().LaidOut[i];
                if (run.Text == c.answer) {
                    EXPECT_TRUE(run.Format.Font.Style & fsUnderline) << "the right answer underlined";
                    EXPECT_TRUE(run.Format.Font.Style & fsBold);
                } else if (run.Text == QStringLiteral("Hund")) {
                    EXPECT_LT(run.Format.LinkIndex, 0) << "a wrong one is plain text, no link";
                    EXPECT_FALSE(run.Format.Font.Style & fsUnderline);
                }
            }
        }
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();

        f.preview.XPageCommand(QStringLiteral("solve"));
        EXPECT_FALSE(f.preview.PreviewAnswered) << "a new task of the same kind";
        // Multiple choice is answered by links and has no field; typing and context each have one,
        // which must be open again after the solved one.
        EXPECT_EQ(f.page.Exercises().Tipp.OpenFields(), c.kind == 1 ? 0 : 1) << "waiting for an answer";
    }
}

TEST(Preview, FollowsTheEntryNotItsPlace)
{
    // Each change acts on the library behind the preview's back. Deleting the first entry moves
    // chien to index 0, so the place stays the same while the entry differs. Changing only the
    // meaning keeps both place and word, so a comparison of these two would miss it.
    struct Case
    {
        const char *name;
        std::function<void(TBibliothek &)> change;
        QString asked; // the word the task asks afterwards; empty: the page is hidden
    } cases[] = {
        {"another library opened",
         [](TBibliothek &lib) {
             lib.Items = {entry(QStringLiteral("maison"), QStringLiteral("Haus")), TVokabel()};
             lib.Current = 0;
         },
         QStringLiteral("maison")},
        {"the entry deleted", [](TBibliothek &lib) { lib.Items.removeFirst(); }, QStringLiteral("chien")},
        {"the entry's meaning changed",
         [](TBibliothek &lib) { lib.Items[0].Bedeutung[0] = QStringLiteral("Kater"); },
         QStringLiteral("chat")},
        {"a new empty library", [](TBibliothek &lib) { lib.Items = {TVokabel()}; }, QString()},
    };
    for (const Case &c : cases) {
        for (bool followed : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (followed ? ", shown anew" : ", then F9"));
            PreviewFixture f;
            f.preview.Preview(0);
            ASSERT_EQ(f.var(QStringLiteral("Aufgabe")), QStringLiteral("chat"));
            // The open task is unanswered at this point, and the same key would normally close it.
            // After the change it belongs to an outdated entry, so the key has to show a task for
            // the current one instead.
            c.change(f.lib);
            // The window tells the preview whenever it shows the current entry; F9 on a task that
            // was not followed must not take it for the current entry's.
            if (followed)
                f.preview.EntryChanged();
            else
                f.preview.Preview(0);
            // With the empty library, F9 may report that there is nothing to ask. That message is
            // expected, and only the page matters here.
            f.ui.clear();
            EXPECT_EQ(f.view.visible, !c.asked.isEmpty());
            if (c.asked.isEmpty())
                continue;
            EXPECT_EQ(f.var(QStringLiteral("Aufgabe")), c.asked);
            // Compares the whole entry: after the change to Kater the word asked is still chat,
            // and only this line shows that the new meaning was taken over.
            EXPECT_EQ(f.lib.Aufgaben[0].Vokabel, f.lib.Items[0]) << "the task of the entry as it stands";
        }
    }
}

// The six task and answer pages share one fixture, so each page also has to drop the colour left
// by the one before.
TEST(Preview, PagesTakeTheSchemesListColour)
{
    PreviewFixture f;
    for (const char *file : {"_ed_ein.htx", "_ed_mch.htx", "_ed_ktx.htx", "_ed_richtig.htx",
                             "_ed_falsch1.htx", "_ed_falsch2.htx"}) {
        SCOPED_TRACE(file);
        for (const auto &[pastell, ground] : {std::pair{QStringLiteral("#FFF4D6"), QColor(0xFF, 0xF4, 0xD6)},
                                              std::pair{QStringLiteral("#DDF0F8"), QColor(0xDD, 0xF0, 0xF8)},
                                              // Before the window has set a scheme the pages stay white.
                                              std::pair{QString(), QColor(Qt::white)}}) {
            // Set before the file so that the page is built with the new value. In the last round
            // the empty value follows a real colour, which tests the return to white and not just
            // the initial state.
            f.page.SetVariable(QStringLiteral("pastell"), pastell);
            f.page.SetXFile(QString::fromLatin1(file));
            const QImage shot = f.page.grab().toImage();
            // The lower corners lie below every text and box of the page.
            EXPECT_EQ(QColor(shot.pixel(2, shot.height() - 3)), ground);
            // Colours are compared exactly. Checking the right side as well as the left shows that
            // the ground covers the full width of the page.
            EXPECT_EQ(QColor(shot.pixel(shot.width() - 20, shot.height() - 3)), ground);
        }
    }
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}
