/*
 * Checks the print targets: SystemPrinter writing PDF files, the choice of a free file name, the
 * replaceable printer() and ImagePrinter painting into an image. Coordinates are tenths of a
 * millimetre in all of them. Drawing takes place between beginDocument() and endDocument(), and
 * the PDF appears when the document ends. ScriptedUi collects the messages a user would see, and
 * TempFolder takes the files.
 */
#include "platform/printtarget.h"
#include "platform/winpath.h"
#include "tests/support/recording_printer.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

TEST(PrintTarget, WithoutAPrinterDocumentsBecomePdfFiles)
{
    TempFolder tmp;
    ScriptedUi ui;
    SystemPrinter::Options options;
    options.alwaysPdf = true;
    options.pdfFolder = tmp.path();
    SystemPrinter printer(options);

    // Both orientations are measured before the document begins. The landscape setting comes last
    // and so applies to the pages drawn below.
    printer.setOrientation(PrintOrientation::Portrait);
    const int portraitWidth = printer.pageWidth();
    const int portraitHeight = printer.pageHeight();
    printer.setOrientation(PrintOrientation::Landscape);
    const int width = printer.pageWidth();
    const int height = printer.pageHeight();
    // A4 or Letter without the printer's margins, in tenths of a millimetre.
    EXPECT_GT(width, 2400);
    // The upper bounds are the larger of the two papers in each direction: 297 mm is the long side
    // of A4, 215.9 mm the short side of Letter. The lower bounds leave room for margins.
    EXPECT_LE(width, 2970);
    EXPECT_GT(height, 1700);
    EXPECT_LE(height, 2159);
    EXPECT_LT(portraitWidth, portraitHeight);

    printer.beginDocument(QStringLiteral("Verbtafeln"));
    printer.setFont(PrintFont{QStringLiteral("Arial"), 30});
    const int narrow = printer.textWidth(QStringLiteral("iiii"));
    const int wide = printer.textWidth(QStringLiteral("MMMM"));
    printer.setFont(PrintFont{QStringLiteral("Arial"), 60});
    const int wideTwiceAsHigh = printer.textWidth(QStringLiteral("MMMM"));
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow);
    // An M is about as wide as the font's em, which is most of its cell.
    EXPECT_GT(wide, 4 * 15);
    // The font is 30 tenths high, so four letters of 15 to 35 tenths come to between 60 and 140. A
    // width measured in device dots instead would fall far outside.
    EXPECT_LT(wide, 4 * 35);
    // Doubling the height from 30 to 60 should double the width; the tolerance allows for rounding
    // and hinting of the letters.
    EXPECT_NEAR(double(wideTwiceAsHigh) / wide, 2.0, 0.15);
    printer.textOut(100, 100, QStringLiteral(u"être"));
    printer.setFont(PrintFont{QStringLiteral("Arial"), 30, true, true});
    printer.textOut(100, 200, QStringLiteral("allons"));
    printer.line(0, 300, width, 300);
    printer.frameRect(100, 100, 1300, 1900);
    printer.newPage();
    printer.textOut(100, 100, QStringLiteral("zweite Seite"));
    EXPECT_FALSE(tmp.exists(QStringLiteral("Verbtafeln.pdf"))) << "written when the document ends";
    printer.endDocument();

    const QString file = tmp.path(QStringLiteral("Verbtafeln.pdf"));
    EXPECT_EQ(printer.lastPdfFile(), file);
    const QByteArray pdf = tmp.read(QStringLiteral("Verbtafeln.pdf"));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // A PDF also has a /Pages node that holds the page tree. The [^s] leaves it out, so the count
    // is that of the two real pages.
    EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral(u"Es ist kein Drucker eingerichtet. Der Ausdruck wurde als "
                             u"PDF-Datei gespeichert:\r\n") +
                  path::display(file));
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("*qor"));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONINFORMATION);

    // The next document does not overwrite the first; ending twice writes nothing more.
    printer.beginDocument(QStringLiteral("Verbtafeln"));
    printer.endDocument();
    printer.endDocument();
    EXPECT_EQ(printer.lastPdfFile(), tmp.path(QStringLiteral("Verbtafeln (2).pdf")));
    EXPECT_TRUE(tmp.exists(QStringLiteral("Verbtafeln (2).pdf")));
    // One message per document: the surplus endDocument() adds no third one.
    EXPECT_EQ(ui.messages().size(), 2);
}

TEST(PrintTarget, FreePdfFileNames)
{
    struct Case
    {
        const char *name;
        QString title;
        QStringList existing;
        QString file;
    };
    // Names are compared without regard to case, as "VERBTAFELN.PDF" blocks "verbtafeln.pdf". Each
    // forbidden character becomes its own underscore, so the seven between c and d give seven, and
    // a title of blanks falls back to "Ausdruck".
    const Case cases[] = {
        {"the title", "Verbtafeln", {}, "Verbtafeln.pdf"},
        {"taken", "Verbtafeln", {"Verbtafeln.pdf"}, "Verbtafeln (2).pdf"},
        {"taken twice", "Verbtafeln", {"Verbtafeln.pdf", "Verbtafeln (2).pdf"}, "Verbtafeln (3).pdf"},
        {"taken in other letters", "verbtafeln", {"VERBTAFELN.PDF"}, "verbtafeln (2).pdf"},
        {"characters no file name holds", "a/b:c*?\"<>|\\d", {}, "a_b_c_______d.pdf"},
        {"no title", "  ", {}, "Ausdruck.pdf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, since files left by an earlier row would push the number in
        // the name up.
        TempFolder tmp;
        for (const QString &name : c.existing)
            tmp.write(name, "x");
        EXPECT_EQ(freePdfFileName(tmp.path(), c.title), tmp.path(c.file));
    }
}

TEST(PrintTarget, AnInstalledTargetStandsForThePrinter)
{
    {
        // Constructing the recorder installs it as the target that printer() returns. The inner
        // scope ends its life, after which printer() must give a SystemPrinter again and not a
        // dangling reference.
        RecordingPrinter recording;
        EXPECT_EQ(&printer(), &recording);
    }
    EXPECT_NE(dynamic_cast<SystemPrinter *>(&printer()), nullptr);
}

TEST(PrintTarget, PainterDrawsInTenthsOfAMillimetre)
{
    // One pixel per millimetre: a sheet of 100 x 50 mm.
    QImage image(100, 50, QImage::Format_RGB32);
    // The scale of 0.1 pixels per tenth of a millimetre maps 1000 x 500 units to the 100 x 50
    // pixels. One pixel per millimetre is 25.4 per inch, reported as 25.
    ImagePrinter target(image, 0.1, 1000, 500);
    EXPECT_EQ(target.resolution(), 25);
    target.beginDocument(QStringLiteral("Vorschau"));
    // The last two numbers are the opposite corner, not a size: the red area covers pixels 10 to
    // 29 across and 10 to 19 down, which is why pixel 9 must still be white.
    target.fillRect(100, 100, 300, 200, Qt::red);
    target.setClip(500, 0, 600, 500);
    target.fillRect(0, 300, 1000, 400, Qt::blue); // only 50..60 mm survive the clip
    target.clearClip();
    target.setPen(PrintPen{QColor(102, 102, 102), true, 10});
    target.line(0, 450, 1000, 450);
    target.setTextColor(Qt::green);
    target.setFont(PrintFont{QStringLiteral("Arial"), 200, true, false, true});
    target.textOut(700, 0, QStringLiteral("M"));
    target.endDocument();

    EXPECT_EQ(image.pixelColor(20, 15), QColor(Qt::red));
    // The image is created without a fill, so this white has to come from the target.
    EXPECT_EQ(image.pixelColor(9, 15), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(55, 35), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(45, 35), QColor(Qt::white)) << "clipped";
    // Each of the 100 pixels along the line counts as grey or as a gap. The limits are loose
    // because the exact dash lengths are not part of the test.
    int grey = 0, gaps = 0;
    for (int x = 0; x < 100; ++x)
        (image.pixelColor(x, 45) == QColor(102, 102, 102) ? grey : gaps) += 1;
    EXPECT_GT(grey, 30) << "a dashed line";
    EXPECT_GT(gaps, 10) << "with gaps";
    int green = 0;
    // The text starts at 700, 0 with a height of 200, which is pixels 70 to 89 across and 0 to 19
    // down. Asking for little red keeps the white paper, whose green is also high, out of the
    // count.
    for (int y = 0; y < 20; ++y)
        for (int x = 70; x < 90; ++x)
            green += image.pixelColor(x, y).green() > 150 && image.pixelColor(x, y).red() < 100;
    EXPECT_GT(green, 10) << "text in its colour, from the top of its cell";
}

TEST(PrintTarget, FullPageCountsFromThePaperCorner)
{
    TempFolder tmp;
    ScriptedUi ui;
    SystemPrinter::Options options;
    options.pdfFile = tmp.path(QStringLiteral("karten.pdf"));
    SystemPrinter printer(options);
    // The printable area and its left or top offset must fit on the sheet together; the far margin
    // makes up any difference.
    EXPECT_GE(printer.paperWidth(), printer.pageWidth() + printer.printableLeft());
    EXPECT_GE(printer.paperHeight(), printer.pageHeight() + printer.printableTop());
    EXPECT_EQ(printer.resolution(), 600);
    printer.beginDocument(QStringLiteral("Karten"));
    // From here on, positions count from the corner of the paper and no longer from the corner of
    // the printable area.
    printer.setFullPage(true);
    printer.textOut(100, 100, QStringLiteral("Ecke"));
    printer.endDocument();
    EXPECT_TRUE(ui.messages().isEmpty()) << "a file asked for is not announced";
    EXPECT_EQ(printer.lastPdfFile(), tmp.path(QStringLiteral("karten.pdf")));
    EXPECT_TRUE(tmp.read(QStringLiteral("karten.pdf")).startsWith("%PDF"));
}
