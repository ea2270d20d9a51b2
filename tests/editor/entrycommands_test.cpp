// The rules of the entry list apart from the window: moving between entries, the entry and order
// commands, search and go-to, over a small library and a list that selects as the real one does.
#include "coursedata/bibliothek.h"
#include "editor/entrycommands.h"
#include "tests/editor/fake_entry_list.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// "word=meaning" a foreign entry, "D:word=meaning" a German one, "word=meaning|context" with a
// first context; "" an empty entry. The trailing empty entry is added.
struct Fixture
{
    // Fills the library, closes it with the empty entry and clears Modified, so that a set flag in
    // a test stems from the command under test. The list needs its pointer to the commands before
    // anything selects a row, because SelectRow calls through it. The start position is then set
    // directly in list, library and LastNode; the three must agree, and going through SelectRow
    // would already run the rules for leaving an entry.
    explicit Fixture(const QStringList &entries, int current = 0)
    {
        lib.Clear(false);
        for (const QString &e : entries) {
            TVokabel v;
            QString text = e;
            if (text.startsWith(QStringLiteral("D:"))) {
                v.Deutsch = true;
                text = text.mid(2);
            }
            // The "=" parts the word from the rest, and "|" parts the first meaning from the first
            // context. "chat=Katze|Le chat dort." becomes word "chat", meaning "Katze" and context
            // "Le chat dort."; without a "|" the context is empty, and "arbre=" gives an entry
            // without a meaning, which counts as incomplete.
            v.Vokabel = text.section(u'=', 0, 0);
            const QString rest = text.section(u'=', 1);
            v.Bedeutung[0] = rest.section(u'|', 0, 0);
            v.Kontext[0] = rest.section(u'|', 1);
            lib.AddVokabel(v);
        }
        lib.AppendEmpty();
        lib.Modified = false;
        list.commands = &commands;
        commands.RefreshList();
        list.selected = current;
        lib.Current = current;
        commands.LastNode = current;
    }
    // The words in library order, the trailing one as "".
    QStringList words() const
    {
        QStringList w;
        for (const TVokabel &v : lib.Items)
            w << (v.Deutsch ? QStringLiteral("D:") : QString()) + v.Vokabel;
        return w;
    }

    ScriptedUi ui;
    FakeClock clock;
    TBibliothek lib;
    FakeList list;
    // Constructed from lib and list, so it has to stay declared below them: members are
    // initialised in the order of their declaration.
    EntryCommands commands{lib, list};
};

const QString Incomplete = QStringLiteral(u"Die aktuelle Vokabel ist leer oder unvollständig!\r"
                                          u"Bitte vervollständigen oder löschen Sie die Vokabel.");
const QString EndReached = QStringLiteral("Ende der Bibliothek erreicht!");

// The last of the three is German, which makes the trailing empty entry German too. That is why
// word lists built from these end in "D:" after a deletion or insertion, and why the entry added
// behind a completed last row is checked for the German side.
const QStringList Three = {QStringLiteral("chat=Katze"), QStringLiteral("chien=Hund"),
                           QStringLiteral("D:Haus=maison")};

} // namespace

// Library position, list selection and row count are compared after a single step, as they have to
// move together. The result of goRight tells whether it moved and here equals the absence of a
// message; the left end is silent, goLeft on row 0 just stays.
TEST(EntryCommands, GoingLeftAndRightFollowsTheRules)
{
    struct Case
    {
        const char *name;
        int current;
        bool completeLast; // the trailing entry is filled in first
        bool right;
        int expectCurrent;
        int expectRows;
        QString message;
    };
    const Case cases[] = {
        {"right in the middle", 1, false, true, 2, 4, {}},
        {"right from the third of three reaches the empty row", 2, false, true, 3, 4, {}},
        {"right on the empty last row: the end", 3, false, true, 3, 4, EndReached},
        {"right on a completed last row: a new empty entry", 3, true, true, 4, 5, {}},
        {"left in the middle", 2, false, false, 1, 4, {}},
        {"left on the first row stays", 0, false, false, 0, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Three, c.current);
        // The three words have the indexes 0 to 2, so 3 is the trailing entry. It needs a word and
        // a meaning to be complete; then going right appends entry 4 and brings the rows from 4 to
        // 5, where an empty last row gives the end message instead.
        if (c.completeLast) {
            f.lib.SetVokabel(3, QStringLiteral("porte"));
            f.lib.SetBedeutung(3, 0, QStringLiteral("Tür"));
        }
        if (c.right)
            EXPECT_EQ(f.commands.goRight(), c.message.isEmpty());
        else
            f.commands.goLeft();
        EXPECT_EQ(f.lib.Current, c.expectCurrent);
        EXPECT_EQ(f.list.selected, c.expectCurrent);
        EXPECT_EQ(f.list.rows, c.expectRows);
        EXPECT_EQ(f.lib.VocCount(true), c.expectRows) << "one row per entry";
        EXPECT_EQ(f.ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.completeLast) {
            EXPECT_TRUE(f.lib.GetDeutsch(4)) << "the new entry takes the side of the one before";
        }
    }
}

// SelectRow moves the selection first and calls RowChanged afterwards, so refusing to leave an
// entry means putting the selection back. In the first row the click takes it from 1 to 0, but the
// cleared word at 1 has the complete entry 2 behind it, and list, library and LastNode must all be
// at 1 again.
TEST(EntryCommands, AnIncompleteEntryFollowedByCompleteOnesCannotBeLeft)
{
    struct Case
    {
        const char *name;
        int current;
        int clearWordOf; // -1: nothing cleared
        int clickRow;
        int expectCurrent;
        bool message;
    };
    const Case cases[] = {
        {"the second cleared, the first clicked: back to the second", 1, 1, 0, 1, true},
        {"complete entries are left freely", 1, -1, 0, 0, false},
        {"the empty last entry may be left", 3, -1, 0, 0, false},
        {"the third cleared is followed by the empty one only", 2, 2, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Three, c.current);
        if (c.clearWordOf >= 0)
            f.lib.SetVokabel(c.clearWordOf, QString());
        const int shownBefore = f.list.shown;
        f.list.SelectRow(c.clickRow);
        EXPECT_EQ(f.lib.Current, c.expectCurrent);
        EXPECT_EQ(f.list.selected, c.expectCurrent) << "the selection follows the current entry";
        EXPECT_EQ(f.commands.LastNode, c.expectCurrent);
        EXPECT_GT(f.list.shown, shownBefore) << "the record panel shows the current entry";
        EXPECT_EQ(f.ui.messageTexts(), c.message ? QStringList{Incomplete} : QStringList());
    }
}

// The expected index follows from what moves: after a deletion it stays and names the entry that
// moved up, inserting before leaves it on the new empty entry, and inserting after raises it by
// one to reach that entry. The refused insertion before the trailing row leaves words and Modified
// as they were and shows no message, the result of EinVorX being the one sign of it.
TEST(EntryCommands, InsertAndDeleteAtTheEndsAndInTheMiddle)
{
    enum Op { Delete, InsertBefore, InsertAfter };
    struct Case
    {
        const char *name;
        int current;
        Op op;
        QStringList words; // afterwards, the trailing entry as ""
        int expectCurrent;
        bool modified;
    };
    const Case cases[] = {
        {"delete the first", 0, Delete, {"chien", "D:Haus", "D:"}, 0, true},
        {"delete in the middle", 1, Delete, {"chat", "D:Haus", "D:"}, 1, true},
        {"delete the last complete entry", 2, Delete, {"chat", "chien", "D:"}, 2, true},
        // The empty entry where new ones are typed comes back, and the index stays on a row.
        {"delete the trailing empty entry", 3, Delete, {"chat", "chien", "D:Haus", "D:"}, 3, true},
        {"insert before the first", 0, InsertBefore, {"", "chat", "chien", "D:Haus", "D:"}, 0, true},
        {"insert before the middle", 1, InsertBefore, {"chat", "", "chien", "D:Haus", "D:"}, 1, true},
        {"insert before the trailing entry is refused",
         3,
         InsertBefore,
         {"chat", "chien", "D:Haus", "D:"},
         3,
         false},
        {"insert after the first", 0, InsertAfter, {"chat", "", "chien", "D:Haus", "D:"}, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Three, c.current);
        switch (c.op) {
        case Delete:
            f.commands.DelVocX();
            break;
        case InsertBefore:
            EXPECT_EQ(f.commands.EinVorX(), c.modified);
            break;
        case InsertAfter:
            f.commands.EinNachX();
            break;
        }
        EXPECT_EQ(f.words(), c.words);
        EXPECT_EQ(f.lib.Current, c.expectCurrent);
        EXPECT_EQ(f.list.rows, int(c.words.size())) << "the list follows the library";
        EXPECT_LT(f.lib.Current, f.list.rows);
        EXPECT_EQ(f.lib.Modified, c.modified);
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

// The library starts with two items, "chat" and the trailing entry. The first deletion leaves the
// trailing one; the second deletes that as well and must get an empty entry back, because with no
// item left Current 0 would name no row.
TEST(EntryCommands, DeletingTheOnlyEntryLeavesAnEmptyOne)
{
    Fixture f({QStringLiteral("chat=Katze")}, 0);
    f.commands.DelVocX();
    f.commands.DelVocX();
    EXPECT_EQ(f.lib.Items.size(), 1);
    EXPECT_TRUE(f.lib.IsIncomplete(0));
    EXPECT_EQ(f.lib.Current, 0);
    EXPECT_EQ(f.list.rows, 1);
}

// The trailing entry stays out of the sorting and keeps its side. In the first row the last entry
// given is German, so "D:" ends the list; in the third the last one given is foreign, so the end
// stays "" although "D:Hund" now stands before it. A refused sort must leave order, Modified and
// status text untouched.
TEST(EntryCommands, SortingPutsForeignEntriesFirstEachGroupInOrder)
{
    struct Case
    {
        const char *name;
        QStringList entries;
        QStringList words; // afterwards
        bool modified;
        QString message;
    };
    const QString refused = QStringLiteral(u"Die Bibliothek enthält eine unvollständige Vokabel!\r"
                                           u"Bitte vervollständigen oder löschen Sie diese Vokabel.");
    const Case cases[] = {
        {"three German and two foreign",
         {"D:Zug=train", "maison=Haus", "D:Apfel=pomme", "chat=Katze", "D:Hund=chien"},
         {"chat", "maison", "D:Apfel", "D:Hund", "D:Zug", "D:"},
         true,
         {}},
        {"foreign only, case ignored",
         {"Zoo=Zoo", "arbre=Baum", "Chat=Katze"},
         {"arbre", "Chat", "Zoo", ""},
         true,
         {}},
        // Neither group needs sorting, but the exchanged order must still count as a change.
        {"one German before one foreign", {"D:Hund=chien", "chat=Katze"}, {"chat", "D:Hund", ""}, true, {}},
        {"an incomplete entry in the middle",
         {"zoo=Zoo", "arbre=", "chat=Katze"},
         {"zoo", "arbre", "chat", ""},
         false,
         refused},
        {"an empty library", {}, {""}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts on the second entry where there is one, so that index 0 after sorting shows a
        // move.
        Fixture f(c.entries, 1 < c.entries.size() ? 1 : 0);
        EXPECT_EQ(f.commands.SortX(), c.message.isEmpty());
        EXPECT_EQ(f.words(), c.words);
        EXPECT_EQ(f.lib.Modified, c.modified);
        EXPECT_EQ(f.ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.modified) {
            EXPECT_EQ(f.lib.Current, 0) << "the first entry is shown";
            // No test step advances the fake clock, so the measured time is 0 and the text can be
            // compared whole.
            EXPECT_EQ(f.list.sortStatus, QStringLiteral("Sortiert in 0 ms"));
        } else {
            EXPECT_EQ(f.list.sortStatus, QString());
        }
    }
}

// TurnX appends a turned copy of the entries behind the originals, "chat=Katze" giving the German
// "Katze", and goes to the first entry. TurnXAb does the same from the current entry on: at index
// 2 that is just "Haus", so one foreign "maison" is added and the position stays. The list must
// show the added rows in both cases.
TEST(EntryCommands, OrderCommandsKeepTheListInStep)
{
    struct Case
    {
        const char *name;
        void (EntryCommands::*command)();
        int current;
        QStringList words;
        int expectCurrent;
    };
    const Case cases[] = {
        {"turn from the start",
         &EntryCommands::TurnX,
         2,
         {"chat", "chien", "D:Haus", "D:Katze", "D:Hund", "maison", ""},
         0},
        {"turn from the current entry",
         &EntryCommands::TurnXAb,
         2,
         {"chat", "chien", "D:Haus", "maison", ""},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(Three, c.current);
        (f.commands.*c.command)();
        EXPECT_EQ(f.words(), c.words);
        EXPECT_EQ(f.lib.Current, c.expectCurrent);
        EXPECT_EQ(f.list.rows, int(c.words.size()));
    }
}

// Index 4 is the trailing row behind four words. Two of the three "chat=Katze" go, which leaves
// the indexes 0 to 2, so an unchanged index would name no row.
TEST(EntryCommands, RemovingDoublesMovesToTheFirstEntry)
{
    Fixture f({QStringLiteral("chat=Katze"), QStringLiteral("chien=Hund"), QStringLiteral("chat=Katze"),
               QStringLiteral("chat=Katze")},
              4);
    EXPECT_EQ(f.commands.DoublesX(), 2);
    EXPECT_EQ(f.words(), (QStringList{"chat", "chien", ""}));
    EXPECT_EQ(f.lib.Current, 0) << "the old index lay past the shortened list";
    EXPECT_EQ(f.list.rows, 3);
    EXPECT_EQ(f.list.caption, QStringLiteral(">>> 0 ms"));
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("2 doppelte Vokabeln wurden entfernt!")});
}

// The count in German, as information: nothing went wrong.
TEST(EntryCommands, RemovingDoublesTellsTheCountAsInformation)
{
    struct Case
    {
        const char *name;
        QStringList entries;
        QString message;
    } cases[] = {
        {"two", {"chat=Katze", "chat=Katze", "chat=Katze"}, "2 doppelte Vokabeln wurden entfernt!"},
        {"one", {"chat=Katze", "chat=Katze"}, "1 doppelte Vokabel wurde entfernt!"},
        {"none", {"chat=Katze", "chien=Hund"}, "0 doppelte Vokabeln wurden entfernt!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.entries, 0);
        f.commands.DoublesX();
        // Has to be fatal, since the lines below take the first message by its index.
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text, c.message);
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONINFORMATION);
    }
}

// A hit is told by entry, field, start and length; in these rows field 0 is the word, 1 the first
// meaning and 3 the first context. "t" runs through entry 0 in that order: start 3 in "chat", 2 in
// "Katze", then 6 and 11 in "Le chat dort.", so the first search and three repeats end at field 3,
// start 11.
TEST(EntryCommands, SearchFindsHitsInEveryFieldAndTellsAMiss)
{
    struct Case
    {
        const char *name;
        const char *text;
        bool caseSensitive;
        int searches; // F3 after the first
        int index, field, start;
        bool message;
    };
    const QStringList entries = {QStringLiteral("chat=Katze|Le chat dort."),
                                 QStringLiteral("chien=Hund|Et voilà."), QStringLiteral("ami=Freund")};
    const Case cases[] = {
        {"a word", "ami", false, 0, 2, 0, 0, false},
        {"a first meaning", "Hund", false, 0, 1, 1, 0, false},
        {"\"et\" without case finds \"Et\" in a context", "et", false, 0, 1, 3, 0, false},
        {"\"et\" with case finds nothing", "et", true, 0, -1, -1, -1, true},
        {"the next hit in the same context", "t", false, 3, 0, 3, 11, false},
        {"a miss", "Vogel", false, 0, -1, -1, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(entries, 0);
        f.commands.StartSearch(QString::fromUtf8(c.text), c.caseSensitive);
        for (int i = 0; i < c.searches; ++i)
            f.commands.WSuchen();
        EXPECT_EQ(f.ui.messageTexts(),
                  c.message ? QStringList{QStringLiteral("Suche blieb erfolglos!")} : QStringList());
        // A miss must leave the position alone, and -1 is the list's initial value, which shows
        // that no field was selected.
        if (c.index < 0) {
            EXPECT_EQ(f.lib.Current, 0);
            EXPECT_EQ(f.list.hitField, -1);
            continue;
        }
        EXPECT_EQ(f.lib.Current, c.index);
        EXPECT_EQ(f.list.hitField, c.field);
        EXPECT_EQ(f.list.hitStart, c.start);
        // Counts bytes while the hit counts characters; the two agree because the texts found here
        // are plain ASCII.
        EXPECT_EQ(f.list.hitLength, int(qstrlen(c.text)));
    }
}

// Numbers count from 1, so "3" goes to index 2. "5" is refused although the list has five rows,
// because the trailing empty entry is not counted. Text is compared with the beginnings of the
// words in library order, without regard to case: "ha" stops at "Hameau" on index 2, ahead of
// "habiter" on 3. The empty text fits the beginning of any word and so gives index 0.
TEST(EntryCommands, GoToTakesANumberOrTheBeginningOfAWord)
{
    struct Case
    {
        const char *name;
        const char *text;
        int expectCurrent; // from entry 1
        bool found;
    };
    const QStringList entries = {QStringLiteral("chat=Katze"), QStringLiteral("chien=Hund"),
                                 QStringLiteral("Hameau=Dorf"), QStringLiteral("habiter=wohnen")};
    const Case cases[] = {
        {"a number", "3", 2, true},
        {"the last number", "4", 3, true},
        {"0 does nothing", "0", 1, false},
        {"beyond the count does nothing", "5", 1, false},
        {"a negative number does nothing", "-2", 1, false},
        {"\"ha\" finds the first word beginning with Ha", "ha", 2, true},
        {"no word begins so", "xyz", 1, false},
        {"an empty text goes to the first entry", "", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting on 1 keeps "does nothing" apart from "goes to the first entry".
        Fixture f(entries, 1);
        EXPECT_EQ(f.commands.GoToText(QString::fromUtf8(c.text)), c.found);
        EXPECT_EQ(f.lib.Current, c.expectCurrent);
        EXPECT_TRUE(f.ui.messages().isEmpty());
    }
}
