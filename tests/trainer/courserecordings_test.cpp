// The course's recordings as the build speaks them into the course folder (content/recordings/).
#include "coursedata/folders.h"
#include "coursedata/meanings.h"
#include "coursedata/voclib.h"
#include "coursedata/xwavebase.h"
#include "engine/sampleplayer.h"
#include "platform/files.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/common/meaningtext.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/recordingpaths.h"
#include "trainer/common/taskpages.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qor;

namespace {

QString courseFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
}

// A context sentence as it is spoken: without the marks of its gap.
QString plainSentence(QString text)
{
    text.remove(u'[');
    text.remove(u']');
    return text.simplified();
}

struct Lookups
{
    int texts = 0;
    QStringList unresolved;
    QStringList silentAnswers;
    QStringList germanLinked;
    QSet<QString> files;

    void expectFile(const QString &text, const QString &file)
    {
        ++texts;
        if (file.isEmpty())
            unresolved.append(text);
        else
            files.insert(file);
    }
    // The lookups of the trainer: a French word's recording (FindRecording, then its path
    // resolved), the sentences likewise, and a German entry's French meanings as meaning lists.
    void entry(const TVokabel &v)
    {
        // The answer page plays the French side: the word, or each French meaning of a German entry.
        QStringList french{v.Vokabel};
        if (v.Deutsch) {
            french.clear();
            for (const QString &meaning : v.Bedeutung)
                SplitMeaningList(meaning, french);
            french.removeAll(QString());
        }
        if (answerText(v).count(QLatin1String("<a href=")) != french.size())
            silentAnswers.append(v.Vokabel);
        if (v.Deutsch) {
            for (const QString &meaning : v.Bedeutung)
                if (!meaning.isEmpty())
                    expectFile(meaning, FindMeaningRecording(meaning));
            // Its answer page links every French meaning to what it says, one by one.
            const QString meanings = v.Bedeutung[1].isEmpty()
                                         ? v.Bedeutung[0]
                                         : v.Bedeutung[0] + QStringLiteral("; ") + v.Bedeutung[1];
            QStringList pieces;
            SplitMeaningList(meanings, pieces);
            pieces.removeAll(QString());
            texts += int(pieces.size());
            if (FormatMeanings(meanings, true, false).count(QStringLiteral("<a href=")) != pieces.size())
                unresolved.append(meanings);
            // Its question links the asked word to a recording: a German word must find none, or
            // a French word that looks the same would be heard (and the answer given away).
            if (!FindMeaningRecording(v.Vokabel).isEmpty())
                germanLinked.append(v.Vokabel);
            return;
        }
        QStringList texts{v.Vokabel};
        for (const QString &sentence : v.Kontext)
            if (!sentence.isEmpty())
                texts.append(plainSentence(sentence));
        for (const QString &text : texts) {
            int code = -1;
            QString file;
            ResolveWavePath(FindRecording(text), code, file);
            expectFile(text, code == WaveFound ? file : QString());
        }
    }
};

} // namespace

TEST(CourseRecordings, EveryFrenchTextOfTheCourseFindsASpokenFile)
{
    test::SettingsFixture f;
    test::FakeClock clock;
    test::SeededRandom random(5);
    const QString course = courseFolder();
    ASSERT_FALSE(course.isEmpty());

    // qor.ini in the course folder names the folder that holds QOR_F, relative to the course so
    // that a copied course keeps it (start-up resolves it against the program folder).
    const QString named =
        IniFile(course + QStringLiteral("qor.ini"))
            .readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis"));
    ASSERT_EQ(named, QStringLiteral("wave\\"));
    ASSERT_TRUE(path::fileExists(course + named + QStringLiteral("QOR_F")));
    WaveDir = course + named;

    TXWaveBase list;
    list.LoadFromFile(course + QStringLiteral("f_w.qor"));
    WaveBase2 = &list;
    EXPECT_TRUE(f.ui.messages().isEmpty());

    struct Source
    {
        QString name;
        QList<TVokabel> entries;
        int minimum; // texts to look up, at least
        bool asked;  // its German words are asked (the word list lends choices only)
    };
    QList<Source> sources;
    const QString libraries = course + QStringLiteral(u"Vokabeln (F)\\Grundwortschatz\\");
    for (const path::Entry &e : path::list(libraries)) {
        if (path::extensionOf(e.name) != QLatin1String(".asc"))
            continue;
        TVocLib lib;
        lib.LoadFromFile(libraries + e.name, true);
        sources.append({e.name, lib.Items.first(lib.VocCount(false)), 40, true});
    }
    ASSERT_GE(sources.size(), 3);
    const std::unique_ptr<TRes> words = readBuiltInWordList();
    sources.append({QStringLiteral("built-in word list"),
                    QList<TVokabel>(words->Items.begin(), words->Items.begin() + words->Count), 500, false});

    QSet<QString> files;
    for (const Source &s : sources) {
        SCOPED_TRACE(s.name.toStdString());
        Lookups found;
        for (const TVokabel &v : s.entries)
            found.entry(v);
        EXPECT_GE(found.texts, s.minimum);
        EXPECT_TRUE(found.unresolved.isEmpty()) << found.unresolved.join(u'\n').toStdString();
        EXPECT_EQ(found.silentAnswers, QStringList()) << "answer pages without a recording to play";
        if (s.asked) {
            EXPECT_TRUE(found.germanLinked.isEmpty()) << found.germanLinked.join(u'\n').toStdString();
        }
        files.unite(found.files);
    }
    WaveBase2 = nullptr;

    // Sound, not silence: a few of them read back as speech of some length.
    int checked = 0;
    for (const QString &file : std::as_const(files)) {
        if (checked++ % 97 != 0)
            continue;
        SCOPED_TRACE(file.toStdString());
        audio::Sound sound = audio::readSoundFile(file);
        EXPECT_GE(sound.frames(), sound.format.rate / 5);
        qint16 peak = 0;
        for (qint16 sample : std::as_const(sound.samples))
            peak = std::max<qint16>(peak, qint16(std::abs(sample)));
        EXPECT_GT(peak, 1000);
    }

    // And the sample player plays one.
    test::FakeAudio device;
    TSamplePlayer player;
    const QString file = *files.cbegin();
    player.Play(file, true);
    EXPECT_TRUE(player.Playing());
    for (int ms = 0; ms < 20000 && player.BusyCount(); ms += TSamplePlayer::PollInterval) {
        device.advance(TSamplePlayer::PollInterval);
        player.Poll();
    }
    EXPECT_EQ(player.BusyCount(), 0);
    // Heard: speech of some length, no longer than the file (its silence at either end is cut off).
    const audio::Sound sound = audio::readSoundFile(file);
    const QList<qint16> heard = device.playedSound();
    EXPECT_GE(heard.size() / 2, 44100 / 10);
    EXPECT_LE(heard.size() / 2, sound.frames() * 44100 / sound.format.rate + 2);
    EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);
}
