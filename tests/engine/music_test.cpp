/*
 * Checks how the music picks, plays and follows up titles, without real sound or waiting. The
 * fixture supplies a fake clock, audio device and message boxes, and a folder for generated
 * titles. Time passes through device.advance; when a title ends, a message is posted to the notify
 * window, and sendPostedEvents delivers it. The window then calls HandleNotify, which starts the
 * next title unless the music was stopped.
 */
#include "engine/music.h"
#include "platform/messages.h"
#include "platform/soundfile.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <set>

using namespace qor;

namespace {

// The main form's part: counts 0x42C and lets the music handle it.
class Window : public QObject
{
public:
    explicit Window(TMusic &music) : m_music(music) {}
    int notices = 0;

protected:
    bool event(QEvent *e) override
    {
        // Other events take the normal QObject path and are not counted.
        if (windowMessageOf(e) != WM_MUSIC_EVENT)
            return QObject::event(e);
        ++notices;
        m_music.HandleNotify();
        return true;
    }

private:
    TMusic &m_music;
};

// The fakes are members, so they exist before a test creates its TMusic and outlive it, since the
// locals of the test body are destroyed first.
class MusicTest : public testing::Test
{
protected:
    // Titles of a constant level; libsndfile knows them by their content, whatever the name says.
    void title(const QString &name, int ms = 300, qint16 level = 10000)
    {
        audio::Sound s;
        s.format = {44100, 1};
        // One channel with the same value throughout: the default 300 ms make 13230 samples at
        // 44100 Hz, and the level shows later which title was heard.
        s.samples = QList<qint16>(audio::msToFrames(ms, 44100), level);
        // A name may hold folders, such as "unter\\tief\\c.mp3", which have to exist before the
        // file is written.
        folder.makeFolder(path::folderOf(name));
        audio::writeWaveFile(folder.path(name), s);
    }
    void titles(int n)
    {
        for (int i = 0; i < n; ++i)
            title(QStringLiteral("t%1.mp3").arg(i));
    }

    test::FakeClock clock;
    test::FakeAudio device;
    test::ScriptedUi ui;
    test::TempFolder folder;
};

TEST_F(MusicTest, NextTitleAvoidsTheRecentHalf)
{
    // The music remembers n / 2 titles: none of 1, one of 2, two of 4. With four titles a title
    // can thus come back on the third draw after it at the earliest.
    for (int n : {1, 2, 4}) {
        SCOPED_TRACE(n);
        test::TempFolder own;
        // Titles are counted and drawn here but not played, so the files need no real sound in
        // them.
        for (int i = 0; i < n; ++i)
            own.write(QStringLiteral("t%1.mp3").arg(i), "x");
        TMusic music(own.path());
        ASSERT_EQ(music.TitleCount(), n);
        test::SeededRandom random(17);
        QStringList drawn;
        for (int i = 0; i < 40; ++i) {
            QString t;
            music.NextTitle(t);
            EXPECT_EQ(t, music.CurrentTitle());
            EXPECT_LE(music.RecentTitles().size(), n / 2);
            drawn.append(t);
        }
        EXPECT_EQ(std::set<QString>(drawn.begin(), drawn.end()).size(), size_t(n)) << "every title comes";
        for (int i = 1; i < drawn.size(); ++i)
            for (int back = 1; back <= n / 2 && back <= i; ++back)
                EXPECT_NE(drawn[i], drawn[i - back]) << "title " << i << " came again after " << back;
        // With nothing remembered, the only title may follow itself; otherwise there would be
        // nothing left to draw.
        if (n == 1) {
            EXPECT_TRUE(music.RecentTitles().isEmpty());
        }
    }

    test::TempFolder none;
    TMusic empty(none.path());
    // A value set beforehand shows that NextTitle empties the string when there is no title,
    // rather than leaving it alone.
    QString t = "alt";
    empty.NextTitle(t);
    EXPECT_EQ(t, "");
    EXPECT_FALSE(empty.Enabled());
}

TEST_F(MusicTest, TitlesBelowTheFolderAndAMissingFolder)
{
    title("A.MP3");
    title("unter\\b.mp3");
    title("unter\\tief\\c.mp3");
    title("d.wav");
    // The folder is passed without its closing backslash, and Folder() must give it back with one.
    TMusic music(folder.path().chopped(1));
    EXPECT_EQ(music.Folder(), folder.path());
    // A.MP3 counts despite its capitals, and so do the two files in subfolders; d.wav does not.
    EXPECT_EQ(music.TitleCount(), 3);
    EXPECT_TRUE(music.Enabled());

    music.SetFolder(folder.path("fehlt\\"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text,
              "Das MP3-Verzeichnis " + path::display(folder.path("fehlt\\")) + " existiert nicht!");
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
    EXPECT_EQ(music.Folder(), folder.path()) << "nothing changed";
    EXPECT_EQ(music.TitleCount(), 3);

    TMusic missing(folder.path("fehlt\\"));
    // The constructor reports a missing folder as SetFolder does, hence the second message, and
    // the object stays usable but disabled.
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_FALSE(missing.Enabled());
    missing.Play(true);
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_FALSE(missing.TogglePlay()) << "nothing started, so it says so";
}

// ChangeVolume keeps its result between -24 and 0: -2 + 5 gives 0, and -12 - 30 gives -24.
// SetVolume ignores a level above 0 altogether and has no lower limit, so -30 is taken as it is.
// The expected values are a hundred times the level.
TEST_F(MusicTest, VolumeSteps)
{
    TMusic music(folder.path());
    EXPECT_EQ(music.GetVolume(), -12);
    struct Case
    {
        const char *name;
        int start;
        std::function<void()> change;
        int volume;
    } cases[] = {
        {"up 5 steps at -200", -2, [&] { music.ChangeVolume(5); }, 0},
        {"down 30 steps at -1200", -12, [&] { music.ChangeVolume(-30); }, -2400},
        {"down 2 steps", -12, [&] { music.ChangeVolume(-2); }, -1400},
        {"level 3 is ignored", -12, [&] { music.SetVolume(3); }, -1200},
        {"level -30 has no lower limit", -12, [&] { music.SetVolume(-30); }, -3000},
        {"level 0", -12, [&] { music.SetVolume(0); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        music.SetVolume(c.start);
        c.change();
        EXPECT_EQ(music.GetVolume() * 100, c.volume);
    }
}

TEST_F(MusicTest, EndOfATitleStartsTheNextThroughTheWindowMessage)
{
    // Different levels, so that the samples played tell which title they came from.
    title("a.mp3", 300, 10000);
    title("b.mp3", 300, 20000);
    TMusic music(folder.path());
    Window window(music);
    music.SetNotifyWindow(&window);
    music.SetVolume(0);
    test::SeededRandom random(3);

    EXPECT_TRUE(music.TogglePlay());
    EXPECT_TRUE(music.IsPlaying());
    QString first = music.CurrentTitle();
    // 400 ms run past the end of a 300 ms title. The notice is only posted at that point; the next
    // title starts when the event is delivered.
    device.advance(400);
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.notices, 1);
    EXPECT_TRUE(music.IsPlaying());
    // Of two titles one is remembered as recent, so the draw has no choice but the other.
    EXPECT_NE(music.CurrentTitle(), first) << "two titles take turns";
    device.advance(400);
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.notices, 2);
    EXPECT_EQ(music.CurrentTitle(), first);

    // The device output holds two samples for each frame, so the count is halved. 13230 frames are
    // the full 300 ms: neither title was cut short or played twice.
    qsizetype a = device.played().count(10000) / 2, b = device.played().count(20000) / 2;
    EXPECT_EQ(a, 13230);
    EXPECT_EQ(b, 13230);

    // Stopped music stays stopped, even when an end notice was already on its way.
    device.advance(400);
    // Stopping comes between the end of the title and the delivery of its notice. The window still
    // counts the notice, but HandleNotify must not start anything.
    music.Stop();
    QCoreApplication::sendPostedEvents(&window);
    EXPECT_EQ(window.notices, 3);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_FALSE(device.outputOpen());

    // The volume reaches the sound: -12 dB is a quarter of the level.
    music.SetVolume(-12);
    music.Play(true);
    device.advance(100);
    // A factor of about 0.2512 turns 10000 into 2512 and 20000 into 5024. Either may be heard,
    // since the title is drawn at random.
    EXPECT_TRUE(device.played().back() == 2512 || device.played().back() == 5024);
    // The window was created after the music and is destroyed before it, so the music has to let
    // go of it first.
    music.SetNotifyWindow(nullptr);
}

TEST_F(MusicTest, PlaysTheCourseTitles)
{
    const QString course = path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"));
    // The test needs the course folder from the environment and fails without it.
    ASSERT_FALSE(course.isEmpty());
    TMusic music(path::withTrailingBackslash(course) + "MP3\\");
    EXPECT_TRUE(ui.messages().isEmpty());
    ASSERT_GE(music.TitleCount(), 3);
    for (const QString &t : music.Titles()) {
        SCOPED_TRACE(qPrintable(t));
        audio::Sound sound = audio::readSoundFile(t);
        // Frames are compared with the title's own rate, so five seconds are asked for at any
        // sampling rate.
        EXPECT_GE(sound.frames(), sound.format.rate * 5) << "a piece of some seconds";
    }
    music.Play(true);
    EXPECT_TRUE(music.IsPlaying());
    device.advance(2000);
    QList<qint16> heard = device.playedSound();
    EXPECT_GT(heard.size(), 44100 * 2 / 2) << "the title is heard";
    music.Stop();
}

} // namespace
