#include "superlearning/vegas.h"

#include "coursedata/bibliothek.h"
#include "coursedata/superlearningsupply.h"
#include "engine/pagedocument.h"
#include "platform/fonts.h"
#include "superlearning/highscores.h"
#include "tests/support/fake_clock.h"
#include "tests/support/image_probes.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Entries drawn into task slot 0 one after the other, over and over; each with five wrong
// alternatives "falsch1".."falsch5" unless the test gives others.
class ScriptedTasks : public SuperlearningSupply
{
public:
    struct Entry
    {
        QString word;
        QString meaning;
        QString second = {};
        QStringList wrong = {QStringLiteral("falsch1"), QStringLiteral("falsch2"), QStringLiteral("falsch3"),
                             QStringLiteral("falsch4"), QStringLiteral("falsch5")};
    };
    explicit ScriptedTasks(QList<Entry> entries) : m_entries(std::move(entries))
    {
        setSuperlearningSupply(this);
    }
    ~ScriptedTasks() override { setSuperlearningSupply(nullptr); }

    void StartSuperlearningOrder() override {}
    bool NextSuperlearningPair(QString &, QString &, QString &) override { return false; }
    bool NextSuperlearningItem(QString &, QString &) override { return false; }
    bool FillChoices(int Slot, bool PickEntry) override
    {
        EXPECT_EQ(Slot, 0);
        EXPECT_TRUE(PickEntry);
        ++filled;
        if (m_entries.isEmpty())
            return false;
        ++drawn;
        const Entry &e = m_entries[m_next++ % m_entries.size()];
        m_task = TVocAufgabe();
        m_task.Vokabel.Vokabel = e.word;
        m_task.Vokabel.Bedeutung = {e.meaning, e.second};
        m_task.Auswahl[0] = m_task.Vokabel;
        for (int i = 0; i < 5 && i < e.wrong.size(); ++i)
            m_task.Auswahl[size_t(i + 1)].Bedeutung[0] = e.wrong[i];
        return true;
    }
    const TVocAufgabe *Task(int Slot) const override { return Slot == 0 ? &m_task : nullptr; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return eligible >= 0 ? eligible : int(m_entries.size()); }

    int filled = 0;    // draws asked for
    int drawn = 0;     // entries drawn
    int eligible = -1; // -1: one per entry

private:
    QList<Entry> m_entries;
    qsizetype m_next = 0;
    TVocAufgabe m_task;
};

// random(n) answers from a queue of its own for each n, then 0; every n asked is noted.
class KeyedRandom : public RandomSource
{
public:
    explicit KeyedRandom(QHash<int, QList<int>> values = {}) : m_values(std::move(values))
    {
        setRandomSource(this);
    }
    ~KeyedRandom() override { setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int n) override
    {
        asked.append(n);
        QList<int> &queue = m_values[n];
        return queue.isEmpty() ? 0 : queue.takeFirst();
    }
    double nextReal() override { return 0; }
    QList<int> asked;

private:
    QHash<int, QList<int>> m_values;
};

// What a player saw of one pair: drawn when the supply drew an entry anew.
struct ShownPair
{
    QString word, meaning;
    int choice;
    bool fromLibrary;
    quint32 atMs; // since the game began
};

// The main form and its page control: the page folder is a temporary folder, the back buffer an
// image of the page's size; each event pump runs the script with the time since the game began.
class ScriptedPage : public VegasHost
{
public:
    ScriptedPage(TVegas &game, ScriptedTasks &tasks) : m_game(game), m_tasks(tasks)
    {
        document.SetXPath(folder.path());
        buffer.fill(Qt::gray);
        game.Page = this;
    }

    PageDocument &Document() override { return document; }
    void LoadPage(const QString &File) override { pages.append(File); }
    QImage &BackBuffer() override { return buffer; }
    void ShowRect(const QRect &Rect) override
    {
        if (m_start == 0)
            m_start = timeGetTime();
        if (Rect != TVegas::WordRect)
            return;
        const QString texts = m_game.Word + u'/' + m_game.Meaning;
        if (titles.isEmpty() || titles.last() != texts)
            titles.append(texts);
        if (m_tasks.drawn != m_drawnSeen) {
            m_drawnSeen = m_tasks.drawn;
            pairs.append({m_game.Word, m_game.Meaning, m_game.Choice, m_game.FromLibrary, now()});
        }
    }
    void ProcessMessages() override
    {
        if (m_start == 0)
            m_start = timeGetTime();
        if (script)
            script(m_game, now());
    }
    bool LoggedIn() override { return loggedIn; }
    void RecordResult(int Points) override { recorded.append(Points); }
    bool FontInstalled(const QString &Name) override { return installed.contains(Name); }

    quint32 now() const { return timeGetTime() - m_start; }

    test::TempFolder folder;
    PageDocument document;
    QImage buffer{800, 572, QImage::Format_RGB32};
    QStringList pages;
    QStringList titles; // word "/" meaning, each time they change
    QList<ShownPair> pairs;
    QList<int> recorded;
    bool loggedIn = true;
    QStringList installed = {QStringLiteral("Arial")};
    // Called at every event pump with the time since the game began.
    std::function<void(TVegas &, quint32 Ms)> script;

private:
    TVegas &m_game;
    ScriptedTasks &m_tasks;
    quint32 m_start = 0;
    int m_drawnSeen = 0;
};

// Claims at the given times (ms since the game began), each once.
std::function<void(TVegas &, quint32)> claimsAt(QList<quint32> times)
{
    return [times](TVegas &game, quint32 ms) mutable {
        while (!times.isEmpty() && ms >= times.first()) {
            times.removeFirst();
            game.Claim();
        }
    };
}

const QList<ScriptedTasks::Entry> ThreeWords = {
    {QStringLiteral("chat"), QStringLiteral("Katze")},
    {QStringLiteral("chien"), QStringLiteral("Hund")},
    {QStringLiteral("maison"), QStringLiteral("Haus")},
};

} // namespace

TEST(Vegas, NeverClaimingRunsOutOfEnergy)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    KeyedRandom random;
    ScriptedTasks tasks(ThreeWords);
    TVegas game(QStringLiteral("Anna"));
    ScriptedPage page(game, tasks);
    QStringList losses;
    for (int k = 10; k >= 1; --k)
        losses.append(QString::asprintf("%7d", -k) + QStringLiteral("Bob"));
    page.folder.write(QStringLiteral("LVF.x"), highscoreFileBytes(losses));
    game.Run();

    // Two energy a pair: fifty pairs, all in the first round, as no claim was judged.
    EXPECT_EQ(page.pairs.size(), 50);
    EXPECT_EQ(game.Energy, 0);
    EXPECT_EQ(game.Score, 0);
    EXPECT_FALSE(game.Running());
    EXPECT_EQ(page.pages, (QStringList{QStringLiteral("start.htx"), QStringLiteral("again.htx")}));
    EXPECT_EQ(page.titles.first(), QStringLiteral("ROUND 1/GET READY!"));
    EXPECT_EQ(page.titles.last(), QStringLiteral("TIME UP/GAME OVER"));
    EXPECT_FALSE(page.titles.contains(QStringLiteral("ROUND 2/GET READY!")));
    EXPECT_TRUE(page.recorded.isEmpty());
    // The score 0 went into LVF.x of the page folder (best of the ten stored losses), and the
    // highscore page's variables show it.
    THighscores stored(page.folder.path(QStringLiteral("LVF.x")));
    EXPECT_TRUE(stored.Lines().last().startsWith(QStringLiteral("      0Anna$")));
    EXPECT_EQ(page.document.GetVariable(QStringLiteral("highn1")), QStringLiteral("Anna"));
    // The status line: black, "  0%" and no bar.
    EXPECT_EQ(page.buffer.pixelColor(735, 552), QColor(Qt::black));
}

TEST(Vegas, ADamagedHighscoreFileIsToldByTheGamesNameAndKept)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    KeyedRandom random;
    ScriptedTasks tasks(ThreeWords);
    TVegas game(QStringLiteral("Anna"));
    ScriptedPage page(game, tasks);
    const QByteArray damaged = QByteArray("\x13\x9a\xfe\x01 kein Ergebnis", 18);
    page.folder.write(QStringLiteral("LVF.x"), damaged);
    game.Run();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(
        ui.messages()[0].text.startsWith(QStringLiteral("Die Bestenliste von Las Vegas in der Datei")))
        << ui.messages()[0].text.toStdString();
    EXPECT_EQ(page.folder.read(QStringLiteral("LVF.x.defekt")), damaged);
    // A fresh list: the game's 0 stays below its lowest default result.
    const QByteArray bytes = page.folder.read(QStringLiteral("LVF.x"));
    const QStringList lines = highscoreFileLines(bytes);
    EXPECT_EQ(highscoreFileDamage(bytes, lines), QString());
    EXPECT_EQ(lines.value(0), QStringLiteral("     10*qor"));

    // Esc while the message is up ends the game before its first pair.
    ui.clear();
    page.folder.write(QStringLiteral("LVF.x"), damaged);
    QFile::remove(page.folder.nativePath(QStringLiteral("LVF.x.defekt")));
    const qsizetype pairsBefore = page.pairs.size();
    ui.onMessage = [&](const test::ScriptedUi::Message &) { game.Stop(); };
    game.Run();
    ui.onMessage = nullptr;
    EXPECT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(page.pairs.size(), pairsBefore) << "no pair was shown";
    EXPECT_EQ(page.pages.last(), QStringLiteral("highscore.htx"));
}

TEST(Vegas, VegasFaktorScalesEveryTime)
{
    struct Case
    {
        int faktor;
        quint32 firstPairMs; // the round's title: fade in, hold 3000, fade out
        quint32 pairMs;      // a pair: fade in, hold 1000, fade out
    } cases[] = {{100, 4000, 2000}, {200, 2000, 1000}, {50, 8000, 4000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.faktor);
        test::FakeClock clock;
        test::ScriptedUi ui;
        KeyedRandom random;
        ScriptedTasks tasks(ThreeWords);
        TVegas game{QString()};
        game.VegasFaktor = c.faktor;
        ScriptedPage page(game, tasks);
        page.script = [](TVegas &g, quint32) {
            if (g.Energy < 95)
                g.Stop();
        };
        game.Run();
        ASSERT_GE(page.pairs.size(), 2);
        EXPECT_EQ(page.pairs[0].atMs, c.firstPairMs);
        EXPECT_EQ(page.pairs[1].atMs - page.pairs[0].atMs, c.pairMs);
    }
}

TEST(Vegas, ClaimsAreJudgedOncePerPair)
{
    test::FakeClock clock;
    test::ScriptedUi ui;
    // Pairs 1 and 2 right, 3 wrong; the first verdicts of both lists.
    KeyedRandom random({{2, {0, 0, 1}}});
    ScriptedTasks tasks(ThreeWords);
    TVegas game(QStringLiteral("Anna"));
    ScriptedPage page(game, tasks);
    // Pair 1 fades in from 4000 to 4500 and holds until 5500. Claimed at 4800, its verdict holds
    // until 5800 and fades out until 6300; pair 2 fades in from 6300 to 6800, is claimed at 6700
    // and its verdict stands until 8200. Pair 3 fades out from 9700.
    const auto claims = claimsAt({4800,
                                  // the verdict fading out takes no claim
                                  5900,
                                  // nor does the first half of the next pair's fade-in
                                  6350,
                                  // the second half does
                                  6700,
                                  // pair 3 is wrong, claimed while it fades out
                                  9800});
    int energyAfterThree = -1;
    page.script = [&](TVegas &g, quint32 ms) {
        claims(g, ms);
        if (ms == 10500)
            energyAfterThree = g.Energy;
        if (ms >= 12000)
            g.Stop();
    };
    game.Run();

    EXPECT_EQ(game.Score, 2);
    EXPECT_EQ(page.recorded, (QList<int>{8, 8, -8}));
    ASSERT_GE(page.pairs.size(), 4);
    EXPECT_EQ(page.pairs[1].atMs, 6300u);
    EXPECT_EQ(page.pairs[2].atMs, 8200u);
    EXPECT_TRUE(page.titles.contains(QStringLiteral("SEHR/GUT!")));
    EXPECT_TRUE(page.titles.contains(QStringLiteral("LEIDER/FALSCH!")));
    // Two for each pair shown, +6 up to 100 for a right claim, -12 for a wrong one.
    EXPECT_EQ(energyAfterThree, 100 - 2 - 12);
    // Left with Esc: the score, then the highscore page.
    EXPECT_TRUE(page.titles.contains(QStringLiteral("BYE BYE/SCORE 2")));
    EXPECT_EQ(page.pages.last(), QStringLiteral("highscore.htx"));
    // A claim after the game does nothing.
    game.Claim();
    EXPECT_FALSE(game.Claimed);
}

TEST(Vegas, RightAndWrongPairs)
{
    struct Case
    {
        const char *name;
        QList<int> twos;  // random(2): 0 right, 1 wrong
        QList<int> fours; // random(4) after three wrong pairs: 0 wrong
        QList<int> choices;
        int fourAsked;
    } cases[] = {
        {"half and half", {0, 1, 0, 1}, {}, {0, 1, 0, 1}, 0},
        {"after three wrong pairs, 3/4 right", {1, 1, 1}, {1}, {1, 1, 1, 0}, 1},
        {"after four wrong pairs always right", {1, 1, 1, 1}, {0}, {1, 1, 1, 1, 0, 1}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        QList<int> twos = c.twos;
        twos.append(QList<int>(10, 1)); // wrong afterwards
        KeyedRandom random({{2, twos}, {4, c.fours}});
        ScriptedTasks tasks(ThreeWords);
        TVegas game{QString()};
        ScriptedPage page(game, tasks);
        page.script = [&](TVegas &g, quint32) {
            if (page.pairs.size() > c.choices.size())
                g.Stop();
        };
        game.Run();
        QList<int> choices;
        for (qsizetype i = 0; i < c.choices.size(); ++i)
            choices.append(page.pairs[i].choice == 0 ? 0 : 1);
        EXPECT_EQ(choices, c.choices);
        EXPECT_EQ(random.asked.count(4), c.fourAsked);
        // A wrong pair shows a wrong alternative's meaning, a right one the entry's.
        for (qsizetype i = 0; i < c.choices.size(); ++i)
            EXPECT_EQ(page.pairs[i].meaning.startsWith(QStringLiteral("falsch")), c.choices[i] != 0);
    }
}

TEST(Vegas, OneMeaningOfTheList)
{
    {
        SCOPED_TRACE("either meaning of two, without its comment");
        test::FakeClock clock;
        test::ScriptedUi ui;
        // random(2): right, the second of two meanings, right; random(3): the third of three.
        KeyedRandom random({{2, {0, 1, 0}}, {3, {2}}});
        ScriptedTasks tasks(
            {{QStringLiteral("chat"), QStringLiteral("Katze"), QStringLiteral("Kater [männlich]")},
             {QStringLiteral("chien"), QStringLiteral("Hund"), QStringLiteral("Rüde [m; Tier")}});
        TVegas game{QString()};
        ScriptedPage page(game, tasks);
        page.script = [&](TVegas &g, quint32) {
            if (page.pairs.size() >= 2)
                g.Stop();
        };
        game.Run();
        ASSERT_EQ(page.pairs.size(), 2);
        EXPECT_EQ(page.pairs[0].meaning, QStringLiteral("Kater"));
        EXPECT_EQ(page.pairs[1].meaning, QStringLiteral("Tier"));
    }
    struct Case
    {
        const char *name;
        QString meanings;
        QStringList parts;
    } cases[] = {
        {"one", QStringLiteral("Katze"), {QStringLiteral("Katze")}},
        {"a comment goes",
         QStringLiteral("der Kater [m]; die Katze"),
         {QStringLiteral("der Kater"), QStringLiteral("die Katze")}},
        {"only the first comment of a part", QStringLiteral("a [b] c [d]"), {QStringLiteral("a  c [d]")}},
        {"an open comment runs to the end", QStringLiteral("Haus [n"), {QStringLiteral("Haus")}},
        {"empty parts are no meanings", QStringLiteral("Katze; ;"), {QStringLiteral("Katze")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TVegas::MeaningParts(c.meanings), c.parts);
    }
}

TEST(Vegas, RecentWordsAndAnEmptySupply)
{
    struct Case
    {
        const char *name;
        QList<ScriptedTasks::Entry> entries;
        int eligible;
        int pairs;       // shown before the game ended
        QString endPage; // the energy used up: again.htx; nothing to draw: highscore.htx
        int maxFilled;
    } cases[] = {
        {"three words offered with repeats: each comes back after the other two",
         {{QStringLiteral("chat"), QStringLiteral("Katze")},
          {QStringLiteral("chat"), QStringLiteral("Katze")},
          {QStringLiteral("chien"), QStringLiteral("Hund")},
          {QStringLiteral("maison"), QStringLiteral("Haus")},
          {QStringLiteral("maison"), QStringLiteral("Haus")},
          {QStringLiteral("chien"), QStringLiteral("Hund")},
          {QStringLiteral("chat"), QStringLiteral("Katze")}},
         3,
         50,
         QStringLiteral("again.htx"),
         50 * 7},
        {"two entries of one word do not hang the game",
         {{QStringLiteral("chat"), QStringLiteral("Katze")},
          {QStringLiteral("chat"), QStringLiteral("Kater")}},
         -1,
         50,
         QStringLiteral("again.htx"),
         1 + 49 * TVegas::MaxDraws},
        {"no entry: the game ends in order", {}, -1, 0, QStringLiteral("highscore.htx"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        KeyedRandom random;
        ScriptedTasks tasks(c.entries);
        tasks.eligible = c.eligible;
        TVegas game{QString()};
        ScriptedPage page(game, tasks);
        game.Run();
        EXPECT_EQ(page.pairs.size(), c.pairs);
        EXPECT_EQ(page.pages.last(), c.endPage);
        EXPECT_LE(tasks.filled, c.maxFilled);
        if (c.eligible == 3) {
            EXPECT_EQ(QSet<QString>({page.pairs[0].word, page.pairs[1].word, page.pairs[2].word}).size(), 3);
            for (qsizetype i = 3; i < page.pairs.size(); ++i)
                EXPECT_EQ(page.pairs[i].word, page.pairs[i - 3].word);
        }
    }
}

TEST(Vegas, ReadsTheExtraPairsFile)
{
    struct Case
    {
        const char *name;
        QByteArray line;
        int pairs;
        QString word = {}, meaning = {}, extra = {};
    } cases[] = {
        {"word and meaning", "chat\tKatze", 1, QStringLiteral("chat"), QStringLiteral("Katze")},
        {"an extra text: everything after the second tab", "chat\tKatze\t.chatte\tx", 1,
         QStringLiteral("chat"), QStringLiteral("Katze"), QStringLiteral(".chatte\tx")},
        {"Windows-1252",
         "gr\xe2"
         "ce\tGnade",
         1, QStringLiteral(u"grâce"), QStringLiteral("Gnade")},
        {"a colour claim", "rouge\t#FF0000", 1, QStringLiteral("rouge"), QStringLiteral("#FF0000")},
        {"a dot alone is no false word", "chat\tKatze\t.", 1, QStringLiteral("chat"),
         QStringLiteral("Katze")},
        {"no tab", "chat Katze", 0},
        {"no word", "\tKatze", 0},
        {"no meaning", "chat\t\tKätzchen", 0},
        {"blanks only", "  \t  ", 0},
        {"an empty line", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TVegasList pairs = readVegasPairs(c.line + "\r\n");
        ASSERT_EQ(pairs.size(), c.pairs);
        if (c.pairs == 1) {
            EXPECT_EQ(pairs[0].Word, c.word);
            EXPECT_EQ(pairs[0].Meaning, c.meaning);
            EXPECT_EQ(pairs[0].Extra, c.extra);
        }
    }
    EXPECT_EQ(readVegasPairs("a\tb\nbad\r\nc\td").size(), 2) << "a bad line between good ones";
    for (const char *claim : {"#00ff00", "#A0B1C2"})
        EXPECT_TRUE(isColourClaim(QString::fromLatin1(claim))) << claim;
    for (const char *text : {"#12345", "#1234567", "#12345G", "00FF00#", ""})
        EXPECT_FALSE(isColourClaim(QString::fromLatin1(text))) << text;
}

// Every pair comes from the extra file (random(10) answers 0). random(n) is scripted by n: 2 decides
// the library pair (right), whether the extra pair is made wrong and whether by its extra text;
// the file's count picks the pair, and the number of other pairs the one lending its meaning.
TEST(Vegas, ExtraPairsAreShownButNeverRecorded)
{
    const QByteArray four = "chat\tKatze\nchien\tHund\t.chienne\nrouge\tRot\tGr\xfcn\nvache\tKatze\n";
    struct Case
    {
        const char *name;
        QByteArray file;
        QHash<int, QList<int>> random;
        QString word, meaning;
        int choice;
        QList<int> recorded = {};
    } cases[] = {
        {"shown as it stands",
         four,
         {{4, {0}}, {2, {0, 1}}},
         QStringLiteral("chat"),
         QStringLiteral("Katze"),
         0},
        {"a false word",
         four,
         {{4, {1}}, {2, {0, 0, 0}}},
         QStringLiteral("chienne"),
         QStringLiteral("Hund"),
         1},
        {"a false meaning",
         four,
         {{4, {2}}, {2, {0, 0, 0}}},
         QStringLiteral("rouge"),
         QStringLiteral(u"Grün"),
         1},
        {"another pair's meaning",
         four,
         {{4, {1}}, {2, {0, 0, 1}}, {3, {1}}},
         QStringLiteral("chien"),
         QStringLiteral("Rot"),
         1},
        {"a pair of the same meaning lends none",
         four,
         {{4, {0}}, {2, {0, 0, 1}}},
         QStringLiteral("chat"),
         QStringLiteral("Rot"),
         1},
        {"two pairs: the other one's meaning",
         "chat\tKatze\nchien\tHund",
         {{2, {0, 0, 0}}},
         QStringLiteral("chat"),
         QStringLiteral("Hund"),
         1},
        {"a single pair stays right",
         "chat\tKatze",
         {{2, {0, 0}}},
         QStringLiteral("chat"),
         QStringLiteral("Katze"),
         0},
        {"without the file the library's pair is recorded",
         {},
         {},
         QStringLiteral("maison"),
         QStringLiteral("Haus"),
         0,
         {8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        KeyedRandom random(c.random);
        ScriptedTasks tasks({{QStringLiteral("maison"), QStringLiteral("Haus")}});
        TVegas game{QString()};
        ScriptedPage page(game, tasks);
        if (!c.file.isEmpty())
            page.folder.write(QStringLiteral("vegas_F.txt"), c.file);
        const auto claims = claimsAt({4400});
        page.script = [&](TVegas &g, quint32 ms) {
            claims(g, ms);
            if (ms >= 5000)
                g.Stop();
        };
        game.Run();
        ASSERT_FALSE(page.pairs.isEmpty());
        EXPECT_EQ(page.pairs[0].word, c.word);
        EXPECT_EQ(page.pairs[0].meaning, c.meaning);
        EXPECT_EQ(page.pairs[0].choice, c.choice);
        EXPECT_EQ(page.pairs[0].fromLibrary, c.file.isEmpty());
        EXPECT_EQ(game.Score, c.choice == 0 ? 1 : 0) << "the claim was judged";
        EXPECT_EQ(page.recorded, c.recorded);
    }
}

TEST(Vegas, DrawsTextsColoursAndTheStatusLine)
{
    struct Case
    {
        const char *name;
        QString word, meaning;
        QStringList installed;
        QColor claimColour; // in the meaning's inner rectangle; invalid: text, white there
    } cases[] = {
        {"a colour claim",
         QStringLiteral("vert"),
         QStringLiteral("#00FF00"),
         {QStringLiteral("Arial")},
         QColor(1, 255, 1)},
        {"not six digits: text",
         QStringLiteral("vert"),
         QStringLiteral("#12345"),
         {QStringLiteral("Arial")},
         {}},
        {"none of the faces installed: the application's font",
         QStringLiteral("chat"),
         QStringLiteral("Katze"),
         {},
         {}},
        {"a text that never fits is drawn at the smallest size",
         QStringLiteral("anticonstitutionnellement ").repeated(8),
         QStringLiteral("Katze"),
         {QStringLiteral("Arial"), QStringLiteral("Impact")},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::FakeClock clock;
        test::ScriptedUi ui;
        KeyedRandom random;
        ScriptedTasks tasks({{c.word, c.meaning}});
        TVegas game{QString()};
        ScriptedPage page(game, tasks);
        page.installed = c.installed;
        QImage frame;
        QStringList fonts;
        QFont font;
        page.script = [&](TVegas &g, quint32 ms) {
            // The pair stands complete while it holds.
            if (ms == 5000 && frame.isNull()) {
                frame = page.buffer.copy();
                fonts = g.Fonts;
                font = g.ClaimFont;
            }
            if (ms >= 5000)
                g.Stop();
        };
        game.Run();
        ASSERT_FALSE(frame.isNull());
        EXPECT_EQ(fonts, c.installed);
        if (c.installed.isEmpty())
            EXPECT_EQ(font.family(), QFont().family());
        else
            EXPECT_EQ(font.bold(), fonts.first() == QLatin1String("Arial"));
        EXPECT_FALSE(random.asked.contains(0)) << "no draw from an empty list";
        EXPECT_GT(test::pixelsUnlike(frame, TVegas::WordRect, Qt::white), 100) << "the word is drawn";
        if (c.claimColour.isValid()) {
            EXPECT_EQ(frame.pixelColor(400, 400), c.claimColour);
            EXPECT_EQ(frame.pixelColor(150, 350), c.claimColour);
            EXPECT_EQ(frame.pixelColor(110, 400), QColor(Qt::white)) << "inset by 120 pixels";
        } else {
            EXPECT_GT(test::pixelsUnlike(frame, TVegas::MeaningRect, Qt::white), 100)
                << "the meaning is drawn as text";
            EXPECT_EQ(frame.pixelColor(150, 350), QColor(Qt::white));
        }
        // Outside the two rectangles the page stays as it was.
        EXPECT_EQ(frame.pixelColor(400, 260), QColor(Qt::gray));
        // Status line after two pairs' worth of drain at most: a bar from 740 - energy to 740.
        EXPECT_EQ(frame.pixelColor(700, 552), QColor(2, 252, 0)) << "99 %: nearly green";
        EXPECT_EQ(frame.pixelColor(745, 560), QColor(Qt::black));
    }
}
