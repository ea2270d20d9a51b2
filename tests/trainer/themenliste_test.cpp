// The language lab: its resource, the sentence draw, the switches and their settings, and what it
// writes on the lab pages.
#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/common/recordingpaths.h"
#include "trainer/themenliste.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// Reads the built course's folder from the environment and turns it into the program's form with
// backslashes, the last one included, so that callers can append a folder name directly.
QString courseFolder()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
}

// An empty user, the default, gives the key of the session without log-in; "Bob" gives Bob's user
// key followed by \Sprachlabor.
QString labKey(const QString &user = {})
{
    return userRegistryKeyOf(user) + QStringLiteral(u"\\Sprachlabor");
}

// Topics "T0", "T1", ... with the given numbers of sentences "Phrase i.j." and references
// "XF:\lab\ti-ja.wav".
QList<TThema> topics(const QList<int> &sizes)
{
    // topics({3, 0}) gives T0 with the sentences "Phrase 0.0." to "Phrase 0.2." and T1 with none.
    // The alternatives stay empty and the mask is the same text throughout.
    QList<TThema> out;
    for (int i = 0; i < sizes.size(); ++i) {
        TThema topic{QStringLiteral("T%1").arg(i), {}};
        for (int j = 0; j < sizes[i]; ++j)
            topic.Saetze.append({QStringLiteral("Phrase %1.%2.").arg(i).arg(j),
                                 {},
                                 QStringLiteral("P..... ..."),
                                 QStringLiteral("Satz %1.%2.").arg(i).arg(j),
                                 QStringLiteral("XF:\\lab\\t%1-%2a.wav").arg(i).arg(j)});
        out.append(topic);
    }
    return out;
}

// NUL-terminated strings as the resource holds them, read through the engine's line reader.
QList<TThema> readStrings(const QStringList &strings)
{
    // The NUL goes after each string, the last included, so an empty string still counts as a
    // line: {"", "x"} becomes NUL, x, NUL.
    QByteArray bytes;
    for (const QString &s : strings)
        bytes += s.toLatin1() + '\0';
    TXStream stream(bytes);
    // The reader asks for lines until the callback returns false. The end is tested before the
    // read, so false means that no line was delivered.
    return readLabTopics([&stream](QString &line) {
        if (stream.AtEnd())
            return false;
        stream.ReadLine(line);
        return true;
    });
}

// A settings store, scripted message boxes, a clock that moves and a seeded random source; the lab
// pages of the built course.
struct LabFixture : UserFixture
{
    LabFixture() { ProgramDir = programDir(); }

    // A page control on the course's lab pages.
    TXPage &page()
    {
        // Built at the first call, so that tests without a page create no widget; later calls
        // return the same page with the variables and conditions it has gathered.
        if (!m_page) {
            m_page = std::make_unique<TXPage>();
            m_page->resize(800, 572);
            m_page->SetXPath(courseFolder() + QStringLiteral("hqor\\"));
        }
        return *m_page;
    }

    SeededRandom random{7};

private:
    // Labs get this page as a bare pointer. Tests declare the fixture before the lab, so the lab
    // is gone before the page is.
    std::unique_ptr<TXPage> m_page;
};

} // namespace

TEST(LabResource, ParsesIntoTopicsOfSentencesWithTheirRecordings)
{
    SeededRandom random(3);
    const QList<TThema> topics = TThemenListe::ReadResource();
    ASSERT_GE(topics.size(), 20);
    // Links name topics by two digits, so a topic beyond this limit would be missing from the
    // topic list.
    ASSERT_LE(topics.size(), TThemenListe::MaxTopicsListed);
    EXPECT_EQ(topics.first().Titel, QStringLiteral(u"Begrüßung")) << "Windows-1252 text";
    EXPECT_EQ(topics.first().Saetze.first().Franzoesisch, QStringLiteral("Bonjour, Madame."));

    // Matches references such as XF:\lab\c-03a.wav: lower-case letters, a hyphen, two digits and
    // the "a" of the slow recording. The normal recording is named by putting "b" in that place,
    // so the ending matters.
    const QRegularExpression reference(QStringLiteral("^XF:\\\\lab\\\\[a-z]+-\\d\\da\\.wav$"));
    QSet<QString> titles;
    QSet<QString> sentences;
    QSet<QString> references;
    for (const TThema &topic : topics) {
        SCOPED_TRACE(topic.Titel.toStdString());
        EXPECT_FALSE(topic.Titel.isEmpty());
        EXPECT_FALSE(titles.contains(topic.Titel));
        titles.insert(topic.Titel);
        EXPECT_GE(topic.Saetze.size(), 30);
        for (const TSatz &s : topic.Saetze) {
            SCOPED_TRACE(s.Franzoesisch.toStdString());
            // The reader puts FEHLER! where a sentence is empty, so finding it here means a gap in
            // the resource.
            EXPECT_NE(s.Franzoesisch, QStringLiteral("FEHLER!"));
            EXPECT_FALSE(sentences.contains(s.Franzoesisch)) << "the same sentence twice";
            sentences.insert(s.Franzoesisch);
            EXPECT_FALSE(s.Uebersetzung.isEmpty());
            // The answer field splits its answers at "; ".
            EXPECT_FALSE(s.Franzoesisch.contains(u';') || s.Alternative.contains(u';'));
            // Every dictation accepts a second spelling: the question or exclamation without the
            // blank German keyboards do not type, digits, "oe", or at least the sentence without
            // its full stop.
            EXPECT_FALSE(s.Alternative.isEmpty());
            EXPECT_NE(s.Alternative, s.Franzoesisch);
            // The mask stands for the sentence character by character: F12 puts it in the field and
            // typing overwrites its dots. It shows the first letter of every word.
            ASSERT_EQ(s.HilfeMaske.size(), s.Franzoesisch.size()) << s.HilfeMaske.toStdString();
            // Runs over the positions of the sentence and indexes the mask with them, which is why
            // unequal lengths end the test beforehand.
            for (qsizetype i = 0; i < s.Franzoesisch.size(); ++i) {
                // A letter without a letter before it starts a word, so an apostrophe divides: in
                // "L'eau." both L and e must be visible, while the a and the u may be dots.
                const bool wordStart =
                    s.Franzoesisch[i].isLetter() && (i == 0 || !s.Franzoesisch[i - 1].isLetter());
                EXPECT_TRUE(s.HilfeMaske[i] == s.Franzoesisch[i] || (!wordStart && s.HilfeMaske[i] == u'.'))
                    << s.HilfeMaske.toStdString();
            }
            EXPECT_TRUE(reference.match(s.Aufnahme).hasMatch()) << s.Aufnahme.toStdString();
            EXPECT_FALSE(references.contains(s.Aufnahme));
            references.insert(s.Aufnahme);
        }
    }
}

TEST(LabResource, EveryRecordingOfTheCourseIsThereAtBothSpeeds)
{
    SettingsFixture f;
    SeededRandom random(3);
    WaveDir = courseFolder() + QStringLiteral("wave\\");
    ASSERT_TRUE(path::fileExists(WaveDir + QStringLiteral("QOR_F")));
    int checked = 0;
    for (const TThema &topic : TThemenListe::ReadResource()) {
        for (const TSatz &s : topic.Saetze) {
            SCOPED_TRACE(s.Aufnahme.toStdString());
            const QString normal = LabRecordingPath(s.Aufnahme, true);
            const QString slow = LabRecordingPath(s.Aufnahme, false);
            // chopped(5) below needs at least five characters, so an empty path ends the test
            // here.
            ASSERT_FALSE(slow.isEmpty());
            EXPECT_TRUE(slow.endsWith(QStringLiteral("a.wav")));
            // The five characters cut off are "a.wav": c-03a.wav shrinks to c-03 and becomes
            // c-03b.wav.
            EXPECT_EQ(normal, slow.chopped(5) + QStringLiteral("b.wav"));
            ASSERT_TRUE(path::fileExists(normal));
            // A few of them heard: speech, the slow take longer than the normal one.
            if (checked++ % 29 != 0)
                continue;
            // Reached for the sentences counted 0, 29, 58 and so on; the counter rises for the
            // skipped ones too.
            const audio::Sound fast = audio::readSoundFile(normal);
            const audio::Sound slowly = audio::readSoundFile(slow);
            EXPECT_GE(fast.frames(), fast.format.rate / 2);
            // Whole-number form of "more than 1.2 times as long": against 10000 frames at normal
            // speed the slow recording needs more than 12000.
            EXPECT_GT(slowly.frames() * 10, fast.frames() * 12);
        }
    }
    // Without this bound an empty or nearly empty resource would pass, because the loop would
    // check little or nothing.
    EXPECT_GE(checked, 100);
}

TEST(LabTopics, ReaderRules)
{
    SeededRandom random(3);
    struct Case
    {
        const char *name;
        QStringList strings;
        QStringList expected; // per topic "title:" then per sentence its five fields joined by "|"
    };
    // The rows fix how the reader groups lines. Titles lose the blanks around them, so "****  B  "
    // is B. An empty or blank mask is made from the sentence; in these one-word sentences the
    // first letter stays and the rest turns to dots, the full stop included: "Oui." gives "O...".
    // A sentence broken off by a new topic is kept, its missing mask is made in the same way, and
    // its missing translation and recording stay empty.
    const Case cases[] = {
        {"five fields a sentence, a topic a line beginning with ****",
         {"****A", "Oui.", "Oui !", "O..", "Ja.", "XF:\\lab\\a-01a.wav", "Non.", "", "N...", "Nein.",
          "XF:\\lab\\a-02a.wav", "****  B  ", "Si.", "", "S..", "Doch.", ""},
         {"A:", "Oui.|Oui !|O..|Ja.|XF:\\lab\\a-01a.wav", "Non.||N...|Nein.|XF:\\lab\\a-02a.wav",
          "B:", "Si.||S..|Doch.|"}},
        {"an empty sentence is kept as FEHLER!",
         {"****A", "", "", "x", "Leer.", ""},
         {"A:", "FEHLER!||x|Leer.|"}},
        {"an empty mask is made from the sentence",
         {"****A", "Oui.", "", "", "Ja.", ""},
         {"A:", "Oui.||O...|Ja.|"}},
        {"a blank mask is made from the sentence",
         {"****A", "Moi", "", " ", "Ich", ""},
         {"A:", "Moi||M..|Ich|"}},
        {"strings before the first topic belong to none", {"Oui.", "", "", "Ja.", "", "****A"}, {"A:"}},
        {"a topic without sentences",
         {"****A", "****B", "Oui.", "", "O...", "Ja.", ""},
         {"A:", "B:", "Oui.||O...|Ja.|"}},
        {"a sentence cut short by the next topic keeps its fields empty",
         {"****A", "Oui.", "Oui!", "****B"},
         {"A:", "Oui.|Oui!|O...||", "B:"}},
        {"a sentence cut short by the end", {"****A", "Oui.", "Oui!", "O.."}, {"A:", "Oui.|Oui!|O..||"}},
        {"no strings", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        for (const TThema &topic : readStrings(c.strings)) {
            got.append(topic.Titel + u':');
            for (const TSatz &s : topic.Saetze)
                got.append(
                    QStringList{s.Franzoesisch, s.Alternative, s.HilfeMaske, s.Uebersetzung, s.Aufnahme}.join(
                        u'|'));
        }
        EXPECT_EQ(got, c.expected);
    }
}

// Draws 1500 times and measures the shortest gap between two showings of the same sentence. The
// expected gap is the smaller of 20 and the number of sentences, less one: 30 sentences give 19,
// five give 4. Up to twenty sentences this leaves one candidate for a draw once the recent list is
// full, so they come round in a fixed order; with thirty, eleven remain to choose from.
TEST(ThemenListe, ASentenceComesBackOnlyAfterTheRecentOnes)
{
    struct Case
    {
        const char *name;
        int sentences;
        int others; // the fewest other sentences shown before one comes back
    } cases[] = {
        {"one sentence", 1, 0},
        {"five sentences: after the four others", 5, 4},
        {"twenty sentences: after the nineteen others", 20, 19},
        {"thirty sentences: after nineteen others", 30, 19},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        TThemenListe lab(topics({c.sentences}));
        QList<int> shown{lab.Satz};
        for (int i = 0; i < 1500; ++i) {
            f.clock.advance(1000); // the draw seeds itself from the clock
            lab.NextSentence();
            shown.append(lab.Satz);
        }
        QMap<int, int> last;
        int fewest = INT_MAX;
        for (int i = 0; i < shown.size(); ++i) {
            ASSERT_GE(shown[i], 0);
            ASSERT_LT(shown[i], c.sentences);
            // Showings at positions 3 and 8 have four others between them: 8 - 3 - 1.
            if (last.contains(shown[i]))
                fewest = std::min(fewest, i - last[shown[i]] - 1);
            last[shown[i]] = i;
        }
        EXPECT_EQ(fewest, c.others);
        EXPECT_EQ(last.size(), c.sentences) << "every sentence is shown";
        // The current sentence is in the list as well: a list of 19 bars it until 19 others have
        // been shown. With a single sentence the list stays empty, or nothing could be drawn.
        EXPECT_EQ(lab.Recent.size(), std::min(20, c.sentences) - 1);
    }
}

// Only a change to another existing topic draws anew and restarts the recent list; the other
// choices must leave topic, sentence and list untouched.
TEST(ThemenListe, ChoosingATopic)
{
    struct Case
    {
        const char *name;
        int chosen;
        bool changes;
    } cases[] = {
        {"another topic", 2, true},
        {"the current topic again", 1, false},
        {"a number below the topics", -1, false},
        {"the number after the last topic", 3, false},
        {"a number the resource lacks", 99, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        TThemenListe lab(topics({4, 6, 8}));
        lab.SelectTopic(1);
        // Brings the recent list to four entries, the sentence of the choice and three draws, so
        // that a restart to one entry would be noticed.
        for (int i = 0; i < 3; ++i)
            lab.NextSentence();
        const int satz = lab.Satz;
        const QList<int> recent = lab.Recent;
        lab.SelectTopic(c.chosen);
        if (c.changes) {
            EXPECT_EQ(lab.Thema, c.chosen);
            EXPECT_EQ(lab.Recent, QList<int>{lab.Satz}) << "the recent list starts anew";
            EXPECT_NE(lab.CurrentSentence(), nullptr);
        } else {
            EXPECT_EQ(lab.Thema, 1);
            EXPECT_EQ(lab.Satz, satz);
            EXPECT_EQ(lab.Recent, recent);
        }
    }
}

// With nothing to draw, the lab holds -1 as its sentence and CurrentSentence returns null;
// ShowSentence must then empty the page's variables instead of reading a sentence.
TEST(ThemenListe, TopicsWithoutSentencesShowNoSentence)
{
    LabFixture f;
    WaveDir = f.programDir();
    // Old text in the variable shows that ShowSentence clears it, not merely leaves it unset.
    f.page().SetVariable(QStringLiteral("LabSatz"), QStringLiteral("alt"));
    struct Case
    {
        const char *name;
        QList<int> sizes;
        int select;
    } cases[] = {
        {"no topics at all", {}, 0},
        {"a topic without sentences", {3, 0}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TThemenListe lab(topics(c.sizes));
        lab.Page = &f.page();
        // In the second row the lab starts in topic 0 with a valid sentence, so the choice must
        // take it from there to -1.
        lab.SelectTopic(c.select);
        lab.NextSentence();
        EXPECT_EQ(lab.Satz, -1);
        EXPECT_EQ(lab.CurrentSentence(), nullptr);
        lab.ShowSentence();
        for (const char *variable : {"LabSatz", "LabDeutsch", "Normal", "Langsam", "lsg", "help"})
            EXPECT_EQ(f.page().GetVariable(QString::fromLatin1(variable)), QString()) << variable;
        EXPECT_FALSE(f.page().IsCondition(QStringLiteral("normal")));
        EXPECT_FALSE(f.page().IsCondition(QStringLiteral("langsam")));
    }
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

// The four values are read as a set: if one is missing, or if they are stored as text, the lab
// takes its defaults, which are topic 0, Diktat and Deutsch on, and Automatik off. A complete set
// with an impossible topic loses only the topic. 0xFFFFFFFF counts as -1 here, below the first
// topic.
TEST(ThemenListe, SettingsLiveUnderTheUsersKey)
{
    struct Case
    {
        const char *name;
        QMap<QString, quint32> stored; // absent: not stored
        bool storedAsText;             // the values written as strings
        int thema;
        bool diktat, deutsch, automatik;
    } cases[] = {
        {"nothing stored: the defaults", {}, false, 0, true, true, false},
        {"all four stored",
         {{"Thema", 2}, {"Diktat", 0}, {"Deutsch", 0}, {"Automatik", 1}},
         false,
         2,
         false,
         false,
         true},
        {"one missing: all four take their defaults",
         {{"Thema", 2}, {"Diktat", 0}, {"Deutsch", 0}},
         false,
         0,
         true,
         true,
         false},
        {"values of another type: the defaults",
         {{"Thema", 2}, {"Diktat", 0}, {"Deutsch", 0}, {"Automatik", 1}},
         true,
         0,
         true,
         true,
         false},
        {"a topic the resource lacks: the first one, the switches kept",
         {{"Thema", 7}, {"Diktat", 0}, {"Deutsch", 1}, {"Automatik", 1}},
         false,
         0,
         false,
         true,
         true},
        {"a negative topic: the first one",
         {{"Thema", 0xFFFFFFFF}, {"Diktat", 1}, {"Deutsch", 0}, {"Automatik", 0}},
         false,
         0,
         true,
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it) {
            if (c.storedAsText)
                f.registry().writeString(labKey(), it.key(), QString::number(it.value()));
            else
                f.registry().writeDword(labKey(), it.key(), it.value());
        }
        // Held by a pointer so that the test can end the lab at a chosen point; its destructor
        // writes the settings.
        auto lab = std::make_unique<TThemenListe>(topics({3, 3, 3}));
        EXPECT_EQ(lab->Thema, c.thema);
        EXPECT_EQ(lab->Diktat, c.diktat);
        EXPECT_EQ(lab->Deutsch, c.deutsch);
        EXPECT_EQ(lab->Automatik, c.automatik);
        EXPECT_NE(lab->CurrentSentence(), nullptr);

        // Changed by the page, written when the lab ends.
        for (const char *command : {"-diktat", "+deutsch", "-autoread", "thema01"})
            EXPECT_TRUE(lab->PageCommand(QString::fromLatin1(command)));
        lab.reset();
        EXPECT_EQ(f.registry().readDword(labKey(), QStringLiteral("Thema")), 1u);
        EXPECT_EQ(f.registry().readDword(labKey(), QStringLiteral("Diktat")), 0u);
        EXPECT_EQ(f.registry().readDword(labKey(), QStringLiteral("Deutsch")), 1u);
        EXPECT_EQ(f.registry().readDword(labKey(), QStringLiteral("Automatik")), 0u);
        // A new lab reads back what the first one wrote; the set is now complete even where the
        // row stored nothing.
        const TThemenListe again(topics({3, 3, 3}));
        EXPECT_EQ(again.Thema, 1);
        EXPECT_FALSE(again.Diktat);
        EXPECT_TRUE(again.Deutsch);
        EXPECT_FALSE(again.Automatik);
    }
}

TEST(ThemenListe, StartUpReadsTheLoggedInUsersSettingsAndShutdownWritesThem)
{
    UserFixture f;
    // The metrics hold for the start alone and are dropped right after it, so later tests do not
    // inherit them.
    setScreenMetrics(ScreenMetrics{1024, 768, 32});
    f.installCourse();
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    // The four values must be there together, or the lab would ignore the topic and use its
    // defaults.
    f.registry().writeDword(labKey(QStringLiteral("Bob")), QStringLiteral("Thema"), 3);
    f.registry().writeDword(labKey(QStringLiteral("Bob")), QStringLiteral("Diktat"), 0);
    f.registry().writeDword(labKey(QStringLiteral("Bob")), QStringLiteral("Deutsch"), 1);
    f.registry().writeDword(labKey(QStringLiteral("Bob")), QStringLiteral("Automatik"), 0);
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    setScreenMetrics(std::nullopt);
    // Here the name is the global object that start-up creates, not the test suite; the end sets
    // it to null.
    ASSERT_NE(ThemenListe, nullptr);
    EXPECT_GE(ThemenListe->Count(), 8) << "the program's own topics";
    EXPECT_EQ(ThemenListe->Thema, 3);
    EXPECT_FALSE(ThemenListe->Diktat);
    EXPECT_NE(ThemenListe->CurrentSentence(), nullptr);

    ThemenListe->PageCommand(QStringLiteral("thema05"));
    ThemenListe->PageCommand(QStringLiteral("+autoread"));
    EndProgram();
    EXPECT_EQ(ThemenListe, nullptr);
    EXPECT_EQ(f.registry().readDword(labKey(QStringLiteral("Bob")), QStringLiteral("Thema")), 5u);
    EXPECT_EQ(f.registry().readDword(labKey(QStringLiteral("Bob")), QStringLiteral("Automatik")), 1u);
    EXPECT_FALSE(f.registry().keyExists(labKey())) << "nothing for the anonymous key";
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// A change of user saves the switches under the key of the user who leaves and brings in the new
// user's, the session without log-in included; nobody's switches reach another's key.
TEST(ThemenListe, EachUserKeepsTheirOwnSwitches)
{
    LabFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    const QMap<QString, quint32> bob{{"Thema", 2}, {"Diktat", 0}, {"Deutsch", 0}, {"Automatik", 1}};
    for (auto it = bob.begin(); it != bob.end(); ++it)
        f.registry().writeDword(labKey(QStringLiteral("Bob")), it.key(), it.value());
    // Leaves out values that are absent, so comparing the whole map detects a missing value as
    // well as a wrong one.
    auto stored = [&f](const QString &user) {
        QMap<QString, quint32> values;
        for (const char *name : {"Thema", "Diktat", "Deutsch", "Automatik"})
            if (std::optional<quint32> v = f.registry().readDword(labKey(user), QLatin1String(name)))
                values[QLatin1String(name)] = *v;
        return values;
    };

    // The user base comes first and nobody is logged in, so the lab starts on the anonymous key,
    // which holds nothing yet.
    TXUserBase &users = f.makeUserBase();
    auto lab = std::make_unique<TThemenListe>(topics({3, 3, 3}));
    lab->PageCommand(QStringLiteral("-diktat"));

    users.LogIn(QStringLiteral("Anna"), QString());
    // One switch was changed, yet the four values are written together: an incomplete set would be
    // discarded at the next load.
    EXPECT_EQ(stored(QString()),
              (QMap<QString, quint32>{{"Thema", 0}, {"Diktat", 0}, {"Deutsch", 1}, {"Automatik", 0}}));
    EXPECT_TRUE(lab->Diktat) << "Anna has nothing stored: the defaults";
    lab->PageCommand(QStringLiteral("thema01"));
    lab->PageCommand(QStringLiteral("+autoread"));

    users.LogIn(QStringLiteral("Bob"), QString());
    EXPECT_EQ(stored(QStringLiteral("Anna")),
              (QMap<QString, quint32>{{"Thema", 1}, {"Diktat", 1}, {"Deutsch", 1}, {"Automatik", 1}}));
    EXPECT_EQ(lab->Thema, 2);
    EXPECT_FALSE(lab->Diktat);
    EXPECT_FALSE(lab->Deutsch);
    EXPECT_TRUE(lab->Automatik);
    // The sentence must change with the topic: the texts of topic 2 begin with "Phrase 2.", while
    // one kept from Anna's topic would begin with "Phrase 1.".
    ASSERT_NE(lab->CurrentSentence(), nullptr);
    EXPECT_TRUE(lab->CurrentSentence()->Franzoesisch.startsWith(QStringLiteral("Phrase 2.")))
        << "Bob's topic";
    lab->PageCommand(QStringLiteral("-autoread"));

    users.LogIn(QStringLiteral("Anna"), QString());
    // Bob's loaded Automatik 1 has become 0, while the other values are written back as they were.
    EXPECT_EQ(stored(QStringLiteral("Bob")),
              (QMap<QString, quint32>{{"Thema", 2}, {"Diktat", 0}, {"Deutsch", 0}, {"Automatik", 0}}));
    EXPECT_EQ(lab->Thema, 1);
    EXPECT_TRUE(lab->Automatik);

    // The program's end saves them under the user logged in then; the log-off leaves them alone.
    lab->PageCommand(QStringLiteral("-deutsch"));
    // Ends the lab while Anna is still logged in, since the destructor writes under the current
    // user's key.
    lab.reset();
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(stored(QStringLiteral("Anna")),
              (QMap<QString, quint32>{{"Thema", 1}, {"Diktat", 1}, {"Deutsch", 0}, {"Automatik", 1}}));
    EXPECT_EQ(stored(QStringLiteral("Bob"))[QStringLiteral("Automatik")], 0u);
    EXPECT_EQ(stored(QString())[QStringLiteral("Deutsch")], 1u);
    EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
}

// Each row starts from a page with old values and checks what one ShowSentence replaces. With
// dictation on, lsg holds the accepted answers joined by "; ", or the sentence alone where there
// is no alternative, and help holds the mask; with dictation off both keep their old text. The
// recordings follow the files: with just w-02a.wav present both conditions hold and Normal still
// names w-02b.wav, so the slow file is enough.
TEST(ThemenListe, ShowSentenceWritesTheLabPage)
{
    struct Case
    {
        const char *name;
        TSatz satz;
        bool diktat;
        QStringList recordings; // files in the course recordings folder
        // A value may hold <W>, which the check replaces with the recordings folder; variables
        // left out of a row are not checked.
        QMap<QString, QString> variables;
        QStringList conditions; // the lab's conditions that hold afterwards
    } cases[] = {
        {"a dictation with an alternative spelling",
         {"Vous désirez ?", "Vous désirez?", "V.... d...... ?", "Was darf es sein?", "XF:\\lab\\c-03a.wav"},
         true,
         {"lab/c-03a.wav", "lab/c-03b.wav"},
         {{"Thema", "Im Café"},
          {"LabSatz", "Vous désirez ?"},
          {"LabDeutsch", "Was darf es sein?"},
          {"lsg", "Vous désirez ?; Vous désirez?"},
          {"help", "V.... d...... ?"},
          {"Normal", "<W>lab\\c-03b.wav"},
          {"Langsam", "<W>lab\\c-03a.wav"}},
         {"diktat", "deutsch", "normal", "langsam"}},
        {"a dictation without an alternative",
         {"Il fait beau.", "", "I. f... b....", "Es ist schönes Wetter.", "XF:\\lab\\w-02a.wav"},
         true,
         {"lab/w-02a.wav"},
         {{"lsg", "Il fait beau."}, {"help", "I. f... b...."}, {"Normal", "<W>lab\\w-02b.wav"}},
         {"diktat", "deutsch", "normal", "langsam"}},
        {"without dictation the answers stay as they were",
         {"Il fait beau.", "", "I. f... b....", "Es ist schönes Wetter.", "XF:\\lab\\w-02a.wav"},
         false,
         {},
         {{"LabSatz", "Il fait beau."}, {"lsg", "alt"}, {"help", "alt"}, {"Normal", ""}, {"Langsam", ""}},
         {"deutsch"}},
        {"a reference without a recording",
         {"Il fait beau.", "", "I. f... b....", "Es ist schönes Wetter.", ""},
         true,
         {"lab/w-02a.wav"},
         {{"Normal", ""}, {"Langsam", ""}},
         {"diktat", "deutsch"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        WaveDir = f.tmp.path(QStringLiteral("wave\\"));
        for (const QString &file : c.recordings)
            f.tmp.write(QStringLiteral("wave/") + file, "RIFF");
        TXPage &page = f.page();
        page.SetVariable(QStringLiteral("lsg"), QStringLiteral("alt"));
        page.SetVariable(QStringLiteral("help"), QStringLiteral("alt"));
        page.SetCondition(QStringLiteral("normal"), true);
        page.SetCondition(QStringLiteral("langsam"), true);

        TThemenListe lab(QList<TThema>{TThema{QStringLiteral(u"Im Café"), {c.satz}}});
        lab.Page = &page;
        // Set on the fields after the constructor has loaded the defaults. Deutsch stays at its
        // default, on, which is why each row lists it.
        lab.Diktat = c.diktat;
        lab.Automatik = false;
        lab.ShowSentence();
        for (auto it = c.variables.begin(); it != c.variables.end(); ++it)
            EXPECT_EQ(page.GetVariable(it.key()), QString(it.value()).replace(QStringLiteral("<W>"), WaveDir))
                << it.key().toStdString();
        QStringList conditions;
        for (const char *name : {"diktat", "deutsch", "autoread", "normal", "langsam"})
            if (page.IsCondition(QString::fromLatin1(name)))
                conditions.append(QString::fromLatin1(name));
        EXPECT_EQ(conditions, c.conditions);
    }
}

// Each row sends its commands to a new lab on topic 0 and compares the page, the result text, the
// topic and the length of the recent list. The length tells whether a sentence was drawn: 1 after
// the constructor or a change of topic, 2 after labnext. thema99 is handled and opens labor.htx on
// the old topic, while thema without a number is handled without opening a page.
TEST(ThemenListe, PageCommands)
{
    struct Case
    {
        const char *name;
        QStringList pieces;
        bool handled;
        QString page;   // the page shown afterwards ("" none)
        QString result; // "LabErgebnis"
        int thema;
        int recent; // sentences in the recent list afterwards; 1: the first one still shown
    } cases[] = {
        {"the switches", {"-deutsch", "-diktat", "+autoread"}, true, "", "", 0, 1},
        {"lab writes the sentence without a page", {"lab"}, true, "", "", 0, 1},
        {"a dictation right at the first attempt",
         {"lab#1+"},
         true,
         "laborergebnis.htx",
         "Sehr schön!",
         0,
         1},
        {"a dictation right at the fourth attempt",
         {"lab#4+"},
         true,
         "laborergebnis.htx",
         "Sehr schön!",
         0,
         1},
        {"a dictation given up", {"lab-"}, true, "laborergebnis.htx", "Leider daneben!", 0, 1},
        {"lab and another letter is none of the lab's", {"labx"}, false, "", "", 0, 1},
        {"the next sentence", {"labnext"}, true, "labor.htx", "", 0, 2},
        {"a topic by two digits", {"thema02"}, true, "labor.htx", "", 2, 1},
        {"a topic as the topic list writes it", {"thema 1;lab"}, true, "labor.htx", "", 1, 1},
        {"a topic, then the next sentence", {"thema02", "labnext"}, true, "labor.htx", "", 2, 2},
        {"a topic the resource lacks", {"thema99"}, true, "labor.htx", "", 0, 1},
        {"a topic without a number", {"thema"}, true, "", "", 0, 1},
        {"other commands", {"vocein"}, false, "", "", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        TThemenListe lab(topics({10, 10, 10}));
        TXPage &page = f.page();
        lab.Page = &page;
        const int satz = lab.Satz;
        bool handled = true;
        for (const QString &piece : c.pieces) {
            // The draw takes its seed from the clock, so time moves before each command.
            f.clock.advance(1000);
            // The command stands first so that it runs even after an earlier piece was refused;
            // the other way round && would skip it.
            handled = lab.PageCommand(piece) && handled;
        }
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(page.XFile(), c.page);
        EXPECT_EQ(page.GetVariable(QStringLiteral("LabErgebnis")), c.result);
        EXPECT_EQ(lab.Thema, c.thema);
        EXPECT_EQ(lab.Recent.size(), c.recent);
        if (c.thema == 0 && c.recent == 1) {
            EXPECT_EQ(lab.Satz, satz) << "the same sentence";
        }
        // Pages opened without a result are the sentence pages, whose text must belong to the
        // lab's current sentence and topic. The result page is left out.
        if (!c.page.isEmpty() && c.result.isEmpty()) {
            EXPECT_EQ(page.GetVariable(QStringLiteral("LabSatz")), lab.CurrentSentence()->Franzoesisch);
            EXPECT_EQ(page.GetVariable(QStringLiteral("Thema")), lab.Items[lab.Thema].Titel);
        }
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }

    LabFixture f;
    TThemenListe lab(topics({3}));
    const QList<std::pair<const char *, bool TThemenListe::*>> switches = {
        {"deutsch", &TThemenListe::Deutsch},
        {"diktat", &TThemenListe::Diktat},
        {"autoread", &TThemenListe::Automatik}};
    for (const auto &[name, field] : switches) {
        SCOPED_TRACE(name);
        // Off comes first, because two of the switches start on; the third starts off and is seen
        // changing at the "+".
        EXPECT_TRUE(lab.PageCommand(QStringLiteral("-") + QString::fromLatin1(name)));
        EXPECT_FALSE(lab.*field);
        EXPECT_TRUE(lab.PageCommand(QStringLiteral("+") + QString::fromLatin1(name)));
        EXPECT_TRUE(lab.*field);
    }
}

TEST(ThemenListe, TopicListLinksEachTopicByItsTwoDigitNumber)
{
    struct Case
    {
        const char *name;
        int topics;
        int listed;
    } cases[] = {
        {"a few topics", 3, 3},
        {"more than two digits can number: only the first hundred", 101, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LabFixture f;
        // Parentheses give that many topics with one sentence each; braces would make a list of
        // the two numbers.
        TThemenListe lab(topics(QList<int>(c.topics, 1)));
        lab.Page = &f.page();
        lab.ShowTopicList();
        EXPECT_EQ(f.page().XFile(), QStringLiteral("laborliste.htx"));
        EXPECT_EQ(f.page().GetVariable(QStringLiteral("LabListe")), QString()) << "cleared once shown";
        QStringList links;
        for (const QString &name : f.page().Page().Links.Names)
            if (name.startsWith(QStringLiteral(u"§thema")))
                links.append(name);
        // Ends the test on an empty list, because first() and last() need an entry.
        ASSERT_EQ(links.size(), c.listed);
        EXPECT_EQ(links.first(), QStringLiteral(u"§thema 0;lab"));
        // Width 2 pads with a blank, not a zero: 3 topics end in "thema 2", 101 topics in
        // "thema99".
        EXPECT_EQ(links.last(), QStringLiteral(u"§thema%1;lab").arg(c.listed - 1, 2));
        // Each link chooses its own topic.
        lab.PageCommand(links.last().mid(1));
        // mid(1) dropped the paragraph sign, so "thema 2;lab" arrived as one command; the number
        // is read past the blank and up to the semicolon.
        EXPECT_EQ(lab.Thema, c.listed - 1);
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

TEST(ThemenListe, TheTopicListOffersTheSentenceOnlyOnceOneWasShown)
{
    LabFixture f;
    TThemenListe lab(topics({3, 3}));
    lab.Page = &f.page();
    // Shows the list again at each call, since the links are those of the page as last built.
    const auto offersSentence = [&] {
        lab.ShowTopicList();
        return f.page().Page().Links.Names.contains(QStringLiteral(u"§[lab]labor.htx"));
    };
    EXPECT_FALSE(offersSentence()) << "the lab opens on its topics: there is no sentence to go back to";
    // The first command chooses the topic and the second writes its sentence, after which the list
    // must offer the way back to it.
    ASSERT_TRUE(lab.PageCommand(QStringLiteral("thema01")));
    ASSERT_TRUE(lab.PageCommand(QStringLiteral("lab")));
    EXPECT_TRUE(offersSentence());
}

// Page stays null in this lab. The commands must still be accepted and act on the lab's own state,
// as the topic checked at the end shows.
TEST(ThemenListe, WithoutAPageControlNothingIsShown)
{
    LabFixture f;
    TThemenListe lab(topics({3, 3}));
    for (const char *command : {"lab", "lab#1+", "lab-", "labnext", "lablist", "thema01"})
        EXPECT_TRUE(lab.PageCommand(QString::fromLatin1(command))) << command;
    EXPECT_EQ(lab.Thema, 1);
    EXPECT_TRUE(f.ui.messages().isEmpty());
}
