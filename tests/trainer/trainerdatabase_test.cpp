// The trainer's dictionary: merging a word list into both directions, the place a word goes, saving
// both directions, and the search page with its result pages.
#include "coursedata/folders.h"
#include "engine/xpage.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/winpath.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "trainer/trainerdatabase.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// "word|type|meanings" per entry.
void fill(TXDatabase &db, int direction, const QStringList &entries)
{
    // AddEntry takes no direction, so the list that receives the entries is picked through
    // Direction beforehand.
    db.Direction = direction;
    for (const QString &e : entries) {
        // The bar parts the fields because the meanings hold semicolons and blanks of their own.
        // All three fields must be there, or the indexing below runs past the list. Entries are
        // added in the order given and join what is already there.
        const QStringList f = e.split(u'|');
        db.AddEntry(f[0], f[1], f[2]);
    }
    // Adding may leave the flags set. Clearing them means that Modified later tells just what the
    // tested call did. A test that needs set flags has to set them after fill.
    db.Modified = {false, false};
    db.Direction = 0;
}

// Reads the list straight from Entries. IndexOf puts a direction in order first, so going through
// it would hide where an import really placed a word.
QStringList entries(const TXDatabase &db, int direction)
{
    QStringList out;
    for (const auto &e : db.Entries[size_t(direction)])
        out << QStringLiteral("%1|%2|%3").arg(e->Vokabel).arg(e->Wortart).arg(e->Bedeutung);
    return out;
}

// The fields of one list entry as raw text. They are strings, not numbers, so that a test can also
// write a damaged list, such as one with "Nomen" as its word class.
struct Word
{
    QString word, meaning1, meaning2;
    // Counted from 0 in the file and from 1 in the dictionary: "0" becomes class 1, and "1"
    // becomes class 2.
    QString wortart; // line 8 as written
    // "0" puts the word into French-German. The cases use both "-1" and "1" for a German word, so
    // the sign makes no difference.
    QString deutsch; // line 9 as written
};

// A library file: header comments, then ten CR LF lines per entry.
QByteArray wordList(const QList<Word> &words, const QStringList &comments = {})
{
    QString text;
    for (const QString &c : comments)
        text += QStringLiteral("// ") + c + QStringLiteral("\r\n");
    for (const Word &w : words) {
        // The position in this list is the line within the entry: the class is the eighth and the
        // direction the ninth. The lines the tests don't vary must still be written, or the later
        // ones would move up.
        const QStringList lines = {
            w.word,    w.meaning1,          w.meaning2, QString(), QStringLiteral("0"),
            QString(), QStringLiteral("0"), w.wortart,  w.deutsch, QStringLiteral("1")};
        // join sets line ends between the ten lines and none after the last. The one added here
        // closes the entry, so that the next word starts on a line of its own.
        text += lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    // The list is written in the Windows code page, not UTF-8, so accented words such as "zèbre"
    // also test the decoding.
    return toCp1252(text);
}

// An entry with the French word first. The second meaning comes last among the arguments because
// few cases need one.
Word fr(const QString &word, const QString &meaning, int wortart = 0, const QString &meaning2 = {})
{
    return {word, meaning, meaning2, QString::number(wortart), QStringLiteral("0")};
}

} // namespace

TEST(ImportWordList, MergesEachEntryIntoItsDirection)
{
    // before0 and after0 are the full French-German list, before1 and after1 the full
    // German-French one. counted is what ImportWordList returns.
    struct Case
    {
        const char *name;
        QStringList before0, before1;
        QList<Word> words;
        int counted;
        QStringList after0, after1;
    };
    // The count is of changes made, not of entries read. In the last case "Kater" is appended and
    // counts 1; the following "Kater; Katze" finds both meanings present and adds nothing, so the
    // result stays 1. For a word already there, the meanings are looked at before the class:
    // "être" as class 1 with "sein" changes nothing when class 2 already has "sein", while "Wesen"
    // makes a new entry.
    const Case cases[] = {
        {"same word, class and meanings: nothing",
         {"chat|1|Katze"},
         {},
         {fr("chat", "Katze")},
         0,
         {"chat|1|Katze"},
         {}},
        {"meanings all present in other case: nothing",
         {"chat|1|Katze; Kater"},
         {},
         {fr("chat", "katze")},
         0,
         {"chat|1|Katze; Kater"},
         {}},
        {"an extra meaning is appended alone",
         {"chat|1|Katze"},
         {},
         {fr("chat", "Katze", 0, "Kater")},
         1,
         {"chat|1|Katze; Kater"},
         {}},
        {"a new word at its sorted place",
         {"arbre|1|Baum", "chien|1|Hund"},
         {},
         {fr("bateau", "Schiff")},
         1,
         {"arbre|1|Baum", "bateau|1|Schiff", "chien|1|Hund"},
         {}},
        {"a word after every entry goes to the end",
         {"arbre|1|Baum", "bateau|1|Schiff"},
         {},
         {fr(QStringLiteral(u"zèbre"), "Zebra")},
         1,
         {"arbre|1|Baum", "bateau|1|Schiff", QStringLiteral(u"zèbre|1|Zebra")},
         {}},
        {"an empty direction takes the word", {}, {}, {fr("chat", "Katze")}, 1, {"chat|1|Katze"}, {}},
        {"other class with new meanings: a new entry before it",
         {QStringLiteral(u"être|2|sein")},
         {},
         {fr(QStringLiteral(u"être"), "Wesen")},
         1,
         {QStringLiteral(u"être|1|Wesen"), QStringLiteral(u"être|2|sein")},
         {}},
        {"other class with meanings present: nothing",
         {QStringLiteral(u"être|2|sein")},
         {},
         {fr(QStringLiteral(u"être"), "sein")},
         0,
         {QStringLiteral(u"être|2|sein")},
         {}},
        {"the class further down the run takes the meaning",
         {QStringLiteral(u"être|1|Wesen"), QStringLiteral(u"être|2|sein")},
         {},
         {fr(QStringLiteral(u"être"), "existieren", 1)},
         1,
         {QStringLiteral(u"être|1|Wesen"), QStringLiteral(u"être|2|sein; existieren")},
         {}},
        {"a word in other case is a word of its own",
         {"Paris|1|Paris"},
         {},
         {fr("paris", "Paris")},
         1,
         {"paris|1|Paris", "Paris|1|Paris"},
         {}},
        {"German first goes German-French",
         {"chat|1|Katze"},
         {"Hund|1|chien"},
         {{"Katze", "chat", "", "0", "-1"}, {"Baum", "arbre", "", "0", "1"}},
         2,
         {"chat|1|Katze"},
         {"Baum|1|arbre", "Hund|1|chien", "Katze|1|chat"}},
        {"word classes outside 0..7 count as the first",
         {},
         {},
         {fr("vite", "schnell", 9)},
         1,
         {"vite|1|schnell"},
         {}},
        {"entries without word or meaning are left out",
         {},
         {},
         {fr("", "nichts"), fr("rien", "")},
         0,
         {},
         {}},
        {"meanings behind bare semicolons are kept whole",
         {"maison|1|Haus;Heim"},
         {},
         {fr("maison", "Heim;Wohnung")},
         1,
         {"maison|1|Haus;Heim; Wohnung"},
         {}},
        {"twice the same new meaning is appended once",
         {"chat|1|Katze"},
         {},
         {fr("chat", "Kater"), fr("chat", "Kater; Katze")},
         1,
         {"chat|1|Katze; Kater"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new database for each case, so that no entry or flag is carried into
        // the next one.
        test::TempFolder tmp;
        tmp.write(QStringLiteral("liste.asc"), wordList(c.words));
        TTrainerDatabase db;
        fill(db, 0, c.before0);
        fill(db, 1, c.before1);
        EXPECT_EQ(db.ImportWordList(tmp.path(QStringLiteral("liste.asc"))), c.counted);
        EXPECT_EQ(entries(db, 0), c.after0);
        EXPECT_EQ(entries(db, 1), c.after1);
        // The expected flag comes from the lists themselves: a direction is modified exactly when
        // its content changed. An import that adds nothing must leave it clear, or a later save
        // would write the file for no reason.
        EXPECT_EQ(db.Modified[0], c.after0 != c.before0);
        EXPECT_EQ(db.Modified[1], c.after1 != c.before1);
    }
}

TEST(ImportWordList, ReadsALibraryFileWithItsComments)
{
    test::TempFolder tmp;
    // The blanks around "chat" are there to be trimmed; kept, they would make it a different word.
    // The two separate meaning lines have to end up in one field, joined by a semicolon and a
    // blank.
    QByteArray bytes = wordList({fr("  chat ", "Katze", 0, "Kater"), {"Baum", "arbre", "", "0", "-1"}},
                                {QStringLiteral("Tiere"), QStringLiteral(u"für Anfänger")});
    tmp.write(QStringLiteral("tiere.asc"), bytes);
    TTrainerDatabase db;
    // One entry goes into each direction, and the count covers both together.
    EXPECT_EQ(db.ImportWordList(tmp.path(QStringLiteral("tiere.asc"))), 2);
    EXPECT_EQ(entries(db, 0), QStringList{"chat|1|Katze; Kater"}) << "the header comments are no entries";
    EXPECT_EQ(entries(db, 1), QStringList{"Baum|1|arbre"});

    // A file that is not there gives -1, which a caller can tell from 0, a list that was read but
    // held nothing new. The entries from the first import stay.
    EXPECT_EQ(db.ImportWordList(tmp.path(QStringLiteral("fehlt.asc"))), -1);
    EXPECT_EQ(entries(db, 0), QStringList{"chat|1|Katze; Kater"});
}

// Merged up to its damage, a list could not be told apart from a whole one: nothing of it goes in.
TEST(ImportWordList, AWordClassThatIsNoNumberEndsTheImportAndMergesNothing)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("kaputt.asc"),
              wordList({fr("chat", "Katze"), {"chien", "Hund", "", "Nomen", "0"}, fr("vache", "Kuh")}));
    TTrainerDatabase db;
    // Caught by hand because the text of the error is tested too. FAIL leaves the test if the
    // import returns without throwing.
    try {
        db.ImportWordList(tmp.path(QStringLiteral("kaputt.asc")));
        FAIL() << "no error";
    } catch (const FormatError &e) {
        EXPECT_TRUE(e.message().contains(tmp.nativePath(QStringLiteral("kaputt.asc")) +
                                         QStringLiteral(": Die Wortart in Zeile 18 ist keine Zahl.")))
            << e.message().toStdString();
    }
    // "chat" was read before the bad line and would be here if entries were merged while reading.
    EXPECT_EQ(entries(db, 0), QStringList());
    EXPECT_FALSE(db.Modified[0]);
}

TEST(ImportWordList, ADictionaryOutOfOrderIsWalkedFromTheCurrentEntry)
{
    // Not sorted: the walk from the current entry decides, as it would in a sorted one nearby.
    test::TempFolder tmp;
    tmp.write(QStringLiteral("a.asc"), wordList({fr("bateau", "Schiff")}));
    TTrainerDatabase db;
    fill(db, 0, {"chien|1|Hund", "arbre|1|Baum", "dame|1|Dame"});
    // Starts the walk at "dame". Going back, "arbre" is the first entry below "bateau", so the
    // word goes behind it, at index 2. A walk from index 0 would stop at once, because "chien" is
    // not below "bateau".
    db.Current[0] = 2;
    EXPECT_EQ(db.ImportWordList(tmp.path(QStringLiteral("a.asc"))), 1);
    // The import leaves the other entries where they were; it does not sort the list.
    EXPECT_EQ(entries(db, 0),
              (QStringList{"chien|1|Hund", "arbre|1|Baum", "bateau|1|Schiff", "dame|1|Dame"}));
    db.Direction = 0;
    // In order the list is arbre, bateau, chien, dame, so "dame" has moved from index 2 before the
    // import to 3 now.
    EXPECT_EQ(db.IndexOf(QStringLiteral("dame"), -1), 3) << "lookups put the direction in order first";
    EXPECT_EQ(db.GetVokabel(0), QStringLiteral("arbre"));
}

TEST(FindInsertPosition, FirstEntryNotBelowTheWordThenTheClassInTheRun)
{
    // current is where the walk starts and found is where it must end. The method gives its result
    // through Current, not as a return value.
    struct Case
    {
        const char *name;
        int current;
        QString word;
        int wortart;
        int found;
    };
    // The indexes refer to the four entries filled in below: arbre 0, chat of class 1 at 1, chat
    // of class 2 at 2, chien 3. "chat" with class 2 lands on 2, but "CHAT" with class 2 stays on
    // 1, because the class is looked for just among entries spelled exactly like the word. 4 is a
    // valid answer: the place behind the last entry.
    const Case cases[] = {
        {"before all, walking back from the end", 3, "abricot", 0, 0},
        {"between two, walking on from the start", 0, "bateau", 0, 1},
        {"equal: the first of the run", 3, "chat", 0, 1},
        {"the class found further down the run", 0, "chat", 2, 2},
        {"a class the run lacks: the first of the run", 0, "chat", 5, 1},
        {"equal in other case: no exact run", 0, "CHAT", 2, 1},
        {"after all: past the last entry", 0, QStringLiteral(u"zèbre"), 0, 4},
        {"from beyond the end", 4, "chien", 1, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTrainerDatabase db;
        fill(db, 0, {"arbre|1|Baum", "chat|1|Katze", "chat|2|Kater", "chien|1|Hund"});
        // Set after fill and before the call. It may equal the number of entries, as a search past
        // the end leaves it, and the walk must cope with that start.
        db.Current[0] = c.current;
        db.FindInsertPosition(c.word, c.wortart);
        EXPECT_EQ(db.Current[0], c.found);
    }
    // With no entry to compare, the place for the first word is 0.
    TTrainerDatabase empty;
    empty.FindInsertPosition(QStringLiteral("chat"), 1);
    EXPECT_EQ(empty.Current[0], 0);
}

TEST(SaveBoth, WritesTheModifiedDirectionsAndTellsEveryFailure)
{
    struct Case
    {
        const char *name;
        bool modified0, modified1;
        const char *file0, *file1; // "" no file name; "missing\..." a folder that is not there
        bool result;
        bool written0, written1;
    };
    // The failing cases show that the directions are saved independently: when one cannot be
    // written the other still is, and the result is false all the same. With nothing modified no
    // file appears, and that counts as success.
    const Case cases[] = {
        {"both modified", true, true, "f_d.qor", "d_f.qor", true, true, true},
        {"only German-French modified", false, true, "f_d.qor", "d_f.qor", true, false, true},
        {"nothing modified", false, false, "f_d.qor", "d_f.qor", true, false, false},
        {"French-German cannot be written", true, true, "missing\\f_d.qor", "d_f.qor", false, false, true},
        {"German-French cannot be written", true, true, "f_d.qor", "missing\\d_f.qor", false, true, false},
        {"a modified direction without a file", true, true, "", "d_f.qor", false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        TTrainerDatabase db;
        fill(db, 0, {"chat|1|Katze"});
        fill(db, 1, {"Hund|1|chien"});
        // Must follow both calls of fill, since each of them clears the flags.
        db.Modified = {c.modified0, c.modified1};
        for (int d : {0, 1}) {
            const QString file = QString::fromLatin1(d == 0 ? c.file0 : c.file1);
            // An empty name is passed on as empty. Joined to the folder it would become a path,
            // and the case of a direction without a file would not be tested.
            db.FileName[size_t(d)] = file.isEmpty() ? QString() : tmp.path(file);
        }
        EXPECT_EQ(db.SaveBoth(), c.result);
        EXPECT_EQ(tmp.exists(QStringLiteral("f_d.qor")), c.written0);
        EXPECT_EQ(tmp.exists(QStringLiteral("d_f.qor")), c.written1);
        // A direction that could not be written keeps its flag, so its changes still count as
        // unsaved and a later save tries again.
        EXPECT_EQ(db.Modified[0], c.modified0 && !c.written0);
        EXPECT_EQ(db.Modified[1], c.modified1 && !c.written1);
        if (c.written0) {
            TXDatabase back;
            back.LoadFromFile(tmp.path(QStringLiteral("f_d.qor")));
            EXPECT_EQ(entries(back, 0), QStringList{"chat|1|Katze"});
        }
        if (c.written1) {
            // Loading fills the current direction of the receiving database whatever the file
            // holds, so the German-French file is found in list 0 of this new one.
            TXDatabase back;
            back.LoadFromFile(tmp.path(QStringLiteral("d_f.qor")));
            EXPECT_EQ(entries(back, 0), QStringList{"Hund|1|chien"});
            EXPECT_EQ(db.Direction, 1) << "the last direction written stays current";
        }
    }
}

namespace {

// The dictionary search page of the built course, with 25 words that mean "Wort" in French-German and
// "Baum" once in German-French.
struct SearchFixture
{
    SearchFixture()
    {
        ResetFolderGlobals();
        page.resize(800, 572);
        // The tests need QOR_COURSE_DIR to point to a built course. The backslash is added if it
        // is lacking, so that the subfolder can simply be appended.
        page.SetXPath(path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"))) +
                      QStringLiteral("hqor\\"));
        QStringList words;
        // Padded to two digits, because as text "mot10" would sort before "mot2". With twelve
        // results to a page, 25 words give two full pages and a third with one entry.
        for (int i = 1; i <= 25; ++i)
            words << QStringLiteral("mot%1|1|Wort").arg(i, 2, 10, QLatin1Char('0'));
        fill(db, 0, words);
        fill(db, 1, {"Baum|1|arbre [m]; bois"});
    }
    // Puts the search text and the whole-words choice where the page keeps its input, then
    // searches. Both must be set first, because SearchPage gets nothing but the page.
    void search(const QString &text, bool wholeWords = false)
    {
        page.SetVariable(QStringLiteral("Suchen"), text);
        page.SetCondition(QStringLiteral("ganze"), wholeWords);
        db.SearchPage(&page);
    }
    QString var(const char *name) const { return page.GetVariable(QString::fromLatin1(name)); }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // database goes while the page it refers to still exists, and the scripted interface outlasts
    // both.
    test::ScriptedUi ui;
    TXPage page;
    TTrainerDatabase db;
};

// The expected links, with page numbers counted from 1. The shown page stands in brackets without
// a link; if shown is not among the pages, all of them are links.
QString nav(const QList<int> &pages, int shown)
{
    QStringList out;
    for (int p : pages)
        out << (p == shown ? QStringLiteral("[%1]").arg(p)
                           : QStringLiteral(u"<a href=\"§sr%1\" >%1</a>").arg(p));
    return out.join(u' ');
}

} // namespace

TEST(SearchPage, ShowsTheCountTheFirstTwelveAndThePageLinks)
{
    struct Case
    {
        const char *name;
        QString text;
        bool wholeWords;
        QString count;
        int listed;
        QString navigation;
    };
    // A single page of results has no links at all. The empty search needs a rule of its own,
    // since an empty text is contained in any word.
    const Case cases[] = {
        {"25 results: three pages", "Wort", false, QStringLiteral(u"25 Einträge gefunden."), 12,
         nav({1, 2, 3}, 1)},
        {"one result", "Baum", false, "1 Eintrag gefunden.", 1, ""},
        {"found nowhere", "Haus", false, "Kein Eintrag gefunden!", 0, ""},
        {"part of a word, whole words asked", "Wor", true, "Kein Eintrag gefunden!", 0, ""},
        {"part of a word", "Wor", false, QStringLiteral(u"25 Einträge gefunden."), 12, nav({1, 2, 3}, 1)},
        {"an empty search finds nothing", "", false, "Kein Eintrag gefunden!", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        f.search(c.text, c.wholeWords);
        // The result line is switched on even when nothing was found, or the learner would see no
        // answer.
        EXPECT_TRUE(f.page.IsCondition(QStringLiteral("ergebnis")));
        EXPECT_EQ(f.var("ergebnis"), c.count);
        // A listed entry ends with one line break, so the breaks count the entries on the page.
        EXPECT_EQ(f.var("sr").count(QStringLiteral("<br>")), c.listed);
        EXPECT_EQ(f.var("srnav"), c.navigation);
        EXPECT_EQ(f.page.XFile(), QStringLiteral(u"wörterbuch.htx"));
        EXPECT_EQ(f.ui.messages().size(), 0)
            << "the page knows its styles: " << f.ui.messageTexts().join(u'|').toStdString();
    }
}

TEST(SearchPage, ResultPagesShowTheirTwelveWithWordAndMeaningsInTheirStyles)
{
    SearchFixture f;
    f.search(QStringLiteral("Wort"));
    QString first;
    for (int i = 1; i <= 12; ++i)
        first += QStringLiteral("<+vok>mot%1 <x4><+bed>Wort<br>").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(f.var("sr"), first);

    // ShowResultPage counts from 0 and works on the results of the last search. Page 1 starts at
    // result 1 × 12, which is "mot13", and ends with "mot24"; the links call it page 2.
    f.db.ShowResultPage(1);
    const QString second = f.var("sr");
    EXPECT_TRUE(second.startsWith(QStringLiteral("<+vok>mot13 "))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("<+vok>mot24 ")));
    EXPECT_EQ(second.count(QStringLiteral("<br>")), 12);
    EXPECT_EQ(f.var("srnav"), nav({1, 2, 3}, 2));

    // 24 results lie before this page, so one is left.
    f.db.ShowResultPage(2);
    EXPECT_EQ(f.var("sr"), QStringLiteral("<+vok>mot25 <x4><+bed>Wort<br>"));
    EXPECT_EQ(f.var("srnav"), nav({1, 2, 3}, 3));

    // Pages that don't exist: behind the last, before the first, and one so large that the start
    // overflows. 12 × 2^30 is 3 × 2^32, which cut to 32 bits is 0, so an unchecked product could
    // show the first page again. The list must be empty while the links stay.
    for (int n : {3, -1, 1 << 30}) {
        f.db.ShowResultPage(n);
        EXPECT_EQ(f.var("sr"), QString()) << n;
        EXPECT_EQ(f.var("srnav"), nav({1, 2, 3}, n + 1)) << n;
    }

    f.search(QStringLiteral("Baum"));
    EXPECT_EQ(f.var("sr"), QStringLiteral("<+vok>Baum <x4><+bed> [m] arbre; bois<br>"))
        << "a comment behind its meaning goes before it, without the comment style";
    EXPECT_EQ(f.ui.messages().size(), 0);
}

TEST(SearchPage, TheSearchedWordComesFirst)
{
    SearchFixture f;
    // These join the fixture's own entries, none of which mention "Haus". "Häuschen" does not
    // match because of its umlaut, which leaves four results. "Haus" itself stands last here,
    // behind the French entries and "Hausaufgabe", so it has to be moved to the front.
    fill(f.db, 0, {"foyer|1|Heim; Haus", "maison|1|Haus; Heim", "maisonnette|1|Häuschen"});
    fill(f.db, 1, {"Hausaufgabe|1|devoirs", "Haus|1|maison (f)"});
    f.search(QStringLiteral("Haus"));
    EXPECT_EQ(f.var("ergebnis"), QStringLiteral(u"4 Einträge gefunden."));
    // The text ends with a break, which would otherwise leave an empty fifth part.
    const QStringList entries = f.var("sr").split(QStringLiteral("<br>"), Qt::SkipEmptyParts);
    // Ends the test here if the number differs, before the indexes below reach past the list.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral("<+vok>Haus "))) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].startsWith(QStringLiteral("<+vok>foyer "))) << "the others in their order";
    EXPECT_TRUE(entries[3].startsWith(QStringLiteral("<+vok>Hausaufgabe ")));
}

// Of the searched word's own entries, the word as typed comes before its other case, and the
// course's word, whose noun the course writes with its article, before the free source's
// homographs.
TEST(SearchPage, TheCoursesWordBeforeItsHomographs)
{
    struct Case
    {
        const char *name;
        QStringList french, german;
        QString text;
        QStringList order;
    };
    // The article in the meanings marks the course's noun: "(das) Buch" lifts "livre (m)" above
    // "livre (f)", whose "Pfund" has none. Spelling weighs more: for "essen" the lower-case entry
    // stays ahead of "Essen", although that one has "(le) repas". For "or" neither has an article,
    // so the given order remains.
    const Case cases[] = {
        {"a noun before the source's adjective",
         {"maison|3|hausgemacht", "maison (f)|1|(das) Haus; Heim", "maisonnette|1|Häuschen"},
         {},
         "maison",
         {"maison (f)", "maison"}},
        {"the course's gender before the other",
         {"livre (f)|1|Pfund", "livre (m)|1|(das) Buch"},
         {},
         "livre",
         {"livre (m)", "livre (f)"}},
        {"the case as typed before the course's word",
         {},
         {"Essen|1|(le) repas", "essen|2|manger"},
         "essen",
         {"essen", "Essen"}},
        {"the source's order where neither is the course's",
         {"or|7|nun", "or (m)|1|Gold"},
         {},
         "or",
         {"or", "or (m)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        // Takes out the fixture's words, so that the case's own entries decide the order.
        f.db.DeleteAll();
        fill(f.db, 0, c.french);
        fill(f.db, 1, c.german);
        // Whole words keep "maisonnette" out, while "maison (f)" still counts as the word
        // "maison".
        f.search(c.text, true);
        QStringList order;
        for (const TXDBEintrag *e : f.db.Results)
            order << e->Vokabel;
        EXPECT_EQ(order, c.order);
    }
}

// The search stops at 228 results and walks French-German first: a word that more than 228 French
// entries mention in their meanings ("Wasser") or hold in their words ("eau" in "bateau") still
// comes first, from either direction, and the list keeps its limit.
TEST(SearchPage, TheSearchedWordComesFirstWhereTheSearchStopsBeforeIt)
{
    struct Case
    {
        const char *name;
        QString text;
        QString first;
    };
    const Case cases[] = {
        {"a German word mentioned by 300 French entries", QStringLiteral("Wasser"), QStringLiteral("Wasser")},
        {"a French word inside 300 French words before it", QStringLiteral("eau"), QStringLiteral("eau (f)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        f.db.DeleteAll();
        QStringList french;
        // Each of these 300 entries matches both searches: "eau" is in the word and "Wasser" in
        // the meaning. They alone would fill the list by "bateau227", before the walk reaches "eau
        // (f)" at index 300 or the German entries.
        for (int i = 0; i < 300; ++i)
            french << QStringLiteral("bateau%1|1|Wasserfahrzeug").arg(i, 3, 10, QLatin1Char('0'));
        french << QStringLiteral("eau (f)|1|Wasser") << QStringLiteral("zz|1|Wasserkopf");
        fill(f.db, 0, french);
        fill(f.db, 1, {"Wasser|1|eau (f)", "Wasserfall|1|cascade"});
        f.search(c.text);
        // The word put in front counts towards the limit, so 227 others follow it.
        ASSERT_EQ(f.db.Results.size(), TXDatabase::MaxAllDirectionResults);
        EXPECT_EQ(f.db.Results.first()->Vokabel, c.first);
        EXPECT_EQ(f.db.Results[1]->Vokabel, QStringLiteral("bateau000")) << "the others in their order";
    }
}

// The course's own dictionary, searched as a learner does: every result page keeps its text on the
// page, also where a headword is longer than its column (page 1 of "mettre" holds a proverb).
TEST(SearchPage, EveryResultPageOfTheShippedDictionaryKeepsItsTextOnThePage)
{
    test::ScriptedUi ui;
    ResetFolderGlobals();
    const QString course =
        path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
    TXPage page;
    page.resize(800, 572);
    page.SetXPath(course + QStringLiteral("hqor\\"));
    TTrainerDatabase db;
    // LoadFromFile is not told a direction; it fills the current one, so Direction is set before
    // each load.
    db.Direction = 0;
    db.LoadFromFile(course + QStringLiteral("f_d.qor"));
    db.Direction = 1;
    db.LoadFromFile(course + QStringLiteral("d_f.qor"));
    for (const char *text : {"mettre", "Haus"}) {
        page.SetVariable(QStringLiteral("Suchen"), QString::fromUtf8(text));
        db.SearchPage(&page);
        // Makes sure that there are many pages to look at. With few or no results the loop below
        // would pass without having tested much.
        ASSERT_GT(db.Results.size(), 100) << text;
        for (int n = 0; n < db.ResultPageCount(); ++n) {
            db.ShowResultPage(n);
            // Taken after ShowResultPage, so that the pieces are those of the page just shown. The
            // list of drawn rectangles starts empty for each page as well.
            const PageDocument &doc = page.Page();
            QList<QRect> drawn;
            for (const TXText &r : doc.LaidOut) {
                // Blank pieces and those that are not text show no letters, so it does not matter
                // where they lie.
                if (r.Kind != rkText || r.Text.trimmed().isEmpty())
                    continue;
                // Y is the baseline, not the top. With Y 100, ascent 12 and descent 4, the
                // rectangle starts at 88 and is 16 high.
                const QRect rect(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
                // QRect::right is the last column inside the rectangle, so on a page 800 wide it
                // may be 799 at most.
                EXPECT_LE(rect.right(), page.width() - 1) << text << ", page " << n + 1 << ": \""
                                                          << r.Text.toStdString() << "\" past the right edge";
                // Shrunk by a pixel on each side, so that neighbours which touch or share a single
                // edge pixel do not count as overlapping.
                for (const QRect &other : drawn)
                    EXPECT_FALSE(other.intersects(rect.adjusted(1, 1, -1, -1)))
                        << text << ", page " << n + 1 << ": \"" << r.Text.toStdString()
                        << "\" over other text";
                // Added after the comparison, so a piece is not tested against itself and each
                // pair is tested once.
                drawn.append(rect);
            }
        }
    }
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(SearchPage, WithoutAPageNothingHappens)
{
    TTrainerDatabase db;
    fill(db, 0, {"chat|1|Katze"});
    // Without a page there is no search text to read, so the entry in the dictionary must not
    // become a result. ShowResultPage then has neither page nor results and must return quietly.
    db.SearchPage(nullptr);
    db.ShowResultPage(0);
    EXPECT_EQ(db.Page, nullptr);
    EXPECT_TRUE(db.Results.isEmpty());
}

// A German keyboard makes accents hard to type: a search that finds nothing is made again without
// regard to accents, and the page says so; the word itself still comes first.
TEST(SearchPage, FindingNothingSearchesAgainWithoutAccents)
{
    struct Case
    {
        const char *name;
        QString text;
        bool wholeWords;
        QString count;
        QStringList words;
    };
    // "ecole" matches nothing as typed; without accents it matches the word "école (f)" and also
    // "Schule", whose meaning holds it. "coeur" shows that "œ" counts as "oe". "ecolier" fails
    // both times, and the page then gives the plain message without speaking of a second search.
    const Case cases[] = {
        {"no accent typed",
         QStringLiteral("ecole"),
         true,
         QStringLiteral(
             u"Genau so geschrieben: kein Eintrag. Ohne Rücksicht auf Akzente: 2 Einträge gefunden."),
         {QStringLiteral(u"école (f)"), QStringLiteral("Schule")}},
        {"a ligature written out",
         QStringLiteral("coeur"),
         false,
         QStringLiteral(
             u"Genau so geschrieben: kein Eintrag. Ohne Rücksicht auf Akzente: 1 Eintrag gefunden."),
         {QStringLiteral(u"cœur (m)")}},
        {"found as typed: no second search",
         QStringLiteral(u"école"),
         true,
         QStringLiteral(u"2 Einträge gefunden."),
         {QStringLiteral(u"école (f)"), QStringLiteral("Schule")}},
        {"found neither way", QStringLiteral("ecolier"), false, QStringLiteral("Kein Eintrag gefunden!"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SearchFixture f;
        fill(f.db, 0, {"cœur (m)|1|Herz", "école (f)|1|Schule"});
        fill(f.db, 1, {"Schule|1|école (f)"});
        f.search(c.text, c.wholeWords);
        EXPECT_EQ(f.var("ergebnis"), c.count);
        QStringList words;
        for (const TXDBEintrag *e : f.db.Results)
            words << e->Vokabel;
        EXPECT_EQ(words, c.words);
        // No case has more than twelve results, so the first page must list them all, those of the
        // second search included.
        EXPECT_EQ(f.var("sr").count(QStringLiteral("<br>")), c.words.size());
    }
}
