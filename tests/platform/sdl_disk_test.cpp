// The real SDL2 backend on SDL's disk driver: the "speaker" is a raw file, the "microphone" another.
#include "platform/clock.h"
#include "platform/mci.h"
#include "platform/soundfile.h"
#include "tests/support/temp_folder.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

using namespace qor;

namespace {

qint16 sample(qint64 i)
{
    return qint16(500 + (i * 7919) % 20000);
}

QString send(const QString &command)
{
    QString reply;
    int error = mci::sendString(command, &reply);
    return error ? QStringLiteral("Error%1").arg(error) : reply;
}

TEST(SdlDiskAudio, PlaysAWaveAndRecordsFromARawFile)
{
    test::TempFolder folder;
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", folder.nativePath("speaker.raw").toLocal8Bit());
    qputenv("SDL_DISKAUDIOFILEIN", folder.nativePath("microphone.raw").toLocal8Bit());
    SDL_QuitSubSystem(SDL_INIT_AUDIO); // the driver is chosen when SDL's audio starts

    // Playing: 0.25 s of mono, heard on both sides of the stereo output.
    audio::Sound sound;
    sound.format = {44100, 1};
    for (int i = 0; i < 11025; ++i)
        sound.samples << sample(i);
    audio::writeWaveFile(folder.path("play.wav"), sound);
    EXPECT_FALSE(send("open \"" + folder.path("play.wav") + "\" alias welle").startsWith("Error"));
    EXPECT_EQ(send("play welle from 0 wait"), "");
    EXPECT_EQ(send("status welle position"), "250");
    EXPECT_EQ(send("close welle"), ""); // closes the device, which flushes its file

    QByteArray raw = folder.read("speaker.raw");
    const auto *out = reinterpret_cast<const qint16 *>(raw.constData());
    qsizetype samples = raw.size() / 2;
    qsizetype start = 0;
    while (start < samples && out[start] == 0)
        ++start;
    ASSERT_GE(samples - start, 2 * 11025) << "the whole sound arrived";
    for (int i = 0; i < 11025; ++i) {
        ASSERT_EQ(out[start + 2 * i], sample(i)) << "frame " << i;
        ASSERT_EQ(out[start + 2 * i + 1], sample(i)) << "frame " << i;
    }

    // Recording: the raw input file is what the microphone says.
    QByteArray input;
    for (int i = 0; i < 13230; ++i) {
        qint16 s = sample(i * 3);
        input.append(reinterpret_cast<const char *>(&s), 2);
    }
    folder.write("microphone.raw", input);
    EXPECT_FALSE(send("open new type waveaudio alias test").startsWith("Error"));
    EXPECT_EQ(send("set test bitspersample 16 channels 1 alignment 2 samplespersec 44100 bytespersec 88200"),
              "");
    EXPECT_EQ(send("record test"), "");
    quint32 began = timeGetTime();
    while (send("status test position").toInt() < 400 && timeGetTime() - began < 10000)
        currentClock().sleep(20);
    EXPECT_EQ(send("stop test"), "");
    EXPECT_EQ(send("save test \"" + folder.path("take.wav") + "\""), "");
    EXPECT_EQ(send("close test"), "");
    audio::Sound take = audio::readSoundFile(folder.path("take.wav"));
    ASSERT_GE(take.frames(), 13230);
    for (int i = 0; i < 13230; ++i)
        ASSERT_EQ(take.samples[i], sample(i * 3)) << "frame " << i;
}

} // namespace
