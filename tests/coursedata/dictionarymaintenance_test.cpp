// The dictionary window's maintenance commands: import from four text files, meaning checks and
// duplicate removal.
#include "coursedata/xdatabase.h"
#include "platform/uiservices.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// "word|type|meanings" per entry.
QStringList entries(const TXDatabase &db, int direction)
{
    QStringList out;
    // The list keeps the order of the entries in the database, so a comparison with it checks
    // their order as well as their content.
    for (const auto &e : db.Entries[size_t(direction)])
        out << QStringLiteral("%1|%2|%3").arg(e->Vokabel).arg(e->Wortart).arg(e->Bedeutung);
    return out;
}

// Fills the direction that is current in db, so a test that needs both directions sets
// db.Direction between two calls. Each line needs both separators: "x|1|" gives an entry without
// meanings, while a line with fewer than three fields would index past the end of f.
void fill(TXDatabase &db, const QStringList &lines)
{
    for (const QString &line : lines) {
        const QStringList f = line.split(u'|');
        db.AddEntry(f[0], f[1], f[2]);
    }
    // Adding entries must not count as a change here: the tests read these flags afterwards to see
    // whether the command itself marked the dictionary as modified.
    db.Modified = {false, false};
}

// The digit is the direction (1 for Entries[0], 2 for Entries[1]). An "a" file holds type, tab and
// word, the "b" file the meanings on the same line: "1\tchat" in a1 and "Katze; Kater" in b1
// become "chat|1|Katze; Kater". The contents are raw bytes, so a case can choose its own encoding
// and line ends.
struct ImportFiles
{
    QByteArray a1, b1, a2, b2;
};

// The prefix may be empty or contain a folder; it is simply put before the four fixed name
// endings.
void writeImport(const test::TempFolder &tmp, const QString &prefix, const ImportFiles &f)
{
    tmp.write(prefix + "1a.txt", f.a1);
    tmp.write(prefix + "1b.txt", f.b1);
    tmp.write(prefix + "2a.txt", f.a2);
    tmp.write(prefix + "2b.txt", f.b2);
}

} // namespace

// A faulty line ends the reading of its own direction only: with "1\tchat", "1", "3\tgrand" the
// entry chat stays, grand is never reached, and the other direction is still imported. When one
// file of a pair is longer, its surplus lines are dropped without a message. Types outside 1 to 8
// become 1, as the 9 and the 0 in the trimming case show.
TEST(TXDatabaseImport, BothDirectionsFromFourFiles)
{
    const ImportFiles good = {"1\tchat\r\n2\tmanger\r\n", "Katze; Kater\r\nessen\r\n", "1\tKatze\r\n",
                              "chat (m)\r\n"};
    struct Case
    {
        const char *name;
        ImportFiles files;
        QStringList direction0, direction1;
        // The length of this list is also the number of fault messages expected. The two boxes
        // differ where both directions fail: the first has MB_ICONEXCLAMATION, the second
        // MB_OKCANCEL.
        QList<int> faultFlags; // flags of each "Fehler beim Import"
    } cases[] = {
        {"both directions", good, {"chat|1|Katze; Kater", "manger|2|essen"}, {"Katze|1|chat (m)"}, {}},
        {"a line of its type only",
         {"1\tchat\r\n1\r\n3\tgrand\r\n", "Katze\r\nx\r\ngroß\r\n", good.a2, good.b2},
         {"chat|1|Katze"},
         {"Katze|1|chat (m)"},
         {MB_ICONEXCLAMATION}},
        {"a blank for the tab",
         {"1 chat\r\n", "Katze\r\n", "1\tKatze\r\n2 x\r\n", "chat\r\ny\r\n"},
         {},
         {"Katze|1|chat"},
         {MB_ICONEXCLAMATION, MB_OKCANCEL}},
        {"an empty line",
         {"1\tchat\r\n\r\n2\tmanger\r\n", "Katze\r\n\r\nessen\r\n", good.a2, good.b2},
         {"chat|1|Katze"},
         {"Katze|1|chat (m)"},
         {MB_ICONEXCLAMATION}},
        {"extra lines of the longer file ignored",
         {"1\tchat\r\n2\tmanger\r\n", "Katze\r\n", good.a2, good.b2},
         {"chat|1|Katze"},
         {"Katze|1|chat (m)"},
         {}},
        {"words and meanings trimmed, a type outside 1..8",
         {"9\t chat \n0\tchien", " Katze \nHund", "", ""},
         {"chat|1|Katze", "chien|1|Hund"},
         {},
         {}},
        {"Windows-1252",
         {"1\t\x9C"
          "uf\r\n",
          "Ei\r\n", "1\tEi\r\n",
          "\x9C"
          "uf\r\n"},
         {"œuf|1|Ei"},
         {"Ei|1|œuf"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        writeImport(tmp, QStringLiteral("wb"), c.files);
        test::ScriptedUi ui;
        // Picking the last of the four files is enough, since the names of the other three follow
        // from it.
        ui.answerOpen({tmp.path(QStringLiteral("wb2b.txt"))});
        TXDatabase db;
        // Both directions start with an old entry, which must be gone afterwards even where the
        // import brings nothing in its place. Direction is left at 1 to show that the import,
        // which fills both directions, does not change it for the user.
        fill(db, {"alt|1|old"});
        db.Direction = 1;
        fill(db, {"alt|1|old"});
        db.FileName = {QStringLiteral("a.qor"), QStringLiteral("b.qor")};
        db.ImportText();

        EXPECT_EQ(entries(db, 0), c.direction0);
        EXPECT_EQ(entries(db, 1), c.direction1);
        EXPECT_EQ(db.Direction, 1);
        // Both flags were cleared by fill, so the import has set them, also for a direction that
        // ends up empty, such as direction 0 in the case with a blank for the tab.
        EXPECT_TRUE(db.Modified[0] && db.Modified[1]);
        EXPECT_EQ(db.FileName[0], QStringLiteral("a.qor"));
        ASSERT_EQ(ui.fileDialogs().size(), 1);
        EXPECT_EQ(ui.fileDialogs()[0].fileName, QStringLiteral("*.txt"));
        // The question comes before any fault message, and the closing message appears even after
        // faults.
        QStringList expected{QStringLiteral("Importieren des Wörterbuchs löscht das aktuelle!")};
        for (int i = 0; i < c.faultFlags.size(); ++i)
            expected << QStringLiteral("Fehler beim Import");
        expected << QStringLiteral("Dateien wurden importiert.");
        EXPECT_EQ(ui.messageTexts(), expected);
        EXPECT_EQ(ui.messages()[0].flags, MB_OKCANCEL);
        // Message 0 is the question, so the fault messages start at index 1.
        for (int i = 0; i < c.faultFlags.size(); ++i)
            EXPECT_EQ(ui.messages()[i + 1].flags, c.faultFlags[i]);
    }
}

// The four files are looked for before the question is asked: where they are missing, the only
// message says so and the scripted answer is not used. File names match whatever their case, and a
// dot in a folder name must not be mistaken for the one before the extension.
TEST(TXDatabaseImport, FindingTheFilesAndLeavingEarly)
{
    const ImportFiles files = {"1\tchat\r\n", "Katze\r\n", "1\tKatze\r\n", "chat\r\n"};
    struct Case
    {
        const char *name;
        QString prefix; // where the four files are
        QString chosen; // the file picked in the dialog ("" cancels)
        int answer;     // to the question
        QStringList messages;
        bool imported;
    } cases[] = {
        {"the first file",
         QStringLiteral("wb"),
         QStringLiteral("wb1a.txt"),
         IDOK,
         {"Importieren des Wörterbuchs löscht das aktuelle!", "Dateien wurden importiert."},
         true},
        {"file names in other case",
         QStringLiteral("WB"),
         QStringLiteral("wb1A.TXT"),
         IDOK,
         {"Importieren des Wörterbuchs löscht das aktuelle!", "Dateien wurden importiert."},
         true},
        {"a folder with a dot",
         QStringLiteral("wörter.buch\\wb"),
         QStringLiteral("wörter.buch\\wb2a.txt"),
         IDOK,
         {"Importieren des Wörterbuchs löscht das aktuelle!", "Dateien wurden importiert."},
         true},
        {"no prefix",
         QString(),
         QStringLiteral("1b.txt"),
         IDOK,
         {"Importieren des Wörterbuchs löscht das aktuelle!", "Dateien wurden importiert."},
         true},
        {"another prefix",
         QStringLiteral("wb"),
         QStringLiteral("xy1a.txt"),
         IDOK,
         {"Zu importierende Dateien wurden nicht gefunden!"},
         false},
        {"a dot too early for a prefix",
         QStringLiteral("wb"),
         QStringLiteral("a.txt"),
         IDOK,
         {"Zu importierende Dateien wurden nicht gefunden!"},
         false},
        {"cancelled question",
         QStringLiteral("wb"),
         QStringLiteral("wb1a.txt"),
         IDCANCEL,
         {"Importieren des Wörterbuchs löscht das aktuelle!"},
         false},
        {"cancelled dialog", QStringLiteral("wb"), QString(), IDOK, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        writeImport(tmp, c.prefix, files);
        // This file exists, so the case that picks it fails because "a" is too short to end in a
        // digit and a letter like "1a", not because the picked file is missing.
        tmp.write(QStringLiteral("a.txt"), "1\tx\r\n");
        test::ScriptedUi ui;
        // An empty list of files stands for a cancelled dialog.
        ui.answerOpen(c.chosen.isEmpty() ? QStringList() : QStringList{tmp.path(c.chosen)});
        ui.answerMessage(c.answer);
        TXDatabase db;
        fill(db, {"alt|1|old"});
        db.ImportText();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        if (c.imported) {
            EXPECT_EQ(entries(db, 0), QStringList{"chat|1|Katze"});
            EXPECT_EQ(entries(db, 1), QStringList{"Katze|1|chat"});
        } else {
            // Leaving early at any point must keep the old entry, the direction and the cleared
            // flag, so nothing may be deleted before the question is answered with OK.
            EXPECT_EQ(entries(db, 0), QStringList{"alt|1|old"});
            EXPECT_EQ(db.Direction, 0);
            EXPECT_FALSE(db.Modified[0]);
        }
    }
}

// Within an entry, brackets are checked before commas and commas before semicolons, wherever the
// faults stand: "Katze, [fam." reports the bracket although the comma comes first. Commas inside
// brackets are allowed.
TEST(TXDatabaseChecks, CheckMeaningsFindsTheFirstFault)
{
    const QString bracket = QStringLiteral("Defekte eckige Klammer in der Bedeutung entdeckt!");
    const QString comma = QStringLiteral("Verdächtiges Komma in der Bedeutung entdeckt!");
    // The same message also covers a blank before a semicolon and a semicolon at the end of the
    // meanings.
    const QString semicolon = QStringLiteral("Ein Leerzeichen fehlt nach einem Semikolon!");
    struct Case
    {
        const char *name;
        QString meanings;
        QString message; // empty: no fault
    } cases[] = {
        {"well formed", QStringLiteral("Katze [fam.]; Kater"), QString()},
        {"comma between meanings", QStringLiteral("Katze, Kater"), comma},
        {"comma inside brackets", QStringLiteral("Katze [fam., selten]; Kater"), QString()},
        {"semicolon before a letter", QStringLiteral("Katze;Kater"), semicolon},
        {"blank before a semicolon", QStringLiteral("Katze ; Kater"), semicolon},
        {"semicolon at the end", QStringLiteral("Katze;"), semicolon},
        {"brackets inside brackets", QStringLiteral("Katze [fam. [selten]]"), bracket},
        {"closing bracket alone", QStringLiteral("Katze ] Kater"), bracket},
        {"opening bracket alone", QStringLiteral("Katze [fam."), bracket},
        {"a second closing bracket", QStringLiteral("Katze [fam.] Kater]"), bracket},
        {"brackets before commas", QStringLiteral("Katze, [fam."), bracket},
        {"commas before semicolons", QStringLiteral("Katze;Kater, Mieze"), comma},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedUi ui;
        TXDatabase db;
        // The entry under test stands between two well-formed ones, so a Current of 1 can only
        // come from the check stopping at it.
        fill(db, {"a|1|gut; richtig", "b|1|" + c.meanings, "c|1|auch gut"});
        int changes = 0;
        // Set after fill, so that only changes made by the check are counted: one when it moves to
        // a faulty entry, none otherwise.
        db.OnChange = [&](TXDatabase *) { ++changes; };
        EXPECT_EQ(db.CheckMeanings(), !c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages().isEmpty());
            EXPECT_EQ(db.Current[0], 0);
            EXPECT_EQ(changes, 0);
        } else {
            EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
            EXPECT_EQ(ui.messages()[0].flags, MB_ICONEXCLAMATION);
            EXPECT_EQ(db.Current[0], 1);
            EXPECT_EQ(changes, 1);
        }
    }

    test::ScriptedUi ui;
    TXDatabase db;
    // Entry 0 has a suspicious comma, but the check starts at entry 1 and must report only the
    // missing blank in entry 2, without coming back to entry 0.
    fill(db, {"a|1|x, y", "b|1|gut", "c|1|u;v"});
    db.Current[0] = 1;
    EXPECT_TRUE(db.CheckMeanings()) << "from the current entry on";
    EXPECT_EQ(db.Current[0], 2);
    EXPECT_EQ(ui.messageTexts(), QStringList{semicolon});
}

// Neighbours with the same word and type are merged when the meanings of one, ignoring case, all
// occur in the other; the entry with fewer meanings goes, whichever side it is on. After a removal
// the walk moves on, so of three equal entries two remain after one run. It stops at a pair whose
// meanings differ, or whose meanings agree while the types do not. A single entry gives no message
// at all.
TEST(TXDatabaseChecks, FindDoublesAmongNeighbours)
{
    struct Case
    {
        const char *name;
        QStringList entries;
        QStringList left;
        QStringList messages;
        // Where the walk stops at a pair, this is the index of its second entry; where it runs to
        // the end, it is 0.
        int current;
    } cases[] = {
        {"the second's meanings in the first",
         {"x|1|A; B", "x|1|b"},
         {"x|1|A; B"},
         {"1 Einträge wurden automatisch entfernt."},
         0},
        {"the first's meanings in the second",
         {"x|1|B", "x|1|A; B"},
         {"x|1|A; B"},
         {"1 Einträge wurden automatisch entfernt."},
         0},
        {"one meaning differs behind a bare semicolon",
         {"x|1|Haus;Heim", "x|1|Haus;Reim"},
         {"x|1|Haus;Heim", "x|1|Haus;Reim"},
         {"0 Einträge wurden automatisch entfernt."},
         1},
        {"meanings of their own stop the walk",
         {"x|1|A", "x|1|B", "y|1|C", "y|1|C"},
         {"x|1|A", "x|1|B", "y|1|C", "y|1|C"},
         {"0 Einträge wurden automatisch entfernt."},
         1},
        {"same meanings, other types",
         {"x|1|A", "x|2|a"},
         {"x|1|A", "x|2|a"},
         {"Möglicher Fehler bei den Wortarten entdeckt.", "0 Einträge wurden automatisch entfernt."},
         1},
        {"other types and meanings",
         {"x|1|A", "x|2|B"},
         {"x|1|A", "x|2|B"},
         {"0 Einträge wurden automatisch entfernt."},
         0},
        {"the last pair",
         {"a|1|A", "b|1|B", "b|1|B"},
         {"a|1|A", "b|1|B"},
         {"1 Einträge wurden automatisch entfernt."},
         0},
        {"an entry without meanings",
         {"x|1|A", "x|1|"},
         {"x|1|A"},
         {"1 Einträge wurden automatisch entfernt."},
         0},
        {"words differing in case are no pair",
         {"x|1|A", "X|1|A"},
         {"x|1|A", "X|1|A"},
         {"0 Einträge wurden automatisch entfernt."},
         0},
        {"the entry moved up is compared on the right only",
         {"x|1|A", "x|1|A", "x|1|A", "y|1|B"},
         {"x|1|A", "x|1|A", "y|1|B"},
         {"1 Einträge wurden automatisch entfernt."},
         0},
        {"one entry", {"x|1|A"}, {"x|1|A"}, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedUi ui;
        TXDatabase db;
        fill(db, c.entries);
        // Results holds plain pointers to entries that db.Entries owns. The last entry is among
        // those removed in several cases, so its pointer would be left dangling if the removal did
        // not also update Results.
        db.Results.append(db.Entries[0].back().get());
        db.FindDoubles();
        EXPECT_EQ(entries(db, 0), c.left);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        // Only the case with differing types gives two messages, the warning before the count.
        if (ui.messages().size() == 2) {
            EXPECT_EQ(ui.messages()[0].flags, MB_ICONINFORMATION);
        }
        EXPECT_EQ(db.Current[0], c.current);
        EXPECT_EQ(db.Modified[0], c.left.size() < c.entries.size());
        // Only the addresses are compared, so a pointer to a deleted entry fails the test without
        // being dereferenced.
        for (const TXDBEintrag *e : db.Results)
            EXPECT_TRUE(std::any_of(db.Entries[0].begin(), db.Entries[0].end(), [e](const auto &kept) {
                return kept.get() == e;
            })) << "no result points to a deleted entry";
    }
}
