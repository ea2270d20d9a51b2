/*
 * Drives the techno show on a virtual clock and a fake sound card, one frame at a time, and looks
 * at the pixels, words and sounds that result. Constructing a TTechnoStyle reads the options,
 * ComposePictures turns the picture folder into Frames, and StartShow or Run begins the show, so
 * options and pictures must be in place before make(). Frame then changes or fades the picture in
 * Strip and places the word. The supply of words has to exist while the show runs, and the host's
 * Messages hook lets a test interrupt both loading and running.
 */
#include "superlearning/techno.h"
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

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

using ScriptedSupply = qor::test::ScriptedSupply;

// The page: Messages runs whenever the show pumps events, as the stop command would arrive.
class ScriptedHost : public TechnoHost
{
public:
    void ShowTarget(const QImage &) override { ++shown; }
    void ProcessMessages() override
    {
        // Most tests leave the hook empty, and calling an empty std::function throws.
        if (messages)
            messages();
    }
    void HideCursor(bool Hidden) override
    {
        // The final state alone could not tell "hidden and shown again" from "never hidden", so
        // the changes are counted too.
        hidden = Hidden;
        ++cursorChanges;
    }

    std::function<void()> messages;
    int shown = 0;
    bool hidden = false;
    int cursorChanges = 0;
};

QImage filled(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Settings at their defaults, a picture folder "techno\" of our own, a virtual clock and sound
// card, a seeded random source and one recording "a.wav".
class TechnoTest : public test::PresentationTest
{
protected:
    // The base fixture has already created the options here; pointing them at the test's own
    // folder must happen before a show is constructed.
    TechnoTest()
    {
        tmp.makeFolder(QStringLiteral("techno"));
        options->TechnoPhotoDir = tmp.path(QStringLiteral("techno\\"));
    }

    void picture(const QString &name, const QImage &image, const char *format = "BMP")
    {
        // A fatal assertion in a helper leaves just the helper, so the test itself would go on
        // after a failed save.
        ASSERT_TRUE(image.save(tmp.nativePath(QStringLiteral("techno/") + name), format));
    }
    // Three plain pictures of the strip's full size: red, green, blue.
    void threePictures()
    {
        picture("r.bmp", filled(800, 534, Qt::red));
        picture("g.bmp", filled(800, 534, Qt::green));
        picture("b.bmp", filled(800, 534, Qt::blue));
    }
    std::unique_ptr<TTechnoStyle> make()
    {
        auto techno = std::make_unique<TTechnoStyle>(host, filled(800, 572, Qt::black));
        // Composing belongs to make() because Frames stays empty without it. It also pumps the
        // host's messages, so a hook that uses the returned show must be set after make() has
        // returned.
        techno->ComposePictures();
        return techno;
    }
    // Run's start without its loop, so a test can step frame by frame.
    void begin(TTechnoStyle &techno) { techno.StartShow(); }
    QRgb stripPixel(const TTechnoStyle &techno, int x, int y) const
    {
        // The alpha byte is masked off so that colours compare as plain 0xRRGGBB.
        return techno.Strip.pixel(x, y) & 0xFFFFFF;
    }

    ScriptedHost host;
};

TEST_F(TechnoTest, PictureScanCountsJpegAndBitmapFilesOfAnyCaseInSubfoldersToo)
{
    struct Case
    {
        const char *name;
        QStringList files;
        int count;
    } cases[] = {
        {"none", {}, 0},
        {"other kinds only", {"a.png", "b.txt"}, 0},
        {"some", {"a.jpg", "b.bmp", "c.png"}, 2},
        {"upper case extensions", {"A.JPG", "b.Bmp"}, 2},
        {"subfolder", {"a.jpg", "sub/b.bmp"}, 2},
        {"only the preview still counts", {"vorschau.jpg"}, 1},
    };
    // Every row gets a folder of its own, since files of an earlier row would be counted again.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = QStringLiteral("scan%1").arg(n++);
        tmp.makeFolder(folder);
        // The content is a single letter: counting goes by extension and does not open the
        // pictures.
        for (const QString &f : c.files)
            tmp.write(folder + u'/' + f, "x");
        options->TechnoPhotoDir = tmp.path(folder + u'\\');
        TTechnoStyle techno(host, QImage());
        EXPECT_EQ(techno.PictureCount(), c.count);
    }
    options->TechnoPhotoDir.clear();
    EXPECT_EQ(TTechnoStyle(host, QImage()).PictureCount(), 0) << "no folder set";
}

// The expected numbers follow from three rules. Alpha is 255 * (100 - transparency) / 100 cut
// down, so 40 gives 153 and 99 gives 2. Speeds below 1 keep one step and wait (1 - speed) * 40 ms,
// so -23 waits 960; higher speeds raise FadeSteps and do not wait. FadeLength is Alpha / FadeSteps
// but at least 1: 153 / 5 gives 30, and 2 / 25 gives 1.
TEST_F(TechnoTest, SettingsGiveOpacityFadeStepsAndDelays)
{
    struct Case
    {
        const char *name;
        int transparency, speed;
        bool fadingSetting;
        int alpha;
        bool fading;
        int fadeSteps, stepDelay, fadeLength;
    } cases[] = {
        {"opaque, speed 0", 0, 0, true, 255, true, 1, 40, 255},
        {"slowest", 0, -23, true, 255, true, 1, 960, 255},
        {"fast", 40, 5, true, 153, true, 5, 0, 30},
        {"fully transparent: hard cuts", 100, 1, true, 0, false, 1, 0, 1},
        {"fading off", 0, 1, false, 255, false, 1, 0, 255},
        // More steps than opacity levels: a fade of at least one step, not a division by zero.
        {"more steps than levels", 99, 25, true, 2, true, 25, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        options->TechnoTransparenz = c.transparency;
        options->TechnoSpeed = c.speed;
        options->TechnoFading = c.fadingSetting;
        TTechnoStyle techno(host, QImage());
        EXPECT_EQ(techno.Alpha, c.alpha);
        EXPECT_EQ(techno.Fading, c.fading);
        EXPECT_EQ(techno.FadeSteps, c.fadeSteps);
        EXPECT_EQ(techno.StepDelay, c.stepDelay);
        EXPECT_EQ(techno.FadeLength, c.fadeLength);
        // A position equal to the length means that no fade is under way, which is the state a new
        // show starts in.
        EXPECT_EQ(techno.FadePos, techno.FadeLength);
    }
}

TEST_F(TechnoTest, CompositionCentresEachPictureOnTheBackgroundWithTheOpacity)
{
    // The border is taken off at top and bottom: 534 - 2 * 200 = 134.
    options->TechnoRand = 200;          // strip 800 x 134
    options->TechnoBGRColor = 0x0000FF; // blue, 0xRRGGBB
    // Centred on 800 x 134, this picture covers x 200 to 599 and the next one 300 to 499. So x 400
    // lies in both, x 210 in the first alone and the corner (5, 5) in neither.
    picture("a.bmp", filled(400, 100, Qt::red));
    picture("b.bmp", filled(200, 50, Qt::green));
    tmp.write(QStringLiteral("techno/broken.bmp"), "not a picture");
    picture("vorschau.jpg", filled(800, 534, Qt::white), "JPEG");
    struct Case
    {
        const char *name;
        int transparency;
        // When opaque, the corner is the black of the work bitmap and not the blue background; the
        // opacity applies to the whole bitmap, including the part around the picture.
        QRgb centre, edgeOfFirst, corner;
    } cases[] = {
        {"opaque", 0, 0x00FF00, 0xFF0000, 0x000000},
        {"fully transparent shows the background", 100, 0x0000FF, 0x0000FF, 0x0000FF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        options->TechnoTransparenz = c.transparency;
        auto techno = make();
        // The preview and the unreadable file are among the four counted, so PictureCount can
        // exceed the number of composed frames.
        ASSERT_EQ(techno->PictureCount(), 4);
        ASSERT_EQ(techno->Frames.Count(), 2) << "the preview and the broken file are skipped";
        const QImage &second = techno->Frames[1].Image();
        EXPECT_EQ(second.size(), QSize(800, 134));
        EXPECT_EQ(second.pixel(400, 67) & 0xFFFFFF, c.centre);
        // The work bitmap is not cleared: the first picture shows around the second.
        EXPECT_EQ(second.pixel(210, 67) & 0xFFFFFF, c.edgeOfFirst);
        EXPECT_EQ(second.pixel(5, 5) & 0xFFFFFF, c.corner);
        EXPECT_EQ(techno->Strip.size(), QSize(800, 134));
        // The progress bar ends full.
        EXPECT_EQ(techno->Target.pixel(517, 240) & 0xFFFFFF, 0x999999u);
        EXPECT_EQ(techno->Target.pixel(519, 240) & 0xFFFFFF, 0x000000u);
    }

    options->TechnoTransparenz = 50;
    auto half = make();
    // Half of red over half of blue: 255 * 50 / 100 is 127 or 128 depending on rounding, hence the
    // tolerance.
    const QRgb mixed = half->Frames[0].Image().pixel(400, 67);
    EXPECT_NEAR(qRed(mixed), 128, 3);
    EXPECT_NEAR(qBlue(mixed), 127, 3);
}

TEST_F(TechnoTest, HardCutsWaitForTheFrameDelayAndFadesStepOnTheClock)
{
    ScriptedSupply supply({{"maison", "Haus", ""}});
    threePictures();
    options->TechnoRand = 0;
    options->TechnoTransparenz = 0;

    options->TechnoFading = false;
    options->TechnoFrameDelay = 4000;
    auto cut = make();
    begin(*cut);
    struct CutStep
    {
        const char *name;
        int advance;
        // A cut needs strictly more than the delay. The first comes at 1000 + 3001 = 4001 ms,
        // measured from 0; at 8001 exactly 4000 have passed and nothing happens; at 8002 the
        // picture changes.
        bool changes;
    } cuts[] = {
        {"more than 4000 ms since 0", 3001, true}, // the clock started at 1000
        {"4000 ms later: not more than the delay", 4000, false},
        {"1 ms more", 1, true},
        {"at once", 0, false},
    };
    for (const CutStep &s : cuts) {
        SCOPED_TRACE(s.name);
        clock.advance(s.advance);
        const int before = cut->Current;
        cut->Frame();
        EXPECT_EQ(cut->Current != before, s.changes);
        EXPECT_EQ(stripPixel(*cut, 400, 100), cut->Frames[cut->Current].Image().pixel(400, 100) & 0xFFFFFF);
    }

    options->TechnoFading = true;
    options->TechnoSpeed = 0; // one step of 255 every 40 ms
    // The settings are read on construction, so switching from cuts to fades takes a new show.
    auto fade = make();
    begin(*fade);
    struct FadeStep
    {
        const char *name;
        // Advances add up between steps: 39 ms and then 1 ms make the 40 that one step needs.
        int advance, fadePos;
    } fades[] = {
        {"at once: no step", 0, 0},
        {"39 ms: no step", 39, 0},
        {"40 ms: a step", 1, 1},
        {"another 40 ms", 40, 2},
    };
    for (const FadeStep &s : fades) {
        SCOPED_TRACE(s.name);
        clock.advance(s.advance);
        fade->Frame();
        EXPECT_EQ(fade->FadePos, s.fadePos);
    }
    EXPECT_NE(fade->Current, fade->Previous);
    // Half-way the strip mixes the two pictures.
    while (fade->FadePos < 128) {
        clock.advance(40);
        fade->Frame();
    }
    const QRgb from = fade->Frames[fade->Previous].Image().pixel(400, 100);
    const QRgb to = fade->Frames[fade->Current].Image().pixel(400, 100);
    const QRgb mid = fade->Strip.pixel(400, 100);
    EXPECT_NEAR(qRed(mid), (qRed(from) + qRed(to)) / 2, 3);
    EXPECT_NEAR(qGreen(mid), (qGreen(from) + qGreen(to)) / 2, 3);
    EXPECT_NEAR(qBlue(mid), (qBlue(from) + qBlue(to)) / 2, 3);
}

TEST_F(TechnoTest, TheCornersBesideTheStripStayAsTheLoadingPageLeftThem)
{
    // A frame counter there was a developer's figure in the learner's picture.
    ScriptedSupply supply({{"maison", "Haus", ""}});
    threePictures();
    auto techno = make();
    begin(*techno);
    const int stripBottom = techno->Rand + TTechnoStyle::StripTop + techno->StripHeight();
    ASSERT_LT(stripBottom, 540);
    // 120 frames at 20 ms give 2.4 seconds of show, time enough for anything drawn outside the
    // strip to appear.
    for (int frame = 0; frame < 120; ++frame) {
        clock.advance(20);
        techno->Frame();
    }
    // Below the strip nothing but the loading page's black.
    EXPECT_EQ(test::pixelsUnlike(techno->Target, QRect(0, stripBottom, 800, 572 - stripBottom), Qt::black),
              0);
}

TEST_F(TechnoTest, OneComposedPictureStandsWithoutEndlessChoosing)
{
    ScriptedSupply supply({{"maison", "Haus", ""}});
    picture("a.bmp", filled(800, 534, Qt::red));
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fading" : "hard cuts");
        options->TechnoFading = fading;
        // No frame delay and the highest speed ask for a new picture as often as possible. With a
        // single frame there is no different one to choose, and a search for one would hang here
        // instead of failing.
        options->TechnoFrameDelay = 0;
        options->TechnoSpeed = 25;
        auto techno = make();
        begin(*techno);
        for (int i = 0; i < 30; ++i) {
            clock.advance(10);
            techno->Frame();
        }
        EXPECT_EQ(techno->Current, 0);
    }
}

// In standing mode word and meaning take turns in the same field, Word, and Meaning stays empty.
// Each text stands for the text delay of 3000 ms and each blank for half of it, 1500 ms.
TEST_F(TechnoTest, StandingWordsAlternateWithBlanksAndAreSpokenAtOnce)
{
    ScriptedSupply supply({{"maison", "Haus", recording, ""}, {"chat", "Katze", "", ""}});
    picture("a.bmp", filled(800, 534, Qt::red));
    options->TechnoScrolling = false;
    options->TechnoTextDelay = 3000;
    options->TechnoFading = false;
    options->TechnoTextColor = 0xFFFFFF;
    auto techno = make();
    begin(*techno);
    struct Step
    {
        const char *name;
        int advance;
        QString word;
        bool playing;
    } steps[] = {
        {"1000 ms: nothing yet", 0, "", false},
        {"3000 ms: the word, spoken", 2000, "maison", true},
        {"it stands 3 s", 2999, "maison", false},
        {"then a blank", 1, "", false},
        {"the blank lasts 1.5 s", 1499, "", false},
        {"the meaning", 1, "Haus", false},
        {"blank", 3000, "", false},
        {"next word", 1500, "chat", false},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        clock.advance(s.advance);
        techno->Frame();
        // Moving the device by 0 ms and polling lets the player take up a sound that the frame has
        // just asked for.
        device.advance(0);
        player.Poll();
        EXPECT_EQ(techno->Word, s.word);
        EXPECT_TRUE(techno->Meaning.isEmpty());
        // Only the row that expects speech is checked; the rows with false say nothing about the
        // player.
        if (s.playing) {
            EXPECT_TRUE(player.Playing());
        }
        if (!s.word.isEmpty()) {
            EXPECT_EQ(techno->TextY,
                      (techno->StripHeight() - QFontMetrics(techno->TextFont(36)).height()) / 2);
            // White text is written in the strip's middle.
            bool white = false;
            // The picture is plain red, so a pure white pixel in this area can come from the text
            // alone.
            for (int x = 300; x < 500 && !white; ++x)
                for (int y = techno->TextY; y < techno->TextY + 40 && !white; ++y)
                    white = (techno->Strip.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
            EXPECT_TRUE(white);
        }
    }
}

TEST_F(TechnoTest, ScrollingWordsRiseAPixelAFrameAndAreSpokenAtHalfHeight)
{
    picture("a.bmp", filled(800, 534, Qt::red));
    options->TechnoScrolling = true;
    options->TechnoFading = false;
    struct Case
    {
        const char *name;
        ScriptedSupply::Entry entry;
        bool meaningSpeaks;
    } cases[] = {
        {"the word's recording", {"maison", "Haus", "", ""}, false},
        {"the meaning's recording when the word has none", {"chat", "Katze", "", ""}, true},
    };
    // Exactly one of the two texts has a recording in each row, which shows which line triggers
    // the sound.
    cases[0].entry.recording = recording;
    cases[1].entry.meaningRecording = recording;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSupply supply({c.entry});
        auto techno = make();
        begin(*techno);
        // The clock is not advanced in this test: scrolling goes by frames, one pixel each, and
        // starts at the lowest row of the strip.
        techno->Frame();
        EXPECT_EQ(techno->Word, c.entry.word);
        EXPECT_EQ(techno->Meaning, c.entry.meaning);
        const int h = techno->StripHeight();
        EXPECT_EQ(techno->TextY, h - 1);
        EXPECT_TRUE(player.Prepared());
        // TextY is the word's line and the meaning runs LineGap below it. When the meaning speaks,
        // its line is at half height once TextY has reached h / 2 - LineGap.
        const int startAt = c.meaningSpeaks ? h / 2 - techno->LineGap : h / 2;
        while (techno->TextY > startAt + 1)
            techno->Frame();
        EXPECT_TRUE(player.Prepared()) << "not before its line reaches half height";
        techno->Frame();
        EXPECT_EQ(techno->TextY, startAt);
        EXPECT_TRUE(player.Playing());
        EXPECT_GT(techno->LineGap, QFontMetrics(techno->TextFont(36)).height());
        // The texts leave at the top, then the next entry enters from below.
        while (techno->TextY > -(2 * QFontMetrics(techno->TextFont(36)).height() + techno->LineGap))
            techno->Frame();
        techno->Frame();
        EXPECT_EQ(techno->TextY, h - 1);
        // The recording is played out so that the next row finds the player idle.
        device.advance(1000);
        player.Poll();
    }
}

TEST_F(TechnoTest, LongTextsShrinkInStepsOfTwoPointsUntilTheyKeepTheMargin)
{
    TTechnoStyle techno(host, QImage());
    struct Case
    {
        const char *name;
        QString text;
        bool shrinks;
    } cases[] = {
        {"short", "maison", false},
        {"long", "Donaudampfschifffahrtsgesellschaftskapitän", true},
        {"very long", QString(200, u'W'), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int points = techno.FittingPoints(c.text);
        EXPECT_EQ(points < 36, c.shrinks);
        EXPECT_EQ(points % 2, 0);
        // Text that is too wide even at 2 points is left at 2, so the margin check below has to
        // skip that size.
        EXPECT_GE(points, 2) << "the size never goes below the smallest";
        if (points > 2) {
            // A margin of 20 on either side of 800 pixels leaves 760 for the text.
            EXPECT_GE((800 - QFontMetrics(techno.TextFont(points)).horizontalAdvance(c.text)) / 2, 20);
        }
        if (c.shrinks && points < 36) {
            // One size larger would not have kept the margin.
            EXPECT_LT((800 - QFontMetrics(techno.TextFont(points + 2)).horizontalAdvance(c.text)) / 2, 20);
        }
    }
}

TEST_F(TechnoTest, StoppingEndsTheShowAndDropsAPreparedRecording)
{
    threePictures();
    options->TechnoScrolling = true;
    ScriptedSupply supply({{"maison", "Haus", recording}});

    auto techno = make();
    int frames = 0;
    // Run pumps once per frame, so the second call stops the show after its first full frame, when
    // the sound is prepared but its line has not reached half height.
    host.messages = [&] {
        if (++frames == 2)
            techno->Stop(); // between preparing the word's sound and starting it
    };
    techno->Run();
    EXPECT_EQ(techno->TotalFrames, 1);
    EXPECT_FALSE(player.Prepared()) << "the prepared sound is dropped";
    EXPECT_FALSE(player.Playing());
    EXPECT_FALSE(host.hidden) << "the cursor comes back";
    EXPECT_EQ(host.cursorChanges, 2);
    // A prepared recording that was left behind could block the player; playing another sound
    // shows that it does not.
    player.Play(recording, true);
    player.Poll();
    EXPECT_TRUE(player.Playing()) << "the player is free for other sounds";
    device.advance(1000);
    player.Poll();

    // A stop while the pictures load (the loading page's box) is kept: the show never begins.
    host.cursorChanges = 0;
    auto early = std::make_unique<TTechnoStyle>(host, filled(800, 572, Qt::black));
    // The hook now stops during ComposePictures, before Run is called. Run must honour that
    // earlier stop and not start afresh, so the cursor is not even hidden.
    host.messages = [&] { early->Stop(); };
    early->ComposePictures();
    early->Run();
    EXPECT_EQ(early->TotalFrames, 0);
    EXPECT_EQ(host.cursorChanges, 0);
}

TEST_F(TechnoTest, WithoutAdmittedWordsOrPicturesTheShowEndsByItself)
{
    struct Case
    {
        const char *name;
        bool scrolling, pictures;
    } cases[] = {
        {"scrolling, no words", true, true},
        {"standing, no words", false, true},
        {"only the preview: no frame composed", true, false},
    };
    ScriptedSupply supply({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The preview file is counted as a picture but never composed, so the last row reaches Run
        // with a picture count above zero and no frames.
        tmp.write(QStringLiteral("techno/vorschau.jpg"), "x");
        if (c.pictures)
            picture("a.bmp", filled(800, 534, Qt::red));
        options->TechnoScrolling = c.scrolling;
        options->TechnoTextDelay = 0;
        auto techno = make();
        EXPECT_EQ(techno->Frames.Count(), c.pictures ? 1 : 0);
        int pumped = 0;
        host.messages = [&] {
            // Should the show fail to end, this stops it and the check on pumped fails, instead of
            // the test running for ever.
            if (++pumped > 1000)
                techno->Stop(); // a guard: the show must end long before
        };
        techno->Run();
        EXPECT_LT(pumped, 1000);
        EXPECT_TRUE(techno->Word.isEmpty());
        // The hook refers to locals of this pass, and the next make() pumps messages, so it has to
        // be taken out first.
        host.messages = nullptr;
        // Without removing the bitmap, the row that wants just the preview would still find a
        // picture to compose.
        QFile::remove(tmp.nativePath(QStringLiteral("techno/a.bmp")));
    }
}

} // namespace
