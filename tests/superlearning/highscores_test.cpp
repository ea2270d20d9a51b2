/*
 * Checks a game's highscore list through the file it keeps, the lines it holds and the page
 * variables filled from it. The fixture gives a test a fresh temporary folder, a fixed date and
 * recorded message boxes, and small helpers build the lines a result should turn into. A typical
 * test writes FFF.x, opens a THighscores on it in an inner scope, lets that end and then reads the
 * file and the messages. The list holds ten lines in rising order: a seven-character score, a name
 * and, for played results, a date. In the file their characters are complemented.
 */
#include "superlearning/highscores.h"

#include "engine/pagedocument.h"
#include "platform/cp1252.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "tests/support/fake_clock.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

// A game's page folder, a clock standing at 15.01.2026 and scripted message boxes.
class HighscoresTest : public testing::Test
{
public:
    QString file() const { return tmp.path(QStringLiteral("FFF.x")); }
    // Writes the file from lines as the program stores them.
    void writeLines(const QStringList &lines) const
    {
        tmp.write(QStringLiteral("FFF.x"), highscoreFileBytes(lines));
    }
    QStringList storedLines() const { return highscoreFileLines(tmp.read(QStringLiteral("FFF.x"))); }

    test::TempFolder tmp;
    test::FakeClock clock;
    test::ScriptedUi ui;
};

// Right-aligned in seven characters, as the list stores it: 24 becomes five blanks and "24", while
// 1000000 fills the whole field.
QString scoreField(int score)
{
    return QStringLiteral("%1").arg(score, 7);
}

QString defaultLine(int score)
{
    return scoreField(score) + QStringLiteral("*qor");
}

// For 55 and Bert this gives "     55Bert$15.01.2026]". The default date is the one the fake clock
// stands at, so a line expected from AddScore() needs no date argument.
QString dated(int score, const QString &name, const QString &date = QStringLiteral("15.01.2026"))
{
    return scoreField(score) + name + u'$' + date + u']';
}

QStringList defaultLines()
{
    QStringList lines;
    for (int score = 10; score <= 100; score += 10)
        lines.append(defaultLine(score));
    return lines;
}

} // namespace

TEST_F(HighscoresTest, ANewInstallationShowsTheDefaultsAndStoresThemComplemented)
{
    {
        THighscores list(file());
        EXPECT_EQ(list.Lines(), defaultLines());
        PageDocument page;
        // Places on the page count from the best: the last line, 100, becomes highs1 and the
        // first, 10, becomes highs10. A line without a date gives a non-breaking space in the
        // date's variable, not an empty text.
        FillHighscorePage(list, page);
        EXPECT_EQ(page.GetVariable("highs1"), "    100");
        EXPECT_EQ(page.GetVariable("highn1"), "*qor");
        EXPECT_EQ(page.GetVariable("highd1"), "&nbsp;");
        EXPECT_EQ(page.GetVariable("highs10"), "     10");
        EXPECT_EQ(page.GetVariable("highn10"), "*qor");
        EXPECT_EQ(page.GetVariable("highd10"), "&nbsp;");
    }
    const QByteArray bytes = tmp.read("FFF.x");
    // Ten lines of 7 characters for the score, 4 for "*qor" and 2 for CR LF.
    ASSERT_EQ(bytes.size(), 10 * 13);
    // The line for 10: its eleven characters complemented, then CR LF as they are.
    QByteArray first = "     10*qor";
    for (char &b : first)
        b = char(~static_cast<unsigned char>(b));
    EXPECT_EQ(bytes.left(13), first + "\r\n");
    EXPECT_EQ(storedLines(), defaultLines());
    EXPECT_EQ(ui.messages().size(), 0);
}

TEST_F(HighscoresTest, AddScoreKeepsTheTenBest)
{
    struct Case
    {
        const char *name;
        int score;
        QString player;
        // Counted in the rising list after the lowest default, 10, has dropped out. For 55 the
        // lines before it are 20, 30, 40 and 50, so the index is 4; for 60 the default line of 60
        // comes first as well, which gives 5.
        int index;    // answered
        QString line; // the line at that index
    };
    const Case cases[] = {
        {"the new best", 500, "Anna", 9, dated(500, "Anna")},
        {"in the middle", 55, "Bert", 4, dated(55, "Bert")},
        {"an empty name", 35, "", 2, dated(35, "???")},
        {"just above the lowest", 11, "Carla", 0, dated(11, "Carla")},
        {"a name's ò and õ, whose complements are CR and LF", 60, u"Jòõe"_qs, 5, dated(60, "Jooe")},
        {"a score too wide for seven characters", 123456789, "Dora", 9, dated(9999999, "Dora")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tmp.nativePath("FFF.x"));
        THighscores list(file());
        const int index = list.AddScore(c.score, c.player);
        EXPECT_EQ(index, c.index);
        ASSERT_EQ(list.Count(), 10);
        // A wrong index only fails the check above and does not end the test, so -1 must be kept
        // away from the list.
        if (index >= 0) {
            EXPECT_EQ(list[index], c.line);
        }
        EXPECT_FALSE(list.Lines().contains(defaultLine(10))) << "the lowest result made room";
    }
}

TEST_F(HighscoresTest, AScoreBelowEveryStoredOneLeavesTheFileAsItWas)
{
    writeLines(defaultLines());
    const QByteArray before = tmp.read("FFF.x");
    // The list is full with 10 at its lower end, so 9 already finds no place; the answer is then
    // -1 and not an index.
    for (int score : {9, -5, 0}) {
        SCOPED_TRACE(score);
        {
            THighscores list(file());
            EXPECT_EQ(list.AddScore(score, "Emil"), -1);
            EXPECT_EQ(list.Lines(), defaultLines());
        }
        EXPECT_EQ(tmp.read("FFF.x"), before);
    }
}

TEST_F(HighscoresTest, EqualScoresFollowTheTextComparisonOfTheNames)
{
    THighscores list(file());
    list.AddScore(50, "Bert");
    list.AddScore(50, "anna");
    list.AddScore(50, "Zoe");
    const int anna = int(list.Lines().indexOf(dated(50, "anna")));
    const int bert = int(list.Lines().indexOf(dated(50, "Bert")));
    const int zoe = int(list.Lines().indexOf(dated(50, "Zoe")));
    // indexOf() gives -1 for a missing line. With anna found, the two comparisons after this one
    // can only hold if Bert and Zoe were found as well.
    ASSERT_GE(anna, 0);
    EXPECT_LT(anna, bert) << "case is ignored: anna before Bert";
    EXPECT_LT(bert, zoe);
    EXPECT_LT(list.Lines().indexOf(defaultLine(50)), anna) << "\"*qor\" sorts before letters";
    EXPECT_GT(anna, list.Lines().indexOf(defaultLine(40)));
    EXPECT_LT(zoe, list.Lines().indexOf(defaultLine(60)));
}

TEST_F(HighscoresTest, FilesOfOtherLengthsComeBackToTen)
{
    struct Case
    {
        const char *name;
        std::function<QByteArray()> bytes;
        QStringList expected;
    };
    QStringList twelve;
    for (int score = 1; score <= 12; ++score)
        twelve.append(dated(score * 100, QStringLiteral("P%1").arg(score)));
    // The scores rise from 100 to 1200, so the ten best are what is left without the first two,
    // 100 and 200.
    QStringList lastTen = twelve.mid(2);

    // These lines are out of order, so reading has to sort as well as fill up: 10 - 3 = 7 defaults
    // are needed, the lowest ones, 10 to 70, and they mingle with the three by value.
    QStringList three = {dated(5, "Ida"), dated(700, "Jan"), dated(45, "Kai")};
    QStringList padded = {dated(5, "Ida"), defaultLine(10),  defaultLine(20), defaultLine(30),
                          defaultLine(40), dated(45, "Kai"), defaultLine(50), defaultLine(60),
                          defaultLine(70), dated(700, "Jan")};

    // Ten lines already, so nothing is filled up or dropped and only the order is tested: -50 has
    // to come before -5, and the seven-digit 1000000 last.
    QStringList mixed = {dated(-50, "Neg"), dated(7, "Sieben"),    dated(-5, "Minus"), dated(1000000, "Mio"),
                         dated(0, "Null"),  dated(100, "Hundert"), dated(8, "Acht"),   dated(9, "Neun"),
                         dated(3, "Drei"),  dated(2, "Zwei")};
    QStringList mixedSorted = {dated(-50, "Neg"),    dated(-5, "Minus"), dated(0, "Null"),
                               dated(2, "Zwei"),     dated(3, "Drei"),   dated(7, "Sieben"),
                               dated(8, "Acht"),     dated(9, "Neun"),   dated(100, "Hundert"),
                               dated(1000000, "Mio")};

    const Case cases[] = {
        {"twelve lines keep the best ten", [&] { return highscoreFileBytes(twelve); }, lastTen},
        {"three lines are filled up with the lowest defaults", [&] { return highscoreFileBytes(three); },
         padded},
        {"negative and wide scores sort by value", [&] { return highscoreFileBytes(mixed); }, mixedSorted},
        {"a last line without CR LF counts",
         [&] {
             return highscoreFileBytes(defaultLines().mid(0, 9) + QStringList{dated(1, "Ole")}).chopped(2);
         },
         QStringList{dated(1, "Ole")} + defaultLines().mid(0, 9)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write("FFF.x", c.bytes());
        {
            THighscores list(file());
            EXPECT_EQ(list.Lines(), c.expected);
        }
        // Read after the list has ended: opening the file is enough to bring it to ten sorted
        // lines, without a score being added.
        EXPECT_EQ(storedLines(), c.expected) << "saved whole";
        EXPECT_FALSE(tmp.exists("FFF.x.defekt"));
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'|').toStdString();
}

// Damage is anything the game never writes: what it was is kept beside the fresh list, and the person
// at the screen reads which game's list it was, where it lies and that the list starts afresh.
TEST_F(HighscoresTest, ADamagedFileIsToldSetAsideAndTheListStartsAfresh)
{
    QByteArray noise(3000, 0);
    quint32 state = 2463534242u; // the same bytes at every run
    for (char &b : noise) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = char(state);
    }
    QStringList withBadLine = defaultLines();
    // The index plus one is the line number the message has to name: 3 gives "Zeile 4", and
    // likewise 5 and 9 below give 6 and 10.
    withBadLine.insert(3, QStringLiteral("kaputt"));
    QStringList withBlankLine = defaultLines();
    withBlankLine.insert(5, QString());
    QStringList withControl = defaultLines();
    withControl[9] = scoreField(100) + QStringLiteral("Ev\x01a$01.01.2026]");
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString reason;
        bool keptAside; // an empty file holds nothing to keep
    };
    const Case cases[] = {
        {"3,000 random bytes", noise, QStringLiteral("Zeile 1 ist kein Ergebnis des Spiels."), true},
        {"a line without a score field", highscoreFileBytes(withBadLine),
         QStringLiteral("Zeile 4 ist kein Ergebnis des Spiels."), true},
        {"an empty line", highscoreFileBytes(withBlankLine),
         QStringLiteral("Zeile 6 ist kein Ergebnis des Spiels."), true},
        {"a control character in a name", highscoreFileBytes(withControl),
         QStringLiteral("Zeile 10 ist kein Ergebnis des Spiels."), true},
        {"line ends only", QByteArray("\r\n\r\n\x01\x02\r\n\xff", 8),
         QStringLiteral("Zeile 1 ist kein Ergebnis des Spiels."), true},
        {"an empty file", QByteArray(), QStringLiteral("Sie ist leer."), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages and the file set aside are left from the case before. With FFF.x.defekt still
        // there its name would be taken, and the text and the kept bytes checked below would not
        // fit.
        ui.clear();
        QFile::remove(tmp.nativePath("FFF.x.defekt"));
        tmp.write("FFF.x", c.bytes);
        {
            THighscores list(file(), QStringLiteral("Free Fall"));
            EXPECT_EQ(list.Lines(), defaultLines());
            EXPECT_FALSE(list.Refused());
            list.AddScore(55, QStringLiteral("Anna"));
        }
        ASSERT_EQ(ui.messages().size(), 1) << ui.messageTexts().join(u'|').toStdString();
        // The sentence about the file set aside is put in only when there is one. Both arguments
        // go in by one call of arg(), so a percent sign in the path is not taken for a place to
        // fill.
        const QString expected =
            QStringLiteral(u"Die Bestenliste von Free Fall in der Datei „%1“ ist beschädigt: %2\r")
                .arg(tmp.nativePath("FFF.x"), c.reason) +
            (c.keptAside ? QStringLiteral(u"Damit nichts verloren geht, liegt sie jetzt unter dem Namen "
                                          u"„FFF.x.defekt“ daneben, falls du etwas daraus brauchst. ")
                         : QString()) +
            QStringLiteral("Die Bestenliste beginnt neu.");
        EXPECT_EQ(ui.messages()[0].text, expected);
        EXPECT_EQ(tmp.exists("FFF.x.defekt"), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(tmp.read("FFF.x.defekt"), c.bytes) << "kept as it was";
        }
        EXPECT_TRUE(storedLines().contains(dated(55, "Anna"))) << "a fresh list with the game's result";
        EXPECT_EQ(storedLines().size(), 10);
    }
}

TEST_F(HighscoresTest, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    // Every name beside it is taken.
    tmp.write("FFF.x.defekt", "alt");
    // With FFF.x.defekt and the numbered names from 2 to 100 in use, the damaged file has nowhere
    // to go, and the list has to refuse instead of replacing one of them.
    for (int n = 2; n <= 100; ++n)
        tmp.write(QStringLiteral("FFF.x.defekt-%1").arg(n), "alt");
    const QByteArray damaged("kaputt\r\n");
    tmp.write("FFF.x", damaged);
    {
        THighscores list(file(), QStringLiteral("Las Vegas"));
        EXPECT_TRUE(list.Refused());
        EXPECT_EQ(list.Lines(), defaultLines()) << "the game is played on a fresh list all the same";
        // The list still works in memory: 500 is the best result and gets index 9. Only writing is
        // refused, with the reason given in why.
        EXPECT_EQ(list.AddScore(500, QStringLiteral("Anna")), 9);
        QString why;
        EXPECT_FALSE(list.Save(&why));
        EXPECT_TRUE(why.contains(QStringLiteral("FFF.x"))) << why.toStdString();
    }
    EXPECT_EQ(tmp.read("FFF.x"), damaged);
    ASSERT_EQ(ui.messages().size(), 1) << "told once, when the game began";
    EXPECT_TRUE(
        ui.messages()[0].text.startsWith(QStringLiteral("Die Bestenliste von Las Vegas in der Datei")))
        << ui.messages()[0].text.toStdString();
    EXPECT_TRUE(ui.messages()[0].text.endsWith(QStringLiteral(
        u"Die Bestenliste beginnt neu, aber bis du die Datei ersetzt oder löschst, werden neue "
        u"Ergebnisse nicht gespeichert.")))
        << ui.messages()[0].text.toStdString();
}

TEST_F(HighscoresTest, FillHighscorePageSplitsNameAndDate)
{
    struct Case
    {
        const char *name;
        QString line; // the best result
        QString score, player, date;
    };
    const QString forty = QString(40, u'x');
    const Case cases[] = {
        {"a dated result", dated(1234, "Anna"), "   1234", "Anna", "15.01.2026"},
        {"a default-style line shows 32 characters of its name", scoreField(5000) + forty, "   5000",
         forty.left(32), "&nbsp;"},
        {"a name with a dollar sign keeps it", dated(4000, "Jo$y"), "   4000", "Jo$y", "15.01.2026"},
        {"an empty name", scoreField(3000), "   3000", "", "&nbsp;"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Nine defaults and the line of the case make ten, so that line is the last and goes to
        // place 1, while 20 is the first and goes to place 10.
        QStringList lines = defaultLines().mid(1);
        lines.append(c.line);
        PageDocument page;
        fillHighscoreVariables(lines, page);
        EXPECT_EQ(page.GetVariable("highs1"), c.score);
        // For Jo$y the line holds two dollar signs, and it is the second that parts the name from
        // the date.
        EXPECT_EQ(page.GetVariable("highn1"), c.player);
        EXPECT_EQ(page.GetVariable("highd1"), c.date);
        EXPECT_EQ(page.GetVariable("highs10"), "     20");
    }

    // A short list leaves the missing places empty.
    PageDocument page;
    fillHighscoreVariables({defaultLine(10)}, page);
    EXPECT_EQ(page.GetVariable("highs10"), "     10");
    EXPECT_EQ(page.GetVariable("highs1"), "");
    EXPECT_EQ(page.GetVariable("highn1"), "");
}

TEST_F(HighscoresTest, AFileThatCannotBeWrittenIsToldAndTheGameGoesOn)
{
    {
        THighscores list(tmp.path("fehlt\\LVF.x"));
        // The default results 20 to 70 come before Anna's 70, which gives index 6. The folder
        // "fehlt" does not exist, but the result is taken into the list in memory all the same.
        EXPECT_EQ(list.AddScore(70, "Anna"), 6);
    }
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(
        ui.messages()[0].text,
        QStringLiteral("Highscore konnte nicht gespeichert werden!\rDie Datei %1 kann nicht geschrieben "
                       "werden: Der Ordner existiert nicht.")
            .arg(tmp.nativePath("fehlt/LVF.x")));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONEXCLAMATION) << "the default icon";
    EXPECT_FALSE(tmp.exists("fehlt"));
}

TEST_F(HighscoresTest, ResultsRoundTripThroughTheFile)
{
    {
        THighscores list(file());
        list.AddScore(80, u"Zoé Müller"_qs);
        list.AddScore(90, u"åsa"_qs); // å complements to the text end-of-file character
    }
    // A second list on the same file, opened after the first has ended, so the names have gone
    // through the complemented bytes and back.
    THighscores again(file());
    EXPECT_TRUE(again.Lines().contains(dated(80, u"Zoé Müller"_qs)));
    EXPECT_TRUE(again.Lines().contains(dated(90, u"åsa"_qs)));
    EXPECT_EQ(again.Count(), 10);
}

TEST(ComplementText, IsItsOwnInverseOverTheWholeCodePage)
{
    QByteArray all(256, 0);
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    const QString text = fromCp1252(all);
    QString t = text;
    ComplementText(t);
    ASSERT_EQ(t.size(), 256);
    // Byte 0 turns into 0xFF. The complement is made on the code page byte and not on the Unicode
    // value, which is why the character expected for a on the next line goes through
    // cp1252ToUnicode().
    EXPECT_EQ(toCp1252(t).at(0), char(0xFF));
    EXPECT_EQ(t.at(int('a')), QChar(cp1252ToUnicode(0x9E))) << "a is 0x61, its complement 0x9E";
    ComplementText(t);
    EXPECT_EQ(t, text);
}

TEST_F(HighscoresTest, AFilePastABoundIsToldSetAsideAndTheListStartsAfresh)
{
    // Both go one past their bound: a single line without an end, and one empty line more than
    // allowed. An empty line is also no result of the game; the text expected below shows that the
    // bound is what gets reported.
    const QByteArray endless(limits::MaxLineChars + 1, 'x');
    const QByteArray empties = QByteArray("\r\n").repeated(limits::MaxEntries + 1);
    for (const QByteArray &bytes : {endless, empties}) {
        SCOPED_TRACE(bytes.size());
        ui.clear();
        QFile::remove(tmp.nativePath("FFF.x.defekt"));
        tmp.write(QStringLiteral("FFF.x"), bytes);
        {
            THighscores list(file(), QStringLiteral("Free Fall"));
            EXPECT_EQ(list.Lines(), defaultLines());
        }
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages()[0].text.startsWith(
            QStringLiteral(u"Die Bestenliste von Free Fall ist beschädigt: ") +
            (bytes == endless ? limits::lineTooLong(file()) : limits::tooManyEntries(file()))))
            << ui.messages()[0].text.toStdString();
        EXPECT_EQ(tmp.read("FFF.x.defekt"), bytes);
        EXPECT_EQ(storedLines(), defaultLines());
    }
}
