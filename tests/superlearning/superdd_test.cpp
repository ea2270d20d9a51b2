/*
 * Checks the two background presentations, the typewriter TSuperDD and the letter board TAir,
 * against a fake page control under a virtual clock. A mode draws into its Work image and hands it
 * to FakeScreen, which keeps the last one so that tests can count its pixels, while OnFrame
 * reports the text on show. With words to show, Run goes on until Stop, so the tests call Stop
 * from a hook. Those hooks capture locals of the test, and where the screen serves several cases
 * its hooks are cleared after Run.
 */
#include "superlearning/air.h"
#include "superlearning/superdd.h"
#include "tests/superlearning/presentation_fixture.h"
#include "tests/superlearning/scripted_supply.h"

#include "coursedata/folders.h"
#include "coursedata/superlearningsupply.h"
#include "engine/music.h"
#include "engine/sampleplayer.h"
#include "platform/soundfile.h"
#include "superlearning/superoptions.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/image_probes.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QFontMetrics>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

using PairSupply = qor::test::ScriptedSupply;

// The reference for all pixel counts: ink is whatever differs from this colour, so the fake page
// has to be filled with exactly it.
const QColor kPageColour(0, 0, 128);

// The page control: a dark blue page of 400 x 300, white text; loading a page moves the folder.
class FakeScreen : public BackgroundScreen
{
public:
    FakeScreen()
    {
        buffer = QImage(400, 300, QImage::Format_RGB32);
        buffer.fill(kPageColour);
    }
    QString PageFolder() const override { return folder; }
    void SetPageFolder(const QString &Folder) override { folder = Folder; }
    void LoadPage(const QString &File) override
    {
        loads << File;
        // A load leaves the page folder somewhere else, so a test can tell whether the
        // presentation put the old one back when it ended.
        folder = QStringLiteral("C:\\loaded\\");
        // Loading a page pumps events, as the page control's does.
        if (onLoad)
            onLoad();
    }
    QSize ClientSize() const override { return buffer.size(); }
    const QImage &BackBuffer() const override { return buffer; }
    QRect DestArea() const override { return dest; }
    CanvasStyle Style() const override
    {
        CanvasStyle style;
        style.Font = QFont(QStringLiteral("DejaVu Sans"));
        style.Text = Qt::white;
        return style;
    }
    // Keeps the frame before it calls the hook, so the hook already sees the new image. QImage
    // shares its data until one side is painted on, so a kept frame does not change when Work is
    // drawn over later.
    void ShowWork(const QImage &Work, const QRect &Rect) override
    {
        shown = Work;
        if (onShow)
            onShow(Rect);
    }
    // The presentations come through here while they wait. Tests use it to let the sound play on
    // and to call Stop from inside a running presentation.
    void ProcessMessages() override
    {
        if (onMessages)
            onMessages();
    }
    void HideCursor(bool Hidden) override { cursorHidden = Hidden; }

    QImage buffer;
    QImage shown;
    QString folder = QStringLiteral("C:\\course\\hqor\\");
    QStringList loads;
    // The page's box for the text, x 50..349 and y 40..239. An empty rectangle stands for a page
    // without a box.
    QRect dest{50, 40, 300, 200};
    bool cursorHidden = false;
    std::function<void(const QRect &)> onShow;
    std::function<void()> onMessages;
    std::function<void()> onLoad;
};

// Pixels of the rectangle that are not the page's colour.
int ink(const QImage &image, const QRect &rect)
{
    return test::pixelsUnlike(image, rect, kPageColour);
}

// Left and right edge of the ink in the columns of the rectangle; -1 without ink.
std::pair<int, int> inkColumns(const QImage &image, const QRect &rect)
{
    int left = -1;
    int right = -1;
    for (int x = rect.left(); x <= rect.right(); ++x) {
        // Looks at one column at a time, one pixel wide. The first column with ink becomes the
        // left edge and the last one the right edge, both inclusive; gaps between them do not
        // matter.
        if (ink(image, QRect(x, rect.top(), 1, rect.height())) > 0) {
            if (left < 0)
                left = x;
            right = x;
        }
    }
    return {left, right};
}

// Settings at their defaults, the background folders in a temporary folder, a virtual clock and
// sound card, the global sample player with one recording.
class SuperDDTest : public test::PresentationTest
{
protected:
    // Three seconds of sound outlast the typing or rattling of the short meanings, so a test can
    // find the word's recording still playing at that point.
    SuperDDTest() : PresentationTest(3000)
    {
        tmp.makeFolder(QStringLiteral("SuperDD"));
        tmp.makeFolder(QStringLiteral("Air"));
        // The folders end in a separator, since a page's path is simply folder + name + ".htx".
        options->DDDir = tmp.path(QStringLiteral("SuperDD\\"));
        options->AirDir = tmp.path(QStringLiteral("Air\\"));
        options->DDPages = options->AirPages = QStringList{QStringLiteral("a"), QStringLiteral("b")};
        // An empty name means that no page is configured, and the mode picks from the list of
        // pages.
        options->DD.clear();
        options->Air.clear();
    }
    // The sound card plays on while the presentation waits.
    void pumpSound()
    {
        device.advance(10);
        player.Poll();
    }

    FakeScreen screen;
};

// --- the typewriter ----------------------------------------------------------------------------------

TEST_F(SuperDDTest, TypingShowsOneMoreLetterEveryCharDelayOnTheVirtualClock)
{
    struct Case
    {
        const char *name;
        int charDelay;
        QString text;
    } cases[] = {
        {"40 ms", 40, "maison"},
        {"210 ms", 210, "la voiture"},
        {"no delay types all at once", 0, "chat"},
        {"one letter", 100, "y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // TypeLine is called directly, without Run, so the background, the delay and the line
        // height it needs are set by hand.
        TSuperDD dd;
        dd.Page = &screen;
        dd.BackgroundChange();
        dd.CharDelay = c.charDelay;
        dd.LineHeight = QFontMetrics(dd.WorkFont()).height();
        const quint32 start = clock.milliseconds();
        QList<std::pair<int, QString>> frames;
        dd.OnFrame = [&](const QString &shown) { frames.append({int(clock.milliseconds() - start), shown}); };

        ASSERT_TRUE(dd.TypeLine(c.text, 60, 50));
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames.first().second, c.charDelay == 0 ? c.text : c.text.left(1))
            << "the first letter at once";
        EXPECT_EQ(frames.last().second, c.text);
        for (int i = 0; i < frames.size(); ++i) {
            const auto &[ms, shown] = frames[i];
            // The first letter stands at 0 ms and one more follows after each full delay: at 85 ms
            // with a delay of 40 it is 85 / 40 + 1 = 3 letters, "mai". Delay 0 is taken apart
            // because it would divide by zero.
            const int expected =
                c.charDelay == 0 ? int(c.text.size()) : std::min<int>(ms / c.charDelay + 1, c.text.size());
            EXPECT_EQ(shown, c.text.left(expected)) << "at " << ms << " ms";
            if (i > 0) {
                EXPECT_GE(ms - frames[i - 1].first, TSuperDD::TypeSliceMs) << "slices of at least 10 ms";
            }
        }
        // The last letter may be late by less than one slice. "maison" at 40 ms is due at 5 * 40 =
        // 200, so it must stand before 210. The 1 covers texts that are complete at once.
        EXPECT_LT(frames.last().first,
                  std::max(1, c.charDelay * int(c.text.size() - 1)) + TSuperDD::TypeSliceMs);
        const QFontMetrics metrics(dd.WorkFont());
        const QRect line(60, 50, metrics.horizontalAdvance(c.text), dd.LineHeight);
        EXPECT_GT(ink(screen.shown, line), 0);
        // Equal counts for the whole image and for the line mean that no pixel was drawn
        // elsewhere.
        EXPECT_EQ(ink(screen.shown, screen.shown.rect()), ink(screen.shown, line))
            << "nothing outside the line";
    }
}

// Runs the whole typewriter for one pair in different boxes. The hooks note the state at certain
// texts, the wipe ends the run, and the positions are read from the finished object.
TEST_F(SuperDDTest, TypewriterPlacesThePairInTheDestBoxSpeaksAndWipes)
{
    struct Case
    {
        const char *name;
        QRect dest;
        QString word, meaning;
    } cases[] = {
        {"inside the box", QRect(50, 40, 300, 200), "la maison", "das Haus"},
        {"meaning wider than the word", QRect(20, 20, 360, 260), "oui", "ja, gewiss doch"},
        {"pair wider than the box stays drawable", QRect(100, 100, 40, 30), "anticonstitutionnellement",
         "verfassungswidrig"},
        {"page without a DEST box: the whole page", QRect(), "le chat", "die Katze"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairSupply supply({{c.word, c.meaning, recording, recording}});
        screen.dest = c.dest;
        options->SetDDCharDelay(10);
        TSuperDD dd;
        dd.Page = &screen;
        bool wordSpokenBeforeMeaning = false;
        bool cursorHiddenWhileTyping = false;
        QImage typed;
        // The text on show tells the step: the meaning's first letter marks the moment when the
        // word's recording must be heard, and the whole meaning is the moment to keep the picture
        // with both lines.
        dd.OnFrame = [&](const QString &shown) {
            cursorHiddenWhileTyping = screen.cursorHidden;
            if (shown == c.meaning.left(1))
                wordSpokenBeforeMeaning = player.Playing();
            if (shown == c.meaning)
                typed = screen.shown;
        };
        screen.onMessages = [&] { pumpSound(); };
        screen.onShow = [&](const QRect &rect) {
            // The wipe is taken to be the first show of the whole work area after the meaning
            // stood complete. Without the test for a kept picture, a full-size show before the
            // typing would end the run too early.
            if (!typed.isNull() && rect == dd.Work.rect())
                dd.Stop(); // the wipe: one pair is enough
        };
        dd.Run();
        screen.onShow = nullptr;
        screen.onMessages = nullptr;

        const QRect area = c.dest.isEmpty() ? screen.buffer.rect() : c.dest;
        EXPECT_TRUE(cursorHiddenWhileTyping);
        EXPECT_FALSE(screen.cursorHidden);
        EXPECT_TRUE(wordSpokenBeforeMeaning);
        EXPECT_EQ(dd.MeaningY, dd.WordY + dd.LineHeight);
        EXPECT_EQ(dd.WordX, dd.MeaningX);
        EXPECT_GE(dd.WordX, area.left());
        EXPECT_GE(dd.WordY, area.top());
        // The right and lower limits hold only if the pair fits. In the 40 x 30 box it does not,
        // and there just the left and upper edges are kept, so that the text begins inside the
        // box.
        if (dd.TextWidth <= area.width()) {
            EXPECT_LE(dd.WordX + dd.TextWidth, area.left() + area.width());
        }
        if (2 * dd.LineHeight <= area.height()) {
            EXPECT_LE(dd.MeaningY + dd.LineHeight, area.top() + area.height());
        }
        const QFontMetrics metrics(dd.WorkFont());
        // The wider of the two lines sets the width, and both start at the same x. With "oui" and
        // "ja, gewiss doch" it is the meaning.
        EXPECT_EQ(dd.TextWidth,
                  std::max(metrics.horizontalAdvance(c.word), metrics.horizontalAdvance(c.meaning)));
        ASSERT_FALSE(typed.isNull());
        EXPECT_GT(ink(typed, QRect(dd.WordX, dd.WordY, dd.TextWidth, dd.LineHeight)), 0) << "the word";
        EXPECT_GT(ink(typed, QRect(dd.MeaningX, dd.MeaningY, dd.TextWidth, dd.LineHeight)), 0)
            << "the meaning";
        EXPECT_EQ(ink(screen.shown, screen.shown.rect()), 0) << "wiped";
        EXPECT_EQ(screen.folder, QStringLiteral("C:\\course\\hqor\\")) << "the page folder comes back";
        // Longer than the 3000 ms of a recording, so the next case starts with an idle player.
        device.advance(5000);
        player.Poll();
    }
}

// --- both modes ------------------------------------------------------------------------------------

std::unique_ptr<TBackgroundPresentation> makeMode(int mode)
{
    // Mode 4 is the typewriter; any other number gives the board, which the tables here call 5.
    if (mode == 4)
        return std::make_unique<TSuperDD>();
    return std::make_unique<TAir>();
}

// Stops each mode at one chosen step, from the hook that runs at that step, and then looks at what
// is left behind: no further frame, no held recording, a visible cursor and the old page folder.
TEST_F(SuperDDTest, StopAtAnyStepEndsWithoutFurtherTextAndDropsThePreparedSound)
{
    struct Case
    {
        const char *name;
        int mode;
        // Gets the text and the number of the frame, counted from 1. It is empty in the rows that
        // stop before any text, which is why it is tested before the call.
        std::function<bool(const QString &shown, int frame)> stopAt; // checked after every frame
        bool stopInFirstPause;
        bool stopWhileLoading = false; // the first background page
    } cases[] = {
        {"typewriter: while its first background page loads", 4, nullptr, false, true},
        {"board: while its first background page loads", 5, nullptr, false, true},
        {"typewriter: in the first pause", 4, nullptr, true},
        {"typewriter: while the word is typed", 4, [](const QString &s, int) { return s == "mai"; }, false},
        {"typewriter: when the meaning begins", 4, [](const QString &s, int) { return s == "H"; }, false},
        {"board: while the word rattles", 5, [](const QString &, int f) { return f == 3; }, false},
        {"board: when the meaning has settled", 5, [](const QString &s, int) { return s == "Haus"; }, false},
        {"board: while the word falls away", 5,
         [seenMeaning = false](const QString &s, int) mutable {
             // The lambda remembers across frames that the meaning has settled. Six characters
             // with a leading blank also occur while "maison" rattles in; only after "Haus" do
             // they mean that the word is falling away. Each row is run once, so the memory starts
             // out false.
             seenMeaning = seenMeaning || s == "Haus";
             return seenMeaning && s.size() == 6 && s.startsWith(' ');
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairSupply supply({{"maison", "Haus", recording, recording}});
        // A letter every 40 ms spans several typing slices, so the prefix "mai" gets frames of its
        // own and the stop can hit it.
        options->SetDDCharDelay(40);
        options->SetAirCharDelay(100);
        auto mode = makeMode(c.mode);
        mode->Page = &screen;
        int frames = 0;
        int framesAfterStop = 0;
        bool stopped = false;
        mode->OnFrame = [&](const QString &shown) {
            // Frames after the stop are only counted. Returning here keeps stopAt from being asked
            // again and Stop from being called twice.
            if (stopped) {
                ++framesAfterStop;
                return;
            }
            ++frames;
            if (c.stopAt && c.stopAt(shown, frames)) {
                stopped = true;
                mode->Stop();
            }
        };
        const quint32 start = clock.milliseconds();
        screen.onMessages = [&] {
            if (c.stopInFirstPause && !stopped) {
                stopped = true;
                mode->Stop();
            }
            // A stop that was lost fails the case below instead of running for ever.
            if (clock.milliseconds() - start > 120000)
                mode->Stop();
        };
        screen.onLoad = [&] {
            if (c.stopWhileLoading && !stopped) {
                stopped = true;
                mode->Stop();
            }
        };
        mode->Run();
        screen.onMessages = nullptr;
        screen.onLoad = nullptr;

        EXPECT_TRUE(stopped);
        EXPECT_EQ(framesAfterStop, 0) << "nothing more is typed or flipped";
        // Without any frame exactly when the stop came in the first pause or during the load; in
        // the other rows some text must have been seen.
        EXPECT_EQ(frames == 0, c.stopInFirstPause || c.stopWhileLoading);
        // Half of the hook's 120000 ms limit, so a run that was ended only by that limit fails
        // here.
        EXPECT_LT(clock.milliseconds() - start, 60000u);
        EXPECT_FALSE(player.Prepared()) << "a prepared recording is dropped";
        EXPECT_FALSE(screen.cursorHidden);
        EXPECT_EQ(screen.folder, QStringLiteral("C:\\course\\hqor\\"));
        device.advance(5000);
        player.Poll();
        EXPECT_EQ(player.BusyCount(), 0) << "the player takes the next recording";
    }
}

// No hook calls Stop in this test: with an empty supply Run has to set StopFlag and return by
// itself, before a letter is shown.
TEST_F(SuperDDTest, NoAdmittedWordsEndThePresentation)
{
    for (int modeNumber : {4, 5}) {
        SCOPED_TRACE(modeNumber);
        PairSupply supply({});
        auto mode = makeMode(modeNumber);
        mode->Page = &screen;
        int frames = 0;
        mode->OnFrame = [&](const QString &) { ++frames; };
        mode->Run();
        EXPECT_TRUE(mode->StopFlag);
        EXPECT_EQ(frames, 0);
        EXPECT_EQ(screen.folder, QStringLiteral("C:\\course\\hqor\\"));
        EXPECT_FALSE(screen.cursorHidden);
    }
}

TEST_F(SuperDDTest, BackgroundPagesChangeByTheirDelay)
{
    // Page "b" is only in the list and has no file. The screen notes the path and does not open
    // it, so such a load counts like any other.
    tmp.write(QStringLiteral("SuperDD/a.htx"), QByteArray("<body>"));
    tmp.write(QStringLiteral("Air/a.htx"), QByteArray("<body>"));
    struct Case
    {
        const char *name;
        int mode;
        int delaySeconds;
        QString configured;
        QStringList pages;
        // With a delay of one second and four pairs that each last longer, there is the first load
        // and about one more for each following pair, hence 3 to 4. With delay 0 only the first
        // load remains.
        int minLoads, maxLoads;
    } cases[] = {
        {"typewriter, delay 0: never changes", 4, 0, "", {"a", "b"}, 1, 1},
        {"board, delay 0: never changes", 5, 0, "", {"a", "b"}, 1, 1},
        {"typewriter, 1 s: changes to another page", 4, 1, "", {"a", "b"}, 3, 4},
        {"board, 1 s: changes to another page", 5, 1, "", {"a", "b"}, 3, 4},
        {"configured page: always that page", 4, 1, "a", {"a", "b"}, 3, 4},
        {"no background page at all", 4, 1, "", {}, 0, 0},
        {"board without a background page", 5, 1, "", {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PairSupply supply({{"maison", "Haus", ""}, {"chat", "Katze", ""}});
        // The screen lives through all cases, so the loads of the case before have to go.
        screen.loads.clear();
        options->SetDDBGRDelay(c.delaySeconds);
        options->SetAirBGRDelay(c.delaySeconds);
        options->SetAirCharDelay(50);
        options->SetDDCharDelay(10);
        // Both modes get the same settings, so a row needs only its mode number; the other mode's
        // values are not used.
        options->DD = options->Air = c.configured;
        options->DDPages = options->AirPages = c.pages;
        auto mode = makeMode(c.mode);
        mode->Page = &screen;
        // Four pairs, each longer than a second.
        screen.onMessages = [&] {
            // The supply counts words and meanings singly, so 8 items are four pairs. The stop
            // comes as soon as the fourth meaning has been handed out.
            if (supply.given >= 8)
                mode->Stop();
        };
        mode->Run();
        screen.onMessages = nullptr;
        EXPECT_GE(screen.loads.size(), c.minLoads);
        EXPECT_LE(screen.loads.size(), c.maxLoads);
        const QString folder = c.mode == 4 ? options->DDDir : options->AirDir;
        for (int i = 0; i < screen.loads.size(); ++i) {
            EXPECT_TRUE(screen.loads[i].startsWith(folder)) << screen.loads[i].toStdString();
            if (!c.configured.isEmpty()) {
                // A configured page wins over the list and is loaded again at each change, which
                // is why these rows expect as many loads as the changing ones.
                EXPECT_EQ(screen.loads[i], folder + c.configured + ".htx");
            } else if (i > 0) {
                EXPECT_NE(screen.loads[i], screen.loads[i - 1]) << "another page each time";
            }
        }
        EXPECT_EQ(screen.folder, QStringLiteral("C:\\course\\hqor\\"));
    }
}

// --- the board -------------------------------------------------------------------------------------

TEST_F(SuperDDTest, BoardCellsAreCentredOnTheBoxAndLettersOnTheirCells)
{
    struct Case
    {
        const char *name;
        QRect dest;
        QString text;
        int firstCell;
    } cases[] = {
        {"ten letters", QRect(0, 100, 400, 100), "IlItIlItIl", 100},
        {"three letters, box off centre", QRect(100, 50, 200, 100), "tIl", 170},
        {"odd width", QRect(1, 50, 301, 100), "IIIII", 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        screen.dest = c.dest;
        TAir air;
        air.Page = &screen;
        air.BackgroundChange();
        // SetColumns fills all cells of the board, also those behind the end of the text, so every
        // entry is compared and not just the first few.
        std::array<int, TAir::Cells> columns{};
        air.SetColumns(int(c.text.size()), columns);
        for (int i = 0; i < TAir::Cells; ++i)
            EXPECT_EQ(columns[size_t(i)], c.firstCell + TAir::CellWidth * i) << "cell " << i;
        air.DrawLine(c.text, 120, columns);
        const int height = QFontMetrics(air.WorkFont()).height();
        const int n = int(c.text.size());
        for (int i = 0; i < n; ++i) {
            // The texts use narrow letters, so their ink stays inside a cell and leaves a gap on
            // both sides to measure.
            const auto [left, right] =
                inkColumns(screen.shown, QRect(columns[size_t(i)], 120, TAir::CellWidth, height));
            ASSERT_GE(left, 0) << "cell " << i;
            const int before = left - columns[size_t(i)];
            const int after = columns[size_t(i)] + TAir::CellWidth - 1 - right;
            // The gaps to the left and right of the ink may differ by 3 pixels, since a glyph's
            // ink need not lie in the middle of its advance width.
            EXPECT_LE(std::abs(before - after), 3) << "cell " << i << " centred";
        }
        const QRect cells(c.firstCell, 120, n * TAir::CellWidth, height);
        EXPECT_EQ(ink(screen.shown, screen.shown.rect()), ink(screen.shown, cells))
            << "nothing outside the cells";
    }
}

// FlipIn shows changing letters until each cell holds its target, and FlipOut turns the cells to
// blanks. Both are judged by the recorded frames: how many there are and which characters they may
// contain.
TEST_F(SuperDDTest, FlipInRattlesToTheTargetAndFlipOutClearsTheLine)
{
    // The letters a cell may show on its way. "ü" and the digits are not among them, so chance
    // cannot bring those and only the timed fix can.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    struct Case
    {
        const char *name;
        QString text;
        int charDelay;
    } cases[] = {
        {"a word", "maison", 300},
        {"with blanks", "la grande maison", 200},
        {"umlauts and digits settle only by the fix", "Zürich 12", 100},
        {"no delay", "chat", 0},
        {"exactly 32 characters", QString(32, 'x'), 60},
        {"longer than the board is cut", "Donaudampfschifffahrtsgesellschaftskapitaen", 60},
        {"empty", "", 100},
        {"blanks only", "   ", 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TAir air;
        air.Page = &screen;
        air.BackgroundChange();
        air.CharDelay = c.charDelay;
        const QString target = c.text.left(TAir::Cells);
        const int n = int(target.size());
        QStringList frames;
        air.OnFrame = [&](const QString &shown) { frames << shown; };

        ASSERT_TRUE(air.FlipIn(c.text, 120, air.WordColumns));
        EXPECT_EQ(air.Shown, target);
        // A bound for one settled cell every CharDelay, with two cells and two frames per step to
        // spare. With delay 0 and "chat" it is 6 * 2 = 12 frames; for the empty text it still
        // leaves room for a step or two.
        const int bound = (n + 2) * (c.charDelay / TAir::FrameMs + 2);
        EXPECT_LE(frames.size(), bound) << "the fix settles a cell every CharDelay ms";
        for (const QString &f : frames) {
            ASSERT_EQ(f.size(), n);
            for (int i = 0; i < n; ++i)
                EXPECT_TRUE(f[i] == ' ' || f[i] == target[i] || letters.contains(f[i])) << f.toStdString();
        }

        // From here on only the frames of FlipOut are counted and compared.
        frames.clear();
        ASSERT_TRUE(air.FlipOut(120, air.WordColumns));
        // The line keeps its length and holds blanks; it does not become an empty string.
        EXPECT_EQ(air.Shown, QString(n, ' '));
        EXPECT_LE(frames.size(), bound);
        const int blankFrames = int(std::count(frames.begin(), frames.end(), QString(n, ' ')));
        // Once the line is blank, at most about one more step may pass. The delay of each
        // remaining cell is not waited out.
        EXPECT_LE(blankFrames, c.charDelay / TAir::FrameMs + 2)
            << "ends at the first clearing step on a blank line";
        for (int i = 1; i < frames.size(); ++i) {
            for (int j = 0; j < n; ++j) {
                if (frames[i - 1][j] == ' ') {
                    EXPECT_EQ(frames[i][j], ' ') << "a cleared cell stays clear";
                }
            }
        }
    }
}

TEST_F(SuperDDTest, BoardShowsWordAboveAndMeaningBelowTheMiddle)
{
    // The meaning has no recording, so any sound heard while it rattles is still the word's.
    PairSupply supply({{"maison", "Haus", recording}});
    screen.dest = QRect(0, 60, 400, 200);
    options->SetAirCharDelay(50);
    TAir air;
    air.Page = &screen;
    QStringList settled;
    // Each flag starts as the opposite of what is expected below, so a hook that never gets there
    // fails the test.
    bool preparedWhenWordSettled = false;
    bool playingWhenWordSettled = true;
    bool playingWhileMeaningRattles = false;
    air.OnFrame = [&](const QString &shown) {
        if ((shown == "maison" || shown == "Haus") && !settled.contains(shown)) {
            settled << shown;
            if (shown == "maison") {
                preparedWhenWordSettled = player.Prepared();
                playingWhenWordSettled = player.Playing();
            }
        }
        // "Haus" joins the list just above, so this no longer applies once it has settled. The
        // flag therefore holds the state in the last four-letter frame before that.
        if (settled.size() == 1 && shown.size() == 4)
            playingWhileMeaningRattles = player.Playing();
    };
    screen.onMessages = [&] {
        pumpSound();
        // Four blanks are the meaning's cleared line; the word's would be six. The run thus ends
        // only after the whole pair has been shown and has fallen away.
        if (settled.size() == 2 && air.Shown.trimmed().isEmpty() && air.Shown.size() == 4)
            air.Stop();
    };
    air.Run();
    EXPECT_EQ(settled, QStringList({"maison", "Haus"}));
    // The box runs from y 60 with height 200, so its middle is 160; the word's line starts 20
    // above it and the meaning's 20 below.
    EXPECT_EQ(air.WordY, 160 - 20);
    EXPECT_EQ(air.MeaningY, 160 + 20);
    // Each line is centred by its own length on x = 200: six cells of 20 take 60 to the left, four
    // take 40.
    EXPECT_EQ(air.WordColumns[0], 200 - 60);
    EXPECT_EQ(air.MeaningColumns[0], 200 - 40);
    EXPECT_TRUE(preparedWhenWordSettled);
    EXPECT_FALSE(playingWhenWordSettled) << "the word is spoken once it settled";
    EXPECT_TRUE(playingWhileMeaningRattles);
    EXPECT_TRUE(screen.loads.size() == 1);
}

} // namespace
