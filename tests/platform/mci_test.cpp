/*
 * Exercises the sound command strings and PlaySoundA against a fake audio device, with a fake
 * clock so that time passes on demand. MciTest holds the clock, the device and a temporary folder,
 * and its send() folds error number and reply into one comparable string. The usual course is to
 * open a device under an alias, let time pass with device.advance(), then ask for mode, position
 * or length and compare the samples that reached the output. State lives under the alias until it
 * is closed, so the order of the commands matters. The thread test runs in real time instead, with
 * several senders sharing one device.
 */
#include "platform/mci.h"
#include "platform/soundfile.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <atomic>
#include <thread>

using namespace qor;

namespace {

// A sound of the given length whose samples are never 0, so that the played part stands out.
audio::Sound pattern(int ms, audio::Format format)
{
    audio::Sound s;
    s.format = format;
    qint64 frames = audio::msToFrames(ms, format.rate);
    // Samples are interleaved, one frame after the other. The values run from 100 to 20099, which
    // fits qint16, and the 1000 added for the second channel makes swapped sides show: frame 0 in
    // stereo is 100, 1100 and frame 1 is 137, 1137.
    for (qint64 i = 0; i < frames; ++i)
        for (int c = 0; c < format.channels; ++c)
            s.samples.append(qint16(100 + (i * 37 + c * 1000) % 20000));
    return s;
}

// Gives the samples a mono sound should have on a stereo output: each one doubled, so 100, 137
// becomes 100, 100, 137, 137.
QList<qint16> toStereo(const QList<qint16> &mono)
{
    QList<qint16> out;
    for (qint16 s : mono)
        out << s << s;
    return out;
}

class MciTest : public testing::Test
{
protected:
    // Runs a command and answers its reply, or "Error" and the number.
    QString send(const QString &command)
    {
        // The reply is dropped when there is an error, so a test that expects "" also proves that
        // the command succeeded. The number is spelled out: an alias that is not open gives
        // "Error263", the value of mci::InvalidDeviceName.
        QString reply;
        int error = mci::sendString(command, &reply);
        return error ? QStringLiteral("Error%1").arg(error) : reply;
    }
    // Writes the pattern sound into the test's folder and returns its full path, ready to be
    // quoted in an open command. Two calls with the same name in one test would refer to the same
    // file.
    QString wave(const QString &name, int ms, audio::Format format = {44100, 1})
    {
        QString file = folder.path(name);
        audio::writeWaveFile(file, pattern(ms, format));
        return file;
    }

    // Members are built in this order and destroyed in reverse, so the fake clock is in place
    // before the device exists and is still there when the device goes.
    test::FakeClock clock;
    test::FakeAudio device;
    test::TempFolder folder;
};

TEST_F(MciTest, RecordsStopsAndPlaysBackATake)
{
    // The recorder's own sequence of commands.
    bool ok = false;
    // A failed open would reply "Error" and a number, which toInt cannot parse, so ok stays false
    // for it.
    send("open new type waveaudio alias test").toInt(&ok);
    EXPECT_TRUE(ok) << "open answers the device id";
    // The figures have to agree with one another: 1 channel of 16 bits makes an alignment of 2
    // bytes, and 44100 frames of 2 bytes make 88200 bytes per second.
    EXPECT_EQ(send("set test bitspersample 16 channels 1 alignment 2 samplespersec 44100 bytespersec 88200"),
              "");
    EXPECT_EQ(send("seek test to start"), "");
    EXPECT_EQ(send("record test"), "");
    EXPECT_EQ(send("status test mode"), "recording");
    EXPECT_EQ(device.captureFormat(), (audio::Format{44100, 1}));
    device.advance(1000);
    EXPECT_EQ(send("status test position"), "1000");
    EXPECT_EQ(send("stop test"), "");
    EXPECT_FALSE(device.captureOpen());
    EXPECT_EQ(send("status test mode"), "stopped");
    EXPECT_EQ(send("status test length"), "1000");
    // The clock goes on for 300 ms after the stop. A capture still running would make the length
    // 1300.
    device.advance(300);
    EXPECT_EQ(send("status test length"), "1000") << "nothing is taken after stop";

    EXPECT_EQ(send("seek test to start"), "");
    EXPECT_EQ(send("status test position"), "0");
    EXPECT_EQ(send("play test"), "");
    device.advance(400);
    EXPECT_EQ(send("status test mode"), "playing");
    EXPECT_EQ(send("status test position"), "400");
    // 400 + 700 ms is 100 ms more than the take holds. Playback has to stop by itself, with the
    // position resting at the length, 1000, and not at 1100.
    device.advance(700);
    EXPECT_EQ(send("status test mode"), "stopped");
    EXPECT_EQ(send("status test position"), "1000");

    // What the speaker got is what the microphone gave, on both sides.
    QList<qint16> heard = device.playedSound();
    // One second at 44100 frames with two samples per frame. This must be an ASSERT, because the
    // loop below indexes up to the last frames and would read outside a shorter list.
    ASSERT_EQ(heard.size(), 44100 * 2);
    // Checks 45 frames spread over the second. The fake microphone's signal counts up from 1 and
    // starts over after 30000 frames, so frame 997 holds 998 and frame 30907 holds 908; a shifted
    // or repeated stretch would not match.
    for (int i = 0; i < 44100; i += 997) {
        SCOPED_TRACE(i);
        EXPECT_EQ(heard[2 * i], qint16(1 + i % 30000));
        EXPECT_EQ(heard[2 * i + 1], qint16(1 + i % 30000));
    }

    // Recording again from the start replaces the take.
    EXPECT_EQ(send("seek test to start"), "");
    EXPECT_EQ(send("record test"), "");
    device.advance(250);
    EXPECT_EQ(send("stop test"), "");
    // The new take counts from the start position: 250, neither 1250 as if appended nor 1000 as if
    // written over the front of the old one.
    EXPECT_EQ(send("status test length"), "250");
    EXPECT_EQ(send("close test"), "");
    EXPECT_EQ(send("status test mode"), "Error263");
}

TEST_F(MciTest, PlaysSoundFilesAtTheirOwnRate)
{
    QString stereo = wave("stereo.wav", 200, {44100, 2});
    EXPECT_EQ(send("close welle"), "Error263") << "nothing open yet";
    EXPECT_FALSE(mci::isOpen(QStringLiteral("welle")));
    EXPECT_NE(send("open \"" + stereo + "\" alias welle"), "");
    EXPECT_TRUE(mci::isOpen(QStringLiteral("WELLE"))) << "aliases ignore the letter case";
    EXPECT_EQ(send("status welle length"), "200");
    EXPECT_EQ(send("status welle mode"), "stopped");
    EXPECT_FALSE(device.outputOpen()) << "opening a file needs no output device";
    EXPECT_EQ(send("play welle from 0"), "");
    // Well past the 200 ms of the file, so the sound has ended and the mode is "stopped" without
    // any stop command.
    device.advance(500);
    EXPECT_EQ(send("status welle mode"), "stopped");
    // The file already has two channels at 44100, so its samples can be compared directly with
    // what the device played, with no resampling or spreading in between.
    EXPECT_EQ(device.playedSound(), pattern(200, {44100, 2}).samples) << "played bit for bit";
    EXPECT_EQ(send("close welle"), "");
    EXPECT_FALSE(mci::isOpen(QStringLiteral("welle")));
    EXPECT_FALSE(device.outputOpen()) << "the output closes with its last sound";

    // A mono file at half the rate lasts as long and is spread over both sides.
    audio::Sound level;
    level.format = {22050, 1};
    // 11025 mono frames at 22050 per second last 500 ms. The constant level lets the test measure
    // how long the sound was played without depending on how values between two frames are worked
    // out.
    level.samples = QList<qint16>(22050 / 2, 1234);
    audio::writeWaveFile(folder.path("half.wav"), level);
    EXPECT_NE(send("open \"" + folder.path("half.wav") + "\" alias welle"), "");
    EXPECT_EQ(send("status welle length"), "500");
    EXPECT_EQ(send("play welle from 250"), "");
    device.advance(100);
    EXPECT_EQ(send("status welle position"), "350");
    // 150 ms are left at position 350, so 400 ms run past the end and the position stops at 500.
    device.advance(400);
    EXPECT_EQ(send("status welle position"), "500");
    QList<qint16> heard = device.playedSound();
    // Walks back from the end over the unbroken run of 1234, so that sound played before it does
    // not count. If the whole list were that level, last would end at -1 and the count below would
    // still be right.
    qsizetype last = heard.size() - 1;
    while (last >= 0 && heard[last] == 1234)
        --last;
    // The run holds heard.size() - 1 - last samples, two to a frame. Playing from 250 leaves 250
    // ms, which is 11025 frames at the output's 44100; the bounds below allow for rounding where
    // the rate is doubled.
    qsizetype frames = (heard.size() - 1 - last) / 2;
    EXPECT_GE(frames, 11024);
    EXPECT_LE(frames, 11027);
    EXPECT_EQ(send("close all"), "");
}

TEST_F(MciTest, WaitReturnsWhenTheSoundHasEnded)
{
    QString file = wave("klang.wav", 300);
    EXPECT_NE(send("open \"" + file + "\" alias klang wait"), "");
    // Nothing in this test calls device.advance(), so the time that passes between the two
    // readings is the time spent inside the waiting play command.
    quint32 before = timeGetTime();
    EXPECT_EQ(send("play klang from 0 wait"), "");
    quint32 took = timeGetTime() - before;
    EXPECT_GE(took, 300u);
    // The 20 ms of slack let the wait notice the end a little late, while the lower bound makes
    // sure it does not return before the 300 ms are over.
    EXPECT_LE(took, 320u);
    EXPECT_EQ(send("status klang mode"), "stopped");
    // Without "from", play goes on from the current position, which is the end after the first
    // run. The wait must return at once, and the unchanged clock on the next line shows that it
    // did.
    EXPECT_EQ(send("play klang wait"), "") << "at the end: nothing left to play";
    EXPECT_EQ(timeGetTime() - before, took);
    EXPECT_EQ(send("close klang"), "");
}

TEST_F(MciTest, PauseResumeAndSeek)
{
    QString file = wave("x.wav", 1000);
    send("open \"" + file + "\" alias welle");
    send("play welle");
    device.advance(300);
    EXPECT_EQ(send("pause welle"), "");
    EXPECT_EQ(send("status welle mode"), "paused");
    // Time passes but the paused position stays at 300. After resume, 200 ms more lead to 500,
    // where counting the pause would give 800.
    device.advance(300);
    EXPECT_EQ(send("status welle position"), "300");
    EXPECT_EQ(send("resume welle"), "");
    device.advance(200);
    EXPECT_EQ(send("status welle position"), "500");
    // The sound is still playing here, so the seek has to stop it as well as move it; the mode
    // read next proves both happened in one command.
    EXPECT_EQ(send("seek welle to end"), "");
    EXPECT_EQ(send("status welle mode"), "stopped");
    EXPECT_EQ(send("status welle position"), "1000");
    EXPECT_EQ(send("seek welle to 250"), "");
    EXPECT_EQ(send("status welle position"), "250");
    EXPECT_EQ(send("STATUS WELLE TIME FORMAT"), "milliseconds") << "keywords and names ignore case";
}

TEST_F(MciTest, ErrorsAnswerTheirNumberAndChangeNothing)
{
    QString good = wave("good.wav", 500);
    // These two files fail for different reasons. text.wav has a known extension but no sound in
    // it, which gives InvalidFile, while x.xyz is turned down for its extension, which gives
    // ExtensionNotFound.
    folder.write("text.wav", "Das ist kein Klang, nur Text.");
    folder.write("x.xyz", "RIFF");
    // One row per error: the setup commands must succeed, then the command must fail with the
    // given number. A new row can reuse the aliases test, welle and zwei because all devices are
    // closed after each row.
    struct Case
    {
        const char *name;
        QStringList setup;
        QString command;
        int error;
    } cases[] = {
        {"empty command", {}, "   ", mci::MissingCommandString},
        {"unknown command", {}, "jump welle", mci::UnrecognizedCommand},
        {"unknown alias", {}, "play nirgends", mci::InvalidDeviceName},
        {"no device name", {}, "play", mci::MissingDeviceName},
        {"alias already open",
         {"open new type waveaudio alias test"},
         "open new type waveaudio alias TEST",
         mci::DuplicateAlias},
        {"missing file", {}, "open \"" + folder.path("fehlt.wav") + "\" alias welle", mci::FileNotFound},
        {"not a sound", {}, "open \"" + folder.path("text.wav") + "\" alias welle", mci::InvalidFile},
        {"unknown extension",
         {},
         "open \"" + folder.path("x.xyz") + "\" alias welle",
         mci::ExtensionNotFound},
        {"new without alias", {}, "open new type waveaudio", mci::NewRequiresAlias},
        {"new without type", {}, "open new alias test", mci::DeviceTypeRequired},
        {"unknown type", {}, "open new type sequencer alias test", mci::InvalidDeviceName},
        {"no closing quote", {}, "open \"" + good + " alias welle", mci::NoClosingQuote},
        {"bad integer", {"open \"" + good + "\" alias welle"}, "play welle from abc", mci::BadInteger},
        {"from beyond the end",
         {"open \"" + good + "\" alias welle"},
         "play welle from 900",
         mci::OutOfRange},
        {"unknown keyword",
         {"open \"" + good + "\" alias welle"},
         "play welle backwards",
         mci::UnrecognizedKeyword},
        {"record a file", {"open \"" + good + "\" alias welle"}, "record welle", mci::UnsupportedFunction},
        {"save a file",
         {"open \"" + good + "\" alias welle"},
         "save welle \"" + folder.path("y.wav") + "\"",
         mci::UnsupportedFunction},
        {"status without item", {"open \"" + good + "\" alias welle"}, "status welle", mci::MissingParameter},
        {"unknown status item",
         {"open \"" + good + "\" alias welle"},
         "status welle colour",
         mci::UnrecognizedKeyword},
        {"seek without target", {"open \"" + good + "\" alias welle"}, "seek welle", mci::MissingParameter},
        {"record with wait",
         {"open new type waveaudio alias test"},
         "record test wait",
         mci::FlagsNotCompatible},
        {"time format",
         {"open new type waveaudio alias test"},
         "set test time format frames",
         mci::BadTimeFormat},
        {"bits", {"open new type waveaudio alias test"}, "set test bitspersample 12", mci::OutOfRange},
        {"alignment",
         {"open new type waveaudio alias test"},
         "set test bitspersample 16 channels 1 alignment 4",
         mci::OutOfRange},
        {"format while recording",
         {"open new type waveaudio alias test", "record test"},
         "set test channels 2",
         mci::NonapplicableFunction},
        {"save without name", {"open new type waveaudio alias test"}, "save test", mci::FilenameRequired},
        {"save into no folder",
         {"open new type waveaudio alias test"},
         "save test \"Z:\\nonexistent\\q\\x.wav\"",
         mci::FileNotSaved},
        {"second recording",
         {"open new type waveaudio alias test", "open new type waveaudio alias zwei", "record test"},
         "record zwei",
         mci::WaveInputsInUse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &command : c.setup)
            ASSERT_FALSE(send(command).startsWith("Error")) << qPrintable(command);
        // Lets time pass between setup and command, so that a recording begun in the setup is
        // really under way when the failing command arrives.
        device.advance(100);
        // Filled beforehand so that the empty reply checked below shows that a failing command
        // clears the string, rather than leaving what the caller had in it.
        QString reply = QStringLiteral("unchanged");
        EXPECT_EQ(mci::sendString(c.command, &reply), c.error);
        EXPECT_EQ(reply, "");
        // Texts for numbers without a message of their own begin with "Unbekannt", as the check on
        // 4711 after the loop shows, so this makes sure that the error has a real message.
        EXPECT_FALSE(mci::errorText(c.error).startsWith("Unbekannt"));
        // A failed open leaves the alias free; a failed record leaves the device stopped.
        if (c.command.startsWith("open") && c.error != mci::DuplicateAlias) {
            EXPECT_EQ(send("status welle mode"), "Error263");
        }
        if (c.command.startsWith("record zwei")) {
            // zwei was opened in the setup and stays open after its failed record, so it answers
            // with a mode and not with Error263.
            EXPECT_EQ(send("status zwei mode"), "stopped");
        }
        // Also ends a recording left running by the setup. Without it the next row would find its
        // alias taken and its open would fail.
        send("close all");
    }
    EXPECT_EQ(mci::errorText(4711), "Unbekannter Fehler des Audiosystems (Nummer 4711).");
}

TEST(MciErrorText, SpeaksToTheLearnerAsTheCourseDoes)
{
    // The course says "du"; a message the learner reads must not switch to "Sie".
    const QRegularExpression formal(QStringLiteral("\\b(Sie|Ihnen|Ihre?[mnrs]?)\\b"));
    // The sweep covers numbers with and without a message of their own, so the fallback text is
    // held to the rule too. The pattern is case-sensitive: "Ihr", "Ihre" and "Ihren" are caught, a
    // lower-case "sie" for "they" or "she" is not.
    for (int error = 0; error <= 400; ++error) {
        const QString text = mci::errorText(error);
        EXPECT_FALSE(text.contains(formal)) << error << ": " << text.toStdString();
    }
    EXPECT_EQ(mci::errorText(mci::WaveInputsUnsuitable),
              QStringLiteral(u"Es ist kein Aufnahmegerät vorhanden. Prüfe die Audioeinstellungen und ob ein "
                             u"Mikrofon angeschlossen ist."));
}

TEST_F(MciTest, NoDeviceIsAnErrorAndNoHang)
{
    device.setOutputAvailable(false);
    device.setCaptureAvailable(false);
    QString file = wave("a.wav", 200);
    EXPECT_NE(send("open \"" + file + "\" alias welle"), "");
    // No sound can end when none has started, so the wait must give way to the error instead of
    // holding the caller.
    EXPECT_EQ(send("play welle from 0 wait"), QStringLiteral("Error%1").arg(mci::WaveOutputsUnsuitable));
    EXPECT_EQ(send("status welle mode"), "stopped");
    // Opening needs no microphone; the missing device shows up at record, which leaves the take
    // empty with length 0.
    EXPECT_FALSE(send("open new type waveaudio alias test").startsWith("Error"));
    EXPECT_EQ(send("record test"), QStringLiteral("Error%1").arg(mci::WaveInputsUnsuitable));
    EXPECT_EQ(send("status test mode"), "stopped");
    EXPECT_EQ(send("status test length"), "0");

    // The device comes back: the same devices work.
    device.setOutputAvailable(true);
    // The alias opened while no output existed is used again without reopening, so the failed play
    // must not have spoiled it.
    EXPECT_EQ(send("play welle from 0"), "");
    EXPECT_EQ(send("status welle mode"), "playing");
}

TEST_F(MciTest, SavedTakesReadBackWithLibsndfile)
{
    for (int bits : {16, 8}) {
        SCOPED_TRACE(bits);
        // Set before recording begins. The channels lie 512 apart, so swapped or mixed sides would
        // show, and many values have a low byte that is not 0, which matters for the 8-bit round.
        device.setCaptureSignal(
            [](qint64 frame, int channel) { return qint16((frame * 256 + channel * 512) % 30000); });
        send("open new type waveaudio alias test");
        EXPECT_EQ(send(QStringLiteral("set test bitspersample %1 channels 2 samplespersec 22050").arg(bits)),
                  "");
        EXPECT_EQ(send("status test bitspersample"), QString::number(bits));
        send("record test");
        // 500 ms at 22050 frames per second make 11025 frames, the count libsndfile has to report
        // below.
        device.advance(500);
        send("stop test");
        QString file = folder.path(QStringLiteral("take%1.wav").arg(bits));
        EXPECT_EQ(send("save test \"" + file + "\""), "");
        send("close test");

        // libsndfile expects the format field to be 0 when it opens a file for reading, hence the
        // empty initialisation.
        SF_INFO info{};
        SNDFILE *f =
            sf_open(folder.nativePath(QStringLiteral("take%1.wav").arg(bits)).toLocal8Bit().constData(),
                    SFM_READ, &info);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(info.samplerate, 22050);
        EXPECT_EQ(info.channels, 2);
        EXPECT_EQ(info.frames, 22050 / 2);
        // A WAV file stores 8-bit samples unsigned and 16-bit samples signed, so the two rounds
        // expect different subtypes.
        EXPECT_EQ(info.format, SF_FORMAT_WAV | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16));
        QList<short> samples(info.frames * 2);
        EXPECT_EQ(sf_readf_short(f, samples.data(), info.frames), info.frames);
        sf_close(f);
        // The first frames, one from the middle and the last one, 11024, which would be wrong if
        // the end had been cut. Frame 777 gives 198912 % 30000 = 18912 on the left and 19424 on
        // the right.
        for (int i : {0, 1, 2, 3, 777, 11024}) {
            SCOPED_TRACE(i);
            short expected = short((i * 256) % 30000);
            short right = short((i * 256 + 512) % 30000);
            // Eight bits keep the upper byte alone. The 18912 of frame 777 is 0x49E0 and comes
            // back as 0x4900, or 18688.
            if (bits == 8) {
                expected &= ~0xFF;
                right &= ~0xFF;
            }
            EXPECT_EQ(samples[2 * i], expected);
            EXPECT_EQ(samples[2 * i + 1], right);
        }
    }
}

TEST_F(MciTest, PlaySoundBlocksUntilTheEnd)
{
    QString file = wave("hover.wav", 250);
    quint32 before = timeGetTime();
    // Without SND_ASYNC the call returns after the sound has ended, so the clock has moved by at
    // least the 250 ms of the file and the output is closed again.
    EXPECT_TRUE(PlaySoundA(file, SND_FILENAME | SND_NODEFAULT));
    EXPECT_GE(timeGetTime() - before, 250u);
    EXPECT_EQ(device.playedSound(), toStereo(pattern(250, {44100, 1}).samples));
    EXPECT_FALSE(device.outputOpen());

    EXPECT_FALSE(PlaySoundA(folder.path("fehlt.wav"), SND_FILENAME | SND_NODEFAULT));
    // Read again just before the asynchronous call, which must return without any time passing
    // while its sound is still playing.
    before = timeGetTime();
    EXPECT_TRUE(PlaySoundA(file, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(timeGetTime(), before);
    EXPECT_TRUE(device.outputOpen());
    EXPECT_FALSE(PlaySoundA(folder.path("fehlt.wav"), SND_FILENAME | SND_ASYNC));
    EXPECT_FALSE(device.outputOpen()) << "a new call ends the sound before";
}

// Commands come from more than one thread (the user interface, and any caller that waits for its
// sound), while the device renders on a thread of its own: each sender gets its own answers, and a
// "wait" holds up only its caller.
TEST(MciThreads, SendersOnSeveralThreadsDoNotDisturbEachOther)
{
    test::FakeAudio device; // on the real clock: the waiting senders bring it up to time
    test::TempFolder folder;
    const QString file = folder.path("kurz.wav");
    audio::writeWaveFile(file, pattern(60, {22050, 1}));
    // Atomic because the sender threads count up at the same time. They report through this
    // counter and the main thread checks it once they are done.
    std::atomic<int> failures{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 3; ++t)
        senders.emplace_back([&, t] {
            // t is captured by value, since the loop goes on changing it while the threads run. It
            // gives each thread an alias of its own, so their open commands do not collide.
            const QString alias = QStringLiteral("klang%1").arg(t);
            for (int i = 0; i < 4; ++i) {
                QString mode;
                // The chain stops at the first command that fails, so a bad round counts once. The
                // mode must be "stopped" right after the waiting play; another thread's sound must
                // neither cut the wait short nor change the answer.
                if (mci::sendString("open \"" + file + "\" alias " + alias) != 0 ||
                    mci::sendString("play " + alias + " from 0 wait") != 0 ||
                    mci::sendString("status " + alias + " mode", &mode) != 0 || mode != "stopped" ||
                    mci::sendString("close " + alias) != 0)
                    ++failures;
            }
        });
    // Keeps the main thread busy with calls that replace its own running sound, and with a command
    // that fails, while the senders are waiting. Neither may leak into their answers.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(PlaySoundA(file, SND_FILENAME | SND_ASYNC));
        QString mode;
        EXPECT_EQ(mci::sendString("status nirgends mode", &mode), mci::InvalidDeviceName);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The threads use file, failures and the device by reference, so they must be finished before
    // the counter is read and before these locals are destroyed.
    for (std::thread &t : senders)
        t.join();
    EXPECT_EQ(failures, 0);
    // The last asynchronous sound may still be running. This blocking call replaces it and waits
    // for its own end, after which nothing is left to keep the output open.
    EXPECT_TRUE(PlaySoundA(file, SND_FILENAME | SND_SYNC));
    EXPECT_FALSE(device.outputOpen()) << "every sound ended and closed";
}

} // namespace
