/*
 * Drives TSuperFade tick by tick on a virtual clock and a fake sound card, so that durations,
 * texts, colours and the state of the recording can be compared exactly. A test usually sets up a
 * supply of entries and the options, builds the presentation with make(), then calls Super(),
 * directly or through tick(), once per timer tick. ScriptedHost stands in for the window and lets
 * a test sample frames or inject input in the middle of a step. Mode 1 fades a banner through nine
 * steps; mode 2 writes letters and then counts a wait down. A stop is a request that the tick
 * after it turns into a close, an order several tests depend on.
 */
#include "superlearning/superfade.h"
#include "superlearning/superfadeform.h"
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
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

using ScriptedSupply = qor::test::ScriptedSupply;

// The window: counts what the presentation asks of it; Messages runs while a step pumps events,
// as the keys, clicks and ticks of a real window would arrive.
class ScriptedHost : public SuperFadeHost
{
public:
    void Repaint() override { ++repaints; }
    void ProcessMessages() override
    {
        // Calling an empty std::function throws, so a test that sets no callback gets a pump that
        // does nothing.
        if (messages)
            messages();
    }
    void EnableTimer(bool On) override { timer = On; }
    void CloseForm() override { ++closes; }
    // Zeroing the key through the reference is the answer "already used"; the presentation then
    // must not treat it as a request to stop.
    void HandleHotKeys(int &Key) override
    {
        if (Key == consumedKey)
            Key = 0;
    }

    std::function<void()> messages;
    int repaints = 0;
    int closes = 0;
    bool timer = false;
    // No Qt key has the code -1, so by default each key comes back unconsumed.
    int consumedKey = -1;
};

// Settings at their defaults on a virtual clock and sound card, a seeded random source, one
// recording "a.wav" and the global sample player.
class SuperFadeTest : public test::PresentationTest
{
protected:
    // Sizes the presentation before showing it, because the tests expect buffers of the given size
    // as soon as this returns. The result keeps using the fixture's host, which outlives it when
    // the pointer is a local of the test body.
    std::unique_ptr<TSuperFade> make(int mode, int width = 320, int height = 240)
    {
        auto fade = std::make_unique<TSuperFade>(mode, host);
        fade->FormResize(width, height);
        fade->FormShow();
        return fade;
    }
    // One timer tick; answers how many virtual milliseconds the step took.
    int tick(TSuperFade &fade)
    {
        const quint32 before = clock.milliseconds();
        fade.Super();
        return int(clock.milliseconds() - before);
    }
    // Repacks a Qt pixel with red in the lowest byte and blue in the third, the layout of the
    // presentation's own colour numbers. 0x102030 therefore means blue 0x10, green 0x20, red 0x30,
    // and the result can be compared directly with DrawnBack or an option's colour.
    int pixel(const QImage &image, int x, int y) const
    {
        const QRgb c = image.pixel(x, y);
        return qRed(c) | qGreen(c) << 8 | qBlue(c) << 16;
    }

    ScriptedHost host;
};

TEST_F(SuperFadeTest, KlassikRunsNineStepsWordThenMeaningWithTheRecordingAtTheEndOfTheSecondFade)
{
    // The supply is not passed to the presentation; it serves entries by being alive. It is
    // declared before the presentation so that it is also destroyed after it.
    ScriptedSupply supply({{"maison", "Haus", recording}, {"chat", "Katze", ""}});
    SuperOptions->Alternate = true; // left over from an earlier presentation
    auto fade = make(1);
    EXPECT_TRUE(host.timer);
    // FadeStarted lives outside the object, so showing a new presentation has to leave it false
    // even after an earlier one ran. The first tick sets it.
    EXPECT_FALSE(FadeStarted);

    // One row per tick, with the state expected after that tick. Steps 0 to 6 take 1500 ms each,
    // 10500 ms for an entry; steps 7 and 8 take no time. The recording is prepared in step 0 but
    // starts when step 1 ends, so "prepared" turns false in the row where "playing" turns true.
    struct Expect
    {
        const char *name;
        QString text;
        int ms;
        bool prepared, playing;
    } steps[] = {
        {"0 word fades in, sound prepared", "{ maison }", 1500, true, false},
        {"1 second fade, then the word is spoken", "{ maison }", 1500, false, true},
        {"2 third fade", "{ maison }", 1500, false, false},
        {"3 text into background", "{ maison }", 1500, false, false},
        {"4 meaning without braces, no recording", "Haus", 1500, false, false},
        {"5 fade", "Haus", 1500, false, false},
        {"6 to black", "Haus", 1500, false, false},
        {"7 pause", "Haus", 0, false, false},
        {"8 back to the start", "Haus", 0, false, false},
        {"0 next entry", "{ chat }", 1500, false, false},
    };
    for (const Expect &e : steps) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(tick(*fade), e.ms);
        // Polls the player without letting sound time pass, so a recording started at the end of
        // the step is still seen playing.
        device.advance(0);
        player.Poll();
        EXPECT_EQ(fade->Text, e.text);
        EXPECT_EQ(player.Prepared(), e.prepared);
        EXPECT_EQ(player.Playing(), e.playing);
        EXPECT_TRUE(fade->Ready);
        EXPECT_TRUE(FadeStarted);
        // The first character of a row's name is the step number and selects the extra checks here
        // and below, so renaming a row can silently drop them.
        if (QString(e.name).startsWith("3")) {
            EXPECT_EQ(fade->CurrentText, fade->CurrentBack) << "the text dissolves into the background";
        }
        if (QString(e.name).startsWith("6")) {
            EXPECT_EQ(fade->CurrentText, 0);
            EXPECT_EQ(fade->CurrentBack, 0);
        }
        // Lets the recording run out before the next row, which expects silence although its text
        // is still the word.
        if (e.playing) {
            device.advance(500);
            player.Poll();
        }
    }
    // Ten ticks over nine steps end on step 0 again. The second entry has no recording, so the
    // player still names the first one's file.
    EXPECT_EQ(fade->Step, 0);
    EXPECT_EQ(player.FileName(), recording);
    EXPECT_EQ(host.closes, 0);
}

TEST_F(SuperFadeTest, KlassikFaktorSetsTheFadeDuration)
{
    // The factor is a percentage of speed that divides the 1500 ms: 1500 * 100 / 500 = 300, and
    // 1500 * 100 / 20 = 7500.
    struct Case
    {
        const char *name;
        int faktor, ms;
    } cases[] = {
        {"fastest", 500, 300},
        {"default", 100, 1500},
        {"slowest", 20, 7500},
        {"rounded to the nearest millisecond", 300, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSupply supply({{"un", "ein", ""}});
        SuperOptions->SetKlassikFaktor(c.faktor);
        auto fade = make(1);
        // Two ticks cover steps 0 and 1, so the factor has to apply to later fades as well as the
        // first.
        EXPECT_EQ(tick(*fade), c.ms);
        EXPECT_EQ(tick(*fade), c.ms);
    }
}

TEST_F(SuperFadeTest, FadeColoursFollowTheBlackWhiteAndBackgroundSwitches)
{
    struct Case
    {
        const char *name;
        bool blackWhite, noBackground;
    } cases[] = {
        {"colours", false, false},
        {"black and white", true, false},
        {"no background", false, true},
        {"black and white without background", true, true},
    };
    // Light needs all three channels at 128 or more, dark needs all three below. A text and a
    // background that pass these checks therefore differ in each channel.
    auto light = [](int c) { return (c & 0xFF) >= 128 && (c >> 8 & 0xFF) >= 128 && (c >> 16 & 0xFF) >= 128; };
    auto dark = [](int c) { return (c & 0xFF) < 128 && (c >> 8 & 0xFF) < 128 && (c >> 16 & 0xFF) < 128; };
    auto grey = [](int c) { return (c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16 & 0xFF); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SuperOptions->SetSchwarzWeiss(c.blackWhite);
        SuperOptions->SetOhneHintergrund(c.noBackground);
        SuperOptions->SetKlassikFaktor(500);
        TSuperFade fade(1, host);
        fade.FormResize(160, 120);
        fade.FormShow();
        // Fade() is called directly here, without Super(), so the text is set by hand and no
        // supply is needed.
        fade.Text = "x";
        bool anyColouredBack = false;
        // The colours are drawn at random, so each case repeats the pair of fades: kind 0 picks
        // new colours, kind 2 brings the text to the background colour.
        for (int i = 0; i < 20; ++i) {
            fade.Fade(0, 1500);
            if (c.blackWhite)
                EXPECT_EQ(fade.CurrentText, 0xFFFFFF);
            else
                EXPECT_TRUE(light(fade.CurrentText)) << Qt::hex << fade.CurrentText;
            if (c.noBackground)
                EXPECT_EQ(fade.CurrentBack, 0);
            else if (c.blackWhite)
                EXPECT_TRUE(grey(fade.CurrentBack) && dark(fade.CurrentBack)) << Qt::hex << fade.CurrentBack;
            else
                EXPECT_TRUE(dark(fade.CurrentBack)) << Qt::hex << fade.CurrentBack;
            // Black also passes as dark and grey. This flag makes the test fail if the background
            // stayed black in all 20 rounds although it is switched on.
            anyColouredBack = anyColouredBack || fade.CurrentBack != 0;
            fade.Fade(2, 1500);
            EXPECT_EQ(fade.CurrentText, fade.CurrentBack);
        }
        EXPECT_EQ(anyColouredBack, !c.noBackground);
        // The last case leaves both switches on, and the options are shared, so they are put back
        // here.
        SuperOptions->SetSchwarzWeiss(false);
        SuperOptions->SetOhneHintergrund(false);
    }
}

TEST_F(SuperFadeTest, TheBannerMovesBetweenColoursOnABlackScreen)
{
    ScriptedSupply supply({{"oui", "ja", ""}});
    auto fade = make(1, 200, 160);
    ASSERT_EQ(fade->Banner.size(), QSize(200, 40));
    // Frames seen while the first fade runs: their back colour moves from black to the target.
    QList<int> backs;
    // Takes one sample per message pump, that is, while the step is still running; after the tick
    // only the final colour would be left to see.
    host.messages = [&] { backs.append(fade->DrawnBack); };
    tick(*fade);
    // More than 50 samples in 1500 ms means a pump at least about every 30 ms on average, enough
    // for the smoothness check below to mean something.
    ASSERT_GT(backs.size(), 50);
    const int target = fade->CurrentBack;
    // Compares the red byte alone. The tolerance allows for a first sample taken when the fade has
    // already moved a little from black.
    EXPECT_LT(qAbs((backs.first() & 0xFF) - 0), 4) << "starts at black";
    EXPECT_LT(qAbs((backs.last() & 0xFF) - (target & 0xFF)), 4) << "ends near the target";
    for (int i = 1; i < backs.size(); ++i)
        EXPECT_LE(qAbs((backs[i] & 0xFF) - (backs[i - 1] & 0xFF)), 4) << "frame " << i;

    // The banner lies at BannerTop, in the colours of the last frame; the rest stays black.
    const int top = fade->BannerTop;
    EXPECT_GE(top, 0);
    // The largest top is 119, which puts the banner's last row at 119 + 39 = 158, inside the 160
    // rows.
    EXPECT_LE(top, 160 - 40 - 1);
    EXPECT_EQ(pixel(fade->Screen, 0, top), fade->DrawnBack);
    EXPECT_EQ(pixel(fade->Screen, 199, top + 39), fade->DrawnBack);
    // A failed EXPECT does not end the test, so the guards here and below keep the pixel reads
    // inside the image even if the banner lies at an edge or beyond.
    if (top > 0) {
        EXPECT_EQ(pixel(fade->Screen, 0, top - 1), 0);
    }
    if (top + 40 < 160) {
        EXPECT_EQ(pixel(fade->Screen, 0, top + 40), 0);
    }
    bool textDrawn = false;
    for (int x = 0; x < 200 && !textDrawn; ++x)
        textDrawn = pixel(fade->Screen, x, top + 20) != fade->DrawnBack;
    EXPECT_TRUE(textDrawn) << "the text crosses the banner's middle";
}

TEST_F(SuperFadeTest, AbgedrehtWritesLetterByLetterAndWaitsByTextLength)
{
    ScriptedSupply supply({{"maison", "das Haus", recording}});
    SuperOptions->SetMadness(1);
    SuperOptions->SetTarvikBGRColor(0x102030);
    SuperOptions->SetTarvikTXTColor(0xF0E0D0);
    auto fade = make(2);
    EXPECT_EQ(pixel(fade->Screen, 5, 5), 0x102030) << "the window takes its background colour";

    // Step 0: "{ maison }", ten characters, one each TextDelay (80 ms); spoken when complete.
    EXPECT_EQ(tick(*fade), 10 * 80);
    EXPECT_EQ(fade->Text, "{ maison }");
    EXPECT_EQ(fade->Letters.size(), 10);
    EXPECT_TRUE(player.Playing());
    // The wait is in milliseconds: 1000 + 400 = 1400 for the ten characters of "{ maison }".
    EXPECT_EQ(fade->Wait, 10 * 100 + (10 - 6) * 100);

    // Each tick takes 100 off the wait, and the tick that uses it up also runs the next step. A
    // wait of 1400 thus gives 13 ticks that change nothing and a 14th that acts; 800 gives 7, and
    // the meaning's 1000 + 800 = 1800 gives 17. Step -1 leaves no wait, so the word returns on the
    // very next tick.
    struct Expect
    {
        const char *name;
        int ticksBefore; // ticks that only count the wait down
        int step, wait;
        QString text;
    } steps[] = {
        {"1 clears", 13, 1, 8 * 100, ""},
        {"2 meaning", 7, 2, 10 * 100 + 8 * 100, "das Haus"},
        {"3 clears", 17, 3, 14 * 100, ""},
        {"4 back to the start", 13, -1, 0, ""},
        {"0 the word again", 0, 0, 10 * 100 + 4 * 100, "{ maison }"},
    };
    for (const Expect &e : steps) {
        SCOPED_TRACE(e.name);
        for (int i = 0; i < e.ticksBefore; ++i) {
            const int step = fade->Step;
            fade->Super();
            ASSERT_EQ(fade->Step, step) << "tick " << i;
        }
        fade->Super();
        EXPECT_EQ(fade->Step, e.step);
        EXPECT_EQ(fade->Wait, e.wait);
        EXPECT_EQ(fade->Text, e.text);
        // The clearing steps must repaint the whole window, so two opposite corners of the default
        // 320 x 240 are probed. Step -1 has an empty text too but is left out.
        if (e.text.isEmpty() && e.step > 0) {
            EXPECT_EQ(pixel(fade->Screen, 0, 0), 0x102030);
            EXPECT_EQ(pixel(fade->Screen, 319, 239), 0x102030);
        }
    }
}

TEST_F(SuperFadeTest, LettersStayOnScreenAndMadnessOneSetsThemSideBySide)
{
    struct Case
    {
        const char *name;
        int madness, width, height;
        QString text;
    } cases[] = {
        {"madness 1", 1, 640, 480, "{ la bibliothèque }"},
        {"madness 5", 5, 640, 480, "{ la bibliothèque municipale }"},
        {"madness 10, long text", 10, 320, 240, "{ " + QString(80, 'w') + " }"},
        {"window too small for a font size", 9, 40, 20, "{ abc }"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SuperOptions->SetMadness(c.madness);
        // With no delay per letter, the repeated rounds add no writing time.
        SuperOptions->SetTextDelay(0);
        TSuperFade fade(2, host);
        fade.FormResize(c.width, c.height);
        fade.FormShow();
        // The layout is random, so each text is drawn ten times. The letter count must match the
        // text each time, which also shows that a new round replaces the old letters instead of
        // adding to them.
        for (int round = 0; round < 10; ++round) {
            fade.Text = c.text;
            fade.DrawLetters();
            EXPECT_TRUE(fade.Ready);
            ASSERT_EQ(fade.Letters.size(), c.text.size());
            for (int i = 0; i < fade.Letters.size(); ++i) {
                const TSuperFade::Letter &l = fade.Letters[i];
                // A font needs a positive point size; the 40 x 20 window checks that scaling down
                // does not reach zero.
                EXPECT_GE(l.Size, 1);
                EXPECT_GE(l.X, 0) << i;
                if (c.madness == 1 && i > 0) {
                    const TSuperFade::Letter &before = fade.Letters[i - 1];
                    EXPECT_EQ(l.Family, fade.Letters[0].Family);
                    EXPECT_EQ(l.Size, fade.Letters[0].Size);
                    // Rebuilds the previous letter's font and measures it against Screen, so the
                    // width is computed at the resolution of the image the letters are drawn on.
                    QFont font(before.Family);
                    font.setPointSize(before.Size);
                    const int advance = QFontMetrics(font, &fade.Screen).horizontalAdvance(before.Char);
                    // Side by side, or a new line further left (the line moves down then).
                    if (l.X >= before.X)
                        EXPECT_EQ(l.X, before.X + advance) << "letter " << i;
                    else
                        EXPECT_GT(l.Y, before.Y) << "letter " << i;
                }
            }
        }
    }
}

TEST_F(SuperFadeTest, ClicksAndKeysEndThePresentationOnlyOnceItBegan)
{
    struct Case
    {
        const char *name;
        std::function<void(TSuperFade &)> input;
        bool beforeStartStops, afterStartStops;
    } cases[] = {
        {"click", [](TSuperFade &f) { f.ShutDown(); }, false, true},
        {"character key", [](TSuperFade &f) { f.FormKeyPress(); }, false, true},
        {"key the main form ignores",
         [](TSuperFade &f) {
             // The key has to be a variable because it is passed by reference and the host may
             // zero it. Escape comes back unchanged and so counts as a stop.
             int key = Qt::Key_Escape;
             f.FormKeyDown(key);
         },
         false, true},
        {"music key the main form uses",
         [](TSuperFade &f) {
             int key = Qt::Key_Up;
             f.FormKeyDown(key);
         },
         false, false},
    };
    host.consumedKey = Qt::Key_Up;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSupply supply({{"oui", "ja", ""}});
        host.closes = 0;
        auto fade = make(1);
        // Input before the first tick must be ignored, whichever kind it is.
        c.input(*fade);
        EXPECT_EQ(fade->StopRequested, c.beforeStartStops);
        tick(*fade);
        EXPECT_EQ(fade->Step, 0) << "the first step ran";

        // Input during a step: the step returns promptly and the next tick closes the window.
        int frames = 0;
        // The counter equals 20 once, so the input arrives a single time, well inside the second
        // fade.
        host.messages = [&] {
            if (++frames == 20)
                c.input(*fade);
        };
        const int ms = tick(*fade);
        // The callback refers to locals of this loop pass and must be gone before they are.
        host.messages = nullptr;
        EXPECT_EQ(fade->StopRequested, c.afterStartStops);
        if (c.afterStartStops) {
            // A full fade takes 1500 ms, so a step under 300 ms was cut short. It still leaves
            // Ready set and does not close the window itself; the following tick does that and
            // turns the timer off.
            EXPECT_LT(ms, 300);
            EXPECT_TRUE(fade->Ready);
            EXPECT_EQ(host.closes, 0);
            tick(*fade);
            EXPECT_EQ(host.closes, 1);
            EXPECT_TRUE(fade->Closing());
            EXPECT_FALSE(host.timer);
        } else {
            EXPECT_EQ(ms, 1500);
            tick(*fade);
            EXPECT_EQ(host.closes, 0);
        }
    }
}

TEST_F(SuperFadeTest, AStopBeforeTheTextIsCompleteDropsThePreparedRecording)
{
    struct Case
    {
        const char *name;
        int mode;
        int stepsBefore; // steps that run whole before the stop
        bool stopInsideStep;
    } cases[] = {
        {"klassisch: during the fade that ends with the word's recording", 1, 1, true},
        {"klassisch: between the word's first and second fade", 1, 0, false},
        {"klassisch: during the meaning's fade", 1, 4, true},
        {"abgedreht: while the word is written", 2, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fourth field gives the meaning a recording of its own, which the case that stops in
        // the meaning's fade relies on.
        ScriptedSupply supply({{"oui", "ja", recording, recording}});
        TSuperFade *running = nullptr;
        SuperOptions->SetTextDelay(80);
        auto fade = make(c.mode);
        running = fade.get();
        // Runs whole steps, uses up any wait and plays out what was started, so that the stop
        // meets just the recording of the step under test.
        for (int i = 0; i < c.stepsBefore; ++i) {
            fade->Super();
            while (fade->Wait > 0)
                fade->Super();
            device.advance(1000);
            player.Poll();
        }
        // With the player idle after steps 0 to 3, a recording found prepared in step 4 can only
        // be the meaning's.
        if (c.mode == 1 && c.stepsBefore == 4) {
            ASSERT_EQ(player.BusyCount(), 0);
        }
        if (c.stopInsideStep) {
            int frames = 0;
            host.messages = [&] {
                // Frames count only while a recording is prepared, so the stop falls on the third
                // such frame, before the recording is started.
                if (player.Prepared() && ++frames == 3)
                    running->Stop();
            };
            fade->Super();
            host.messages = nullptr;
        } else {
            fade->Super(); // step 0 prepares the word's recording
            ASSERT_TRUE(player.Prepared());
            fade->Stop();
        }
        EXPECT_TRUE(fade->StopRequested);
        fade->Super();
        EXPECT_EQ(host.closes, 1);
        host.closes = 0;
        EXPECT_FALSE(player.Prepared()) << "nothing is left waiting to be started";
        EXPECT_EQ(player.BusyCount(), 0);
        EXPECT_FALSE(player.Playing());
        fade.reset();
        // The player takes the next recording.
        player.Play(recording, true);
        EXPECT_TRUE(player.Playing());
        // Plays the recording out so that the next case starts with an idle player.
        device.advance(1000);
        player.Poll();
    }
}

TEST_F(SuperFadeTest, PresentationWithoutWordsOrRecordings)
{
    struct Case
    {
        const char *name;
        int mode;
    } cases[] = {{"klassisch", 1}, {"abgedreht", 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Nothing admitted: the presentation ends instead of showing empty braces.
            ScriptedSupply none({});
            host.closes = 0;
            auto fade = make(c.mode);
            tick(*fade);
            EXPECT_TRUE(fade->StopRequested);
            EXPECT_TRUE(fade->Letters.isEmpty());
            tick(*fade);
            EXPECT_EQ(host.closes, 1);
        }
        {
            // An empty recording plays nothing; the presentation goes on silently.
            ScriptedSupply silent({{"oui", "ja", ""}});
            SuperOptions->SetTextDelay(0);
            SuperOptions->SetFaktor(50);
            SuperOptions->SetKlassikFaktor(500);
            auto fade = make(c.mode, 160, 120);
            // In mode 1, sixty ticks reach step 0 seven times (ticks 1, 10, 19 and so on to 55).
            // Mode 2 spends ticks on waits, so the lower bound of 4 below serves both.
            for (int i = 0; i < 60; ++i) {
                fade->Super();
                EXPECT_EQ(player.BusyCount(), 0);
            }
            EXPECT_FALSE(fade->StopRequested);
            EXPECT_GE(silent.given, 4);
        }
    }
}

TEST_F(SuperFadeTest, AStoppedPresentationStartsAgainWithAWord)
{
    ScriptedSupply supply({{"un", "eins", ""}, {"deux", "zwei", ""}});
    SuperOptions->SetTextDelay(0);
    {
        auto fade = make(2);
        fade->Super();
        EXPECT_EQ(fade->Text, "{ un }");
        // The stop takes effect because a tick has already run; the next Super() then closes this
        // presentation before the second one is built.
        fade->ShutDown();
        fade->Super();
    }
    auto again = make(2);
    again->Super();
    // The same supply goes on to its second entry, and the new presentation opens with the word in
    // braces, not with a meaning left over from the first.
    EXPECT_EQ(again->Text, "{ deux }");
}

TEST_F(SuperFadeTest, TheWindowShowsTheBackBufferAndClosesOnlyThroughThePresentation)
{
    ScriptedSupply supply({{"oui", "ja", ""}});
    QList<int> hotKeys;
    // The form takes the hot key handler as a callback, which zeroes the key it uses just as
    // ScriptedHost does.
    SuperFadeForm form(1, [&](int &key) {
        hotKeys << key;
        if (key == Qt::Key_Up)
            key = 0;
    });
    form.resize(200, 160);
    form.show();
    TSuperFade &fade = form.Fade();
    EXPECT_TRUE(form.tmrSpeed().isActive());
    // The interval equals the 100 that a waiting tick takes off Wait, so waits given in
    // milliseconds last about that long in real time.
    EXPECT_EQ(form.tmrSpeed().interval(), 100);
    ASSERT_EQ(fade.Screen.size(), QSize(200, 160));
    // Ticks are called by hand rather than left to the timer, so the test decides exactly when a
    // step runs.
    fade.Super();
    EXPECT_EQ(fade.Text, "{ oui }");

    // The music's key goes to the main form and leaves the presentation running.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so its effects can be checked at once.
    QApplication::sendEvent(&form, &up);
    EXPECT_EQ(hotKeys, QList<int>({Qt::Key_Up}));
    EXPECT_FALSE(fade.StopRequested);

    // The window shows the back buffer: the banner in its colours, black elsewhere.
    const QImage shot = form.grab().toImage();
    const int y = fade.BannerTop + 1;
    EXPECT_EQ(shot.pixel(0, y), fade.Screen.pixel(0, y));
    EXPECT_EQ(pixel(shot, 0, y), fade.DrawnBack);

    // A close request only stops the presentation; its next tick closes the window.
    form.close();
    // The close event is refused, so the window stays visible until the presentation itself asks
    // for the close.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(fade.StopRequested);
    fade.Super();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.tmrSpeed().isActive());
}

TEST_F(SuperFadeTest, TheScreenSaverIsRefused)
{
    TSuperFade fade(1, host);
    // True means the command is swallowed. The codes are the Windows system commands for screen
    // saver, close and minimise; the answer does not depend on the presentation having been shown
    // or started.
    EXPECT_TRUE(fade.WMSysCommand(0xF140));
    EXPECT_FALSE(fade.WMSysCommand(0xF060)) << "close";
    EXPECT_FALSE(fade.WMSysCommand(0xF020)) << "minimise";
}

} // namespace
