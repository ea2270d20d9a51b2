/*
 * Checks the pixel arithmetic of TXBitmap by drawing on small pictures of known colours and
 * comparing single pixels or whole images with worked-out results. Pen, Brush, XAlpha and XColor
 * are set first, a drawing call then uses them, and at() or Image() gives the outcome. The blended
 * numbers follow integer steps: a weight of 0 to 255, then a product divided by 256 and rounded
 * down, so results often fall one short of the exact value. Later tests compare drawing routes
 * with each other: shapes drawn in another order, Qt's painter, and a bitmap laid over part of a
 * 32-bit image.
 */
#include "engine/blendbitmap.h"

#include <QPainter>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using Rgb = std::array<int, 3>;

// A 24-bit picture of one colour.
QImage solid(int Width, int Height, Rgb Colour)
{
    // Three bytes a pixel with no gap between pixels. Qt pads the end of a row to a multiple of
    // four bytes, so 3 pixels take 12 bytes and not 9.
    QImage image(Width, Height, QImage::Format_RGB888);
    image.fill(QColor(Colour[0], Colour[1], Colour[2]));
    return image;
}

TXBitmap solidBitmap(int Width, int Height, Rgb Colour)
{
    return TXBitmap(solid(Width, Height, Colour));
}

// Reads through QColor, so the result is red, green, blue whatever the byte order in memory. X and
// Y must lie inside the bitmap, as pixelColor gives an invalid colour elsewhere.
Rgb at(const TXBitmap &Bitmap, int X, int Y)
{
    const QColor c = Bitmap.Image().pixelColor(X, Y);
    return {c.red(), c.green(), c.blue()};
}

// 0x00BBGGRR of a colour.
int bgr(Rgb Colour)
{
    // Red goes in the lowest byte: (200, 100, 0) becomes 0x0064C8. Each part must be 0 to 255, or
    // it would spill into its neighbour.
    return Colour[0] | Colour[1] << 8 | Colour[2] << 16;
}

} // namespace

TEST(BlendingBitmap, AlphaIsClamped)
{
    struct Case
    {
        const char *name;
        int set;
        int reads;
    } cases[] = {{"above 255", 300, 255}, {"negative", -5, 0}, {"in range", 128, 128}, {"the top", 255, 255}};
    // A new bitmap starts fully opaque, which the tests below that do not call SetXAlpha rely on.
    TXBitmap bitmap(2, 2);
    EXPECT_EQ(bitmap.XAlpha(), 255) << "default";
    for (const Case &c : cases) {
        bitmap.SetXAlpha(c.set);
        EXPECT_EQ(bitmap.XAlpha(), c.reads) << c.name;
    }
}

// One source pixel (200, 100, 30) over one destination pixel (50, 150, 250) at opacity 200, tinted
// red: the weights and directions of every mode, with products rounded toward minus infinity.
TEST(BlendingBitmap, BlendDrawModes)
{
    // The weighted rows follow from the opacity 200 and the source's mean brightness (200 + 100 +
    // 30) / 3 = 110. The bright weight is 110 * 200 / 256 = 85, the dark one (255 - 110) * 200 /
    // 256 = 113, both cut to whole numbers. Red in white mode is then 50 + 150 * 85 / 256 = 99,
    // and in black mode 50 + 150 * 113 / 256 = 116.
    struct Case
    {
        const char *name;
        int mode;
        // In normal mode red is 50 + 150 * 200 / 256 = 167. A falling channel rounds away from its
        // old value: green is 150 - 50 * 200 / 256 = 110.9 and becomes 110. Black2 and black3
        // subtract a product that is already cut, so red in black2 is 50 - 22 = 28, where rounding
        // the difference down would give 27.
        Rgb expected;
    } cases[] = {
        {"normal", tmNormal, {167, 110, 78}},
        {"white: weighted by brightness", tmWhite, {99, 133, 176}},
        {"black: weighted by darkness", tmBlack, {116, 127, 152}},
        {"white2: lightens where bright", tmWhite2, {118, 184, 251}},
        {"black2: darkens where dark", tmBlack2, {28, 84, 140}},
        {"white3: lightens where dark", tmWhite3, {140, 196, 252}},
        {"black3: darkens where bright", tmBlack3, {34, 101, 167}},
        {"color: tints where dark", tmColor, {140, 83, 139}},
        {"color2: tints where bright", tmColor2, {118, 100, 166}},
        {"negativ: per channel toward the negative", tmNegativ, {75, 128, 82}},
        {"a stored mode above 9 acts as normal", 12, {167, 110, 78}},
    };
    for (const Case &c : cases) {
        // Three pixels a row leave padding bytes at the row's end, so the probe in the second row
        // shows whether that row is found at the right place.
        TXBitmap bitmap = solidBitmap(3, 2, {50, 150, 250});
        bitmap.SetXAlpha(200);
        // Pure red, as the low byte holds red. In the table only the results of tmColor and
        // tmColor2 depend on it.
        bitmap.SetXColor(0x0000FF);
        // The table holds plain numbers and the cast lets through one that is above the named
        // modes, such as 12.
        bitmap.BlendDraw(0, 0, TTransitionMode(c.mode), solid(3, 2, {200, 100, 30}));
        EXPECT_EQ(at(bitmap, 0, 0), c.expected) << c.name;
        EXPECT_EQ(at(bitmap, 2, 1), c.expected) << c.name;
    }
}

TEST(BlendingBitmap, BlendDrawEdgeValues)
{
    // clang-format off
    struct Case
    {
        const char *name;
        int mode;
        int alpha;
        Rgb source;
        Rgb destination;
        // Negativ weights each channel by the source's darkness in that channel. For black at
        // opacity 255 that is 255 * 255 / 256 = 254: a 0 moves toward 255 by 253, and a 255 moves
        // toward 0 by 253.01, rounded to 254, which leaves 1. For mode 10 the step is 100 * 255 /
        // 256 = 99, hence 199 where a copy would give 200.
        Rgb expected;
    } cases[] = {
        {"half a black source on white: 255 - 127.5 toward minus infinity",
         tmNormal, 128, {0, 0, 0}, {255, 255, 255}, {127, 127, 127}},
        {"negativ of black turns 0, 100 and 255 into 253, 154 and 1",
         tmNegativ, 255, {0, 0, 0}, {0, 100, 255}, {253, 154, 1}},
        {"negativ of white leaves the destination",
         tmNegativ, 255, {255, 255, 255}, {0, 100, 255}, {0, 100, 255}},
        {"normal at full opacity copies", tmNormal, 255, {1, 2, 3}, {200, 200, 200}, {1, 2, 3}},
        {"normal at no opacity leaves the destination",
         tmNormal, 0, {1, 2, 3}, {200, 200, 200}, {200, 200, 200}},
        {"a stored mode at full opacity blends, it does not copy",
         10, 255, {200, 200, 200}, {100, 100, 100}, {199, 199, 199}},
        {"white at no opacity leaves the destination", tmWhite, 0, {255, 255, 255}, {9, 9, 9}, {9, 9, 9}},
    };
    // clang-format on
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(2, 2, c.destination);
        bitmap.SetXAlpha(c.alpha);
        bitmap.BlendDraw(0, 0, TTransitionMode(c.mode), solid(2, 2, c.source));
        EXPECT_EQ(at(bitmap, 1, 1), c.expected) << c.name;
    }
}

// Where a source lands: only destination pixels inside the bitmap change, and every one of them that
// the source covers does.
TEST(BlendingBitmap, BlendDrawPlacement)
{
    // clang-format off
    struct Case
    {
        const char *name;
        int x, y;
        QSize source;
        int alpha;
        // Half-open ranges: the first column that changes and the one after the last. A source 10
        // wide at X = -5 loses its columns 0 to 4, and the other five land on 0 to 4, so the range
        // is 0 to 5. Equal numbers mean that nothing changes.
        int firstColumn, endColumn; // destination columns that change
        int firstRow, endRow;
    } cases[] = {
        {"at X = 100 a source as wide as the bitmap blends the columns from 100",
         100, 0, {200, 10}, 128, 100, 200, 0, 10},
        {"a wide source at a negative X blends every column it covers",
         -50, 0, {300, 10}, 128, 0, 200, 0, 10},
        {"a source above and left of the bitmap", -5, -3, {10, 10}, 128, 0, 5, 0, 7},
        {"a source beyond the bottom right", 195, 8, {10, 10}, 128, 195, 200, 8, 10},
        {"a source entirely outside", 300, 0, {10, 10}, 128, 0, 0, 0, 0},
        {"a copy at full opacity is clipped the same way", -5, -3, {10, 10}, 255, 0, 5, 0, 7},
    };
    // clang-format on
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(200, 10, {255, 255, 255});
        bitmap.SetXAlpha(c.alpha);
        bitmap.BlendDraw(c.x, c.y, tmNormal, solid(c.source.width(), c.source.height(), {0, 0, 0}));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 200; ++x) {
                const bool inside = x >= c.firstColumn && x < c.endColumn && y >= c.firstRow && y < c.endRow;
                // Black over white gives 0 when it is copied at 255, and 127 at opacity 128, since
                // 127.5 is rounded down.
                const int expected = !inside ? 255 : c.alpha == 255 ? 0 : 127;
                // One channel is enough, as both colours are grey. ASSERT ends the whole test at
                // the first wrong pixel, so one fault does not print up to 2000 messages, but the
                // remaining cases are then not run.
                ASSERT_EQ(at(bitmap, x, y)[1], expected) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(BlendingBitmap, SourcesOfOtherFormatsAreBlendedIn24Bits)
{
    QImage argb(4, 4, QImage::Format_ARGB32);
    argb.fill(QColor(0, 0, 0));
    TXBitmap bitmap = solidBitmap(4, 4, {255, 255, 255});
    bitmap.SetXAlpha(128);
    bitmap.BlendDraw(0, 0, tmNormal, argb);
    // The source has four bytes a pixel. Read in steps of three, the last pixel of a row would
    // take bytes 9 to 11, and byte 11 is an alpha of 255, which would spoil the even 127.
    EXPECT_EQ(at(bitmap, 3, 3), (Rgb{127, 127, 127}));
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB888);
}

TEST(BlendingBitmap, FillColorReadsEitherOrder)
{
    TXBitmap bitmap(3, 3);
    bitmap.FillColor(0x112233, true);
    EXPECT_EQ(at(bitmap, 2, 2), (Rgb{0x11, 0x22, 0x33})) << "0xRRGGBB";
    bitmap.FillColor(0x112233, false);
    EXPECT_EQ(at(bitmap, 0, 0), (Rgb{0x33, 0x22, 0x11})) << "0x00BBGGRR";
}

TEST(BlendingBitmap, FillRectAlpha)
{
    // clang-format off
    struct Case
    {
        const char *name;
        int alpha;
        bool clearBrush;
        // QRect::right() and bottom() give back the second corner as it was passed in, 5 in most
        // rows, so the 1 added below makes the exclusive edge 6.
        QRect rect; // left, top, right, bottom as given
        // At opacity 128 the step is half the distance: 100 * 128 / 256 = 50, so red and green
        // fall from 100 to 50 and blue rises from 100 to 150.
        Rgb inside;
    } cases[] = {
        {"full opacity fills with the brush", 255, false, QRect(QPoint(1, 1), QPoint(5, 5)), {0, 0, 200}},
        {"a clear brush at full opacity fills nothing",
         255, true, QRect(QPoint(1, 1), QPoint(5, 5)), {100, 100, 100}},
        {"no opacity fills nothing", 0, false, QRect(QPoint(1, 1), QPoint(5, 5)), {100, 100, 100}},
        {"half opacity blends toward the brush",
         128, false, QRect(QPoint(1, 1), QPoint(5, 5)), {50, 50, 150}},
        {"a rectangle reaching outside is clipped",
         128, false, QRect(QPoint(-20, -20), QPoint(99, 99)), {50, 50, 150}},
    };
    // clang-format on
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(8, 8, {100, 100, 100});
        bitmap.Brush.Color = bgr({0, 0, 200});
        bitmap.Brush.Clear = c.clearBrush;
        bitmap.SetXAlpha(c.alpha);
        // The rectangle's right and bottom are exclusive.
        bitmap.FillRectAlpha(c.rect.left(), c.rect.top(), c.rect.right() + 1, c.rect.bottom() + 1);
        EXPECT_EQ(at(bitmap, 2, 2), c.inside) << c.name;
        // Pixel 6 lies just past a right edge of 5 and shows that the fill stops there. In the
        // clipped case, whose rectangle reaches 99, it has to be filled as well.
        EXPECT_EQ(at(bitmap, 6, 6), (c.rect.right() >= 6 ? c.inside : Rgb{100, 100, 100})) << c.name;
    }
}

// Below full opacity the brush colour becomes the tint colour, which later colour blends use.
TEST(BlendingBitmap, BrushColourBecomesTheTint)
{
    // Both calls cover just the pixel at 0,0. What counts is the tint colour they leave behind in
    // the bitmap.
    struct Case
    {
        const char *name;
        std::function<void(TXBitmap &)> draw;
    } cases[] = {
        {"FillRectAlpha", [](TXBitmap &b) { b.FillRectAlpha(0, 0, 1, 1); }},
        {"TintRoundRect", [](TXBitmap &b) { b.TintRoundRect(0, 0, 1, 1, 0, 0, tmNormal); }},
    };
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(4, 4, {0, 0, 0});
        // The draw needs an opacity below 255 for the colour to be taken over. It goes back to 255
        // afterwards so that the check blends with full weight.
        bitmap.SetXAlpha(128);
        bitmap.Brush.Color = bgr({0, 255, 0});
        c.draw(bitmap);
        bitmap.SetXAlpha(255);
        // A black source tints fully toward the tint colour.
        bitmap.BlendDraw(2, 2, tmColor, solid(2, 2, {0, 0, 0}));
        // The dark weight is 255 * 255 / 256 = 254, and green rises from 0 by 255 * 254 / 256 =
        // 253. The probe lies outside the pixel that the first draw touched, so the green can only
        // come from the tint.
        EXPECT_EQ(at(bitmap, 3, 3), (Rgb{0, 253, 0})) << c.name;
    }
}

// A grey rectangle tinted by a (200, 100, 0) brush: the middle of the shape has full coverage.
TEST(BlendingBitmap, TintRoundRectModes)
{
    struct Case
    {
        const char *name;
        int mode;
        // The opacity is the default 255. The brush's mean is (200 + 100 + 0) / 3 = 100, so the
        // bright weight is 100 * 255 / 256 = 99 and the dark one 155 * 255 / 256 = 154. Red in
        // white mode is 100 + 100 * 99 / 256 = 138. Unlike in BlendDraw, color adds the brush to
        // the ground: red would be 100 + 199 and is held at 255, green is 100 + 99, and blue stays
        // at 100.
        Rgb middle;
    } cases[] = {
        {"normal", tmNormal, {199, 100, 0}},
        {"white: weighted by the brush's brightness", tmWhite, {138, 100, 61}},
        {"black: weighted by its darkness", tmBlack, {160, 100, 39}},
        {"white2 lightens", tmWhite2, {159, 159, 159}},
        {"black2 darkens", tmBlack2, {40, 40, 40}},
        {"white3 lightens by darkness", tmWhite3, {193, 193, 193}},
        {"black3 darkens by brightness", tmBlack3, {62, 62, 62}},
        {"color adds and saturates", tmColor, {255, 199, 100}},
        {"color2 adds by brightness", tmColor2, {177, 138, 100}},
        {"negativ acts as normal", tmNegativ, {199, 100, 0}},
    };
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(40, 40, {100, 100, 100});
        bitmap.Brush.Color = bgr({200, 100, 0});
        bitmap.TintRoundRect(0, 0, 40, 40, 20, 20, TTransitionMode(c.mode));
        EXPECT_EQ(at(bitmap, 20, 20), c.middle) << c.name;
        EXPECT_EQ(at(bitmap, 0, 0), (Rgb{100, 100, 100})) << c.name << ": the rounded corner";
    }
}

TEST(BlendingBitmap, TintRoundRectStaysInsideTheBitmap)
{
    TXBitmap bitmap = solidBitmap(10, 10, {100, 100, 100});
    bitmap.Brush.Color = bgr({200, 100, 0});
    // The rectangle hangs over the left, right and bottom edges, while its top at 5 lies inside
    // the bitmap. The last row must therefore be tinted and row 4 left as it was.
    bitmap.TintRoundRect(-30, 5, 30, 60, 8, 8, tmNormal);
    EXPECT_EQ(at(bitmap, 5, 9), (Rgb{199, 100, 0}));
    EXPECT_EQ(at(bitmap, 5, 4), (Rgb{100, 100, 100}));
}

TEST(BlendingBitmap, BlendDrawRounded)
{
    const QImage black = solid(40, 40, {0, 0, 0});
    // Without a radius it is BlendDraw.
    for (int radius : {0, -4}) {
        TXBitmap plain = solidBitmap(50, 50, {255, 255, 255});
        TXBitmap rounded = solidBitmap(50, 50, {255, 255, 255});
        plain.SetXAlpha(100);
        rounded.SetXAlpha(100);
        plain.BlendDraw(5, 5, tmBlack, black);
        // The second corner size stays 10, so a first one of 0 or less is enough to turn the
        // rounding off.
        rounded.BlendDrawRounded(5, 5, 45, 45, radius, 10, tmBlack, black);
        EXPECT_EQ(rounded.Image(), plain.Image()) << "radius " << radius;
    }

    struct Case
    {
        const char *name;
        int mode;
        // With the default opacity a black source has the dark weight 255 * 255 / 256 = 254. Black
        // mode lowers 100 by 99.2, rounded to 100, and ends at 0, while black2 subtracts the cut
        // product 99 and leaves 1. Color lifts blue from 100 by 155 * 254 / 256 = 153 to 253.
        Rgb middle; // black source over (100, 100, 100)
    } cases[] = {
        {"normal at full coverage", tmNormal, {0, 0, 0}},
        {"negativ acts as normal here", tmNegativ, {0, 0, 0}},
        {"black moves toward the source where it is dark", tmBlack, {0, 0, 0}},
        {"white has no weight on a black source", tmWhite, {100, 100, 100}},
        {"black2 darkens", tmBlack2, {1, 1, 1}},
        {"color tints toward the tint colour", tmColor, {0, 0, 253}},
    };
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(50, 50, {100, 100, 100});
        bitmap.SetXColor(0xFF0000); // blue
        bitmap.BlendDrawRounded(5, 5, 45, 45, 30, 30, TTransitionMode(c.mode), black);
        EXPECT_EQ(at(bitmap, 25, 25), c.middle) << c.name;
        EXPECT_EQ(at(bitmap, 5, 5), (Rgb{100, 100, 100})) << c.name << ": outside the rounded corner";
    }
}

// The mask's rectangle may be larger than the picture: only the picture's pixels are used.
TEST(BlendingBitmap, BlendDrawRoundedReadsOnlyTheSource)
{
    TXBitmap bitmap = solidBitmap(60, 60, {100, 100, 100});
    // The source covers 0 to 19 both ways. The probes at 30 lie inside the mask but past the
    // source's right and bottom edges, where reading on would run over its rows.
    bitmap.BlendDrawRounded(0, 0, 60, 60, 4, 4, tmNormal, solid(20, 20, {0, 0, 0}));
    EXPECT_EQ(at(bitmap, 10, 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(bitmap, 30, 10), (Rgb{100, 100, 100}));
    EXPECT_EQ(at(bitmap, 10, 30), (Rgb{100, 100, 100}));
}

TEST(BlendingBitmap, ShapesNeedAPenOrASolidBrush)
{
    struct Case
    {
        const char *name;
        int penWidth;
        bool clearPen;
        bool clearBrush;
        // A pen counts when it is not clear and its width is above 0, a brush when it is not
        // clear. One of the two is enough for the shape to change the picture.
        bool draws;
    } cases[] = {
        {"a pen and a brush", 1, false, false, true},
        {"a brush only", 0, false, false, true},
        {"a pen only", 2, false, true, true},
        {"a pen of width 0 and no brush", 0, false, true, false},
        {"a clear pen and no brush", 3, true, true, false},
    };
    for (const Case &c : cases)
        for (bool ellipse : {true, false}) {
            TXBitmap bitmap = solidBitmap(30, 30, {0, 0, 0});
            bitmap.Pen.Width = c.penWidth;
            bitmap.Pen.Clear = c.clearPen;
            bitmap.Pen.Color = bgr({255, 0, 0});
            bitmap.Brush.Clear = c.clearBrush;
            bitmap.Brush.Color = bgr({0, 255, 0});
            const QImage before = bitmap.Image();
            if (ellipse)
                bitmap.EllipseAA(5, 5, 25, 25);
            else
                bitmap.RoundRectAA(5, 5, 25, 25, 8, 8);
            EXPECT_EQ(bitmap.Image() != before, c.draws) << c.name << (ellipse ? " (ellipse)" : " (rounded)");
        }
    // A bitmap made without a size has no pixels. Shape calls on it must return without giving it
    // any.
    TXBitmap empty;
    empty.EllipseAA(0, 0, 10, 10);
    empty.RoundRectAA(0, 0, 10, 10, 2, 2);
    EXPECT_TRUE(empty.Empty());
}

// Edge pixels blend by how many of their 16 mask bits the shape covers.
TEST(BlendingBitmap, AntiAliasedEdges)
{
    TXBitmap bitmap = solidBitmap(40, 40, {0, 0, 0});
    bitmap.Pen.Clear = true;
    bitmap.Brush.Color = bgr({255, 255, 255});
    bitmap.EllipseAA(4, 4, 36, 36);
    EXPECT_EQ(at(bitmap, 20, 20), (Rgb{255, 255, 255})) << "the middle";
    EXPECT_EQ(at(bitmap, 4, 4), (Rgb{0, 0, 0})) << "the corner of the bounds";
    int partial = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // A white shape on black makes one channel a direct measure of coverage: 0 is outside,
            // 255 is fully inside.
            const int v = at(bitmap, x, y)[0];
            if (v == 0 || v == 255)
                continue;
            ++partial;
            bool coverage = false;
            // With k of the 16 bits covered the value is k * 255 / 16, cut to a whole number: 1
            // bit gives 15 and 8 bits give 127. Empty and full pixels were skipped above, which
            // leaves k from 1 to 15.
            for (int k = 1; k < 16; ++k)
                coverage = coverage || v == k * 255 / 16;
            EXPECT_TRUE(coverage) << x << "," << y << " = " << v;
        }
    // Without this minimum a shape with hard edges would pass, because the loop would find no
    // partial pixel to check.
    EXPECT_GT(partial, 20);
}

TEST(BlendingBitmap, OutlinedShapes)
{
    const Rgb pen{255, 0, 0};
    const Rgb brush{0, 255, 0};
    const Rgb back{0, 0, 0};
    struct Case
    {
        const char *name;
        bool ellipse;
        // With the top edge at 10 and a pen of 4 the outline takes rows 10 to 13, so row 14 is the
        // first in the brush. The strip probes use 30, half way along a side and away from the
        // rounded corners.
        QPoint probe;
        Rgb expected;
    } cases[] = {
        {"the ellipse's inside in the brush", true, {30, 30}, brush},
        {"the ellipse's outline in the pen at the left", true, {10, 30}, pen},
        {"outside the ellipse", true, {9, 9}, back},
        {"the rounded rectangle's inside", false, {30, 30}, brush},
        {"its top strip in the pen", false, {30, 10}, pen},
        {"its left strip in the pen", false, {10, 30}, pen},
        {"the strip is as wide as the pen", false, {30, 14}, brush},
        {"outside the rounded corner", false, {8, 8}, back},
    };
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(60, 60, back);
        bitmap.Pen.Width = 4;
        bitmap.Pen.Color = bgr(pen);
        bitmap.Brush.Color = bgr(brush);
        if (c.ellipse)
            bitmap.EllipseAA(10, 10, 50, 50);
        else
            bitmap.RoundRectAA(10, 10, 50, 50, 12, 12);
        EXPECT_EQ(at(bitmap, c.probe.x(), c.probe.y()), c.expected) << c.name;
    }
}

TEST(BlendingBitmap, RoundRectRadiusIsLimitedToTheRectangle)
{
    for (bool pen : {false, true}) {
        TXBitmap limited = solidBitmap(50, 40, {0, 0, 0});
        TXBitmap larger = solidBitmap(50, 40, {0, 0, 0});
        for (TXBitmap *b : {&limited, &larger}) {
            // A width of 0 leaves the outline out even though the pen is not clear.
            b->Pen.Width = pen ? 2 : 0;
            b->Pen.Color = bgr({255, 0, 0});
            b->Brush.Color = bgr({0, 0, 255});
        }
        // The rectangle is 30 wide and 20 high, so these corners are the largest that fit, and 500
        // by 900 has to give the same picture.
        limited.RoundRectAA(5, 5, 35, 25, 30, 20);
        larger.RoundRectAA(5, 5, 35, 25, 500, 900);
        EXPECT_EQ(larger.Image(), limited.Image()) << (pen ? "with a pen" : "without a pen");
    }
}

// Markup decides the shapes: a shape far larger than the bitmap draws the part that shows, and
// absurd coordinates draw nothing, without allocating masks of their size.
TEST(BlendingBitmap, LargeShapesStayBounded)
{
    // clang-format off
    struct Case
    {
        const char *name;
        std::function<void(TXBitmap &)> draw;
        // Filled shapes write the brush itself, hence 255, while tints and blends go through a
        // weight: 255 * 255 / 256 = 254. A 0 marks calls that must draw nothing. The ellipse at
        // the integer limit would be 4294967294 wide, which does not fit an int.
        Rgb middle;
    } cases[] = {
        {"an ellipse a hundred thousand pixels wide",
         [](TXBitmap &b) { b.EllipseAA(-50000, -50000, 50000, 50000); },
         {0, 0, 255}},
        {"a rounded rectangle as large",
         [](TXBitmap &b) { b.RoundRectAA(-50000, -50000, 50000, 50000, 900, 900); },
         {0, 0, 255}},
        {"a tint as large",
         [](TXBitmap &b) { b.TintRoundRect(-50000, -50000, 50000, 50000, 900, 900, tmNormal); },
         {0, 0, 254}},
        {"a rounded blend whose rectangle is as large",
         [](TXBitmap &b) {
             // Here the source sets the limit, not the rectangle: 40 pixels starting at -5 reach
             // column 34, which takes in the probe at 10.
             b.BlendDrawRounded(-5, -5, 100000, 100000, 9, 9, tmNormal, solid(40, 40, {0, 0, 255}));
         },
         {0, 0, 254}},
        {"coordinates near the integer limit",
         [](TXBitmap &b) { b.EllipseAA(-2147483647, 0, 2147483647, 20); },
         {0, 0, 0}},
        {"a huge pen",
         [](TXBitmap &b) {
             // The pen stays clear from the setup and the brush is solid, yet the middle must stay
             // black: with numbers of this size the whole shape is left out, not just its outline.
             b.Pen.Width = 2147483647;
             b.RoundRectAA(0, 0, 10, 10, 2147483647, 2147483647);
         },
         {0, 0, 0}},
        {"huge radii",
         [](TXBitmap &b) { b.TintRoundRect(0, 0, 20, 20, 2147483647, 2147483647, tmNormal); },
         {0, 0, 254}},
    };
    // clang-format on
    for (const Case &c : cases) {
        TXBitmap bitmap = solidBitmap(20, 20, {0, 0, 0});
        // None of the draws turns the pen back on, so only the brush or the source can colour the
        // middle.
        bitmap.Pen.Clear = true;
        bitmap.Brush.Color = bgr({0, 0, 255});
        c.draw(bitmap);
        EXPECT_EQ(at(bitmap, 10, 10), c.middle) << c.name;
    }
}

// Masks are kept between drawings: shapes that differ in a single number, or lie differently over
// the bitmap's edge, each keep their own pixels whichever of them was drawn first.
TEST(BlendingBitmap, ShapesDrawnAgainKeepTheirOwnPixels)
{
    // clang-format off
    struct Case
    {
        const char *name;
        // The plain ellipse is 36 wide and 26 high. Corners of 36 and 26 span that whole
        // rectangle, so the outline of the first tint comes close to the ellipse's, and a mask
        // kept for one kind of shape must not serve for the other.
        std::function<void(TXBitmap &)> draw;
    } cases[] = {
        {"a filled ellipse", [](TXBitmap &b) { b.EllipseAA(4, 4, 40, 30); }},
        {"the ellipse with a pen", [](TXBitmap &b) { b.Pen.Width = 2; b.EllipseAA(4, 4, 40, 30); }},
        {"the ellipse with a wider pen", [](TXBitmap &b) { b.Pen.Width = 3; b.EllipseAA(4, 4, 40, 30); }},
        {"the ellipse over the left edge", [](TXBitmap &b) { b.EllipseAA(-6, 4, 30, 30); }},
        {"the ellipse over the top edge", [](TXBitmap &b) { b.EllipseAA(4, -6, 40, 20); }},
        {"a rounded rectangle", [](TXBitmap &b) { b.RoundRectAA(4, 4, 40, 30, 20, 14); }},
        {"a tint", [](TXBitmap &b) { b.TintRoundRect(4, 4, 40, 30, 36, 26, tmNormal); }},
        {"a tint with smaller corners", [](TXBitmap &b) { b.TintRoundRect(4, 4, 40, 30, 20, 26, tmNormal); }},
        {"a rounded blend", [](TXBitmap &b) {
             b.BlendDrawRounded(4, 4, 40, 30, 36, 26, tmNormal, solid(36, 26, {0, 0, 255}));
         }},
    };
    // clang-format on
    auto drawn = [](const Case &c) {
        // Each draw gets a fresh bitmap with the same pen, brush and opacity. If two runs of one
        // case differ, the cause must be something kept outside the bitmap.
        TXBitmap bitmap = solidBitmap(44, 34, {0, 0, 0});
        bitmap.Pen.Color = bgr({255, 0, 0});
        bitmap.Pen.Clear = false;
        bitmap.Pen.Width = 0;
        bitmap.Brush.Color = bgr({0, 0, 255});
        bitmap.SetXAlpha(200);
        c.draw(bitmap);
        return bitmap.Image();
    };
    std::vector<QImage> first;
    for (const Case &c : cases)
        first.push_back(drawn(c));
    // The second pass runs backwards, so a shape now comes after those that followed it the first
    // time. The condition lowers i before the body uses it, which lets an unsigned index go down
    // to 0 and stop.
    for (size_t i = std::size(cases); i-- > 0;) {
        EXPECT_EQ(drawn(cases[i]), first[i]) << cases[i].name << " drawn after the others";
        // Compares each pair once. A mask wrongly shared from the start would give the same wrong
        // picture in both passes, and only this comparison would show it.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(first[i], first[j]) << cases[i].name << " and " << cases[j].name;
    }
}

// Ellipses and rounded rectangles without a pen fill from kept spans, rectangles and fills straight
// into the rows: they must be the pixels the painter fills, wherever they lie, whichever similar shape
// was filled before, on the bitmap and on a 32-bit image alike.
TEST(BlendingBitmap, FillsWithoutAPenAreThePaintersPixels)
{
    enum Kind { Ellipse, RoundRect, Rectangle, Fill };
    // The order is part of the test. The ellipse moved by one pixel has the same size as the one
    // before it but must land in its own place, and the first ellipse comes back after the rounded
    // rectangles to show that they did not disturb it.
    struct Case
    {
        const char *name;
        Kind kind;
        QRect rect; // left, top, right and bottom exclusive as the canvas takes them
        // The full width and height of the ellipse that rounds a corner, as the canvas takes it.
        // The painter wants the radius, so 13 becomes 6.5 there.
        int corner;
    } cases[] = {
        {"an ellipse", Ellipse, QRect(QPoint(3, 4), QPoint(40, 30)), 0},
        {"the ellipse a pixel to the right", Ellipse, QRect(QPoint(4, 4), QPoint(41, 30)), 0},
        {"the ellipse over the edges", Ellipse, QRect(QPoint(-7, -5), QPoint(50, 45)), 0},
        {"a tiny ellipse", Ellipse, QRect(QPoint(10, 10), QPoint(12, 11)), 0},
        {"a rounded rectangle", RoundRect, QRect(QPoint(3, 4), QPoint(40, 30)), 12},
        {"the same with other corners", RoundRect, QRect(QPoint(3, 4), QPoint(40, 30)), 13},
        {"a rounded rectangle over the edges", RoundRect, QRect(QPoint(-7, -5), QPoint(50, 45)), 20},
        {"the first ellipse again", Ellipse, QRect(QPoint(3, 4), QPoint(40, 30)), 0},
        {"a rectangle", Rectangle, QRect(QPoint(3, 4), QPoint(40, 30)), 0},
        {"a rectangle over the edges", Rectangle, QRect(QPoint(-7, -5), QPoint(50, 45)), 0},
        {"a rectangle one pixel wide", Rectangle, QRect(QPoint(5, 5), QPoint(7, 20)), 0},
        {"a rectangle without room", Rectangle, QRect(QPoint(5, 5), QPoint(6, 20)), 0},
        {"a rectangle beside the picture", Rectangle, QRect(QPoint(60, 5), QPoint(70, 20)), 0},
        {"a fill", Fill, QRect(QPoint(3, 4), QPoint(40, 30)), 0},
        {"a fill over the edges", Fill, QRect(QPoint(-7, -5), QPoint(50, 45)), 0},
        {"a fill of one pixel", Fill, QRect(QPoint(0, 0), QPoint(1, 1)), 0},
    };
    for (const Case &c : cases) {
        const QRect &r = c.rect;
        QImage painted = solid(44, 38, {10, 20, 30});
        QPainter p(&painted);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 100, 50));
        // Without a pen these shapes are one pixel narrower and lower than their bounds: 3 to 40
        // gives 40 - 3 - 1 = 36 columns. That is why 5 to 7 is one pixel wide and 5 to 6 leaves no
        // room. A fill has no such loss and covers all 37.
        const QRectF shape(r.left(), r.top(), r.right() - r.left() - 1, r.bottom() - r.top() - 1);
        switch (c.kind) {
        case Ellipse:
            p.drawEllipse(shape);
            break;
        case RoundRect:
            p.drawRoundedRect(shape, c.corner / 2.0, c.corner / 2.0);
            break;
        case Rectangle:
            p.drawRect(shape);
            break;
        case Fill:
            p.fillRect(QRect(r.left(), r.top(), r.right() - r.left(), r.bottom() - r.top()),
                       QColor(200, 100, 50));
            break;
        }
        p.end();

        TXBitmap bitmap = solidBitmap(44, 38, {10, 20, 30});
        QImage image = solid(44, 38, {10, 20, 30}).convertToFormat(QImage::Format_RGB32);
        // Draws into the pixels of image itself, so image is what gets compared below, and it has
        // to outlive this bitmap.
        TXBitmap over(image, image.rect());
        for (TXBitmap *b : {&bitmap, &over}) {
            b->Pen.Clear = true;
            b->Brush.Color = bgr({200, 100, 50});
            switch (c.kind) {
            case Ellipse:
                b->Ellipse(r.left(), r.top(), r.right(), r.bottom());
                break;
            case RoundRect:
                b->RoundRect(r.left(), r.top(), r.right(), r.bottom(), c.corner, c.corner);
                break;
            case Rectangle:
                b->Rectangle(r.left(), r.top(), r.right(), r.bottom());
                break;
            case Fill:
                b->FillRect(r.left(), r.top(), r.right(), r.bottom());
                break;
            }
        }
        EXPECT_TRUE(bitmap.Image() == painted) << c.name;
        EXPECT_TRUE(image == painted.convertToFormat(QImage::Format_RGB32)) << c.name << " on a 32-bit image";
    }
}

TEST(BlendingBitmap, CountBits)
{
    struct Case
    {
        // The last value is 0x03070000 once masked: 3 has two bits and 7 has three. 0x80000001 has
        // the top bit set, which a signed right shift would copy downwards and count more than
        // once.
        quint32 value;
        int bits;
    } cases[] = {
        {0, 0}, {0xFFFFFFFFu, 32}, {0xF0F0F0F0u, 16}, {0x80000001u, 2}, {0x0F0F0F0Fu & 0x13570000u, 5}};
    for (const Case &c : cases)
        EXPECT_EQ(CountBits(c.value), c.bits) << std::hex << c.value;
    EXPECT_EQ(MakeMaskPalette(), (QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
}

TEST(BlendingBitmap, ResizingKeepsWhatFits)
{
    TXBitmap bitmap = solidBitmap(4, 4, {9, 8, 7});
    // One side grows and the other shrinks. The old columns 0 to 3 keep their colour in the rows
    // that remain, and the new columns start black.
    bitmap.SetSize(6, 2);
    EXPECT_EQ(at(bitmap, 3, 1), (Rgb{9, 8, 7}));
    EXPECT_EQ(at(bitmap, 5, 1), (Rgb{0, 0, 0}));
    bitmap.SetSize(0, 5);
    EXPECT_TRUE(bitmap.Empty());
    // Nothing is compared after these two calls. They pass by returning, as an empty bitmap has no
    // row to write to.
    bitmap.FillColor(0xFFFFFF, false);
    bitmap.BlendDraw(0, 0, tmWhite, solid(2, 2, {1, 1, 1}));
}

// A page blends its shapes and pictures in its 32-bit back buffer through a bitmap over a part of it:
// every operation gives there the very pixels it gives on a 24-bit bitmap, changes the image in
// place, and touches nothing outside the part.
TEST(BlendingBitmap, OverA32BitImageGivesThe24BitPixelsInPlace)
{
    // A picture with every channel varied, as a ground and as a source.
    auto ground = [](int Width, int Height, int Seed) {
        // The channels follow different formulas in x and y, so swapped channels, a wrong row step
        // or a shifted area all change the picture. The seed moves the values, which keeps source
        // and ground from being equal.
        QImage image(Width, Height, QImage::Format_RGB888);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                image.setPixelColor(
                    x, y, QColor((x * 7 + Seed) % 256, (y * 11 + Seed) % 256, (x * y + Seed) % 256));
        return image;
    };
    const QImage source = ground(30, 24, 90);
    // clang-format off
    struct Case
    {
        // Owns its text, because the names of the picture cases are put together at run time and a
        // plain pointer to them would dangle.
        std::string name;
        std::function<void(TXBitmap &)> draw;
    } cases[] = {
        {"a filled ellipse", [](TXBitmap &b) { b.Pen.Clear = true; b.EllipseAA(3, 2, 36, 28); }},
        {"an ellipse with a pen", [](TXBitmap &b) { b.Pen.Width = 3; b.EllipseAA(3, 2, 36, 28); }},
        {"an ellipse over the edges", [](TXBitmap &b) { b.Pen.Width = 2; b.EllipseAA(-5, -4, 50, 36); }},
        {"a rounded rectangle", [](TXBitmap &b) { b.Pen.Clear = true; b.RoundRectAA(3, 2, 36, 28, 12, 10); }},
        {"a rounded rectangle with a pen", [](TXBitmap &b) { b.Pen.Width = 2; b.RoundRectAA(3, 2, 36, 28, 12, 10); }},
        {"a rectangle with a pen", [](TXBitmap &b) { b.Pen.Width = 2; b.Rectangle(3, 2, 36, 28); }},
        {"a half-transparent fill", [](TXBitmap &b) { b.FillRectAlpha(-2, 3, 30, 40); }},
        {"a tint, normal", [](TXBitmap &b) { b.TintRoundRect(3, 2, 36, 28, 14, 10, tmNormal); }},
        {"a tint toward black", [](TXBitmap &b) { b.TintRoundRect(3, 2, 36, 28, 14, 10, tmBlack2); }},
        {"a tint adding colour", [](TXBitmap &b) { b.TintRoundRect(3, 2, 36, 28, 14, 10, tmColor); }},
        {"one colour", [](TXBitmap &b) { b.FillColor(0x123456, true); }},
    };
    // clang-format on
    struct Source
    {
        TTransitionMode mode;
        // Radius 0 takes the plain BlendDraw route and a positive one goes through a mask, so the
        // list covers both.
        int radius;
    } sources[] = {{tmNormal, 0}, {tmWhite2, 0}, {tmColor, 0}, {tmNegativ, 0}, {tmNormal, 8}, {tmBlack, 10}};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const Source &s : sources)
        for (const QImage &picture : {source, source.convertToFormat(QImage::Format_RGB32)})
            all.push_back({"a picture of " + std::to_string(picture.depth()) + " bits in mode " +
                               std::to_string(s.mode) + " with radius " + std::to_string(s.radius),
                           [s, picture](TXBitmap &b) {
                               // The rectangle is 30 by 24, the size of the source, and its top
                               // three rows lie above the bitmap. Mode, radius and picture are
                               // captured by value, since the loop variables are gone when the
                               // call is made.
                               b.BlendDrawRounded(4, -3, 34, 21, s.radius, s.radius, s.mode, picture);
                           }});
    auto prepare = [](TXBitmap &b) {
        b.Pen.Color = bgr({250, 10, 120});
        b.Brush.Color = bgr({20, 200, 90});
        // Below 255 the ground stays part of a blend, so a wrong read of the old pixels shows up
        // as well as a wrong write.
        b.SetXAlpha(170);
        b.SetXColor(bgr({0, 120, 255}));
    };
    const QRect area(8, 4, 40, 32);
    for (const Case &c : all) {
        TXBitmap bitmap(ground(area.width(), area.height(), 5));
        prepare(bitmap);
        c.draw(bitmap);

        // The same ground placed in a larger 32-bit image.
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        // The painter is a temporary that ends with this statement, so it no longer holds the
        // image when the bitmap starts to write.
        QPainter(&image).drawImage(area.topLeft(), ground(area.width(), area.height(), 5));
        // constBits() does not detach as bits() may, so comparing the address later tells whether
        // the drawing went into this memory or into a copy. QImage copies on write: a second
        // QImage sharing these pixels here could itself cause a new address.
        const uchar *const pixels = image.constBits();
        // Its 0,0 is the image's pixel 8,4, so the same drawing coordinates serve for both
        // bitmaps.
        TXBitmap over(image, area);
        prepare(over);
        c.draw(over);

        EXPECT_EQ(image.constBits(), pixels) << c.name << ": drawn in place";
        EXPECT_EQ(image.copy(area), bitmap.Image().convertToFormat(QImage::Format_RGB32)) << c.name;
        // A flag gathers the answer for the 64 * 48 - 40 * 32 = 1792 pixels around the area, which
        // gives one message a case and not one a pixel.
        bool outsideKept = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!area.contains(x, y) && image.pixel(x, y) != qRgb(1, 2, 3))
                    outsideKept = false;
        EXPECT_TRUE(outsideKept) << c.name << ": nothing outside the area";
        bool opaque = true;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque = opaque && qAlpha(image.pixel(x, y)) == 255;
        EXPECT_TRUE(opaque) << c.name << ": the fourth byte stays opaque";
    }

    QImage argb(8, 8, QImage::Format_ARGB32);
    EXPECT_TRUE(TXBitmap(argb, argb.rect()).Empty()) << "only 24- and 32-bit images are blended in place";
    QImage small(8, 8, QImage::Format_RGB32);
    EXPECT_TRUE(TXBitmap(small, QRect(8, 0, 4, 4)).Empty()) << "an area beside the image";
    // From column 4 only 4 of the 10 columns fit, and of the rows -2 to 1 only 0 and 1 exist,
    // which leaves 4 by 2.
    EXPECT_EQ(TXBitmap(small, QRect(4, -2, 10, 4)).Image().size(), QSize(4, 2)) << "cut to the image";
}
