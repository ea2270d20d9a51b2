// The editor's operations on a whole library.
#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "coursedata/res.h"
#include "platform/uiservices.h"
#include "tests/coursedata/scripted_random.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/vocabulary.h"

#include <QCoreApplication>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

using qor::test::vok;

namespace {

// A library of the given entries and the trailing empty one, not modified.
void fill(TBibliothek &lib, const QList<TVokabel> &entries)
{
    // Replaces whatever the list held. The extra empty entry at the end is the one the editor's
    // list ends with, so an entry list of n gives n + 1 items. The flag is cleared last, which
    // lets a test see whether the operation it calls sets it. Current is left alone, so tests that
    // depend on it set it after this call.
    lib.Items = entries;
    lib.Items.append(TVokabel());
    lib.Modified = false;
}

// Includes the trailing empty entry, so expected lists end in "" wherever that entry must survive.
// Only the words are compared; meanings and flags need checks of their own.
QStringList words(const TBibliothek &lib)
{
    QStringList w;
    for (const TVokabel &v : lib.Items)
        w << v.Vokabel;
    return w;
}

// Stands in as the logged-in user for as long as the object lives: the constructor registers it
// and the destructor sets the current user back to null. Two of them must not overlap, because the
// first one destroyed would unregister the other.
class FakeUser : public CurrentUser
{
public:
    FakeUser() { setCurrentUser(this); }
    ~FakeUser() override { setCurrentUser(nullptr); }
    bool IsLoggedIn() const override { return true; }
    // A word without a stored score gives 0, since QMap::value falls back to a default int. The
    // side and the last argument play no part in the lookup.
    int WordScore(const QString &Word, bool, int) override { return scores.value(Word); }
    QMap<QString, int> scores;
};

// Runs a function when the event loop delivers its posted event: what the window does while a
// long operation lets pending messages run.
class PendingAction : public QObject
{
public:
    explicit PendingAction(std::function<void()> action) : m_action(std::move(action))
    {
        // Qt takes ownership of the posted event and deletes it after delivery. Nothing runs here
        // yet: the action waits until events are processed, so the object must still be alive
        // then. If it is destroyed first, Qt discards the event.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    bool event(QEvent *e) override
    {
        // Other event types go to QObject, so the action runs only for the event posted by the
        // constructor.
        if (e->type() != QEvent::User)
            return QObject::event(e);
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

} // namespace

TEST(TBibliothek, DeleteCurrentAndInsertBefore)
{
    // The entry b lacks a meaning and so counts as incomplete. With the trailing entry the list
    // has indexes 0 to 3.
    const QList<TVokabel> entries = {vok("a", "1"), vok("b", ""), vok("c", "3")};
    struct Case
    {
        const char *name;
        int current;
        bool inserted;
        QStringList words;
    } cases[] = {
        {"first entry", 0, true, {"", "a", "b", "c", ""}},
        {"on the trailing entry", 3, false, {"a", "b", "c", ""}},
        {"on an incomplete entry", 1, false, {"a", "b", "c", ""}},
        {"right after an incomplete entry", 2, false, {"a", "b", "c", ""}},
        {"beyond the list", 9, false, {"a", "b", "c", ""}},
    };
    // An insertion is refused where it would put a second blank beside an incomplete entry: at
    // index 1 (b itself), at 2 (b comes just before) and at 3 (the trailing entry). Index 9 lies
    // outside the list. A refused call leaves both the list and the Modified flag untouched.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        fill(lib, entries);
        lib.Current = c.current;
        EXPECT_EQ(lib.InsertBefore(), c.inserted);
        EXPECT_EQ(words(lib), c.words);
        EXPECT_EQ(lib.Modified, c.inserted);
        // Current does not follow the old entry, so after a successful insertion it points at the
        // new empty one.
        EXPECT_EQ(lib.Current, c.current);
    }

    TBibliothek lib;
    fill(lib, {vok("a", "1"), vok("b", "2")});
    lib.Current = 1;
    ASSERT_TRUE(lib.InsertBefore());
    EXPECT_EQ(words(lib), QStringList({"a", "", "b", ""})) << "the old entry moves down";

    // Index 3 is the trailing entry of a, "", b, "". DeleteCurrent does not protect it and does
    // not append a new one. Current stays 3, which is now one past the end of the three remaining
    // entries.
    lib.Current = 3;
    lib.DeleteCurrent();
    EXPECT_EQ(words(lib), QStringList({"a", "", "b"})) << "the trailing entry goes too";
    EXPECT_EQ(lib.Current, 3);
    // Cleared so that the last check sees the second call alone: with Current past the end it
    // removes nothing, yet it still sets the flag.
    lib.Modified = false;
    lib.DeleteCurrent();
    EXPECT_EQ(lib.VocCount(true), 3) << "nothing to delete there";
    EXPECT_TRUE(lib.Modified);
}

TEST(TBibliothek, ExchangeKeepsTheModifiedFlag)
{
    TBibliothek lib;
    fill(lib, {vok("a", "1"), vok("b", "2")});
    lib.Exchange(0, 1);
    // Index 7 is outside the three entries, so this call must leave the result of the first swap
    // alone. Neither call marks the library as modified, so a caller that wants the change noted
    // has to set the flag itself.
    lib.Exchange(0, 7);
    EXPECT_EQ(words(lib), QStringList({"b", "a", ""}));
    EXPECT_FALSE(lib.Modified);
}

TEST(TBibliothek, FirstIncompleteAndFindByPrefix)
{
    struct Case
    {
        const char *name;
        QList<TVokabel> entries;
        int result;
    } cases[] = {
        {"incomplete between complete ones", {vok("a", "1"), vok("b", ""), vok("c", "3")}, 1},
        {"two incomplete in a row", {vok("a", "1"), vok("b", ""), vok("", "x"), vok("d", "4")}, -1},
        {"only the trailing entry", {vok("a", "1"), vok("b", "2")}, -1},
        {"the first entry", {vok("", "1"), vok("b", "2")}, 0},
    };
    // An entry is incomplete when its word or its meaning 0 is missing. A result of -1 does not
    // prove that all entries before the trailing one are complete: two incomplete ones side by
    // side, at indexes 1 and 2, also give -1. The trailing entry itself is not reported.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        fill(lib, c.entries);
        EXPECT_EQ(lib.FirstIncomplete(), c.result);
    }

    TBibliothek lib;
    fill(lib, {vok("chat", "Katze"), vok("Élève", "Schüler"), vok("maison", "Haus"),
               vok("maisonnette", "Häuschen")});
    // Both maison (2) and maisonnette (3) begin with the prefix, and the lower index wins. Case is
    // ignored, also for accented letters, but é and e remain different letters.
    EXPECT_EQ(lib.FindByPrefix(QStringLiteral("MAI")), 2);
    EXPECT_EQ(lib.FindByPrefix(QStringLiteral("élè")), 1);
    EXPECT_EQ(lib.FindByPrefix(QStringLiteral("ele")), -1) << "accents count";
    EXPECT_EQ(lib.FindByPrefix(QStringLiteral("z")), -1);
}

TEST(TBibliothek, SortByWordClassAndMeaningsIgnoringCase)
{
    struct Case
    {
        const char *name;
        QList<TVokabel> entries;
        int first, last;
        QStringList order; // word and meanings of each entry
    } cases[] = {
        {"by word ignoring case",
         {vok("b", "1"), vok("A", "2"), vok("c", "3"), vok("a", "0")},
         0,
         3,
         {"a0", "A2", "b1", "c3"}},
        {"word class before the meanings", {vok("a", "a", 1), vok("a", "z", 0)}, 0, 1, {"az", "aa"}},
        {"meaning 1 last",
         {vok("a", "m", 0, false, "z"), vok("a", "m", 0, false, "b")},
         0,
         1,
         {"amb", "amz"}},
        {"German collation",
         {vok("Zug", "x"), vok("Äpfel", "x"), vok("Apfel", "x")},
         0,
         2,
         {"Apfelx", "Äpfelx", "Zugx"}},
        {"a range only",
         {vok("d", "x"), vok("c", "x"), vok("b", "x"), vok("a", "x")},
         1,
         2,
         {"dx", "bx", "cx", "ax"}},
        {"range beyond the list", {vok("b", "x"), vok("a", "x")}, -5, 99, {"ax", "bx"}},
    };
    // The keys apply in this order: word, word class, meaning 0, meaning 1. Both bounds are
    // inclusive, so 1 to 2 on d, c, b, a reorders only c and b. Bounds outside the list are cut to
    // it: -5 to 99 on two entries sorts 0 to 1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        // Assigned without fill, so there is no trailing entry here. Sort treats the entries in
        // its range alike and an empty one would be sorted with the rest.
        lib.Items = c.entries;
        lib.Sort(c.first, c.last);
        QStringList order;
        for (const TVokabel &v : lib.Items)
            order << v.Vokabel + v.Bedeutung[0] + v.Bedeutung[1];
        EXPECT_EQ(order, c.order);
        EXPECT_TRUE(lib.Modified);
    }

    TBibliothek many;
    many.Items.clear();
    // 7919 leaves 119 when divided by 300, and 119 shares no factor with 300, so the 300 words are
    // all different and well scrambled: w000, w119, w238, w057 and so on. The padding to three
    // digits makes alphabetical order equal to numerical order, which the check below relies on.
    for (int i = 0; i < 300; ++i)
        many.Items.append(vok(QStringLiteral("w%1").arg((i * 7919) % 300, 3, 10, QChar(u'0')), "m"));
    many.Sort(0, 299);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(many.Items[i].Vokabel, QStringLiteral("w%1").arg(i, 3, 10, QChar(u'0')));

    TBibliothek single;
    // A new library holds just the trailing entry, so the range has a single element.
    single.Sort(0, 0);
    EXPECT_TRUE(single.Modified) << "set even when there is nothing to sort";
}

TEST(TBibliothek, SearchNextThroughAllFields)
{
    TBibliothek lib;
    TVokabel full = vok("élève", "Schüler");
    full.Kontext[1] = QStringLiteral("Un Élève arrive.");
    fill(lib, {vok("chat", "Katze"), full, vok("chien", "Hund", 0, false, "Köter")});

    // Fields count from 0: the word, meaning 0, meaning 1, then the two contexts as 3 and 4.
    // Positions count from 1. For "e", Katze gives {0, 1, 5}, élève gives {1, 0, 5} and Schüler
    // gives {1, 1, 6}.
    struct Case
    {
        const char *name;
        QString text;
        bool caseSensitive;
        QList<QList<int>> hits; // index, field, position of successive searches; {} for a miss
    } cases[] = {
        {"accented letter also finds its capital",
         QStringLiteral("élè"),
         false,
         {{1, 0, 1}, {1, 4, 4}, {1, 0, 1}}},
        {"case-sensitive finds only the small letter", QStringLiteral("élè"), true, {{1, 0, 1}, {1, 0, 1}}},
        {"meaning 1", QStringLiteral("köter"), false, {{2, 2, 1}}},
        {"a single hit again and again", QStringLiteral("Hund"), true, {{2, 1, 1}, {2, 1, 1}}},
        {"successive hits", QStringLiteral("e"), true, {{0, 1, 5}, {1, 0, 5}, {1, 1, 6}}},
        {"nothing", QStringLiteral("xyz"), false, {{}}},
        {"empty text finds nothing", QString(), false, {{}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSearchResult r;
        r.Text = c.text;
        r.CaseSensitive = c.caseSensitive;
        // The same result object goes into each search, because its index and field tell
        // SearchNext where to go on. The search moves on field by field and wraps at the end of
        // the list, so a text that occurs in one field only is found there again.
        for (const QList<int> &hit : c.hits) {
            lib.SearchNext(r);
            EXPECT_EQ(r.Found, !hit.isEmpty());
            if (!hit.isEmpty()) {
                EXPECT_EQ(r.Index, hit[0]);
                EXPECT_EQ(r.Field, hit[1]);
                EXPECT_EQ(r.Position, hit[2]);
            }
        }
    }

    // A miss leaves the entry after the start, past the end when the start was the last one.
    TSearchResult r;
    r.Text = QStringLiteral("xyz");
    // The list has four entries, indexes 0 to 3. A miss that started at 1 leaves 2, and one that
    // started at 3 leaves 4, which is the size of the list and no valid index.
    r.Index = 1;
    r.Field = 2;
    lib.SearchNext(r);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Index, 2);
    r.Index = 3;
    lib.SearchNext(r);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Index, 4);
    r.Text = QStringLiteral("chat");
    lib.SearchNext(r);
    EXPECT_TRUE(r.Found) << "outside the list: the next search starts over";
    EXPECT_EQ(r.Index, 0);

    TBibliothek empty;
    // Removes the trailing entry as well. With no entry at all, a search that wraps around must
    // still come to an end.
    empty.Items.clear();
    TSearchResult none;
    none.Text = QStringLiteral("a");
    empty.SearchNext(none);
    EXPECT_FALSE(none.Found) << "an empty list ends the search";
}

TEST(TBibliothek, CountByLanguageLeavesTheTrailingEntryOut)
{
    TBibliothek lib;
    fill(lib, {vok("a", "1", 0, true), vok("b", "2"), vok("c", "3", 0, true)});
    // The trailing entry now counts as German too. If it were included, the first count would be 3
    // instead of 2.
    lib.Items.last().Deutsch = true;
    EXPECT_EQ(lib.CountByLanguage(true), 2);
    EXPECT_EQ(lib.CountByLanguage(false), 1);
}

TEST(TBibliothek, ChooseAlternativesFromTheLibraryThenTheBuiltInList)
{
    // The word classes matter: rouge and vert have class 2 and cannot serve a task of class 0. The
    // word chat is here to clash with the task's own word.
    QList<TVokabel> builtIn = {vok("rouge", "rot", 2), vok("pomme", "Apfel"), vok("poire", "Birne"),
                               vok("chat", "Kater"), vok("vert", "grün", 2)};
    int next = 0;
    TRes res([&](QString &line) {
        if (next >= builtIn.size() * 10)
            return false;
        const TVokabel &v = builtIn[next / 10];
        const int k = next++ % 10;
        line = k == 0                                 ? v.Vokabel
               : k == 1                               ? v.Bedeutung[0]
               : k == 7                               ? QString::number(v.Wortart)
               : k == 4 || k == 6 || k == 8 || k == 9 ? QStringLiteral("0")
                                                      : QString();
        return true;
    });
    // The global pointer refers to a local object, so it has to be set back to null before this
    // test ends.
    Res = &res;

    struct Case
    {
        const char *name;
        QList<TVokabel> entries;
        QStringList chosen; // words of Auswahl[1..5]
    } cases[] = {
        {"library first, clashes and other kinds left out",
         {vok("chat", "Katze"), vok("chien", "Hund"), vok("Katze", "chatte"), vok("grand", "groß", 2),
          vok("souris", "Maus"), vok("Hund", "x", 0, true), vok("cheval", "Pferd")},
         {"chien", "souris", "cheval", "pomme", "poire"}},
        {"only other kinds in the library",
         {vok("chat", "Katze"), vok("grand", "groß", 2)},
         {"pomme", "poire", "", "", ""}},
    };
    // For the task chat/Katze, the entry Katze/chatte is left out because its word is the task's
    // meaning, grand because of its class and Hund because it belongs to the other side. That
    // leaves three from the library, and pomme and poire fill slots 4 and 5. The second library
    // offers nothing suitable, so just those two are chosen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedRandom random({0});
        TBibliothek lib;
        fill(lib, c.entries);
        TVocAufgabe &t = lib.Aufgaben[7];
        t.Vokabel = c.entries[0];
        t.Auswahl[0] = c.entries[0];
        // An old choice in the last slot. In the second case only two candidates exist, so this
        // slot has to be emptied rather than keep its former entry.
        t.Auswahl[5] = vok("alt", "alt");
        lib.ChooseAlternatives(7);
        QStringList chosen;
        for (int k = 1; k < 6; ++k)
            chosen << t.Auswahl[size_t(k)].Vokabel;
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(t.Auswahl[0].Vokabel, c.entries[0].Vokabel);
    }

    // A random start wraps from the last entry to the first.
    test::ScriptedRandom random({2, 0});
    TBibliothek lib;
    fill(lib, {vok("a", "1"), vok("b", "2"), vok("c", "3"), vok("d", "4")});
    lib.Aufgaben[0].Vokabel = lib.Items[0];
    lib.Aufgaben[0].Auswahl[0] = lib.Items[0];
    lib.ChooseAlternatives(0);
    EXPECT_EQ(lib.Aufgaben[0].Auswahl[1].Vokabel, QStringLiteral("c"));
    EXPECT_EQ(lib.Aufgaben[0].Auswahl[2].Vokabel, QStringLiteral("d"));
    EXPECT_EQ(lib.Aufgaben[0].Auswahl[3].Vokabel, QStringLiteral("b"));
    EXPECT_EQ(lib.Aufgaben[0].Auswahl[4].Vokabel, QStringLiteral("pomme"));

    // Also ends the use of the local res. The next call fills slots 1 to 3 from the library again
    // and must clear the pomme left in slot 4.
    Res = nullptr;
    lib.ChooseAlternatives(0);
    EXPECT_TRUE(lib.Aufgaben[0].Auswahl[4].Vokabel.isEmpty()) << "without the built-in list";
    // Nothing is checked afterwards; the call just has to return for this slot number.
    lib.ChooseAlternatives(TBibliothek::TaskSlots);
}

TEST(TBibliothek, TurnAppendsTurnedCopies)
{
    // Every field that a turned copy must drop, swap or keep gets a value here, so that a field
    // handled wrongly shows up in the checks below.
    TVokabel first = vok("chat", "Katze", 0, false, "Kater");
    first.Kontext = {QStringLiteral("Le [chat]."), QStringLiteral("Un [chat].")};
    first.BedeutungAnzeigen = {true, true};
    first.Schwierigkeit = 3;
    first.Score = 40;
    const TVokabel second = vok("Hund", "chien", 0, true);

    TBibliothek lib;
    fill(lib, {first, second});
    // With true the whole list is turned, with false only the part from Current on. Each entry
    // yields one copy whose word is the old meaning 0 and whose meaning is the old word; Kater, as
    // meaning 1, is lost. Two entries, two copies and the trailing entry make 5.
    lib.Turn(true);
    ASSERT_EQ(lib.VocCount(true), 5);
    EXPECT_EQ(words(lib), QStringList({"chat", "Hund", "Katze", "chien", ""}));
    EXPECT_EQ(lib.Items[0], first) << "the turned entries stay as they were";
    const TVokabel &turned = lib.Items[2];
    EXPECT_EQ(turned.Bedeutung[0], QStringLiteral("chat"));
    EXPECT_TRUE(turned.Bedeutung[1].isEmpty());
    EXPECT_TRUE(turned.Kontext[0].isEmpty() && turned.Kontext[1].isEmpty());
    EXPECT_FALSE(turned.BedeutungAnzeigen[0] || turned.BedeutungAnzeigen[1]);
    EXPECT_TRUE(turned.Deutsch);
    EXPECT_EQ(turned.Schwierigkeit, 3);
    EXPECT_EQ(turned.Score, 40);
    // The side is flipped and not simply set: second was German, so its copy is not.
    EXPECT_FALSE(lib.Items[3].Deutsch);
    EXPECT_FALSE(lib.Items[4].Deutsch) << "the trailing entry follows the last one's side";
    EXPECT_TRUE(lib.Modified);

    struct Case
    {
        const char *name;
        int current;
        QStringList words;
    } cases[] = {
        {"from the current entry", 1, {"chat", "Hund", "chien", ""}},
        {"on the trailing entry", 2, {"chat", "Hund", ""}},
    };
    // Starting at index 1 copies Hund only. Starting on the trailing entry leaves nothing to copy,
    // yet the library still counts as modified.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek part;
        fill(part, {first, second});
        part.Current = c.current;
        part.Turn(false);
        EXPECT_EQ(words(part), c.words);
        EXPECT_TRUE(part.Modified);
    }

    TBibliothek empty;
    empty.Turn(true);
    EXPECT_EQ(empty.VocCount(true), 1) << "the trailing entry is kept";
}

TEST(TBibliothek, MixNeedsFourEntriesAndKeepsTheTrailingOneLast)
{
    TBibliothek three;
    fill(three, {vok("a", "1"), vok("b", "2"), vok("c", "3")});
    {
        test::ScriptedRandom random({0, 1});
        three.Mix();
        EXPECT_EQ(random.draws, 0);
    }
    EXPECT_EQ(words(three), QStringList({"a", "b", "c", ""}));
    EXPECT_FALSE(three.Modified);

    // The draws are used in pairs. (0,0) is thrown away and (1,2), (3,2), (1,0), (3,0) are
    // swapped, so four swaps take eight draws and the rejected pair two more. The indexes stay
    // within 0 to 3, which keeps the trailing entry at 4 in its place.
    test::ScriptedRandom random({0, 0, 1, 2, 3, 2, 1, 0, 3, 0});
    TBibliothek four;
    fill(four, {vok("a", "1"), vok("b", "2"), vok("c", "3"), vok("d", "4")});
    four.Mix();
    EXPECT_EQ(random.draws, 10) << "a pair of equal indexes is drawn again";
    // (1,2): a c b d; (3,2): a c d b; (1,0): c a d b; (3,0): b a d c
    EXPECT_EQ(words(four), QStringList({"b", "a", "d", "c", ""}));
    EXPECT_TRUE(four.Modified);
}

TEST(TBibliothek, RemoveDoubles)
{
    struct Case
    {
        const char *name;
        QList<TVokabel> entries;
        int removed;
        QStringList meanings; // meaning 0 of what stays
    } cases[] = {
        {"meanings in another order", {vok("a", "A; B"), vok("a", "B; A")}, 1, {"A; B", ""}},
        {"meanings spread over both fields",
         {vok("a", "A; B"), vok("a", "A", 0, false, "B")},
         0,
         {"A; B", "A", ""}},
        {"other order and case", {vok("a", "Haus; heim"), vok("a", "heim; HAUS")}, 1, {"Haus; heim", ""}},
        {"a comment makes the lengths differ",
         {vok("a", "Haus"), vok("a", "Haus [fam.]")},
         0,
         {"Haus", "Haus [fam.]", ""}},
        {"one meaning differs behind a bare semicolon",
         {vok("a", "Haus;Heim"), vok("a", "Haus;Reim")},
         0,
         {"Haus;Heim", "Haus;Reim", ""}},
        {"other word class", {vok("a", "A"), vok("a", "A", 1)}, 0, {"A", "A", ""}},
        {"other side", {vok("a", "A"), vok("a", "A", 0, true)}, 0, {"A", "A", ""}},
        {"word differs in case", {vok("a", "A"), vok("A", "A")}, 0, {"A", "A", ""}},
        {"three alike, not neighbours",
         {vok("a", "A"), vok("b", "B"), vok("a", "A"), vok("a", "A")},
         2,
         {"A", "B", ""}},
        {"an empty entry in the middle keeps the trailing one",
         {vok("a", "A"), vok("", ""), vok("b", "B")},
         1,
         {"A", "", "B", ""}},
    };
    // The first of several equal entries stays. Word, side and word class must match, the word
    // with its case; meanings are compared part by part within the same field, in any order and
    // ignoring case. In the last case the trailing entry duplicates the empty one in the middle
    // and is removed, which counts as 1. A new one is then appended, so the list still has four
    // entries.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        fill(lib, c.entries);
        EXPECT_EQ(lib.RemoveDoubles(true), c.removed);
        QStringList meanings;
        for (const TVokabel &v : lib.Items)
            meanings << v.Bedeutung[0];
        EXPECT_EQ(meanings, c.meanings);
        // Whatever was removed, the list has to end in an incomplete entry again.
        EXPECT_TRUE(lib.VocIncomplete(lib.Items.last()));
    }

    test::ScriptedUi ui;
    // Holds the trailing entry only, which is too few to compare. The argument decides whether the
    // user is told: false returns 0 silently, true returns 0 with the message.
    TBibliothek empty;
    EXPECT_EQ(empty.RemoveDoubles(false), 0);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(empty.RemoveDoubles(true), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Nicht genug Vokabeln!"));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONEXCLAMATION);
}

TEST(TBibliothek, LongRunsSurviveChangesMadeWhileMessagesRun)
{
    // The window may delete entries while an operation lets pending messages run.
    TBibliothek lib;
    fill(lib, {vok("a", "A"), vok("b", "B"), vok("a", "A"), vok("c", "C"), vok("b", "B")});
    // Of the six entries this leaves index 0 and the trailing one at 5. A size or index remembered
    // from before the messages ran would then point past the end, so the operation has to check
    // the list again after letting them run.
    PendingAction shrink([&] { lib.Items.remove(1, 4); });
    lib.RemoveDoubles(false);
    EXPECT_EQ(words(lib), QStringList({"a", ""}));

    TBibliothek turned;
    fill(turned, {vok("a", "A"), vok("b", "B"), vok("c", "C")});
    // Takes away even the trailing entry. Turn must cope with an empty list and still leave one
    // empty entry behind.
    PendingAction clear([&] { turned.Items.clear(); });
    turned.Turn(true);
    EXPECT_EQ(words(turned), QStringList{QString()});
}

TEST(TBibliothek, LastFiles)
{
    TBibliothek lib;
    EXPECT_EQ(lib.LastFiles, QStringList({"", "", "", ""}));
    // Each name goes to the front, so adding d first and a last gives a, b, c, d. The four empty
    // slots are pushed out one by one and the list keeps its length of four.
    for (const char *name : {"d.asc", "c.asc", "b.asc", "a.asc"})
        lib.AddLastFile(QString::fromLatin1(name));
    EXPECT_EQ(lib.LastFiles, QStringList({"a.asc", "b.asc", "c.asc", "d.asc"}));

    struct Case
    {
        const char *name;
        QString added;
        QStringList files;
    } cases[] = {
        {"from slot 2 to the front", QStringLiteral("C.ASC"), {"C.ASC", "a.asc", "b.asc", "d.asc"}},
        {"a new name pushes the last out", QStringLiteral("e.asc"), {"e.asc", "a.asc", "b.asc", "c.asc"}},
        {"the library's own name", QStringLiteral("*"), {"eigene.asc", "a.asc", "b.asc", "c.asc"}},
        {"empty changes nothing", QString(), {"a.asc", "b.asc", "c.asc", "d.asc"}},
    };
    // Each case works on a copy of the same four names. A known name is recognised regardless of
    // case, moves to the front and takes the new spelling, so C.ASC replaces c.asc and nothing
    // drops out. "*" stands for the library's own FileName.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek other;
        other.LastFiles = lib.LastFiles;
        other.FileName = QStringLiteral("eigene.asc");
        other.AddLastFile(c.added);
        EXPECT_EQ(other.LastFiles, c.files);
    }
    // Valid slots are 0 to 3; any other number gives an empty name instead of an access outside
    // the list.
    EXPECT_EQ(lib.GetLastFile(3), QStringLiteral("d.asc"));
    EXPECT_TRUE(lib.GetLastFile(4).isEmpty());
    EXPECT_TRUE(lib.GetLastFile(-1).isEmpty());
}

TEST(TBibliothek, ImportDelimitedText)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        QString structure;
        QString separator;
        QList<TVokabel> entries;
    };
    // The defaults are what Import gives an entry when a column is absent or its value unusable:
    // word class 0, difficulty 2 and not German.
    auto entry = [](const QString &word, const QString &m0, const QString &m1 = {}, quint8 wortart = 0,
                    quint8 schwierigkeit = 2, bool deutsch = false) {
        TVokabel v = vok(word, m0, wortart, deutsch, m1);
        v.Schwierigkeit = schwierigkeit;
        return v;
    };
    TVokabel withContexts = entry("chat", "Katze");
    withContexts.Kontext = {QStringLiteral("Le [chat]."), QStringLiteral("Un [chat].")};
    withContexts.BedeutungAnzeigen = {true, true};
    // Meaning columns after the first are joined with "; " into meaning 1. A lone \r ends a line
    // too. Word class 9 falls back to 0, and difficulties x and 7 fall back to 2. For the German
    // side "+", "-1" and "1" count as yes and "ja" as no. Blanks around a column name are ignored
    // but its case counts, so "bedeutung" is an unknown column and its field is skipped.
    const Case cases[] = {
        {"three meaning columns",
         "chat;Katze;Kater;Mieze\r\n",
         "Vokabel,Bedeutung,Bedeutung,Bedeutung",
         ";",
         {entry("chat", "Katze", "Kater; Mieze")}},
        {"empty word or meaning skipped",
         "chat\tKatze\n\tHund\nchien\t\n",
         "Vokabel,Bedeutung",
         "\t",
         {entry("chat", "Katze")}},
        {"word class and difficulty",
         "a;A;9;x\rb;B;3;4\r\n",
         "Vokabel,Bedeutung,Wortart,Schwierigkeit",
         ";",
         {entry("a", "A", {}, 0, 2), entry("b", "B", {}, 3, 4)}},
        {"out of range and no number",
         "a;A;x;7\n",
         "Vokabel,Bedeutung,Wortart,Schwierigkeit",
         ";",
         {entry("a", "A", {}, 0, 2)}},
        {"German side",
         "a;A;+\nb;B;-1\nc;C;1\nd;D;ja\n",
         "Vokabel,Bedeutung,Deutsch",
         ";",
         {entry("a", "A", {}, 0, 2, true), entry("b", "B", {}, 0, 2, true), entry("c", "C", {}, 0, 2, true),
          entry("d", "D")}},
        {"slash and comma become semicolons",
         "a;Haus / Heim , Bau\n",
         "Vokabel,Bedeutung",
         ";",
         {entry("a", "Haus; Heim; Bau")}},
        {"unknown column keeps the others in place",
         "x;chat;Katze\n",
         "Nummer,Vokabel,Bedeutung",
         ";",
         {entry("chat", "Katze")}},
        {"names compared exactly",
         "chat;Katze;Kater\n",
         "Vokabel, Bedeutung ,bedeutung",
         ";",
         {entry("chat", "Katze")}},
        {"two contexts, a third ignored",
         "chat;Katze;Le [chat].;Un [chat].;Trois\n",
         "Vokabel,Bedeutung,Kontext,Kontext,Kontext",
         ";",
         {withContexts}},
        {"more fields than columns",
         "chat;Katze;Kater\n",
         "Vokabel,Bedeutung",
         ";",
         {entry("chat", "Katze")}},
        {"Windows-1252",
         "\x9C"
         "uf;Ei\n",
         "Vokabel,Bedeutung",
         ";",
         {entry(QStringLiteral("œuf"), "Ei")}},
    };
    // Must exist before the imports, because the imported entries get their scores from the
    // current user.
    FakeUser user;
    user.scores[QStringLiteral("chat")] = 50;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        tmp.write(QStringLiteral("liste.txt"), c.text);
        test::ScriptedUi ui;
        TBibliothek lib;
        // The old entry and the old comment must both be gone after the import, which replaces the
        // library's contents and does not add to them.
        fill(lib, {vok("alt", "old")});
        lib.Comments << QStringLiteral("alt");
        lib.Import(tmp.path(QStringLiteral("liste.txt")), c.structure, c.separator);
        // Whole entries are compared, so the scores have to be filled in first: 50 for chat and 0
        // for every other word.
        QList<TVokabel> expected = c.entries;
        for (TVokabel &v : expected)
            v.Score = user.scores.value(v.Vokabel);
        expected.append(TVokabel());
        EXPECT_EQ(lib.Items, expected);
        EXPECT_TRUE(lib.Comments.isEmpty());
        EXPECT_EQ(lib.FileName, tmp.path(QStringLiteral("liste.txt")));
        EXPECT_FALSE(lib.Modified);
        EXPECT_TRUE(ui.messages().isEmpty());
    }
}

TEST(TBibliothek, ImportFailures)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("leer.txt"), QByteArray());
    tmp.makeFolder(QStringLiteral("ordner.txt"));
    struct Case
    {
        const char *name;
        QString file;
        QString message;
        bool named;
    } cases[] = {
        {"missing file", tmp.path(QStringLiteral("fehlt.txt")),
         QStringLiteral(
             "Datei konnte nicht gefunden werden!\nDie Datei %1 kann nicht gelesen werden: Die Datei "
             "existiert nicht.")
             .arg(tmp.nativePath(QStringLiteral("fehlt.txt"))),
         false},
        {"a folder", tmp.path(QStringLiteral("ordner.txt")),
         QStringLiteral("Fehler beim Öffnen!\nDie Datei %1 kann nicht gelesen werden: Das ist ein Ordner.")
             .arg(tmp.nativePath(QStringLiteral("ordner.txt"))),
         false},
        {"empty file", tmp.path(QStringLiteral("leer.txt")), QString(), true},
    };
    // The old entries are dropped in all three cases. If the file can't be read, the name is
    // cleared, the library counts as modified and one message appears. An empty file is a
    // successful import: its name is taken over, the flag is off and there is no message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::ScriptedUi ui;
        TBibliothek lib;
        fill(lib, {vok("alt", "old")});
        // A former name, so that the check below can tell a cleared name from one left over.
        lib.FileName = QStringLiteral("alt.asc");
        lib.Import(c.file, QStringLiteral("Vokabel,Bedeutung"), QStringLiteral(";"));
        EXPECT_EQ(lib.VocCount(true), 1) << "only the trailing entry";
        EXPECT_EQ(lib.VocCount(false), 0);
        EXPECT_EQ(lib.FileName, c.named ? c.file : QString());
        EXPECT_EQ(lib.Modified, !c.named);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages().isEmpty());
        } else {
            ASSERT_EQ(ui.messages().size(), 1);
            EXPECT_EQ(ui.messages()[0].text, c.message);
            EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
        }
    }
}

TEST(TBibliothek, DisplayTitleFitsInEightyCharacters)
{
    // The folders alone take 92 characters, so any file in them goes over the limit of 80.
    const QString longFolders =
        QStringLiteral("C:\\Dokumente und Einstellungen\\Anna Beispiel\\Eigene Dateien\\"
                       "Französisch\\Vokabeln\\Lektion 12\\");
    struct Case
    {
        const char *name;
        QString file;
        QString title;
    } cases[] = {
        {"no file", QString(), QStringLiteral("(Unbenannte Bibliothek)")},
        {"short path", QStringLiteral("C:\\Vokabeln\\Familie.asc"),
         QStringLiteral("C:\\Vokabeln\\Familie.asc")},
        {"long path, leading folders dropped", longFolders + QStringLiteral("Familie.asc"),
         QStringLiteral(
             "C:\\...\\Anna Beispiel\\Eigene Dateien\\Französisch\\Vokabeln\\Lektion 12\\Familie.asc")},
        {"long file name in a short folder",
         QStringLiteral("C:\\a\\") + QString(100, u'n') + QStringLiteral(".asc"),
         QStringLiteral("C:\\a\\") + QString(37, u'n') + QStringLiteral("...")},
        {"long file name in long folders", longFolders + QString(100, u'n') + QStringLiteral(".asc"),
         QStringLiteral("C:\\...\\Französisch\\Vokabeln\\Lektion 12\\") + QString(38, u'n') +
             QStringLiteral("...")},
        {"network path",
         QStringLiteral("\\\\server\\freigabe\\") + longFolders.mid(3) + QStringLiteral("Familie.asc"),
         QStringLiteral(
             "\\\\server\\...\\...\\Eigene Dateien\\Französisch\\Vokabeln\\Lektion 12\\Familie.asc")},
    };
    // With Familie.asc the full path has 103 characters; replacing the first folder by "..."
    // brings it to 79. A long file name is cut as well and loses its extension: 5 + 40 characters
    // in the short folder, 39 + 41 = 80 in the long ones. The network path keeps its server, and
    // two "..." take the place of the next three folders, which gives 75.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBibliothek lib;
        lib.FileName = c.file;
        const QString title = lib.DisplayTitle();
        EXPECT_EQ(title, c.title);
        EXPECT_LE(title.size(), 80);
    }
}

TEST(TBibliothek, CardTextsOfAnEntry)
{
    TBibliothek lib;
    fill(lib, {vok("la maison", "das Haus"), vok("le chat", "die Katze", 0, false, "der Kater")});
    // Current points to a filled entry, so a lookup that took -1 to mean the current one would
    // return "le chat" and fail the test.
    lib.Current = 1;
    struct Case
    {
        const char *name;
        int n;
        QString word, meanings;
    } cases[] = {
        {"one meaning", 0, "la maison", "das Haus"},
        {"two meanings", 1, "le chat", "die Katze; der Kater"},
        {"trailing entry", 2, "", ""},
        {"-1 is not the current entry", -1, "", ""},
        {"past the end", 3, "", ""},
        {"far below", -5, "", ""},
    };
    // Indexes 0 to 2 exist, the last being the trailing entry. Anything outside gives empty texts,
    // so a caller need not check the index first. Two meanings are joined with "; ", while a
    // single one gets no separator.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lib.GetVokabelText(c.n), c.word);
        EXPECT_EQ(lib.GetBedeutungen(c.n), c.meanings);
    }
}
