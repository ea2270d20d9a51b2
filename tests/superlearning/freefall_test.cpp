/*
 * Plays TFreeFall from start to stop against scripted doubles and checks score, level, page
 * variables and recorded results. A test sets up a fake clock and fake message boxes, then a word
 * supply and a random source that register themselves globally, then the game, and last the form,
 * which hooks itself into the game and so needs it built first. Run() drives the rest: when the
 * game pumps events, the form runs the next due step, which guesses letters, calls a game method
 * or checks the state. An empty script stops the game, so that Run() returns.
 */
#include "superlearning/freefall.h"

#include "coursedata/superlearningsupply.h"
#include "engine/pagedocument.h"
#include "superlearning/highscores.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Word, meaning and recording triples given out in order; nothing once they are used up.
class ScriptedPairs : public SuperlearningSupply
{
public:
    struct Pair
    {
        QString word, meaning, recording;
    };
    // Registers itself as the supply in use, so it must live as long as a game may ask for words.
    // A second supply built while the first still lives takes its place, as happens in the
    // damaged-file test; the destructor leaves no supply set and does not bring back the earlier
    // one.
    explicit ScriptedPairs(QList<Pair> pairs) : m_pairs(std::move(pairs)) { setSuperlearningSupply(this); }
    ~ScriptedPairs() override { setSuperlearningSupply(nullptr); }

    // Does not rewind m_next, so a second Run() on the same supply goes on with the next pair:
    // with "an" and "vie" listed, the second game asks for "vie".
    void StartSuperlearningOrder() override {}
    bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording) override
    {
        Word.clear();
        Meaning.clear();
        Recording.clear();
        if (m_next >= m_pairs.size())
            return false;
        const Pair &p = m_pairs[m_next++];
        Word = p.word;
        Meaning = p.meaning;
        Recording = p.recording;
        return true;
    }
    bool NextSuperlearningItem(QString &, QString &) override { return false; }
    bool FillChoices(int, bool) override { return false; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return int(m_pairs.size()); }

private:
    QList<Pair> m_pairs;
    qsizetype m_next = 0;
};

// Random numbers as the test lists them, then 0.
class ScriptedRandom : public RandomSource
{
public:
    // Takes the place of the random source for as long as this object lives. With an empty list
    // every draw gives 0, which keeps tests that do not care about the draws repeatable.
    explicit ScriptedRandom(QList<int> values) : m_values(std::move(values)) { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int n) override
    {
        // Keeps the bound of the draw for the test to check. The listed value is handed out as it
        // is, without being held below n, so a test has to list values from 0 to n - 1 itself.
        asked.append(n);
        return m_values.isEmpty() ? 0 : m_values.takeFirst();
    }
    double nextReal() override { return 0; }
    QList<int> asked;

private:
    QList<int> m_values;
};

// The main form and its page control: the page folder is a temporary folder; each event pump runs
// the next scripted step whose time (ms after the game began) has come, and stops the game once
// the script is done.
class ScriptedForm : public FreeFallHost
{
public:
    struct Step
    {
        int atMs;
        std::function<void(TFreeFall &)> action;
    };

    // The document's folder is set to the temporary one, so the highscore file FFF.x lands there
    // and two forms do not share it. Taking over game.Page means that a later form on the same
    // game replaces the earlier one, which the tests with a second Run() rely on.
    ScriptedForm(TFreeFall &game, QList<Step> script) : m_game(game), m_script(std::move(script))
    {
        document.SetXPath(folder.path());
        game.Page = this;
    }

    PageDocument &Document() override { return document; }
    void LoadPage(const QString &File) override
    {
        pages.append(File);
        shownWords.append(document.GetVariable(QStringLiteral("FreeFall")));
    }
    void FocusPage() override { ++focused; }
    void ProcessMessages() override
    {
        // Time counts from the first pump, not from the building of the form; 0 marks a start not
        // yet taken.
        if (m_start == 0)
            m_start = timeGetTime();
        if (m_script.isEmpty()) {
            m_game.Stop();
            return;
        }
        // At most one step runs per pump, so the game can do its own work between two steps even
        // when both are due. takeFirst() removes the step before its action runs, so a pump from
        // inside the action would go on with the following step and not repeat this one.
        if (timeGetTime() - m_start >= quint32(m_script.first().atMs))
            m_script.takeFirst().action(m_game);
    }
    void PlayRecording(const QString &Recording) override
    {
        if (!Recording.isEmpty())
            played.append(Recording);
    }
    void RecordResult(int Points) override { recorded.append(Points); }
    bool LoggedIn() override { return loggedIn; }

    QString var(const char *name) const { return document.GetVariable(QLatin1String(name)); }
    bool condition(const char *name) const { return document.IsCondition(QLatin1String(name)); }

    test::TempFolder folder;
    PageDocument document;
    QStringList pages;
    QStringList shownWords; // "FreeFall" at each load of the page
    QStringList played;
    QList<int> recorded;
    bool loggedIn = true;
    int focused = 0;

private:
    TFreeFall &m_game;
    QList<Step> m_script;
    quint32 m_start = 0;
};

// Plays the letters one after another within a single step, so the form does not check the clock
// between them. The string is captured by value because the step runs after the argument is gone.
ScriptedForm::Step guess(int atMs, const QString &letters)
{
    return {atMs, [letters](TFreeFall &game) {
                for (QChar c : letters)
                    game.GuessLetter(c);
            }};
}

ScriptedForm::Step act(int atMs, void (TFreeFall::*what)())
{
    return {atMs, [what](TFreeFall &game) { (game.*what)(); }};
}

} // namespace

// Each case plays its guesses on one word in a game of its own and looks at the state before the
// script runs out. The level starts at 6 and a miss takes 1 off; a new right letter gives 3 points
// at level 6 and 2 at level 5 or 4, which is why "xchat" and "xychat" both score 4 * 2 + 5 = 13.
TEST(FreeFall, GuessesUncoverScoreAndRecord)
{
    struct Case
    {
        const char *name;
        QString word;
        QString guesses;
        QString shown; // after the guesses
        int level;
        int score;
        // 16 for a word solved without a miss, 2 less for each of the first two misses, -8 for a
        // lost word; empty when the word was not finished or nobody was logged in.
        QList<int> recorded;
        // The number in the picture's name is the level plus 2 in these cases: level 6 shows s8, 5
        // shows s7, 0 shows s2 and -2 shows s0. The default fits an unsolved word without a miss.
        QString picture = QStringLiteral("<img src=\"s8.bmp\">");
        bool loggedIn = true;
    } cases[] = {
        {"'e' uncovers every e, whatever its accent",
         QStringLiteral(u"élève"),
         QStringLiteral("e"),
         QStringLiteral(u"é_è_e"),
         6,
         3,
         {}},
        {"a capital key guesses the letter",
         QStringLiteral("chat"),
         QStringLiteral("CH"),
         QStringLiteral("ch__"),
         6,
         6,
         {}},
        {"a letter guessed twice does nothing the second time",
         QStringLiteral("chat"),
         QStringLiteral("aax"),
         QStringLiteral("__a_"),
         5,
         3,
         {},
         QStringLiteral("<img src=\"s7.bmp\">")},
        {"'o' finds the oe ligature",
         QStringLiteral(u"cœur"),
         QStringLiteral("o"),
         QStringLiteral(u"_œ__"),
         6,
         3,
         {}},
        {"'c' finds the cedilla",
         QStringLiteral(u"garçon"),
         QStringLiteral("c"),
         QStringLiteral(u"___ç__"),
         6,
         3,
         {}},
        {"punctuation and blanks are never hidden",
         QStringLiteral(u"l'été, (là)!"),
         QString(),
         QStringLiteral(u"_'___, (__)!"),
         6,
         0,
         {}},
        {"a letter not in A-Z does nothing",
         QStringLiteral("chat"),
         QStringLiteral(u"é1"),
         QStringLiteral("____"),
         6,
         0,
         {}},
        // Letters blanked in the list of unused ones must not make the space bar a letter.
        {"only letters guess: blanks, Escape, digits and signs do nothing",
         QStringLiteral("chat"),
         QStringLiteral("a      ") + QChar(27) + QStringLiteral("-_1.*") + QChar(0x2018),
         QStringLiteral("__a_"),
         6,
         3,
         {}},
        {"misses lower the level, the score stays",
         QStringLiteral("chat"),
         QStringLiteral("xyz"),
         QStringLiteral("____"),
         3,
         0,
         {},
         QStringLiteral("<img src=\"s5.bmp\">")},
        // Solved at once: 3 + 3 + 3 + 3 for the letters, (30 - 0) div 6 for the time.
        {"solved without a miss",
         QStringLiteral("chat"),
         QStringLiteral("chat"),
         QStringLiteral("chat"),
         -2,
         17,
         {16},
         QStringLiteral("<img src=\"s0.bmp\">")},
        {"solved with one wrong letter shows s0",
         QStringLiteral("chat"),
         QStringLiteral("xchat"),
         QStringLiteral("chat"),
         -2,
         13,
         {14},
         QStringLiteral("<img src=\"s0.bmp\">")},
        {"solved with two wrong letters shows s1",
         QStringLiteral("chat"),
         QStringLiteral("xychat"),
         QStringLiteral("chat"),
         -1,
         13,
         {12},
         QStringLiteral("<img src=\"s1.bmp\">")},
        {"nobody logged in: nothing recorded",
         QStringLiteral("chat"),
         QStringLiteral("chat"),
         QStringLiteral("chat"),
         -2,
         17,
         {},
         QStringLiteral("<img src=\"s0.bmp\">"),
         false},
        {"six misses lose the word",
         QStringLiteral("chat"),
         QStringLiteral("bdefgi"),
         QStringLiteral("<+bad>chat<+good>"),
         0,
         0,
         {-8},
         QStringLiteral("<img src=\"s2.bmp\">")},
        {"after a loss, letters do nothing",
         QStringLiteral("chat"),
         QStringLiteral("bdefgichat"),
         QStringLiteral("<+bad>chat<+good>"),
         0,
         0,
         {-8},
         QStringLiteral("<img src=\"s2.bmp\">")},
        {"a digit can never be found: only a loss ends the word",
         QStringLiteral("k2o"),
         QStringLiteral("kabcdefo"),
         QStringLiteral("k<+bad>2o<+good>"),
         0,
         3,
         {-8},
         QStringLiteral("<img src=\"s2.bmp\">")},
        {"the solution switches style where the kind changes",
         QStringLiteral("maison"),
         QStringLiteral("mibcdefg"),
         QStringLiteral("m<+bad>a<+good>i<+bad>son<+good>"),
         0,
         6,
         {-8},
         QStringLiteral("<img src=\"s2.bmp\">")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        ScriptedRandom random({});
        ScriptedPairs pairs({{c.word, QStringLiteral("Bedeutung"), QString()}});
        TFreeFall game(QStringLiteral("Anna"));
        // The lambda refers to the form inside the form's own initialiser; that works because it
        // first runs in Run(), when the form is complete. Both steps are due at 0, but the checks
        // come one pump after the guesses, and the pump after them finds the script empty and
        // stops the game.
        ScriptedForm form(game, {guess(0, c.guesses), {0, [&](TFreeFall &g) {
                                                           EXPECT_EQ(g.Shown, c.shown);
                                                           EXPECT_EQ(g.Level, c.level);
                                                           EXPECT_EQ(g.Score, c.score);
                                                           EXPECT_EQ(form.var("bild"), c.picture);
                                                       }}});
        form.loggedIn = c.loggedIn;
        game.Run();
        EXPECT_EQ(form.recorded, c.recorded);
        EXPECT_EQ(form.var("bedeutung"), QStringLiteral("Bedeutung"));
    }
}

TEST(FreeFall, AGamePlayedThrough)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    // Feedback pictures p3x, n1x, then p1x and n1x for the rest; the give-up costs 10 + 4.
    ScriptedRandom random({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    ScriptedPairs pairs(
        {{QStringLiteral("chat"), QStringLiteral("Katze"), QStringLiteral("Z:\\wave\\chat.wav")},
         {QStringLiteral("nez"), QStringLiteral("Nase"), QStringLiteral("Z:\\wave\\nez.wav")},
         {QStringLiteral("an"), QStringLiteral("Jahr"), QString()},
         {QStringLiteral("vie"), QStringLiteral("Leben"), QString()}});
    TFreeFall game(QStringLiteral("Anna"));
    QString chars;
    ScriptedForm form(
        game, {
                  // Word 1: a right letter, then a wrong one, at 7.5 s solved.
                  guess(100, QStringLiteral("c")),
                  {110,
                   [&](TFreeFall &g) {
                       EXPECT_EQ(form.var("cc"), QStringLiteral("#009900"));
                       EXPECT_EQ(form.var("comment"), QStringLiteral("<img src=\"p3x.bmp\" color=#ffffff>"));
                       EXPECT_EQ(g.Score, 3);
                       EXPECT_TRUE(form.condition("giveup"));
                       chars = form.var("chars");
                   }},
                  // The feedback ends after half a second.
                  {700,
                   [&](TFreeFall &) {
                       EXPECT_EQ(form.var("cc"), QStringLiteral("#ffffff"));
                       EXPECT_EQ(form.var("comment"), QString());
                   }},
                  guess(800, QStringLiteral("q")),
                  {810,
                   [&](TFreeFall &g) {
                       EXPECT_EQ(form.var("cc"), QStringLiteral("#ff0000"));
                       EXPECT_EQ(form.var("comment"), QStringLiteral("<img src=\"n1x.bmp\" color=#ffffff>"));
                       EXPECT_EQ(g.Level, 5);
                       EXPECT_EQ(form.var("level"), QStringLiteral("5"));
                   }},
                  {2050, [&](TFreeFall &) { EXPECT_EQ(form.var("timer"), QStringLiteral("2")); }},
                  // 3 + 2 + 2 + 2 for the letters, (30 - 7) div 6 for the time.
                  guess(7500, QStringLiteral("hat")),
                  {7600,
                   [&](TFreeFall &g) {
                       EXPECT_EQ(g.Score, 12);
                       EXPECT_TRUE(g.Solved);
                       EXPECT_TRUE(form.condition("cont"));
                       EXPECT_FALSE(form.condition("giveup"));
                       // The recording has been played once although four right letters were
                       // guessed: it belongs to the end of the word, not to a hit.
                       EXPECT_EQ(form.played, QStringList{QStringLiteral("Z:\\wave\\chat.wav")});
                   }},
                  // The timer stands while the word is finished.
                  {9600, [&](TFreeFall &) { EXPECT_EQ(form.var("timer"), QStringLiteral("7")); }},
                  // Word 2: lost; the score of 12 stays, the solution links the recording.
                  act(9700, &TFreeFall::Continue),
                  {9800,
                   [&](TFreeFall &g) {
                       EXPECT_FALSE(form.condition("cont"));
                       EXPECT_EQ(g.Shown, QStringLiteral("___"));
                       EXPECT_EQ(form.var("timer"), QStringLiteral("0"));
                       EXPECT_EQ(form.var("bedeutung"), QStringLiteral("Nase"));
                   }},
                  guess(9900, QStringLiteral("abcdfg")),
                  {10000,
                   [&](TFreeFall &g) {
                       EXPECT_EQ(g.Score, 12);
                       EXPECT_TRUE(g.Revealed);
                       EXPECT_EQ(form.var("FreeFall"),
                                 QStringLiteral("<a href=\"Z:\\wave\\nez.wav\"><+good><+bad>nez<+good></a>"));
                       EXPECT_EQ(form.played.last(), QStringLiteral("Z:\\wave\\nez.wav"));
                       // Lifts the score above 20 by hand: 12 + 3 = 15 would take the other way
                       // through GiveUp(), which sets the score to 0 without drawing a number.
                       g.Score = 35;
                   }},
                  // Word 3: given up above 20 costs 10 + a random 0..10.
                  act(10100, &TFreeFall::Continue),
                  guess(10200, QStringLiteral("n")),
                  act(10300, &TFreeFall::GiveUp),
                  {10400,
                   [&](TFreeFall &g) {
                       // Depends on the number of draws before it. A guess uses one: 1 for c, 1
                       // for q, 3 for hat, 6 for abcdfg and 1 for n make 12, so the 13th listed
                       // number, 4, is left for the cost, and 35 + 3 - 14 = 24. Another guess
                       // earlier in the script would shift this.
                       EXPECT_EQ(g.Score, 35 + 3 - 14);
                       EXPECT_EQ(g.Shown, QStringLiteral("<+bad>a<+good>n"));
                       EXPECT_EQ(form.var("FreeFall"), QStringLiteral("<+bad>a<+good>n"));
                   }},
                  // A second give-up of the finished word costs nothing.
                  act(10500, &TFreeFall::GiveUp),
                  {10600, [&](TFreeFall &g) { EXPECT_EQ(g.Score, 24); }},
                  // Word 4 is on the page when the game stops.
                  act(10700, &TFreeFall::Continue),
                  {10800, [&](TFreeFall &g) { EXPECT_EQ(g.Meaning, QStringLiteral("Leben")); }},
              });
    game.Run();

    EXPECT_EQ(form.focused, 1);
    // Word 1 had one miss, so 14, and word 2 was lost, so -8; the given-up word and the one cut
    // off by the stop add nothing.
    EXPECT_EQ(form.recorded, (QList<int>{14, -8}));
    // Taken when c alone had been guessed: its place holds a star without a link, which leaves 26
    // - 1 = 25 links, and the line breaks after the 13th letter, M.
    EXPECT_TRUE(chars.startsWith(QStringLiteral(u" <a href=\"§hmA\">A</a> <a href=\"§hmB\">B</a> *")));
    EXPECT_EQ(chars.count(QStringLiteral("<a href")), 25);
    EXPECT_TRUE(chars.contains(QStringLiteral(u"§hmM\">M</a><br> <a href=\"§hmN\">")));
    EXPECT_EQ(form.pages.count(QStringLiteral("hm.htx")), form.pages.size());
    EXPECT_TRUE(form.shownWords.contains(QStringLiteral("c___")));
    EXPECT_EQ(form.shownWords.last(), QStringLiteral("___"));
    // The score went into the highscores of the page folder, and the page's variables show it.
    THighscores stored(form.folder.path(QStringLiteral("FFF.x")));
    // Between the default results 30 and 20, 10 drops out: place 9 of 10.
    EXPECT_TRUE(stored.Lines()[1].startsWith(QStringLiteral("     24Anna$")));
    // Lines() runs from the lowest result to the highest, while places count from the best, so
    // index i is place 10 - i: 24 stands at index 1, between 20 and 30, which is place 9.
    EXPECT_EQ(form.var("highs9"), QStringLiteral("     24"));
    EXPECT_EQ(form.var("highn9"), QStringLiteral("Anna"));
}

// Up to 20 points a give-up takes everything; above that it takes 10 plus a number from 0 to 10.
// The cost is then at most 20 and the score at least 21, so 1 point is the least that can remain:
// 21 - (10 + 10) = 1.
TEST(FreeFall, GiveUpNeverMakesTheScoreNegative)
{
    struct Case
    {
        const char *name;
        int score;
        int random;
        int after;
    } cases[] = {
        {"nothing yet", 0, 5, 0},
        {"at 20 the score becomes 0", 20, 0, 0},
        {"above 20 at least 10 go", 21, 0, 11},
        {"above 20 at most 20 go", 21, 10, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        ScriptedRandom random({c.random});
        ScriptedPairs pairs({{QStringLiteral("chat"), QStringLiteral("Katze"), QString()}});
        // Braces, because TFreeFall game(QString()) would declare a function.
        TFreeFall game{QString()};
        ScriptedForm form(game, {{0, [&](TFreeFall &g) {
                                      g.Score = c.score;
                                      g.GiveUp();
                                      EXPECT_EQ(g.Score, c.after);
                                  }}});
        game.Run();
        EXPECT_EQ(form.recorded, QList<int>{}); // a given-up word is not recorded
        // A bound of 11 gives 0 to 10. No letter was guessed, so the draw for the cost is the only
        // one, and a score of up to 20 asks for none.
        EXPECT_EQ(random.asked, c.score > 20 ? QList<int>{11} : QList<int>{});
    }
}

TEST(FreeFall, StopPaths)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    ScriptedRandom random({});
    {
        SCOPED_TRACE("stopped in the middle of a word, then keys on the highscore page");
        ScriptedPairs pairs({{QStringLiteral("chat"), QStringLiteral("Katze"), QString()}});
        TFreeFall game{QString()};
        ScriptedForm form(game, {guess(0, QStringLiteral("c")), act(30, &TFreeFall::Stop)});
        game.Run();
        EXPECT_FALSE(game.Running());
        EXPECT_EQ(game.Highscores, nullptr);
        EXPECT_TRUE(form.folder.exists(QStringLiteral("FFF.x")));
        EXPECT_EQ(form.var("highs1"), QStringLiteral("    100"));
        // Counted before the late keys: h is in "chat" and would score if the game still took
        // letters, so pages, word and points must stay as they were.
        const qsizetype loads = form.pages.size();
        game.GuessLetter(u'h');
        game.GiveUp();
        EXPECT_EQ(form.pages.size(), loads);
        EXPECT_EQ(game.Shown, QStringLiteral("c___"));
        EXPECT_EQ(game.Score, 3);
    }
    {
        SCOPED_TRACE("no admitted entry: the game ends without a game page");
        ScriptedPairs pairs({});
        TFreeFall game(QStringLiteral("Anna"));
        ScriptedForm form(game, {});
        game.Run();
        EXPECT_TRUE(form.pages.isEmpty());
        EXPECT_FALSE(game.Running());
    }
    {
        SCOPED_TRACE("a game run again starts from nothing");
        ScriptedPairs pairs({{QStringLiteral("an"), QStringLiteral("Jahr"), QString()},
                             {QStringLiteral("vie"), QStringLiteral("Leben"), QString()}});
        TFreeFall game(QStringLiteral("Anna"));
        ScriptedForm form(game, {guess(0, QStringLiteral("a"))});
        game.Run();
        EXPECT_EQ(game.Score, 3);
        ScriptedForm again(game, {});
        game.Run();
        EXPECT_EQ(game.Score, 0);
        EXPECT_EQ(game.Shown, QStringLiteral("___"));
    }
}

TEST(FreeFall, ADamagedHighscoreFileIsToldByTheGamesNameAndKept)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    ScriptedRandom random({});
    ScriptedPairs pairs({{QStringLiteral("chat"), QStringLiteral("Katze"), QString()}});
    TFreeFall game(QStringLiteral("Anna"));
    ScriptedForm form(game, {guess(0, QStringLiteral("chat"))});
    const QByteArray damaged = QByteArray("\x13\x9a\xfe\x01 kein Ergebnis", 18);
    // Written after the form is built, since the form owns the folder, and before Run(), which
    // reads the file.
    form.folder.write(QStringLiteral("FFF.x"), damaged);
    game.Run();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(
        ui.messages()[0].text.startsWith(QStringLiteral("Die Bestenliste von Free Fall in der Datei")))
        << ui.messages()[0].text.toStdString();
    EXPECT_EQ(form.folder.read(QStringLiteral("FFF.x.defekt")), damaged);
    THighscores stored(form.folder.path(QStringLiteral("FFF.x")));
    // A score of 10 or less might not push out the lowest default result, and the search for
    // Anna's line below would then fail for another reason.
    ASSERT_GT(game.Score, 10);
    const QStringList anna = stored.Lines().filter(QStringLiteral("Anna$"));
    ASSERT_EQ(anna.size(), 1) << "a fresh list with the game's score";
    EXPECT_TRUE(anna[0].startsWith(QString::asprintf("%7d", game.Score))) << anna[0].toStdString();
    EXPECT_EQ(stored.Lines().filter(QStringLiteral("*qor")).size(), 9);

    // A stop while the message is up (the window closed) ends the game before its first word.
    ui.clear();
    ScriptedPairs more({{QStringLiteral("chien"), QStringLiteral("Hund"), QString()}});
    ScriptedForm again(game, {guess(0, QStringLiteral("chien"))});
    again.folder.write(QStringLiteral("FFF.x"), damaged);
    // Stop() is called from inside the message, while Run() has not yet reached a word; the game
    // has to notice the stop before it asks for one.
    ui.onMessage = [&](const test::ScriptedUi::Message &) { game.Stop(); };
    game.Run();
    // Taken away again because the hook refers to the game, which is destroyed before the scripted
    // message boxes are.
    ui.onMessage = nullptr;
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(again.pages.isEmpty()) << "no word was asked";
    EXPECT_FALSE(game.Running());
}
