#pragma once

#include "coursedata/folders.h"
#include "engine/music.h"
#include "engine/sampleplayer.h"
#include "platform/soundfile.h"
#include "superlearning/superoptions.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace qor::test {

// What every presentation test stands on: the settings at their defaults, a program folder "prog\"
// with its music folder, a virtual clock and sound card, a seeded random source, the global sample
// player and one recording "a.wav" of the given length.
class PresentationTest : public testing::Test
{
protected:
    explicit PresentationTest(int recordingMs = 400)
    {
        ResetFolderGlobals();
        tmp.makeFolder(QStringLiteral("prog/MP3"));
        ProgramDir = tmp.path(QStringLiteral("prog\\"));
        PageBaseDir = ProgramDir;
        options = std::make_unique<TSuperOptions>([](const QString &) { return true; });
        options->SetDefaults();
        SuperOptions = options.get();
        audio::Sound s;
        s.format = {22050, 1};
        s.samples = QList<qint16>(audio::msToFrames(recordingMs, 22050), 1000);
        audio::writeWaveFile(tmp.path(QStringLiteral("a.wav")), s);
        recording = tmp.path(QStringLiteral("a.wav"));
        SamplePlayer = &player;
    }
    ~PresentationTest() override
    {
        SamplePlayer = nullptr;
        SuperOptions = nullptr;
        options.reset();
        delete Music;
        Music = nullptr;
        ResetFolderGlobals();
    }

    FakeClock clock;
    SeededRandom random{4711};
    FakeAudio device;
    ScriptedUi ui;
    TempFolder tmp;
    ScopedRegistry store;
    std::unique_ptr<TSuperOptions> options;
    TSamplePlayer player;
    QString recording;
};

} // namespace qor::test
