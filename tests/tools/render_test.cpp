// qortool render: a page of a course folder into a PNG, with variables and conditions from the
// command line.
#include "platform/zlibstream.h"
#include "tests/support/temp_folder.h"

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Runs the tool to its end and returns its exit code, or -1 when it crashed, so that a crash
// cannot pass for the 1 that the failure tests expect.
int qortool(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    // QProcess collects both channels while this waits, so a long report does not block the tool
    // on a full pipe. The limit is in milliseconds: one minute.
    p.waitForFinished(60000);
    // The buffers are assigned, not appended to, so a caller may reuse one and finds only the
    // latest run in it.
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(QortoolRender, PageToPng)
{
    qor::test::TempFolder tmp;
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save creates no folders, so this has to come before the picture is saved.
    tmp.makeFolder(QStringLiteral("hqor/bilder"));
    ASSERT_TRUE(picture.save(tmp.nativePath(QStringLiteral("hqor/bilder/rot.bmp")), "BMP"));
    // The page names its picture relative to its own folder. \xE9 is a single Latin-1 byte, and
    // the escape ends at the "t" because that is no hex digit.
    tmp.write(QStringLiteral("hqor/seite.txt"),
              "<TITLE>Probe</TITLE><BODY BGCOLOR=#ffff00 TEXT=#0000ff>Hallo $[name] <img "
              "src=\"bilder/rot.bmp\"> \xE9t\xE9");

    QByteArray out;
    QByteArray err;
    // An assertion, since everything below reads the picture and the report of this run.
    ASSERT_EQ(qortool({QStringLiteral("render"), tmp.nativePath(QStringLiteral("hqor/seite.txt")),
                       QStringLiteral("-o"), tmp.nativePath(QStringLiteral("seite.png")),
                       QStringLiteral("--var"), QStringLiteral("name=Anna"), QStringLiteral("--cond"),
                       QStringLiteral("login"), QStringLiteral("--runs")},
                      &out, &err),
              0)
        << err.toStdString();
    QImage png(tmp.nativePath(QStringLiteral("seite.png")));
    EXPECT_EQ(png.size(), QSize(800, 572));
    // Laid out and drawn: the page's colour, its text in the text colour and the picture on the
    // first line.
    auto count = [&png](QColor colour, const QRect &area) {
        int n = 0;
        // QRect::bottom() and right() are inside the area, hence "<=": a height of 40 from 0
        // covers rows 0 to 39.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += png.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    };
    EXPECT_EQ(png.pixelColor(400, 400), QColor(Qt::yellow));
    // Only a lower bound, because the number of purely blue pixels depends on the font and its
    // smoothing.
    EXPECT_GT(count(Qt::blue, QRect(0, 0, 800, 40)), 20);
    // Exactly 24 pixels: scaling, blending or drawing the picture twice would change the count.
    EXPECT_EQ(count(Qt::red, QRect(0, 0, 800, 40)), 6 * 4);
    // The rest of the page, 40 + 532 = 572 rows, holds no text, so nothing wrapped below the first
    // line.
    EXPECT_EQ(count(Qt::blue, QRect(0, 40, 800, 532)), 0);
    const QString runs = QString::fromUtf8(out);
    EXPECT_TRUE(runs.contains(QStringLiteral("title: Probe")));
    EXPECT_TRUE(runs.contains(QStringLiteral("\"Anna\"")));
    // The Latin-1 bytes of the page come out as UTF-8 in the report.
    EXPECT_TRUE(runs.contains(QStringLiteral("\"été\"")));
    EXPECT_TRUE(runs.contains(QStringLiteral("rot.bmp 6x4")));
    EXPECT_FALSE(err.contains("qortool:")) << err.toStdString();
}

TEST(QortoolRender, MissingPagesAndBadArgumentsFail)
{
    qor::test::TempFolder tmp;
    QByteArray err;
    EXPECT_EQ(qortool({QStringLiteral("render"), tmp.nativePath(QStringLiteral("fehlt.htx")),
                       QStringLiteral("-o"), tmp.nativePath(QStringLiteral("x.png"))},
                      nullptr, &err),
              1);
    EXPECT_TRUE(err.contains("wurde nicht gefunden")) << err.toStdString();
    // A failed run must not leave an output file behind.
    EXPECT_FALSE(tmp.exists(QStringLiteral("x.png")));
    EXPECT_EQ(qortool({QStringLiteral("render"), tmp.nativePath(QStringLiteral("fehlt.htx"))}), 1);
    EXPECT_EQ(qortool({QStringLiteral("render"), QStringLiteral("a"), QStringLiteral("-o"),
                       QStringLiteral("b"), QStringLiteral("--var"), QStringLiteral("ohneGleich")}),
              1);
}

// render-course draws every page of a course folder, subfolders included; compare-pictures then finds
// a single changed pixel and a picture missing on one side, and passes two equal folders.
TEST(QortoolRender, CoursePagesComparedPixelByPixel)
{
    qor::test::TempFolder tmp;
    tmp.makeFolder(QStringLiteral("kurs/hqor/spiel"));
    // Unlike the plain text page above, these pages are stored compressed.
    tmp.write(QStringLiteral("kurs/hqor/gelb.htx"), qor::zlib::deflate("<BODY BGCOLOR=#ffff00>Hallo"));
    tmp.write(QStringLiteral("kurs/hqor/spiel/blau.htx"), qor::zlib::deflate("<BODY BGCOLOR=#0000ff>Salut"));
    // Must not be drawn: three files lie in the folder, but two pages are expected.
    tmp.write(QStringLiteral("kurs/hqor/notiz.txt"), "keine Seite");
    QByteArray out;
    QByteArray err;
    // Two runs over the same course give two folders that must match pixel for pixel. The output
    // checked afterwards is that of the second run.
    for (const char *folder : {"a", "b"})
        ASSERT_EQ(qortool({QStringLiteral("render-course"), tmp.nativePath(QStringLiteral("kurs")),
                           tmp.nativePath(QString::fromLatin1(folder))},
                          &out, &err),
                  0)
            << err.toStdString();
    EXPECT_TRUE(out.contains("2 pages drawn")) << out.toStdString();
    const QString yellow = tmp.nativePath(QStringLiteral("b/gelb.htx.png"));
    QImage page(yellow);
    ASSERT_EQ(page.size(), QSize(800, 572));
    EXPECT_EQ(page.pixelColor(400, 400), QColor(Qt::yellow));
    // A page in a subfolder gets the folder's name and two underscores in front, so all pictures
    // lie in one flat folder.
    EXPECT_EQ(QImage(tmp.nativePath(QStringLiteral("b/spiel__blau.htx.png"))).pixelColor(400, 400),
              QColor(Qt::blue));

    const QStringList compare = {QStringLiteral("compare-pictures"), tmp.nativePath(QStringLiteral("a")),
                                 tmp.nativePath(QStringLiteral("b"))};
    ASSERT_EQ(qortool(compare, &out), 0);
    EXPECT_TRUE(out.contains("0 of 2 pictures differ")) << out.toStdString();

    // One yellow pixel turns red. PNG is lossless, so saving the page again changes nothing else.
    page.setPixelColor(10, 500, Qt::red);
    ASSERT_TRUE(page.save(yellow, "PNG"));
    // An empty file is enough here, as it has no counterpart to be compared with.
    tmp.write(QStringLiteral("b/neu.png"), {});
    EXPECT_EQ(qortool(compare, &out), 1);
    EXPECT_TRUE(out.contains("gelb.htx.png: 1 pixels differ in 10,500 1x1")) << out.toStdString();
    EXPECT_TRUE(out.contains("neu.png: only in")) << out.toStdString();
    // Pictures that are equal are not listed.
    EXPECT_FALSE(out.contains("blau")) << out.toStdString();
}
