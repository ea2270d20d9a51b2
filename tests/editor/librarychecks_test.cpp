// The dictionary side of the editor apart from the window: look-up and copy from the dictionary, the
// three library checks over a small library and dictionary with scripted message boxes, and the
// random library.
#include "coursedata/bibliothek.h"
#include "coursedata/xdatabase.h"
#include "editor/dictionarycommands.h"
#include "editor/entrycommands.h"
#include "editor/librarychecks.h"
#include "editor/randomlibrary.h"
#include "editor/smalldialogs.h"
#include "tests/coursedata/scripted_random.h"
#include "tests/editor/fake_entry_list.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// The window as the commands see it: going to an entry makes it current, as the list does.
class FakeLink : public DictionaryLinkView
{
public:
    // Keeps a reference, so the library has to outlive the link; in Fixture it is declared above
    // it.
    explicit FakeLink(TBibliothek &library) : lib(library) {}
    void ShowEntry() override { ++shown; }
    void GoToEntry(int index) override { lib.Current = index; }
    void AlwaysLookupChanged(bool on) override { lookupTicks << on; }
    void CheckRunningChanged(bool running) override { runningChanges << running; }

    TBibliothek &lib;
    int shown = 0;
    // Each call is appended, so a test can see a value that was switched and later switched back,
    // which a plain flag would hide.
    QList<bool> lookupTicks;
    QList<bool> runningChanges;
};

struct Entry
{
    const char *word;
    // Counted from 0, while the type of a DictionaryEntry is one higher for the same class: 0 goes
    // with type 1, 2 with 3 and 4 with 5. A row that departs from this, such as 2 against type 1,
    // is a word class error that the checks have to find.
    int wordClass;
    const char *meaning0;
    const char *meaning1 = "";
    const char *context0 = "";
    bool german = false;
};

struct DictionaryEntry
{
    const char *word;
    int type;
    const char *meanings;
};

// A library of complete entries and the trailing empty one, and a French-German dictionary.
struct Fixture
{
    // Adds the entries and the trailing empty one, then fills the French-German half of the
    // dictionary; the other half stays empty. Dictionary rows may be given in any order, because
    // they are sorted once the last is in. The Modified flags are cleared at the end, as the
    // filling itself is not a change a test should see.
    Fixture(const QList<Entry> &entries, const QList<DictionaryEntry> &dictionary, int current = 0)
    {
        lib.Clear(false);
        for (const Entry &e : entries) {
            TVokabel v;
            v.Vokabel = QString::fromUtf8(e.word);
            v.Wortart = quint8(e.wordClass);
            v.Bedeutung = {QString::fromUtf8(e.meaning0), QString::fromUtf8(e.meaning1)};
            v.Kontext[0] = QString::fromUtf8(e.context0);
            v.Deutsch = e.german;
            lib.AddVokabel(v);
        }
        lib.AppendEmpty();
        lib.Current = current;
        for (const DictionaryEntry &d : dictionary)
            db.AddEntry(QString::fromUtf8(d.word), QString::number(d.type), QString::fromUtf8(d.meanings));
        db.Sort();
        db.Modified = {false, false};
        lib.Modified = false;
    }
    // Reads the French-German half in its stored order, so comparing the whole list also checks
    // the place of an added word.
    QStringList dictionaryWords() const
    {
        QStringList out;
        for (const auto &e : db.Entries[0])
            out << e->Vokabel;
        return out;
    }
    // The messages' first lines.
    QStringList firstLines() const
    {
        // A message's lines are parted by "\r"; the cut keeps the headline and drops what follows
        // it, such as the meanings concerned.
        QStringList out;
        for (const ScriptedUi::Message &m : ui.messages())
            out << m.text.section(u'\r', 0, 0);
        return out;
    }

    ScriptedUi ui;
    FakeClock clock;
    TBibliothek lib;
    TXDatabase db;
    FakeLink link{lib};
    // Built from lib, db and link, and checks in turn from dict, so the order of these members is
    // binding: each must exist before the one that takes it.
    DictionaryCommands dict{lib, db, link};
    LibraryChecks checks{dict};
};

const QList<DictionaryEntry> Animals = {
    {"chat", 1, "Katze"}, {"chien", 1, "Hund; Rüde"}, {"mot", 1, "Wort"}, {"souris", 1, "Maus"}};

// Each entry leads the full check to another outcome against Animals: "chat" agrees, "chien" lacks
// "Rüde", "maison" is unknown there and has just a "?", "oiseau" is missing with a meaning to
// offer, and "souris" has word class 2 where type 1 asks for 0.
const QList<Entry> Checked = {{"chat", 0, "Katze"},
                              {"chien", 0, "Hund"},
                              {"maison", 0, "?"},
                              {"oiseau", 0, "Vogel"},
                              {"souris", 2, "Maus"}};

} // namespace

// The direction is first set to the wrong half, so that the look-up has to turn it. Later the
// library goes back to the French entry while the dictionary still stands on the German half: with
// the option off an edit leaves it there, and switching the option on turns it at once.
TEST(DictionaryCommands, LookUpTurnsToTheEntrysSideAndFindsItsWord)
{
    Fixture f({{"chien", 0, "Hund"}, {"Hund", 0, "chien", "", "", true}}, Animals);
    f.db.SetDirection(true);
    f.dict.LookUp();
    EXPECT_FALSE(f.db.IsGermanFrench());
    EXPECT_EQ(f.db.GetVokabel(-1), QStringLiteral("chien"));
    f.lib.Current = 1;
    f.dict.LookUp();
    EXPECT_TRUE(f.db.IsGermanFrench()) << "a German entry looks in the German-French half";
    // Edits look up only while "Ständig nachschlagen" is on, and a word class needs a word.
    f.lib.Current = 0;
    f.dict.SetAlwaysLookup(false);
    f.dict.RecordEdited(false);
    EXPECT_TRUE(f.db.IsGermanFrench());
    f.dict.SetAlwaysLookup(true);
    EXPECT_FALSE(f.db.IsGermanFrench()) << "switching the option on looks up at once";
    EXPECT_EQ(f.link.lookupTicks, (QList<bool>{false, true}));
}

// An article or gender mark in the entry chooses the homograph of that gender, in the panel and for
// Ctrl+Y; a word that tells none takes the first of its word class.
TEST(DictionaryCommands, LookUpTakesTheHomographOfTheEntrysGender)
{
    const QList<DictionaryEntry> dictionary = {
        {"livre (f)", 1, "Pfund"},   {"livre (m)", 1, "Buch"},    {"roman", 3, "romanisch"},
        {"roman", 1, "Romanik"},     {"roman (m)", 1, "Roman"},   {"tennis (f)", 1, "Tennisschuh"},
        {"tennis (m)", 1, "Tennis"}, {"élève (m)", 1, "Schüler"}, {"élève (f)", 1, "Schülerin"}};
    struct Case
    {
        const char *word;
        int wordClass;
        const char *found;
        const char *copied; // meaning 0 after Ctrl+Y
    };
    // Taking the first homograph would give "livre (f)" for "(le) livre", so the article has to
    // decide. "(l')" tells no gender and "(mf)" names both, which leaves "élève (f)", the first of
    // its word class. "roman" with word class 2 goes to the type 3 entry, and the masculine
    // article prefers "roman (m)" to the unmarked "roman".
    const Case cases[] = {
        {"(le) livre", 0, "livre (m)", "Buch"},
        {"(la) livre", 0, "livre (f)", "Pfund"},
        {"le livre", 0, "livre (m)", "Buch"},
        {"livre (m)", 0, "livre (m)", "Buch"},
        {"(le) tennis", 0, "tennis (m)", "Tennis"},
        {"(le) roman", 0, "roman (m)", "Roman"},
        {"roman", 2, "roman", "romanisch"},
        {"(l')élève (f)", 0, "élève (f)", "Schülerin"},
        {"(l')élève (mf)", 0, "élève (f)", "Schülerin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        Fixture f({{c.word, c.wordClass, ""}}, dictionary);
        f.dict.LookUp();
        EXPECT_EQ(f.db.GetVokabel(-1), QString::fromUtf8(c.found));
        // Copies from the dictionary entry that LookUp made current, so the two calls belong in
        // this order.
        f.dict.CopyDBX();
        EXPECT_EQ(f.lib.GetBedeutung(0, 0), QString::fromUtf8(c.copied));
        EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
    }
}

// Three copies of one word run through the cycle without a question, because the word does not
// change and its context still belongs to it. The entry starts with word class 2 to show that
// copying replaces it with 0, the counterpart of type 1. The index -1 stands for the current
// entry, in the library as in the dictionary.
TEST(DictionaryCommands, CopyingAgainMovesTheSecondMeaning)
{
    Fixture f({{"chat", 2, "", "", "Le chat dort."}}, {{"chat", 1, "a; b; c"}, {"chien", 1, "Hund"}});
    f.dict.LookUp();
    const QList<std::pair<const char *, const char *>> cycle = {{"a", "b; c"}, {"a; b", "c"}, {"a", "b; c"}};
    for (int i = 0; i < cycle.size(); ++i) {
        f.dict.CopyDBX();
        EXPECT_EQ(f.lib.GetBedeutung(-1, 0), QString::fromUtf8(cycle[i].first)) << "copy " << i + 1;
        EXPECT_EQ(f.lib.GetBedeutung(-1, 1), QString::fromUtf8(cycle[i].second)) << "copy " << i + 1;
    }
    EXPECT_EQ(f.lib.GetWortart(-1), 0) << "the dictionary's word class";
    EXPECT_EQ(f.lib.GetKontext(-1, 0), QStringLiteral("Le chat dort.")) << "the word stayed: no question";
    EXPECT_TRUE(f.ui.messages().isEmpty());
    EXPECT_FALSE(f.dict.Busy);

    // An empty word takes the dictionary's; with contexts it asks, and No keeps them.
    f.lib.SetVokabel(-1, QString());
    // Moves from "chat" to "chien", whose word the emptied entry then takes over. The answer has
    // to be queued before the copy, because the question comes up inside that call; with No the
    // old context stays under the new word.
    f.db.Next();
    f.ui.answerMessage(IDNO);
    f.dict.CopyDBX();
    EXPECT_EQ(f.lib.GetVokabel(-1), QStringLiteral("chien"));
    EXPECT_EQ(f.firstLines(), QStringList{QStringLiteral(u"Auch Kontext(e) löschen?")});
    EXPECT_EQ(f.lib.GetKontext(-1, 0), QStringLiteral("Le chat dort."));
}

// The entry's own wording is kept where a meaning matches. For "(le) père" the dictionary has
// "Pater; Vater": "Pater" goes into the first field, and "(der) Vater", recognised in spite of its
// article, stands in the second in the library's form. Meanings the dictionary lacks go behind as
// well: "Meeressaum" comes first, "(das) Wasser; (das) Nass" follows. A refused copy gives a
// message and changes neither word, meanings nor word class.
TEST(DictionaryCommands, CopiesOnlyFromTheEntrysOwnWord)
{
    struct Case
    {
        const char *name;
        Entry entry;
        QList<DictionaryEntry> dictionary;
        const char *browseTo; // the dictionary entry made current, in the French-German half (or the first)
        bool germanHalf;
        QStringList messages;
        Entry after;
    };
    const QList<DictionaryEntry> words = {
        {"1 500 mètres (m)", 1, "1500-Meter-Lauf"}, {"père (m)", 1, "Pater; Vater"}, {"pied (m)", 1, "Fuß"}};
    const Case cases[] = {
        {"the library's form of the dictionary's word",
         {"(le) père", 0, "(der) Vater"},
         words,
         "père (m)",
         false,
         {},
         {"(le) père", 0, "Pater", "(der) Vater"}},
        {"another word: told, nothing changes",
         {"(le) père", 0, "(der) Vater"},
         words,
         "1 500 mètres (m)",
         false,
         {QStringLiteral(u"Die Vokabel „(le) père“ ist nicht im Wörterbuch Französisch-Deutsch.\rEs wurde "
                         u"nichts kopiert.")},
         {"(le) père", 0, "(der) Vater"}},
        {"a German entry finds its word among the meanings",
         {"(der) Vater", 0, "(le) père", "", "", true},
         words,
         "père (m)",
         false,
         {},
         {"(der) Vater", 0, "(le) père", "", "", true}},
        {"a German entry whose word the meanings lack",
         {"(der) Fuß", 0, "(le) pied", "", "", true},
         words,
         "père (m)",
         false,
         {QStringLiteral(u"Die Vokabel „(der) Fuß“ ist nicht im Wörterbuch Französisch-Deutsch.\rEs wurde "
                         u"nichts kopiert.")},
         {"(der) Fuß", 0, "(le) pied", "", "", true}},
        {"a homograph of another gender: told, nothing changes",
         {"(le) livre", 0, "(das) Buch"},
         {{"livre (f)", 1, "Pfund"}, {"livre (m)", 1, "Buch"}},
         "livre (f)",
         false,
         {QStringLiteral(u"„livre (f)“ im Wörterbuch Französisch-Deutsch hat ein anderes Geschlecht als die "
                         u"Vokabel „(le) livre“.\rEs wurde nichts kopiert.")},
         {"(le) livre", 0, "(das) Buch"}},
        {"the entry's meanings the dictionary lacks stay, behind the dictionary's",
         {"(l')eau", 0, "(das) Wasser", "(das) Nass"},
         {{"eau", 1, "Meeressaum"}},
         "eau",
         false,
         {},
         {"(l')eau", 0, "Meeressaum", "(das) Wasser; (das) Nass"}},
        {"an empty direction",
         {"(le) père", 0, "(der) Vater"},
         words,
         nullptr,
         true,
         {QStringLiteral(u"Das Wörterbuch Deutsch-Französisch ist leer: es gibt nichts zu kopieren.")},
         {"(le) père", 0, "(der) Vater"}},
        {"an incomplete dictionary entry",
         {"", 2, ""},
         {{"", 1, ""}},
         nullptr,
         false,
         {QStringLiteral(u"Der aktuelle Eintrag ist nicht vollständig!")},
         {"", 2, ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({c.entry}, c.dictionary);
        // Makes a chosen entry current without a look-up, which would go to the entry's own word
        // by itself. A null name leaves the dictionary where it stands; it is used where the half
        // is empty or holds one entry.
        if (c.browseTo)
            f.db.Current[0] = f.db.FindKey(QString::fromUtf8(c.browseTo), 1);
        // The fixture fills just the French-German half, so turning to the other one is enough to
        // meet an empty direction.
        f.db.SetDirection(c.germanHalf);
        f.dict.CopyDBX();
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        EXPECT_EQ(f.lib.GetVokabel(0), QString::fromUtf8(c.after.word));
        EXPECT_EQ(f.lib.GetBedeutung(0, 0), QString::fromUtf8(c.after.meaning0));
        EXPECT_EQ(f.lib.GetBedeutung(0, 1), QString::fromUtf8(c.after.meaning1));
        EXPECT_EQ(f.lib.GetWortart(0), c.after.wordClass);
        EXPECT_FALSE(f.dict.Busy);
    }
}

// The questions have no scripted answer and count as agreed to here: "Rüde" is taken into the
// second field and "oiseau" is added. "maison" causes no message, as its "?" is no meaning to
// offer. The check starts at entry 0 and stops at 4, where the word class of "souris" differs, so
// the closing "Kontrolle beendet." does not appear.
TEST(LibraryChecks, FullCheckAddsReconcilesCopiesAndStopsAtAWordClass)
{
    Fixture f(Checked, Animals);
    // Off beforehand, so that the check's switching it on can be seen further down.
    f.dict.SetAlwaysLookup(false);
    f.checks.Kontrollieren();
    EXPECT_EQ(f.firstLines(),
              (QStringList{QStringLiteral("Das Wörterbuch kennt folgende weitere Bedeutungen:"),
                           QStringLiteral("Diese Vokabel ist (noch) nicht im Wörterbuch!"),
                           QStringLiteral(u"Möglicher Fehler bei den Wortarten entdeckt.")}));
    EXPECT_EQ(f.ui.messages()[0].text,
              QStringLiteral(u"Das Wörterbuch kennt folgende weitere Bedeutungen:\r\r"
                             u">Rüde<\r\rSollen sie übernommen werden?"));
    EXPECT_EQ(f.lib.GetBedeutung(1, 1), QStringLiteral(u"Rüde")) << "the dictionary's further meaning";
    EXPECT_EQ(f.lib.GetVokabel(2), QStringLiteral("maison")) << "not turned into the next word, \"mot\"";
    EXPECT_EQ(f.lib.GetBedeutung(2, 0), QStringLiteral("?")) << "a word the dictionary lacks is passed over";
    EXPECT_EQ(f.dictionaryWords(),
              (QStringList{QStringLiteral("chat"), QStringLiteral("chien"), QStringLiteral("mot"),
                           QStringLiteral("oiseau"), QStringLiteral("souris")}))
        << "the new word in its place";
    // Inserting "oiseau" at 3 moves "souris" from 3 to 4; a position remembered from before the
    // insertion would be wrong.
    EXPECT_EQ(f.db.IndexOf(QStringLiteral("souris"), 1), 4) << "the words after it are still found";
    EXPECT_EQ(f.lib.Current, 4) << "the entry concerned stays current";
    EXPECT_TRUE(f.dict.AlwaysLookup()) << "the check switches the look-up on";
    EXPECT_FALSE(f.checks.CheckRunning());
    EXPECT_EQ(f.link.runningChanges, (QList<bool>{true, false}));
}

// The course writes "(la) famille", the dictionary "famille (f)": the same word, never added twice.
TEST(LibraryChecks, ChecksFindTheCoursesFormsAndAddNoDoubles)
{
    const QList<Entry> entries = {{"(la) famille", 0, "(die) Familie"},
                                  {"(le) père", 0, "(der) Vater"},
                                  {"(l')eau", 0, "(das) Wasser"}};
    const QList<DictionaryEntry> dictionary = {{"famille (f)", 1, "Familie"}, {"père (m)", 1, "Vater"}};
    // The added word keeps the library's form with its article and sorts before "famille (f)"; the
    // two words that were found keep the dictionary's form.
    const QStringList afterwards = {QStringLiteral("(l')eau"), QStringLiteral("famille (f)"),
                                    QStringLiteral("père (m)")};
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "XPress-Kontrolle" : "Bibliothek kontrollieren");
        Fixture f(entries, dictionary);
        // Missing words are added without a question, which leaves the closing line as the one
        // message of each run.
        f.dict.WBAutomatik = true;
        // The second run meets the "(l')eau" that the first one added and must find it, and the
        // list is compared after both. The start is set back to entry 0 because the full check
        // begins at the current entry.
        for (int run = 0; run < 2; ++run) {
            f.lib.Current = 0;
            quick ? f.checks.XPressCon() : f.checks.Kontrollieren();
        }
        EXPECT_EQ(f.ui.messageTexts(),
                  (QStringList{QStringLiteral("Kontrolle beendet."), QStringLiteral("Kontrolle beendet.")}))
            << "the articles of the meanings do not count either";
        EXPECT_EQ(f.dictionaryWords(), afterwards) << "only the missing word, once";
        EXPECT_EQ(f.lib.GetVokabel(0), QStringLiteral("(la) famille"));
        EXPECT_EQ(f.lib.GetBedeutung(1, 0), QStringLiteral("(der) Vater"));
    }
    // Asked to add a word the dictionary holds in another form, it adds nothing and looks it up.
    Fixture f(entries, dictionary);
    // The word class is part of what makes an entry the same: with 0 the word matches "famille
    // (f)" of type 1 and nothing is added, while with 2 the same word becomes a new entry, stored
    // in the form it was given.
    f.dict.AddToDictionary(QStringLiteral("(la) famille"), QStringLiteral("(die) Familie"), 0);
    EXPECT_EQ(f.dictionaryWords(), (QStringList{QStringLiteral("famille (f)"), QStringLiteral("père (m)")}));
    EXPECT_EQ(f.db.GetVokabel(-1), QStringLiteral("famille (f)"));
    f.dict.AddToDictionary(QStringLiteral("(la) famille"), QStringLiteral("familial"), 2);
    EXPECT_EQ(f.dictionaryWords().count(QStringLiteral("(la) famille")), 1)
        << "another word class is another entry";
}

// The rows stop the full check at different points, and the entry concerned has to be the current
// one afterwards. From 3 a No leaves "oiseau" out of the dictionary and the position at 3; in
// automatic mode the word goes in unasked and the check runs on to 4. Started at 4, it covers that
// entry alone and does not begin again at the top.
TEST(LibraryChecks, FullCheckEndsAbortsOrStopsAtANo)
{
    struct Case
    {
        const char *name;
        int start;
        QList<int> answers;
        bool automatic;
        bool abortAtFirstQuestion;
        QStringList messages;
        int current;
        bool wordAdded;
    };
    const QString ended = QStringLiteral("Kontrolle beendet.");
    const QString missing = QStringLiteral("Diese Vokabel ist (noch) nicht im Wörterbuch!");
    const Case cases[] = {
        {"started at the last complete entry: that one only",
         4,
         {},
         false,
         false,
         {QStringLiteral(u"Möglicher Fehler bei den Wortarten entdeckt.")},
         4,
         false},
        {"No to a missing word ends the check there", 3, {IDNO}, false, false, {missing}, 3, false},
        {"automatic: missing words without a question",
         3,
         {},
         true,
         false,
         {QStringLiteral(u"Möglicher Fehler bei den Wortarten entdeckt.")},
         4,
         true},
        {"Esc while a question is up",
         1,
         {IDYES, IDYES},
         false,
         true,
         {QStringLiteral("Das Wörterbuch kennt folgende weitere Bedeutungen:"),
          QStringLiteral("Kontrolle wurde abgebrochen.")},
         1,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<Entry> entries = Checked;
        entries[4].wordClass = 0; // the last entry agrees unless a case says otherwise
        // Word class 2 against type 1 makes "souris" the stopping point; the other rows end before
        // they reach it.
        if (c.start == 4 || c.automatic)
            entries[4].wordClass = 2;
        Fixture f(entries, Animals, c.start);
        f.dict.WBAutomatik = c.automatic;
        for (int a : c.answers)
            f.ui.answerMessage(a);
        // Calling the check from within its own message plays the part of Esc: while a check is
        // running, this call asks it to abort instead of starting a second one. The running check
        // notices it after the question is answered, so the next message tells of the abort and
        // entry 1 stays current.
        if (c.abortAtFirstQuestion)
            f.ui.onMessage = [&](const ScriptedUi::Message &) { f.checks.BibliothekKontrollieren(); };
        f.checks.Kontrollieren();
        f.ui.onMessage = nullptr;
        EXPECT_EQ(f.firstLines(), c.messages);
        EXPECT_EQ(f.lib.Current, c.current);
        EXPECT_EQ(f.dictionaryWords().contains(QStringLiteral("oiseau")), c.wordAdded);
        // Has to be down however the check ended; a request left over would carry into the next
        // one.
        EXPECT_FALSE(f.checks.AbortRequested);
    }
    // A check that ran through says so; a "?" of a word the dictionary knows is filled from it, not
    // offered to the dictionary as a meaning.
    Fixture f({{"chat", 0, "Katze"}, {"chien", 0, "?"}}, Animals);
    f.checks.Kontrollieren();
    EXPECT_EQ(f.firstLines(), QStringList{ended});
    EXPECT_EQ(f.lib.GetBedeutung(1, 0), QStringLiteral("Hund"));
    EXPECT_EQ(f.lib.GetBedeutung(1, 1), QStringLiteral(u"Rüde"));
    EXPECT_EQ(f.db.GetBedeutung(f.db.IndexOf(QStringLiteral("chien"), 1)), QStringLiteral(u"Hund; Rüde"));
}

// In the quick check a "?" passes whether or not the dictionary knows the word, and a run without
// a finding leaves the position where it was: still 0 in the first row, although two entries were
// gone through. A difference makes its entry current, as "chien" at 1 does by lacking "Rüde".
TEST(LibraryChecks, QuickCheckPassesOverUnknownMeaningsAndStopsAtTheFirstDifference)
{
    struct Case
    {
        const char *name;
        QList<Entry> entries;
        QStringList messages;
        int current;
    };
    const Case cases[] = {
        {"agreeing entries and a \"?\"",
         {{"chat", 0, "Katze"}, {"maison", 0, "?"}},
         {"Kontrolle beendet."},
         0},
        {"a \"?\" of a word the dictionary knows", {{"chien", 0, "?"}}, {"Kontrolle beendet."}, 0},
        {"other meanings",
         {{"chat", 0, "Katze"}, {"chien", 0, "Hund"}, {"souris", 0, "Maus"}},
         {"Diese Vokabel hat andere Bedeutungen als"},
         1},
        {"another word class", {{"souris", 2, "Maus"}}, {"Möglicher Fehler bei den Wortarten entdeckt."}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.entries, Animals);
        f.checks.XPressCon();
        EXPECT_EQ(f.firstLines(), c.messages);
        EXPECT_EQ(f.lib.Current, c.current);
        // With one entry given, index 1 is the trailing empty one, and its word must still be
        // empty.
        EXPECT_EQ(f.lib.GetVokabel(1),
                  c.entries.size() > 1 ? QString::fromUtf8(c.entries[1].word) : QString())
            << "the quick check changes no entry";
    }
    Fixture f({{"chien", 0, "Hund"}}, Animals);
    f.checks.XPressCon();
    // The library's meanings come first, the dictionary's second. The breaks are part of the
    // comparison: "\r" within the sentence, "\r\n" between the two lists.
    EXPECT_EQ(f.ui.messages()[0].text, QStringLiteral(u"Diese Vokabel hat andere Bedeutungen als\r"
                                                      u"der entsprechende Eintrag im Wörterbuch!\r\r"
                                                      u">Hund<\r\n>Hund; Rüde<"));
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION) << "the default flags";
}

// Aligning works through the entries until one cannot be settled, and repairs made before that
// stay. "grand, e" gets the dictionary's spelling and its context a closing bracket, "Chat" a
// small letter and "le chien" its gender mark, while "(der) Hund" is kept because it differs from
// "Hund" by the article alone. "vite" has word class 6 where type 3 asks for 2, so the run stops
// at index 3, which the message counts as Vokabel 4.
TEST(LibraryChecks, AligningMendsWordsContextsAndMeaningsUntilAnEntryDiffers)
{
    const QList<DictionaryEntry> dictionary = {
        {"chat", 1, "Katze"}, {"grand, -e", 3, "groß"}, {"le chien (m)", 1, "Hund"}, {"vite", 3, "schnell"}};
    Fixture f({{"grand, e", 2, "groß", "", "il est (grand( ici"},
               {"Chat", 0, "Katze"},
               {"le chien", 0, "(der) Hund"},
               {"vite", 6, "rasch"},
               {"chat", 0, "Katze"}},
              dictionary);
    f.checks.Kontexteabgleichen();
    EXPECT_EQ(f.lib.GetVokabel(0), QStringLiteral("grand, -e"));
    EXPECT_EQ(f.lib.GetKontext(0, 0), QStringLiteral("il est (grand) ici"));
    EXPECT_EQ(f.lib.GetBedeutung(0, 0), QStringLiteral(u"groß"));
    EXPECT_EQ(f.lib.GetVokabel(1), QStringLiteral("chat")) << "the dictionary's small letter";
    EXPECT_EQ(f.lib.GetBedeutung(1, 0), QStringLiteral("Katze"));
    EXPECT_EQ(f.lib.GetVokabel(2), QStringLiteral("le chien (m)"));
    EXPECT_EQ(f.lib.GetBedeutung(2, 0), QStringLiteral("(der) Hund")) << "the author's form";
    EXPECT_EQ(f.lib.GetWortart(2), 0);
    EXPECT_EQ(f.lib.Current, 3) << "the word classes differ: it stops there";
    EXPECT_EQ(f.lib.GetBedeutung(3, 0), QStringLiteral("rasch"));
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel 4 "
                                         u"„vite“.\rDie Wortart (Adverb) ist im "
                                         u"Wörterbuch eine andere (Adjektiv).")});

    // The dictionary lacks the meaning "x" too, yet the message is about the brackets: contexts
    // come before meanings. The second entry has the same wrong meaning and keeps it, since
    // nothing behind the stop is touched.
    Fixture broken({{"chat", 0, "x", "", "je (suis là"}, {"chat", 0, "x"}}, dictionary);
    broken.checks.Kontexteabgleichen();
    EXPECT_EQ(broken.lib.Current, 0) << "unbalanced brackets stop it";
    EXPECT_EQ(broken.lib.GetBedeutung(1, 0), QStringLiteral("x"));
    EXPECT_EQ(broken.ui.messageTexts(),
              QStringList{QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel 1 „chat“.\r"
                                         u"Kontext 1: „je (suis là“\rDie Lücke muss genau einmal in "
                                         u"[eckigen] oder (runden) Klammern stehen.")});
}

// Agreement goes by the look-up form, so "(la) famille" matches "famille (f)" and keeps its
// spelling. In the first row "(le) père" lacks "Pater", and this one addition is the "1 Vokabel"
// of the message. Having run through, the aligning rests on the last complete entry, index 2, and
// not on the empty one behind it.
TEST(LibraryChecks, AligningTakesTheCoursesFormsAndSaysWhereItStops)
{
    const QList<DictionaryEntry> dictionary = {
        {"famille (f)", 1, "Familie"}, {"père (m)", 1, "Pater; Vater"}, {"se lever", 5, "aufstehen"}};
    struct Case
    {
        const char *name;
        QList<Entry> entries;
        QStringList meanings0; // of each entry afterwards
        int current;
        QString message;
    };
    const Case cases[] = {
        {"square-bracket gaps, articles and gender marks agree",
         {{"(la) famille", 0, "(die) Familie", "", "Toute la [famille] est là."},
          {"(le) père", 0, "(der) Vater", "", "Mon [père] travaille."},
          {"se lever", 4, "aufstehen", "", "Je [me lève] tôt."}},
         {QStringLiteral("(die) Familie"), QStringLiteral("(der) Vater"), QStringLiteral("aufstehen")},
         2,
         QStringLiteral(u"Kontexte abgleichen: bis zur letzten Vokabel abgeglichen.\rBedeutungen aus dem "
                        u"Wörterbuch ergänzt bei 1 Vokabel.")},
        {"a word the dictionary lacks",
         {{"(la) famille", 0, "(die) Familie", "", "Toute la [famille] est là."},
          {"(l')eau", 0, "(das) Wasser", "", "L'[eau] est froide."},
          {"(le) père", 0, "(der) Vater"}},
         {QStringLiteral("(die) Familie"), QStringLiteral("(das) Wasser"), QStringLiteral("(der) Vater")},
         1,
         QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel 2 „(l')eau“.\rDiese Vokabel ist nicht "
                        u"im Wörterbuch Französisch-Deutsch.")},
        {"a square gap not closed",
         {{"(la) famille", 0, "(die) Familie", "", "Toute la [famille est là."}},
         {QStringLiteral("(die) Familie")},
         0,
         QStringLiteral(
             u"Kontexte abgleichen: angehalten bei Vokabel 1 „(la) famille“.\rKontext 1: „Toute la "
             u"[famille est là.“\rDie Lücke muss genau einmal in [eckigen] oder (runden) Klammern "
             u"stehen.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.entries, dictionary);
        f.checks.Kontexteabgleichen();
        QStringList meanings0;
        // Collects just the first meanings, which must stay as the author wrote them; the addition
        // to "(le) père" shows in the message's count instead.
        for (int i = 0; i < c.entries.size(); ++i)
            meanings0 << f.lib.GetBedeutung(i, 0);
        EXPECT_EQ(meanings0, c.meanings0);
        EXPECT_EQ(f.lib.GetVokabel(0), QString::fromUtf8(c.entries[0].word)) << "the author's spelling stays";
        EXPECT_EQ(f.lib.Current, c.current);
        EXPECT_EQ(f.ui.messageTexts(), QStringList{c.message});
    }
}

// The dictionary may add meanings to an entry; one it lacks stops the aligning at that entry, which
// keeps what the author wrote. Homographs go by the entry's gender.
TEST(LibraryChecks, AligningAddsTheDictionarysMeaningsButNeverDropsTheAuthors)
{
    // "Haus" stands twice under "maison (f)" to test the filter: "?" becomes "Haus", "Heim" goes
    // into the second field and the repeated "Haus" is dropped. For "(la) bière" the author's two
    // meanings match "Bier" and "Pils" apart from their articles, so "Sarg" is all that is added.
    const QList<DictionaryEntry> dictionary = {{"bière (f)", 1, "Bier; Pils; Sarg"},
                                               {"eau", 1, "Meeressaum"},
                                               {"livre (f)", 1, "Pfund"},
                                               {"livre (m)", 1, "Buch"},
                                               {"maison (f)", 1, "Haus; Heim; Haus"},
                                               {"père (m)", 1, "Pater; Vater"},
                                               {"tante (f)", 1, "Schwuchtel; Tante; Mutterschwester"},
                                               {"tennis (f)", 1, "Tennisschuh"}};
    // The count is appended to this closing line when an entry gained something, so a row with
    // plain "done" also states that nothing was added.
    const QString done = QStringLiteral(u"Kontexte abgleichen: bis zur letzten Vokabel abgeglichen.");
    const QString addedOne = QStringLiteral(u"\rBedeutungen aus dem Wörterbuch ergänzt bei 1 Vokabel.");
    struct Case
    {
        const char *name;
        Entry entry;
        // Both fields are compared, because a stop has to leave them exactly as given. One unknown
        // meaning is enough to stop: "(die) Tante" is known, "(die) Tantchen" and "Muhme" are not,
        // and the message names just those two.
        const char *meaning0, *meaning1; // afterwards
        QString message;
    };
    const Case cases[] = {
        {"the dictionary's further meanings go behind the author's",
         {"(la) tante", 0, "(die) Tante"},
         "(die) Tante",
         "Schwuchtel; Mutterschwester",
         done + addedOne},
        {"behind the author's further meanings",
         {"(la) bière", 0, "(das) Bier", "(das) Pils"},
         "(das) Bier",
         "(das) Pils; Sarg",
         done + addedOne},
        {"a meaning the dictionary lacks: told, nothing changes",
         {"(l')eau", 0, "(das) Wasser"},
         "(das) Wasser",
         "",
         QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel 1 „(l')eau“.\rDas Wörterbuch "
                        u"Französisch-Deutsch kennt die Bedeutung dieser Vokabel nicht: „(das) Wasser“.")},
        {"two it lacks",
         {"(la) tante", 0, "(die) Tante; (die) Tantchen", "Muhme"},
         "(die) Tante; (die) Tantchen",
         "Muhme",
         QStringLiteral(u"Kontexte abgleichen: angehalten bei Vokabel 1 „(la) tante“.\rDas Wörterbuch "
                        u"Französisch-Deutsch kennt die Bedeutungen dieser Vokabel nicht: „(die) Tantchen“, "
                        u"„Muhme“.")},
        {"nothing twice, in whatever form",
         {"(le) père", 0, "(der) Vater", "Pater"},
         "(der) Vater",
         "Pater",
         done},
        {"nothing twice from the dictionary either; \"?\" is filled",
         {"(la) maison", 0, "?"},
         "Haus",
         "Heim",
         done + addedOne},
        {"the homograph of the article's gender", {"(le) livre", 0, "(das) Buch"}, "(das) Buch", "", done},
        {"only a homograph of another gender",
         {"(le) tennis", 0, "(das) Tennis"},
         "(das) Tennis",
         "",
         QStringLiteral(
             u"Kontexte abgleichen: angehalten bei Vokabel 1 „(le) tennis“.\rDas Wörterbuch "
             u"Französisch-Deutsch hat dieses Wort nur mit einem anderen Geschlecht: „tennis (f)“.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({c.entry}, dictionary);
        f.checks.Kontexteabgleichen();
        EXPECT_EQ(f.lib.GetVokabel(0), QString::fromUtf8(c.entry.word));
        EXPECT_EQ(f.lib.GetBedeutung(0, 0), QString::fromUtf8(c.meaning0));
        EXPECT_EQ(f.lib.GetBedeutung(0, 1), QString::fromUtf8(c.meaning1));
        EXPECT_EQ(f.ui.messageTexts(), QStringList{c.message});
        EXPECT_TRUE(f.dictionaryWords().size() == dictionary.size()) << "the dictionary is left alone";
    }
}

// The draws come from a script, so the outcome is fixed. With "chat" and "chien" in turn, 40 draws
// give 20 of each, which shows that a word may be drawn repeatedly; sorted, "chat" stands at 0 and
// "chien" at 39. Where the dictionary has no usable entry, the library keeps its trailing empty
// entry and a message says why.
TEST(RandomLibrary, DrawsTheAskedNumberAndRestoresTheLookUp)
{
    struct Case
    {
        const char *name;
        QList<DictionaryEntry> dictionary;
        int size;
        bool idioms;
        bool filled;
        int entries;
        QStringList messages;
    };
    const Case cases[] = {
        {"40 draws", {{"chat", 1, "Katze"}, {"chien", 1, "Hund"}}, 40, false, true, 40, {}},
        {"every other entry drawn has no meaning: drawn again",
         {{"chat", 1, "Katze"}, {"chat noir", 1, ""}, {"chien", 1, "Hund"}},
         40,
         false,
         true,
         40,
         {}},
        {"an empty dictionary",
         {},
         40,
         true,
         false,
         0,
         {QStringLiteral(u"Das Wörterbuch Französisch-Deutsch enthält keine Einträge, aus denen eine "
                         u"Zufallsbibliothek erzeugt werden kann.")}},
        {"no entry has meanings",
         {{"chat noir", 1, ""}},
         40,
         true,
         false,
         0,
         {QStringLiteral(u"Das Wörterbuch Französisch-Deutsch enthält keine Einträge, aus denen eine "
                         u"Zufallsbibliothek erzeugt werden kann.")}},
        {"only idioms while none are wanted",
         {{"faire la fête", 5, "feiern"}},
         40,
         false,
         false,
         0,
         {QStringLiteral(u"Das Wörterbuch Französisch-Deutsch enthält keine Einträge, aus denen eine "
                         u"Zufallsbibliothek erzeugt werden kann.")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f({}, c.dictionary);
        // Per draw: the direction (0: French-German), then the entry, each entry in turn.
        QList<int> draws;
        // At least 1, so that the script is not empty for an empty dictionary either.
        const int spread = qMax(int(c.dictionary.size()), 1);
        // Size times spread pairs leave room for entries that are drawn again. With three
        // dictionary entries, one of them without a meaning, two draws in three count, so the 40
        // entries are complete after 60 of the 120 pairs.
        for (int i = 0; i < c.size * spread; ++i)
            draws << 0 << i % spread;
        ScriptedRandom random(draws);
        FakeList list;
        EntryCommands entries(f.lib, list);
        list.commands = &entries;
        // Needs the pointer set just above: a row selected during the refresh is passed on through
        // it.
        entries.RefreshList();
        RandomLibraryChoice choice;
        choice.Size = c.size;
        choice.Percent = 100; // every draw French-German
        choice.Idioms = c.idioms;
        choice.Sorted = true;
        EXPECT_EQ(fillRandomLibrary(choice, f.dict, entries), c.filled);
        EXPECT_EQ(f.lib.VocCount(false), c.entries);
        EXPECT_EQ(f.lib.VocCount(true), c.entries + 1) << "and the trailing empty one";
        EXPECT_TRUE(f.lib.IsIncomplete(f.lib.VocCount(true) - 1));
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        EXPECT_TRUE(f.dict.AlwaysLookup()) << "restored";
        EXPECT_EQ(f.link.lookupTicks.value(0), false) << "off during the run";
        if (c.filled) {
            EXPECT_EQ(f.lib.GetVokabel(0), QStringLiteral("chat")) << "sorted";
            EXPECT_EQ(f.lib.GetVokabel(c.entries - 1), QStringLiteral("chien"));
            EXPECT_FALSE(f.lib.GetDeutsch(0));
        }
    }
}
