/*
 * Drives reading, saving and editing of vocabulary libraries with data built in memory, files in a
 * temporary folder and one real course library. The data is a header of "// " comment lines
 * followed by entries of ten lines each, so a line too many or too few shifts all that follows;
 * many cases guard against that. After a read the list ends with an incomplete trailing entry for
 * further input, which makes its size one more than the number of entries. The score test puts a
 * fake user in place, and the word list reader takes its lines from a callback.
 */
#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "coursedata/res.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vocabulary.h"

#include <QMap>
#include <algorithm>
#include <gtest/gtest.h>

using namespace qor;

using qor::test::vok;

namespace {

// Ten lines of one entry, CR LF each.
QByteArray entryLines(const char *word, const char *meaning0, const char *wortart = "0",
                      const char *deutsch = "0", const char *meaning1 = "", const char *show0 = "0",
                      const char *schwierigkeit = "0")
{
    // Order of the ten lines: word, first meaning, second meaning, a blank context line, show flag
    // of the first meaning, a blank line, "0", word class, German flag, difficulty. Cases that cut
    // the data or replace one line by its index rely on this order.
    return QByteArray(word) + "\r\n" + meaning0 + "\r\n" + meaning1 + "\r\n\r\n" + show0 + "\r\n\r\n0\r\n" +
           wortart + "\r\n" + deutsch + "\r\n" + schwierigkeit + "\r\n";
}

} // namespace

TEST(TVocLib, NewLibraryHoldsOnlyTheTrailingEntry)
{
    TBibliothek lib;
    // VocCount(true) is the length of the list, while VocCount(false) leaves out a last entry that
    // is incomplete.
    EXPECT_EQ(lib.VocCount(true), 1);
    EXPECT_EQ(lib.VocCount(false), 0);
    EXPECT_FALSE(lib.Modified);
    EXPECT_TRUE(lib.FileName.isEmpty());
}

TEST(TVocLib, RoundTripMovesCommentsToTheHeaderAndKeepsIncompleteEntries)
{
    test::TempFolder tmp;
    TVocLib lib;
    // A new library already holds its trailing entry. Without the clear it would stay at index 0,
    // in front of the four entries added below.
    lib.Items.clear();
    lib.Comments = {QStringLiteral("Familie"), QString(), QStringLiteral("  eingerückt")};
    TVokabel full = vok(QStringLiteral("(la) mère"), QStringLiteral("die Mutter"));
    full.Bedeutung[1] = QStringLiteral("die Mama");
    full.Kontext[0] = QStringLiteral("Ma [mère] est là.");
    full.Kontext[1] = QStringLiteral("Voilà ta [mère].");
    full.BedeutungAnzeigen = {true, false};
    full.Wortart = 0;
    full.Schwierigkeit = 3;
    // The score is not among the ten lines of an entry, so this 55 is lost on the way through the
    // file; that is why full.Score is set to 0 before the comparison.
    full.Score = 55;
    TVokabel german = vok(QStringLiteral("der Vater"), QStringLiteral("(le) père"), 0, true);
    TVokabel incomplete = vok(QStringLiteral("le frère"), QString());
    TVokabel last = vok(QStringLiteral("la sœur"), QStringLiteral("die Schwester"), 0);
    for (const TVokabel &v : {full, german, incomplete, last})
        lib.AddVokabel(v);
    ASSERT_TRUE(lib.SaveToFile(tmp.path(QStringLiteral("familie.asc"))));
    EXPECT_FALSE(lib.Modified);

    QByteArray bytes = tmp.read(QStringLiteral("familie.asc"));
    // An empty comment must stay out of the file. Its line "// " would be trimmed to "//" on
    // reading, no longer pass for a comment and become the word of an entry, as one of the reader
    // cases below shows.
    EXPECT_TRUE(bytes.startsWith(toCp1252(u"// Familie\r\n//   eingerückt\r\n(la) mère\r\n")))
        << "the empty comment is not written";
    EXPECT_FALSE(bytes.contains("// \r\n"));
    EXPECT_TRUE(bytes.contains(toCp1252(u"la sœur")));

    TVocLib back;
    EXPECT_EQ(back.LoadFromFile(tmp.path(QStringLiteral("familie.asc")), true), 4);
    EXPECT_EQ(back.Comments, (QStringList{QStringLiteral("Familie"), QStringLiteral("  eingerückt")}));
    ASSERT_EQ(back.VocCount(true), 5) << "four entries and the trailing one restored";
    full.Score = 0;
    EXPECT_EQ(back.Items[0], full);
    EXPECT_EQ(back.Items[1], german);
    EXPECT_EQ(back.Items[2], incomplete) << "an incomplete entry in the middle is kept";
    EXPECT_EQ(back.Items[3], last);
    EXPECT_TRUE(back.IsIncomplete(4));
    EXPECT_TRUE(back.Items[4].Vokabel.isEmpty());
    EXPECT_FALSE(back.Modified);
    EXPECT_EQ(back.FileName, tmp.path(QStringLiteral("familie.asc")));
}

TEST(TVocLib, ReaderQuirks)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        // Number of entries read, 0 for data without any, -2 for damaged data. A negative result
        // comes with a ReadError and no FileName; a file of zero bytes or with comments only is
        // accepted under its name.
        int result;
        int entries; // in the list, trailing one included
        QString word0;
        // The class is cut to one byte: 300 is 256 + 44, so 44 arrives. A leading "$" marks a
        // hexadecimal number, so "$10" gives 16.
        int wortart0;
        bool deutsch0;
        // A blank flag line is not the same as "0": blank shows the meaning, "0" hides it.
        bool show0;
        QStringList comments;
    } cases[] = {
        {"minus one reads as German",
         entryLines("haus", "maison", "0", "-1"),
         1,
         2,
         "haus",
         0,
         true,
         false,
         {}},
        {"empty show flag reads as true",
         entryLines("a", "b", "0", "0", "", ""),
         1,
         2,
         "a",
         0,
         false,
         true,
         {}},
        {"word class keeps the low byte", entryLines("a", "b", "300"), 1, 2, "a", 44, false, false, {}},
        {"hexadecimal number", entryLines("a", "b", "$10"), 1, 2, "a", 16, false, false, {}},
        {"LF line ends",
         QByteArray(entryLines("a", "b", "2")).replace("\r\n", "\n"),
         1,
         2,
         "a",
         2,
         false,
         false,
         {}},
        {"no line end after the last line",
         entryLines("a", "b", "0", "0", "", "0", "3").chopped(2),
         1,
         2,
         "a",
         0,
         false,
         false,
         {}},
        {"comment between entries",
         entryLines("a", "b") + "// mitten\r\n" + entryLines("c", "d"),
         2,
         3,
         "a",
         0,
         false,
         false,
         {"mitten"}},
        {"blank comment is an entry",
         "// \r\nb\r\n\r\n\r\n0\r\n\r\n0\r\n1\r\n0\r\n0\r\n",
         1,
         2,
         "//",
         1,
         false,
         false,
         {}},
        {"blanks around lines are trimmed",
         "  a \r\n\tb\r\n\r\n\r\n0\r\n\r\n0\r\n 5 \r\n0\r\n0\r\n",
         1,
         2,
         "a",
         5,
         false,
         false,
         {}},
        {"comments only", "// nur Kommentar\r\n", 0, 1, "", 0, false, false, {"nur Kommentar"}},
        {"zero bytes", "", 0, 1, "", 0, false, false, {}},
        {"entry cut short is damage", "a\r\nb\r\n\r\n", -2, 1, "", 0, false, false, {}},
        {"a second entry cut short after its word",
         entryLines("a", "b") + "par",
         -2,
         2,
         "a",
         0,
         false,
         false,
         {}},
        {"blank lines and an end-of-file mark at the end hold no entry",
         entryLines("a", "b") + "\r\n \r\n\x1A",
         1,
         2,
         "a",
         0,
         false,
         false,
         {}},
        {"saved as UTF-8",
         entryLines("th\xC3\xA9", "Tee"),
         1,
         2,
         QStringLiteral(u"thé"),
         0,
         false,
         false,
         {}},
        {"saved as UTF-8 with its mark",
         "\xEF\xBB\xBF" + entryLines("th\xC3\xA9", "Tee"),
         1,
         2,
         QStringLiteral(u"thé"),
         0,
         false,
         false,
         {}},
        {"Windows-1252", entryLines("th\xE9", "Tee"), 1, 2, QStringLiteral(u"thé"), 0, false, false, {}},
        {"last entry with a context only",
         entryLines("a", "b") + "\r\n\r\n\r\nVoila.\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\n",
         2,
         3,
         "a",
         0,
         false,
         false,
         {}},
        {"word class no number",
         entryLines("a", "b") + entryLines("c", "d", "x"),
         -2,
         2,
         "a",
         0,
         false,
         false,
         {}},
        {"difficulty no number",
         entryLines("a", "b", "0", "0", "", "0", "leicht"),
         -2,
         1,
         "",
         0,
         false,
         false,
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVocLib lib;
        // With true the list is replaced. An entry that is cut short, or whose class or difficulty
        // is no number, is dropped and turns the result into -2, while the entries before it stay
        // in the list.
        EXPECT_EQ(lib.ReadFromBytes(c.file, true, QStringLiteral("Z:\\lib.asc")), c.result);
        EXPECT_EQ(lib.VocCount(true), c.entries);
        // When no entry was read, Items[0] is the trailing entry, which explains the empty word
        // and the zero class in those rows.
        EXPECT_EQ(lib.Items[0].Vokabel, c.word0);
        EXPECT_EQ(lib.Items[0].Wortart, c.wortart0);
        EXPECT_EQ(lib.Items[0].Deutsch, c.deutsch0);
        EXPECT_EQ(lib.Items[0].BedeutungAnzeigen[0], c.show0);
        EXPECT_EQ(lib.Comments, c.comments);
        EXPECT_TRUE(lib.IsIncomplete(lib.VocCount(true) - 1)) << "the list ends with the trailing entry";
        EXPECT_EQ(lib.FileName.isEmpty(), c.result < 0) << "a damaged file leaves no file name to save over";
        EXPECT_EQ(lib.ReadError.isEmpty(), c.result >= 0);
        EXPECT_FALSE(lib.Modified);
    }
}

// A shipped library cut at every byte of its first entries: an entry the end of the data cuts
// short is told and left out, and what is read is always whole entries of the library. A cut on an
// entry's last line (or its line end) looks like the end of a whole library and cannot be told.
TEST(TVocLib, ALibraryCutInTheMiddleOfAnEntryIsToldAndTheFragmentLeftOut)
{
    // The library is real course data, so this test needs QOR_COURSE_DIR to be set and the file to
    // be present below it.
    const QString name = qEnvironmentVariable("QOR_COURSE_DIR") +
                         QStringLiteral(u"/Vokabeln (F)/Grundwortschatz/Kleine Wörter.asc");
    const QByteArray bytes = files::read(path::fromNative(name));
    TVocLib whole;
    ASSERT_GT(whole.ReadFromBytes(bytes, true, name), 20);
    // Where each line of the entries begins, after the header comments.
    QList<qsizetype> starts;
    qsizetype headerEnd = 0;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', at);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        // Only "// " lines before the first entry line belong to the header; once starts has an
        // element, each further line is taken as an entry line.
        if (starts.isEmpty() && bytes.mid(at, 3) == "// ")
            headerEnd = next;
        else
            starts.append(at);
        at = next;
    }
    // The arithmetic below rests on this: line number n, counted from 0, belongs to entry n / 10.
    // A comment between entries or a stray blank line in the course file would break it.
    ASSERT_EQ(starts.size() % 10, 0);
    for (qsizetype cut = headerEnd; cut < headerEnd + 1500 && cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        // Counts the lines of which at least one byte survives; a line that begins exactly at the
        // cut is gone. With 23 lines, two entries are whole and three lines form a fragment, so
        // two entries and -2 are expected. With 20 lines the result is 2.
        const qsizetype present =
            std::count_if(starts.begin(), starts.end(), [&](qsizetype s) { return s < cut; });
        TVocLib lib;
        const int result = lib.ReadFromBytes(bytes.left(cut), true, name);
        const int entries = int(present / 10);
        ASSERT_EQ(lib.VocCount(false), entries);
        for (int i = 0; i < entries; ++i)
            ASSERT_EQ(lib.Items[i], whole.Items[i]) << i;
        if (present % 10 == 0) {
            EXPECT_EQ(result, entries);
            EXPECT_TRUE(lib.ReadError.isEmpty());
        } else {
            EXPECT_EQ(result, -2);
            EXPECT_TRUE(lib.ReadError.contains(path::display(path::fromNative(name))))
                << lib.ReadError.toStdString();
            EXPECT_TRUE(lib.ReadError.contains(QStringLiteral("mitten im Eintrag")))
                << lib.ReadError.toStdString();
        }
    }
}

TEST(TVocLib, AppendFollowsTheLastCompleteEntryAndCountsAsModified)
{
    TVocLib lib;
    // With false the entries are added to the list. The empty entry of the new library makes way,
    // the two entries take indexes 0 and 1, and a new trailing entry brings the list to three.
    EXPECT_EQ(lib.ReadFromBytes(entryLines("a", "b") + entryLines("c", "d", "0", "1"), false,
                                QStringLiteral("Z:\\a.asc")),
              2);
    EXPECT_EQ(lib.VocCount(true), 3);
    // Appended entries are unsaved changes of this library, whereas a load that replaces the list
    // leaves Modified false.
    EXPECT_TRUE(lib.Modified);
    EXPECT_TRUE(lib.FileName.isEmpty()) << "appending does not take the file's name";
    // The second entry has "1" as its German flag, which counts as German here, though not in the
    // word list reader tested at the end.
    EXPECT_TRUE(lib.Items[2].Deutsch) << "the trailing entry copies the side of the entry before it";

    // A word without a meaning leaves the trailing entry incomplete, so the next append drops it
    // together with the typed text. The entries a, c and e and a new trailing one make four.
    lib.SetVokabel(2, QStringLiteral("halb getippt"));
    EXPECT_EQ(lib.ReadFromBytes(entryLines("e", "f"), false, QString()), 1);
    ASSERT_EQ(lib.VocCount(true), 4);
    EXPECT_EQ(lib.Items[2].Vokabel, QStringLiteral("e")) << "the incomplete last entry made way";
}

TEST(TVocLib, FailedOrRefusedSavesChangeNothing)
{
    test::TempFolder tmp;
    TVocLib lib;
    lib.Items.clear();
    lib.AddVokabel(vok(QStringLiteral("// kein Kommentar"), QStringLiteral("x")));
    const QString name = tmp.path(QStringLiteral("a.asc"));
    // Read back, the word would pass for a comment and leave nine lines for an entry of ten. The
    // save refuses before a file comes into being.
    EXPECT_THROW(lib.SaveToFile(name), FormatError) << "such a word would shift the whole file";
    EXPECT_FALSE(tmp.exists(QStringLiteral("a.asc")));
    EXPECT_TRUE(lib.Modified);

    // The word is replaced first so that the save gets past the format check and as far as the
    // missing folder.
    lib.Items[0].Vokabel = QStringLiteral("zwei\r\nZeilen");
    EXPECT_THROW(lib.SaveToFile(tmp.path(QStringLiteral("fehlt\\a.asc"))), FileError);
    EXPECT_TRUE(lib.Modified);
    EXPECT_TRUE(lib.FileName.isEmpty());

    ASSERT_TRUE(lib.SaveToFile(name));
    TVocLib back;
    EXPECT_EQ(back.LoadFromFile(name, true), 1);
    // CR and LF turn into one blank each, hence two blanks. Left as they are, they would add a
    // line to the entry.
    EXPECT_EQ(back.Items[0].Vokabel, QStringLiteral("zwei  Zeilen"))
        << "a line break inside a field is a blank";
}

TEST(TVocLib, MissingFileChangesNothing)
{
    test::TempFolder tmp;
    TVocLib lib;
    lib.AddVokabel(vok(QStringLiteral("a"), QStringLiteral("b")));
    // Data without entries gives 0 too, but there the list is replaced. Here "a" must still be at
    // index 1, behind the entry a new library starts with.
    EXPECT_EQ(lib.LoadFromFile(tmp.path(QStringLiteral("fehlt.asc")), true), 0);
    EXPECT_EQ(lib.Items[1].Vokabel, QStringLiteral("a"));
    EXPECT_EQ(lib.LoadFromFile(tmp.path(), true), 0) << "a folder is no library";
    EXPECT_EQ(lib.Items[1].Vokabel, QStringLiteral("a"));
}

TEST(TVocLib, AccessorsAndIndexes)
{
    TVocLib lib;
    lib.Items.clear();
    for (const char *w : {"a", "b", "c"})
        lib.AddVokabel(vok(QString::fromLatin1(w), QStringLiteral("m")));
    lib.AppendEmpty();
    // Reset after the list is built, so that Modified speaks for the setters below alone.
    lib.Modified = false;

    // Negative indexes are relative to Current: -1 is the current entry, -2 the one before it, -3
    // the one after it. At either end -2 and -3 stay on the current entry, so -2 at index 0 gives
    // "a" itself.
    lib.Current = 0;
    EXPECT_EQ(lib.GetVokabel(-2), QStringLiteral("a")) << "no entry before the first";
    EXPECT_EQ(lib.GetVokabel(-3), QStringLiteral("b"));
    lib.Current = 3;
    EXPECT_EQ(lib.GetVokabel(-3), QString()) << "the trailing entry is the last one";
    EXPECT_EQ(lib.GetVokabel(-2), QStringLiteral("c"));
    EXPECT_EQ(lib.GetVokabel(9), QString());
    EXPECT_EQ(lib.GetWortart(9), 0);

    lib.SetVokabel(0, QStringLiteral("a"));
    EXPECT_FALSE(lib.Modified) << "the same value changes nothing";
    // The setter clamps instead of refusing: 7 becomes the highest difficulty, 4.
    lib.SetSchwierigkeit(1, 7);
    EXPECT_EQ(lib.GetSchwierigkeit(1), 4);
    EXPECT_TRUE(lib.Modified);
    lib.SetBedeutung(-1, 0, QStringLiteral("neu"));
    EXPECT_EQ(lib.GetBedeutung(3, 0), QStringLiteral("neu"));
    // Entry 9 and a third meaning do not exist; both calls must return without adding anything.
    // The last entry has a meaning by now but no word, so it still does not count.
    lib.SetKontext(9, 0, QStringLiteral("x"));
    lib.SetBedeutung(0, 2, QStringLiteral("x"));
    EXPECT_EQ(lib.VocCount(false), 3);
    lib.SetVokabel(3, QStringLiteral("d"));
    EXPECT_EQ(lib.VocCount(false), 4) << "a complete last entry counts";
}

namespace {

// Installs itself as the current user while it lives, so a test needs just a local object. The
// destructor sets nullptr and not an earlier user, so two of these must not overlap. A word
// missing from scores has the score 0.
class FakeUser : public CurrentUser
{
public:
    FakeUser() { setCurrentUser(this); }
    ~FakeUser() override { setCurrentUser(nullptr); }
    bool IsLoggedIn() const override { return loggedIn; }
    int WordScore(const QString &Word, bool, int) override { return scores.value(Word); }
    bool loggedIn = true;
    QMap<QString, int> scores;
};

} // namespace

// The mean covers the entries that count: {10, -5} gives 5 / 2 = 2.5 and becomes 3. With the
// trailing entry included, 5 / 3 would round to 2 and the row would fail.
TEST(TBibliothek, UpdateScoresRoundsTheAverageHalfAwayFromZero)
{
    struct Case
    {
        const char *name;
        QList<int> scores;
        int average;
    } cases[] = {
        {"2.5 up", {10, -5}, 3},
        {"-2.5 down", {-10, 5}, -3},
        {"exact", {40, 20, 0}, 20},
        {"one third", {1, 0, 0}, 0},
    };
    FakeUser user;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        lib.Items.clear();
        // The words w0, w1 and so on come back in each row, so old scores have to go.
        user.scores.clear();
        for (int i = 0; i < c.scores.size(); ++i) {
            QString w = QStringLiteral("w%1").arg(i);
            user.scores[w] = c.scores[i];
            lib.AddVokabel(vok(w, QStringLiteral("m")));
        }
        lib.AppendEmpty();
        lib.UpdateScores();
        EXPECT_EQ(lib.AverageScore, c.average) << "the trailing entry does not count";
        EXPECT_EQ(lib.Items[0].Score, c.scores[0]);
    }

    TBibliothek lib;
    lib.AddVokabel(vok(QStringLiteral("w0"), QStringLiteral("m")));
    lib.Items[1].Score = 17;
    lib.AverageScore = 5;
    user.loggedIn = false;
    lib.UpdateScores();
    EXPECT_EQ(lib.AverageScore, 0);
    EXPECT_EQ(lib.Items[1].Score, 17) << "nobody logged in: the scores stay";
}

TEST(TRes, ReadsTenLinesPerEntryAndStopsAtSixHundred)
{
    QStringList lines;
    // Five entries more than the reader takes. The class runs from 0 to 7, and the German flag
    // alternates between "1" and "-1", of which only "-1" counts here.
    for (int i = 0; i < 605; ++i)
        lines << QStringLiteral("mot%1").arg(i) << QStringLiteral("Wort") << QString() << QString()
              << QStringLiteral("0") << QString() << QStringLiteral("0") << QString::number(i % 8)
              << (i % 2 ? QStringLiteral("-1") : QStringLiteral("1")) << QStringLiteral("0");
    int next = 0;
    // The reader pulls lines through this callback until it returns false. The counter next is
    // shared by reference with the second reader below, which is why it is set back to 0 there.
    TRes res([&](QString &line) {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    });
    EXPECT_EQ(res.Count, 600);
    EXPECT_EQ(res.Items[599].Vokabel, QStringLiteral("mot599"));
    EXPECT_TRUE(res.Items[600].Vokabel.isEmpty());
    EXPECT_FALSE(res.Items[0].Deutsch) << "\"1\" is not German in the word list";
    EXPECT_TRUE(res.Items[1].Deutsch);
    EXPECT_EQ(res.Items[7].Wortart, 7);

    QStringList broken = lines.mid(0, 10);
    // Index 7 is the eighth line, the word class. A text that is no number leaves the constructor
    // as a FormatError, whereas TVocLib reports such damage by -2 and ReadError.
    broken[7] = QStringLiteral("Nomen");
    next = 0;
    EXPECT_THROW(TRes([&](QString &line) {
                     if (next >= broken.size())
                         return false;
                     line = broken[next++];
                     return true;
                 }),
                 FormatError);
}
