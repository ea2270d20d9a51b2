// The main window's record panel and keys over a started installation: each field writes the
// current entry (and only a real change counts as one), moving to an entry fills the fields without
// changing it, and Enter walks the fields and on to the next entry.
#include "coursedata/bibliothek.h"
#include "editor/entrycommands.h"
#include "editor/librarylist.h"
#include "editor/recordpanel.h"
#include "editor/smalldialogs.h"
#include "editor/veditor.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/image_probes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// Members not set here keep the defaults of TVokabel; the fixture below fills in the rest where a
// test depends on it.
TVokabel entry(const QString &word, const QString &meaning, bool german = false)
{
    TVokabel v;
    v.Vokabel = word;
    v.Bedeutung[0] = meaning;
    v.Deutsch = german;
    return v;
}

// A started installation with an open window over a library of two complete entries, the first
// one current and nothing modified.
struct OpenEditor : EditorFixture
{
    // The order matters: the course is installed before the start, and the window is made only
    // once the start has succeeded in loading it.
    OpenEditor()
    {
        installCourse();
        EXPECT_TRUE(start());
        window = std::make_unique<TVEditor>();
        TVokabel first = entry(QStringLiteral("chat"), QStringLiteral("Katze"));
        first.Bedeutung[1] = QStringLiteral("Kater");
        first.Kontext = {QStringLiteral("Le chat dort."), QStringLiteral("Un chat noir.")};
        first.BedeutungAnzeigen = {true, false};
        first.Wortart = 0;
        first.Schwierigkeit = 1;
        // The second entry differs from the first in the texts, flag, word class, difficulty and
        // show boxes, so a value left over from the other entry is noticed.
        TVokabel second = entry(QStringLiteral("Hund"), QStringLiteral("chien"), true);
        second.Wortart = 2;
        second.Schwierigkeit = 4;
        second.BedeutungAnzeigen = {false, true};
        // Filled directly, past the window, which is why the list has to be refreshed before
        // moving. With the empty entry the library holds three items, of which two are complete.
        Bibliothek->Items = {first, second};
        Bibliothek->AppendEmpty();
        window->RefreshList();
        // Going to the second entry first makes the move to row 0 a real change of row.
        window->GoToEntry(1);
        window->GoToEntry(0);
        // Reset last, after the filling and moving, so that whatever a test finds modified or
        // reported comes from its own steps.
        Bibliothek->Modified = false;
        ui.clear();
    }
    // Destroys the window while the fixture beneath it still stands.
    ~OpenEditor() { window.reset(); }

    std::unique_ptr<TVEditor> window;
};

} // namespace

TEST(EditorRecordPanel, EachFieldWritesTheCurrentEntry)
{
    struct Case
    {
        const char *name;
        // Edits through the window, while the function below makes the same change to a plain copy
        // of the entry; the two results must then agree.
        std::function<void(TVEditor &)> edit;
        std::function<void(TVokabel &)> expect; // on the entry as it was
    };
    const Case cases[] = {
        {"word", [](TVEditor &w) { w.RP->SetText(RecordPanel::Word, QStringLiteral("chatte")); },
         [](TVokabel &v) { v.Vokabel = QStringLiteral("chatte"); }},
        {"first meaning",
         [](TVEditor &w) { w.RP->SetText(RecordPanel::Meaning0, QStringLiteral("Katze; Kater")); },
         [](TVokabel &v) { v.Bedeutung[0] = QStringLiteral("Katze; Kater"); }},
        {"second meaning", [](TVEditor &w) { w.RP->SetText(RecordPanel::Meaning1, QStringLiteral("Mieze")); },
         [](TVokabel &v) { v.Bedeutung[1] = QStringLiteral("Mieze"); }},
        {"first context",
         [](TVEditor &w) { w.RP->SetText(RecordPanel::Context0, QStringLiteral("Le chat mange.")); },
         [](TVokabel &v) { v.Kontext[0] = QStringLiteral("Le chat mange."); }},
        {"second context", [](TVEditor &w) { w.RP->SetText(RecordPanel::Context1, QString()); },
         [](TVokabel &v) { v.Kontext[1].clear(); }},
        {"difficulty", [](TVEditor &w) { w.RP->SetDifficulty(3); }, [](TVokabel &v) { v.Schwierigkeit = 3; }},
        {"word class", [](TVEditor &w) { w.RP->SetWordClass(7); }, [](TVokabel &v) { v.Wortart = 7; }},
        {"first show-meaning box", [](TVEditor &w) { w.RP->SetShowMeaning(0, false); },
         [](TVokabel &v) { v.BedeutungAnzeigen[0] = false; }},
        {"second show-meaning box", [](TVEditor &w) { w.RP->SetShowMeaning(1, true); },
         [](TVokabel &v) { v.BedeutungAnzeigen[1] = true; }},
        {"flag", [](TVEditor &w) { w.ToggleFlag(); }, [](TVokabel &v) { v.Deutsch = true; }},
        {"the same word again changes nothing",
         [](TVEditor &w) { w.RP->SetText(RecordPanel::Word, QStringLiteral("chat")); }, [](TVokabel &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh editor for each case: the modified mark starts out false, and no edit carries
        // over to the next case.
        OpenEditor f;
        TVokabel expected = Bibliothek->Items[0];
        // Kept beside the expected entry to tell whether the case changes anything. Typing "chat"
        // over "chat" leaves both equal, so Modified must stay false.
        const TVokabel before = expected;
        const TVokabel other = Bibliothek->Items[1];
        c.edit(*f.window);
        c.expect(expected);
        EXPECT_EQ(Bibliothek->Items[0], expected);
        EXPECT_EQ(Bibliothek->Modified, !(expected == before)) << "only a real change counts";
        EXPECT_EQ(Bibliothek->Items[1], other) << "the other entry stays";
        // Compared as a std::string, since == on two character pointers would compare addresses.
        // Toggling the flag must show in the panel as well as in the entry.
        if (c.name == std::string("flag")) {
            EXPECT_TRUE(f.window->RP->GermanFlagAbove());
        }
    }
}

TEST(EditorRecordPanel, MovingToAnEntryFillsTheFieldsWithoutChangingIt)
{
    struct Case
    {
        const char *name;
        int row;
        const char *word, *meaning0, *meaning1, *context0, *context1;
        int difficulty, wordClass;
        bool german, show0, show1;
        const char *position;
    };
    // The position counts rows from 1 against the complete entries only, so the empty entry in row
    // 2 reads "3/2". It shows the same flag as the entry before it.
    const Case cases[] = {
        {"the first entry", 0, "chat", "Katze", "Kater", "Le chat dort.", "Un chat noir.", 1, 0, false, true,
         false, "1/2"},
        {"the second entry", 1, "Hund", "chien", "", "", "", 4, 2, true, false, true, "2/2"},
        {"the empty trailing entry", 2, "", "", "", "", "", 0, 0, true, false, false, "3/2"},
    };
    // One window serves the three cases in turn, so a field that is not refilled still shows the
    // previous entry and fails.
    OpenEditor f;
    TVEditor &w = *f.window;
    // A copy of the whole list, taken before the first move, to catch a write to any entry and not
    // just to the one shown.
    const QList<TVokabel> before = Bibliothek->Items;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.GoToEntry(c.row);
        EXPECT_EQ(Bibliothek->Current, c.row);
        EXPECT_EQ(w.Liste->SelectedRow(), c.row);
        EXPECT_EQ(w.Liste->Model()->SelectedRow(), c.row) << "the current row is drawn bold";
        EXPECT_EQ(w.RP->Text(RecordPanel::Word), QString::fromUtf8(c.word));
        EXPECT_EQ(w.RP->Text(RecordPanel::Meaning0), QString::fromUtf8(c.meaning0));
        EXPECT_EQ(w.RP->Text(RecordPanel::Meaning1), QString::fromUtf8(c.meaning1));
        EXPECT_EQ(w.RP->Text(RecordPanel::Context0), QString::fromUtf8(c.context0));
        EXPECT_EQ(w.RP->Text(RecordPanel::Context1), QString::fromUtf8(c.context1));
        EXPECT_EQ(w.RP->Difficulty(), c.difficulty);
        EXPECT_EQ(w.RP->WordClass(), c.wordClass);
        EXPECT_EQ(w.RP->GermanFlagAbove(), c.german);
        EXPECT_EQ(w.RP->ShowMeaning(0), c.show0);
        EXPECT_EQ(w.RP->ShowMeaning(1), c.show1);
        EXPECT_EQ(w.Position->text(), QString::fromLatin1(c.position));
    }
    EXPECT_EQ(Bibliothek->Items, before) << "showing an entry writes nothing back";
    EXPECT_FALSE(Bibliothek->Modified);
}

TEST(EditorRecordPanel, EnterWalksTheFieldsAndOnToANewEntry)
{
    OpenEditor f;
    TVEditor &w = *f.window;
    // Tall enough for the second context.
    w.resize(1024, 768);
    w.show();
    w.activateWindow();
    w.GoToEntry(1);
    w.RP->Focus(RecordPanel::Word);
    // Lets the window system's pending events through, so that the focus has arrived before it is
    // asked for.
    QApplication::processEvents();
    if (w.RP->FocusedField() != RecordPanel::Word)
        GTEST_SKIP() << "the display gives no keyboard focus";
    // The walk ends in the second context, so a panel too low to show that field would make the
    // steps below meaningless.
    ASSERT_TRUE(w.RP->ContextShown(1));
    // Each press goes to the widget that has the focus at that moment, so every step starts where
    // the one before it led.
    auto enter = [] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    };
    // Counts on the enumeration listing the fields in walking order, from the difficulty list,
    // which follows the word, to the second context.
    for (int i = RecordPanel::DifficultyList; i <= RecordPanel::Context1; ++i) {
        enter();
        EXPECT_EQ(w.RP->FocusedField(), RecordPanel::Field(i)) << "step " << i;
    }
    // The second entry has no second context, so even a single line break would show here.
    EXPECT_EQ(w.RP->Text(RecordPanel::Context1), QString()) << "no line break typed";
    // In the last context: the next entry, here the empty trailing one, with the focus in the word.
    enter();
    EXPECT_EQ(Bibliothek->Current, 2);
    EXPECT_EQ(w.RP->FocusedField(), RecordPanel::Word);
    // Moving onto the trailing entry adds no further one: there are still two complete entries and
    // one empty.
    EXPECT_EQ(w.Liste->Model()->rowCount(), 3);
    // The empty last entry: the end.
    w.RP->Focus(RecordPanel::Context1);
    // From the empty entry there is nowhere to go on to: Enter reports the end and the current row
    // stays.
    enter();
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Ende der Bibliothek erreicht!")});
    EXPECT_EQ(Bibliothek->Current, 2);
}

TEST(EditorRecordPanel, SearchAndGoToDialogsMoveTheList)
{
    struct Case
    {
        const char *name;
        bool search; // else go-to
        const char *text;
        bool caseSensitive;
        int expectCurrent;
        // A number of this table's own, told apart below: 0 stands for the word and 4 for the
        // second context.
        int field; // where the hit is selected; -1 none
        const char *selected;
        bool miss;
    };
    // The current entry is searched too: "UN" is found in "Un chat noir." of row 0, and the
    // selection keeps the spelling of the text. Go-to numbers count from 1, so "2" leads to row 1,
    // while "9" leaves the row as it was.
    const Case cases[] = {
        {"search a word", true, "hund", false, 1, 0, "Hund", false},
        {"search without case finds a second context", true, "UN", false, 0, 4, "Un", false},
        {"search with case misses", true, "UN", true, 0, -1, "", true},
        {"go to a number", false, "2", false, 1, -1, "", false},
        {"go to a word's beginning", false, "hu", false, 1, -1, "", false},
        {"go to a number beyond the count", false, "9", false, 0, -1, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenEditor f;
        TVEditor &w = *f.window;
        w.resize(1024, 768);
        w.show();
        w.activateWindow();
        // A placeholder no dialog would offer: if the search dialog never opens, the check for an
        // empty first text fails instead of passing unnoticed.
        QString offered = QStringLiteral("?");
        // Stands in for the user: it fills in whichever of the two dialogs comes up and accepts
        // it, so the trigger or click below returns with the result already applied.
        setDialogRunner([&](QDialog &dialog) {
            if (auto *search = qobject_cast<TEdSuchen *>(&dialog)) {
                offered = search->Begriff->text();
                search->Begriff->setText(QString::fromUtf8(c.text));
                search->CaseBox->setChecked(c.caseSensitive);
            } else if (auto *goTo = qobject_cast<TEdGoTo *>(&dialog)) {
                goTo->Begriff->setText(QString::fromUtf8(c.text));
            }
            return int(QDialog::Accepted);
        });
        if (c.search)
            w.SearchAct->trigger();
        else
            w.Position->click();
        // Taken out before the round ends, because the runner refers to locals that do not outlive
        // it.
        setDialogRunner({});
        EXPECT_EQ(Bibliothek->Current, c.expectCurrent);
        EXPECT_EQ(w.Liste->SelectedRow(), c.expectCurrent);
        // Only a search without a hit speaks up; a go-to beyond the count stays silent.
        EXPECT_EQ(f.ui.messageTexts(),
                  c.miss ? QStringList{QStringLiteral("Suche blieb erfolglos!")} : QStringList());
        if (c.search) {
            EXPECT_EQ(offered, QString()) << "the first search starts empty";
        }
        const QString selected = QString::fromUtf8(c.selected);
        if (c.field == 0) {
            EXPECT_EQ(w.RP->SelectedText(RecordPanel::Word), selected);
        } else if (c.field == 4) {
            EXPECT_EQ(w.RP->SelectedText(RecordPanel::Context1), selected);
        }
    }
}

// The search dialog opened again offers the last search text selected in its focused field, so the
// next word typed replaces it instead of being appended to it.
TEST(EditorRecordPanel, TheSearchDialogOffersTheLastTextSelected)
{
    OpenEditor f;
    TVEditor &w = *f.window;
    w.show();
    const QStringList typed = {QStringLiteral("chat"), QStringLiteral("hund")};
    QStringList selectedAtOpen, searched;
    setDialogRunner([&](QDialog &dialog) {
        // Cast to a reference, so a dialog of another type throws instead of being passed over.
        auto &search = dynamic_cast<TEdSuchen &>(dialog);
        // Shown for real, since the focus and selection are to be seen as they are once the dialog
        // is open.
        search.show();
        QCoreApplication::processEvents();
        // Noted before the typing, which would replace the selection. The list's length also tells
        // which opening this is: one element picks "chat", two pick "hund".
        selectedAtOpen << search.Begriff->selectedText();
        EXPECT_EQ(search.focusWidget(), search.Begriff) << "the field takes what is typed";
        for (const QChar ch : typed[selectedAtOpen.size() - 1]) {
            // The key code is worked out from the distance to 'a', so this suits lower case
            // letters a to z only: 'c' gives Key_A + 2, which is Key_C. The letter itself travels
            // as the event's text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (ch.unicode() - u'a'), Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(search.Begriff, &press);
        }
        searched << search.Begriff->text();
        search.hide();
        return int(QDialog::Accepted);
    });
    // Two searches in a row in the same window, so the second opening has a last text to offer.
    w.SearchAct->trigger();
    w.SearchAct->trigger();
    setDialogRunner({});
    EXPECT_EQ(selectedAtOpen, (QStringList{QString(), QStringLiteral("chat")}));
    EXPECT_EQ(searched, typed) << "not \"chathund\"";
    EXPECT_EQ(f.ui.messageTexts(), QStringList()) << "both searches found their word";
    // "hund" is the second search, and it stands in the second entry.
    EXPECT_EQ(Bibliothek->Current, 1);
}

TEST(EditorRecordPanel, ThePlayButtonShowsAPlaySymbol)
{
    OpenEditor f;
    TVEditor &w = *f.window;
    w.show();
    // The play button is shown for an entry with a recording, so one is set before the button is
    // looked for.
    w.RP->SetRecording(QStringLiteral("XF:\\chat.wav"));
    auto *play = w.RP->findChild<QToolButton *>(QStringLiteral("vPlay"));
    ASSERT_TRUE(play);
    ASSERT_TRUE(w.RP->PlayShown());
    // Inside its frame the button is not the plain face of an empty square.
    const QImage face = play->grab().toImage();
    // Leaves out two pixels on each side, so that the frame can't count as part of the symbol.
    const QRect inside = face.rect().adjusted(2, 2, -2, -2);
    // The corner pixel serves as the colour of the plain face.
    const QColor plain = face.pixelColor(0, 0);
    // At least a quarter of the inner pixels must differ from it: a button of 24 x 24 has 20 x 20
    // = 400 inside, of which 100 are needed.
    EXPECT_GE(pixelsUnlike(face, inside, plain), inside.width() * inside.height() / 4)
        << "the button is " << play->width() << " x " << play->height();
}
