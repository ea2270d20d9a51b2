// The main form's Las Vegas: the page command runs the game on the real page control, clicks and
// the space bar claim, Esc and closing the window end it on its highscore page.
#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/superlearningsupply.h"
#include "engine/xpage.h"
#include "platform/zlibstream.h"
#include "superlearning/vegas.h"
#include "tests/support/fake_clock.h"
#include "tests/support/image_probes.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/main.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The one entry "chat", always right (its alternatives have no meaning).
class OneTask : public SuperlearningSupply
{
public:
    // Registers itself as the global supply, so two of these must not overlap: the second would
    // replace the first, and whichever dies first clears the pointer for both.
    OneTask()
    {
        m_task.Vokabel.Vokabel = QStringLiteral("chat");
        m_task.Vokabel.Bedeutung[0] = QStringLiteral("Katze");
        m_task.Auswahl[0] = m_task.Vokabel;
        setSuperlearningSupply(this);
    }
    // The global holds a bare pointer to a stack object, so it is cleared before that object goes.
    ~OneTask() override { setSuperlearningSupply(nullptr); }
    void StartSuperlearningOrder() override {}
    bool NextSuperlearningPair(QString &, QString &, QString &) override { return false; }
    bool NextSuperlearningItem(QString &, QString &) override { return false; }
    bool FillChoices(int, bool) override { return true; }
    // Slot 0 holds the one task and every other slot answers null.
    const TVocAufgabe *Task(int Slot) const override { return Slot == 0 ? &m_task : nullptr; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return 1; }

private:
    TVocAufgabe m_task;
};

// Null both when no game is active and when the active one is no TVegas; the polling in the test
// relies on that.
TVegas *game()
{
    return dynamic_cast<TVegas *>(ActiveVegas);
}

// sendEvent delivers synchronously, so the event may live on the stack and its effect is there on
// return. The space bar also carries its text, as a real key press would.
void press(int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                    key == Qt::Key_Space ? QStringLiteral(" ") : QString());
    QCoreApplication::sendEvent(Main->XPage, &event);
}

void click()
{
    const QPointF at(400, 300);
    QMouseEvent down(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The last but one argument is the button state after the event: nothing is held any more once
    // the left button is up.
    QMouseEvent up(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Main->XPage, &down);
    QCoreApplication::sendEvent(Main->XPage, &up);
}

} // namespace

// PageCommand does not return until the game is over, so the player's part is a callback that
// keeps queueing itself and runs from the event loop inside that call. The checks after the call
// look at what the callback recorded and at the state the game left.
TEST(MainFormVegas, RunsOnThePageControl)
{
    struct Case
    {
        const char *name;
        std::function<void()> claim;
        std::function<void()> leave;
    } cases[] = {
        {"the space bar claims, Esc leaves", [] { press(Qt::Key_Space); }, [] { press(Qt::Key_Escape); }},
        {"a click claims, closing the window leaves", click,
         [] { EXPECT_FALSE(Main->FormClose()) << "the close is cancelled"; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        FakeClock clock;
        SeededRandom random(7);
        for (const char *page : {"intro.htx", "start.htx", "highscore.htx", "again.htx"})
            f.tmp.write(QStringLiteral("prog/hqor/vegas/") + QLatin1String(page),
                        zlib::deflate("<BODY BGCOLOR=#000000>Spiel"));
        f.tmp.write(QStringLiteral("prog/hqor/main.htx"), zlib::deflate("Bonjour"));
        f.tmp.write(QStringLiteral("prog/hqor/bye.htx"), zlib::deflate("Au revoir"));
        f.tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
        // Set before the form is built and the first page is loaded, as the page path is put
        // together from it.
        PageBaseDir = f.programDir();
        auto form = std::make_unique<TMain>();
        Main = form.get();
        OneTask task;
        Main->XPage->SetXFile(PageBaseDir + QStringLiteral("hqor\\vegas\\intro.htx"));

        // Once the first pair stands (its first drain), a frame is read and the pair claimed; after
        // the verdict the learner leaves.
        QImage frame;
        bool running = false;
        int scoreAtLeave = -1;
        bool started = false;
        // Each pass does at most one step and queues the next. The frame being null and
        // scoreAtLeave being negative serve as latches, so the claim and the leaving each happen
        // once although the callback runs many times.
        std::function<void()> play = [&] {
            TVegas *g = game();
            if (g) {
                started = true;
                running = PresentationRunning;
                // An energy of 99 marks the first drain. The copy is taken before the claim,
                // because the claim changes the page and the pixel checks need the undecided pair.
                if (frame.isNull() && g->Energy == 99) {
                    frame = Main->XPage->Buffer().copy();
                    c.claim();
                } else if (!frame.isNull() && g->Score == 1 && scoreAtLeave < 0) {
                    scoreAtLeave = g->Score;
                    c.leave();
                }
            }
            // Until the game has begun (the dispatcher may pump first) and while it runs.
            if (!started || ActiveVegas)
                QMetaObject::invokeMethod(Main, play, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(Main, play, Qt::QueuedConnection);
        Main->PageCommand(QStringLiteral("vegas"));

        EXPECT_TRUE(running);
        EXPECT_FALSE(PresentationRunning);
        EXPECT_EQ(ActiveVegas, nullptr);
        ASSERT_FALSE(frame.isNull());
        EXPECT_GT(test::pixelsUnlike(frame, TVegas::WordRect, Qt::white), 100)
            << "the word is drawn into the page's back buffer";
        EXPECT_EQ(frame.pixelColor(5, 35), QColor(Qt::white));
        EXPECT_EQ(frame.pixelColor(700, 552), QColor(2, 252, 0)) << "the energy bar";
        EXPECT_EQ(frame.pixelColor(400, 270), QColor(Qt::black)) << "the page between the texts";
        EXPECT_EQ(scoreAtLeave, 1) << "the claim was judged right";
        EXPECT_EQ(Main->XPage->XFile(), QStringLiteral("highscore.htx")) << "no farewell page";
        EXPECT_EQ(Main->XPage->GetVariable(QStringLiteral("highs1")), QStringLiteral("    100"));
        EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/hqor/vegas/LVF.x"))) << "the score was entered";
        // The form is destroyed while Main still points at it and the supply is still registered.
        // Its destruction also discards a play call still queued for it, which would otherwise
        // reach into locals of this round.
        form.reset();
        Main = nullptr;
    }
}
