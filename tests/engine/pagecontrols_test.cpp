/*
 * Checks three controls of a page: the popup label, the list of check boxes and the mosaic of
 * pictures. The label is tested through its position, size and reactions to the mouse and keys.
 * The other two draw into a QImage, whose pixels are then read back. Mosaics need a tile size
 * first, then zones that are cut into tiles, and then a call that draws them or starts the timer.
 * Random choices are seeded, or the checks accept each possible outcome.
 */
#include "engine/checkboxlist.h"
#include "engine/lomobox.h"
#include "engine/xlabel.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// The pixels of the image as characters: "#" black, "." white, "?" anything else.
QString row(const QImage &image, int y, int from, int to)
{
    // Both ends are included, so 1 to 10 gives ten characters. Colours have to match exactly: a
    // smoothed edge pixel shows as "?".
    QString s;
    for (int x = from; x <= to; ++x) {
        const QColor c = image.pixelColor(x, y);
        s += c == QColor(Qt::black) ? u'#' : c == QColor(Qt::white) ? u'.' : u'?';
    }
    return s;
}

// Pixels darker than mid-grey in a rectangle: how much of a check box's inside its tick covers.
int darkPixels(const QImage &image, const QRect &area)
{
    // Each comparison adds 0 or 1. A lightness of exactly 128 is not dark, so the background from
    // grey() does not count.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 128;
    return dark;
}

// The middle grey is neither black nor white, so row() shows untouched pixels as "?".
QImage grey(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(128, 128, 128));
    return image;
}

} // namespace

// --- popup label -----------------------------------------------------------------------------------

class PopupLabel : public ::testing::Test
{
protected:
    // The buffer is higher than the page, 900 against 572, so a label placed by the buffer's lower
    // edge instead of the page's would be noticed.
    PopupLabel() : buffer(800, 900, QImage::Format_RGB32), label(&page, &buffer) { page.resize(800, 572); }

    QWidget page;
    QImage buffer;
    // Declared last, so the label is built after the page and the buffer it is given and destroyed
    // before them.
    TXLabel label;
};

// The link at 100, 100 is 50 by 20, so its lower edge is 120 and the label opens at 108, 128. For
// the link at 530 that would be 558, too low on a page 572 high, so the label ends 8 pixels above
// the link instead.
TEST_F(PopupLabel, OpensBelowTheLinkAndStaysOnThePage)
{
    struct Case
    {
        const char *name;
        QRect link; // right and bottom exclusive: QRect(left, top, width, height)
        // Takes the label's size because two of the positions depend on it, and the size depends
        // on the font.
        std::function<QPoint(const QSize &)> at;
    } cases[] = {
        {"below the link, 8 pixels in and down", {100, 100, 50, 20}, [](QSize) { return QPoint(108, 128); }},
        {"near the right edge it ends 24 pixels before the buffer's edge",
         {700, 100, 50, 20},
         [](QSize s) { return QPoint(800 - s.width() - 24, 128); }},
        {"near the page's bottom it opens above the link",
         {100, 530, 50, 20},
         [](QSize s) { return QPoint(108, 530 - s.height() - 8); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        label.ShowAt(c.link, QStringLiteral("Das Haus, la maison"));
        // The page itself is never shown here, so isVisible would be false; isVisibleTo asks
        // whether the label would show with its page.
        EXPECT_TRUE(label.isVisibleTo(&page));
        EXPECT_EQ(label.pos(), c.at(label.size()));
        EXPECT_LE(label.width(), 200 + 16) << "the text wraps at 200 pixels";
        EXPECT_TRUE(label.WordWrap());
    }

    // The long text comes first and the short one second, to show that the label shrinks again and
    // does not keep the larger size.
    label.ShowAt({100, 100, 50, 20},
                 QStringLiteral("ein recht langer Hinweis, der in mehr als einer Zeile stehen muss"));
    const int twoLines = label.height();
    label.ShowAt({100, 100, 50, 20}, QStringLiteral("kurz"));
    EXPECT_LT(label.height(), twoLines) << "the label takes its text's size";
    EXPECT_LT(label.width(), 100);
}

TEST_F(PopupLabel, HidingResetsItAndAClickHidesIt)
{
    label.ShowAt({10, 10, 20, 20}, QStringLiteral("Hinweis"));
    // Hiding also puts the caption back to "x" and turns wrapping off, so ShowAt has to set both
    // again for the next popup.
    label.HidePopup();
    EXPECT_FALSE(label.isVisibleTo(&page));
    EXPECT_EQ(label.Caption(), QStringLiteral("x"));
    EXPECT_FALSE(label.WordWrap());

    label.ShowAt({10, 10, 20, 20}, QStringLiteral("Hinweis"));
    // The right button must leave the popup open; the same press with the left button below closes
    // it.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &right);
    EXPECT_TRUE(label.isVisibleTo(&page));
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&label, &left);
    EXPECT_FALSE(label.isVisibleTo(&page));
}

TEST_F(PopupLabel, SizesItselfToItsText)
{
    label.SetCaption(QStringLiteral("x"));
    const QSize one = label.size();
    label.SetCaption(QString());
    const QSize empty = label.size();
    EXPECT_EQ(empty.height(), one.height());
    EXPECT_GT(empty.height(), 16) << "an empty text is measured as a blank: one line high";
    // With accelerators on, a lone "&" is a prefix with nothing behind it. There is no visible
    // text, and the height still has to be one line.
    label.SetShowAccelChar(true);
    label.SetCaption(QStringLiteral("&"));
    EXPECT_EQ(label.height(), empty.height());

    label.move(300, 10);
    label.SetAlignment(Qt::AlignRight);
    // The edge is taken after the alignment is set. The longer caption widens the label, so its
    // left side has to move to keep x plus width the same.
    const int right = label.x() + label.width();
    label.SetCaption(QStringLiteral("ein längerer Text"));
    EXPECT_EQ(label.x() + label.width(), right) << "right-aligned: the right edge stays";

    // Without automatic sizing a new caption changes the text alone, however long it is.
    label.SetAutoSize(false);
    const QSize fixed = label.size();
    label.SetCaption(QStringLiteral("ganz anders und viel, viel länger"));
    EXPECT_EQ(label.size(), fixed);
}

// The answer is true when the label is enabled, accelerators are on, a focus control is set and
// the character is the one behind "&". The refusals below take these conditions away one at a
// time.
TEST_F(PopupLabel, ItsAcceleratorFocusesItsControl)
{
    page.show();
    QLineEdit edit(&page);
    edit.show();
    label.SetCaption(QStringLiteral("&Name"));
    EXPECT_FALSE(label.DialogChar(u'n')) << "without a focus control";
    label.SetFocusControl(&edit);
    EXPECT_FALSE(label.DialogChar(u'x'));
    EXPECT_TRUE(label.DialogChar(u'N'));
    label.SetShowAccelChar(false);
    EXPECT_FALSE(label.DialogChar(u'n')) << "\"&\" is no prefix then";
    // Switched on again so that being disabled is the only reason left for the last refusal.
    label.SetShowAccelChar(true);
    label.setEnabled(false);
    EXPECT_FALSE(label.DialogChar(u'n'));
}

// --- check boxes -------------------------------------------------------------------------------------

TEST(CheckBoxList, DrawsTwoFramesAndItsState)
{
    QImage canvas = grey(20, 20);
    TCheckBoxList boxes;
    // Both boxes lie on the same spot and differ in their state, so drawing index 0 has to leave
    // the inside white although box 1 is checked.
    boxes.Add({2, 2, 8, 8, false, QStringLiteral("a"), -1, -1});
    boxes.Add({2, 2, 8, 8, true, QStringLiteral("b"), -1, -1});
    boxes.DrawBox(0);
    EXPECT_EQ(row(canvas, 5, 1, 10), QStringLiteral("??????????")) << "nothing without a canvas";
    boxes.Canvas = &canvas;
    boxes.DrawBox(5);
    boxes.DrawBox(-1);
    EXPECT_EQ(row(canvas, 5, 1, 10), QStringLiteral("??????????")) << "nothing for an index outside";

    boxes.DrawBox(0);
    EXPECT_EQ(row(canvas, 2, 1, 10), QStringLiteral("?########?"));
    EXPECT_EQ(row(canvas, 3, 1, 10), QStringLiteral("?########?"));
    // The box covers 2 to 9. Its two frames are one pixel each and both black, which gives "##" on
    // either side and leaves 4 to 7 as the white inside. Rows 2 and 3 cross the frames and are
    // black throughout.
    EXPECT_EQ(row(canvas, 5, 1, 10), QStringLiteral("?##....##?"));
    EXPECT_EQ(row(canvas, 9, 1, 10), QStringLiteral("?########?"));
    EXPECT_EQ(row(canvas, 10, 1, 10), QStringLiteral("??????????"));

    // Checked: a tick on the white inside, not a black square, in the sizes pages give their boxes.
    for (const int size : {12, 15, 30}) {
        SCOPED_TRACE(size);
        QImage big = grey(40, 40);
        TCheckBoxList checked;
        checked.Canvas = &big;
        checked.Add({2, 2, size, size, true, QStringLiteral("c"), -1, -1});
        checked.DrawBox(0);
        // The two frames take two pixels on each side, so the inside starts at 2 + 2 and is 4
        // smaller than the box.
        const QRect inside(4, 4, size - 4, size - 4);
        EXPECT_EQ(row(big, 2, 2, 1 + size), QString(size, u'#')) << "the frames stay";
        EXPECT_GT(big.pixelColor(inside.topLeft()).lightness(), 220) << "the corners stay white";
        EXPECT_GT(big.pixelColor(inside.topRight()).lightness(), 220);
        // The tick is judged by its share of the area, since its exact pixels depend on smoothing.
        // For size 12 the inside has 64 pixels, of which more than 8 and fewer than 42 must be
        // dark.
        const int dark = darkPixels(big, inside);
        const int all = inside.width() * inside.height();
        EXPECT_GT(dark, all / 8) << "a tick you can see";
        EXPECT_LT(dark, all * 2 / 3) << "no filled square";
        // Looks at the strip to the right over the full height of the image: for size 12 the box
        // ends at 13, and the strip runs from 15 to 39.
        EXPECT_EQ(darkPixels(big, QRect(3 + size, 0, 40 - 3 - size, 40)), 0) << "nothing outside the box";
    }
}

TEST(CheckBoxList, TogglesByExactName)
{
    QImage canvas = grey(20, 20);
    TCheckBoxList boxes;
    boxes.Canvas = &canvas;
    boxes.Add({2, 2, 8, 8, false, QStringLiteral("Ja"), -1, -1});
    // Has the same name as the first box and starts checked, so a toggle that reached both boxes
    // would clear it.
    boxes.Add({12, 2, 8, 8, true, QStringLiteral("Ja"), -1, -1});
    EXPECT_EQ(boxes.IndexOfName(QStringLiteral("Ja")), 0) << "the first of equal names";
    EXPECT_EQ(boxes.IndexOfName(QStringLiteral("ja")), -1) << "names compare exactly";

    // QImage shares its pixels until one copy is written to, so this keeps the state before the
    // toggles.
    const QImage before = canvas;
    // Toggle returns the new state of the box, and false for an unknown name as well, so the
    // result alone does not tell whether the box exists.
    EXPECT_FALSE(boxes.Toggle(QStringLiteral("nein")));
    EXPECT_EQ(canvas, before) << "an unknown name draws nothing";
    EXPECT_TRUE(boxes.Toggle(QStringLiteral("Ja")));
    EXPECT_TRUE(boxes[0].Checked);
    EXPECT_GT(darkPixels(canvas, QRect(4, 4, 4, 4)), 0) << "ticked";
    EXPECT_FALSE(boxes.Toggle(QStringLiteral("Ja")));
    // Unchecking has to paint the inside white again, not merely leave out the tick.
    EXPECT_EQ(row(canvas, 5, 2, 9), QStringLiteral("##....##"));
    EXPECT_TRUE(boxes[1].Checked) << "the second box of that name stays";
}

// --- mosaic --------------------------------------------------------------------------------------------

namespace {

// The single corner pixel in another colour marks where a copy of the picture begins once it is
// drawn on a canvas.
QImage picture(int w, int h, QColor corner = Qt::red, QColor rest = Qt::blue)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(rest);
    image.setPixelColor(0, 0, corner);
    return image;
}

} // namespace

TEST(LomoBox, TileSizeFollowsThePictures)
{
    // Two thirds of 100 are 66.7, so 65 becomes 67, while 70 is too far off and stays. For a width
    // of 90 the height 63 becomes 60. A picture 40 wide still gives a tile 50 wide, with its
    // height of 20 unchanged.
    struct Case
    {
        const char *name;
        std::vector<QSize> pictures;
        QSize tile;
    } cases[] = {
        {"the largest picture", {{90, 60}, {45, 30}}, {90, 60}},
        {"at least 50 wide", {{40, 20}}, {50, 20}},
        {"a height near two thirds of the width is rounded to it, upwards", {{100, 65}}, {100, 67}},
        {"exactly two thirds", {{90, 63}}, {90, 60}},
        {"a height further off stays", {{100, 70}}, {100, 70}},
        {"empty pictures are left out", {{0, 0}, {60, 40}}, {60, 40}},
    };
    for (const Case &c : cases) {
        TLomoBox mosaic;
        // A size of 0 by 0 is added as a null image, which must not influence the tile size.
        for (const QSize &s : c.pictures)
            mosaic.AddPicture(s.isEmpty() ? QImage() : picture(s.width(), s.height()));
        mosaic.ComputeTileSize();
        EXPECT_EQ(QSize(mosaic.TileWidth, mosaic.TileHeight), c.tile) << c.name;
    }
}

// Tiles are listed column by column, from top to bottom. The width has to be a whole multiple of
// the tile's. A height that leaves half a tile is halved as long as that works out: 210 becomes
// 105 and 105, then 52, 53, 52 and 53, the odd pixel going to the lower half.
TEST(LomoBox, ZonesAreCutIntoTiles)
{
    struct Case
    {
        const char *name;
        QRect zone;
        std::vector<QRect> tiles;
    } cases[] = {
        {"a zone of whole tiles",
         {0, 0, 180, 120},
         {{0, 0, 90, 60}, {0, 60, 90, 60}, {90, 0, 90, 60}, {90, 60, 90, 60}}},
        {"a width that is no multiple of the tile adds nothing", {0, 0, 100, 60}, {}},
        {"one tile and a half: the column is halved", {10, 20, 90, 90}, {{10, 20, 90, 45}, {10, 65, 90, 45}}},
        {"three and a half: halved twice",
         {0, 0, 90, 210},
         {{0, 0, 90, 52}, {0, 52, 90, 53}, {0, 105, 90, 52}, {0, 157, 90, 53}}},
        {"two and a half: no tiles", {0, 0, 90, 150}, {}},
        {"a negative zone adds nothing", {0, 0, -90, 60}, {}},
    };
    for (const Case &c : cases) {
        TLomoBox mosaic;
        // The tile size is set by hand, so the zones can be checked without any pictures. 90 by 60
        // makes a height of 90 one and a half tiles.
        mosaic.TileWidth = 90;
        mosaic.TileHeight = 60;
        mosaic.AddZone(c.zone.x(), c.zone.y(), c.zone.width(), c.zone.height());
        EXPECT_EQ(mosaic.Tiles(), c.tiles) << c.name;
    }

    TLomoBox flat; // no picture with a height: no tiles rather than a division by zero
    flat.ComputeTileSize();
    flat.AddZone(0, 0, 100, 100);
    EXPECT_TRUE(flat.Tiles().empty());

    TLomoBox huge;
    huge.TileWidth = 50;
    huge.TileHeight = 50;
    // This asks for 100000 by 100000 tiles, more than an int can count, so the limit has to hold
    // while the tiles are being made.
    huge.AddZone(0, 0, 50 * 100000, 50 * 100000);
    EXPECT_EQ(int(huge.Tiles().size()), TLomoBox::kMaxTiles) << "markup cannot ask for any number of tiles";
}

TEST(LomoBox, DrawsPicturesIntoTheirTiles)
{
    test::SeededRandom random(7);
    QImage canvas(200, 200, QImage::Format_RGB32);
    canvas.fill(Qt::white);

    TLomoBox quarters; // a picture half the tile's size fills it four times
    quarters.AddPicture(picture(45, 30));
    quarters.TileWidth = 90;
    quarters.TileHeight = 60;
    quarters.AddZone(0, 0, 90, 60);
    quarters.DrawAll(canvas);
    // A 45 by 30 picture fits twice across and twice down a 90 by 60 tile. The red corner pixel
    // has to appear at the start of each of the four copies.
    for (QPoint corner : {QPoint(0, 0), QPoint(45, 0), QPoint(0, 30), QPoint(45, 30)})
        EXPECT_EQ(canvas.pixelColor(corner), QColor(Qt::red)) << corner.x() << ',' << corner.y();
    EXPECT_EQ(canvas.pixelColor(89, 59), QColor(Qt::blue));

    TLomoBox exact; // a picture of the tile's width fills it, stretched to its height
    exact.AddPicture(picture(50, 10, Qt::red, Qt::green));
    exact.TileWidth = 50;
    exact.TileHeight = 40;
    exact.AddZone(100, 100, 50, 40);
    exact.DrawAll(canvas);
    // The picture is 10 high and the tile reaches from 100 to 139. Green in the last row shows
    // that it was stretched, and white at x 150 that it stops at the tile's right edge.
    EXPECT_EQ(canvas.pixelColor(120, 139), QColor(Qt::green));
    EXPECT_EQ(canvas.pixelColor(150, 120), QColor(Qt::white));

    TLomoBox colours; // without pictures every tile gets a colour
    colours.TileWidth = 50;
    colours.TileHeight = 50;
    colours.AddZone(0, 100, 50, 50);
    canvas.fill(Qt::white);
    colours.DrawAll(canvas);
    // Opposite corners of the tile have the same colour, so it is filled evenly; which colour it
    // gets is left to chance.
    EXPECT_EQ(canvas.pixelColor(0, 100), canvas.pixelColor(49, 149));
    EXPECT_NE(canvas.pixelColor(0, 100), QColor(Qt::white));

    TLomoBox tooWide; // a piece no picture fits gets a colour, and drawing ends
    tooWide.AddPicture(picture(60, 40));
    tooWide.TileWidth = 90;
    tooWide.TileHeight = 60;
    // A width of 60 is neither the tile's 90 nor its half, the two widths that filled a tile
    // above.
    tooWide.AddZone(0, 0, 90, 60);
    canvas.fill(Qt::white);
    tooWide.DrawAll(canvas);
    EXPECT_NE(canvas.pixelColor(0, 0), QColor(Qt::white));
}

TEST(LomoBox, ItsTimerReplacesOneTileATime)
{
    test::SeededRandom random(3);
    QImage canvas(100, 100, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    TLomoBox mosaic;
    mosaic.AddPicture(picture(50, 50));
    // The square picture gives tiles of 50 by 50, so the zone of 100 by 50 below holds two of
    // them, and a tick has a choice.
    mosaic.ComputeTileSize();
    mosaic.AddZone(0, 0, 100, 50);
    std::vector<QRect> changed;
    // Interval has not been set yet. Start is called again below once it has, and then the timer
    // runs.
    mosaic.Start(&canvas, [&](const QRect &r) { changed.push_back(r); });
    EXPECT_FALSE(mosaic.Running()) << "SPEED 0 keeps the mosaic still";

    mosaic.Interval = 500;
    mosaic.Start(&canvas, [&](const QRect &r) { changed.push_back(r); });
    EXPECT_TRUE(mosaic.Running());
    // The tick is called directly, so the test needs neither an event loop nor 500 ms of waiting.
    mosaic.Tick();
    ASSERT_EQ(changed.size(), 1u);
    // Which tile is replaced is random, but the callback must name exactly one whole tile, and the
    // picture's red corner must be at its top left.
    EXPECT_TRUE(changed[0] == QRect(0, 0, 50, 50) || changed[0] == QRect(50, 0, 50, 50));
    EXPECT_EQ(canvas.pixelColor(changed[0].topLeft()), QColor(Qt::red));

    TLomoBox empty; // a failing tick switches the timer off
    empty.Interval = 500;
    // There are no pictures and no tiles, so the tick has nothing to replace; the callback is left
    // empty too.
    empty.Start(&canvas, {});
    empty.Tick();
    EXPECT_FALSE(empty.Running());
}
