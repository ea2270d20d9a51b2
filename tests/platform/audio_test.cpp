/*
 * Checks mixing on a fake output device and sound file access in a temporary folder. The mixer
 * tests make voices from constant samples in memory, move the device on by some milliseconds, and
 * then read the samples it played and the status of a voice. The file tests write a file first,
 * with the program's own writer or with libsndfile, and read it back. Opening reports a problem
 * through a null result, while reading and writing throw.
 */
#include "platform/audio.h"
#include "platform/errors.h"
#include "platform/soundfile.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

using namespace qor;

namespace {

std::unique_ptr<audio::Source> constant(qint16 value, int frames, audio::Format format = {44100, 1})
{
    // The list holds one sample per channel and frame, so a stereo source needs twice as many. At
    // 44100 Hz, 4410 frames last 100 ms.
    auto samples = std::make_shared<QList<qint16>>(frames * format.channels, value);
    return audio::memorySource(std::move(samples), format);
}

TEST(Mixer, VoicesAddUpWithGainAndClip)
{
    test::FakeClock clock;
    test::FakeAudio device;
    // -600 centibels are a factor of 10^(-600/2000) = 0.5012, so 10000 becomes 5012. A sum of
    // 60000 must stop at 32767, and -60000 at -32768, instead of wrapping round.
    struct Case
    {
        const char *name;
        qint16 a, b;
        double gainA;
        qint16 expected;
    } cases[] = {
        {"two voices add", 1000, 2000, 1.0, 3000},
        {"gain of -6 dB", 10000, 0, audio::gainOfCentibels(-600), 5012},
        {"clipped at the top", 30000, 30000, 1.0, 32767},
        {"clipped at the bottom", -30000, -30000, 1.0, -32768},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        audio::VoiceId a = audio::createVoice(constant(c.a, 4410));
        // A mono voice is mixed with a stereo one, which is why the last two samples played are
        // both compared.
        audio::VoiceId b = audio::createVoice(constant(c.b, 4410, {44100, 2}));
        audio::setVoiceGain(a, c.gainA);
        EXPECT_TRUE(audio::startVoice(a));
        EXPECT_TRUE(audio::startVoice(b));
        device.advance(50);
        QList<qint16> played = device.played();
        EXPECT_EQ(played.back(), c.expected);
        EXPECT_EQ(played[played.size() - 2], c.expected);
        // After 50 of their 100 ms both voices are still playing; left alive, they would add to
        // the next case's sum.
        audio::destroyVoice(a);
        audio::destroyVoice(b);
    }
    EXPECT_EQ(audio::gainOfCentibels(0), 1.0);
}

TEST(Mixer, EndHandlerRunsOnceAndSeekMakesAVoicePlayable)
{
    test::FakeClock clock;
    test::FakeAudio device;
    audio::VoiceId v = audio::createVoice(constant(500, 4410));
    int ends = 0;
    audio::setVoiceEndHandler(v, [&](bool failed) {
        EXPECT_FALSE(failed);
        ++ends;
    });
    audio::startVoice(v);
    // 50 ms at 44100 Hz are 2205 frames. The next 100 ms run past the end, where the position
    // stops at 4410.
    device.advance(50);
    EXPECT_TRUE(audio::voiceStatus(v).playing);
    EXPECT_EQ(audio::voiceStatus(v).position, 2205);
    device.advance(100);
    audio::VoiceStatus s = audio::voiceStatus(v);
    EXPECT_TRUE(s.ended);
    EXPECT_FALSE(s.playing);
    EXPECT_EQ(s.position, 4410);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(audio::startVoice(v)) << "an ended voice has nothing to play";
    device.advance(100);
    EXPECT_EQ(ends, 1);
    audio::seekVoice(v, 0);
    audio::startVoice(v);
    device.advance(150);
    EXPECT_EQ(ends, 2);
    // The output stays open when a voice ends and is used again after the seek; it closes once the
    // only voice is destroyed.
    EXPECT_EQ(device.outputOpenings(), 1);
    audio::destroyVoice(v);
    EXPECT_FALSE(device.outputOpen());
    EXPECT_FALSE(audio::voiceStatus(v).exists);
}

TEST(SoundFile, ReadsMp3)
{
    // Encoding through libsndfile proves the same library decodes MP3 on this system.
    test::TempFolder folder;
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE *f = sf_open(folder.nativePath("tone.mp3").toLocal8Bit().constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    QList<short> tone(44100);
    // A square wave with a period of 100 samples, 441 Hz. MP3 is lossy, so the length is compared
    // with a tolerance and the loudness against half the amplitude.
    for (int i = 0; i < tone.size(); ++i)
        tone[i] = short(i % 100 < 50 ? 8000 : -8000);
    sf_writef_short(f, tone.data(), tone.size());
    sf_close(f);

    audio::Sound sound = audio::readSoundFile(folder.path("tone.mp3"));
    EXPECT_EQ(sound.format, (audio::Format{44100, 1}));
    EXPECT_NEAR(double(sound.frames()), 44100.0, 2000.0);
    int loud = 0;
    for (qint16 s : sound.samples)
        loud += std::abs(s) > 4000 ? 1 : 0;
    EXPECT_GT(loud, sound.frames() / 2);
}

TEST(SoundFile, WaveRoundTripAndBadFiles)
{
    test::TempFolder folder;
    audio::Sound sound;
    sound.format = {8000, 2};
    // The largest value, 999 * 30 = 29970, still fits 16 bits. Opposite signs left and right would
    // show swapped channels.
    for (int i = 0; i < 1000; ++i)
        sound.samples << qint16(i * 30) << qint16(-i * 30);
    audio::writeWaveFile(folder.path("a.wav"), sound);
    audio::Sound back = audio::readSoundFile(folder.path("a.wav"));
    EXPECT_EQ(back.format, sound.format);
    EXPECT_EQ(back.samples, sound.samples);

    audio::Sound empty;
    empty.format = {44100, 1};
    audio::writeWaveFile(folder.path("empty.wav"), empty);
    EXPECT_EQ(audio::readSoundFile(folder.path("empty.wav")).frames(), 0);

    // The length is given because the literal contains NUL bytes, at which the byte array would
    // otherwise end.
    folder.write("bad.wav", QByteArray("RIFF\x10\0\0\0WAVEfmt junk", 20));
    audio::FileProblem problem;
    EXPECT_EQ(audio::openSoundFile(folder.path("bad.wav"), &problem), nullptr);
    EXPECT_EQ(problem, audio::FileProblem::BadFormat);
    EXPECT_EQ(audio::openSoundFile(folder.path("none.wav"), &problem), nullptr);
    EXPECT_EQ(problem, audio::FileProblem::NotFound);
    EXPECT_EQ(audio::openSoundFile(folder.path(""), &problem), nullptr) << "a folder is no sound";
    EXPECT_THROW(audio::readSoundFile(folder.path("none.wav")), FileError);
    EXPECT_THROW(audio::readSoundFile(folder.path("bad.wav")), FormatError);
    EXPECT_THROW(audio::writeWaveFile(folder.path("no\\such\\folder\\x.wav"), sound), FileError);
}

} // namespace
