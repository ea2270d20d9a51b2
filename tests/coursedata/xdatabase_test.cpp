/*
 * Exercises the dictionary, which keeps two entry lists: French-German under index 0 and
 * German-French under index 1. Entries, file name, modified flag and current position exist once
 * for each direction, and SetDirection selects the list that edits, loads and one-direction
 * searches work on. Results is a single list of plain pointers to entries, so deleting an entry
 * has to empty it. Looking up by halves needs a sorted list and an up-to-date key index, which
 * several tests check after edits. Messages and file dialogs go to a scripted user interface that
 * records them and supplies the answers.
 */
#include "coursedata/accents.h"
#include "coursedata/folders.h"
#include "coursedata/xdatabase.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Reads the list of the given direction directly, whichever direction is selected at the moment.
QStringList words(const TXDatabase &db, int direction)
{
    QStringList out;
    for (const auto &e : db.Entries[size_t(direction)])
        out << e->Vokabel;
    return out;
}

// The pointers in Results refer to the dictionary's own entries, so this may be called only while
// those entries exist.
QStringList resultWords(const TXDatabase &db)
{
    QStringList out;
    for (const TXDBEintrag *e : db.Results)
        out << e->Vokabel;
    return out;
}

// The entries go into the direction selected at the time, so callers switch with SetDirection
// first. AddEntry takes the type as text, hence the conversion.
void fill(TXDatabase &db, const QList<std::tuple<QString, int, QString>> &entries)
{
    for (const auto &[w, t, m] : entries)
        db.AddEntry(w, QString::number(t), m);
}

} // namespace

// Writes one direction, then loads the same four entries from compressed data and from text lines
// under several names. Compressed data is recognised by its content, whatever the extension. Text
// is accepted under .txt and even under .QOR in capitals, whereas .qor in small letters insists on
// compressed data, as the test of failed loads shows.
TEST(TXDatabase, RoundTripInBothFormats)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    TXDatabase db;
    db.SetDirection(true);
    fill(db, {{QStringLiteral("Apfel"), 1, QStringLiteral("(la) pomme (f)")},
              {QStringLiteral("gehen"), 2, QStringLiteral("aller; marcher [à pied]")},
              {QStringLiteral("schön"), 3, QStringLiteral("beau; belle")}});
    db.AddEntry(QStringLiteral("  Straße "), QStringLiteral("9"), QStringLiteral(" rue (f) "));
    EXPECT_EQ(db.Entries[1][3]->Vokabel, QStringLiteral("Straße"));
    EXPECT_EQ(db.Entries[1][3]->Wortart, 1) << "a type outside 1..8 becomes 1";
    ASSERT_TRUE(db.WriteCompressed(tmp.path(QStringLiteral("d_f.qor"))));

    const QByteArray stored = files::read(tmp.path(QStringLiteral("d_f.qor")));
    ASSERT_TRUE(zlib::hasZlibHeader(stored));
    // A NUL follows the word, the type digit and the meanings. The literals are broken after \0
    // because \01 or \02 written in one piece would be a single octal escape.
    EXPECT_TRUE(zlib::inflate(stored).startsWith(toCp1252(u"Apfel\0"
                                                          "1\0(la) pomme (f)\0gehen\0"
                                                          "2\0")));

    struct Case
    {
        const char *name;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {"compressed .qor", QStringLiteral("a.qor"), stored},
        {"compressed .rqo", QStringLiteral("a.rqo"), stored},
        {"compressed data under another name", QStringLiteral("a.txt"), stored},
        {"text lines", QStringLiteral("a.txt"),
         toCp1252(
             u"Apfel\r\n1\r\n(la) pomme (f)\r\ngehen\r\n2\r\naller; marcher [à pied]\r\nschön\r\n3\r\nbeau; "
             u"belle\r\nStraße\r\n0\r\nrue (f)\r\n")},
        {"text with LF and a capital extension", QStringLiteral("a.QOR"),
         toCp1252(u"Apfel\n1\n(la) pomme (f)\ngehen\n2\naller; marcher [à pied]\nschön\nx3\nbeau; "
                  u"belle\nStraße\n1\nrue (f)")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tmp.write(c.file, c.bytes);
        TXDatabase back;
        back.SetDirection(true);
        back.LoadFromFile(tmp.path(c.file));
        EXPECT_EQ(words(back, 1), (QStringList{"Apfel", "gehen", "schön", "Straße"}));
        EXPECT_EQ(back.Entries[1][1]->Bedeutung, QStringLiteral("aller; marcher [à pied]"));
        // Only the last row spells a type as "x3". That is no number and falls back to 1, while
        // the other rows bring back the 3.
        EXPECT_EQ(back.Entries[1][2]->Wortart,
                  QLatin1String(c.name).startsWith(QLatin1String("text with")) ? 1 : 3);
        EXPECT_EQ(back.FileName[1], tmp.path(c.file));
        EXPECT_FALSE(back.Modified[1]);
        // A load fills the selected direction and must leave the other one alone.
        EXPECT_TRUE(back.Entries[0].empty());
    }
    EXPECT_TRUE(ui.messages().isEmpty());

    // An empty direction does not survive the round trip as such: one entry comes back, so a count
    // of 0 turns into 1.
    TXDatabase empty;
    ASSERT_TRUE(empty.WriteCompressed(tmp.path(QStringLiteral("leer.qor"))));
    empty.LoadFromFile(tmp.path(QStringLiteral("leer.qor")));
    ASSERT_EQ(empty.Count(), 1) << "an empty direction reads back as the entry \"_leer\"";
    EXPECT_EQ(empty.GetVokabel(0), QStringLiteral("_leer"));
    EXPECT_EQ(empty.GetBedeutung(0), QStringLiteral("leer"));
    EXPECT_EQ(empty.GetWortart(0), 1);
}

TEST(TXDatabase, WrittenFieldsAreWindows1252OneByteACharacter)
{
    // The framing relies on one NUL after each field and one byte for each character.
    struct Case
    {
        const char *name;
        QString word;
        QByteArray bytes;
    } cases[] = {
        {"code page letters", QStringLiteral("œuf à 5 €"),
         QByteArray("\x9C"
                    "uf \xE0 5 \x80")},
        {"outside the code page", QStringLiteral("漢字 x"), QByteArray("?? x")},
        {"a pair of surrogates is one character", QStringLiteral("a\U0001F600b"), QByteArray("a?b")},
        {"a lone surrogate", QString(QChar(0xD800)) + QStringLiteral("b"), QByteArray("?b")},
        {"a NUL inside a field", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QByteArray("a b")},
        {"empty", QString(), QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXDatabase db;
        // The entry is built by hand because AddEntry trims its fields and corrects the type,
        // which would hide what EntryData itself does with them.
        auto e = std::make_unique<TXDBEintrag>();
        e->Vokabel = c.word;
        e->Bedeutung = c.word;
        e->Wortart = 9; // stored as 1: readers step over exactly one type character
        db.Entries[0].push_back(std::move(e));
        // U+1F600 takes two QChars but must give one "?", since a character is one byte in the
        // file. A NUL inside a field becomes a blank; left alone it would end the field early and
        // shift all later ones.
        EXPECT_EQ(db.EntryData(0), c.bytes + '\0' + "1" + '\0' + c.bytes + '\0');
    }
}

// Three ways for a .qor file to fail: damaged compressed data, no file at all, and text where
// compressed data is expected. In each case LoadFromFile returns normally after a single message
// and leaves FileName empty.
TEST(TXDatabase, FailedLoadKeepsNoFileName)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    tmp.write(QStringLiteral("kaputt.qor"), "x^ not really zlib");
    tmp.write(QStringLiteral("text.qor"), "chat\r\n1\r\nKatze\r\n");
    // The messages show the path in its native form, so the expected texts are built from
    // nativePath although the load is given the result of path.
    const QString kaputt = tmp.nativePath(QStringLiteral("kaputt.qor"));
    const QString fehlt = tmp.nativePath(QStringLiteral("fehlt.qor"));
    const QString text = tmp.nativePath(QStringLiteral("text.qor"));
    struct Case
    {
        QString name;
        QString why; // the line naming the file and the reason
    } cases[] = {
        {QStringLiteral("kaputt.qor"),
         kaputt + QStringLiteral(u": Die komprimierten Daten sind beschädigt (ungültige Daten).")},
        {QStringLiteral("fehlt.qor"),
         QStringLiteral("Die Datei %1 kann nicht gelesen werden: Die Datei existiert nicht.").arg(fehlt)},
        {QStringLiteral("text.qor"),
         text + QStringLiteral(u": Die Datei ist keine komprimierte Wörterbuchdatei.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui.clear();
        TXDatabase db;
        db.LoadFromFile(tmp.path(c.name));
        EXPECT_TRUE(db.FileName[0].isEmpty());
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Fehler beim Laden des Wörterbuchs!\n") + c.why);
        EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
    }
    TXDatabase db;
    // For a .txt name the error reaches the caller as an exception instead of a message, so code
    // calling LoadFromFile has to be ready for both.
    EXPECT_THROW(db.LoadFromFile(tmp.path(QStringLiteral("fehlt.txt"))), FileError);
    EXPECT_TRUE(db.FileName[0].isEmpty()) << "not even a text file that could not be read";
}

// Data that ends inside an entry still yields that entry with what is there: a word alone gets
// empty meanings, and meanings without their NUL run to the end of the data. A lone NUL, an empty
// word with nothing behind it, adds no entry.
TEST(TXDatabase, InflatedDataCutShort)
{
    struct Case
    {
        const char *name;
        // The rows give explicit lengths because the data holds NULs, at which a plain literal
        // would stop. In the first row they add up to 5 + 2 + 6 + 6 + 2 + 2 = 23.
        QByteArray data;
        QStringList words;
        QString lastMeanings;
    } cases[] = {
        {"meanings without their NUL",
         QByteArray("chat\0"
                    "1\0Katze\0chien\0"
                    "1\0Hu",
                    23),
         {"chat", "chien"},
         QStringLiteral("Hu")},
        {"word and type only",
         QByteArray("chat\0"
                    "1\0",
                    7),
         {"chat"},
         QString()},
        {"word without its NUL",
         QByteArray("chat\0"
                    "1\0Katze\0ch",
                    15),
         {"chat", "ch"},
         QString()},
        {"a lone NUL", QByteArray("\0", 1), {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXDatabase db;
        db.ReadEntries(c.data);
        EXPECT_EQ(words(db, 0), c.words);
        // The list may be empty here, as after the lone NUL, and back() on an empty vector is
        // undefined.
        if (!c.words.isEmpty()) {
            EXPECT_EQ(db.Entries[0].back()->Bedeutung, c.lastMeanings);
        }
    }
}

TEST(TXDatabase, IndexOfAndBrowseTo)
{
    TXDatabase db;
    QList<std::tuple<QString, int, QString>> entries;
    // Padding to two digits makes text order equal number order, so "mot07" stands at index 7. The
    // expected indexes below rely on it.
    for (int i = 0; i < 20; ++i)
        entries.append({QStringLiteral("mot%1").arg(i, 2, 10, QLatin1Char('0')), 1, QStringLiteral("Wort")});
    // Three equal words at the indexes 20 to 22 with the types 1, 3 and 2. IndexOf has to walk
    // along this run to match a type.
    entries.append({QStringLiteral("zèbre"), 1, QStringLiteral("Zebra")});
    entries.append({QStringLiteral("zèbre"), 3, QStringLiteral("gestreift")});
    entries.append({QStringLiteral("zèbre"), 2, QStringLiteral("streifen")});
    fill(db, entries);

    EXPECT_EQ(db.IndexOf(QString(), 1), -1);
    // A type of -1 means that any type will do.
    EXPECT_EQ(db.IndexOf(QStringLiteral("MOT05"), -1), 5) << "case is ignored";
    EXPECT_EQ(db.IndexOf(QStringLiteral("mot055"), 1), 6) << "not found: the next entry";
    EXPECT_EQ(db.IndexOf(QStringLiteral("zzz"), 1), 22) << "beyond the end: the last entry";
    EXPECT_EQ(db.IndexOf(QStringLiteral("zèbre"), 3), 21);
    EXPECT_EQ(db.IndexOf(QStringLiteral("zèbre"), 2), 22) << "the last entry of the list, by its type";
    // Seeking ignores case and so arrives at index 20, but the walk by type goes only through
    // entries spelled exactly like the search word. None is spelled "Zèbre", so the type 2 at
    // index 22 is not reached.
    EXPECT_EQ(db.IndexOf(QStringLiteral("Zèbre"), 2), 20) << "the run holds the exact spelling only";
    EXPECT_EQ(db.IndexOf(QStringLiteral("zèbre"), 7), 20) << "no such type: the first of the run";

    struct Case
    {
        const char *name;
        QString word;
        int current;
        // BrowseTo shows a window of nine entries that begins one before the current entry and is
        // kept inside the list. With 23 entries it begins at 23 - 9 = 14 at the latest, so entry
        // 19 appears at position 19 - 14 = 5 and the last entry at position 8.
        int first;
        int count;
        int resultIndex;
    } cases[] = {
        {"first entry", QStringLiteral("mot00"), 0, 0, 9, 0},
        {"middle", QStringLiteral("mot10"), 10, 9, 9, 1},
        {"near the end", QStringLiteral("mot19"), 19, 14, 9, 5},
        {"last entry", QStringLiteral("zzz"), 22, 14, 9, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.BrowseTo(c.word, -1);
        EXPECT_EQ(db.Current[0], c.current);
        ASSERT_EQ(db.Results.size(), c.count);
        // Compares addresses: Results must point at the dictionary's own entry and not at a copy.
        EXPECT_EQ(db.Results[0], db.Entries[0][size_t(c.first)].get());
        EXPECT_EQ(db.ResultIndex, c.resultIndex);
    }
    db.BrowseTo(QStringLiteral("zèbre"), 2);
    EXPECT_EQ(db.Current[0], 22);

    // With fewer entries than the window holds, the whole list is shown and the position in
    // Results equals the index in the list.
    TXDatabase small;
    fill(small, {{"a", 1, "x"}, {"b", 1, "x"}, {"c", 1, "x"}, {"d", 1, "x"}, {"e", 1, "x"}});
    small.BrowseTo(QStringLiteral("c"), -1);
    EXPECT_EQ(resultWords(small), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(small.ResultIndex, 2);
    // IndexOf gives -1 for an empty word; BrowseTo must end up on the first entry and not store -1
    // as the current position.
    small.BrowseTo(QString(), -1);
    EXPECT_EQ(small.Current[0], 0);
}

// FindKey disregards articles, gender notes in parentheses and the kind of apostrophe, so "(la)
// famille" meets "famille (f)". The reflexive pronoun does count: "se lever" asked for with type 2
// finds "se lever" of type 5 and not the verb "lever" of type 2. The type is a preference, not a
// condition, so "famille" with type 3 still finds the noun.
TEST(TXDatabase, FindKeyFindsTheWordHoweverItIsWritten)
{
    TXDatabase db;
    fill(db, {{"1 500 mètres (m)", 1, "1500-Meter-Lauf"},
              {"famille (f)", 1, "Familie"},
              {"lever", 2, "heben"},
              {"lever (m)", 1, "Aufgang"},
              {"maison", 3, "hausgemacht"},
              {"maison (f)", 1, "Haus"},
              {"Père (m)", 1, "Vater"},
              {"père (m)", 1, "Pater; Vater"},
              {"se lever", 5, "aufstehen"},
              {"s’asseoir", 2, "sich setzen"}});
    struct Case
    {
        const char *name, *word;
        int type;
        const char *found; // nullptr: not found
    };
    const Case cases[] = {
        {"article in parentheses", "(la) famille", 1, "famille (f)"},
        {"the same word class preferred", "(la) maison", 1, "maison (f)"},
        {"a bare word: the word class decides", "maison", 3, "maison"},
        {"another word class when there is no other", "famille", 3, "famille (f)"},
        {"a verb beside a noun", "lever", 2, "lever"},
        {"the noun beside the verb", "(le) lever", 1, "lever (m)"},
        {"the same case preferred", "(le) père", 1, "père (m)"},
        {"reflexive verb", "se lever", 2, "se lever"},
        {"elided reflexive verb", "s'asseoir", 2, "s’asseoir"},
        {"a word the dictionary lacks", "(l')eau", 1, nullptr},
        {"an empty word", "", 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int i = db.FindKey(QString::fromUtf8(c.word), c.type);
        if (!c.found) {
            EXPECT_EQ(i, -1);
            continue;
        }
        // The test has to stop here on a failed look-up. GetVokabel takes -1 for the current
        // entry, so the result passed on would quietly name some other word.
        ASSERT_GE(i, 0);
        EXPECT_EQ(db.GetVokabel(i), QString::fromUtf8(c.found));
    }

    // The look-up shows the entry found; without one, the entries near its key instead of the
    // first entries of the direction.
    EXPECT_TRUE(db.BrowseToKey(QStringLiteral("(la) famille"), 1));
    EXPECT_EQ(db.GetVokabel(-1), QStringLiteral("famille (f)"));
    EXPECT_EQ(db.Results.value(db.ResultIndex), db.Entries[0][size_t(db.Current[0])].get());
    // A missing word gives false but still moves the current entry: "lune" would stand between
    // "lever (m)" and "maison", and "maison" becomes current.
    EXPECT_FALSE(db.BrowseToKey(QStringLiteral("(la) lune"), 1));
    EXPECT_EQ(db.GetVokabel(-1), QStringLiteral("maison")) << "the first entry after \"lune\"";

    // Edits reach the key index: new, renamed, deleted and sorted entries.
    auto found = [&](const char *word, int type) {
        // Looks the word up anew at each call, since the edits between the checks move entries and
        // an index kept from before would be stale.
        const int i = db.FindKey(QString::fromUtf8(word), type);
        return i < 0 ? QStringLiteral("(none)") : db.GetVokabel(i);
    };
    // InsertSorted takes word, meanings and type, a different order from AddEntry. The new entry
    // lands at index 1, so "lever (m)" moves from 3 to 4, and a key index that kept the old
    // numbers would be off by one.
    db.InsertSorted(QStringLiteral("eau (f)"), QStringLiteral("Wasser"), 1);
    db.First();
    EXPECT_EQ(found("(l')eau", 1), QStringLiteral("eau (f)"));
    EXPECT_EQ(found("(le) lever", 1), QStringLiteral("lever (m)")) << "the entries after it moved on";
    // A rename has to remove the old key as well as enter the new one; the next two checks cover
    // one half each.
    db.SetVokabel(db.FindKey(QStringLiteral("famille"), 1), QStringLiteral("familles (fpl)"));
    EXPECT_EQ(found("(la) famille", 1), QStringLiteral("(none)"));
    EXPECT_EQ(found("(les) familles", 1), QStringLiteral("familles (fpl)"));
    // Type 2 selects the verb among the two "lever" entries. Once it is deleted, the same look-up
    // falls back to the noun and does not take "se lever".
    db.Current[0] = db.FindKey(QStringLiteral("lever"), 2);
    db.DeleteCurrent();
    EXPECT_EQ(found("lever", 2), QStringLiteral("lever (m)")) << "only the noun is left";
    // InsertNew makes its empty entry the current one, which is why -1 names it in the next call.
    // Sort then moves it to its place, and the key index has to follow.
    db.InsertNew();
    db.SetVokabel(-1, QStringLiteral("zèbre (m)"));
    db.Sort();
    EXPECT_EQ(found("(le) zèbre", 1), QStringLiteral("zèbre (m)"));
    EXPECT_EQ(found("se lever", 5), QStringLiteral("se lever"));
}

// A file may hold its entries in any order, but looking up by halves needs the dictionary's own
// order. The first IndexOf after a load therefore sorts the list, and the index it returns refers
// to the sorted list.
TEST(TXDatabase, FilesInAnotherOrderAreSortedBeforeTheFirstLookup)
{
    test::TempFolder tmp;
    TXDatabase other;
    fill(other, {{"Zug", 1, "train"}, {"Äpfel", 1, "pommes"}, {"apfel", 1, "pomme"}, {"Birne", 1, "poire"}});
    other.WriteCompressed(tmp.path(QStringLiteral("fremd.qor")));

    TXDatabase db;
    db.LoadFromFile(tmp.path(QStringLiteral("fremd.qor")));
    // Sorting moves this entry from index 0 to 3. The current position has to follow the entry and
    // not keep its number.
    db.Current[0] = 0; // "Zug"
    EXPECT_EQ(db.IndexOf(QStringLiteral("Birne"), -1), 2);
    EXPECT_EQ(words(db, 0), (QStringList{"apfel", "Äpfel", "Birne", "Zug"}));
    EXPECT_EQ(db.GetVokabel(-1), QStringLiteral("Zug")) << "the current entry stays current";
    EXPECT_FALSE(db.Modified[0]) << "putting a file in order changes nothing in it";

    // An entry the user renamed stays where it is; the step-by-step seek still finds its place.
    db.SetVokabel(0, QStringLiteral("zzz"));
    EXPECT_EQ(db.IndexOf(QStringLiteral("Äpfel"), -1), 0);
    EXPECT_EQ(words(db, 0).first(), QStringLiteral("zzz"));
}

// The flags after the text are whole, german and all. With german the meanings are searched
// instead of the words. With all, both directions are searched and word and meanings are treated
// as one text with a blank between them, which is how "noir die" can match. Upper and lower case
// count, and an empty text finds nothing.
TEST(TXDatabase, SearchWholeWordsAndDirections)
{
    TXDatabase db;
    fill(db, {{"aujourd'hui", 7, "heute"},
              {"chat", 1, "Katze; Kater"},
              {"chaton", 1, "Kätzchen"},
              {"eau", 1, "Wasser [n]"},
              {"le chat noir", 6, "die schwarze Katze"},
              {"¿chat?", 6, "Frage"}});
    db.SetDirection(true);
    fill(db, {{"Katze", 1, "chat (m); chatte (f)"}, {"heute", 7, "aujourd'hui"}});
    // A search in one direction uses the selected list, so French-German is selected again before
    // the table runs.
    db.SetDirection(false);

    struct Case
    {
        const char *name;
        QString text;
        bool whole;
        bool german;
        bool all;
        // Expected in list order, with entries of direction 0 before those of direction 1.
        QStringList found;
    } cases[] = {
        {"substring",
         QStringLiteral("chat"),
         false,
         false,
         false,
         {"chat", "chaton", "le chat noir", "¿chat?"}},
        {"whole word between separators",
         QStringLiteral("chat"),
         true,
         false,
         false,
         {"chat", "le chat noir", "¿chat?"}},
        {"not after an apostrophe", QStringLiteral("hui"), true, false, false, {}},
        {"meanings side", QStringLiteral("Katze"), true, true, false, {"chat", "le chat noir"}},
        {"exact case", QStringLiteral("katze"), false, true, false, {}},
        {"second hit qualifies", QStringLiteral("Kat"), false, true, false, {"chat", "le chat noir"}},
        {"in brackets", QStringLiteral("n"), true, true, false, {"eau"}},
        {"both directions",
         QStringLiteral("chat"),
         true,
         false,
         true,
         {"chat", "le chat noir", "¿chat?", "Katze"}},
        {"across word and meanings", QStringLiteral("noir die"), false, false, true, {"le chat noir"}},
        {"word end next to the meanings",
         QStringLiteral("heute"),
         true,
         false,
         true,
         {"aujourd'hui", "heute"}},
        {"empty text, one direction", QString(), false, false, false, {}},
        {"empty text, both directions", QString(), false, false, true, {}},
        {"accents count", QStringLiteral("ecole"), false, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The same dictionary serves all rows, so a search also has to clear away the results of
        // the one before.
        db.Search(c.text, c.whole, c.german, c.all);
        EXPECT_EQ(resultWords(db), c.found);
    }
}

// A German keyboard makes accents hard to type: a search may leave them out of the text and the fields.
TEST(TXDatabase, SearchWithoutAccents)
{
    // Ligatures and ß grow to two letters, so a position in the stripped text is not a position in
    // the original. Marks such as ¿ and ’ stay as they are.
    EXPECT_EQ(WithoutAccents(QStringLiteral(u"École, Noël, cœur, Œuvre, Mädchen, Straße, ñ, ¿ça? l’été")),
              QStringLiteral(u"Ecole, Noel, coeur, OEuvre, Madchen, Strasse, n, ¿ca? l’ete"));
    TXDatabase db;
    fill(db, {{"cœur (m)", 1, "Herz"},
              {"école (f)", 1, "Schule"},
              {"écoles", 1, "x"},
              {"élève (mf)", 1, "Schüler"}});
    db.SetDirection(true);
    fill(db, {{"Mädchen", 1, "fille (f)"}, {"Schule", 1, "école (f)"}});
    db.SetDirection(false);
    struct Case
    {
        const char *name;
        QString text;
        bool whole;
        bool all;
        QStringList found;
    } cases[] = {
        {"no accent typed", QStringLiteral("ecole"), true, true, {"école (f)", "Schule"}},
        {"part of a word", QStringLiteral("ecole"), false, true, {"école (f)", "écoles", "Schule"}},
        {"another accent typed", QStringLiteral(u"èlève"), false, true, {"élève (mf)"}},
        {"a ligature written out", QStringLiteral("coeur"), false, true, {"cœur (m)"}},
        {"German umlaut", QStringLiteral("Madchen"), false, true, {"Mädchen"}},
        {"across word and meanings", QStringLiteral("ecole (f) Schule"), false, true, {"école (f)"}},
        {"one direction", QStringLiteral("eleve"), false, false, {"élève (mf)"}},
        {"case still counts", QStringLiteral("Ecole"), false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fifth argument strips the search text as well as the fields, so "èlève" with the
        // wrong accent finds "élève". The whole-word rule still applies: "ecole" then skips
        // "écoles".
        db.Search(c.text, c.whole, false, c.all, true);
        EXPECT_EQ(resultWords(db), c.found);
    }
}

TEST(TXDatabase, WholeWordSeparators)
{
    // Each separator on both sides of the word; the apostrophe and other marks are none.
    TXDatabase db;
    // The letters x and y around the word make the separator the only possible word border; at the
    // start or end of a field none would be needed.
    const QString separators = QStringLiteral(" !(),-./;?[]\u00BF");
    for (QChar c : separators)
        db.AddEntry(QStringLiteral("x") + c + QStringLiteral("chat") + c + QStringLiteral("y"),
                    QStringLiteral("1"), QStringLiteral("m"));
    for (const QString &other :
         {QStringLiteral("'"), QStringLiteral(":"), QStringLiteral("\""), QStringLiteral("_")})
        db.AddEntry(QStringLiteral("x") + other + QStringLiteral("chat") + other + QStringLiteral("y"),
                    QStringLiteral("1"), QStringLiteral("m"));
    db.Search(QStringLiteral("chat"), true, false, false);
    QStringList expected;
    for (QChar c : separators)
        expected << QStringLiteral("x") + c + QStringLiteral("chat") + c + QStringLiteral("y");
    // Results follow list order, which here is the order of the separators. The four entries with
    // other marks were added after them and must be absent.
    EXPECT_EQ(resultWords(db), expected);
}

TEST(TXDatabase, AllDirectionsSearchStopsAt228)
{
    TXDatabase db;
    // Direction 0 alone holds more matches than the limit, so a search of both directions ends
    // before it reaches the matching meaning in direction 1.
    for (int i = 0; i < 300; ++i)
        db.AddEntry(QStringLiteral("mot %1").arg(i), QStringLiteral("1"), QStringLiteral("Wort"));
    db.SetDirection(true);
    db.AddEntry(QStringLiteral("Wort"), QStringLiteral("1"), QStringLiteral("mot"));
    db.Search(QStringLiteral("mot"), true, false, true);
    EXPECT_EQ(db.Results.size(), 228) << "stops in the middle of direction 0";
    db.SetDirection(false);
    db.Search(QStringLiteral("mot"), true, false, false);
    EXPECT_EQ(db.Results.size(), 300) << "one direction has no limit";
}

TEST(TXDatabase, RandomEntryEndsWhenNothingQualifies)
{
    {
        TXDatabase empty;
        EXPECT_FALSE(empty.RandomEntry(true)) << "an empty direction has nothing to draw";
    }
    // A fixed seed keeps the draws the same from run to run.
    test::SeededRandom random(7);
    TXDatabase db;
    // Called with false, RandomEntry passes over the types 5, 6 and 8, so nothing here qualifies.
    // Drawing again until an entry fits would not end on such a list; it has to notice and return
    // false.
    fill(db, {{"a", 5, "x"}, {"b", 6, "x"}, {"c", 8, "x"}});
    // Set to 1 so that a failed draw that fell back to the first entry would show.
    db.Current[0] = 1;
    EXPECT_FALSE(db.RandomEntry(false));
    EXPECT_EQ(db.Current[0], 1);
    EXPECT_TRUE(db.RandomEntry(true));
    db.AddEntry(QStringLiteral("d"), QStringLiteral("2"), QStringLiteral("x"));
    // The type 2 entry at index 3 is the only one that qualifies, so twenty draws in a row must
    // end there.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(db.RandomEntry(false));
        EXPECT_EQ(db.Current[0], 3);
    }
}

TEST(TXDatabase, EditingAndDirection)
{
    test::ScriptedUi ui;
    TXDatabase db;
    int changes = 0;
    db.OnChange = [&](TXDatabase *) { ++changes; };
    db.SetDirection(false);
    EXPECT_EQ(changes, 0) << "already French-German";
    db.SetDirection(true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(db.DirectionName(), QStringLiteral("Deutsch-Französisch"));
    // On an empty direction there is no entry to be complete. EntryComplete answers false and
    // tells the user itself, so a caller should not add a message of its own.
    EXPECT_FALSE(db.EntryComplete());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Der aktuelle Eintrag ist nicht vollständig!")});

    fill(db, {{"a", 1, "x"}, {"b", 1, "y"}, {"b", 1, "z"}});
    // Puts a pointer to the third entry into Results, the very entry DeleteCurrent removes next.
    // If Results were not emptied, that pointer would dangle.
    db.Search(QStringLiteral("z"), false, false, false);
    ASSERT_EQ(db.Results.size(), 1);
    // With the last of three entries deleted, position 2 would lie one past the end, so Current
    // has to drop to 1.
    db.Current[1] = 2;
    db.DeleteCurrent();
    EXPECT_EQ(db.Current[1], 1);
    EXPECT_TRUE(db.Results.isEmpty()) << "no pointer to the deleted entry stays behind";
    EXPECT_EQ(db.GetVokabel(-2), QStringLiteral("a"));
    EXPECT_EQ(db.GetVokabel(-3), QStringLiteral("b")) << "the last entry has none after it";
    db.First();
    EXPECT_EQ(db.GetVokabel(-2), QStringLiteral("a")) << "the first has none before it";
    EXPECT_EQ(db.GetVokabel(-3), QStringLiteral("b"));
    db.Next();
    // Takes the meanings along with the word, because a word may occur more than once, as "b" did
    // above.
    db.GoToEntry(QStringLiteral("b"), QStringLiteral("y"));
    EXPECT_EQ(db.Current[1], 1);
    db.InsertNew();
    EXPECT_EQ(db.GetVokabel(-1), QString());
    EXPECT_EQ(db.GetWortart(-1), 1);
    // An index out of range gives 1, the type a new entry has, whereas GetWortart of TVocLib gives
    // 0.
    EXPECT_EQ(db.GetWortart(99), 1);
    db.Sort();
    // The entry from InsertNew still has an empty word, which sorts before the others.
    EXPECT_EQ(words(db, 1), (QStringList{"", "a", "b"}));
    // DeleteAll marks the selected direction as modified and must not touch the flag of the other.
    db.DeleteAll();
    EXPECT_EQ(db.Count(), 0);
    EXPECT_TRUE(db.Modified[1]);
    EXPECT_FALSE(db.Modified[0]);
}

TEST(TXDatabase, SaveWithDialogAnswers)
{
    test::TempFolder tmp;
    // The question names the file and why it could not be written.
    const QString failed =
        QStringLiteral(
            "Das Wörterbuch Französisch-Deutsch konnte nicht gespeichert werden. \nDie Datei %1 kann "
            "nicht geschrieben werden: Der Ordner existiert nicht.\nSoll es an einem anderen Ort "
            "gespeichert werden?\n\nAchtung: Bei Nein gehen alle Veränderungen verloren.")
            .arg(tmp.nativePath(QStringLiteral("x/f_d.qor")));
    const QString saved = QStringLiteral("Das Wörterbuch Französisch-Deutsch wurde erfolgreich gespeichert.");
    struct Case
    {
        const char *name;
        // The folder x does not exist, so the rows that name it fail on the first attempt to
        // write.
        QString fileName;
        // Answers to message boxes, in the order they are asked. The dialogs field does the same
        // for the save dialog, where std::nullopt is a cancel. A cancel leads back to the failure
        // question, so that row needs two message answers.
        QList<int> answers;
        QList<std::optional<QString>> dialogs;
        // Empty when nothing may be written. The name "neu" typed in the dialog comes back as
        // "neu.qor", as the extension is added to it.
        QString written;
        QStringList messages;
    } cases[] = {
        {"own file",
         tmp.path(QStringLiteral("f_d.qor")),
         {},
         {},
         tmp.path(QStringLiteral("f_d.qor")),
         {saved}},
        {"any extension is written compressed",
         tmp.path(QStringLiteral("f_d.txt")),
         {},
         {},
         tmp.path(QStringLiteral("f_d.txt")),
         {saved}},
        {"failure, No", tmp.path(QStringLiteral("x\\f_d.qor")), {IDNO}, {}, QString(), {failed}},
        {"failure, elsewhere",
         tmp.path(QStringLiteral("x\\f_d.qor")),
         {IDYES},
         {tmp.path(QStringLiteral("neu"))},
         tmp.path(QStringLiteral("neu.qor")),
         {failed, saved}},
        {"cancel asks again",
         tmp.path(QStringLiteral("x\\f_d.qor")),
         {IDYES, IDNO},
         {std::nullopt},
         QString(),
         {failed, failed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each row, so that neither messages nor unused answers run over into the
        // next one.
        test::ScriptedUi ui;
        for (int a : c.answers)
            ui.answerMessage(a);
        for (const auto &d : c.dialogs)
            ui.answerSave(d);
        TXDatabase db;
        db.AddEntry(QStringLiteral("chat"), QStringLiteral("1"), QStringLiteral("Katze"));
        db.FileName[0] = c.fileName;
        db.SaveWithDialog();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        for (const auto &m : ui.messages()) {
            if (m.text == saved) {
                EXPECT_EQ(m.flags, MB_ICONINFORMATION) << "a success is information";
            }
        }
        // Name and flag have to agree: after a success SavedName is the file really written, even
        // one chosen in the dialog, and Modified is cleared. After a No, SavedName stays empty and
        // Modified stays set.
        EXPECT_EQ(db.SavedName[0], c.written);
        EXPECT_EQ(db.Modified[0], c.written.isEmpty()) << "a successful save clears the flag";
        if (!c.written.isEmpty()) {
            EXPECT_EQ(db.FileName[0], c.written);
            TXDatabase back;
            // Reads the file back through the normal load, which also shows that compressed data
            // under a .txt name is understood.
            back.LoadFromFile(c.written);
            EXPECT_EQ(back.GetVokabel(0), QStringLiteral("chat"));
        }
        if (!c.dialogs.isEmpty()) {
            EXPECT_EQ(ui.fileDialogs()[0].title, QStringLiteral("Wörterbuch Französisch-Deutsch speichern"));
            EXPECT_EQ(ui.fileDialogs()[0].filter, QStringLiteral("QOR Wörterbücher (*.qor)|*.qor"));
        }
    }

    test::ScriptedUi ui;
    TXDatabase db;
    // Both directions have a file name, but only German-French receives an entry. The later check
    // that a.qor does not exist depends on this.
    db.FileName = {tmp.path(QStringLiteral("a.qor")), tmp.path(QStringLiteral("b.qor"))};
    db.SetDirection(true);
    db.AddEntry(QStringLiteral("Katze"), QStringLiteral("1"), QStringLiteral("chat"));
    ui.answerMessage(IDNO);
    db.SaveIfModified();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral(
                  "Das Wörterbuch wurde verändert. Sollen diese Veränderungen gespeichert werden?")});
    EXPECT_EQ(ui.messages()[0].flags, 36);
    ui.clear();
    // After the yes the caller may hold the save back (it told why): nothing is written.
    int held = 0;
    // The callback runs after the question and before anything is written. Returning false calls
    // the save off: SaveIfModified returns false as well, and the modified flag stays set so that
    // the question can come up again.
    EXPECT_FALSE(db.SaveIfModified([&] {
        ++held;
        return false;
    }));
    EXPECT_EQ(held, 1);
    EXPECT_EQ(ui.messageTexts().size(), 1) << "the question only";
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("b.qor"))));
    EXPECT_TRUE(db.Modified[1]);
    ui.clear();
    EXPECT_TRUE(db.SaveIfModified([&] {
        ++held;
        return true;
    }));
    EXPECT_EQ(held, 2);
    EXPECT_EQ(ui.messageTexts().size(), 2) << "the question, then the German-French save";
    // Saving must leave the selected direction as the user had it.
    EXPECT_EQ(db.Direction, 1);
    EXPECT_TRUE(path::fileExists(tmp.path(QStringLiteral("b.qor"))));
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("a.qor"))))
        << "the unmodified direction is not written";
    // This is a global variable, so it is set back right after the call; otherwise it would carry
    // over into later tests of the same process. Modified[0] is set as well, because silence
    // proves something only when there is a change to ask about.
    ReadOnlyMode = true;
    db.Modified[0] = true;
    ui.clear();
    db.SaveIfModified();
    ReadOnlyMode = false;
    EXPECT_TRUE(ui.messages().isEmpty());
}

// A word equal to an existing one goes behind it, so "b" put into a, b, c lands at index 2.
// InsertSorted returns the index, makes the new entry current and reports one change.
TEST(TXDatabase, SortedInsertPutsTheWordInItsPlace)
{
    struct Case
    {
        const char *name;
        QStringList before;
        const char *word;
        int index;
    };
    const Case cases[] = {
        {"empty direction", {}, "chat", 0},          {"before the first", {"b", "c", "d"}, "a", 0},
        {"in the middle", {"a", "c", "d"}, "b", 1},  {"after an equal word", {"a", "b", "c"}, "b", 2},
        {"after the last", {"a", "b", "c"}, "z", 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXDatabase db;
        int changes = 0;
        // Installed before the AddEntry calls, so the count of 1 at the end also requires that
        // AddEntry itself reports no change.
        db.OnChange = [&](TXDatabase *) { ++changes; };
        for (const QString &w : c.before)
            db.AddEntry(w, QStringLiteral("1"), QStringLiteral("m"));
        // Cleared here so that the check of Modified below speaks for InsertSorted and not for the
        // entries added before.
        db.Modified = {false, false};
        EXPECT_EQ(db.InsertSorted(QString::fromUtf8(c.word), QStringLiteral("neu"), 3), c.index);
        QStringList expected = c.before;
        expected.insert(c.index, QString::fromUtf8(c.word));
        EXPECT_EQ(words(db, 0), expected);
        EXPECT_EQ(db.Current[0], c.index);
        EXPECT_EQ(db.GetBedeutung(-1), QStringLiteral("neu"));
        EXPECT_EQ(db.GetWortart(-1), 3);
        EXPECT_TRUE(db.Modified[0]);
        EXPECT_EQ(changes, 1);
        // A look-up by halves finds the new word and every word after it.
        for (const QString &w : expected)
            EXPECT_EQ(db.GetVokabel(db.IndexOf(w, -1)), w);
    }
}

// NeighbourWord gives an empty text beyond either end, where GetVokabel with -2 or -3 falls back
// to the current entry. That lets a caller tell that there is no neighbour.
TEST(TXDatabase, NeighbourWordsAreEmptyBeyondTheEnds)
{
    TXDatabase db;
    EXPECT_EQ(db.NeighbourWord(-1), QString()) << "an empty direction";
    fill(db, {{QStringLiteral("a"), 1, QStringLiteral("x")},
              {QStringLiteral("b"), 1, QStringLiteral("y")},
              {QStringLiteral("c"), 1, QStringLiteral("z")}});
    struct Case
    {
        int current;
        const char *before, *after;
    };
    for (const Case &c : {Case{0, "", "b"}, Case{1, "a", "c"}, Case{2, "b", ""}}) {
        db.Current[0] = c.current;
        // The argument is a step from the current entry: -1 for the entry before it, 1 for the one
        // after it.
        EXPECT_EQ(db.NeighbourWord(-1), QString::fromLatin1(c.before)) << "at " << c.current;
        EXPECT_EQ(db.NeighbourWord(1), QString::fromLatin1(c.after)) << "at " << c.current;
    }
}
