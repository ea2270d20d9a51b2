// Cards and lists printed to PDF, read back with poppler's tools: every checked word stands where the
// template or the list's columns put it, and the cut lines are on the sheet.
#include "coursedata/bibliothek.h"
#include "editor/cardprinting.h"
#include "editor/listprinting.h"
#include "platform/printtarget.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

using namespace qor;
using namespace qor::test;

namespace {

// Only the top left corner of a word's box is kept, so the checks measure where a text begins, not
// how wide it runs.
struct WordBox
{
    double x, y; // millimetres from the paper's top left corner
};

// Every word of the first occurrence in the PDF, by its text.
QMap<QString, WordBox> pdfWords(const QString &pdf)
{
    QProcess p;
    // The lone dash sends the markup to standard output, where one word element carries each
    // word's box in points.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path::toNative(pdf), QStringLiteral("-")});
    // EXPECT and not ASSERT, which can't be used in a function that returns a value. If the tool
    // fails, the map comes back without the words and the caller's own ASSERT_TRUE on the word
    // stops the test.
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftotext (poppler-utils) must be installed";
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QMap<QString, WordBox> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Later pages can't overwrite a word already found, and its position counts from the
        // corner of its own page. The tool counts in points, 72 to the inch, so 85.04 points
        // become 85.04 * 25.4 / 72 = 30 mm.
        if (!words.contains(m.captured(3)))
            words.insert(m.captured(3),
                         WordBox{m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72});
    }
    return words;
}

// The first page as a grey image at 100 dpi.
QImage pdfPage(const QString &pdf, const QString &folder)
{
    QProcess p;
    // Given without an ending: pdftoppm adds ".pgm" itself, and with -singlefile it puts no page
    // number in between. A failed run leaves a null image, which the caller has to check.
    const QString out = path::toNative(folder) + QStringLiteral("/seite");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), path::toNative(pdf), out});
    EXPECT_TRUE(p.waitForFinished(60000)) << "pdftoppm (poppler-utils) must be installed";
    return QImage(out + QStringLiteral(".pgm"));
}

// The paper is described upright; a landscape sheet comes from the printer's orientation, not from
// swapping these two numbers.
SystemPrinter::Options a4Pdf(const QString &file)
{
    SystemPrinter::Options options;
    options.pdfFile = file;
    options.paper = QSizeF(210, 297);
    return options;
}

// A4 with 2 x 5 cards of 85 x 54 mm: the word 10 mm into the front of its card, the meaning 10 mm in
// and 30 mm down on the back.
const QStringList wordAndMeaningCards = {QStringLiteral("PW=210"),  QStringLiteral("PH=297"),
                                         QStringLiteral("CW=85"),   QStringLiteral("CH=54"),
                                         QStringLiteral("CX=2"),    QStringLiteral("CY=5"),
                                         QStringLiteral("ID=Wort"), QStringLiteral("TEXT=$VOKABEL"),
                                         QStringLiteral("X=10"),    QStringLiteral("Y=10"),
                                         QStringLiteral("FH=5"),    QStringLiteral("ID=Bedeutung"),
                                         QStringLiteral("BACK"),    QStringLiteral("TEXT=$BEDEUTUNGEN"),
                                         QStringLiteral("X=10"),    QStringLiteral("Y=30"),
                                         QStringLiteral("FH=5")};

// The fronts and the backs, each a PDF file of its own on A4 paper of the orientation.
void printBothSides(TDocument &doc, const QString &fronts, const QString &backs,
                    PrintOrientation paper = PrintOrientation::Portrait)
{
    // Each side gets a printer of its own because the target file is fixed in the options the
    // printer is built from.
    for (bool front : {true, false}) {
        SystemPrinter printer(a4Pdf(front ? fronts : backs));
        printer.setOrientation(paper);
        doc.Print(printer, front);
    }
}

// Replaces what the library held with mot1 to motn and their meanings Wort1 to Wortn, then closes
// the list with an empty entry, so Items holds n + 1.
void fillLibrary(TBibliothek &lib, int n)
{
    lib.Items.clear();
    for (int i = 1; i <= n; ++i) {
        TVokabel v;
        v.Vokabel = QStringLiteral("mot%1").arg(i);
        v.Bedeutung[0] = QStringLiteral("Wort%1").arg(i);
        lib.Items.append(v);
    }
    lib.Items.append(TVokabel());
    // The name matters to the checks: "Demo" begins the names of the PDF files, and "Demo.asc"
    // stands at the head of the printed list.
    lib.FileName = QStringLiteral(u"Z:\\kurs\\Demo.asc");
}

} // namespace

TEST(PrintedPdf, CardsStandWhereTheTemplatePutsThem)
{
    EditorFixture fx;
    TBibliothek lib;
    // Ten cards fill a sheet, so the eleventh entry forces a second one.
    fillLibrary(lib, 11);
    TDocument doc(lib);
    doc.ReadTemplate(wordAndMeaningCards);
    doc.Select(0xFF, false, -100, 100);
    // Counted in tenths of a millimetre: 20 moves the backs by the 2 mm that the expected x below
    // adds.
    doc.BackOffset = 20;
    const QString fronts = fx.tmp.path(QStringLiteral("vorne.pdf"));
    const QString backs = fx.tmp.path(QStringLiteral("hinten.pdf"));
    printBothSides(doc, fronts, backs);
    // The grid: 2 x 85 mm centred on 210 mm (20 mm), 5 x 54 mm on 297 mm (13.5 mm).
    const auto front = pdfWords(fronts);
    const auto back = pdfWords(backs);
    // The picked cards cover both columns, the first, a middle and the last row, and with k = 10
    // the first card of the second sheet.
    for (int k : {0, 1, 4, 9, 10}) {
        SCOPED_TRACE(k);
        // Cards run left to right, then down, starting over after ten: k = 9 gives column 1, row
        // 4, and k = 10 gives column 0, row 0 again.
        const int c = k % 2, r = (k % 10) / 2;
        const QString word = QStringLiteral("mot%1").arg(k + 1);
        const QString meaning = QStringLiteral("Wort%1").arg(k + 1);
        // Reading a missing key of a const QMap yields a default box, so the word's presence is
        // settled before its position is compared.
        ASSERT_TRUE(front.contains(word));
        EXPECT_NEAR(front[word].x, 20 + 85 * c + 10, 1.0);
        EXPECT_NEAR(front[word].y, 13.5 + 54 * r + 10, 1.0);
        ASSERT_TRUE(back.contains(meaning));
        // The columns change places on the back: k = 0 is expected at 20 + 2 + 85 + 10 = 117 mm, k
        // = 9 at 20 + 2 + 10 = 32 mm.
        EXPECT_NEAR(back[meaning].x, 20 + 2 + 85 * (1 - c) + 10, 1.0) << "mirrored, 2 mm to the right";
        EXPECT_NEAR(back[meaning].y, 13.5 + 54 * r + 30, 1.0);
    }

    // The dashed cut lines: the left edge of the grid at 20 mm, from 13.5 mm to 283.5 mm down.
    const QImage page = pdfPage(fronts, fx.tmp.path());
    ASSERT_FALSE(page.isNull());
    // Counts the pixels darker than grey 200 in one column, from y0 up to but not including y1.
    // The coordinates must lie on the page, since nothing here clips them.
    auto dark = [&](int x, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            n += qGray(page.pixel(x, y)) < 200;
        return n;
    };
    // Pixels per millimetre at the 100 dpi of the image, about 3.94, which puts the line at 20 mm
    // in column 79.
    const double px = 100 / 25.4;
    const int lineX = qRound(20 * px);
    int onLine = 0;
    // Rounding can put the line a pixel to either side, so the darkest of three neighbouring
    // columns counts. The ends stay inside the line's 13.5 to 283.5 mm.
    for (int dx = -1; dx <= 1; ++dx)
        onLine = std::max(onLine, dark(lineX + dx, qRound(20 * px), qRound(280 * px)));
    // The 260 mm examined are about 1024 pixels: more than 341 must be dark, and by the next check
    // fewer than 972, which a solid line would exceed.
    EXPECT_GT(onLine, (280 - 20) * px / 3) << "dashes along the line";
    EXPECT_LT(onLine, (280 - 20) * px * 0.95) << "with gaps";
    EXPECT_EQ(dark(qRound(10 * px), qRound(20 * px), qRound(280 * px)), 0) << "nothing left of the grid";
}

TEST(PrintedPdf, BacksLieBehindTheirFrontsOnUprightAndLandscapePaper)
{
    EditorFixture fx;
    TBibliothek lib;
    fillLibrary(lib, 11);
    struct Case
    {
        const char *name;
        QString margin;
        PrintOrientation paper;
        double sheetWidth, sheetHeight;
    } cases[] = {
        {"upright, 10 mm left margin", QStringLiteral("LM=10"), PrintOrientation::Portrait, 210, 297},
        {"landscape, centred", QString(), PrintOrientation::Landscape, 297, 210},
        {"landscape, 10 mm left margin", QStringLiteral("LM=10"), PrintOrientation::Landscape, 297, 210},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TDocument doc(lib);
        QStringList lines = wordAndMeaningCards;
        // Without a margin the line is left out altogether, which is the centred case.
        if (!c.margin.isEmpty())
            lines.prepend(c.margin);
        doc.ReadTemplate(lines);
        doc.Select(0xFF, false, -100, 100);
        // The names repeat in each round, so both files are read before the next round prints over
        // them.
        const QString fronts = fx.tmp.path(QStringLiteral("vorne.pdf"));
        const QString backs = fx.tmp.path(QStringLiteral("hinten.pdf"));
        printBothSides(doc, fronts, backs, c.paper);
        const auto front = pdfWords(fronts);
        const auto back = pdfWords(backs);
        for (int k = 0; k < 11; ++k) {
            SCOPED_TRACE(k);
            const QString word = QStringLiteral("mot%1").arg(k + 1);
            const QString meaning = QStringLiteral("Wort%1").arg(k + 1);
            ASSERT_TRUE(front.contains(word));
            ASSERT_TRUE(back.contains(meaning));
            // The cards' corners, from where each side's text stands in its card.
            const double frontLeft = front[word].x - 10, frontTop = front[word].y - 10;
            // For a front card beginning at 10 mm on upright paper, the back must begin at 210 -
            // 10 - 85 = 115 mm to lie behind it.
            const double backLeft = back[meaning].x - 10, backTop = back[meaning].y - 30;
            // The template's five rows need 270 mm, more than the 210 mm height of landscape
            // paper, so a layout that kept them all would fail here.
            EXPECT_LE(frontTop + 54, c.sheetHeight + 0.5) << "the card lies on the sheet";
            // Turned over about its upright middle, the back sheet's card begins where its front does.
            EXPECT_NEAR(c.sheetWidth - backLeft - 85, frontLeft, 1.0);
            // Turning the sheet about its upright middle swaps left and right but leaves heights
            // alone.
            EXPECT_NEAR(backTop, frontTop, 1.0);
        }
    }
}

TEST(PrintedPdf, FrontsAndBacksBecomeFilesNamedForTheirSide)
{
    EditorFixture fx;
    TBibliothek lib;
    fillLibrary(lib, 2);
    TDocument doc(lib);
    doc.ReadTemplate({QStringLiteral("CW=85"), QStringLiteral("CH=54"), QStringLiteral("ID=Wort"),
                      QStringLiteral("TEXT=$VOKABEL"), QStringLiteral("ID=Bedeutung"), QStringLiteral("BACK"),
                      QStringLiteral("TEXT=$BEDEUTUNGEN")});
    doc.Select(0xFF, false, -100, 100);
    SystemPrinter::Options options;
    // No file is named here, only a folder, so the printer has to make up the names that are
    // checked below.
    options.alwaysPdf = true;
    options.pdfFolder = fx.tmp.path(QStringLiteral("pdf"));
    options.paper = QSizeF(210, 297);
    fx.tmp.makeFolder(QStringLiteral("pdf"));
    SystemPrinter printer(options);
    doc.Print(printer, true);
    // Read between the two runs, because the second run on the same printer replaces it.
    const QString fronts = printer.lastPdfFile();
    doc.Print(printer, false);
    const QString backs = printer.lastPdfFile();
    EXPECT_EQ(path::fileNameOf(fronts), QStringLiteral("Demo - Karteikarten Vorderseiten.pdf"));
    EXPECT_EQ(path::fileNameOf(backs), QStringLiteral(u"Demo - Karteikarten Rückseiten.pdf"));
    EXPECT_TRUE(pdfWords(fronts).contains(QStringLiteral("mot1")));
    EXPECT_TRUE(pdfWords(backs).contains(QStringLiteral("Wort1")));
    EXPECT_FALSE(pdfWords(backs).contains(QStringLiteral("mot1")));
    // An ASSERT, since the second message is read by its index right after.
    ASSERT_EQ(fx.ui.messages().size(), 2) << "each file is told";
    EXPECT_TRUE(fx.ui.messages()[1].text.contains(path::display(backs)));
}

TEST(PrintedPdf, ListColumnsOnThePrintableArea)
{
    EditorFixture fx;
    TBibliothek lib;
    fillLibrary(lib, 3);
    const QString file = fx.tmp.path(QStringLiteral("liste.pdf"));
    SystemPrinter printer(a4Pdf(file));
    // The printer gives its margins in tenths of a millimetre. They are added to the expected
    // places because pdfWords measures from the paper's corner, not from the printable area.
    const double left = printer.printableLeft() / 10.0, top = printer.printableTop() / 10.0;
    PrintList(lib, printer);
    const auto words = pdfWords(file);
    // Rows are 4.4 mm apart, so the third entry stands at 16 + 2 * 4.4 = 24.8 mm.
    struct Case
    {
        const char *word;
        double x, y; // millimetres on the printable area
    } cases[] = {
        {"mot1", 29, 16},
        {"Wort1", 125, 16},
        {"mot3", 29, 16 + 2 * 4.4},
        {"Wort3", 125, 16 + 2 * 4.4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromUtf8(c.word);
        ASSERT_TRUE(words.contains(word));
        EXPECT_NEAR(words[word].x, left + c.x, 1.0);
        EXPECT_NEAR(words[word].y, top + c.y, 1.0);
    }
    // The head shows the bare file name, without the folder in front of it.
    ASSERT_TRUE(words.contains(QStringLiteral("Demo.asc")));
    EXPECT_NEAR(words[QStringLiteral("Demo.asc")].y, top + 5.5, 1.0);
}
