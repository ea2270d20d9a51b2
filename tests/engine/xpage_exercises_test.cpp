// The exercises on a real page control: the widgets its factory makes, their keys and clicks, the
// results that reach the host, and dragging with the mouse.
#include "engine/colorbutton.h"
#include "engine/pagewidgets.h"
#include "engine/xpage.h"
#include "engine/xrecorder.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// sendEvent runs the widget's handler before it returns, so a caller can check the effect on its
// next line. The event lives on the stack, which sendEvent allows because it takes no ownership.
// The key goes straight to the widget, whether or not it has the focus, and no release follows.
void key(QWidget *Widget, int Key, const QString &Text = {})
{
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(Widget, &press);
}

void type(QWidget *Widget, const QString &Text)
{
    // Qt's codes for the letters A to Z are the character codes of the capitals, so 'h' is sent as
    // Qt::Key_H with the text "h". Characters that are no letters, such as the blank in "ch at",
    // go as Key_unknown and can be told by their text alone.
    for (QChar c : Text)
        key(Widget, c.isLetter() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown, QString(c));
}

void mouse(QWidget *Widget, QEvent::Type Type, const QPoint &At, Qt::MouseButtons Buttons)
{
    // No button causes a move, so Qt expects NoButton there. Buttons is what is held once the
    // event has happened: LeftButton for a press or a drag, NoButton for the release.
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(Type, QPointF(At), Widget->mapToGlobal(QPointF(At)), button, Buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(Widget, &e);
}

// A page control showing markup, with its commands and dragged words written down.
struct ExercisePageFixture : ::testing::Test
{
    test::ScriptedUi ui;
    TXPage page;
    QStringList commands;
    QStringList drags;

    ExercisePageFixture()
    {
        page.resize(800, 572);
        // A test that sets its own OnCommand replaces this one, and commands then stays empty.
        page.OnCommand = [this](TXPage *, const QString &Command) { commands << Command; };
        page.OnDrag = [this](TXPage *, const QString &Text) { drags << Text; };
    }
    void show(const QString &Markup)
    {
        // Only deferred deletions are delivered here, so a result the page has posted stays in the
        // queue until a test runs the event loop itself. Without this step only() could still
        // count widgets of the page before.
        page.ShowText(Markup);
        // The widgets of the page before go now, as the event loop would let them go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // findChildren goes through all descendants and finds hidden widgets too, so a leftover of an
    // earlier page fails the count. The check is an EXPECT because gtest's ASSERT cannot stand in
    // a function that returns a value; with no match the caller gets null and has to stop by
    // itself.
    template<typename W> W *only()
    {
        const QList<W *> found = page.findChildren<W *>();
        EXPECT_EQ(found.size(), 1);
        return found.isEmpty() ? nullptr : found.first();
    }
};

} // namespace

TEST_F(ExercisePageFixture, AnAnswerFieldsResultReachesTheHost)
{
    show(QStringLiteral("Le <A GAP LSG=\"chat\" HELP=\"c__t\" REACTION=\"vokabel\">chat</A> dort."));
    RichEditWidget *field = only<RichEditWidget>();
    ASSERT_TRUE(field);
    EXPECT_FALSE(field->isHidden()) << "shown once the page is drawn";
    EXPECT_EQ(field->toolTip(), QStringLiteral("Hilfe mit F12!"));
    // After F12 the field holds the help c__t, and the typed h and a take the places of the two
    // underscores, which gives chat.
    key(field, Qt::Key_F12);
    type(field, QStringLiteral("ha"));
    EXPECT_EQ(page.Exercises().Field(0).Text(), QStringLiteral("chat"));
    key(field, Qt::Key_Return);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(commands.isEmpty()) << "the result comes with the page's message";
    // Enter has only posted the result; the queue must run before OnCommand is called. The command
    // is the REACTION text with the outcome appended.
    QCoreApplication::processEvents();
    EXPECT_EQ(commands, QStringList{"vokabel#1+"});
}

TEST_F(ExercisePageFixture, FieldsAreAsHighAsTheirFontNeeds)
{
    // The page gives them the height of a line of text; the frame needs more, or descenders and
    // the dots of umlauts are cut off.
    show(QStringLiteral("<font face=\"Verdana\" size=5><INPUT COORDS=40,100,250 NAME=\"n\"><br>"
                        "<A GAP LSG=\"Wäg\" HELP=\"\">Wäg</A>"));
    auto *input = only<InputFieldWidget>();
    auto *field = only<RichEditWidget>();
    ASSERT_TRUE(input && field);
    // The word Wäg has both dots above and a descender below, so a field that is too low would cut
    // it at either end.
    EXPECT_GE(input->height(), input->sizeHint().height());
    EXPECT_GE(field->height(), field->NeededHeight());
    // Strictly more than the bare font height, since the frame takes its share too; equal heights
    // would leave no room for it.
    EXPECT_GT(field->NeededHeight(), QFontMetrics(page.Exercises().Field(0).Font).height());
}

TEST_F(ExercisePageFixture, AFaultyBlankIsMarkedRed)
{
    page.show();
    show(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\" REACTION=\"vokabel\">chat</A>"));
    RichEditWidget *field = only<RichEditWidget>();
    ASSERT_TRUE(field);
    // The extra blank lands at index 2, after c at 0 and h at 1, and that is the position IsRed is
    // asked about below.
    type(field, QStringLiteral("ch at"));
    key(field, Qt::Key_Return);
    const TXRichEdit &edit = page.Exercises().Field(0);
    ASSERT_FALSE(field->isHidden()) << "a near miss stays for the next attempt";
    ASSERT_TRUE(edit.IsRed(2)) << "the blank is the fault";
    // IsRed tells what the field knows, the grabbed picture what it paints. A blank has no strokes
    // to colour, so red has to be painted in its place. Only exact red is counted; smoothed edge
    // pixels of another shade are not.
    const QImage shown = field->grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
    EXPECT_GT(red, 10) << "the learner sees which blank cost the attempt";
}

// A gap is as narrow as its word and may be set small: the verdict on an answer stands beside it,
// whole and in a size a learner reads, and a near miss says so too.
TEST_F(ExercisePageFixture, EveryVerdictIsReadableAndWhole)
{
    // Each case makes one failed attempt, so both verdicts say that 4 are left. xyz has no letter
    // in common with un and is plainly wrong, while noir lacks just the last letter of noirs and
    // counts as nearly right.
    struct Case
    {
        const char *name;
        const char *answer;
        const char *typed;
        const char *verdict;
        bool missingMark;
    } cases[] = {
        {"a wrong answer in a narrow gap", "un", "xyz", "Leider falsch. Noch 4 Versuche.", false},
        {"a near miss with a letter left out", "noirs", "noir", "Fast richtig! Noch 4 Versuche.", true},
    };
    page.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // arg() replaces both %1 marks, so the answer stands in LSG and as the gap's own text. The
        // font size of 1 makes the gap small, which the verdict beside it must not copy.
        show(QStringLiteral("<font size=1>Le chat <A GAP LSG=\"%1\" HELP=\"\">%1</A> dort.")
                 .arg(QString::fromUtf8(c.answer)));
        RichEditWidget *field = only<RichEditWidget>();
        ASSERT_TRUE(field);
        type(field, QString::fromUtf8(c.typed));
        key(field, Qt::Key_Return);
        ASSERT_FALSE(field->isHidden());
        // Hidden verdict widgets are found as well, so the one that shows has to be picked out
        // before anything is measured.
        const QList<VerdictWidget *> verdicts = page.findChildren<VerdictWidget *>();
        const auto shown =
            std::find_if(verdicts.begin(), verdicts.end(), [](VerdictWidget *v) { return !v->isHidden(); });
        ASSERT_NE(shown, verdicts.end()) << "the verdict shows";
        const VerdictWidget &verdict = **shown;
        EXPECT_EQ(verdict.Text(), QString::fromUtf8(c.verdict));
        // QFontInfo reports the font really in use, whereas font() holds the one asked for, whose
        // pixel size is -1 when it was set in points.
        EXPECT_GE(QFontInfo(verdict.font()).pixelSize(), VerdictWidget::kMinPixels) << "readable";
        EXPECT_GE(verdict.width(), QFontMetrics(verdict.font()).horizontalAdvance(verdict.Text())) << "whole";
        // geometry() is in the parent's coordinates, so this and the next check hold for widgets
        // that are direct children of the page.
        EXPECT_TRUE(page.rect().contains(verdict.geometry())) << "on the page";
        EXPECT_FALSE(verdict.geometry().intersects(field->geometry())) << "beside the field, not over it";
        const QImage drawn = field->grab().toImage();
        int red = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                red += drawn.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        // A plainly wrong answer gets no red at all, although none of its letters fits; noir gets
        // a mark at a place where nothing was typed.
        EXPECT_EQ(red > 0, c.missingMark) << "a red mark where the letter is missing";
        // One more typed letter is enough to hide the verdict; Enter is not needed.
        type(field, QStringLiteral("s"));
        EXPECT_TRUE(verdict.isHidden()) << "correcting ends the verdict";
    }
}

// A field without a border shows by its colour alone: where the page under it has that colour, a
// frame shows where to type.
TEST_F(ExercisePageFixture, EveryAnswerFieldShowsOnItsPage)
{
    enum Shows { ByItsFrame, ByItsGround };
    // framed is the flag for the frame that stands in for an absent border, not for visible edges
    // in general: the gap with its own border expects false and must still show by its edges. The
    // white box on a dark page expects true, because the colour right under the field counts and
    // not the page's BGCOLOR.
    struct Case
    {
        const char *name;
        const char *markup;
        bool framed;
        Shows shows;
    } cases[] = {
        {"a gap without border on a white page",
         "<BODY BGCOLOR=#ffffff>Le <A GAP LSG=\"chat\" HELP=\"\" NOBORDER>chat</A> dort.", true, ByItsFrame},
        {"a gap without border in a white box",
         "<BODY BGCOLOR=#10264f><BOX COORDS=0,0,800,100 COLOR=#ffffff>Le <A GAP LSG=\"chat\" HELP=\"\" "
         "NOBORDER>chat</A> dort.",
         true, ByItsFrame},
        {"a gap without border on a dark page",
         "<BODY BGCOLOR=#10264f>Le <A GAP LSG=\"chat\" HELP=\"\" NOBORDER>chat</A> dort.", false,
         ByItsGround},
        {"a free field without border on a white page",
         "<BODY BGCOLOR=#ffffff><EDIT COORDS=100,100,200,30 LSG=\"chat\" NOBORDER></A>", true, ByItsFrame},
        {"a gap with its border", "<BODY BGCOLOR=#ffffff>Le <A GAP LSG=\"chat\" HELP=\"\">chat</A> dort.",
         false, ByItsFrame},
    };
    page.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        show(QString::fromUtf8(c.markup));
        RichEditWidget *field = only<RichEditWidget>();
        ASSERT_TRUE(field);
        EXPECT_EQ(page.Exercises().Field(0).Frame, c.framed);
        const QImage drawn = field->grab().toImage();
        // The sizes come from the image and not from the widget, since a grab on a scaled screen
        // has more pixels than the widget has units.
        const int w = drawn.width(), h = drawn.height();
        // Nothing was typed, so the middle shows the field's ground and not the stroke of a
        // letter.
        const QColor inside = drawn.pixelColor(w / 2, h / 2);
        if (c.shows == ByItsGround) {
            // This is the markup's BGCOLOR 10264f. Without a frame the ground alone sets the field
            // off, so the edges are not looked at.
            EXPECT_NE(inside, QColor(0x10, 0x26, 0x4f)) << "the field's ground against the page";
            continue;
        }
        // Each edge against the inside: a frame that shows only at the top and the left reads as a
        // stray line, not as a field.
        const struct
        {
            // Each side is sampled at its middle, on the outermost pixel and on the next one in. A
            // frame may be drawn on either, so one pixel that differs from the ground is enough.
            const char *side;
            QPoint outer, inner;
        } edges[] = {{"left", {0, h / 2}, {1, h / 2}},
                     {"right", {w - 1, h / 2}, {w - 2, h / 2}},
                     {"top", {w / 2, 0}, {w / 2, 1}},
                     {"bottom", {w / 2, h - 1}, {w / 2, h - 2}}};
        for (const auto &e : edges)
            EXPECT_TRUE(drawn.pixelColor(e.outer) != inside || drawn.pixelColor(e.inner) != inside)
                << "the field's " << e.side << " edge shows";
    }
}

TEST(ExercisePage, AHostThatFreesThePageOnTheAnswersCommandIsNotTouchedAfterwards)
{
    // A dialog closes and frees its page control when the answer's command arrives.
    test::ScriptedUi ui;
    QWidget window;
    window.resize(800, 572);
    // The window owns the page as its child. Deleting the page takes it out of the window, so it
    // is not freed twice, and a failed ASSERT further down leaves it to the window. The QPointer
    // turns null when the page goes.
    QPointer<TXPage> page = new TXPage(&window);
    page->resize(800, 572);
    QStringList commands;
    page->OnCommand = [&](TXPage *Sender, const QString &Command) {
        // The command is written down first: OnCommand belongs to the page, so once the page is
        // deleted the captures of this lambda can no longer be relied on.
        commands << Command;
        delete Sender;
    };
    window.show();
    page->ShowText(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\" REACTION=\"vokabel\">chat</A>"));
    QList<RichEditWidget *> fields = page->findChildren<RichEditWidget *>();
    ASSERT_EQ(fields.size(), 1);
    type(fields[0], QStringLiteral("chat"));
    key(fields[0], Qt::Key_Return);
    // The host deletes the page while the posted message is handled, after the field's key handler
    // has returned. From here on the pointers in fields are dead.
    QCoreApplication::processEvents();
    EXPECT_EQ(commands, QStringList{"vokabel#1+"});
    EXPECT_FALSE(page);
}

TEST_F(ExercisePageFixture, AClearedPageLetsItsFieldGoAfterItsOwnKey)
{
    // The host shows another page while the field's Enter is being handled.
    show(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\">chat</A>"));
    page.OnSolved = [this](TXPage *, bool &DoReact) {
        // Keeps the praise from running, as the page it belongs to is replaced in the next step.
        DoReact = false;
        // Called on the page and not through the fixture's show(), which would ask for the
        // deferred deletions while the field's key handler is still running.
        page.ShowText(QStringLiteral("Fertig"));
    };
    QPointer<RichEditWidget> field = only<RichEditWidget>();
    type(field, QStringLiteral("chat"));
    key(field, Qt::Key_Return);
    // The new page is complete as soon as Enter returns and no longer lists the old field, though
    // the widget itself still exists.
    EXPECT_EQ(page.Page().Runs[0].Text, QStringLiteral("Fertig"));
    EXPECT_EQ(page.Exercises().Tipp.Count(), 0);
    ASSERT_TRUE(field) << "not freed inside its own key handler";
    EXPECT_TRUE(field->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(field);
}

TEST_F(ExercisePageFixture, TheInputFieldWritesItsVariableAndEnterRaisesItsName)
{
    // Set before the markup is shown, because the field takes its first text from the variable.
    page.SetVariable(QStringLiteral("name"), QStringLiteral("Bob"));
    show(QStringLiteral("<INPUT COORDS=40,170,250 NAME=\"name\" MAXL=10>"));
    auto *field = only<InputFieldWidget>();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), QStringLiteral("Bob"));
    EXPECT_FALSE(field->isHidden());
    EXPECT_EQ(field->x(), 40);
    EXPECT_LE(field->y(), 170) << "grown about its middle to the height its frame needs";
    EXPECT_EQ(field->maxLength(), 10);
    field->clear();
    type(field, QStringLiteral("Rene"));
    // F1 turns the e before the caret into é without a typed character, so the variable has to
    // follow changes that do not come from typing.
    key(field, Qt::Key_F1);
    EXPECT_EQ(page.GetVariable(QStringLiteral("name")), QStringLiteral("René")) << "every change, F1 too";
    // Enter raises the field's NAME as the command, not the text in it; the text is found in the
    // variable of that name.
    key(field, Qt::Key_Return);
    EXPECT_TRUE(commands.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(commands, QStringList{"name"});
}

TEST_F(ExercisePageFixture, InputFieldCaseAndPassword)
{
    show(QStringLiteral("<INPUT COORDS=40,170,250 NAME=\"pw\" PASSWORD UPPER>"));
    auto *field = only<InputFieldWidget>();
    type(field, QStringLiteral("geheim"));
    // UPPER changes the text itself, so the variable gets capitals. PASSWORD changes only what is
    // displayed, and the variable keeps the readable text.
    EXPECT_EQ(page.GetVariable(QStringLiteral("pw")), QStringLiteral("GEHEIM"));
    EXPECT_EQ(field->echoMode(), QLineEdit::Password);
}

TEST_F(ExercisePageFixture, AButtonFollowsItsCommand)
{
    show(QStringLiteral("<BUTTON COORDS=310,166,120,26 CAPTION=\"Weiter\" HREF=\"§weiter\">"));
    auto *button = only<tXColorButton>();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->geometry(), QRect(310, 166, 120, 26));
    EXPECT_EQ(button->Caption(), QStringLiteral("Weiter"));
    mouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(button, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    // A click runs its command at once, without a turn of the event loop, unlike the posted result
    // of a field. The § in front of the HREF is not part of the command.
    EXPECT_EQ(commands, QStringList{"weiter"});
    // The old page's buttons may already be gone once the event loop has run.
    const QPointer<tXColorButton> kept(button);
    show(QStringLiteral("leer"));
    EXPECT_TRUE(kept.isNull() || kept->isHidden()) << "a new page hides the old page's buttons";
}

// Pages shown one after another without a turn of the event loop in between (a command that shows
// several, a game's or a presentation's loop, a modal dialog): each page's widgets go with it, so
// the page control holds those of one page however many it showed. A button whose own click loads
// the next page is still there until its click is over.
TEST_F(ExercisePageFixture, APageFreesItsWidgetsWithoutWaitingForTheEventLoop)
{
    const QString markup =
        QStringLiteral("<INPUT COORDS=40,170,250 NAME=\"pw\" PASSWORD> <A GAP LSG=\"chat\">chat</A> "
                       "<BUTTON COORDS=310,166,120,26 CAPTION=\"Fertig\" HREF=\"§fertig\">"
                       "<BUTTON COORDS=310,206,120,26 CAPTION=\"Weiter\" HREF=\"§weiter\">");
    // ShowText is called directly here, because the fixture's show() delivers the deferred
    // deletions and would hide widgets that pile up.
    page.ShowText(markup);
    // The first page gives the measure, including whatever the control keeps for itself. A single
    // widget left behind per page would make the count 50 higher after the loop.
    const qsizetype perPage = page.findChildren<QWidget *>().size();
    for (int n = 0; n < 50; ++n)
        page.ShowText(markup);
    EXPECT_EQ(page.findChildren<QWidget *>().size(), perPage);
    EXPECT_EQ(page.findChildren<InputFieldWidget *>().size(), 1);
    EXPECT_EQ(page.findChildren<tXColorButton *>().size(), 2);

    // The click that shows the next page: the button lives until its click returns, then goes.
    tXColorButton *clicked = page.findChildren<tXColorButton *>().first();
    // The handler runs inside the button's release event, so the button's own page is replaced
    // while its code is still on the stack.
    page.OnCommand = [this, &markup](TXPage *, const QString &) { page.ShowText(markup); };
    const QPointer<tXColorButton> kept(clicked);
    mouse(clicked, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    mouse(clicked, QEvent::MouseButtonRelease, QPoint(5, 5), Qt::NoButton);
    ASSERT_FALSE(kept.isNull()) << "freed while its own click still ran";
    EXPECT_TRUE(kept->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kept.isNull());
    EXPECT_EQ(page.findChildren<tXColorButton *>().size(), 2);
}

// The history keeps the pages going back reaches, not every page a long session showed.
TEST_F(ExercisePageFixture, TheHistoryKeepsTheLastPages)
{
    for (int n = 0; n < PageDocument::MaxHistory + 10; ++n)
        page.PushHistory(QStringLiteral("Z:\\kurs\\seite%1.htx").arg(n));
    // The loop pushes the numbers 0 to MaxHistory + 9, ten more than fit. The oldest ten, 0 to 9,
    // drop out at the front, so 10 is now first.
    ASSERT_EQ(page.Page().History.size(), PageDocument::MaxHistory);
    EXPECT_EQ(page.Page().History.first(), QStringLiteral("Z:\\kurs\\seite10.htx"));
    EXPECT_EQ(page.Page().History.last(),
              QStringLiteral("Z:\\kurs\\seite%1.htx").arg(PageDocument::MaxHistory + 9));
}

TEST_F(ExercisePageFixture, BlocksAreDraggedWithTheMouse)
{
    test::SeededRandom random(5);
    show(QStringLiteral("Der <A DRAG>Baum</A> ist gross.<KLOTZ Y=200 LEFT=300 NR=1>"));
    ExerciseLists &l = page.Exercises();
    ASSERT_EQ(l.Drag.BlockCount(), 1);
    // The places are read from the lists and not written as numbers, so the test does not depend
    // on where the page puts block and hole.
    const TRect block = l.Drag.Blocks[0].Rect;
    const TRect hole = l.Drag.Holes[0].Rect;
    const QPoint grab(block.Left + 10, block.Top + 5);
    mouse(&page, QEvent::MouseButtonPress, grab, Qt::LeftButton);
    ASSERT_TRUE(l.Dragging());
    // The block was grabbed at (10, 5) inside it, so this point would put its corner at (2, 1)
    // from the hole's corner. The position expected is the hole's corner exactly: a block this
    // near snaps in.
    mouse(&page, QEvent::MouseMove, QPoint(hole.Left + 12, hole.Top + 6), Qt::LeftButton);
    EXPECT_EQ(l.DragPosition(), hole.TopLeft());
    // The dragged block shows over the page, not in its buffer.
    const QImage shown = page.grab().toImage();
    EXPECT_EQ(shown.pixelColor(hole.Left + 1, hole.Top + 1), QColor(192, 192, 192));
    EXPECT_NE(shown.pixelColor(block.Left + 1, block.Top + 1), QColor(192, 192, 192));
    // Filling the last open hole solves the exercise. Without this the release would go on to the
    // praise.
    page.OnSolved = [](TXPage *, bool &DoReact) { DoReact = false; };
    mouse(&page, QEvent::MouseButtonRelease, QPoint(hole.Left + 12, hole.Top + 6), Qt::NoButton);
    EXPECT_FALSE(l.Dragging());
    EXPECT_EQ(drags, QStringList{"Baum"});
    EXPECT_EQ(l.Drag.OpenHoles(), 0);
}

TEST_F(ExercisePageFixture, ThePraiseShowsOverThePage)
{
    test::FakeClock clock;
    test::SeededRandom random(2);
    show(QStringLiteral("<BODY BGCOLOR=#0000ff>Text"));
    // While the praise runs, the page's paint event shows its frame.
    QImage during;
    QTimer look;
    // An interval of 0 fires on each turn of the event loop, so the look gets its chance while
    // ShowReaction is still running.
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        // Outside the praise nothing is kept, so an image in during proves that the timer ran in
        // the middle of it. Later frames overwrite earlier ones.
        if (page.Exercises().Animating())
            during = page.grab().toImage();
    });
    look.start();
    // Returns only when the praise is over, which is why the timer has to do the looking.
    page.ShowReaction(true, 100);
    look.stop();
    ASSERT_FALSE(during.isNull());
    EXPECT_EQ(during.pixelColor(2, 560), QColor(Qt::black));
    EXPECT_FALSE(page.Exercises().Animating());
    EXPECT_EQ(page.grab().toImage().pixelColor(2, 560), QColor(0, 0, 255)) << "the page again";
}

TEST_F(ExercisePageFixture, TheRecorderIsTheControlsAndHidesWithItsPage)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    show(QStringLiteral("<RECORDER C-REC=20,30,40,40 C-PLAY=80,30,40,40 MAX=6>"));
    TXRecorder *recorder = page.Page().Recorder;
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(recorder->Shown());
    EXPECT_EQ(recorder->RecRect(), QRect(20, 30, 40, 40));
    EXPECT_EQ(recorder->MaxSeconds(), 6);
    show(QStringLiteral("leer"));
    EXPECT_FALSE(recorder->Shown());
    EXPECT_EQ(page.Page().Recorder, recorder) << "made once for the control";
    EXPECT_EQ(recorder->State(), TBaseRec::Stopped);

    TXPage editor;
    // Set before the markup is shown, since the RECORDER tag is accepted or passed over while the
    // page is built.
    editor.WithRecorder = false;
    editor.ShowText(QStringLiteral("<RECORDER C-REC=20,30,40,40>"));
    EXPECT_EQ(editor.Page().Recorder, nullptr);
    EXPECT_TRUE(editor.Page().Links.Areas.empty()) << "a program without a recorder knows no RECORDER";
}
