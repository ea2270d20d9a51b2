#include "engine/baserec.h"
#include "engine/mcicommand.h"
#include "engine/xrecorder.h"
#include "platform/mci.h"
#include "platform/uiservices.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

class RecorderTest : public testing::Test
{
protected:
    // Ticks of the polling timer, each after its interval, until the recorder stops polling or the
    // time is up; answers the milliseconds that passed.
    int pollUntilQuiet(TBaseRec &rec, int limitMs = 20000)
    {
        int passed = 0;
        while (rec.PollInterval() > 0 && passed < limitMs) {
            device.advance(rec.PollInterval());
            passed += rec.PollInterval();
            rec.Poll();
        }
        return passed;
    }

    test::FakeClock clock;
    test::FakeAudio device;
    test::ScriptedUi ui;
};

TEST_F(RecorderTest, StateTable)
{
    TBaseRec rec;
    QList<int> changes;
    rec.OnStateChange = [&](TBaseRec *sender) {
        EXPECT_EQ(sender, &rec);
        changes.append(sender->State());
    };
    EXPECT_EQ(rec.State(), TBaseRec::Idle);
    EXPECT_EQ(rec.PollInterval(), 0);

    struct Step
    {
        const char *name;
        std::function<void()> action;
        int state;
        int interval;
    } steps[] = {
        {"record", [&] { rec.StartRecording(); }, TBaseRec::Recording, 100},
        {"still recording after 1.5 s",
         [&] {
             device.advance(1500);
             rec.Poll();
         },
         TBaseRec::Recording, 100},
        {"stop", [&] { rec.Stop(); }, TBaseRec::Stopped, 100},
        {"the next tick sees the device stopped",
         [&] {
             device.advance(100);
             rec.Poll();
         },
         TBaseRec::Stopped, 0},
        {"play", [&] { rec.StartPlaying(); }, TBaseRec::Playing, 50},
        {"still playing",
         [&] {
             device.advance(1000);
             rec.Poll();
         },
         TBaseRec::Playing, 50},
        {"the take ends",
         [&] {
             device.advance(600);
             rec.Poll();
         },
         TBaseRec::Stopped, 0},
        {"play again", [&] { rec.StartPlaying(); }, TBaseRec::Playing, 50},
        {"record while playing", [&] { rec.StartRecording(); }, TBaseRec::Recording, 100},
        {"stop", [&] { rec.Stop(); }, TBaseRec::Stopped, 100},
    };
    QList<int> expected;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        int before = rec.State();
        s.action();
        EXPECT_EQ(rec.State(), s.state);
        EXPECT_EQ(rec.PollInterval(), s.interval);
        if (s.state != before)
            expected.append(s.state);
    }
    EXPECT_EQ(changes, expected) << "one notice per change of state";
    EXPECT_EQ(MciCommand("status test length", true), "0") << "recording again began a fresh take";
    EXPECT_EQ(device.captureFormat(), (audio::Format{44100, 1}));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(RecorderTest, RecordingStopsAtTheFirstTickAfterTheMaximum)
{
    struct Case
    {
        int set;
        int maximum;
    } cases[] = {{0, 4}, {-3, 4}, {21, 4}, {1, 1}, {19, 19}, {20, 20}};
    TBaseRec rec;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        rec.SetMaxSeconds(c.set);
        EXPECT_EQ(rec.MaxSeconds(), c.maximum);
        rec.StartRecording();
        EXPECT_EQ(pollUntilQuiet(rec), c.maximum * 1000);
        EXPECT_EQ(rec.State(), TBaseRec::Stopped);
        EXPECT_EQ(MciCommand("status test length", true), QString::number(c.maximum * 1000));
    }
}

TEST_F(RecorderTest, FailuresLeaveItStopped)
{
    TBaseRec rec;
    device.setCaptureAvailable(false);
    rec.StartRecording();
    EXPECT_EQ(rec.State(), TBaseRec::Stopped) << "a failed record does not count as recording";
    EXPECT_EQ(rec.PollInterval(), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, mci::errorText(mci::WaveInputsUnsuitable));
    EXPECT_EQ(ui.messages()[0].caption, "*qor");
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);

    device.setOutputAvailable(false);
    rec.StartPlaying();
    EXPECT_EQ(rec.State(), TBaseRec::Stopped);
    EXPECT_EQ(ui.messages().size(), 2);

    // A position query that fails ends the polling without a word.
    device.setCaptureAvailable(true);
    rec.StartRecording();
    SilentMci("close test");
    rec.Poll();
    EXPECT_EQ(rec.PollInterval(), 0);
    EXPECT_EQ(rec.State(), TBaseRec::Recording);
    EXPECT_EQ(ui.messages().size(), 2);
}

class XRecorderTest : public RecorderTest
{
protected:
    XRecorderTest() : buffer(120, 60, QImage::Format_RGB32)
    {
        buffer.fill(Qt::black);
        const std::pair<const char *, QColor> pictures[] = {{"rec0.bmp", Qt::red},
                                                            {"rec1.bmp", Qt::green},
                                                            {"play0.bmp", Qt::blue},
                                                            {"play1.bmp", Qt::yellow}};
        for (const auto &[name, colour] : pictures) {
            QImage picture(10, 10, QImage::Format_RGB32);
            picture.fill(colour);
            folder.makeFolder("knoepfe");
            picture.save(folder.nativePath(QStringLiteral("knoepfe/") + name), "BMP");
        }
    }
    QColor at(int x, int y) const { return buffer.pixelColor(x, y); }

    test::TempFolder folder;
    QImage buffer;
    QList<QRect> copied;
};

TEST_F(XRecorderTest, DrawsItsStateIntoThePage)
{
    TXRecorder rec;
    rec.SetCanvas(&buffer, [&](const QRect &r) { copied.append(r); });
    const QRect recRect(10, 10, 40, 30), playRect(60, 10, 40, 30);
    rec.SetRects(recRect, playRect);
    rec.SetColor(Qt::white);
    rec.SetFolder(folder.path("knoepfe"));
    rec.Draw(true);
    EXPECT_EQ(at(30, 25), QColor(Qt::black)) << "nothing while not shown";

    rec.SetShown(true);
    EXPECT_TRUE(copied.isEmpty()) << "becoming shown draws without copying";
    struct Probe
    {
        const char *name;
        std::function<void()> action;
        QColor rec, play;
    } probes[] = {
        {"idle", [] {}, Qt::red, Qt::blue},
        {"recording", [&] { rec.StartRecording(); }, Qt::green, Qt::blue},
        {"playing", [&] { rec.StartPlaying(); }, Qt::red, Qt::yellow},
        {"stopped", [&] { rec.Stop(); }, Qt::red, Qt::blue},
    };
    for (const Probe &p : probes) {
        SCOPED_TRACE(p.name);
        copied.clear();
        p.action();
        // Pictures centred: left = (10 + 50 - 10) div 2 = 25, top = (10 + 40 - 10) div 2 = 20.
        EXPECT_EQ(at(25, 20), p.rec);
        EXPECT_EQ(at(34, 29), p.rec);
        EXPECT_EQ(at(24, 20), QColor(Qt::white));
        EXPECT_EQ(at(75, 20), p.play);
        EXPECT_EQ(at(11, 11), QColor(Qt::white));
        EXPECT_EQ(at(5, 5), QColor(Qt::black)) << "nothing outside the buttons";
        if (std::string(p.name) != "idle") {
            EXPECT_EQ(copied, (QList<QRect>{recRect, playRect}));
        }
    }

    // A folder without the pictures leaves plain buttons; the folder is kept all the same.
    rec.SetFolder(folder.path("fehlt"));
    EXPECT_EQ(rec.Folder(), folder.path("fehlt"));
    rec.Draw(false);
    EXPECT_EQ(at(30, 25), QColor(Qt::white));

    int notices = 0;
    rec.OnStateChange = [&](TBaseRec *) { ++notices; };
    rec.SetShown(false);
    rec.StartRecording();
    EXPECT_EQ(notices, 1) << "a hidden recorder still notifies";
}

} // namespace
