// The dictionary side of the editor over a started installation: the main window's dictionary
// panel with its look-ups, the dictionary window with its modes, menus and special-character keys,
// what it stores when it goes, and the lock on every other change while a library check runs.
#include "coursedata/bibliothek.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "editor/dictionarypanel.h"
#include "editor/librarychecks.h"
#include "editor/recordpanel.h"
#include "editor/veditor.h"
#include "editor/xwb.h"
#include "tests/editor/editor_fixture.h"
#include "trainer/common/programsettings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

TVokabel entry(const QString &word, const QString &meaning, int wordClass = 0)
{
    TVokabel v;
    v.Vokabel = word;
    v.Bedeutung[0] = meaning;
    v.Wortart = quint8(wordClass);
    return v;
}

// A started installation with the main window and the dictionary window over a library of two
// entries and a French-German dictionary of three.
struct DictionaryEditor : EditorFixture
{
    // The order counts: Database and Bibliothek are in use once start() has run, the dictionary
    // window is made over the filled and sorted dictionary, and then it is joined to the main
    // window. Change marks and recorded messages are cleared, so a test begins with unchanged
    // stores and no question on record.
    DictionaryEditor()
    {
        installCourse();
        EXPECT_TRUE(start());
        Database->SetDirection(false);
        // Two of the three entries; the third, "mot" = "Wort", comes with the installed course.
        // SetDirection(false) has chosen the French-German half, index 0, so they go there.
        Database->AddEntry(QStringLiteral("chat"), QStringLiteral("1"), QStringLiteral("Katze"));
        Database->AddEntry(QStringLiteral("ami"), QStringLiteral("1"), QStringLiteral("Freund"));
        Database->Sort();
        Database->Modified = {false, false};
        window = std::make_unique<TVEditor>();
        dictionaryWindow = new TXWb(*Database);
        window->SetDictionaryWindow(dictionaryWindow);
        Bibliothek->Items = {entry(QStringLiteral("mot"), QStringLiteral("Wort")),
                             entry(QStringLiteral("chat"), QStringLiteral("Katze"))};
        Bibliothek->AppendEmpty();
        window->RefreshList();
        // Going to 1 first makes the step to 0 a real change of entry, so the panels show "mot"
        // looked up.
        window->GoToEntry(1);
        window->GoToEntry(0);
        Bibliothek->Modified = false;
        ui.clear();
    }
    // The dictionary window goes before the main window and takes Database with it; clearing the
    // marks first keeps that from asking. The marks are written through Database, so a test that
    // deletes the window itself must leave a new dictionary behind. The window pointer is null
    // then, and delete does nothing with it.
    ~DictionaryEditor()
    {
        Database->Modified = {false, false};
        delete dictionaryWindow;
        window.reset();
    }

    std::unique_ptr<TVEditor> window;
    TXWb *dictionaryWindow = nullptr;
};

// Sends the two events Qt gives a widget for a key: the shortcut override, in which it can claim
// the key, then the press. They go straight to the target, and the press follows whether or not
// the override was accepted.
void sendKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent shortcut(QEvent::ShortcutOverride, key, modifiers);
    const bool claimed = QApplication::sendEvent(target, &shortcut) && shortcut.isAccepted();
    Q_UNUSED(claimed);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

} // namespace

// Follows the look-up in both directions: moving or typing in the record panel changes the current
// dictionary entry and the panel shows it, and an edit there goes back into the dictionary and on
// to the dictionary window.
TEST(EditorDictionaryPanel, ShowsTheLookedUpEntryAndWritesOnlyDifferences)
{
    DictionaryEditor f;
    TVEditor &w = *f.window;
    EXPECT_EQ(w.WP->Word(), QStringLiteral("mot"));
    EXPECT_EQ(w.WP->Meanings(), QStringLiteral("Wort"));
    w.GoToEntry(1);
    EXPECT_EQ(w.WP->Word(), QStringLiteral("chat")) << "moving to an entry looks it up";
    EXPECT_EQ(w.WP->Meanings(), QStringLiteral("Katze"));
    EXPECT_EQ(w.WP->WordClass(), 0);

    // Typing a word looks it up while "Ständig nachschlagen" is on, and not while it is off.
    w.RP->SetText(RecordPanel::Word, QStringLiteral("ami"));
    EXPECT_EQ(w.WP->Word(), QStringLiteral("ami"));
    w.AlwaysLookupAct->trigger();
    EXPECT_FALSE(w.AlwaysLookupAct->isChecked());
    w.RP->SetText(RecordPanel::Word, QStringLiteral("chat"));
    EXPECT_EQ(w.WP->Word(), QStringLiteral("ami"));
    w.AlwaysLookupAct->trigger();
    EXPECT_EQ(w.WP->Word(), QStringLiteral("chat")) << "switched on, it looks up at once";

    // Edits reach the dictionary only when they differ.
    w.WP->SetWord(QStringLiteral("chat"));
    // The word set was the one already there, so the half is not marked as changed; the meaning
    // set next differs and marks it.
    EXPECT_FALSE(Database->Modified[0]);
    w.WP->SetMeanings(QStringLiteral("Katze; Kater"));
    // An index of -1 stands for the current entry.
    EXPECT_EQ(Database->GetBedeutung(-1), QStringLiteral("Katze; Kater"));
    EXPECT_TRUE(Database->Modified[0]);
    EXPECT_EQ(f.dictionaryWindow->EditMeanings(), QStringLiteral("Katze; Kater")) << "the window follows";

    // An incomplete entry cannot be left; deleting asks first.
    const int count = Database->Count();
    // Inserting makes an empty entry and goes to it. While it lacks word and meanings GoToNext()
    // is refused with a message, and the current index stays the same.
    w.WP->DBInsert();
    EXPECT_EQ(Database->Count(), count + 1);
    EXPECT_EQ(w.WP->Word(), QString());
    const int current = Database->Current[0];
    w.WP->GoToNext();
    EXPECT_EQ(Database->Current[0], current);
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{QStringLiteral(u"Der aktuelle Eintrag ist nicht vollständig!")});
    f.ui.clear();
    // Scripted for the first deletion, which is called off. The second has no scripted answer and
    // goes ahead, so the script's default counts as agreement; the count goes from 4 back to 3.
    f.ui.answerMessage(IDCANCEL);
    w.WP->DBDelete();
    EXPECT_EQ(Database->Count(), count + 1);
    w.WP->DBDelete();
    EXPECT_EQ(Database->Count(), count);
    EXPECT_EQ(f.ui.messageTexts(),
              (QStringList{QStringLiteral(u"Eintrag des Wörterbuchs wirklich löschen?"),
                           QStringLiteral(u"Eintrag des Wörterbuchs wirklich löschen?")}));

    // The direction button switches the half; the caption names it in the panel's form.
    const QString frenchGerman = w.WP->DirectionCaption();
    // Switching to the other half also changes the caption, which is short or long depending on
    // the form the panel has taken, so the test asks the panel which one to expect.
    w.WP->DirectionCh();
    EXPECT_TRUE(Database->IsGermanFrench());
    EXPECT_EQ(w.WP->DirectionCaption(), w.WP->ShortDirectionCaption()
                                            ? QStringLiteral("Deutsch-F")
                                            : QStringLiteral(u"Deutsch-Französisch"));
    EXPECT_NE(w.WP->DirectionCaption(), frenchGerman);
}

TEST(EditorDictionaryPanel, CopyFromTheDictionaryAndTheAccentKey)
{
    DictionaryEditor f;
    TVEditor &w = *f.window;
    w.GoToEntry(1);
    Database->SetBedeutung(-1, QStringLiteral("Katze; Kater; Mieze"));
    // The record has two meaning fields for three meanings. The first copy puts one into the first
    // field and the rest into the second; copying again moves the split on by one, to "Katze;
    // Kater" and "Mieze".
    w.CopyDBAct->trigger();
    EXPECT_EQ(w.RP->Text(RecordPanel::Meaning0), QStringLiteral("Katze"));
    EXPECT_EQ(w.RP->Text(RecordPanel::Meaning1), QStringLiteral("Kater; Mieze"));
    w.CopyDBAct->trigger();
    EXPECT_EQ(w.RP->Text(RecordPanel::Meaning0), QStringLiteral("Katze; Kater"));
    EXPECT_EQ(Bibliothek->GetBedeutung(1, 1), QStringLiteral("Mieze"));

    // F1 turns the letter before the caret into the next of its accents, in both panels.
    auto *word = w.WP->findChild<QLineEdit *>(QStringLiteral("dbVokabel"));
    ASSERT_NE(word, nullptr);
    // setText() leaves the caret at the end, behind the e that F1 is to change.
    word->setText(QStringLiteral("chate"));
    sendKey(word, Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(word->text(), QStringLiteral(u"chaté"));
    auto *recordWord = w.RP->findChild<QLineEdit *>(QStringLiteral("eVokabel"));
    ASSERT_NE(recordWord, nullptr);
    recordWord->setText(QStringLiteral("e"));
    sendKey(recordWord, Qt::Key_F1, Qt::NoModifier);
    EXPECT_EQ(recordWord->text(), QStringLiteral(u"é"));
}

TEST(EditorDictionaryPanel, ThePlayButtonShowsWhenTheFrenchWordHasARecording)
{
    DictionaryEditor f;
    TVEditor &w = *f.window;
    const QString stored = QStringLiteral(u"XU:\\chat.wav");
    // The recording is found by the French word when an entry is looked up, so it has to be there
    // before the move to entry 1.
    WaveBase->Add(QStringLiteral("chat"), stored);
    w.GoToEntry(1);
    EXPECT_TRUE(w.RP->PlayShown());
    EXPECT_EQ(w.RP->Recording(), stored) << "the reference, resolved only when played";
    EXPECT_EQ(f.dictionaryWindow->RecPath, stored);
    w.GoToEntry(0);
    EXPECT_FALSE(w.RP->PlayShown()) << "\"mot\" has none";
    // A German entry looks in the German-French half, whose words are never played.
    Bibliothek->SetDeutsch(1, true);
    // Entry 1 is still "chat" with its recording, but marked as German; coming from entry 0, the
    // move looks it up again.
    w.GoToEntry(1);
    EXPECT_FALSE(w.RP->PlayShown());
}

// Walks through the three modes in turn: search, browse, edit. Result rows count from 1, with the
// word in column 1 and the name of the word class in column 3.
TEST(EditorDictionaryWindow, SearchesBrowsesEditsAndHides)
{
    DictionaryEditor f;
    TVEditor &w = *f.window;
    TXWb &x = *f.dictionaryWindow;
    EXPECT_EQ(x.windowTitle(), QStringLiteral(u"qor französisch (3)"));
    EXPECT_EQ(x.CurrentMode(), TXWb::SearchMode);

    x.Search(QStringLiteral("Katze"), true, false);
    EXPECT_EQ(x.ResultText(), QStringLiteral("1 Eintrag gefunden."));
    EXPECT_EQ(x.Cell(1, 1), QStringLiteral("chat"));
    EXPECT_EQ(x.Cell(1, 3), QStringLiteral("Nomen"));
    x.Search(QStringLiteral("Hund"), true, false);
    EXPECT_EQ(x.ResultText(), QStringLiteral("0 Einträge gefunden."));
    EXPECT_EQ(x.ResultRows(), 1);
    EXPECT_EQ(x.Cell(1, 1), QString()) << "one empty row";

    x.SetMode(TXWb::BrowseMode);
    // The beginning of a word is enough: "mo" leads to "mot". Browsing just moves the selection,
    // while choosing a row goes to edit mode and takes the main window's panel along.
    x.Browse(QStringLiteral("mo"));
    EXPECT_EQ(x.Cell(x.SelectedResultRow(), 1), QStringLiteral("mot")) << "the selection moves to the word";
    EXPECT_EQ(x.CurrentMode(), TXWb::BrowseMode) << "without switching to edit mode";
    x.SelectResultRow(1);
    EXPECT_EQ(x.CurrentMode(), TXWb::EditMode);
    EXPECT_EQ(x.EditWord(), x.Cell(1, 1));
    EXPECT_EQ(w.WP->Word(), x.Cell(1, 1)) << "the main window's panel follows";

    // The refused deletion leaves the three entries; the second call gets the default answer and
    // empties the current half. The other half keeps its one entry.
    f.ui.answerMessage(IDNO);
    x.DeleteAll();
    EXPECT_EQ(Database->Count(), 3);
    x.DeleteAll();
    EXPECT_EQ(Database->Count(), 0);
    EXPECT_EQ(x.windowTitle(), QStringLiteral(u"qor französisch (0)"));
    EXPECT_EQ(Database->Entries[1].size(), 1u) << "only the current direction";

    w.DictionaryWindowAct->trigger();
    EXPECT_TRUE(x.isVisible());
    EXPECT_TRUE(w.DictionaryWindowAct->isChecked());
    x.hide();
    EXPECT_FALSE(w.DictionaryWindowAct->isChecked()) << "hiding unticks \"Wörterbuch\"";
}

// A line edit has bindings of its own for some of these chords, such as Ctrl+A for selecting
// everything or Ctrl+Z for undoing. The key handling has to come before them and insert its
// character at the caret.
TEST(EditorDictionaryWindow, SpecialCharacterChordsInsertInsteadOfTheFieldsOwnBindings)
{
    DictionaryEditor f;
    TXWb &x = *f.dictionaryWindow;
    x.SetMode(TXWb::EditMode);
    auto *field = x.findChild<QLineEdit *>(QStringLiteral("DBVokabel"));
    ASSERT_NE(field, nullptr);
    struct Case
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char16_t *text;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::ControlModifier, u"â"},
        {Qt::Key_E, Qt::ControlModifier, u"ê"},
        {Qt::Key_I, Qt::ControlModifier, u"î"},
        {Qt::Key_O, Qt::ControlModifier, u"ô"},
        {Qt::Key_U, Qt::ControlModifier, u"û"},
        {Qt::Key_N, Qt::ControlModifier, u"ñ"},
        {Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, u"Â"},
        {Qt::Key_F, Qt::ControlModifier, u"¿"},
        {Qt::Key_Z, Qt::ControlModifier, u"¡"},
        {Qt::Key_F5, Qt::NoModifier, u"ç"},
        {Qt::Key_F5, Qt::ShiftModifier, u"Ç"},
    };
    for (const Case &c : cases) {
        const QString expected = QString::fromUtf16(c.text);
        SCOPED_TRACE(expected.toStdString());
        // With the caret between x and y the place of the insertion shows too: Ctrl+E must give
        // "xêy", neither "xyê" nor "xy".
        field->setText(QStringLiteral("xy"));
        field->setCursorPosition(1);
        sendKey(field, c.key, c.modifiers);
        EXPECT_EQ(field->text(), QStringLiteral("x") + expected + QStringLiteral("y"));
    }
    // Ctrl+K runs the dictionary's check instead of deleting to the end of the line.
    Database->SetBedeutung(-1, QStringLiteral("a,b"));
    f.ui.clear();
    field->setText(QStringLiteral("xy"));
    // From position 0, deleting to the end of the line would empty the field, so an unchanged "xy"
    // shows that the chord went to the check.
    field->setCursorPosition(0);
    sendKey(field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(field->text(), QStringLiteral("xy"));
    EXPECT_EQ(f.ui.messages().size(), 1) << "the check reports the comma";
}

// A direction's file name goes into the registry when that direction is saved as the dictionary
// window is destroyed, "Datenbank1" for French-German and "Datenbank2" for German-French.
// Directions unchanged or given up leave no value.
TEST(EditorDictionaryWindow, StoresTheNamesOfTheDirectionsSaved)
{
    struct Case
    {
        const char *name;
        bool change0, change1;
        int answer; // to "Sollen diese Veränderungen gespeichert werden?"
        bool stored1, stored2;
    };
    const Case cases[] = {
        {"nothing changed", false, false, IDYES, false, false},
        {"French-German changed and saved", true, false, IDYES, true, false},
        {"both changed and saved", true, true, IDYES, true, true},
        {"changes given up", true, true, IDNO, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DictionaryEditor f;
        Database->Modified = {c.change0, c.change1};
        f.ui.answerMessage(c.answer);
        // std::exchange() clears the fixture's pointer before the window is destroyed, so the
        // fixture does not delete it a second time.
        delete std::exchange(f.dictionaryWindow, nullptr);
        EXPECT_EQ(Database, nullptr) << "the window frees the dictionary";
        EXPECT_EQ(f.window->Dictionary(), nullptr) << "and the main window lets go of it";
        // An optional tells a missing value from an empty one, which matters here: nothing saved
        // must mean nothing written.
        const std::optional<QString> one =
            f.registry().readString(FolderRegistryKey, QStringLiteral("Datenbank1"));
        const std::optional<QString> two =
            f.registry().readString(FolderRegistryKey, QStringLiteral("Datenbank2"));
        EXPECT_EQ(one.has_value(), c.stored1);
        EXPECT_EQ(two.has_value(), c.stored2);
        // Inside the program folder: stored relative to it.
        if (c.stored1) {
            EXPECT_EQ(*one, QStringLiteral("f_d.qor"));
        }
        if (c.stored2) {
            EXPECT_EQ(*two, QStringLiteral("d_f.qor"));
        }
        // The main window goes on without a dictionary.
        f.window->GoToEntry(1);
        // Database is null here. Moving to an entry normally looks it up and copying reads from
        // it, so both have to do without.
        f.window->CopyDBAct->trigger();
        Database = new TXDatabase; // the fixture's end expects one
    }
}

// Each changed store is asked about once, while the editor is still on the screen, in the order its
// data reach the disk: the library, the dictionary, the recordings. The program's end (the dictionary
// window's and the main window's) asks nothing again.
TEST(EditorClose, EachChangedStoreIsAskedAboutOnceWhileTheEditorIsThere)
{
    const QString library = QStringLiteral(u"Die aktuelle Bibliothek wurde verändert.");
    const QString dictionary =
        QStringLiteral(u"Das Wörterbuch wurde verändert. Sollen diese Veränderungen gespeichert werden?");
    const QString recordings = QStringLiteral(u"Die Datenbank für die Sprachaufnahmen wurde verändert.");
    struct Case
    {
        const char *name;
        bool libraryChanged, dictionaryChanged, recordingsChanged;
        // Given in the order of the questions. The library's Cancel ends the closing, so that row
        // needs one answer for three changed stores.
        QList<int> answers;
        bool closes;
        QStringList questions; // first lines
        bool dictionaryStored; // "Datenbank1" written
        bool recordingsSaved;
    };
    const Case cases[] = {
        {"the dictionary changed: given up", false, true, false, {IDNO}, true, {dictionary}, false, false},
        {"the dictionary saved", false, true, false, {IDYES}, true, {dictionary}, true, false},
        {"library and dictionary: the library first",
         true,
         true,
         false,
         {IDNO, IDYES},
         true,
         {library, dictionary},
         true,
         false},
        {"the recordings changed: given up", false, false, true, {IDNO}, true, {recordings}, false, false},
        {"the recordings saved", false, false, true, {IDYES}, true, {recordings}, false, true},
        {"all three changed, in the order of the disk",
         true,
         true,
         true,
         {IDNO, IDNO, IDNO},
         true,
         {library, dictionary, recordings},
         false,
         false},
        {"the library's Cancel keeps the editor open and asks nothing more",
         true,
         true,
         true,
         {IDCANCEL},
         false,
         {library},
         false,
         false},
    };
    // Reduces the messages to the first lines of the questions. Reports of a successful save are
    // left out, and the text is cut at a carriage return as well as at a newline, so either may
    // end the first line.
    const auto questionsOf = [](const QList<ScriptedUi::Message> &messages) {
        QStringList first;
        for (const ScriptedUi::Message &m : messages)
            if (!m.text.contains(QStringLiteral("erfolgreich gespeichert")))
                first << m.text.section(u'\r', 0, 0).section(u'\n', 0, 0);
        return first;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DictionaryEditor f;
        f.window->show();
        Bibliothek->Modified = c.libraryChanged;
        Database->Modified = {c.dictionaryChanged, false};
        // The recordings need a real new entry beside the mark: whether they were saved is told by
        // comparing the bytes of their file.
        if (c.recordingsChanged) {
            WaveBase->Add(QStringLiteral("chat"), QStringLiteral(u"C:\\chat.wav"));
            WaveBase->Modified = true;
        }
        const QByteArray recordingsBefore = f.tmp.read(QStringLiteral("prog/F_wx.qor"));
        for (int a : c.answers)
            f.ui.answerMessage(a);
        QList<bool> editorShown;
        // Runs while close() is still waiting for the answer, which is the moment that counts. The
        // hook is taken off afterwards, since the window it looks at is destroyed below.
        f.ui.onMessage = [&](const ScriptedUi::Message &) { editorShown << f.window->isVisible(); };
        EXPECT_EQ(f.window->close(), c.closes);
        f.ui.onMessage = nullptr;
        // Taken before the windows are destroyed, so that comparing it with the full list at the
        // end shows whether their destruction asked anything more.
        const QStringList atClose = questionsOf(f.ui.messages());
        if (!c.closes) {
            // The program would go on; its end here may not ask.
            Bibliothek->Modified = false;
            Database->Modified = {false, false};
            WaveBase->Modified = false;
        }
        // The program's end: the dictionary window, then the main window with EndProgram.
        delete std::exchange(f.dictionaryWindow, nullptr);
        f.window.reset();
        EXPECT_EQ(atClose, c.questions) << "each asked once, while the editor closes";
        EXPECT_EQ(questionsOf(f.ui.messages()), atClose) << "nothing asked again at the end";
        EXPECT_FALSE(editorShown.contains(false)) << "every question while the editor is on the screen";
        EXPECT_EQ(f.registry().readString(FolderRegistryKey, QStringLiteral("Datenbank1")).has_value(),
                  c.dictionaryStored);
        EXPECT_EQ(f.tmp.read(QStringLiteral("prog/F_wx.qor")) != recordingsBefore, c.recordingsSaved);
        Database = new TXDatabase; // the fixture's end expects one
    }
}

namespace {

// The French-German entries of a dictionary file, as "word=meanings", sorted.
QStringList entriesOf(const QString &file)
{
    // A second dictionary object reads the file, so the result shows what is on the disk and not
    // what the editor holds in memory. Sorting makes it independent of the order in the file.
    TXDatabase back;
    back.LoadFromFile(file);
    QStringList out;
    for (const auto &e : back.Entries[0])
        out << e->Vokabel + u'=' + e->Bedeutung;
    out.sort();
    return out;
}

} // namespace

// An entry without word or meanings is never written. Closing with "Ja" shows it in the dictionary
// window and keeps the editor open for the author to complete or delete it (as moving on from it
// is refused); "Nein" writes nothing; an end without the window's close leaves it out and says so.
TEST(EditorDictionaryWindow, AnIncompleteEntryIsNeverSaved)
{
    const QString question =
        QStringLiteral(u"Das Wörterbuch wurde verändert. Sollen diese Veränderungen gespeichert werden?");
    const QString incomplete = QStringLiteral(u"Der aktuelle Eintrag des Wörterbuchs ist nicht vollständig!\r"
                                              u"Bitte vervollständigen oder löschen Sie ihn und beenden Sie "
                                              u"dann erneut.");
    const QString saved = QStringLiteral("Das Wörterbuch Französisch-Deutsch wurde erfolgreich gespeichert.");
    // CloseYes and CloseNo answer the question asked by the main window's close; WindowGoes
    // destroys the dictionary window without a close, when the entry can no longer be completed.
    enum class End { CloseYes, CloseNo, WindowGoes };
    struct Case
    {
        const char *name;
        End end;
        QStringList messages;
        QStringList written; // empty: the file as it was
    };
    const QStringList withChien = {QStringLiteral("ami=Freund"), QStringLiteral("chat=Katze; Kater"),
                                   QStringLiteral("chien=Hund"), QStringLiteral("mot=Wort")};
    const Case cases[] = {
        {"Ja: the close stops at the entry, and saves once it is complete",
         End::CloseYes,
         {question, incomplete, question, saved},
         withChien},
        {"Nein: nothing written", End::CloseNo, {question}, {}},
        {"no close: left out, and told",
         End::WindowGoes,
         {question, QStringLiteral(u"Ein unvollständiger Eintrag des Wörterbuchs wurde nicht gespeichert."),
          saved},
         {QStringLiteral("ami=Freund"), QStringLiteral("chat=Katze; Kater"), QStringLiteral("mot=Wort")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DictionaryEditor f;
        f.window->show();
        TXWb &xwb = *f.dictionaryWindow;
        // Copied now, because in the WindowGoes case the Database it belongs to is freed before
        // the file is read back.
        const QString file = Database->FileName[0];
        const QByteArray before = f.tmp.read(QStringLiteral("prog/f_d.qor"));
        // A meaning changed, and a new entry that has a meaning but no word yet; then the author
        // turns to the other direction, where the incomplete entry is no longer shown.
        Database->GoToEntry(QStringLiteral("chat"), QStringLiteral("Katze"));
        xwb.SetMode(TXWb::EditMode);
        // The edit fields write through to the current entry, so this changes "chat", and after
        // InsertNew() the same call fills the new entry.
        xwb.SetEditMeanings(QStringLiteral("Katze; Kater"));
        Database->InsertNew();
        xwb.SetEditMeanings(QStringLiteral("Hund"));
        // Makes German-French the current half, so the incomplete entry lies in the other one and
        // the close has to find it there and turn back to it.
        Database->SetDirection(true);
        // Hidden first, so that finding it visible after the close shows that the close brought it
        // up.
        xwb.hide();
        f.ui.clear();

        if (c.end == End::WindowGoes) {
            // No answer is scripted for this end: the question gets the default, and the complete
            // entries are saved without the one for "Hund".
            delete std::exchange(f.dictionaryWindow, nullptr);
            Database = new TXDatabase; // the fixture's end expects one
        } else {
            f.ui.answerMessage(c.end == End::CloseYes ? IDYES : IDNO);
            const bool closed = f.window->close();
            // With "Ja" the first attempt is refused, although saving was agreed to; with "Nein"
            // nothing is to be saved and the editor closes.
            EXPECT_EQ(closed, c.end == End::CloseNo);
            if (c.end == End::CloseYes) {
                EXPECT_TRUE(xwb.isVisible()) << "the window shows the entry";
                EXPECT_EQ(xwb.CurrentMode(), TXWb::EditMode);
                EXPECT_FALSE(Database->IsGermanFrench());
                EXPECT_EQ(xwb.EditWord(), QString());
                EXPECT_EQ(xwb.EditMeanings(), QStringLiteral("Hund"));
                EXPECT_EQ(f.tmp.read(QStringLiteral("prog/f_d.qor")), before) << "nothing written yet";
                // The author completes it and closes again.
                xwb.SetEditWord(QStringLiteral("chien"));
                // Each close asks anew, so the second needs an answer of its own and the question
                // stands twice among the expected messages.
                f.ui.answerMessage(IDYES);
                EXPECT_TRUE(f.window->close());
            }
        }
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        if (c.written.isEmpty()) {
            EXPECT_EQ(f.tmp.read(QStringLiteral("prog/f_d.qor")), before);
        } else {
            EXPECT_EQ(entriesOf(file), c.written);
        }
        Database->Modified = {false, false};
    }
}

// The test acts from inside the check's own question: the hook looks at the actions and triggers
// them while the check waits for its answer.
TEST(EditorChecks, NothingElseChangesTheLibraryWhileACheckAsks)
{
    DictionaryEditor f;
    TVEditor &w = *f.window;
    // The dictionary has no "oiseau", so the check has to ask about it, and that gives the hook
    // its moment.
    Bibliothek->SetVokabel(0, QStringLiteral("oiseau"));
    Bibliothek->SetBedeutung(0, 0, QStringLiteral("Vogel"));
    const QList<TVokabel> before = Bibliothek->Items;
    QList<bool> enabledMeanwhile;
    f.ui.answerMessage(IDNO); // the word is not added: the check ends there
    f.ui.onMessage = [&](const ScriptedUi::Message &) {
        enabledMeanwhile << w.DeleteEntryAct->isEnabled() << w.SortAct->isEnabled() << w.NewAct->isEnabled()
                         << w.RandomAct->isEnabled() << w.CopyDBAct->isEnabled();
        // The author tries them all the same.
        w.DeleteEntryAct->trigger();
        w.SortAct->trigger();
        w.MixAct->trigger();
        w.CopyDBAct->trigger();
        w.XPressAct->trigger();
    };
    w.CheckAct->trigger();
    f.ui.onMessage = nullptr;
    EXPECT_EQ(f.ui.messageTexts().size(), 1) << f.ui.messageTexts().join(u'\n').toStdString();
    // Five actions looked at once: a second message would have added five more values.
    EXPECT_EQ(enabledMeanwhile, QList<bool>(5, false));
    EXPECT_EQ(Bibliothek->Items, before) << "nothing changed the library during the check";
    EXPECT_TRUE(w.DeleteEntryAct->isEnabled()) << "afterwards everything works again";
    EXPECT_TRUE(w.CopyDBAct->isEnabled());
    EXPECT_FALSE(w.CheckRunning());
}
