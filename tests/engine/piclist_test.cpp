/*
 * Checks pictures from the name in the markup to the decoded image: the list a page keeps, what is
 * kept from one page to the next, and the IMG tag that asks for both. The tests write small image
 * files into a temporary folder, load them by name and look at index, size, pixel format and
 * colour. A failed load shows as index -1 plus a message, which the scripted user interface
 * collects for the test to count. The tag tests go through the parser and reach the picture
 * through the PictureIndex of its run.
 */
#include "engine/pagedocument.h"
#include "engine/piclist.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Encodes a w x h picture in memory under the given format name. The source is ARGB32 with alpha
// 128, while the list is expected to hold RGB888, which has no alpha channel.
QByteArray picture(const char *format, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

TEST(PictureCache, LoadingAndKeeping)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    tmp.write(QStringLiteral("a.bmp"), picture("BMP", 3, 2));
    tmp.write(QStringLiteral("b.jpg"), picture("JPEG", 4, 5));
    tmp.write(QStringLiteral("c.JPEG"), picture("JPEG", 6, 1));
    tmp.write(QStringLiteral("kaputt.jpg"), "kein Bild");
    // This is a valid PNG, so when it is refused the reason is the format and not damaged data.
    tmp.write(QStringLiteral("d.png"), picture("PNG", 2, 2));
    PageDocument page;
    tPicture_list &cache = page.Pictures;
    const QString a = tmp.path(QStringLiteral("a.bmp"));

    // One list serves the whole table, so the expected indexes run on from case to case: a.bmp
    // takes 0, b.jpg 1 and c.JPEG 2, the four failures after them take no place, and the first
    // resource gets 3. A successful case added in between shifts the numbers of those that follow.
    struct Case
    {
        const char *name;
        QString load;
        int index; // expected index, -1 a failure
        // Compared only when loading succeeds; the failing cases leave it at QSize().
        QSize size;
        int messages;
    } cases[] = {
        {"a bitmap", a, 0, QSize(3, 2), 0},
        {"the same name twice", a, 0, QSize(3, 2), 0},
        {"another letter case finds the cached picture", tmp.path(QStringLiteral("A.BMP")), 0, QSize(3, 2),
         0},
        {"a JPEG", tmp.path(QStringLiteral("b.jpg")), 1, QSize(4, 5), 0},
        {"an extension in capitals", tmp.path(QStringLiteral("c.JPEG")), 2, QSize(6, 1), 0},
        {"a permanent picture", u'*' + tmp.path(QStringLiteral("b2.jpg")), -1, QSize(), 1},
        {"a missing file", tmp.path(QStringLiteral("fehlt.bmp")), -1, QSize(), 1},
        {"a damaged file", tmp.path(QStringLiteral("kaputt.jpg")), -1, QSize(), 1},
        {"a format the system does not read", tmp.path(QStringLiteral("d.png")), -1, QSize(), 1},
        {"a resource JPEG", "$title.jpeg", 3, QSize(8, 6), 0},
        {"a resource bitmap", "$logo.bmp", 4, QSize(5, 4), 0},
        {"JPEG data named .jpg is read as a bitmap and fails", "$title.jpg", -1, QSize(), 1},
        {"a missing resource", "$fehlt.bmp", -1, QSize(), 1},
        {"a % name is an empty picture", "%100x60=code", 5, QSize(0, 0), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages are counted case by case, so those of the case before have to go first.
        ui.clear();
        int index = cache.Load(c.load);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(ui.messages().size(), c.messages);
        if (index >= 0) {
            EXPECT_EQ(cache[index].Bitmap.size(), c.size);
            // The % case gives a valid index with a null bitmap. A null image has no pixel format,
            // so the format can be checked only where there are pixels.
            if (!cache[index].Bitmap.isNull()) {
                EXPECT_EQ(cache[index].Bitmap.format(), QImage::Format_RGB888);
            }
        }
    }
    // The table has already failed on this name once. Loading it again must report again, so a
    // failure may not leave an entry behind that answers quietly the next time.
    ui.clear();
    cache.Load(tmp.path(QStringLiteral("fehlt.bmp")));
    ASSERT_EQ(ui.messages().size(), 1);
    // One arg call fills both %1 places, so the native path appears twice, in the headline and in
    // the reason.
    EXPECT_EQ(
        ui.messages()[0].text,
        QStringLiteral("Das Bild %1 konnte nicht geladen werden!\nDie Datei %1 kann nicht gelesen werden: "
                       "Die Datei existiert nicht.")
            .arg(tmp.nativePath(QStringLiteral("fehlt.bmp"))));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
}

TEST(PictureCache, PermanentPicturesSurviveClearPage)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    for (const char *f : {"p.bmp", "q.bmp", "r.bmp"})
        tmp.write(QString::fromLatin1(f), picture("BMP", 2, 2));
    PageDocument page;
    // The star asks for a permanent picture and is not part of the stored name, as the check of
    // Name below shows.
    const int p = page.Pictures.Load(u'*' + tmp.path(QStringLiteral("p.bmp")));
    page.Pictures.Load(tmp.path(QStringLiteral("q.bmp")));
    page.Pictures.Load(tmp.path(QStringLiteral("r.bmp")));
    // q.bmp already sits at index 1 as a page picture. The starred request finds that entry and
    // leaves its kind alone, so ClearPage still drops it.
    EXPECT_EQ(page.Pictures.Load(u'*' + tmp.path(QStringLiteral("q.bmp"))), 1)
        << "asked for with * later, it stays a page picture";
    EXPECT_EQ(page.Pictures[p].Name, tmp.path(QStringLiteral("p.bmp")));
    EXPECT_TRUE(page.Pictures[p].Permanent);
    // A blank has no name to look for afterwards, so the count of 1 after ClearPage is what shows
    // that it went too.
    page.Pictures.AddBlank(4, 4);
    page.ClearPage();
    ASSERT_EQ(page.Pictures.Count(), 1);
    EXPECT_EQ(page.Pictures.IndexOf(tmp.path(QStringLiteral("P.BMP"))), 0);
    EXPECT_EQ(page.Pictures.IndexOf(tmp.path(QStringLiteral("q.bmp"))), -1);
}

// Decoded pictures are kept across pages, but a picture whose file changed in between is read again,
// and a file gone in between fails as it would the first time.
TEST(PictureCache, PicturesOfLaterPagesFollowTheirFiles)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    const QString name = tmp.path(QStringLiteral("bild.bmp"));
    // Opaque RGB32 instead of the half-transparent picture above, so a pixel read back from the
    // BMP equals the colour that was filled in.
    auto coloured = [](QColor colour, int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return bytes;
    };
    // The steps add at most 20 seconds, so the file times stay at least 80 seconds in the past.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-100);
    // The steps build on the file the step before left. Green, blue and yellow are all 5 x 4, so
    // their files have the same length, and their times run 10, 20, 5. Comparing lengths, or
    // looking only for a later time, would still show blue where yellow is due.
    struct Step
    {
        const char *name;
        QByteArray bytes; // written before the page loads the picture; empty: the file is removed
        // From 0 up, bytes are written and the file is stamped with start plus this many seconds.
        // -1 leaves the file as it is, and -2 removes it.
        int secondsLater; // the file's time
        QSize size;       // empty: loading fails
        QColor colour;
    } steps[] = {
        {"the first page", coloured(Qt::red, 3, 2), 0, QSize(3, 2), Qt::red},
        {"the file unchanged", {}, -1, QSize(3, 2), Qt::red},
        {"another size", coloured(Qt::green, 5, 4), 10, QSize(5, 4), Qt::green},
        {"the same size, a later time", coloured(Qt::blue, 5, 4), 20, QSize(5, 4), Qt::blue},
        {"the same size, an earlier time", coloured(Qt::yellow, 5, 4), 5, QSize(5, 4), Qt::yellow},
        {"the file removed", {}, -2, QSize(), QColor()},
    };
    PageDocument page;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.secondsLater >= 0) {
            tmp.write(QStringLiteral("bild.bmp"), step.bytes);
            ASSERT_TRUE(files::setModified(name, start.addSecs(step.secondsLater)));
        } else if (step.secondsLater == -2) {
            ASSERT_TRUE(path::removeFile(name));
        }
        // Without this, Load would find the entry of the step before in the page's own list. The
        // emptied list is also why the index is 0 in each successful step.
        page.ClearPage();
        // The messages are not cleared between steps, so a failure is counted as one more than
        // before the load.
        const qsizetype messages = ui.messages().size();
        const int index = page.Pictures.Load(name);
        if (step.size.isEmpty()) {
            EXPECT_EQ(index, -1);
            EXPECT_EQ(ui.messages().size(), messages + 1);
            continue;
        }
        ASSERT_EQ(index, 0);
        EXPECT_EQ(page.Pictures[0].Bitmap.size(), step.size);
        EXPECT_EQ(page.Pictures[0].Bitmap.pixelColor(0, 0), step.colour);
        EXPECT_EQ(page.Pictures[0].Bitmap.format(), QImage::Format_RGB888);
    }
}

// Pictures are kept once decoded (now is an hour after the files' times, so they may be): a name
// that finds another file than last time must show that file.
TEST(PictureCache, ANameThatNowLeadsToAnotherFileShowsThatFile)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    test::FakeClock clock(1000, QDateTime::currentDateTime().addSecs(3600));
    // Files are stamped 100 seconds before the real time, while the faked clock stands an hour
    // after it. An ASSERT inside a lambda leaves just the lambda, so after a failed write the test
    // is marked as failed but runs on.
    auto write = [&](const QString &name, QColor colour) {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(tmp.nativePath(name), "BMP"));
        ASSERT_TRUE(files::setModified(tmp.path(name), QDateTime::currentDateTime().addSecs(-100)));
    };
    // The page is new in each call, so a picture remembered from an earlier call can only come
    // from what is kept outside the page. A failed load gives an invalid QColor, which equals none
    // of the expected colours.
    auto shown = [&] {
        PageDocument page;
        const int index = page.Pictures.Load(tmp.path(QStringLiteral("Bild.bmp")));
        return index < 0 ? QColor() : page.Pictures[index].Bitmap.pixelColor(0, 0);
    };
    // The page asks for Bild.bmp while the file is bild.bmp. Where the file system tells letter
    // case apart, the green picture then becomes a second file beside the red one, and the exact
    // name must win over the match found earlier.
    write(QStringLiteral("bild.bmp"), Qt::red);
    EXPECT_EQ(shown(), QColor(Qt::red)) << "found in another letter case";
    EXPECT_EQ(shown(), QColor(Qt::red)) << "kept";
    write(QStringLiteral("Bild.bmp"), Qt::green);
    EXPECT_EQ(shown(), QColor(Qt::green)) << "the name as written now has a file of its own";
    write(QStringLiteral("Bild.bmp"), Qt::blue);
    EXPECT_EQ(shown(), QColor(Qt::blue)) << "which is followed in turn";
}

TEST(PictureCache, BlankPicturesHaveASaneSize)
{
    tPicture_list cache;
    // An image without a width has no size, so -5 x 10 ends as 0 x 0 and the height of 10 is lost
    // as well. Sides of 100000 are cut to 4096.
    struct Case
    {
        int w, h;
        QSize size;
    } cases[] = {{100, 60, QSize(100, 60)}, {-5, 10, QSize(0, 0)}, {100000, 100000, QSize(4096, 4096)}};
    for (const Case &c : cases) {
        int i = cache.AddBlank(c.w, c.h);
        EXPECT_EQ(cache[i].Bitmap.size(), c.size);
        EXPECT_FALSE(cache[i].Permanent);
        EXPECT_TRUE(cache[i].Name.isEmpty());
    }
    // The dash and both dots turn into underscores, while letters and digits stay.
    EXPECT_EQ(ResourceName(QStringLiteral("bild-1.neu.jpeg")), QStringLiteral("bild_1_neu_jpeg"));
}

TEST(ImgTag, AttributesAndPictureRuns)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    tmp.write(QStringLiteral("bild.bmp"), picture("BMP", 3, 2));
    tmp.write(QStringLiteral("hover.bmp"), picture("BMP", 3, 2));
    struct Case
    {
        const char *name;
        QString markup;
        std::function<void(const TXText &)> check;
    } cases[] = {
        {"defaults", "<img src=\"bild.bmp\">",
         [](const TXText &r) {
             EXPECT_EQ(r.Format.Scale, 100);
             EXPECT_EQ(r.Format.ImgAlign, 5);
             EXPECT_EQ(r.Format.Alpha, 255);
             EXPECT_EQ(r.Format.ModeColor, 255);
             EXPECT_EQ(r.Format.HoverPicture, -1);
             EXPECT_GE(r.Format.PictureIndex, 0);
         }},
        {"scale with percent sign", "<img src=\"bild.bmp\" scale=50%>",
         [](const TXText &r) { EXPECT_EQ(r.Format.Scale, 50); }},
        {"scale without it keeps 100", "<img src=\"bild.bmp\" scale=50>",
         [](const TXText &r) { EXPECT_EQ(r.Format.Scale, 100); }},
        {"align, alpha, alt and base",
         "<IMG ALIGN=center ALPHA=50 ALT=\"Ein Bild\" BASE=900 SRC=\"bild.bmp\">",
         [](const TXText &r) {
             EXPECT_EQ(r.Format.ImgAlign, 1);
             // ALPHA is a percentage: 50 of 100 is 127.5 of 255, cut to 127.
             EXPECT_EQ(r.Format.Alpha, 127);
             EXPECT_EQ(r.Format.Alt, QStringLiteral("Ein Bild"));
             // 900 is held at the upper limit of 500.
             EXPECT_EQ(r.Format.Base, 500);
         }},
        {"a hover picture", "<img src=\"bild.bmp\" flash=\"hover.bmp\">",
         [](const TXText &r) { EXPECT_GE(r.Format.HoverPicture, 0); }},
        {"a hover colour", "<img src=\"bild.bmp\" fcolor=#ff0000>",
         [](const TXText &r) {
             // A hover colour shares this field with the index of a hover picture, and the added
             // marker sets it apart. The colour is stored blue-green-red, so #ff0000 becomes
             // 0x0000FF.
             EXPECT_EQ(r.Format.HoverPicture, 0x0000FF + kHoverColorMarker);
             EXPECT_EQ(r.Format.Mode, 7);
         }},
        {"mode 10 is 9, transparent", "<img src=\"bild.bmp\" mode=10 transparent=55>",
         [](const TXText &r) {
             EXPECT_EQ(r.Format.Mode, 9);
             // transparent counts the other way and on the scale of 255, not in percent: 255 - 55
             // = 200.
             EXPECT_EQ(r.Format.Alpha, 200);
         }},
        {"a map name goes to the picture run", "<img usemap=\"karte\" src=\"bild.bmp\">",
         [](const TXText &r) { EXPECT_EQ(r.Format.MapName, QStringLiteral("karte")); }},
        {"the source from a variable", "<img src=\"$bildname\">",
         [](const TXText &r) { EXPECT_GE(r.Format.PictureIndex, 0); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestPage t;
        t.page.XPath = tmp.path();
        // In the tag a leading $ names a variable, but the cache takes it for a resource. The
        // value must therefore be put in before the name reaches the cache.
        t.page.SetVariable(QStringLiteral("bildname"), QStringLiteral("bild.bmp"));
        // The added text gives a run after the picture, which shows that the map name and the
        // picture index do not carry over to what follows.
        t.parse(c.markup + QStringLiteral(" Text"));
        ASSERT_EQ(t.runs(), (QStringList{"IMG", "_", "Text"}));
        c.check(t.page.Runs[0]);
        EXPECT_EQ(t.page.Runs[2].Format.MapName, QString()) << "the map name is the picture's only";
        EXPECT_EQ(t.page.CurrentFormat.PictureIndex, -1);
    }
    // The messages are not cleared between the cases, so a failed load in one of them would show
    // here.
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST(ImgTag, HostDrawnPictures)
{
    TestPage t;
    test::ScriptedUi ui;
    QStringList codes;
    // The handler gets the text after the = and an image that already has its size. It draws into
    // that image, and the red pixel checked below shows that the drawing is what the page keeps.
    t.host.onPictureRequest = [&](const QString &code, QImage &bmp) {
        codes.append(code);
        bmp.fill(Qt::red);
    };
    t.parse(QStringLiteral("vor <img src=\"%120x40=absolut\"><img src=\"%ax=relativ\">"));
    ASSERT_EQ(t.runs(), (QStringList{"vor", "_", "IMG", "IMG"}));
    EXPECT_EQ(codes, (QStringList{"absolut", "relativ"}));
    const QImage &first = t.page.Pictures[t.page.Runs[2].Format.PictureIndex].Bitmap;
    EXPECT_EQ(first.size(), QSize(120, 40));
    EXPECT_EQ(first.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(t.page.Pictures[t.page.Runs[3].Format.PictureIndex].Bitmap.size(), QSize(100, 60))
        << "sizes that are no numbers give 100 x 60";

    // A page without a handler still gets its picture run with a usable index, and the user sees
    // no message about it.
    TestPage noHost;
    noHost.parse(QStringLiteral("<img src=\"%50x50=x\">"));
    ASSERT_EQ(noHost.runs(), QStringList{"IMG"});
    EXPECT_GE(noHost.page.Runs[0].Format.PictureIndex, 0) << "without a handler: the cache's empty picture";
    EXPECT_TRUE(ui.messages().isEmpty());
}
