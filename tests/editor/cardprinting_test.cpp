// Index cards: the template, the grid on the sheet, the mirrored backs and what each card shows.
#include "coursedata/bibliothek.h"
#include "editor/cardprintdialog.h"
#include "editor/cardprinting.h"
#include "editor/editorsettings.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/recording_printer.h"
#include "tests/support/vocabulary.h"
#include "trainer/common/programsettings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLine>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <algorithm>
#include <tuple>

using namespace qor;
using namespace qor::test;
using Op = RecordingPrinter::Op;

namespace {

// n entries "mot1" = "Wort1" ... and the trailing empty one.
void fill(TBibliothek &lib, int n)
{
    lib.Items.clear();
    // Counting starts at 1, so the entry at index k is "mot(k+1)": card index 10 carries "mot11"
    // and "Wort11", which the page test looks for.
    for (int i = 1; i <= n; ++i)
        lib.Items.append(vok(QStringLiteral("mot%1").arg(i), QStringLiteral("Wort%1").arg(i)));
    // The library ends in an empty entry even when n is 0. Selections leave it out: with n = 21
    // the dialog reports 21 words, and with n = 0 the document has one page without texts.
    lib.Items.append(TVokabel());
}

// A4 with 2 x 5 cards of 85 x 54 mm; the word on the front, the meanings on the back.
const QStringList cardTemplate = {
    QStringLiteral("/ Karteikarten A4"),
    QStringLiteral("PW=210"),
    QStringLiteral("PH=297"),
    QStringLiteral("CW=85"),
    QStringLiteral("CH=54"),
    QStringLiteral("CX=2"),
    QStringLiteral("CY=!50"),
    QStringLiteral("ID=Wort"),
    QStringLiteral("TEXT=$VOKABEL"),
    QStringLiteral("Y=20"),
    QStringLiteral("FH=6"),
    QStringLiteral("FS=B"),
    QStringLiteral("ID=Bedeutung"),
    QStringLiteral("BACK"),
    QStringLiteral("TEXT=$BEDEUTUNGEN"),
    QStringLiteral("X=!50"),
    QStringLiteral("FH=5"),
    QStringLiteral("COL=#FF0000"),
};

// Recording printer with a fixed A4 sheet, lengths in tenths of a millimetre: 2000 plus two
// margins of 50 is 210 mm. The dialog tests declare it before the dialog and count pages on it,
// although the dialog is not handed it.
struct Printer : RecordingPrinter
{
    Printer()
    {
        // A4 upright, 5 mm margins all round.
        width = 2000;
        height = 2870;
        orientation = PrintOrientation::Landscape; // pageWidth() = width
        paperMarginX = 50;
        paperMarginY = 50;
    }
};

} // namespace

TEST(CardTemplate, NumbersColoursAndElements)
{
    // Lengths come out in tenths of a millimetre: a plain number is taken as millimetres and
    // multiplied by 10, "85" to 850, while a leading "!" marks tenths taken as they are. Text that
    // is no number gives 0, and a negative value keeps its sign for the layout to deal with.
    struct Case
    {
        const char *name;
        QString value;
        int length;
    } lengths[] = {
        {"millimetres", "85", 850}, {"tenths", "!850", 850}, {"empty", "", 0},
        {"no number", "8x", 0},     {"negative", "-3", -30}, {"tenths without number", "!", 0},
    };
    for (const Case &c : lengths) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(templateLength(c.value), c.length);
    }
    // The result has red in the lowest byte, the Windows COLORREF order, so the digits FF0000 turn
    // into 0x000000FF. A wrong form gives 0, which is black.
    EXPECT_EQ(HexToColor(QStringLiteral("#FF0000")), 0x000000FFu);
    EXPECT_EQ(HexToColor(QStringLiteral("FF0000")), 0u) << "without # black";
    EXPECT_EQ(HexToColor(QStringLiteral("#GG")), 0u);

    TBibliothek lib;
    TDocument doc(lib);
    // Order matters: TEXT and FH stand before the first ID and reach no element, ID opens a new
    // element, and the keys after it go to that element until the next ID. BACK therefore belongs
    // to b alone.
    doc.ReadTemplate({QStringLiteral("TEXT=$TITEL"), QStringLiteral("FH=9"), QStringLiteral("CX=!3"),
                      QStringLiteral("CY=!30"), QStringLiteral("SF=Nirgendwo Grotesk 7"),
                      QStringLiteral("ID=a"), QStringLiteral("FS=bIU"),
                      QStringLiteral("FN=Nirgendwo Grotesk 7"), QStringLiteral("ID=b"),
                      QStringLiteral("BACK"), QStringLiteral("FH=!35"), QStringLiteral("ID=c")});
    EXPECT_EQ(doc.CardsAcross, 0) << "CX=!3 is no card: left for the layout to derive";
    // Counts are read as lengths and then divided by 10: "!30" is 30 tenths and gives 3 cards,
    // while "!3" falls to 0.
    EXPECT_EQ(doc.CardsDown, 3);
    EXPECT_EQ(doc.StandardFont, QStringLiteral("Arial"));
    ASSERT_EQ(doc.Elements.size(), 3);
    const TTextElement &a = doc.Elements[0];
    EXPECT_TRUE(a.Text.isEmpty()) << "element keys before the first ID belong to none";
    EXPECT_FALSE(a.Bold) << "style letters in capitals only";
    EXPECT_TRUE(a.Italic && a.Underline);
    EXPECT_EQ(a.FontName, QStringLiteral("Arial"));
    // Defaults of an element that gives no position: 2 mm in from the left, and a width of 0,
    // meaning not set, which is worked out from the card width when the element is placed.
    EXPECT_EQ(a.X, 20);
    EXPECT_EQ(a.W, 0);
    EXPECT_TRUE(doc.Elements[1].Back);
    EXPECT_EQ(doc.Elements[1].FontHeight, 35);
    EXPECT_EQ(doc.Elements[2].FontHeight, 35) << "without FH the height of the element before";
    EXPECT_FALSE(doc.Elements[2].Back);
}

// Layout() fills in what the template leaves open, lowers counts that do not fit the printable
// area and, where no margin is given, centres the grid on the sheet. Each row holds template lines
// and the grid and messages expected from them.
TEST(CardLayout, GridOnTheSheet)
{
    EditorFixture fx;
    ScriptedUi ui;
    Printer printer;
    TBibliothek lib;
    struct Case
    {
        const char *name;
        // Sizes left out or not above 0 are derived. With CX=4, CY=!40 and no sizes, the width is
        // 2000 / 4 = 500 and the height 2870 / 4 = 717, the fraction dropped, so the top margin
        // becomes (2970 - 4 * 717) / 2 = 51.
        QStringList lines;
        // In the first row left = (2100 - 2 * 850) / 2 = 200 and top = (2970 - 5 * 540) / 2 = 135.
        // Centring uses the whole sheet, while the number of cards is limited by the printable
        // 2000 x 2870: three cards of 850 need 2550 and are lowered to 2.
        int across, down, width, height, left, top;
        QStringList messages;
    } cases[] = {
        {"2 x 5 cards centred on A4", cardTemplate, 2, 5, 850, 540, 200, 135, {}},
        {"three 85 mm cards on 200 mm",
         {"CW=85", "CH=54", "CX=3", "CY=1", "PW=210", "PH=297"},
         2,
         1,
         850,
         540,
         200,
         1215,
         {"3 Karten passen nicht nebeneinander auf die Seite, nur 2!"}},
        {"six 54 mm rows on 287 mm",
         {"CW=85", "CH=54", "CX=2", "CY=6", "PW=210", "PH=297"},
         2,
         5,
         850,
         540,
         200,
         135,
         {"6 Karten passen nicht untereinander auf die Seite, nur 5!"}},
        {"two 150 mm cards: one fits",
         {"CW=150", "CH=54", "CX=2", "CY=1", "PW=210", "PH=297"},
         1,
         1,
         1500,
         540,
         300,
         1215,
         {"2 Karten passen nicht nebeneinander auf die Seite, nur eine!"}},
        {"too wide and too high: each way told",
         {"CW=85", "CH=100", "CX=3", "CY=3", "PW=210", "PH=297"},
         2,
         2,
         850,
         1000,
         200,
         485,
         {"3 Karten passen nicht nebeneinander auf die Seite, nur 2!",
          "3 Karten passen nicht untereinander auf die Seite, nur 2!"}},
        {"no sheet size: the printer's paper",
         {"CW=85", "CH=54", "CX=2", "CY=2"},
         2,
         2,
         850,
         540,
         200,
         945,
         {}},
        {"counts from the sizes", {"CW=90", "CH=60", "LM=!100", "TM=10"}, 2, 4, 900, 600, 100, 100, {}},
        {"sizes from the counts", {"CX=4", "CY=!40"}, 4, 4, 500, 717, 50, 51, {}},
        {"nothing set: one card on the page", {}, 1, 1, 2000, 2870, 50, 50, {}},
        {"sizes below 0 are derived", {"CW=-5", "CH=0", "CX=2", "CY=2"}, 2, 2, 1000, 1435, 50, 50, {}},
        // One card cannot be lowered: a layout for every repaint of the preview must not ask again.
        {"a card wider than the page",
         {"CW=250", "CH=54", "CX=1", "CY=1", "PW=210", "PH=297"},
         1,
         1,
         2500,
         540,
         -200,
         1215,
         {"1 Karte passt nicht auf die Seite: sie ist 250 mm breit, bedruckbar sind nur 200 mm!"}},
        {"a card higher than the page",
         {"CW=85", "CH=!2905", "CX=1", "CY=1", "PW=210", "PH=297"},
         1,
         1,
         850,
         2905,
         625,
         32,
         {"1 Karte passt nicht auf die Seite: sie ist 290,5 mm hoch, bedruckbar sind nur 287 mm!"}},
        {"two cards, each wider than the page",
         {"CW=250", "CH=54", "CX=2", "CY=1", "PW=210", "PH=297"},
         1,
         1,
         2500,
         540,
         -200,
         1215,
         {"2 Karten passen nicht nebeneinander auf die Seite, nicht einmal eine: eine Karte ist 250 mm "
          "breit, bedruckbar sind nur 200 mm!"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        TDocument doc(lib);
        // The metrics supply the paper for templates without PW and PH and the printable area that
        // limits the cards, so they are read before Layout() runs.
        doc.ReadPrinterMetrics(printer);
        doc.ReadTemplate(c.lines);
        doc.Layout();
        EXPECT_EQ(doc.CardsAcross, c.across);
        EXPECT_EQ(doc.CardsDown, c.down);
        EXPECT_EQ(doc.CardWidth, c.width);
        EXPECT_EQ(doc.CardHeight, c.height);
        EXPECT_EQ(doc.LeftMargin, c.left);
        EXPECT_EQ(doc.TopMargin, c.top);
        EXPECT_EQ(ui.messageTexts(), c.messages);
        doc.Layout();
        EXPECT_EQ(ui.messageTexts(), c.messages) << "told once per template";
    }
}

// Ten cards fill a page, so 21 entries make three. The test follows cards from the selection
// through the page count and the card rectangles to the lines and texts that reach the printer.
TEST(CardLayout, PagesRangesAndMirroredBacks)
{
    EditorFixture fx;
    Printer printer;
    TBibliothek lib;
    fill(lib, 21);
    TDocument doc(lib);
    doc.ReadPrinterMetrics(printer);
    doc.ReadTemplate(cardTemplate);
    doc.Layout();
    // The page count is rounded up and does not fall below 1: no entries still give a page, 10
    // just fill one, and the eleventh starts the next.
    struct Pages
    {
        int entries, pages;
    } pages[] = {{0, 1}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}};
    for (const Pages &p : pages) {
        SCOPED_TRACE(p.entries);
        // Selecting afresh in each round is needed because the next line cuts the selection short;
        // after the row with 0 entries there would be nothing left to cut from.
        doc.Select(0xFF, false, -100, 100);
        doc.Selection = doc.Selection.mid(0, p.entries);
        EXPECT_EQ(doc.PageCount(), p.pages);
    }
    doc.Select(0xFF, false, -100, 100);
    doc.Selection = doc.Selection.mid(0, 11);
    doc.BackOffset = 15;
    // Card 11 opens page 2 at row 0, column 0; its back stands in the other column, moved right.
    EXPECT_EQ(doc.CardRect(10, true), QRect(200, 135, 850, 540));
    EXPECT_EQ(doc.CardRect(10, false), QRect(200 + 15 + 850, 135, 850, 540));
    // Index 3 is row 3 / 2 = 1, column 3 % 2 = 1, hence x = 200 + 850 and y = 135 + 540. On the
    // back, column 1 becomes column 0, and the offset makes its x 215.
    EXPECT_EQ(doc.CardRect(3, true), QRect(1050, 135 + 540, 850, 540));
    EXPECT_EQ(doc.CardRect(3, false), QRect(215, 135 + 540, 850, 540));

    // Pages count from 0, and the eleven cards fill pages 0 and 1. The pair is put in order first,
    // 0 to 2; 2 lies past page 1 and becomes -1. A range from the first page to the open end
    // counts as all pages.
    doc.SetRange(2, 0);
    EXPECT_EQ(doc.FirstPage, 0) << "exchanged";
    EXPECT_EQ(doc.LastPage, -1) << "past the last page: the open end";
    EXPECT_TRUE(doc.AllPages);
    doc.AllPages = false;
    doc.SetRange(1, 1);
    EXPECT_EQ(doc.FirstPage, 1);
    EXPECT_EQ(doc.LastPage, 1);

    // Printing the backs of page 2 only: one sheet, in the full-page mode, with the dashed grey
    // cut lines and the red meaning of card 11 where its mirrored back begins.
    doc.AllPages = false;
    doc.Print(printer, false);
    EXPECT_EQ(printer.pages(), 1);
    const auto lines = printer.of(Op::Line);
    // Five rows need six horizontal lines and two columns three vertical ones, although the page
    // holds a single card.
    ASSERT_EQ(lines.size(), 6 + 3);
    for (const auto &l : lines) {
        EXPECT_TRUE(l.fullPage);
        EXPECT_TRUE(l.pen.dashed);
        EXPECT_EQ(l.pen.color, QColor(102, 102, 102));
    }
    EXPECT_EQ(lines[0].x1, 200);
    EXPECT_EQ(lines[0].x2, 200 + 2 * 850) << "the cut lines do not move with the back";
    EXPECT_EQ(printer.texts(), QStringList{QStringLiteral("Wort11")});
    const auto meaning = printer.text(QStringLiteral("Wort11"));
    // Grid margin, back offset, the mirrored column and X=!50 of the element add up to 1115. The y
    // has the default 20, as this element sets no Y.
    EXPECT_EQ(meaning.x1, 200 + 15 + 850 + 50);
    EXPECT_EQ(meaning.y1, 135 + 20);
    EXPECT_EQ(meaning.color, QColor(Qt::red));
    EXPECT_EQ(meaning.font.height, 50);
    // One line, clipped to the element's box: its width from the final card width.
    const auto clip = printer.of(Op::Clip).first();
    // The element sets no W, so its box runs from its X of 50 to 20 short of the right card edge,
    // 780 wide. At the bottom 10 are left free.
    EXPECT_EQ(clip.x2 - clip.x1, 850 - 50 - 20);
    EXPECT_EQ(clip.y2, 135 + 540 - 10);
}

// Prints both sides of the same 13 cards, turns the back sheet over by x -> sheet width - x and
// expects cards and cut lines to coincide. With 850 wide cards from x 200 on a 2100 sheet, the
// back of the first card runs from 1050 to 1900, and 2100 - 1900 is 200 again.
TEST(CardLayout, BacksLieBehindTheirFrontsWhenTheSheetIsTurnedOver)
{
    EditorFixture fx;
    // Each side's element covers its card but the lowest millimetre: its clip is the card.
    const QStringList sides = {QStringLiteral("ID=Vorne"), QStringLiteral("TEXT=$VOKABEL"),
                               QStringLiteral("X=0"),      QStringLiteral("Y=0"),
                               QStringLiteral("W=85"),     QStringLiteral("ID=Hinten"),
                               QStringLiteral("BACK"),     QStringLiteral("TEXT=$BEDEUTUNGEN"),
                               QStringLiteral("X=0"),      QStringLiteral("Y=0"),
                               QStringLiteral("W=85")};
    const QStringList upright = {"PW=210", "PH=297", "CW=85", "CH=54", "CX=2", "CY=5"};
    const QStringList lying = {"PW=297", "PH=210", "CW=85", "CH=54", "CX=3", "CY=3"};
    struct Case
    {
        const char *name;
        QStringList sheet;
        QStringList margins;
        PrintOrientation paper;
        // Less than the template's grid where the paper is turned: the upright 2 x 5 sheet finds
        // room for three rows of 540 in 2000, so 2 * 3 = 6; the lying 3 x 3 one for two columns of
        // 850 on upright paper, again 6.
        int cardsPerPage; // what fits on the paper
    } cases[] = {
        {"centred, upright paper", upright, {}, PrintOrientation::Portrait, 10},
        {"10 mm left margin", upright, {"LM=10"}, PrintOrientation::Portrait, 10},
        {"30 mm left, 10 mm top", upright, {"LM=30", "TM=10"}, PrintOrientation::Portrait, 10},
        {"upright template, landscape paper", upright, {}, PrintOrientation::Landscape, 6},
        {"10 mm left margin, landscape paper", upright, {"LM=10"}, PrintOrientation::Landscape, 6},
        {"landscape template, landscape paper", lying, {"LM=15", "TM=20"}, PrintOrientation::Landscape, 9},
        {"landscape template, upright paper", lying, {}, PrintOrientation::Portrait, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A4 with 5 mm margins; the recording printer names its long side "width".
        RecordingPrinter printer;
        printer.width = 2870;
        printer.height = 2000;
        printer.paperMarginX = printer.paperMarginY = 50;
        // The orientation has to be set before the paper sizes are read, as it decides which side
        // counts as the width.
        printer.setOrientation(c.paper);
        const int sheetWidth = printer.paperWidth(), sheetHeight = printer.paperHeight();
        TBibliothek lib;
        fill(lib, 13);
        TDocument doc(lib);
        doc.ReadPrinterMetrics(printer);
        doc.ReadTemplate(c.sheet + c.margins + sides);
        doc.Select(0xFF, false, -100, 100);
        // Layout() is not called here: Print() has to bring the grid up to date itself, as the
        // lowered counts further down show.
        doc.Print(printer, true);
        const auto fronts = printer.of(Op::Clip);
        const auto frontLines = printer.of(Op::Line);
        // The fronts and their lines are copied out by now. Emptying the record keeps the two
        // sides apart and lets the page count below cover the backs alone.
        printer.entries.clear();
        doc.Print(printer, false);
        const auto backs = printer.of(Op::Clip);
        // The cut lines of both sides, each from its left or upper end; the back's turned over.
        auto lines = [](const QList<RecordingPrinter::Entry> &drawn, int turnAt) {
            QList<QLine> out;
            for (const auto &l : drawn) {
                // A turnAt of 0 leaves the line as drawn. Otherwise x is measured from the other
                // edge, which swaps the ends: 200 to 1900 becomes 1900 to 200 on a 2100 sheet, and
                // the next line puts the smaller x first again. The y values need no swap, since a
                // line whose ends differ in x is horizontal.
                const int x1 = turnAt ? turnAt - l.x1 : l.x1, x2 = turnAt ? turnAt - l.x2 : l.x2;
                out.append(x1 <= x2 ? QLine(x1, l.y1, x2, l.y2) : QLine(x2, l.y1, x1, l.y2));
            }
            // Turning over reverses the order of the vertical lines, so both lists are sorted
            // before they are compared. QLine has no operator<, hence the tuples.
            std::sort(out.begin(), out.end(), [](const QLine &a, const QLine &b) {
                return std::tuple(a.x1(), a.y1(), a.x2(), a.y2()) <
                       std::tuple(b.x1(), b.y1(), b.x2(), b.y2());
            });
            return out;
        };
        EXPECT_EQ(lines(printer.of(Op::Line), sheetWidth), lines(frontLines, 0)) << "the back's cut lines";
        EXPECT_EQ(doc.CardsAcross * doc.CardsDown, c.cardsPerPage);
        // Division rounded up: 13 cards take 2 sheets at 10 or 9 to a sheet and 3 at 6.
        EXPECT_EQ(printer.pages(), (13 + c.cardsPerPage - 1) / c.cardsPerPage);
        // One clip for each card, as each side has one element; the empty last entry of the
        // library adds none. The index k below therefore means the same card on both sides.
        ASSERT_EQ(fronts.size(), 13);
        ASSERT_EQ(backs.size(), 13);
        for (int k = 0; k < 13; ++k) {
            SCOPED_TRACE(k);
            const auto &f = fronts[k];
            const auto &b = backs[k];
            EXPECT_TRUE(f.x1 >= 0 && f.y1 >= 0 && f.x2 <= sheetWidth && f.y2 <= sheetHeight)
                << "on the sheet: " << f.x1 << "," << f.y1 << " - " << f.x2 << "," << f.y2;
            // Turned over about its upright middle, the back sheet's x runs from the other edge.
            EXPECT_EQ(QRect(QPoint(sheetWidth - b.x2, b.y1), QPoint(sheetWidth - b.x1, b.y2)),
                      QRect(QPoint(f.x1, f.y1), QPoint(f.x2, f.y2)));
        }
    }
}

// With nothing but the empty entry in the library the selection has no cards, yet a full grid of
// six horizontal and three vertical lines is printed. No printer metrics are read beforehand;
// Print() is handed the printer.
TEST(CardLayout, EmptySelectionPrintsOneSheetOfCutLines)
{
    EditorFixture fx;
    Printer printer;
    TBibliothek lib;
    fill(lib, 0);
    TDocument doc(lib);
    doc.ReadTemplate(cardTemplate);
    doc.Select(0xFF, false, -100, 100);
    EXPECT_EQ(doc.PageCount(), 1);
    doc.Print(printer, true);
    EXPECT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.of(Op::Line).size(), 9);
    EXPECT_TRUE(printer.texts().isEmpty());
    doc.CutLines = false;
    printer.entries.clear();
    doc.Print(printer, true);
    EXPECT_TRUE(printer.of(Op::Line).isEmpty());
}

TEST(CardPlaceholders, TextsOfTheCard)
{
    TBibliothek lib;
    lib.Items = {vok(QStringLiteral("le chat"), QStringLiteral("die Katze"), 0), vok({}, {}, 8), TVokabel()};
    lib.Items[0].Bedeutung[1] = QStringLiteral("der Kater");
    lib.Items[0].Kontext[0] = QStringLiteral("Le chat dort.");
    lib.Items[0].Kontext[1] = QStringLiteral("Il miaule.");
    lib.Items[1].Deutsch = true;
    // With only the second context set, the text keeps the line break in front of it, so the
    // second context stays in the second line.
    lib.Items[1].Kontext[1] = QStringLiteral("nur der zweite");
    TDocument doc(lib);
    doc.Title = QStringLiteral("Tiere");
    // Cards are numbered by their place in the selection. Card 2 lies past its end and gives an
    // empty text, although the library has a third item.
    doc.Selection = {0, 1};
    struct Case
    {
        const char *placeholder;
        int card;
        QString text;
    } cases[] = {
        {"$VOKABEL", 0, "le chat"},
        {"$bedeutungen", 0, "die Katze; der Kater"},
        {"$WORTART", 0, "Nomen"},
        {"$WORTART", 1, ""}, // a damaged file's class 8
        {"$BUCHSTABE", 0, "F"},
        {"$BUCHSTABE", 1, "D"},
        {"$KONTEXTE", 0, "Le chat dort.\nIl miaule."},
        {"$KONTEXTE", 1, "\nnur der zweite"},
        {"$TITEL", 1, "Tiere"},
        {"Französisch", 0, ""},
        {"$VOKABEL", 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.placeholder);
        EXPECT_EQ(doc.PlaceholderText(QString::fromUtf8(c.placeholder), c.card), c.text);
    }
}

TEST(CardPlaceholders, WrappedTextsSkipEmptyParagraphsAndKeepLongWordsOnLineOne)
{
    Printer printer;
    TBibliothek lib;
    TDocument doc(lib);
    printer.beginDocument(QStringLiteral("t"));
    printer.setFont(PrintFont{QStringLiteral("Arial"), 40}); // 20 per character
    struct Case
    {
        const char *name;
        QString text;
        int height;
        QStringList lines;
    } cases[] = {
        {"an empty first context", "\nIl miaule.", 200, {"Il miaule."}},
        {"a first word wider than the box",
         "anticonstitutionnellement ok",
         200,
         {"anticonstitutionnellement ", "ok"}},
        {"words wrap at blanks", "un deux trois quatre", 200, {"un deux ", "trois ", "quatre"}},
        {"line 0 even in a low box", "un deux trois quatre", 10, {"un deux "}},
        {"lines that would end below the box are left out",
         "un deux trois quatre cinq six",
         100,
         {"un deux ", "trois "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer.entries.clear();
        doc.DrawWrapped(printer, QRect(100, 1000, 200, c.height), c.text, 40);
        EXPECT_EQ(printer.texts(), c.lines);
        const auto texts = printer.of(Op::Text);
        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i].y1, 1000 + i * 48) << "lines 120 % of the font apart";
    }
}

// Draws both sides into images and counts pixels, as there are no recorded calls to look at.
// Tenths of a millimetre become pixels by * 96 / 254, so 200 turns into 76.
TEST(CardPreview, ShowsTheFirstPageMirroredAtScreenScale)
{
    EditorFixture fx;
    Printer printer;
    TBibliothek lib;
    fill(lib, 1);
    TDocument doc(lib);
    doc.ReadPrinterMetrics(printer);
    doc.ReadTemplate(cardTemplate);
    doc.Select(0xFF, false, -100, 100);
    doc.CutLines = false;
    QImage front(400, 300, QImage::Format_RGB32), back(400, 300, QImage::Format_RGB32);
    doc.Preview(front, true);
    doc.Preview(back, false);
    // The cut line at 20 mm from the left edge, drawn whatever CutLines says: 20 mm at 96 dpi.
    const int x = qRound(200 * 96 / 254.0);
    // Three pixel columns over 140 rows are counted, which allows for a line rounded one pixel to
    // either side. The dashes leave gaps, so the limit is well below the full height.
    int grey = 0;
    for (int y = 60; y < 200; ++y)
        for (int dx = -1; dx <= 1; ++dx)
            grey += front.pixelColor(x + dx, y) != QColor(Qt::white);
    EXPECT_GT(grey, 50);
    // Counts pixels below 200 in red or green, which takes in black text, red text and grey cut
    // lines; the upper bounds are excluded. The callers start 5 pixels right of the cut line to
    // keep it out.
    auto inked = [](const QImage &image, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y).red() < 200 || image.pixelColor(x, y).green() < 200;
        return n;
    };
    // The word 20 mm down the front's first card; the back of that card stands in the right column,
    // where the preview's 400 pixels (106 mm) do not reach.
    const int y = qRound((135 + 200) * 96 / 254.0);
    EXPECT_GT(inked(front, x + 5, x + 100, y, y + 20), 20);
    EXPECT_EQ(inked(back, x + 5, x + 100, y, y + 20), 0);
}

// Drives the dialog through its widgets and checks labels and document together. The inner block
// matters: the offset is stored when the dialog is destroyed, so it is read back after that.
TEST(CardPrintDialog, SelectionRangeAndTheKeptOffset)
{
    EditorFixture fx;
    ScriptedUi ui;
    Printer printer;
    fx.tmp.write(QStringLiteral("prog/Editor/Karteikarten.txt"),
                 cardTemplate.join(QStringLiteral("\r\n")).toLatin1());
    TBibliothek lib;
    fill(lib, 21);
    // One entry of another word class, so that unticking class 0 leaves exactly this one and a
    // single page.
    lib.Items[0].Wortart = 1;
    CardBackOffset = -15;
    {
        TXPrintDlg dialog(lib);
        EXPECT_EQ(dialog.TemplateInfo->text(), QStringLiteral("Karteikarten.txt"));
        EXPECT_EQ(dialog.mm->text(), QStringLiteral("-1,5 mm"));
        EXPECT_EQ(dialog.Document().BackOffset, -15);
        EXPECT_EQ(dialog.lWordsAvailable->text(), QStringLiteral("21 Vokabeln insgesamt"));
        EXPECT_EQ(dialog.Alle->text(), QStringLiteral("Alle Seiten (3)"));
        EXPECT_FALSE(dialog.Filter->isEnabled()) << "nobody is logged in";

        dialog.Wortart[0]->setChecked(false);
        EXPECT_EQ(dialog.lWordsSelected->text(), QStringLiteral("1 Vokabeln ausgewählt"));
        EXPECT_EQ(dialog.Alle->text(), QStringLiteral("Alle Seiten (1)"));
        dialog.Wortart[0]->setChecked(true);

        // Entering a page number switches from all pages to a range. The fields count from 1: with
        // 3 in the first, a 1 in the second makes the two change places, and 9 is past page 3 and
        // shows as 0.
        dialog.von->setText(QStringLiteral("3"));
        EXPECT_TRUE(dialog.Teil->isChecked());
        dialog.bis->setText(QStringLiteral("1"));
        EXPECT_EQ(dialog.von->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.bis->text(), QStringLiteral("3"));
        dialog.bis->setText(QStringLiteral("9"));
        EXPECT_EQ(dialog.bis->text(), QStringLiteral("0")) << "past the last page: the open end";

        dialog.Versatz->setValue(25);
        EXPECT_EQ(dialog.mm->text(), QStringLiteral("2,5 mm"));
        EXPECT_EQ(dialog.Document().BackOffset, 25);
        dialog.PrFront->click();
        EXPECT_EQ(printer.pages(), 3);
    }
    // Zeroing the variable makes sure that the 25 read next comes from storage.
    CardBackOffset = 0;
    EXPECT_EQ(readCardBackOffset(), 25) << "written when the dialog goes";
}

TEST(CardPrintDialog, ACardLargerThanThePageIsToldOnceAndTheDialogStaysUsable)
{
    EditorFixture fx;
    Printer printer;
    fx.tmp.write(
        QStringLiteral("prog/Editor/Karteikarten.txt"),
        QStringLiteral("PW=210\r\nPH=297\r\nCW=250\r\nCH=54\r\nCX=1\r\nCY=1\r\nID=Wort\r\nTEXT=$VOKABEL\r\n")
            .toLatin1());
    TBibliothek lib;
    fill(lib, 3);
    // The titles printed below come from this name without folder and extension.
    lib.FileName = QStringLiteral(u"Z:\\kurs\\Tiere.asc");
    TXPrintDlg dialog(lib);
    // repaint() does nothing on a hidden widget, so the dialog has to be on the screen for the
    // previews to be drawn.
    dialog.show();
    for (int tab : {1, 2, 1}) {
        dialog.Tabs->setCurrentIndex(tab);
        dialog.FrontBox->repaint();
        dialog.BackBox->repaint();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(fx.ui.messageTexts(),
              QStringList{QStringLiteral(
                  "1 Karte passt nicht auf die Seite: sie ist 250 mm breit, bedruckbar sind nur 200 mm!")})
        << "told once, not at every repaint of the preview";

    // Fronts and backs are two documents a person tells apart.
    dialog.PrFront->click();
    dialog.Button1->click();
    QStringList titles;
    for (const auto &begin : printer.of(Op::Begin))
        titles.append(begin.text);
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Tiere - Karteikarten Vorderseiten"),
                                   QStringLiteral(u"Tiere - Karteikarten Rückseiten")}));
    EXPECT_EQ(fx.ui.messages().size(), 1);

    dialog.CancelBtn->click();
    EXPECT_FALSE(dialog.isVisible()) << "\"Schließen\" closes it";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The course's own template, as the author opens "Karteikarten drucken" on the paper the printer is
// set to: no paper of these sizes stops it, every card and every text of it lies on the printable
// area, and the cards are as many as fit.
TEST(CardPrintDialog, TheShippedTemplateFitsUprightAndLandscapePaper)
{
    const QString shipped = path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")) +
                            QStringLiteral(u"\\editor\\Karteikarten.txt");
    ASSERT_TRUE(path::fileExists(shipped)) << "the course ships its card template";
    struct Case
    {
        const char *name;
        int longSide, shortSide, margin; // the printable area and the margins around it
        PrintOrientation paper;
        int across, down;
    } cases[] = {
        {"A4 upright, 5 mm margins", 2870, 2000, 50, PrintOrientation::Portrait, 2, 5},
        {"A4 landscape, 5 mm margins", 2870, 2000, 50, PrintOrientation::Landscape, 3, 3},
        {"A4 landscape without margins", 2970, 2100, 0, PrintOrientation::Landscape, 3, 3},
        {"Letter upright, a quarter inch", 2667, 2032, 64, PrintOrientation::Portrait, 2, 4},
        {"Letter landscape, a quarter inch", 2667, 2032, 64, PrintOrientation::Landscape, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture fx;
        fx.tmp.write(QStringLiteral("prog/Editor/Karteikarten.txt"), files::read(shipped));
        RecordingPrinter printer;
        printer.width = c.longSide;
        printer.height = c.shortSide;
        printer.paperMarginX = printer.paperMarginY = c.margin;
        printer.setOrientation(c.paper);
        TBibliothek lib;
        fill(lib, 13);
        TXPrintDlg dialog(lib);
        EXPECT_EQ(fx.ui.messageTexts(), QStringList()) << "nothing to tell";
        const TDocument &doc = dialog.Document();
        EXPECT_EQ(doc.CardsAcross, c.across);
        EXPECT_EQ(doc.CardsDown, c.down);
        // In sheet coordinates, with the margins as its upper left corner, so that it can be
        // compared directly with the card rectangles.
        const QRect printable(printer.printableLeft(), printer.printableTop(), printer.pageWidth(),
                              printer.pageHeight());
        for (bool front : {true, false}) {
            printer.entries.clear();
            (front ? dialog.PrFront : dialog.Button1)->click();
            const int perPage = c.across * c.down;
            EXPECT_EQ(printer.pages(), (13 + perPage - 1) / perPage);
            // Goes through each place of the first page; there are at most 10 of them against 13
            // cards, so none is empty.
            for (int k = 0; k < perPage; ++k) {
                const QRect card = doc.CardRect(k, front);
                EXPECT_TRUE(printable.contains(card)) << "card " << k << (front ? " front" : " back");
                for (const TTextElement &e : doc.Elements)
                    EXPECT_TRUE(card.contains(doc.ElementRect(e, k, front)))
                        << e.Name.toStdString() << " on card " << k;
            }
            // Guards against a template that fits because it draws nothing.
            EXPECT_FALSE(printer.texts().isEmpty());
        }
        EXPECT_EQ(fx.ui.messageTexts(), QStringList()) << "nothing told while printing either";
    }
}
