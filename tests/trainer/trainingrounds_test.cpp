// The vocabulary training rounds of the trainer's library, driven on a page control showing the
// course's task pages: admission, the start check, whole rounds in the three orders with typed,
// multiple-choice and cloze answers, the points recorded, the evaluation page and the Superlearning
// word supply.
#include "coursedata/folders.h"
#include "coursedata/meaningforms.h"
#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "coursedata/xwavebase.h"
#include "engine/music.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "tests/coursedata/scripted_random.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vocabulary.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/common/userfile.h"
#include "trainer/trainerbibliothek.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>

using namespace qor;
using namespace qor::test;

namespace {

// Eight French nouns with distinct words and meanings.
QList<TVokabel> nouns()
{
    // The order matters as much as the content. Tests take leading slices with mid() and switch
    // off entries by index, and their expected words assume maison, chat, chien, arbre at
    // positions 0 to 3. All eight get the default word class, so they can serve as choices for one
    // another; append new nouns rather than inserting them.
    return {vok(u"maison"_qs, u"Haus"_qs), vok(u"chat"_qs, u"Katze"_qs), vok(u"chien"_qs, u"Hund"_qs),
            vok(u"arbre"_qs, u"Baum"_qs),  vok(u"livre"_qs, u"Buch"_qs), vok(u"table"_qs, u"Tisch"_qs),
            vok(u"porte"_qs, u"Tür"_qs),   vok(u"fleur"_qs, u"Blume"_qs)};
}

// Whoever runs the tests has to set QOR_COURSE_DIR. The path is brought into the backslash form
// the page control gets, with the trailing separator added before "hqor\" is joined to it.
QString coursePages()
{
    return path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"))) +
           QStringLiteral(u"hqor\\");
}

// random(n) walks 0, 1, 2, ... modulo n, so that draws spread over the entries and a draw that
// looks for something finds it within n tries. The draw of the task kind (random(101)) answers
// KindDraw instead, so a test chooses between multiple choice and typing through the share.
class CycleRandom : public RandomSource
{
public:
    // Building the object installs it as the global random source, and destroying it sets the
    // source to null instead of restoring an earlier one. A test that wants another source has to
    // create that one later.
    CycleRandom() { setRandomSource(this); }
    ~CycleRandom() override { setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int n) override
    {
        // An empty range would divide by zero in the modulo below. It answers 0 and leaves the
        // counter where it was.
        if (n <= 0)
            return 0;
        // This answer does not advance the counter, so changing KindDraw leaves the sequence of
        // the other draws as it was. Any caller that asks for 101 values gets it, whatever the
        // draw is for, and KindDraw has to stay within 0 to 100 to be a possible result.
        if (n == 101)
            return KindDraw;
        // One counter serves every range. From a fresh object, random(8) gives 0 and then 1, and a
        // following random(6) gives 2. As long as the range stays the same, n draws in a row hit
        // every value from 0 to n-1 once, which ends loops that draw until they find something
        // unused.
        return counter++ % n;
    }
    double nextReal() override { return 0; }
    int KindDraw = 0;
    int counter = 0;
};

// The trainer's library on a shown page control, with settings that admit every word class,
// difficulty and side; optionally somebody logged in first (the log-in loads that user's settings,
// so the test's settings come after it).
class RoundFixture : public UserFixture
{
public:
    explicit RoundFixture(bool loggedIn = false)
    {
        // The user's file has to exist before the log-in reads it. This one holds an identity and
        // a learning time but no word records, so whatever a test later finds in Records was
        // recorded by the test itself.
        if (loggedIn) {
            writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
            makeUserBase().LogIn(QStringLiteral("Anna"), QString());
        }
        page.SetXPath(coursePages());
        page.show();
        lib.Page = &page;
        TVocEinstellungen &s = settings();
        // 2 lets both sides through. AdmissionRules shows the narrower values: 0 refuses a French
        // first side and 1 refuses a German one.
        s.Sprache = 2;
        for (int w = 0; w < 8; ++w)
            s.SetWortart(w, true);
        for (int level = 0; level < TVocEinstellungen::DifficultyLevels; ++level)
            s.SetNichtZuSchwer(level, true);
        // These bounds span the whole range of the score histogram, whose 201 slots stand for -100
        // to 100, so no score keeps a word out until a test narrows them.
        s.MinScore = -100;
        s.MaxScore = 100;
        s.ProRunde = 6;
        // Cleared after the assignments above, so that a test starts with settings that are not
        // marked as changed.
        s.Modified = false;
    }
    // The library holds a plain pointer to the page. It is dropped here, while all members are
    // still alive, so the library is torn down without a page to draw on.
    ~RoundFixture() { lib.Page = nullptr; }

    TVocEinstellungen &settings() { return *lib.Einstellungen; }
    // The trailing empty entry belongs to the shape of a library's list, so Items is one longer
    // than the given entries. Indexes of the given entries stay the same, which lets tests compare
    // Items[i] with entries[i].
    void fill(const QList<TVokabel> &entries)
    {
        lib.Items = entries;
        lib.Items.append(TVokabel());
    }
    // Entries of word class 7 are not admitted. False when the round cannot start; else its first
    // task is shown.
    bool startRound(const QList<TVokabel> &entries, int richtung)
    {
        // The settings and entries have to be in place before CanStartRound, because the check
        // counts admitted entries under the current settings.
        settings().SetWortart(7, false);
        settings().Richtung = quint8(richtung);
        fill(entries);
        if (!lib.CanStartRound())
            return false;
        lib.PrepareRound();
        // ProRunde is read again here on purpose: in random order CanStartRound may have lowered
        // it, for example from 10 to 7 when seven entries are admitted, and the total shown beside
        // the counter has to be the lowered one.
        lib.ShowTask(0, settings().ProRunde);
        return true;
    }
    QString var(const QString &name) const { return page.GetVariable(name); }
    QString shown() const { return page.XFile(); }
    // Valid only once ShowTask has set CurrentTask to a real index. The result refers into the
    // library's task array, so it changes with the round; askedWord() returns a copy that outlives
    // the move to the next question.
    const TVocAufgabe &task() const { return lib.Aufgaben[size_t(lib.CurrentTask)]; }
    QString askedWord() const { return task().Vokabel.Vokabel; }

    // The answer text a multiple-choice link sends after "vokabel": "+" or "[meaning]-".
    static QString linkAnswer(const QString &link)
    {
        // The wrong choices carry the whole command in square brackets, the right one does not
        // need them. "§[vokabel[Katze]-]" captures "[" and "[Katze]-]", while "§vokabel+" captures
        // nothing and "+". The two spaces before key= are part of the link's format and must match
        // exactly.
        static const QRegularExpression href(QStringLiteral(u"href=\"§(\\[?)vokabel(.*)\"  key="));
        const QRegularExpressionMatch m = href.match(link);
        if (!m.hasMatch())
            return {};
        QString answer = m.captured(2);
        // Removes just the bracket that closes the command: "[Katze]-]" becomes "[Katze]-". The
        // brackets around the meaning belong to the answer and stay.
        if (!m.captured(1).isEmpty() && answer.endsWith(u']'))
            answer.chop(1);
        return answer;
    }
    // The link of the choice with this first meaning, among "MCH0".."MCH5".
    QString choiceLink(const QString &meaning) const
    {
        for (int i = 0; i < 6; ++i) {
            const QString link = var(QStringLiteral("MCH%1").arg(i));
            // Comparing the complete link text, from the closing angle bracket to the end tag,
            // keeps a meaning from matching a link whose text merely contains it. With no match
            // the result is empty, and linkAnswer() turns that into an empty answer.
            if (link.contains(u'>' + meaning + u"</a>"_qs))
                return link;
        }
        return {};
    }

    // Answers tasks until the evaluation page shows: Answer gets the asked word and how often it
    // was asked before and gives the answer text. Answers the words in the order they were asked.
    QStringList answerUntilEvaluation(const std::function<QString(const QString &, int)> &Answer)
    {
        QStringList asked;
        QMap<QString, int> times;
        // The limit of 100 steps ends the loop when a round never reaches its evaluation. If the
        // evaluation page is already showing, nothing is asked and the list comes back empty, so a
        // further sub-round needs ContinueRound() before the next call.
        for (int step = 0; step < 100 && shown() != u"v_auswertung.htx"_qs; ++step) {
            const QString word = askedWord();
            asked.append(word);
            // The map starts a new word at 0 and the count is raised after it is passed on, so the
            // callback sees 0 the first time. EvaluateAnswer and NextQuestion have to alternate:
            // the first takes the answer for the task shown, the second moves on to a task or to
            // the evaluation.
            lib.EvaluateAnswer(Answer(word, times[word]++));
            lib.NextQuestion();
        }
        return asked;
    }

    // Members are built in this order and destroyed in reverse. The random source is therefore
    // installed before the page and the library exist and is removed after both are gone, and the
    // library goes before the page it was pointed at.
    CycleRandom random;
    TXPage page;
    TTrainerBibliothek lib;
};

} // namespace

// Each case begins with the same admitted entry, maison, under settings that let everything
// through, and then changes the entry, the settings or both. A refusal can thus be traced to the
// one rule the case is about.
TEST(TrainingRounds, AdmissionRules)
{
    struct Case
    {
        const char *name;
        std::function<void(TVokabel &)> entry;
        std::function<void(TVocEinstellungen &)> settings;
        bool loggedIn;
        bool admitted;
    };
    // The lengths sit on both sides of the two limits. With Modus 4 or 5 a word or meaning of 33
    // characters is refused, while 32 pass with Modus 5; with Modus 6 a word of 27 passes and one
    // of 28 does not. Modus 1 accepts 33.
    const QString len27(27, u'a'), len28(28, u'a'), len32(32, u'a'), len33(33, u'a');
    // A generic lambda converts to both function types of the table, so one object stands for "no
    // change" in the entry column as well as in the settings column.
    const auto none = [](auto &) {};
    const Case cases[] = {
        {"complete entry", none, none, false, true},
        {"no first meaning", [](TVokabel &v) { v.Bedeutung[0].clear(); }, none, false, false},
        {"word class not chosen", none, [](TVocEinstellungen &s) { s.SetWortart(0, false); }, false, false},
        {"French side, German first sides only", none, [](TVocEinstellungen &s) { s.Sprache = 0; }, false,
         false},
        {"French side, French first sides only", none, [](TVocEinstellungen &s) { s.Sprache = 1; }, false,
         true},
        {"German side, French first sides only", [](TVokabel &v) { v.Deutsch = true; },
         [](TVocEinstellungen &s) { s.Sprache = 1; }, false, false},
        {"German side, German first sides only", [](TVokabel &v) { v.Deutsch = true; },
         [](TVocEinstellungen &s) { s.Sprache = 0; }, false, true},
        {"German side in Free Fall", [](TVokabel &v) { v.Deutsch = true; },
         [](TVocEinstellungen &s) { s.Modus = 6; }, false, false},
        {"32 characters on the split-flap board", [&](TVokabel &v) { v.Vokabel = len32; },
         [](TVocEinstellungen &s) { s.Modus = 5; }, false, true},
        {"33-character word on the typewriter", [&](TVokabel &v) { v.Vokabel = len33; },
         [](TVocEinstellungen &s) { s.Modus = 4; }, false, false},
        {"33-character meaning on the split-flap board", [&](TVokabel &v) { v.Bedeutung[0] = len33; },
         [](TVocEinstellungen &s) { s.Modus = 5; }, false, false},
        {"33 characters in the classic presentation", [&](TVokabel &v) { v.Vokabel = len33; },
         [](TVocEinstellungen &s) { s.Modus = 1; }, false, true},
        {"27-character word in Free Fall", [&](TVokabel &v) { v.Vokabel = len27; },
         [](TVocEinstellungen &s) { s.Modus = 6; }, false, true},
        {"28-character word in Free Fall", [&](TVokabel &v) { v.Vokabel = len28; },
         [](TVocEinstellungen &s) { s.Modus = 6; }, false, false},
        {"difficulty not chosen", [](TVokabel &v) { v.Schwierigkeit = 3; },
         [](TVocEinstellungen &s) { s.SetNichtZuSchwer(3, false); }, false, false},
        {"score above the bound, nobody logged in", [](TVokabel &v) { v.Score = 80; },
         [](TVocEinstellungen &s) { s.MaxScore = 75; }, false, true},
        {"score above the bound, logged in", [](TVokabel &v) { v.Score = 80; },
         [](TVocEinstellungen &s) { s.MaxScore = 75; }, true, false},
        {"score below the bound, logged in", [](TVokabel &v) { v.Score = -5; },
         [](TVocEinstellungen &s) { s.MinScore = 0; }, true, false},
        {"score on both bounds, logged in", [](TVokabel &v) { v.Score = 20; },
         [](TVocEinstellungen &s) { s.MinScore = 20, s.MaxScore = 20; }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case gives fresh settings and the right log-in state. The log-in
        // matters to the last rows: the score bounds count just while somebody is logged in, and a
        // score equal to a bound is still inside it.
        RoundFixture f(c.loggedIn);
        TVokabel v = vok(u"maison"_qs, u"Haus"_qs);
        c.entry(v);
        c.settings(f.settings());
        f.fill({v});
        EXPECT_EQ(f.lib.IsEligible(0), c.admitted);
        EXPECT_EQ(f.lib.EligibleCount(), c.admitted ? 1 : 0);
        // The trailing empty entry and indexes out of range are never admitted.
        EXPECT_FALSE(f.lib.IsEligible(1));
        // The library holds two entries here, the word at 0 and the empty one at 1, so -1 and 5
        // lie outside the list on either side.
        EXPECT_FALSE(f.lib.IsEligible(-1));
        EXPECT_FALSE(f.lib.IsEligible(5));
    }
}

// CanStartRound is more than a question, since it may rewrite ProRunde. The table fixes three
// outcomes together for every case: whether the round starts, what ProRunde holds afterwards and
// whether the user is told why not.
TEST(TrainingRounds, StartCheck)
{
    struct Case
    {
        const char *name;
        int richtung;
        int entries;  // the first ones of nouns()
        int admitted; // of them, the first ones
        int proRunde;
        bool starts;
        int proRundeAfter;
        bool message;
    };
    // In random order a shortage lowers ProRunde to the number admitted, as long as that is at
    // least 6: 7 of 10 gives a round of 7, but 5 of 10 is refused with a message and ProRunde
    // stays 10. The queue orders start with a single admitted word and turn an unset ProRunde into
    // 10. With nothing admitted the refusal comes without a message.
    const Case cases[] = {
        {"no entries", 2, 0, 0, 10, false, 10, false},
        {"nothing admitted", 2, 8, 0, 10, false, 10, false},
        {"random, enough", 2, 8, 8, 6, true, 6, false},
        {"random, 7 admitted of 10 make a round of 7", 2, 8, 7, 10, true, 7, false},
        {"random, 6 admitted of 10 make a round of 6", 2, 8, 6, 10, true, 6, false},
        {"random, 5 admitted are too few", 2, 8, 5, 10, false, 10, true},
        {"random, words per round not set", 2, 8, 8, 0, true, 8, false},
        {"forward, fewer than a round", 0, 8, 2, 10, true, 10, false},
        {"backward, words per round not set", 1, 8, 1, 0, true, 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        QList<TVokabel> entries = nouns().mid(0, c.entries);
        // Word class 7 is switched off below, so giving it to the entries from index "admitted"
        // onwards leaves exactly the leading ones eligible.
        for (int i = c.admitted; i < entries.size(); ++i)
            entries[i].Wortart = 7;
        f.settings().SetWortart(7, false);
        f.settings().Richtung = quint8(c.richtung);
        f.settings().ProRunde = c.proRunde;
        f.fill(entries);
        EXPECT_EQ(f.lib.CanStartRound(), c.starts);
        EXPECT_EQ(f.settings().ProRunde, c.proRundeAfter);
        // The complete list of messages is compared, so an unexpected message in a case that
        // should stay silent fails as well.
        EXPECT_EQ(f.ui.messageTexts(),
                  c.message ? QStringList{u"Nicht genug Vokabeln pro Runde vorhanden!!!"_qs} : QStringList());
        EXPECT_EQ(f.lib.EligibleCount(), c.admitted);
    }
}

// Follows one random round through two sub-rounds: six tasks with one given up, then that one
// alone. The figures of the round add up over both sub-rounds, while those of the sub-round start
// afresh.
TEST(TrainingRounds, RandomRoundAsksEachTaskOncePerSubRound)
{
    RoundFixture f;
    f.fill(nouns());
    f.settings().Richtung = 2;
    ASSERT_TRUE(f.lib.CanStartRound());
    f.lib.PrepareRound();
    QSet<QString> tasks;
    for (int i = 0; i < 6; ++i) {
        const TVocAufgabe &t = f.lib.Aufgaben[size_t(i)];
        // Choice 0 of a task is the asked entry itself. The multiple-choice test relies on this to
        // tell the right link from the wrong ones.
        EXPECT_EQ(t.Auswahl[0], t.Vokabel);
        EXPECT_EQ(t.Fehler, 0);
        tasks.insert(t.Vokabel.Vokabel);
    }
    EXPECT_EQ(tasks.size(), 6) << "a round asks six different entries";

    f.lib.ShowTask(0, 6);
    // KindDraw is 0 here and a draw below the share gives multiple choice, so the typing page also
    // shows that the share is 0 unless a test sets it.
    EXPECT_EQ(f.shown(), u"va_ein.htx"_qs);
    EXPECT_EQ(f.var(u"Zähler"_qs), u"1 / 6"_qs);
    EXPECT_EQ(f.var(u"Prozent"_qs), u"0%"_qs);

    // The first word asked is given up once, every other answer is right at the first attempt.
    QString hard;
    // The word to give up is not fixed in advance, because the random order decides which comes
    // first; the callback remembers it on its first call. The check of SubRound confines giving up
    // to the first sub-round.
    QStringList asked = f.answerUntilEvaluation([&](const QString &word, int) {
        if (hard.isEmpty())
            hard = word;
        return word == hard && f.lib.SubRound == 0 ? u"-"_qs : u"#1+"_qs;
    });
    EXPECT_EQ(asked.size(), 6);
    EXPECT_EQ(QSet<QString>(asked.begin(), asked.end()), tasks);
    EXPECT_EQ(f.var(u"text1"_qs), u"Runde 1 beendet<br>Sie enthielt 6 Vokabeln."_qs);
    EXPECT_EQ(f.var(u"text2"_qs), u"Davon wurden 5 gelöst!"_qs);
    // Five right of six is 83.3 percent, shown as 83. After one sub-round its share and the share
    // of the whole round are still the same.
    EXPECT_EQ(f.var(u"runde"_qs), u"83"_qs);
    EXPECT_EQ(f.var(u"insgesamt"_qs), u"83"_qs);
    EXPECT_EQ(f.var(u"text3"_qs), u"<a href=\"§vcontinue\"  RETURN>Weiter</a>"_qs);
    // The evaluation has already moved on to the next sub-round when its page shows: SubRound
    // counts from 0 and now reads 1, while the text calls the sub-round just finished "Runde 1".
    // Its successor has been sized at the one word still open.
    EXPECT_EQ(f.lib.SubRound, 1);
    EXPECT_EQ(f.lib.SubRoundSizes[1], 1);

    // "Weiter": the second sub-round asks only the word given up.
    f.lib.ContinueRound();
    // ContinueRound shows the first task of the new sub-round itself, with no ShowTask from the
    // caller.
    EXPECT_EQ(f.askedWord(), hard);
    // The sub-round of repeats counts its own task.
    EXPECT_EQ(f.var(u"Zähler"_qs), u"1 / 1"_qs);
    asked = f.answerUntilEvaluation([](const QString &, int) { return u"#2+"_qs; });
    EXPECT_EQ(asked, QStringList{hard});
    EXPECT_EQ(f.var(u"text1"_qs), u"Runde 2 beendet<br>Sie enthielt 1 Vokabeln."_qs);
    EXPECT_EQ(f.var(u"text2"_qs), u"Davon wurden alle Vokabeln gelöst!"_qs);
    EXPECT_EQ(f.var(u"runde"_qs), u"100"_qs);
    EXPECT_EQ(f.var(u"insgesamt"_qs), u"85"_qs); // 6 right of 7 answers
    // With no word left open the link offers a whole new round instead of continuing this one.
    EXPECT_TRUE(f.var(u"text3"_qs).contains(u"§goabfrage"_qs));
    // Six questions in the first sub-round and one in the second: repeats count as questions
    // asked.
    EXPECT_EQ(f.lib.Asked, 7);
}

// The queue orders have no sub-rounds. A word given up goes to the back and comes up again after
// the others, so forward gives maison, chien, arbre and then maison once more, and the evaluation
// comes when the last open word is right.
TEST(TrainingRounds, QueueOrdersWalkTheLibraryUntilEveryEntryIsRight)
{
    struct Case
    {
        const char *name;
        int richtung;
        QStringList asked; // the first word asked is given up once
    };
    const Case cases[] = {
        {"forward", 0, {u"maison"_qs, u"chien"_qs, u"arbre"_qs, u"maison"_qs}},
        {"backward", 1, {u"arbre"_qs, u"chien"_qs, u"maison"_qs, u"arbre"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        QList<TVokabel> entries = nouns().mid(0, 4);
        entries[1].Wortart = 7; // "chat" is not admitted
        ASSERT_TRUE(f.startRound(entries, c.richtung));
        // In the queue orders the round covers the admitted entries, here 3 of 4, and not the 6
        // words per round of the settings.
        EXPECT_EQ(f.lib.RoundSize, 3);
        EXPECT_EQ(f.var(u"Zähler"_qs), u"1 / 3"_qs);
        int answers = 0;
        const QStringList asked = f.answerUntilEvaluation(
            [&](const QString &, int) { return answers++ == 0 ? u"-"_qs : u"#1+"_qs; });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(f.var(u"text1"_qs), u"Congratulations!"_qs);
        EXPECT_EQ(f.var(u"text2"_qs),
                  u"Der Abschnitt enthielt 3 Vokabeln. Dafür wurden 4 Versuche benötigt."_qs);
        // Three right of four answers make 75 percent. Both figures agree because the queue runs
        // as one single sub-round.
        EXPECT_EQ(f.var(u"runde"_qs), u"75"_qs);
        EXPECT_EQ(f.var(u"insgesamt"_qs), u"75"_qs);
        EXPECT_EQ(f.var(u"text3"_qs), u"<a href=\"vokabeln.htx\" >Zurück</a>"_qs);
    }
}

// The counter beside the total of the round ("Frage 3 | 6 Vokabeln") never passes it: repeats of
// words answered wrong count in their own sub-round (random order) or keep their number (queues), and
// the answer page shows the number of its task page.
TEST(TrainingRounds, TheCounterNeverPassesTheTotalBesideIt)
{
    struct Case
    {
        const char *name;
        int richtung;
        int admitted;         // the first ones of nouns()
        QStringList counters; // "Frage / Vokabeln" of each task in turn
    };
    // In random order repeats form sub-rounds with totals of their own, so a word given up twice
    // adds "1 / 1" twice after the six tasks. In the queues the total stays 4 and the repeats,
    // which come after the fourth task, stay at "4 / 4" instead of running on to 5 and 6.
    const Case cases[] = {
        {"random order: a word given up twice comes back in two sub-rounds of one",
         2,
         8,
         {"1 / 6", "2 / 6", "3 / 6", "4 / 6", "5 / 6", "6 / 6", "1 / 1", "1 / 1"}},
        {"forward order: a word given up twice waits at the back of the queue",
         0,
         4,
         {"1 / 4", "2 / 4", "3 / 4", "4 / 4", "4 / 4", "4 / 4"}},
        {"backward order", 1, 4, {"1 / 4", "2 / 4", "3 / 4", "4 / 4", "4 / 4", "4 / 4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        QList<TVokabel> entries = nouns();
        for (int i = c.admitted; i < entries.size(); ++i)
            entries[i].Wortart = 7;
        ASSERT_TRUE(f.startRound(entries, c.richtung));
        QString hard;
        QMap<QString, int> times;
        QStringList counters;
        // The longest case asks eight tasks, so 20 steps suffice; if a round never ended, the list
        // of counters would come out too long and the comparison would fail.
        for (int step = 0; step < 20; ++step) {
            if (f.shown() == u"v_auswertung.htx"_qs) {
                // The continue link tells an evaluation between sub-rounds from the final one.
                // Following it brings up the next task, whose counter is then read in this same
                // pass.
                if (!f.var(u"text3"_qs).contains(u"§vcontinue"_qs))
                    break;
                f.lib.ContinueRound();
            }
            // The counter reaches the page twice, as the two variables Frage and Vokabeln and as
            // the finished text in Zähler. Both forms have to agree.
            const QString counter = f.var(u"Frage"_qs) + u" / "_qs + f.var(u"Vokabeln"_qs);
            counters << counter;
            EXPECT_EQ(f.var(u"Zähler"_qs), counter);
            const QString word = f.askedWord();
            if (hard.isEmpty())
                hard = word;
            // The count is raised only for the hard word, since the right-hand operand is skipped
            // for the others. It therefore gets "-" on its first two appearances and a right
            // answer on the third.
            f.lib.EvaluateAnswer(word == hard && times[word]++ < 2 ? u"-"_qs : u"#1+"_qs);
            EXPECT_EQ(f.var(u"Frage"_qs) + u" / "_qs + f.var(u"Vokabeln"_qs), counter) << "the answer page";
            f.lib.NextQuestion();
        }
        // Joining the lists and converting them to standard strings makes a failure print both
        // sequences in readable form.
        EXPECT_EQ(counters.join(u", "_qs).toStdString(), c.counters.join(u", "_qs).toStdString());
    }
}

// A draw strictly below the share gives multiple choice: with share 30, 29 does and 30 does not.
// The draw covers 0 to 100, so even a share of 100 leaves the draw 100 for typing. The cloze
// setting is considered only after multiple choice has been ruled out.
TEST(TrainingRounds, TaskKindFollowsTheMultipleChoiceShare)
{
    struct Case
    {
        const char *name;
        int share;
        int kindDraw;
        bool kontext;
        QString page;
    };
    const Case cases[] = {
        {"no multiple choice", 0, 0, false, u"va_ein.htx"_qs},
        {"draw below the share", 30, 29, false, u"va_mch.htx"_qs},
        {"draw at the share", 30, 30, false, u"va_ein.htx"_qs},
        {"share 100, the highest draw types", 100, 100, false, u"va_ein.htx"_qs},
        {"cloze task when typing", 30, 30, true, u"va_kontext.htx"_qs},
        {"multiple choice before cloze", 30, 0, true, u"va_mch.htx"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        // Every entry gets a sentence with a gap, so the setting Kontext alone decides between
        // cloze and plain typing, whichever entry the round puts first.
        QList<TVokabel> entries = nouns();
        for (TVokabel &v : entries)
            v.Kontext[0] = u"Voici le (*)."_qs;
        f.fill(entries);
        f.settings().Richtung = 2;
        f.settings().MultipleChoice = c.share;
        f.settings().Kontext = c.kontext;
        f.lib.PrepareRound();
        // Set after PrepareRound and before ShowTask because the kind is drawn when a task is
        // shown, not when the round is prepared.
        f.random.KindDraw = c.kindDraw;
        f.lib.ShowTask(0, 6);
        EXPECT_EQ(f.shown(), c.page);
    }
}

TEST(TrainingRounds, TypingTaskVariables)
{
    RoundFixture f;
    TVokabel v = vok(u"cheval"_qs, u"Pferd (das)"_qs);
    v.Bedeutung[1] = u"Gaul"_qs;
    f.fill({v});
    f.settings().Richtung = 0;
    // PrepareRound is used without CanStartRound here and in other tests, so a library of one
    // entry can be asked without passing the start check.
    f.lib.PrepareRound();
    f.lib.ShowTask(0, 10);
    EXPECT_EQ(f.shown(), u"va_ein.htx"_qs);
    EXPECT_EQ(f.var(u"Aufgabe"_qs), u"cheval"_qs);
    EXPECT_EQ(f.var(u"Wortart"_qs), WortartKurz[0]);
    // The expected solution is built with the same helpers in the order the task has to use: the
    // forms of the first meaning, then those of the second. The first form of the combined list
    // also supplies the dotted hint.
    QStringList forms;
    AddMeaningForms(v.Bedeutung[0], forms);
    AddMeaningForms(v.Bedeutung[1], forms);
    EXPECT_GE(forms.size(), 3); // with and without the article, and the second meaning
    EXPECT_EQ(f.var(u"lsg"_qs), JoinMeanings(forms));
    EXPECT_EQ(f.var(u"help"_qs), MakeDotMask(forms.first()));
    EXPECT_EQ(f.var(u"sample"_qs), QString());
}

TEST(TrainingRounds, MultipleChoiceLinksAndAnswers)
{
    // Six entries of one kind, so that every one is a choice of the first; one meaning holds a "#",
    // which must stay in the answer while the key digit goes into the key.
    const QList<TVokabel> entries = nouns().mid(0, 5) << vok(u"fleur"_qs, u"Nummer #1"_qs);
    struct Case
    {
        const char *name;
        int choice; // 0 the right one, else the wrong choice with this index
        QString page;
    };
    const Case cases[] = {
        {"right choice", 0, u"va_richtig.htx"_qs},
        {"wrong choice", 1, u"va_falsch2.htx"_qs},
        {"wrong choice with a # in its meaning", -1, u"va_falsch2.htx"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        f.fill(entries);
        f.settings().Richtung = 0;
        // With KindDraw left at 0, a share of 100 makes the task multiple choice.
        f.settings().MultipleChoice = 100;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 10);
        ASSERT_EQ(f.shown(), u"va_mch.htx"_qs);
        const TVocAufgabe &t = f.task();

        // Six links, keys 1..6 in page order, each choice once; only choice 0 answers right.
        QSet<QString> meanings;
        for (int i = 0; i < 6; ++i) {
            const QString link = f.var(QStringLiteral("MCH%1").arg(i));
            SCOPED_TRACE(link.toStdString());
            EXPECT_TRUE(link.contains(QStringLiteral("  key=\"%1\">").arg(i + 1)));
            const QString answer = RoundFixture::linkAnswer(link);
            // Cuts the visible meaning out of the link: two characters past the quote and bracket
            // that close the start tag, less the four characters of the end tag.
            const QString meaning = link.mid(link.indexOf(u"\">"_qs) + 2).chopped(4);
            meanings.insert(meaning);
            EXPECT_EQ(answer, meaning == t.Auswahl[0].Bedeutung[0] ? u"+"_qs : u'[' + meaning + u"]-"_qs);
        }
        // The links appear in an order of their own, so the meanings are compared as sets. The
        // size of 6 also proves that no choice appears twice.
        QSet<QString> expected;
        for (const TVokabel &choice : t.Auswahl)
            expected.insert(choice.Bedeutung[0]);
        EXPECT_EQ(meanings, expected);
        EXPECT_EQ(meanings.size(), 6);

        // -1 stands for the wrong choice whose meaning holds a "#". Its index depends on how the
        // choices were drawn, so it is searched for; the search starts at 1 because 0 is the right
        // answer.
        const int k = c.choice >= 0 ? c.choice : [&] {
            for (int i = 1; i < 6; ++i)
                if (t.Auswahl[size_t(i)].Bedeutung[0].contains(u'#'))
                    return i;
            return 1;
        }();
        // Both entries are copied before the answer is evaluated, so the expected texts below
        // describe the task as it was asked.
        const TVokabel chosen = t.Auswahl[size_t(k)];
        const TVokabel askedEntry = t.Vokabel;
        // The answer is taken from the page's own link and not written by hand, so the test covers
        // the way from the link's command to its evaluation.
        f.lib.EvaluateAnswer(RoundFixture::linkAnswer(f.choiceLink(chosen.Bedeutung[0])));
        EXPECT_EQ(f.shown(), c.page);
        EXPECT_EQ(f.var(u"Aufgabe"_qs), askedEntry.Vokabel);
        EXPECT_EQ(f.var(u"Richtig"_qs), f.lib.AnswerText(askedEntry));
        if (k != 0) {
            EXPECT_EQ(f.var(u"Falsch"_qs), f.lib.AnswerText(chosen));
        }
        EXPECT_EQ(f.var(u"Prozent"_qs), k == 0 ? u"100%"_qs : u"0%"_qs);
    }
}

// Several meanings are joined with "; ". The word class contributes a tag in square brackets, and
// class 6, which has none, still keeps the comment style and its space. No recordings are set up
// here, so the words appear without links.
TEST(TrainingRounds, AnswerTextOfAnEntry)
{
    struct Case
    {
        const char *name;
        TVokabel entry;
        QString text;
    };
    TVokabel two = vok(u"partir"_qs, u"weggehen"_qs, 1);
    two.Bedeutung[1] = u"abfahren"_qs;
    const Case cases[] = {
        {"noun", vok(u"chat"_qs, u"Katze"_qs, 0), u"<+normal>chat <+kommentar> [Nomen]<p><+normal>Katze"_qs},
        {"verb with a second meaning", two,
         u"<+normal>partir <+kommentar> [Verb]<p><+normal>weggehen; abfahren"_qs},
        {"idiom", vok(u"à bientôt"_qs, u"bis bald"_qs, 5),
         u"<+normal>à bientôt <+kommentar> [Redewendung]<p><+normal>bis bald"_qs},
        {"word class without a tag", vok(u"zut"_qs, u"Mist"_qs, 6),
         u"<+normal>zut <+kommentar> <p><+normal>Mist"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        EXPECT_EQ(f.lib.AnswerText(c.entry), c.text);
    }
}

// The course's recordings say French: a German word written like a French one ("hier", here) must
// not play the French word (hier, yesterday) on the question page or the answer page.
TEST(TrainingRounds, OnlyTheFrenchSideLinksItsRecording)
{
    struct Case
    {
        const char *name;
        TVokabel entry;
        QString question;      // "Aufgabe", with the recording's file for "%1"
        QString answerWord;    // in the answer text
        QString answerMeaning; // likewise
    };
    // %1 takes the recordings' folder and %2 the bare file name, both filled in by filled() once
    // the temporary folder of the case is known.
    const QString link = u"<a href=\"%1%2.wav\" >"_qs;
    const Case cases[] = {
        {"French word", vok(u"hier"_qs, u"gestern"_qs, 3), link + u"hier</a>"_qs, link + u"hier </a>"_qs,
         u"<p><+normal>gestern"_qs},
        {"German word written like a French one", vok(u"hier"_qs, u"ici"_qs, 3, true), u"hier"_qs,
         u"<+normal>hier <+kommentar>"_qs, link + u"ici</a>"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        test::TempFolder tmp;
        tmp.write(QStringLiteral("wave/hier.wav"), "x");
        tmp.write(QStringLiteral("wave/ici.wav"), "x");
        WaveDir = tmp.path(QStringLiteral("wave\\"));
        TXWaveBase recordings;
        recordings.Add(u"hier"_qs, u"XF:\\hier.wav"_qs);
        recordings.Add(u"ici"_qs, u"XF:\\ici.wav"_qs);
        // The global refers to an object local to this pass of the loop, so it has to be reset
        // before the pass ends.
        WaveBase = &recordings;
        auto filled = [&](const QString &text) {
            // The text tells which file it needs: "ici" names one recording, and anything else
            // here is about "hier". Texts without placeholders are returned untouched, since arg()
            // would find nothing to replace.
            const QString file = text.contains(u"ici"_qs) ? u"ici"_qs : u"hier"_qs;
            return text.contains(u"%1"_qs) ? text.arg(WaveDir, file) : text;
        };
        // The highest draw leads to typing whatever the share is, so the question page does not
        // depend on the setting.
        f.random.KindDraw = 100;
        f.fill({c.entry});
        f.settings().Richtung = 0;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 10);
        EXPECT_EQ(f.shown(), u"va_ein.htx"_qs);
        EXPECT_EQ(f.var(u"Aufgabe"_qs), filled(c.question));
        const QString answer = f.lib.AnswerText(c.entry);
        EXPECT_TRUE(answer.contains(filled(c.answerWord))) << answer.toStdString();
        EXPECT_TRUE(answer.contains(filled(c.answerMeaning))) << answer.toStdString();
        // Reset before recordings goes out of scope, or the global would point at a destroyed
        // object. The checks above use EXPECT, which does not leave the function on failure, so
        // this line is reached.
        WaveBase = nullptr;
    }
}

TEST(TrainingRounds, PointsRecordedWhileLoggedIn)
{
    struct Case
    {
        const char *name;
        bool multipleChoice;
        QStringList answers; // to the same task, each on the task shown anew
        QString scores;      // newest first: "A" + points
        QString modes;
    };
    // A score character is "A" plus the points, so negative points fall below "A". "Z" is 25, "X"
    // 23 and "M" 12; "2" is -15, "1" is -16 and "5" is -12. "X12" therefore reads from right to
    // left: -15 for the first time given up, -16 for the second, then 23 for the right answer.
    // Modes holds one letter per score, "e" for typed and "m" for a choice.
    const Case cases[] = {
        {"typed right at once", false, {u"#1+"_qs}, u"Z"_qs, u"e"_qs},
        {"typed right after two given up", false, {u"-"_qs, u"-"_qs, u"#3+"_qs}, u"X12"_qs, u"eee"_qs},
        {"choice right", true, {u"+"_qs}, u"M"_qs, u"m"_qs},
        {"choice wrong, then right", true, {u"[Katze]-"_qs, u"+"_qs}, u"M5"_qs, u"mm"_qs},
        // "#" without a digit of at least 1 counts as multiple choice.
        {"typed with 0 attempts", false, {u"#0+"_qs}, u"M"_qs, u"m"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f(true);
        f.fill({vok(u"maison"_qs, u"Haus"_qs)});
        f.settings().Richtung = 2;
        f.settings().ProRunde = 1;
        f.settings().MultipleChoice = c.multipleChoice ? 100 : 0;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 1);
        for (const QString &answer : c.answers) {
            f.lib.EvaluateAnswer(answer);
            // Showing the task again lets the next answer count. Without it the second and third
            // answers would be ignored, since a task accepts one answer each time it is shown.
            f.lib.ShowTask(-1, 0);
        }
        ASSERT_EQ(UserBase->Records.size(), 1);
        // The key puts the word class, 0 here, in front of the word, so equal words of different
        // classes keep separate records. Repeated answers extend the one record, as the size of 1
        // shows.
        EXPECT_EQ(UserBase->Records[0].Key, u">0maison"_qs);
        EXPECT_EQ(UserBase->Records[0].Scores, c.scores);
        EXPECT_EQ(UserBase->Records[0].Modes, c.modes);
        EXPECT_EQ(f.lib.Answered, c.answers.size());
    }
}

TEST(TrainingRounds, AnswersCountOncePerTaskShown)
{
    struct Case
    {
        const char *name;
        bool loggedIn;
        bool page;
        int answered;
        int records;
    };
    const Case cases[] = {
        {"nobody logged in: counted, not recorded", false, true, 1, 0},
        {"logged in: counted and recorded once", true, true, 1, 1},
        {"no page control: ignored", true, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f(c.loggedIn);
        f.fill(nouns());
        f.settings().Richtung = 2;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 6);
        // The page is taken away after the task was shown, so just the evaluation of the answer
        // has to cope without it: it neither counts nor records anything.
        if (!c.page)
            f.lib.Page = nullptr;
        // The same command twice (a key repeated) before the next question.
        f.lib.EvaluateAnswer(u"#1+"_qs);
        f.lib.EvaluateAnswer(u"#1+"_qs);
        EXPECT_EQ(f.lib.Answered, c.answered);
        EXPECT_EQ(f.lib.Right, c.answered);
        // UserBase is null while nobody is logged in, so it is tested before its records are
        // counted.
        EXPECT_EQ(UserBase ? UserBase->Records.size() : 0, c.records);
        // "Weiter" twice moves on by one question.
        f.lib.Page = &f.page;
        // NextQuestion moves on only from a task that was answered. The second call meets a new,
        // unanswered task and does nothing, and in the case without a page both calls leave Asked
        // at 0.
        f.lib.NextQuestion();
        f.lib.NextQuestion();
        EXPECT_EQ(f.lib.Asked, c.answered);
    }
}

TEST(TrainingRounds, ClozeTasks)
{
    struct Case
    {
        const char *name;
        QString kontext0;
        bool showMeaning;
        QString page;
        QString gapText; // empty: no gap of ours
        QString aufgabe; // for a sentence with its own markup
        QString kontextText;
    };
    // An asterisk inside the brackets stands for the entry's own word, so "(* beau)" for "fait"
    // gives the gap "fait beau". A sentence that brings its own gap markup is passed on unchanged
    // and marked with a leading "*" in KontextText.
    const Case cases[] = {
        {"asterisk and one more word",
         u"Il (* beau) aujourd'hui."_qs,
         false,
         u"va_kontext.htx"_qs,
         u"fait beau"_qs,
         {},
         u"Il <u>fait beau</u> aujourd'hui."_qs},
        {"square brackets with the meaning as tip",
         u"Elle [*] ses devoirs."_qs,
         true,
         u"va_kontext.htx"_qs,
         u"fait"_qs,
         {},
         u"Elle <u>fait</u> ses devoirs."_qs},
        {"own gap markup",
         u"Il <a gap lsg=\"fait\" help=\"....\">fait</a> froid."_qs,
         true,
         u"va_kontext.htx"_qs,
         {},
         u"Il <a gap lsg=\"fait\" help=\"....\">fait</a> froid."_qs,
         u"*Il <a gap lsg=\"fait\" help=\"....\">fait</a> froid."_qs},
        {"no gap: typed", u"Il fait beau."_qs, false, u"va_ein.htx"_qs, {}, {}, {}},
        // Empty brackets leave nothing to type; the entry is asked typed instead.
        {"empty brackets: typed", u"Il () beau."_qs, false, u"va_ein.htx"_qs, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture comes before the scripted source below, because its own source installs
        // itself when built and would otherwise replace the scripted one.
        RoundFixture f;
        // Every draw 0, so that the hint mask the test builds is the one the task built.
        ScriptedRandom zeros({0});
        TVokabel v = vok(u"fait"_qs, u"macht"_qs, 1);
        v.Kontext[0] = c.kontext0;
        v.BedeutungAnzeigen[0] = c.showMeaning;
        f.fill({v});
        f.settings().Richtung = 0;
        f.settings().Kontext = true;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 10);
        EXPECT_EQ(f.shown(), c.page);
        if (c.page != u"va_kontext.htx"_qs) {
            EXPECT_EQ(f.var(u"Aufgabe"_qs), u"fait"_qs);
            continue;
        }
        // The meaning appears as a tip only in a gap the library built. A sentence with its own
        // markup gets none, even where the entry asks for its meaning to be shown.
        const QString tip = c.showMeaning && !c.gapText.isEmpty() ? u"macht"_qs : QString();
        EXPECT_EQ(f.var(u"Wortart"_qs), tip);
        EXPECT_EQ(f.lib.KontextText, c.kontextText);
        if (!c.gapText.isEmpty()) {
            QStringList forms;
            AddMeaningForms(c.gapText, forms);
            // The text around the gap is recovered from the expected sentence by cutting at the
            // underlined part. Adding 4 skips the closing tag.
            const QString before = c.kontextText.left(c.kontextText.indexOf(u"<u>"_qs));
            const QString after = c.kontextText.mid(c.kontextText.indexOf(u"</u>"_qs) + 4);
            // The gap carries the accepted forms as its solution, the mask of the first form as
            // its hint and that form as its content. Its reaction sends the typed answer through
            // the same "vokabel" command as the other kinds of task.
            EXPECT_EQ(f.var(u"Aufgabe"_qs),
                      before + u"<a gap lsg=\""_qs + JoinMeanings(forms) + u"\" help=\""_qs +
                          MakeDotMask(forms.first()) + u"\" tip=\""_qs + tip +
                          u"\" reaction=\"vokabel\" noborder>"_qs + forms.first() + u"</a>"_qs + after);
        } else {
            EXPECT_EQ(f.var(u"Aufgabe"_qs), c.aufgabe);
        }
        // The answer page shows the sentence and names this entry's word.
        f.lib.EvaluateAnswer(u"-"_qs);
        EXPECT_EQ(f.shown(), u"va_falsch1.htx"_qs);
        EXPECT_EQ(f.var(u"Kontext"_qs), c.kontextText);
        EXPECT_EQ(f.var(u"Aufgabe"_qs), u"fait"_qs);
    }
}

TEST(TrainingRounds, EvaluationFigures)
{
    struct Case
    {
        const char *name;
        int kind;
        int answered, right, subAnswered, subRight, asked;
        int subRound, subRoundSize;
        QList<int> fehler; // of the round's tasks
        QString runde, insgesamt, text1, text2, text3, balkenRunde, balkenInsgesamt;
    };
    const QString back = u"<a href=\"-\" >Zurück</a>"_qs;
    const QString weiter = u"<a href=\"§vcontinue\"  RETURN>Weiter</a>"_qs;
    const QString again =
        u"Noch 'ne Runde?<br><a href=\"§goabfrage\"  RETURN>Klar</a> | <a href=\"vokabeln.htx\" >Lieber nicht</a>"_qs;
    // A figure is the right answers divided by the answers given, 3 of 4 being 75, and 0 when
    // nothing was answered. Its bar is three pixels wide per percent, so 75 gives 225 and 100
    // gives 300, starting at 50 for the sub-round and at 418 for the whole round. A figure of 0
    // leaves the bar empty.
    const Case cases[] = {
        {"asked for, half of the sub-round right",
         0,
         4,
         3,
         2,
         1,
         3,
         0,
         4,
         {-1, -1, 1, 0},
         u"50"_qs,
         u"75"_qs,
         {},
         {},
         back,
         u"<box coords=50,170,150,20 color=balken>"_qs,
         u"<box coords=418,170,225,20 color=balken>"_qs},
        {"asked for before any answer",
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         4,
         {0, 0, 0, 0},
         u"0"_qs,
         u"0"_qs,
         {},
         {},
         back,
         {},
         {}},
        {"sub-round ended",
         1,
         4,
         2,
         4,
         2,
         4,
         0,
         4,
         {-1, -1, 1, 1},
         u"50"_qs,
         u"50"_qs,
         u"Runde 1 beendet<br>Sie enthielt 4 Vokabeln."_qs,
         u"Davon wurden 2 gelöst!"_qs,
         weiter,
         u"<box coords=50,170,150,20 color=balken>"_qs,
         u"<box coords=418,170,150,20 color=balken>"_qs},
        {"sub-round of nothing",
         1,
         0,
         0,
         0,
         0,
         0,
         2,
         0,
         {-1, -1},
         u"0"_qs,
         u"0"_qs,
         u"Runde 3 beendet<br>Sie enthielt 0 Vokabeln."_qs,
         u"Davon wurden 0 gelöst!"_qs,
         weiter,
         {},
         {}},
        {"round solved",
         2,
         5,
         4,
         1,
         1,
         5,
         1,
         1,
         {-1, -1, -1, -1},
         u"100"_qs,
         u"80"_qs,
         u"Runde 2 beendet<br>Sie enthielt 1 Vokabeln."_qs,
         u"Davon wurden alle Vokabeln gelöst!"_qs,
         again,
         u"<box coords=50,170,300,20 color=balken>"_qs,
         u"<box coords=418,170,240,20 color=balken>"_qs},
        {"section done",
         3,
         5,
         3,
         5,
         3,
         5,
         0,
         0,
         {},
         u"60"_qs,
         u"60"_qs,
         u"Congratulations!"_qs,
         u"Der Abschnitt enthielt 8 Vokabeln. Dafür wurden 5 Versuche benötigt."_qs,
         u"<a href=\"vokabeln.htx\" >Zurück</a>"_qs,
         u"<box coords=50,170,180,20 color=balken>"_qs,
         u"<box coords=418,170,180,20 color=balken>"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        // The eight words of the "section done" text come from these admitted entries: RoundSize
        // is 0 in that case, and the queue test with one of four entries not admitted reads 3.
        f.fill(nouns());
        // The counters are set directly instead of playing a round, which allows combinations such
        // as a sub-round of size 0 and tests the page's arithmetic apart from the answers.
        f.lib.Answered = c.answered;
        f.lib.Right = c.right;
        f.lib.SubAnswered = c.subAnswered;
        f.lib.SubRight = c.subRight;
        f.lib.Asked = c.asked;
        f.lib.SubRound = c.subRound;
        f.lib.SubRoundSizes[size_t(c.subRound)] = c.subRoundSize;
        f.lib.RoundSize = int(c.fehler.size());
        for (int i = 0; i < c.fehler.size(); ++i)
            f.lib.Aufgaben[size_t(i)].Fehler = c.fehler[i];
        // Cleared first, so that finding the condition set afterwards proves ShowEvaluation turned
        // it on.
        f.page.SetCondition(u"insgesamt"_qs, false);
        f.lib.ShowEvaluation(c.kind);
        EXPECT_EQ(f.shown(), u"v_auswertung.htx"_qs);
        EXPECT_TRUE(f.page.IsCondition(u"insgesamt"_qs));
        EXPECT_EQ(f.var(u"runde"_qs), c.runde);
        EXPECT_EQ(f.var(u"insgesamt"_qs), c.insgesamt);
        EXPECT_EQ(f.var(u"text1"_qs), c.text1);
        EXPECT_EQ(f.var(u"text2"_qs), c.text2);
        EXPECT_EQ(f.var(u"text3"_qs), c.text3);
        EXPECT_EQ(f.var(u"balken-runde"_qs), c.balkenRunde);
        EXPECT_EQ(f.var(u"balken-insgesamt"_qs), c.balkenInsgesamt);
    }
}

TEST(TrainingRounds, SubRoundEndRecomputesScoresWhileLoggedIn)
{
    struct Case
    {
        const char *name;
        bool loggedIn;
        int maxScore;
        QString text3;
        QStringList messages;
    };
    const QString weiter = u"<a href=\"§vcontinue\"  RETURN>Weiter</a>"_qs;
    // With a bound of 20 the outcome follows from the points: five words answered at once score 25
    // and drop out, while the one given up scores -15 and stays. One word is below the minimum, so
    // the continue link gives way to a notice and the start check's message appears.
    const Case cases[] = {
        {"nobody logged in", false, 20, weiter, {}},
        {"logged in, every word still admitted", true, 100, weiter, {}},
        // The right answers lifted five scores above the bound: one word is left, too few for a round.
        {"logged in, too few words left",
         true,
         20,
         u"Keine Vokabeln mehr übrig!"_qs,
         {u"Nicht genug Vokabeln pro Runde vorhanden!!!"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f(c.loggedIn);
        f.fill(nouns().mid(0, 6));
        f.settings().Richtung = 2;
        f.settings().MaxScore = c.maxScore;
        f.lib.PrepareRound();
        f.lib.ShowTask(0, 6);
        int answers = 0;
        f.answerUntilEvaluation([&](const QString &, int) { return answers++ == 0 ? u"-"_qs : u"#1+"_qs; });
        ASSERT_EQ(f.lib.SubRound, 1) << "the first sub-round ended";
        EXPECT_EQ(f.var(u"text3"_qs), c.text3);
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        int scored = 0;
        for (int i = 0; i < 6; ++i) {
            const TVokabel &v = f.lib.Items[i];
            // The library's scores have to match what the user file yields for the same word, side
            // and class. With nobody logged in they keep their initial 0.
            const int expected = c.loggedIn ? UserBase->WordScore(v.Vokabel, v.Deutsch, v.Wortart) : 0;
            EXPECT_EQ(v.Score, expected) << v.Vokabel.toStdString();
            scored += v.Score != 0;
        }
        // Neither 25 nor -15 is 0, so every one of the six entries must have received a new score,
        // including the word given up.
        EXPECT_EQ(scored, c.loggedIn ? 6 : 0);
    }
}

// A crash or kill after a round must not take its results: every evaluation page comes with the
// learner's file saved.
TEST(TrainingRounds, EachEvaluationSavesTheLearnersRecords)
{
    struct Case
    {
        const char *name;
        int richtung;
        bool firstGivenUp;
        bool quitAfterOne; // "vocaus" after the first answer
        QString text2;
    };
    const Case cases[] = {
        {"a sub-round ends", 2, true, false, u"Davon wurden 2 gelöst!"_qs},
        {"the round is solved", 2, false, false, u"Davon wurden alle Vokabeln gelöst!"_qs},
        {"the section is done", 0, false, false,
         u"Der Abschnitt enthielt 3 Vokabeln. Dafür wurden 3 Versuche benötigt."_qs},
        {"the learner ends the round", 2, false, true, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f(true);
        f.fill(nouns().mid(0, 3));
        f.settings().Richtung = quint8(c.richtung);
        f.settings().ProRunde = 3;
        f.settings().MultipleChoice = 0;
        // Three words pass the start check in random order because ProRunde asks for just three;
        // the minimum of six applies when fewer are admitted than a round wants.
        ASSERT_TRUE(f.lib.CanStartRound());
        f.lib.PrepareRound();
        f.lib.ShowTask(0, f.settings().ProRunde);
        if (c.quitAfterOne) {
            f.lib.EvaluateAnswer(u"#1+"_qs);
            // Kind 0 is the evaluation asked for in the middle of a round. It has to save too,
            // although two tasks are still open.
            f.lib.ShowEvaluation(0);
        } else {
            int answers = 0;
            f.answerUntilEvaluation(
                [&](const QString &, int) { return answers++ == 0 && c.firstGivenUp ? u"-"_qs : u"#1+"_qs; });
        }
        ASSERT_EQ(f.shown(), u"v_auswertung.htx"_qs);
        EXPECT_EQ(f.var(u"text2"_qs), c.text2);
        ASSERT_TRUE(UserBase->IsLoggedIn());
        // Without this check the comparison below could succeed on two empty lists and prove
        // nothing.
        ASSERT_FALSE(UserBase->Records.isEmpty());
        // The file is read back from the disk, unpacked and parsed, so the comparison covers what
        // would survive the end of the program and not just the state in memory.
        const UserFileContent saved =
            parseUserFile(zlib::inflate(f.tmp.read(UserFixture::userFile(u"Anna"_qs))));
        EXPECT_EQ(saved.identity, u"Anna:"_qs);
        EXPECT_EQ(saved.records, UserBase->Records);
        EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

TEST(TrainingRounds, SuperlearningOrders)
{
    struct Case
    {
        const char *name;
        int richtung;
        QList<int> notAdmitted; // of maison, chat, chien, arbre
        QList<int> script;      // draws of the random order; empty: 0, 1, 2, ...
        QStringList words;
    };
    // The scripted draws run like this with three admitted entries and a window of two: 0 gives
    // maison; 0 is recent, 2 gives chien; 2 and 0 are recent, 3 gives arbre; 0 is free again and
    // gives maison. With one admitted entry the window is empty, so the same word may follow
    // itself.
    const Case cases[] = {
        {"forward wraps to the first", 0, {1}, {}, {u"maison"_qs, u"chien"_qs, u"arbre"_qs, u"maison"_qs}},
        {"backward passes from the first to the last",
         1,
         {1},
         {},
         {u"arbre"_qs, u"chien"_qs, u"maison"_qs, u"arbre"_qs, u"chien"_qs}},
        // Draws of a recent entry are drawn again; the window is the admitted count less one.
        {"random avoids the recent entries",
         2,
         {1},
         {0, 0, 2, 2, 0, 3, 0},
         {u"maison"_qs, u"chien"_qs, u"arbre"_qs, u"maison"_qs}},
        {"random with one admitted entry gives it every time",
         2,
         {1, 2, 3},
         {},
         {u"maison"_qs, u"maison"_qs, u"maison"_qs}},
        {"nothing admitted gives nothing", 2, {0, 1, 2, 3}, {}, {QString(), QString()}},
        {"nothing admitted, forward", 0, {0, 1, 2, 3}, {}, {QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        QList<TVokabel> entries = nouns().mid(0, 4);
        for (int i : c.notAdmitted)
            entries[i].Wortart = 7;
        f.settings().SetWortart(7, false);
        f.settings().Richtung = quint8(c.richtung);
        f.fill(entries);
        // Created after the fixture, so that it takes over from the fixture's counting source.
        // Cases without a script keep that source.
        std::optional<ScriptedRandom> script;
        if (!c.script.isEmpty())
            script.emplace(c.script);
        ASSERT_EQ(superlearningSupply(), &f.lib);
        // Restarts the order, so the first word is the first admitted entry going forward and the
        // last one going backward.
        superlearningSupply()->StartSuperlearningOrder();
        QStringList words;
        for (qsizetype i = 0; i < c.words.size(); ++i) {
            QString word, meaning, recording;
            const bool given = NextSuperlearningPair(word, meaning, recording);
            EXPECT_EQ(given, !word.isEmpty());
            if (given) {
                // SuperIndex names the entry just given. Its position in the library equals that
                // in the local list, because filling keeps the order and adds its empty entry at
                // the end.
                EXPECT_EQ(meaning, entries[f.lib.SuperIndex].Bedeutung[0]);
            } else {
                EXPECT_TRUE(meaning.isEmpty());
            }
            words.append(word);
        }
        EXPECT_EQ(words, c.words);
    }
}

TEST(TrainingRounds, SuperlearningItemsAlternateWordAndMeaning)
{
    RoundFixture f;
    f.make(QStringLiteral("prog/MP3/"));
    f.fill({vok(u"maison"_qs, u"Haus"_qs), vok(u"chat"_qs, u"Katze"_qs)});
    f.settings().Richtung = 0;
    // Runs on every way out of the test and, being declared after the fixture, before the fixture
    // is destroyed. Deleting a null pointer does nothing, so it does not matter whether Music was
    // ever created.
    struct Cleanup
    {
        ~Cleanup()
        {
            delete SuperOptions;
            SuperOptions = nullptr;
            delete Music;
            Music = nullptr;
        }
    } cleanup;
    SuperOptions = new TSuperOptions([](const QString &) { return false; });
    SuperOptions->Alternate = false;
    f.lib.StartSuperlearningOrder();
    QStringList items;
    // Two entries give four items, word before meaning each time; the fifth shows that the supply
    // begins again with the first word.
    for (int i = 0; i < 5; ++i) {
        QString text, recording;
        EXPECT_TRUE(NextSuperlearningItem(text, recording));
        items.append(text);
    }
    EXPECT_EQ(items, (QStringList{u"maison"_qs, u"Haus"_qs, u"chat"_qs, u"Katze"_qs, u"maison"_qs}));
}

TEST(TrainingRounds, ScoresAndHistogram)
{
    struct Case
    {
        const char *name;
        bool loggedIn;
        QString records; // user file records after the identity and learning time
        QList<int> scores;
        int average;
    };
    // A record reads key, scores, modes, and a word's score adds up its points: "ZZ" is 25 + 25 =
    // 50, "2" is -15, and a word without a record has 0. The average goes over the entries: 35 / 3
    // = 11.67 becomes 12, and 51 / 3 is 17.
    const Case cases[] = {
        {"nobody logged in: scores stay, average 0", false, {}, {7, 7, 7}, 0},
        {"logged in", true, u">0maison|ZZ|ee|>0chat|2|e|"_qs, {50, -15, 0}, 12},
        {"average rounded to the nearest", true, u">0maison|Z|e|>0chat|Z|e|>0chien|B|e|"_qs, {25, 25, 1}, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f(false);
        if (c.loggedIn) {
            f.writeUser(QStringLiteral("Bob"), u"Bob:|!00:00:00|"_qs + c.records);
            f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
            ASSERT_TRUE(UserBase->IsLoggedIn());
        }
        QList<TVokabel> entries = nouns().mid(0, 3);
        // A starting value that occurs in no logged-in result shows whether UpdateScores replaced
        // it, also for the word without a record, which has to drop to 0.
        for (TVokabel &v : entries)
            v.Score = 7;
        f.fill(entries);
        // Filled with leftovers on purpose: UpdateScores has to clear the old counts before it
        // adds the new ones, or the comparison at the end fails.
        f.lib.Histogram.fill(3);
        f.lib.UpdateScores();
        QList<int> scores;
        for (int i = 0; i < 3; ++i)
            scores.append(f.lib.Items[i].Score);
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(f.lib.AverageScore, c.average);
        if (!c.loggedIn)
            continue;
        // Slot s + 100 counts the entries with score s, so -15 lands in slot 85, 0 in slot 100 and
        // 50 in slot 150.
        std::array<int, 201> histogram{};
        for (int s : c.scores)
            ++histogram[size_t(s + 100)];
        EXPECT_EQ(f.lib.Histogram, histogram);
    }
}

TEST(TrainingRounds, SelectionLoadsItsLibraries)
{
    struct Case
    {
        const char *name;
        QStringList files;     // below the library folder
        QString selectionFile; // lines of the user's own list, when set
        QString selection;
        int loaded;
        bool named; // the library took its one file's name
    };
    // A folder is loaded with its sub-folders but takes just the .asc files: a, b and Mehr/c make
    // 3. notiz.txt is written with the same kind of content, so it is the ending that keeps it
    // out. A folder that does not exist loads nothing and raises no message.
    const Case cases[] = {
        {"a folder of one file", {u"Tiere/tiere.asc"_qs}, {}, u"Tiere\\"_qs, 1, true},
        {"a folder of two files and a sub-folder",
         {u"Tiere/a.asc"_qs, u"Tiere/b.asc"_qs, u"Tiere/Mehr/c.asc"_qs, u"Tiere/notiz.txt"_qs},
         {},
         u"Tiere\\"_qs,
         3,
         false},
        {"a folder that does not exist", {u"Tiere/a.asc"_qs}, {}, u"Pflanzen\\"_qs, 0, false},
        {"the own list", {u"Tiere/a.asc"_qs, u"Tiere/b.asc"_qs}, u"Tiere\\b.asc\r\n"_qs, QString(), 1, true},
        {"no own list", {u"Tiere/a.asc"_qs}, {}, QString(), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoundFixture f;
        LibraryDir = f.programDir() + u"Vokabeln (F)\\"_qs;
        for (const QString &file : c.files) {
            TVocLib one;
            // One word per file, followed by the empty end entry, makes the word count equal to
            // the number of files loaded.
            one.Items = {vok(file.section(u'/', -1), u"Wort"_qs)};
            one.Items.append(TVokabel());
            const QString full = f.tmp.path(QString(u"prog/Vokabeln (F)/"_qs + file).replace(u'/', u'\\'));
            f.make(u"prog/Vokabeln (F)/"_qs + file); // the folders
            ASSERT_TRUE(one.SaveToFile(full));
        }
        if (!c.selectionFile.isEmpty())
            f.tmp.write(u"prog/F_Bibliotheken.txt"_qs, toCp1252(c.selectionFile));
        // A value that no case uses, so that the selection set next is a change in every case.
        f.settings().Selection = u"-"_qs;
        f.settings().SetSelection(c.selection);
        EXPECT_EQ(f.settings().LibraryCount, c.loaded);
        EXPECT_EQ(f.lib.VocCount(false), c.loaded);
        // The library takes over a file name only when exactly one file was loaded; a mixture of
        // several has no single file it belongs to.
        EXPECT_EQ(!f.lib.FileName.isEmpty(), c.named);
        EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    }
}
