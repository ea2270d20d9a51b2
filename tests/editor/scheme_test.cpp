// Colour schemes: the file, what the window paints with a scheme, and the scheme dialog.
#include "editor/scheme.h"
#include "editor/schemecommands.h"
#include "editor/schemedialog.h"
#include "editor/smalldialogs.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/image_probes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

namespace {

// The writer's output is compared byte for byte with CR LF line ends, so texts are written here
// with plain \n and converted. The text must hold no CR yet, or that CR would be doubled.
QByteArray lines(const char *text)
{
    return QByteArray(text).replace("\n", "\r\n");
}

TElemente sampleScheme()
{
    TElemente s;
    // Colours are 0x00BBGGRR with red in the lowest byte: 0x000000FF is red and goes to the file
    // as #FF0000. The eight values all differ, so a slot that lands in the wrong place shows up.
    s.Farbe = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00808080,
               0x00FFFFFF, 0x00102030, 0x00ABCDEF, 0x00010203};
    // 7 and 24 have to survive the round trip through the file, while the reader test below
    // expects 5 and 30 to be refused.
    s.Size = {7, 12, 24};
    s.Fett = true;
    return s;
}

} // namespace

TEST(SchemeFile, WritesThirteenLinesAndReadsThemBack)
{
    EditorFixture fx;
    const TElemente written = sampleScheme();
    const QString file = schemeFile(QStringLiteral("Meer"));
    WriteScheme(written, QStringLiteral("Liberation Sans"), file);
    EXPECT_TRUE(path::folderExists(schemeFolder())) << "the folder is made when missing";
    // The keys FARBE4 and FARBE5 stand for slots 5 and 4. Slot 5 holds 0x00102030, which is red
    // 30, green 20, blue 10, and so becomes FARBE4=#302010; the white of slot 4 becomes
    // FARBE5=#FFFFFF.
    EXPECT_EQ(fx.tmp.read(QStringLiteral("prog/editor/Meer.ed")),
              lines("SCHRIFT=Liberation Sans\nFETT=1\nSIZE1=7\nSIZE2=12\nSIZE3=24\n"
                    "FARBE0=#FF0000\nFARBE1=#00FF00\nFARBE2=#0000FF\nFARBE3=#808080\n"
                    "FARBE4=#302010\nFARBE5=#FFFFFF\nFARBE6=#EFCDAB\nFARBE7=#030201\n"));

    TElemente read;
    read.Modified = true;
    ReadScheme(read, file);
    TElemente expected = written;
    // WriteScheme is given the font name as an argument, so the scheme read back names a font that
    // the written one does not.
    expected.Schrift = QStringLiteral("Liberation Sans");
    EXPECT_EQ(read, expected) << "every size the dialog accepts survives the file";
}

// Each case reads a small file over the same non-default scheme. That tells two outcomes apart: a
// key missing from the file keeps the value already there, while a key with an unusable value
// falls back to a fixed one.
TEST(SchemeFile, ReaderTakesAnyOrderAndCaseAndFallsBack)
{
    EditorFixture fx;
    struct Case
    {
        const char *name;
        const char *text;
        std::function<void(const TElemente &)> check;
    } cases[] = {
        {"lower case with blanks", " farbe2 = #80ff80\n",
         [](const TElemente &s) { EXPECT_EQ(s.Farbe[2], 0x0080FF80u); }},
        {"FARBE4 and FARBE5 exchange slots", "FARBE4=#000001\nFARBE5=#000002\n",
         [](const TElemente &s) {
             // #000001 is blue 1, which is the third byte of 0x00BBGGRR, hence 0x00010000; the key
             // FARBE4 puts it in slot 5.
             EXPECT_EQ(s.Farbe[5], 0x00010000u);
             EXPECT_EQ(s.Farbe[4], 0x00020000u);
         }},
        {"sizes outside the range or no number", "SIZE2=30\nSIZE1=abc\nSIZE3=5\n",
         [](const TElemente &s) {
             // The sizes start as 8, 8, 8. A result of 9, 10, 14 shows that a refused value is
             // replaced by the default of its slot and does not leave the old size standing.
             EXPECT_EQ(s.Size, (std::array<int, 3>{9, 10, 14}));
         }},
        {"a later line wins", "SIZE1=8\nSIZE1=11\n", [](const TElemente &s) { EXPECT_EQ(s.Size[0], 11); }},
        {"colours only keep font and sizes", "FARBE0=#010203\n",
         [](const TElemente &s) {
             // None of these keys is in the file, so the preset values must remain, unlike those
             // of keys that are present but unusable.
             EXPECT_EQ(s.Schrift, QStringLiteral("Keep"));
             EXPECT_EQ(s.Size, (std::array<int, 3>{8, 8, 8}));
             EXPECT_TRUE(s.Fett);
         }},
        {"a font that is not installed", "SCHRIFT=Nirgendwo Grotesk 7\n",
         [](const TElemente &s) { EXPECT_EQ(s.Schrift, QStringLiteral("Arial")); }},
        {"colour without #", "FARBE1=FF0000\n",
         [](const TElemente &s) { EXPECT_EQ(s.Farbe[1], 0x00C0C0C0u); }},
        {"# without a number", "FARBE1=#xyz\n",
         [](const TElemente &s) { EXPECT_EQ(s.Farbe[1], 0x00FF0000u); }},
        {"longer numbers keep 24 bits", "FARBE1=#7F123456\n",
         [](const TElemente &s) { EXPECT_EQ(s.Farbe[1], 0x00563412u); }},
        {"bold only for 1", "FETT=ja\n", [](const TElemente &s) { EXPECT_FALSE(s.Fett); }},
        {"lines without = and unknown keys", "FARBE8=#FFFFFF\njunk\nFARBE=#FFFFFF\n",
         [](const TElemente &s) { EXPECT_EQ(s.Farbe, TElemente().Farbe); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fx.tmp.write(QStringLiteral("prog/editor/t.ed"), lines(c.text));
        TElemente s;
        // These presets differ from the fallbacks the cases expect (Arial, 9, 10, 14, not bold);
        // with equal values a kept field could not be told from a reset one.
        s.Schrift = QStringLiteral("Keep");
        s.Size = {8, 8, 8};
        s.Fett = true;
        s.Modified = true;
        ReadScheme(s, schemeFile(QStringLiteral("t")));
        // A scheme just read matches its file, so reading has to clear the flag that would
        // otherwise have it written again at the end.
        EXPECT_FALSE(s.Modified);
        c.check(s);
    }

    TElemente untouched = sampleScheme();
    untouched.Modified = true;
    // The copy is taken after the flag is set, so that only ReadScheme lies between the two values
    // compared.
    const TElemente before = untouched;
    ReadScheme(untouched, schemeFile(QStringLiteral("fehlt")));
    EXPECT_EQ(untouched, before) << "a missing file changes nothing";
}

TEST(SchemeFile, SavedSchemesAreTheFolderOwnFiles)
{
    EditorFixture fx;
    // The two names differ only in case and must come out as one entry, Default. The other files
    // are left out for their extension, for lying in a subfolder, or for being a folder whose name
    // merely ends in .ed.
    fx.tmp.write(QStringLiteral("prog/editor/default.ed"), "");
    fx.tmp.write(QStringLiteral("prog/editor/Default.ed"), "");
    fx.tmp.write(QStringLiteral("prog/editor/Sand.ed"), "");
    fx.tmp.write(QStringLiteral("prog/editor/Karteikarten.txt"), "");
    fx.tmp.write(QStringLiteral("prog/editor/alt/Wald.ed"), "");
    fx.tmp.makeFolder(QStringLiteral("prog/editor/Ordner.ed"));
    EXPECT_EQ(savedSchemeNames(), (QStringList{QStringLiteral("Default"), QStringLiteral("Sand")}));
}

TEST(SchemeFile, AnUnwritableSchemeAtTheEndIsToldNotFatal)
{
    EditorFixture fx;
    struct Host : SchemeHost
    {
        void ReadScheme(const QString &) override {}
        void WriteScheme(const QString &file) override
        {
            // The attempt is recorded before the throw, so the test can check which file was meant
            // even when the write fails.
            ++writes;
            written = file;
            if (fail)
                throw FileError(QStringLiteral("Der Datenträger ist voll."));
        }
        void SetColors() override {}
        void ApplyEditorFont(const QString &, int) override {}
        QFont EditorFont() const override { return QFont(); }
        int writes = 0;
        bool fail = false;
        QString written;
    } host;
    ScriptedUi ui;
    // This first call relies on the global Scheme starting out unmodified; the flag is what
    // decides whether a write is tried at all.
    saveChangedScheme(host);
    EXPECT_EQ(host.writes, 0) << "an unchanged scheme is not written";
    Scheme.Modified = true;
    host.fail = true;
    saveChangedScheme(host);
    EXPECT_EQ(host.written, schemeFile(QStringLiteral("default")));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral(u"Der Datenträger ist voll.")));
    // 16 is the value of MB_ICONSTOP: the FileError is caught and shown as an error message, and
    // the call returns normally.
    EXPECT_EQ(ui.messages()[0].flags, 16);
}

TEST(SchemePalette, WhatEachColourPaints)
{
    TElemente s;
    s.Farbe = {0x00102030, 0x00F0F0F0, 0x0080FF80, 0x00404040,
               0x00FFFFFF, 0x00C0C0C0, 0x00AAAAAA, 0x00AAAAAA};
    SchemePalette p = schemePalette(s);
    EXPECT_EQ(p.menuBar, QColor(0x30, 0x20, 0x10));
    // The selection colour is the bar colour plus 0x40 in each channel: 30, 20, 10 become 70, 60,
    // 50. For the tool bar, F0 plus 40 would pass FF and is held there.
    EXPECT_EQ(p.menuBarSelection, QColor(0x70, 0x60, 0x50));
    EXPECT_EQ(p.toolBarSelection, QColor(0xFF, 0xFF, 0xFF)) << "clamped";
    EXPECT_EQ(p.list, QColor(0x80, 0xFF, 0x80));
    // The list goes the other way and gets darker by 0x20 in each channel: 80, FF, 80 become 60,
    // DF, 60.
    EXPECT_EQ(p.listSelection, QColor(0x60, 0xDF, 0x60));
    EXPECT_EQ(p.pastell, QStringLiteral("#80FF80"));
    EXPECT_EQ(p.dunkel, QStringLiteral("#60DF60"));
    EXPECT_EQ(p.previewBackground, 0x0080FF80u);
    // The same exchange as in the file: the window takes slot 5 and the record fields take slot 4.
    EXPECT_EQ(p.window, QColor(0xC0, 0xC0, 0xC0)) << "FARBE4";
    EXPECT_EQ(p.recordFields, QColor(0xFF, 0xFF, 0xFF)) << "FARBE5";
    EXPECT_TRUE(p.recordFieldFrames) << "white fields";
    EXPECT_TRUE(p.dictionaryFieldFrames) << "fields of the panel's colour";
    EXPECT_EQ(p.infoText, QColor(Qt::white)) << "brightness 64";

    // Each value sits just beside a rule. FFFFFE is no longer white, and AAAAAA and AAAAAB differ
    // by one, so both frames must go. Grey 80 has brightness 128 and turns the info text black,
    // where 64 gave white.
    s.Farbe = {0, 0, 0, 0x00808080, 0x00FFFFFE, 0x00C0C0C0, 0x00AAAAAA, 0x00AAAAAB};
    p = schemePalette(s);
    EXPECT_EQ(p.infoText, QColor(Qt::black)) << "brightness 128";
    EXPECT_FALSE(p.recordFieldFrames);
    EXPECT_FALSE(p.dictionaryFieldFrames);

    // Before any scheme file was read the window stays light, with dark text on its panels.
    p = schemePalette(TElemente());
    for (const QColor &c : {p.menuBar, p.toolBar, p.list, p.window, p.recordFields, p.dictionary, p.info})
        EXPECT_GT(c.lightness(), 200);
    EXPECT_EQ(p.infoText, QColor(Qt::black));
}

TEST(SchemePalette, TheListsSelectedRowReadsOnAnyShade)
{
    struct Case
    {
        const char *name;
        quint32 farbe2; // 0x00BBGGRR
        QColor text;
    };
    // The text colour depends on the darkened selection, not on the list colour itself. With the
    // step of 0x20 checked above, 9A9A9A gives 7A7A7A, on which black reaches a contrast of about
    // 4.9 and white only about 4.3; 808080 gives 606060, where white wins with about 6.3 against
    // 3.3.
    const Case cases[] = {
        {"a pale blue: dark text", 0x00FFF2EA, Qt::black},
        {"white: dark text on light grey", 0x00FFFFFF, Qt::black},
        {"a middle grey that still takes dark text", 0x009A9A9A, Qt::black},
        {"a darker grey: white text", 0x00808080, Qt::white},
        {"a dark navy: white text", 0x00402010, Qt::white},
        {"black: white text", 0x00000000, Qt::white},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TElemente s;
        s.Farbe[2] = c.farbe2;
        const SchemePalette p = schemePalette(s);
        EXPECT_EQ(p.listSelectionText, c.text);
        // 4.5 is the least contrast that WCAG level AA asks for text of normal size. Checking it
        // as well guards the expected colours above against a changed shade of the selection.
        EXPECT_GE(contrastRatio(p.listSelectionText, p.listSelection), 4.5);
    }
}

namespace {

// The main window as the dialog sees it: a font, and a log of what the dialog asked for.
class FakeWindow : public SchemeHost
{
public:
    // The qualification is needed: inside the class the member of the same name hides the free
    // function, and an unqualified call would not compile.
    void ReadScheme(const QString &file) override { qor::ReadScheme(Scheme, file); }
    void WriteScheme(const QString &file) override
    {
        // Throwing before anything is written keeps the list of written files to those that really
        // reached the disk.
        if (failWrites)
            throw FileError(QStringLiteral("Schreibschutz"));
        qor::WriteScheme(Scheme, font.family(), file);
        written << path::fileNameOf(file);
    }
    void SetColors() override { ++colourChanges; }
    void ApplyEditorFont(const QString &name, int size) override
    {
        // An empty name or a size of 0 means that this part of the font stays as it is, so a
        // caller can change one without knowing the other.
        if (!name.isEmpty())
            font.setFamily(name);
        if (size > 0)
            font.setPointSize(size);
        // Bold is not passed in but taken from the global scheme, so Scheme.Fett has to be set
        // before this is called.
        font.setBold(Scheme.Fett);
    }
    QFont EditorFont() const override { return font; }

    QFont font{QStringLiteral("Liberation Sans"), 10};
    int colourChanges = 0;
    bool failWrites = false;
    QStringList written;
};

class SchemeDialog : public ::testing::Test
{
protected:
    // The order matters: the global scheme and its name are set and Meer.ed is written before the
    // dialog is built, because the dialog fills its controls from them. The temporary folder
    // already exists by then, since the members are constructed before this body runs.
    SchemeDialog()
    {
        Scheme = sampleScheme();
        Scheme.Fett = false;
        Scheme.Size = {9, 10, 14};
        // Size class 1 makes Size[1] the entry in effect, so the dialog's size box changes that
        // one and SIZE2 is its key in the file.
        Scheme.SizeClass = 1;
        SchemeName = QStringLiteral("Meer");
        WriteScheme(Scheme, QStringLiteral("Liberation Sans"), schemeFile(QStringLiteral("Meer")));
        dialog = std::make_unique<TEdConfig>(window);
    }
    // The runner set by the save-as test captures that test's local variables by reference, so it
    // must not stay installed for a later test.
    ~SchemeDialog() override { setDialogRunner({}); }
    // The index k follows the FARBE numbers of the file, not the slots: field 4 edits slot 5 and
    // field 5 edits slot 4.
    void type(int k, const QString &text) { dialog->F[k]->setText(text); }

    // Members are destroyed in reverse order, so the dialog goes before the window it was built
    // on, and the fixture with its folder goes last.
    EditorFixture fx;
    ScriptedUi ui;
    FakeWindow window;
    std::unique_ptr<TEdConfig> dialog;
};

} // namespace

TEST_F(SchemeDialog, ColoursApplyAtOnceAndCancelBringsThemBack)
{
    EXPECT_EQ(dialog->Schema->currentText(), QStringLiteral("Meer"));
    EXPECT_EQ(dialog->F[1]->text(), QStringLiteral("00FF00"));
    EXPECT_EQ(dialog->F[4]->text(), QStringLiteral("302010")) << "F4 edits FARBE4 in slot 5";
    EXPECT_EQ(window.colourChanges, 0) << "filling the controls changes nothing";

    // Six valid digits are taken without Enter. ff0000 is red, stored as 0x000000FF. The change
    // also cuts the tie to the saved scheme: the name becomes default and the combo box shows no
    // choice.
    type(1, QStringLiteral("ff0000"));
    EXPECT_EQ(dialog->F[1]->text(), QStringLiteral("FF0000")) << "capitals";
    EXPECT_EQ(Scheme.Farbe[1], 0x000000FFu);
    EXPECT_EQ(window.colourChanges, 1);
    EXPECT_EQ(SchemeName, QStringLiteral("default"));
    EXPECT_EQ(dialog->Schema->currentIndex(), -1);
    EXPECT_TRUE(Scheme.Modified);

    type(2, QStringLiteral("GG0000"));
    EXPECT_EQ(dialog->F[2]->text(), QStringLiteral("0000FF")) << "not hexadecimal: the old text";
    EXPECT_EQ(Scheme.Farbe[2], 0x00FF0000u);

    type(0, QStringLiteral("FF"));
    EXPECT_EQ(Scheme.Farbe[0], 0x000000FFu) << "two digits wait for Enter";
    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    // The short text FF then counts as 0000FF, which is blue, and the field is not padded to six
    // digits.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(dialog->F[0], &enter);
    EXPECT_EQ(Scheme.Farbe[0], 0x00FF0000u) << "FF is blue";
    EXPECT_EQ(dialog->F[0]->text(), QStringLiteral("FF"));

    dialog->Abbrechen->click();
    // Cancel must bring back the scheme and its name as the fixture's constructor set them, so the
    // expected value repeats its changes to the sample.
    TElemente expected = sampleScheme();
    expected.Fett = false;
    expected.Size = {9, 10, 14};
    expected.SizeClass = 1;
    EXPECT_EQ(Scheme, expected);
    EXPECT_EQ(SchemeName, QStringLiteral("Meer"));
    EXPECT_TRUE(window.written.isEmpty());
}

TEST_F(SchemeDialog, SizesFontAndBoldAreChangesToo)
{
    struct Case
    {
        const char *name;
        std::function<void()> act;
        // The cases share one dialog and run in this order, so their effects add up: size 12 gives
        // way to 24, and the single click on bold turns it on. The checks after the loop read that
        // final state.
        bool changes;
    } cases[] = {
        {"size 30 is ignored", [&] { dialog->SchriftG->setCurrentText(QStringLiteral("30")); }, false},
        {"size abc is ignored", [&] { dialog->SchriftG->setCurrentText(QStringLiteral("abc")); }, false},
        {"size 12", [&] { dialog->SchriftG->setCurrentText(QStringLiteral("12")); }, true},
        {"size 24, the largest the file keeps",
         [&] { dialog->SchriftG->setCurrentText(QStringLiteral("24")); }, true},
        {"bold", [&] { dialog->Fett->click(); }, true},
        {"font", [&] { dialog->SchriftChange(QStringLiteral("Liberation Serif")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Flag and name are reset for each case, because an earlier change has already set them to
        // modified and default.
        Scheme.Modified = false;
        SchemeName = QStringLiteral("Meer");
        const TElemente before = Scheme;
        c.act();
        EXPECT_EQ(Scheme.Modified, c.changes);
        EXPECT_EQ(SchemeName, c.changes ? QStringLiteral("default") : QStringLiteral("Meer"));
        if (!c.changes) {
            EXPECT_EQ(Scheme, before);
        }
    }
    EXPECT_EQ(Scheme.Size[1], 24);
    EXPECT_TRUE(Scheme.Fett);
    EXPECT_TRUE(window.font.bold());
    EXPECT_EQ(window.font.family(), QStringLiteral("Liberation Serif"));

    // OK writes the changed default scheme, and the next start reads what was chosen.
    dialog->OK->click();
    EXPECT_EQ(window.written, QStringList{QStringLiteral("default.ed")});
    // Writing must clear the flag, or the end of the program would write the scheme a second time.
    EXPECT_FALSE(Scheme.Modified);
    TElemente next;
    ReadScheme(next, schemeFile(QStringLiteral("default")));
    EXPECT_EQ(next.Size[1], 24);
    EXPECT_TRUE(next.Fett);
    EXPECT_EQ(next.Schrift, QStringLiteral("Liberation Serif"));
}

TEST_F(SchemeDialog, SaveAsNamesTheSchemeAndLeavesNothingModified)
{
    type(3, QStringLiteral("123456"));
    ASSERT_TRUE(Scheme.Modified);
    QStringList offered;
    // The first two answers are refused with a message and leave the name dialog open; the third
    // is accepted. The runner sees this list by reference, so the new list assigned further down
    // serves its second run.
    QStringList answers = {QString(), QStringLiteral("Sturm?"), QStringLiteral("Sturm")};
    setDialogRunner([&](QDialog &d) {
        // The cast to a reference throws if any other dialog is opened, so a wrong dialog cannot
        // pass unnoticed.
        auto &named = dynamic_cast<TSchemaDlg &>(d);
        offered << named.SchemaName->text();
        for (const QString &answer : answers) {
            named.SchemaName->setText(answer);
            named.OKBtn->click();
        }
        return d.result();
    });
    dialog->SaveScheme->click();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Meer")}) << "the scheme in effect before the change";
    EXPECT_EQ(
        ui.messageTexts(),
        (QStringList{QStringLiteral("Bitte einen Namen eingeben"),
                     QStringLiteral("Der Name darf keines der folgenden Zeichen enthalten: /\\*:<>|?\"")}));
    EXPECT_EQ(window.written, QStringList{QStringLiteral("Sturm.ed")});
    EXPECT_EQ(SchemeName, QStringLiteral("Sturm"));
    EXPECT_EQ(dialog->Schema->currentText(), QStringLiteral("Sturm"));
    EXPECT_FALSE(Scheme.Modified) << "else the end would write it over the default scheme too";

    dialog->OK->click();
    // This stands for the end of the program. The list of written files must not grow, since
    // saving under a name has cleared the flag.
    saveChangedScheme(window);
    EXPECT_EQ(window.written, QStringList{QStringLiteral("Sturm.ed")});

    // A name that cannot be written is told; the scheme keeps its name.
    window.failWrites = true;
    answers = {QStringLiteral("Orkan")};
    dialog->SaveScheme->click();
    EXPECT_EQ(SchemeName, QStringLiteral("Sturm"));
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Schreibschutz"));
}

TEST_F(SchemeDialog, ChoosingASavedSchemeReadsIt)
{
    fx.tmp.write(QStringLiteral("prog/editor/Sand.ed"), lines("FARBE1=#ABCDEF\nSIZE2=13\n"));
    // The dialog is built again because the fixture made the first one before Sand.ed existed.
    dialog = std::make_unique<TEdConfig>(window);
    dialog->SchemaChange(QStringLiteral("Sand"));
    EXPECT_EQ(SchemeName, QStringLiteral("Sand"));
    EXPECT_EQ(dialog->F[1]->text(), QStringLiteral("ABCDEF"));
    // SIZE2=13 fills Size[1], the entry that size class 1 selects, so the window's font must
    // follow.
    EXPECT_EQ(window.font.pointSize(), 13);
    EXPECT_EQ(window.colourChanges, 1);
    dialog->SchemaChange(QStringLiteral("Fehlt"));
    EXPECT_EQ(SchemeName, QStringLiteral("Sand")) << "a missing file changes nothing";

    // The OK of a dialog whose default scheme cannot be written says so.
    type(5, QStringLiteral("000000"));
    window.failWrites = true;
    dialog->OK->click();
    EXPECT_EQ(ui.messageTexts().last(), QStringLiteral("Einstellungen konnten nicht gespeichert werden"));
}
