/*
 * Plays short generated recordings through a player on a fake audio device and checks what was
 * heard, how many sounds count as busy and when the sound is closed again. The fixture writes two
 * files of different constant levels, so counting samples of a level tells which file played and
 * for how long. Time passes only when a test advances the device; the player then has to be
 * polled, by hand or by its own timer, to notice the end.
 */
#include "engine/mcicommand.h"
#include "engine/sampleplayer.h"
#include "platform/soundfile.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QEventLoop>
#include <gtest/gtest.h>

using namespace qor;

namespace {

class SamplePlayerTest : public testing::Test
{
protected:
    SamplePlayerTest()
    {
        a = sound("a.wav", 300, 1000);
        b = sound("b.wav", 200, 2000);
        folder.write("noise.wav", "kein Klang");
    }
    // A recording of constant level, so that what was heard tells which one played.
    QString sound(const QString &name, int ms, qint16 level)
    {
        audio::Sound s;
        s.format = {22050, 1};
        s.samples = QList<qint16>(audio::msToFrames(ms, 22050), level);
        audio::writeWaveFile(folder.path(name), s);
        return folder.path(name);
    }
    // Frames heard at a level.
    qsizetype heard(qint16 level) const { return device.played().count(level) / 2; }
    // The order matters: the device first plays the time away, then the poll lets the player see
    // that the sound has ended and close it.
    void runFor(int ms)
    {
        device.advance(ms);
        player.Poll();
    }

    test::FakeClock clock;
    test::FakeAudio device;
    test::ScriptedUi ui;
    test::TempFolder folder;
    QString a, b;
    // Declared last, so it is destroyed first, while the device and the folder it plays from still
    // exist.
    TSamplePlayer player;
};

TEST_F(SamplePlayerTest, OneSoundAtATime)
{
    player.Play(a, true);
    EXPECT_EQ(player.BusyCount(), 1);
    EXPECT_TRUE(player.Playing());
    player.Play(b, true);
    EXPECT_EQ(player.FileName(), a) << "a second request while one plays is ignored";
    runFor(200);
    EXPECT_EQ(player.BusyCount(), 1);
    runFor(200);
    EXPECT_EQ(player.BusyCount(), 0);
    // 300 ms give 13230 frames, so the output runs at 44100 frames a second although the file
    // holds 22050; heard() halves the count because a frame is two samples.
    EXPECT_EQ(heard(1000), 13230);
    EXPECT_EQ(heard(2000), 0);
    EXPECT_EQ(MciCommand("status klang mode", true), "Error263") << "closed after the sound";

    player.Play(b, true);
    runFor(300);
    EXPECT_EQ(player.BusyCount(), 0);
    EXPECT_EQ(heard(2000), 8820);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SamplePlayerTest, RequestsThatCannotPlayLeaveItReady)
{
    struct Case
    {
        const char *name;
        QString file;
        bool output;
    } cases[] = {
        {"empty name", "", true},
        {"missing file", folder.path("fehlt.wav"), true},
        {"not a sound", folder.path("noise.wav"), true},
        {"no output device", a, false},
    };
    // One player serves all cases, so a failed request that left it busy would also block the
    // request for b after it. The 300 ms outlast the 200 ms of b, which leaves the player idle for
    // the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        device.setOutputAvailable(c.output);
        player.Play(c.file, true);
        EXPECT_EQ(player.BusyCount(), 0);
        device.setOutputAvailable(true);
        player.Play(b, true);
        EXPECT_EQ(player.BusyCount(), 1) << "the next request is accepted";
        runFor(300);
        EXPECT_EQ(player.BusyCount(), 0);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << "the player never reports";
}

TEST_F(SamplePlayerTest, PreparedSoundStartsOnResumeOnce)
{
    player.Play(a, false);
    EXPECT_TRUE(player.Prepared());
    runFor(1000);
    EXPECT_EQ(player.BusyCount(), 1) << "without Resume it waits";
    EXPECT_EQ(heard(1000), 0);
    player.Play(b, true);
    EXPECT_EQ(player.FileName(), a);

    player.Resume();
    // The second Resume must not start the sound again, or more than 13230 frames would be heard.
    player.Resume();
    runFor(500);
    EXPECT_EQ(player.BusyCount(), 0);
    EXPECT_EQ(heard(1000), 13230) << "played once";
    player.Resume();
    runFor(500);
    EXPECT_EQ(heard(1000), 13230) << "a Resume with nothing prepared does nothing";

    // A Resume straight after the prepare is never lost.
    player.Play(b, false);
    player.Resume();
    EXPECT_TRUE(player.Playing());
    runFor(500);
    EXPECT_EQ(heard(2000), 8820);
}

TEST_F(SamplePlayerTest, CancelDropsOnlyAPreparedSound)
{
    player.Play(a, false);
    player.Cancel();
    EXPECT_EQ(player.BusyCount(), 0);
    player.Resume();
    runFor(500);
    EXPECT_EQ(heard(1000), 0);

    player.Play(b, true);
    player.Cancel();
    EXPECT_TRUE(player.Playing()) << "a playing sound plays to its end";
    runFor(300);
    EXPECT_EQ(heard(2000), 8820);
}

TEST_F(SamplePlayerTest, TimerNoticesTheEndAndDestructionCloses)
{
    player.Play(a, true);
    // No Poll here: the device has finished the sound, but only the player's timer, run by the
    // event loop for three intervals, can notice it.
    device.advance(1000);
    QEventLoop loop;
    QTimer::singleShot(3 * TSamplePlayer::PollInterval, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(player.BusyCount(), 0);

    auto other = std::make_unique<TSamplePlayer>();
    other->Play(a, true);
    EXPECT_TRUE(device.outputOpen());
    other.reset();
    EXPECT_FALSE(device.outputOpen()) << "the sound stops with its player";
    EXPECT_EQ(MciCommand("status klang mode", true), "Error263");
}

} // namespace
