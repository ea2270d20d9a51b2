// The library as a printed word list: columns, wrapped texts, blocks kept whole, the header band.
#include "coursedata/bibliothek.h"
#include "editor/listprinting.h"
#include "tests/support/recording_printer.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/vocabulary.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;
using Op = RecordingPrinter::Op;

namespace {

// Puts an empty entry after the given ones. The expected results don't count it: 31 words give 31
// blocks. Of the path, the tests look only for the last part, Tiere.asc, in the header band.
void fill(TBibliothek &lib, const QList<TVokabel> &entries)
{
    lib.Items = entries;
    lib.Items.append(TVokabel());
    lib.FileName = QStringLiteral(u"Z:\\kurs\\Tiere.asc");
}

// A4 upright at 600 dpi: 200 x 287 mm printable, 60 lines a page. Text is half its height wide
// per character (33 -> 16 each, bold 19).
struct Printer : RecordingPrinter
{
    // Lengths are tenths of a millimetre, so 2000 x 2870 stands for the 200 x 287 mm named above.
    // A test that needs a lower page or another resolution changes that one value after
    // construction.
    Printer()
    {
        width = 2000;
        height = 2870;
        orientation = PrintOrientation::Landscape;
    }
    // Rebuilds the pages from the flat record: Begin and each NewPage raise the counter, so pages
    // count from 1. Texts keep the order they were printed in, which lets a test look for the
    // header at the front.
    QList<Entry> textsOn(int page) const
    {
        QList<Entry> out;
        int p = 0;
        for (const Entry &e : entries) {
            if (e.op == Op::Begin || e.op == Op::NewPage)
                ++p;
            if (p == page && e.op == Op::Text)
                out.append(e);
        }
        return out;
    }
};

} // namespace

TEST(ListPrinting, RefusesWhatWouldPrintNothingOrNeverEnd)
{
    ScriptedUi ui;
    TBibliothek lib;
    Printer printer;
    // The library has not been filled yet and lacks even the trailing entry. The refusal must come
    // before the printer is touched, so not even a Begin may be recorded.
    PrintList(lib, printer);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Welche Vokabeln soll ich drucken?!")});
    EXPECT_EQ(ui.messages()[0].flags, 16);
    EXPECT_TRUE(printer.entries.isEmpty());

    // 78 mm is just too short for one block of 13 lines: refused before anything is printed.
    ui.clear();
    fill(lib, {vok(QStringLiteral("chat"), QStringLiteral("Katze"))});
    // The first line starts at 160 and lines are 44 apart, so 13 lines end at 160 + 572 = 732, and
    // the accepted height of 782 leaves 50 below them. 781 is one unit short. The message names 79
    // mm, the needed 78.2 mm rounded up, because a page of 78 mm would still be refused.
    printer.height = 781;
    PrintList(lib, printer);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messageTexts()[0].contains(QStringLiteral("79 mm")));
    EXPECT_TRUE(printer.entries.isEmpty());
    printer.height = 782;
    PrintList(lib, printer);
    EXPECT_EQ(printer.pages(), 1);

    // With the same 210 units taken off, 2660 / 44 gives 60 whole lines; a 61st would need a
    // height of 2894.
    EXPECT_EQ(listLinesPerPage(2870), 60);
}

TEST(ListPrinting, BlocksStayWholeOnTheirPages)
{
    ScriptedUi ui;
    TBibliothek lib;
    QList<TVokabel> entries;
    // Two lines each: the word and one context sentence.
    for (int i = 1; i <= 31; ++i) {
        entries.append(vok(QStringLiteral("mot%1").arg(i), QStringLiteral("Wort")));
        entries.last().Kontext[0] = QStringLiteral("phrase");
    }
    fill(lib, entries);
    Printer printer;
    PrintList(lib, printer);
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_EQ(printer.pages(), 2) << "30 blocks of 2 lines on a page of 60";
    // The header is repeated on each page and recorded ahead of the entries, so the first two
    // texts of page 2 are the name and the page number.
    const auto second = printer.textsOn(2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second[0].text, QStringLiteral("Tiere.asc"));
    EXPECT_EQ(second[1].text, QStringLiteral("S. 2"));
    EXPECT_EQ(printer.text(QStringLiteral("mot31")).y1, 160) << "the first line of page 2";
    // 29 blocks of two lines stand above mot30, which puts it at 160 + 2552 = 2712. Its context
    // takes the 60th and last line, so mot31 starts again at the top.
    EXPECT_EQ(printer.text(QStringLiteral("mot30")).y1, 160 + 44 * 58);
}

TEST(ListPrinting, ColumnsOfOneBlock)
{
    ScriptedUi ui;
    TBibliothek lib;
    QList<TVokabel> entries = {
        // A word of two lines: the class after the second, the context on the third.
        vok(QStringLiteral("il faut avoir beaucoup de patience avec les enfants"),
            QStringLiteral("viel Geduld haben"), 4),
        vok(QStringLiteral("vite"), QStringLiteral("schnell"), 6),
        vok(QStringLiteral("chat"),
            QStringLiteral("Katze; Kater; Mieze; Stubentiger; Samtpfote; Raubtier; Haustier; "
                           "Mausefaenger; Schnurrer; Tiger; Pfote; Schnurrhaar; "
                           "Katzenkind; Jaeger; Tier; Stubenhocker"),
            8),
    };
    entries[0].Kontext[0] = QStringLiteral("J'ai beaucoup a faire.");
    entries[0].Kontext[1] = QStringLiteral("Tu as a faire.");
    fill(lib, entries);
    Printer printer;
    PrintList(lib, printer);

    // The header band: black with white texts at 600 dpi, the name centred, the page at the right.
    const auto header = printer.of(Op::Fill).first();
    EXPECT_EQ(QRect(QPoint(header.x1, header.y1), QPoint(header.x2, header.y2)),
              QRect(QPoint(20, 20), QPoint(1980, 120)));
    EXPECT_EQ(header.color, QColor(Qt::black));
    const auto name = printer.text(QStringLiteral("Tiere.asc"));
    // Whole-number division: the 177 wide name leaves 1823 free, and half of that is 911.
    EXPECT_EQ(name.x1, (2000 - 177) / 2) << "9 bold characters";
    EXPECT_EQ(name.y1, 55);
    EXPECT_EQ(name.color, QColor(Qt::white));
    EXPECT_TRUE(name.font.bold);
    const auto page = printer.text(QStringLiteral("S. 1"));
    // 66 is the width taken for the four characters, so the text starts at 1834 and ends 100 units
    // before the page's right edge.
    EXPECT_EQ(page.x1 + 66, 2000 - 100);
    EXPECT_TRUE(page.font.italic);

    // Grey bands behind the 1st and 3rd entries only.
    const auto fills = printer.of(Op::Fill);
    // The first fill is the header band, which leaves two for the three entries; fills[1] is the
    // one behind entry 1.
    ASSERT_EQ(fills.size(), 3);
    EXPECT_EQ(fills[1].color, QColor(238, 238, 238));
    EXPECT_EQ(fills[1].x1, 270);
    EXPECT_EQ(fills[1].y1, 160);
    // 336 is also the y of the second entry's line, so the band ends exactly where the next block
    // begins.
    EXPECT_EQ(fills[1].y2, 160 + 44 * 4) << "two word lines and two contexts";

    // Texts must match whole, and a wrapped line keeps the blank it was broken at. The number ends
    // at 250, one digit being 16 wide. The class follows the end of the last word line: 290 + 217
    // + 30 = 537. Contexts are indented 50 further than the word. Meanings wrap in their own
    // column at 1250, starting at the top of the block however many lines the word needs.
    struct Case
    {
        const char *text;
        int x, y;
        bool bold, italic;
    } cases[] = {
        {"1", 250 - 16, 160, false, false},
        {"il faut avoir beaucoup de patience avec ", 290, 160, true, false},
        {"les enfants", 290, 204, true, false},
        {"Rw. m. V.", 290 + 217 + 30, 204, false, true},
        {"J'ai beaucoup a faire.", 340, 160 + 2 * 44, false, false},
        {"Tu as a faire.", 340, 160 + 3 * 44, false, false},
        {"viel Geduld haben", 1250, 160, true, false},
        {"2", 250 - 16, 160 + 4 * 44, false, false},
        {"schnell", 1250, 160 + 4 * 44, true, false},
        {"Katze; Kater; Mieze; ", 1250, 160 + 5 * 44, true, false},
        {"Pfote; Schnurrhaar; Katzenkind; ", 1250, 160 + 9 * 44, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto e = printer.text(QString::fromUtf8(c.text));
        EXPECT_EQ(e.x1, c.x);
        EXPECT_EQ(e.y1, c.y);
        EXPECT_EQ(e.font.bold, c.bold);
        EXPECT_EQ(e.font.italic, c.italic);
        EXPECT_EQ(e.font.height, 33);
    }
    // Adverbs have no abbreviation, and a damaged file's class 8 none either; meanings stop at
    // five lines.
    EXPECT_EQ(printer.texts().filter(QStringLiteral(".")).filter(QStringLiteral("V.")).size(), 1);
    EXPECT_FALSE(printer.texts().contains(QStringLiteral("N.")));
    // The fifth meaning line is the one at 160 + 9 * 44. Jaeger would open a sixth, so it must be
    // missing altogether.
    EXPECT_TRUE(printer.texts().filter(QStringLiteral("Jaeger")).isEmpty());
}

TEST(ListPrinting, LowResolutionFramesTheHeader)
{
    ScriptedUi ui;
    TBibliothek lib;
    fill(lib, {vok(QStringLiteral("chat"), QStringLiteral("Katze"))});
    Printer printer;
    // At 600 dpi a first entry gets a grey band, so an empty fill list here rules out both that
    // band and the header's. Without a black ground the name has to be printed in black to be
    // seen.
    printer.dpi = 300;
    PrintList(lib, printer);
    EXPECT_TRUE(printer.of(Op::Fill).isEmpty()) << "no band, no grey";
    ASSERT_EQ(printer.of(Op::Frame).size(), 1);
    EXPECT_EQ(printer.text(QStringLiteral("Tiere.asc")).color, QColor(Qt::black));
}
