#include "engine/blendbitmap.h"
#include "engine/render.h"
#include "engine/xpage.h"
#include "tests/engine/layout_support.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QPainter>
#include <QScrollBar>
#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

QImage filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

// The page drawn as the 800 x 572 control draws it.
QImage draw(LaidOutPage &p, RenderRequest request = {})
{
    QImage buffer;
    DrawPage(p.page, buffer, request);
    return buffer;
}

// Whether the colour occurs inside the rectangle.
bool has(const QImage &image, const QRect &rect, QColor colour)
{
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

// Whether anything but the colour occurs inside the rectangle.
bool inked(const QImage &image, const QRect &rect, QColor background = Qt::white)
{
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) != background)
                return true;
    return false;
}

QRect rectOf(const TXText &r)
{
    return QRect(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
}

// A box over the rectangle with a link area in the same place.
TBox linkedBox(LaidOutPage &p, const QRect &rect)
{
    TBox box;
    box.Left = rect.left();
    box.Top = rect.top();
    box.Width = rect.width();
    box.Height = rect.height();
    const int name = p.page.Links.AddName(QStringLiteral("x.htx"));
    box.LinkIndex = p.page.Links.AddAreaWithImages(name, -1, rect);
    return box;
}

} // namespace

TEST(Rendering, TheBufferIsAsHighAsThePage)
{
    struct Case
    {
        const char *name;
        int pageHeight;
        QSize buffer;
    } cases[] = {
        {"a page shorter than the control: the control's height", 300, {800, 572}},
        {"a page as high as the control", 572, {800, 572}},
        {"a higher page: its height and 16", 1000, {800, 1016}},
        {"a page beyond any screen is cut off", 5000000, {800, kMaxBufferHeight}},
        {"a page as high as an int goes: its margin does not overflow", 2147483647, {800, kMaxBufferHeight}},
    };
    for (const Case &c : cases) {
        LaidOutPage p;
        p.page.PageHeight = c.pageHeight;
        EXPECT_EQ(draw(p).size(), c.buffer) << c.name;
    }
}

TEST(Rendering, ShapesPicturesAndTextStackInTheirOrder)
{
    LaidOutPage p;
    p.page.ColorBGR = 0xFFFFFF;
    p.Picture(40, 40); // at (8, 16) .. (47, 55)
    p.page.Pictures[0].Bitmap.fill(Qt::blue);
    p.Text(" Haus");
    TBox under;
    under.Left = 30;
    under.Top = 30;
    under.Width = 60;
    under.Height = 40;
    under.Filled = true;
    under.FillColor = 0x0000FF; // red
    p.page.Boxes.Add(under);
    TBox over = under;
    over.Left = 10;
    over.Top = 18;
    over.Width = 10;
    over.Height = 10;
    over.FillColor = 0x00FF00; // green
    over.OnTop = true;
    p.page.Boxes.Add(over);
    p.Layout();
    const QImage image = draw(p);
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::blue)) << "the picture covers the box drawn before it";
    EXPECT_EQ(image.pixelColor(60, 66), QColor(Qt::red)) << "the box beside the picture";
    EXPECT_EQ(image.pixelColor(15, 22), QColor(Qt::green)) << "a box with TOP covers the picture";
    EXPECT_TRUE(has(image, rectOf(p.Run(2)).intersected(QRect(56, 30, 34, 40)), Qt::black))
        << "text lies over the box";
}

TEST(Rendering, ShapesByKind)
{
    struct Case
    {
        const char *name;
        std::function<void(TBox &)> shape;
        QPoint inside;
        QColor colour;
        QPoint outside;
    } cases[] = {
        {"a filled rectangle", [](TBox &) {}, {50, 50}, Qt::red, {20, 20}},
        {"a framed rectangle",
         [](TBox &b) {
             b.Filled = false;
             b.BorderWidth = 1;
             b.BorderColor = 0xFF0000;
         },
         {30, 50},
         Qt::blue,
         {50, 50}},
        {"a translucent rectangle blends",
         [](TBox &b) { b.Alpha = 128; },
         {50, 50},
         QColor(255, 127, 127),
         {20, 20}},
        {"an unfilled translucent box draws nothing, not a fill in some colour",
         [](TBox &b) {
             b.Filled = false;
             b.BorderWidth = 2;
             b.Alpha = 128;
         },
         {50, 50},
         Qt::white,
         {30, 30}},
        {"an ellipse leaves its corners", [](TBox &b) { b.Shape = 2; }, {60, 50}, Qt::red, {31, 31}},
        {"a rounded rectangle too",
         [](TBox &b) {
             b.Shape = 1;
             b.Radius = 30;
         },
         {60, 50},
         Qt::red,
         {30, 30}},
        {"a 3D box: its face, and its shadow in the frame colour",
         [](TBox &b) {
             b.Shape = 4;
             b.Offset = 6;
             b.BorderColor = 0xFF0000;
             b.BorderWidth = 2;
         },
         {88, 74},
         Qt::blue,
         {20, 20}},
        {"a random column with a radius of 0 ends",
         [](TBox &b) {
             b.Shape = 3;
             b.Radius = 0;
         },
         {50, 50},
         Qt::white,
         {20, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::SeededRandom random(1);
        LaidOutPage p;
        TBox b;
        b.Left = 30;
        b.Top = 30;
        b.Width = 60;
        b.Height = 40;
        b.Filled = true;
        b.FillColor = 0x0000FF;
        c.shape(b);
        p.page.Boxes.Add(b);
        p.Layout();
        const QImage image = draw(p);
        EXPECT_EQ(image.pixelColor(c.inside), c.colour);
        EXPECT_EQ(image.pixelColor(c.outside), QColor(Qt::white));
    }
}

TEST(Rendering, PicturesByTheirFormat)
{
    struct Case
    {
        const char *name;
        std::function<void(LaidOutPage &)> format;
        QPoint probe;
        QColor colour;
    } cases[] = {
        {"plain, where layout put it", [](LaidOutPage &) {}, {8, 16}, Qt::red},
        {"SCALE 50 and ALPHA 50: stretched and opaque",
         [](LaidOutPage &p) {
             p.F.Scale = 50;
             p.F.Alpha = 50 * 255 / 100;
         },
         {27, 35},
         Qt::red},
        {"SCALE 50: nothing beyond half the size",
         [](LaidOutPage &p) { p.F.Scale = 50; },
         {28, 30},
         Qt::white},
        {"ALPHA blends with the page",
         [](LaidOutPage &p) { p.F.Alpha = 128; },
         {8, 16},
         QColor(255, 127, 127)},
        {"aligned right: at the right edge of the line",
         [](LaidOutPage &p) { p.F.ImgAlign = 2; },
         {776 - 40, 16},
         Qt::red},
        {"centred", [](LaidOutPage &p) { p.F.ImgAlign = 1; }, {8 + 364, 16}, Qt::red},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        c.format(p);
        p.Picture(40, 40);
        p.page.Pictures[0].Bitmap.fill(Qt::red);
        p.Layout();
        const QImage image = draw(p);
        EXPECT_EQ(image.pixelColor(c.probe), c.colour);
    }
}

// A picture may change between two shows of its page (a host draws into it, markup loads another
// one): every show must copy it as it is then.
TEST(Rendering, APictureShowsAsItIsAtEveryShow)
{
    // Pixels that differ everywhere, so that a picture copied from the wrong place shows it.
    auto patterned = [](int w, int h) {
        QImage image(w, h, QImage::Format_RGB888);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, (x + 3 * y) % 256));
        return image;
    };
    struct Case
    {
        const char *name;
        std::function<void(QImage &)> change;
    } cases[] = {
        {"unchanged", [](QImage &) {}},
        {"filled in another colour", [](QImage &b) { b.fill(Qt::blue); }},
        {"one pixel set", [](QImage &b) { b.setPixel(5, 7, qRgb(0, 255, 0)); }},
        {"painted on", [](QImage &b) { QPainter(&b).fillRect(QRect(10, 0, 10, 40), Qt::yellow); }},
        {"replaced by another of its size", [&](QImage &b) { b = patterned(40, 40); }},
        {"replaced by a larger one", [&](QImage &b) { b = patterned(60, 50); }},
        {"replaced by one too large to keep, beyond the buffer's edges",
         [&](QImage &b) { b = patterned(1100, 1000); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.Picture(40, 40);
        QImage &bitmap = p.page.Pictures[0].Bitmap;
        bitmap = patterned(40, 40);
        p.Layout();
        QImage buffer;
        DrawPage(p.page, buffer, {});
        c.change(bitmap);
        for (int time = 1; time <= 2; ++time) {
            DrawPage(p.page, buffer, {});
            const QPoint at(p.page.Pictures[0].X, p.page.Pictures[0].Y);
            const QRect shown = QRect(at, bitmap.size()).intersected(buffer.rect());
            EXPECT_TRUE(buffer.copy(shown) ==
                        bitmap.convertToFormat(QImage::Format_RGB32).copy(shown.translated(-at)))
                << "shown for the " << time << ". time since it changed";
        }
    }
}

TEST(Rendering, BlanksShowOnlyWithAnUnderlineOrABackground)
{
    struct Case
    {
        const char *name;
        std::function<void(FontPart &)> font;
        bool shows;
    } cases[] = {
        {"between plain words", [](FontPart &) {}, false},
        {"between underlined words", [](FontPart &f) { f.Style = fsUnderline; }, true},
        {"in a popup link", [](FontPart &f) { f.Popup = true; }, true},
        {"on an opaque background",
         [](FontPart &f) {
             f.Transparent = false;
             f.BkColor = 0x00FFFF;
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr; // the fonts the page draws with
        c.font(p.F.Font);
        p.Text("ein Haus");
        p.Layout();
        const QImage image = draw(p);
        EXPECT_EQ(inked(image, rectOf(p.Run(1))), c.shows);
        EXPECT_TRUE(inked(image, rectOf(p.Run(2))));
    }
}

TEST(Rendering, TextColoursComeFromThePage)
{
    struct Case
    {
        const char *name;
        int colour;
        QColor ink;
    } cases[] = {
        {"the page's text colour", kPageTextColor, Qt::red},
        {"the page's link colour", kPageLinkColor, Qt::blue},
        {"a colour of its own", 0x00FF00, Qt::green},
        {"a palette index", kPaletteIndexColor + 4, QColor(0, 0, 128)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr;
        p.page.ColorTXT = 0x0000FF;
        p.page.LinkColor = 0xFF0000;
        p.F.Font.Size = 6;
        p.F.Font.Color = c.colour;
        p.Text("HIER");
        p.Layout();
        EXPECT_TRUE(has(draw(p), rectOf(p.Run(0)), c.ink));
    }

    LaidOutPage p;
    p.Text(QString(QChar(0xFF)) + QStringLiteral(" x"));
    p.Layout();
    const QImage image = draw(p);
    EXPECT_FALSE(inked(image, rectOf(p.Run(0)))) << "a lone character 255 keeps its room and shows nothing";
    EXPECT_EQ(p.page.Words.Words, QStringList{"x"});
}

// Text is drawn from glyphs kept across pages: a word drawn before in one font must come out of
// every other font, style, popup and tracking exactly as the painter draws it afresh.
TEST(Rendering, AWordDrawnAgainLooksAsDrawnAfresh)
{
    struct Case
    {
        const char *name;
        std::function<void(tHTML_format &)> format;
    } cases[] = {
        {"plain", [](tHTML_format &) {}},
        {"bold", [](tHTML_format &f) { f.Font.Style = fsBold; }},
        {"italic and underlined", [](tHTML_format &f) { f.Font.Style = fsItalic | fsUnderline; }},
        {"larger", [](tHTML_format &f) { f.Font.Size = 6; }},
        {"a cell height", [](tHTML_format &f) { f.Font.Size = 30; }},
        {"a popup", [](tHTML_format &f) { f.Font.Popup = true; }},
        {"tracking", [](tHTML_format &f) { f.Tracking = 3; }},
        {"another family", [](tHTML_format &f) { f.Font.Name = QStringLiteral("Courier New"); }},
        {"the plain word again", [](tHTML_format &) {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr;
        c.format(p.F);
        p.Text(QStringLiteral("Wellenreiter"));
        p.Layout();
        const QImage image = draw(p);

        QImage fresh(image.size(), image.format());
        fresh.fill(Qt::white);
        QFont font = FontOf(p.F.Font);
        font.setUnderline(font.underline() || p.F.Font.Popup);
        if (p.F.Tracking != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, p.F.Tracking);
        QPainter painter(&fresh);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(p.At(0), QStringLiteral("Wellenreiter"));
        painter.end();
        EXPECT_TRUE(inked(image, rectOf(p.Run(0))));
        EXPECT_TRUE(image == fresh) << "the word differs from the painter's own drawing";
    }
}

// A word drawn again is copied from its earlier drawing where all it touches is one plain colour: on
// every ground, in every colour, at and beyond the buffer's edges, over another word and as a blank
// that only its underline shows, it must come out as the painter draws it.
TEST(Rendering, AWordKeptFromEarlierDrawsLooksAsDrawnAfresh)
{
    QImage stripes(3, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            stripes.setPixel(x, y, y == 1 ? qRgb(200, 220, 255) : qRgb(255, 255, 255));
    struct Case
    {
        const char *name;
        int ground; // 0x00BBGGRR
        int pen;
        bool striped;
        std::vector<int> places; // of the word on one line
        int baseline = 0;        // 0: where layout put it
        QString text = QStringLiteral("Sturmwarnung");
        quint8 style = fsItalic;
    } cases[] = {
        {"on white", 0xFFFFFF, 0x000000, false, {100}},
        {"on a coloured ground", 0x40C0FF, 0x000000, false, {100}},
        {"in another colour", 0xFFFFFF, 0x0000FF, false, {100}},
        {"on a coloured ground in that colour", 0x40C0FF, 0x0000FF, false, {100}},
        {"on stripes", 0xFFFFFF, 0x000000, true, {100}},
        {"over the left edge", 0xFFFFFF, 0x000000, false, {-5}},
        {"over the right edge", 0xFFFFFF, 0x000000, false, {770}},
        {"over the same word", 0xFFFFFF, 0x000000, false, {100, 104}},
        {"on white again", 0xFFFFFF, 0x000000, false, {300}},
        {"over the bottom edge", 0xFFFFFF, 0x000000, false, {100}, 571},
        {"below the buffer", 0xFFFFFF, 0x000000, false, {100}, 700},
        {"above the buffer", 0xFFFFFF, 0x000000, false, {100}, -30},
        {"a blank", 0xFFFFFF, 0x000000, false, {100}, 0, QStringLiteral(" "), 0},
        {"an underlined blank", 0xFFFFFF, 0x000000, false, {100}, 0, QStringLiteral(" "), fsUnderline},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr;
        p.page.ColorBGR = c.ground;
        if (c.striped)
            p.page.Background = stripes;
        p.F.Font.Style = c.style;
        p.F.Font.Color = c.pen;
        for (size_t i = 0; i < c.places.size(); ++i)
            p.Add(rkText, c.text);
        p.Layout();
        for (size_t i = 0; i < c.places.size(); ++i) {
            p.page.LaidOut[int(i)].X = c.places[i];
            if (c.baseline != 0)
                p.page.LaidOut[int(i)].Y = c.baseline;
        }

        for (int i = 0; i < int(c.places.size()); ++i)
            p.page.LaidOut[i].Text = QString(QChar(0xFF)); // keeps its room, draws nothing
        QImage fresh = draw(p);
        for (int i = 0; i < int(c.places.size()); ++i)
            p.page.LaidOut[i].Text = c.text;
        QPainter painter(&fresh);
        painter.setFont(FontOf(p.F.Font));
        painter.setPen(ColorFromBGR(c.pen));
        for (int i = 0; i < int(c.places.size()); ++i)
            painter.drawText(p.At(i), c.text);
        painter.end();

        for (int time = 1; time <= 3; ++time)
            EXPECT_TRUE(draw(p) == fresh) << "drawn for the " << time << ". time";
    }
}

TEST(Rendering, WordsGoToTheWordList)
{
    LaidOutPage p;
    p.page.Metrics = nullptr;
    p.Text("Ein Haus,");
    p.F.Font.Style = fsBold;
    p.Text("tür"); // touches "Haus,": drawn in two pieces, one word
    p.F.Font.Style = 0;
    p.F.WordGroup = 7;
    p.Text(" la maison");
    p.F.WordGroup = -1;
    p.F.Alt = QStringLiteral("Bild");
    p.Picture(10, 10);
    p.Layout();
    draw(p);
    EXPECT_EQ(p.page.Words.Words, (QStringList{"Bild", "Ein", "Haustür", "la maison"}))
        << "pictures come first; a word loses its punctuation";
    draw(p);
    EXPECT_EQ(p.page.Words.Words.size(), 4) << "drawn again, each word once";
}

TEST(Rendering, AFlashingLinkGetsItsHoverImage)
{
    LaidOutPage p;
    p.page.Metrics = nullptr;
    p.page.LinkColor = 0x008000;
    p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("ziel.htx"));
    p.F.Flash = true;
    p.F.Font.FlashColor = 0x0000FF; // red
    p.F.Font.Color = kPageLinkColor;
    p.F.Font.Size = 6;
    p.Text("HIER hin");
    p.Layout();
    const QImage image = draw(p);
    ASSERT_EQ(p.page.Links.Areas.size(), 3u);
    for (int i : {0, 2}) {
        const tNamedArea &a = p.page.Links.Areas[size_t(i)];
        EXPECT_TRUE(has(a.Hover, a.Hover.rect(), Qt::red)) << i;
        EXPECT_FALSE(has(a.Normal, a.Normal.rect(), Qt::red)) << i;
        EXPECT_TRUE(has(a.Normal, a.Normal.rect(), QColor(0, 128, 0))) << i;
    }
    EXPECT_FALSE(has(image, image.rect(), Qt::red)) << "the page shows the link as it is";
    EXPECT_EQ(p.page.Words.Words, (QStringList{"HIER", "hin"}));
}

TEST(Rendering, LinkedBoxesGetTheirHoverColours)
{
    LaidOutPage p;
    TBox box = linkedBox(p, QRect(100, 100, 50, 20));
    box.Filled = true;
    box.FillColor = 0; // a box with hover colours is drawn black with white text
    box.OnColor = 0x0000FF;
    box.OffColor = 0xFF0000;
    p.page.Boxes.Add(box);
    p.Layout();
    const QImage image = draw(p);
    const tNamedArea &a = p.page.Links.Areas[size_t(box.LinkIndex)];
    EXPECT_EQ(a.Hover.pixelColor(10, 10), QColor(255, 1, 1)) << "the dark parts take the hover colour";
    EXPECT_EQ(a.Normal.pixelColor(10, 10), QColor(1, 1, 255));
    EXPECT_EQ(image.pixelColor(110, 110), QColor(1, 1, 255)) << "the page shows the normal image";
}

TEST(Rendering, LinkedBoxHoverImagesTintWhatLiesUnderAsTheBlendingBitmapDoes)
{
    // A picture with every brightness and a spread of colours under a box; the page without hover
    // colours shows what the box's images are made of.
    const auto build = [](LaidOutPage &p, int onColor) {
        p.Picture(256, 4);
        QImage &picture = p.page.Pictures[0].Bitmap;
        for (int x = 0; x < 256; ++x) {
            picture.setPixelColor(x, 0, QColor(x, x, x));
            picture.setPixelColor(x, 1, QColor(x, 255 - x, x / 2));
            picture.setPixelColor(x, 2, QColor(x * 7 % 256, x * 13 % 256, x * 29 % 256));
            picture.setPixelColor(x, 3, QColor(255 - x, x * 3 % 256, 128));
        }
        TBox box = linkedBox(p, QRect(0, 0, 300, 40));
        box.OnColor = onColor;
        box.OnColor2 = 0x40A0FF;
        box.OffColor = 0xFF0000;
        box.OffColor2 = 0x10FF20;
        p.page.Boxes.Add(box);
        p.Layout();
        return box.LinkIndex;
    };
    const auto byBitmap = [](const QImage &under, int background, int tint) {
        TXBitmap work(under.width(), under.height());
        work.FillColor(background, false);
        work.SetXColor(tint);
        work.BlendDraw(0, 0, tmColor, under);
        return work.Image();
    };
    LaidOutPage plain;
    build(plain, -1);
    const QImage under = draw(plain).copy(0, 0, 300, 40);
    LaidOutPage hover;
    const int area = build(hover, 0x0080FF);
    const QImage image = draw(hover);
    const tNamedArea &a = hover.page.Links.Areas[size_t(area)];
    EXPECT_EQ(a.Hover.convertToFormat(QImage::Format_RGB888), byBitmap(under, 0x40A0FF, 0x0080FF));
    EXPECT_EQ(a.Normal.convertToFormat(QImage::Format_RGB888), byBitmap(under, 0x10FF20, 0xFF0000));
    EXPECT_EQ(image.copy(0, 0, 300, 40), a.Normal.convertToFormat(image.format()))
        << "the page shows the normal image";
}

TEST(Rendering, CheckBoxesStandWhereLayoutPutThem)
{
    LaidOutPage p;
    p.page.CheckBoxes = std::make_unique<TCheckBoxList>();
    p.page.CheckBoxes->Add({0, 0, 12, 12, true, QStringLiteral("ja"), -1, -1});
    p.Text("a ");
    p.F.CheckSize = 12;
    p.F.CheckBoxIndex = 0;
    p.Add(rkCheckBox);
    p.Layout();
    const QImage image = draw(p);
    const TCheckBox &box = (*p.page.CheckBoxes)[0];
    EXPECT_EQ(QPoint(box.X, box.Y), QPoint(24, 16));
    EXPECT_EQ(image.pixelColor(30, 22), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(36, 22), QColor(Qt::white));
}

TEST(Rendering, ExerciseRunsAreDrawnForTheirExercises)
{
    LaidOutPage p;
    p.page.Metrics = nullptr;
    p.page.KlotzColor = 0x00FF00;
    RecordingExercises exercises;
    p.page.Exercises = &exercises;
    p.F.ExerciseIndex = 256;
    p.Add(rkText, QStringLiteral("Baum"));
    p.F.ExerciseIndex = 3;
    p.Text(" ");
    p.Add(rkText, QStringLiteral("Haus"));
    p.Layout();
    const QImage image = draw(p);
    EXPECT_EQ(image.pixelColor(10, 20), QColor(Qt::green)) << "a drag hole shows as a block's place";
    EXPECT_EQ(exercises.BlockHeight, p.Run(0).Height);
    const QRect gap = rectOf(p.Run(2));
    EXPECT_FALSE(inked(image, gap)) << "a gap's text is the field's background only";
    ASSERT_EQ(exercises.Backgrounds.size(), 1u);
    EXPECT_EQ(exercises.Backgrounds[0].first, 3);
    EXPECT_EQ(exercises.Backgrounds[0].second.size(), gap.size() + QSize(0, 1));
    EXPECT_TRUE(inked(exercises.Backgrounds[0].second, exercises.Backgrounds[0].second.rect()));
    EXPECT_EQ(exercises.BlockDrawings, 1);
    EXPECT_EQ(exercises.SentenceDrawings, 1);
}

TEST(Rendering, WhatLiesUnderARectStopsAtTheBuffersEdges)
{
    QImage buffer(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            buffer.setPixel(x, y, qRgb(x * 30, y * 40, 7));
    const struct
    {
        QRect rect;
        QSize size; // empty: no image
    } cases[] = {
        {QRect(1, 1, 3, 2), QSize(3, 2)},   {QRect(5, 4, 100000, 100000), QSize(3, 2)},
        {QRect(-2, -1, 4, 3), QSize(4, 3)}, // drawn back at the rect's corner, so it starts there
        {QRect(8, 0, 4, 4), QSize()},       {QRect(0, 6, 4, 4), QSize()},
        {QRect(3, 3, 0, 0), QSize()}, // not the whole buffer, as QImage::copy gives for a null rect
    };
    for (const auto &c : cases) {
        const QImage under = CopyUnder(buffer, c.rect);
        if (c.size.isEmpty()) {
            EXPECT_TRUE(under.isNull()) << c.rect.x() << "," << c.rect.y();
            continue;
        }
        ASSERT_EQ(under.size(), c.size) << c.rect.x() << "," << c.rect.y();
        EXPECT_EQ(under, buffer.copy(QRect(c.rect.topLeft(), c.size))) << c.rect.x() << "," << c.rect.y();
    }
}

TEST(Rendering, TheBackgroundPictureIsTiled)
{
    for (QSize control : {QSize(800, 572), QSize(50, 50)}) {
        LaidOutPage p;
        p.page.ColorBGR = 0x00FF00;
        p.page.Background = filled(100, 100, Qt::blue);
        p.page.Background.setPixelColor(0, 0, Qt::red);
        p.Layout();
        RenderRequest request;
        request.Width = control.width();
        request.ClientHeight = control.height();
        const QImage image = draw(p, request);
        EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(49, 49), QColor(Qt::blue));
        if (control.width() > 100) {
            EXPECT_EQ(image.pixelColor(700, 500), QColor(Qt::red)) << "a tile in every column and row";
            EXPECT_EQ(image.pixelColor(799, 571), QColor(Qt::blue)) << "the last ones cut at the edge";
        }
    }
}

TEST(Rendering, BoxFillsLookAsEveryBoxDrawnInTurn)
{
    // Opaque rectangles without a frame are filled straight into the buffer, the background not under
    // the first and not at all where a box of the same colour lies: the picture must stay that of
    // the background, every rectangle, the picture and the TOP rectangles drawn in turn, and nothing
    // of what the buffer held before may show.
    struct Box
    {
        int left, top, width, height;
        int colour;
        bool onTop = false;
        int border = 0; // a blue frame of this width, not filled
        int offset = 0;
        int alpha = 255; // translucent boxes only where the picture is not compared (reference false)
    };
    const int green = 0x2B4D1E, red = 0x0000FF, white = 0xFFFFFF;
    struct Case
    {
        const char *name;
        int page;
        std::vector<Box> boxes;
        bool picture = false;
        bool reference = true;
    } cases[] = {
        {"a DEST box inside a frame of its colour",
         white,
         {{40, 40, 720, 460, green}, {80, 80, 640, 380, green}}},
        {"a box in the page colour", green, {{40, 40, 720, 460, green}, {0, 0, 100, 100, red}}},
        {"nested boxes of another colour", white, {{40, 40, 720, 460, green}, {80, 80, 640, 380, red}}},
        {"a box between two of one colour",
         white,
         {{40, 40, 400, 300, green}, {100, 100, 50, 50, red}, {90, 90, 100, 100, green}}},
        {"a frame between two of one colour",
         white,
         {{40, 40, 400, 300, green}, {100, 100, 50, 50, 0, false, 3}, {90, 90, 100, 100, green}}},
        {"a first box past the buffer's edges",
         white,
         {{-50, -30, 1000, 200, red}, {0, 0, 800, 100, red}, {10, 500, 100, 900, green}}},
        {"boxes of no size, turned inside out and widened by an offset",
         red,
         {{100, 100, 0, 50, green}, {200, 200, -20, -20, green}, {300, 300, 10, 10, green, false, 0, 5}}},
        {"a box wholly off the buffer first", white, {{900, 0, 50, 50, green}, {40, 40, 100, 100, red}}},
        {"boxes side by side, one over two others",
         white,
         {{40, 40, 200, 100, green},
          {300, 40, 200, 100, red},
          {200, 100, 150, 100, green},
          {40, 300, 700, 200, red}}},
        {"a translucent box over boxes drawn first, and under a later one",
         white,
         {{40, 40, 300, 200, green},
          {100, 100, 400, 300, red, false, 0, 0, 128},
          {300, 200, 300, 300, green}},
         false,
         false},
        {"a TOP box of the colour below goes over the picture",
         white,
         {{0, 0, 400, 300, green}, {0, 0, 100, 100, green, true}},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.ColorBGR = c.page;
        if (c.picture) {
            p.Picture(40, 40);
            p.page.Pictures[0].Bitmap.fill(Qt::blue);
        }
        for (const Box &b : c.boxes) {
            TBox box;
            box.Left = b.left;
            box.Top = b.top;
            box.Width = b.width;
            box.Height = b.height;
            box.Filled = b.border == 0;
            box.FillColor = b.colour;
            box.BorderWidth = b.border;
            box.BorderColor = 0xFF0000;
            box.OnTop = b.onTop;
            box.Offset = b.offset;
            box.Alpha = b.alpha;
            p.page.Boxes.Add(box);
        }
        p.Layout();
        QImage buffer(800, 572, QImage::Format_RGB32);
        buffer.fill(Qt::magenta); // what the page before left
        DrawPage(p.page, buffer, {});
        QImage other(800, 572, QImage::Format_RGB32);
        other.fill(Qt::cyan);
        DrawPage(p.page, other, {});
        EXPECT_EQ(buffer, other) << "the page before shows through";
        if (!c.reference)
            continue;

        QImage expected(800, 572, QImage::Format_RGB32);
        expected.fill(ColorFromBGR(c.page));
        auto drawBoxes = [&](bool onTop) {
            for (const TBox &b : p.page.Boxes) {
                if (b.OnTop != onTop)
                    continue;
                const int o = b.Offset;
                CanvasRectangle(expected, {b.BorderColor, b.BorderWidth, b.BorderWidth <= 0},
                                {b.FillColor, !b.Filled}, b.Left - o, b.Top - o, b.Left + b.Width + o + 1,
                                b.Top + b.Height + o + 1);
            }
        };
        drawBoxes(false);
        if (c.picture)
            QPainter(&expected).drawImage(p.page.Pictures[0].X, p.page.Pictures[0].Y,
                                          p.page.Pictures[0].Bitmap);
        drawBoxes(true);
        EXPECT_EQ(buffer, expected);
    }
}

// A page drawn into a buffer that holds a page already fills only what that page drew over its
// ground, where the grounds are the same plain fills and nothing else has written into the buffer
// since: whatever came before, the picture must be that of the page drawn into a new buffer.
TEST(Rendering, APageDrawnOverAnotherLooksAsDrawnAfresh)
{
    const QString board = QStringLiteral("<BODY BGCOLOR=#3b2a1a TEXT=#f0f0e8>"
                                         "<BOX COORDS=40,40,720,460 COLOR=#1e4d2b>"
                                         "<BOX COORDS=80,80,640,380 COLOR=#1e4d2b DEST>");
    const QString line = QStringLiteral("<BOX COORDS=0,530,800 ALIGN=M><FONT FACE=\"Comic Sans MS, Verdana\" "
                                        "SIZE=2>Ein Klick beendet die Schreibmaschine");
    const QString words = QStringLiteral("<BOX COORDS=100,200,600>Kreide und Schwamm");
    auto painted = [](QImage &b) { QPainter(&b).fillRect(QRect(0, 0, 300, 300), Qt::magenta); };
    auto written = [](QImage &b) { b.setPixel(400, 535, qRgb(255, 0, 255)); };
    struct Case
    {
        const char *name;
        QString first;
        QString then;
        std::function<void(QImage &)> between = nullptr;
    } cases[] = {
        {"the same page", board + line, board + line},
        {"other words on the same ground", board + line, board + words},
        {"the same words on a ground of another colour", board + line,
         QStringLiteral("<BODY BGCOLOR=#5a4632 TEXT=#f0f0e8><BOX COORDS=40,40,720,460 COLOR=#f4efe2>") +
             line},
        {"a box moved", board + line,
         QStringLiteral("<BODY BGCOLOR=#3b2a1a><BOX COORDS=20,40,720,460 COLOR=#1e4d2b>") + line},
        {"after a painter drew on the buffer", board + line, board + line, painted},
        {"after a pixel of the buffer was set", board + line, board + line, written},
        {"after words with their own background", board + line + QStringLiteral("<INV> Tafel"), board + line},
        {"after a box on top", board + line + QStringLiteral("<BOX COORDS=300,300,50,50 COLOR=#ff0000 TOP>"),
         board + line},
        {"after a framed box",
         board + QStringLiteral("<BOX COORDS=300,300,50,50 BWIDTH=3 BCOLOR=#ff0000>") + line, board + line},
        {"on a ground with a framed box", board + line,
         board + QStringLiteral("<BOX COORDS=300,300,50,50 BWIDTH=3 BCOLOR=#ff0000>") + line},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr;
        auto show = [&](const QString &markup, QImage &buffer) {
            p.page.ClearPage();
            p.page.BuildPage(markup);
            DrawPage(p.page, buffer, {});
        };
        QImage fresh;
        show(c.then, fresh);
        QImage buffer;
        for (int time = 1; time <= 3; ++time) {
            show(c.first, buffer);
            if (c.between)
                c.between(buffer);
            show(c.then, buffer);
            EXPECT_TRUE(buffer == fresh) << "drawn over the first page for the " << time << ". time";
            show(c.then, buffer);
            EXPECT_TRUE(buffer == fresh) << "drawn over itself for the " << time << ". time";
        }
    }
}

// The exercises note where they drew; what they draw without a note, or where they say they drew
// somewhere not noted, must still leave the next page drawn into the buffer as into a new one.
TEST(Rendering, WhatExercisesDrawIsFilledAgainForTheNextPage)
{
    const QString ground = QStringLiteral("<BODY BGCOLOR=#3b2a1a><BOX COORDS=40,40,720,460 COLOR=#1e4d2b>");
    const QRect noted(100, 100, 60, 20);
    const QRect other(300, 300, 60, 20);
    auto paint = [](QImage &b, const QRect &r) { QPainter(&b).fillRect(r, Qt::magenta); };
    const struct
    {
        const char *name;
        std::function<void(QImage &, ExerciseDrawing &)> draw;
    } cases[] = {
        {"all it drew noted",
         [&](QImage &b, ExerciseDrawing &d) {
             paint(b, noted);
             d.Note(noted);
         }},
        {"nothing noted", [&](QImage &b, ExerciseDrawing &) { paint(b, noted); }},
        {"one of two noted and the other said to be somewhere",
         [&](QImage &b, ExerciseDrawing &d) {
             paint(b, noted);
             paint(b, other);
             d.Note(noted);
             d.Unknown = true;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        p.page.Metrics = nullptr;
        RecordingExercises exercises;
        p.page.Exercises = &exercises;
        auto show = [&](const QString &markup, QImage &buffer, bool withDrawing) {
            exercises.Draw = withDrawing ? c.draw : nullptr;
            p.page.ClearPage();
            p.page.BuildPage(markup);
            DrawPage(p.page, buffer, {});
        };
        QImage fresh;
        show(ground + QStringLiteral("Kreide"), fresh, false);
        QImage buffer;
        show(ground, buffer, true);
        show(ground + QStringLiteral("Kreide"), buffer, false);
        EXPECT_TRUE(buffer == fresh);
    }
}

TEST(Rendering, TheMosaicIsDrawnAndKeepsChanging)
{
    test::SeededRandom random(5);
    LaidOutPage p;
    p.page.Lomo = std::make_unique<TLomoBox>();
    p.page.Lomo->AddPicture(filled(60, 40, Qt::red));
    p.page.Lomo->ComputeTileSize();
    p.page.Lomo->AddZone(100, 100, 120, 40);
    p.page.Lomo->Interval = 100;
    p.Layout();
    std::vector<QRect> changed;
    RenderRequest request;
    request.TileChanged = [&](const QRect &r) { changed.push_back(r); };
    QImage buffer;
    DrawPage(p.page, buffer, request);
    EXPECT_EQ(buffer.pixelColor(110, 110), QColor(Qt::red));
    EXPECT_EQ(buffer.pixelColor(170, 130), QColor(Qt::red));
    EXPECT_TRUE(p.page.Lomo->Running());
    buffer.fill(Qt::white);
    p.page.Lomo->Tick();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(buffer.pixelColor(changed[0].center()), QColor(Qt::red)) << "the timer draws into the buffer";
}

// --- the control -----------------------------------------------------------------------------------

// A folder with a red picture "rot.bmp".
class TempFolderForPictures
{
public:
    TempFolderForPictures()
    {
        filled(8, 8, Qt::red).save(m_tmp.nativePath(QStringLiteral("rot.bmp")), "BMP");
    }
    QString folder() const { return m_tmp.path(); }

private:
    test::TempFolder m_tmp;
};

class RenderedPage : public ::testing::Test
{
protected:
    RenderedPage() { page.resize(800, 572); }

    test::ScriptedUi ui;
    TXPage page;
};

TEST_F(RenderedPage, AnEmptyPageShowsOnlyItsBackground)
{
    page.ShowText(QStringLiteral("<body bgcolor=#ff0000>Text <img src=\"fehlt.bmp\">"));
    page.SetXFile(QString());
    const QImage &buffer = page.Buffer();
    EXPECT_FALSE(inked(buffer, buffer.rect(), Qt::white));
}

TEST_F(RenderedPage, ALongPageScrolls)
{
    RecordingExercises exercises;
    page.Page().Exercises = &exercises;
    page.show();
    page.ShowText(QStringLiteral("kurz"));
    EXPECT_FALSE(page.ScrollBar()->isVisibleTo(&page)) << "a page shorter than the control";
    EXPECT_EQ(page.Buffer().height(), 572);

    QString markup;
    for (int i = 0; i < 60; ++i)
        markup += QStringLiteral("Zeile %1<br>").arg(i);
    page.ShowText(markup);
    const int pageHeight = page.Page().PageHeight;
    ASSERT_GT(pageHeight, 572);
    EXPECT_EQ(page.Buffer().height(), pageHeight + 16);
    EXPECT_TRUE(page.ScrollBar()->isVisibleTo(&page));
    EXPECT_EQ(page.ScrollBar()->maximum(), pageHeight - 572 + 16);

    page.ScrollBar()->setValue(100);
    EXPECT_EQ(page.ScrollPosition(), 100);
    EXPECT_EQ(exercises.Moves, std::vector<int>{-100}) << "the widgets move up with the page";
    const QImage shown = page.grab(QRect(0, 0, 784, 572)).toImage();
    EXPECT_EQ(shown.copy(0, 0, 784, 300),
              page.Buffer().copy(0, 100, 784, 300).convertToFormat(shown.format()));
    EXPECT_EQ(exercises.Shown.size(), 2u) << "the widgets are shown after each rendering";
}

TEST_F(RenderedPage, EveryWidgetScrollsWithThePage)
{
    page.show();
    QString markup;
    for (int i = 0; i < 50; ++i)
        markup += QStringLiteral("Zeile %1<br>").arg(i);
    markup += QStringLiteral("<edit coords=100,700,200,30 lsg=\"oui\" reaction=\"x\"></a>"
                             "<input coords=100,760,200 name=\"wort\">"
                             "<button coords=100,820,80,24 caption=\"OK\" href=\"x.htx\">");
    page.ShowText(markup);
    auto placed = [&] {
        QList<QRect> rects;
        for (QWidget *w : page.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w != page.ScrollBar() && w->isVisibleTo(&page))
                rects.append(w->geometry());
        return rects;
    };
    const QList<QRect> before = placed();
    ASSERT_EQ(before.size(), 3) << "the answer field, the input field and the button";
    page.ScrollBar()->setValue(100);
    const QList<QRect> after = placed();
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i].translated(0, -100)) << i;
}

TEST_F(RenderedPage, PicturesKeepTheirPlaceWhenThePageIsDrawnScrolled)
{
    TempFolderForPictures pictures;
    page.show();
    page.SetXPath(pictures.folder());
    QString markup;
    for (int i = 0; i < 50; ++i)
        markup += QStringLiteral("Zeile<br>");
    page.ShowText(markup + QStringLiteral("<img src=\"rot.bmp\">"));
    const TXText &picture = page.Page().LaidOut.Last();
    const QPoint at(picture.X, picture.Y - picture.Ascent);
    page.ScrollBar()->setValue(100);
    page.RenderPage(); // the exercise code draws the page again where it stands
    EXPECT_EQ(page.Buffer().pixelColor(at), QColor(Qt::red));
    EXPECT_EQ(QPoint(page.Page().Pictures[0].X, page.Page().Pictures[0].Y), at);
}

TEST_F(RenderedPage, ShowsTheLaidOutPage)
{
    page.ShowText(QStringLiteral("<body text=#0000ff><font size=6>Bonjour</font>"));
    const TXText &run = page.Page().LaidOut[0];
    EXPECT_TRUE(has(page.Buffer(), rectOf(run), Qt::blue));
    const QImage shown = page.grab().toImage();
    EXPECT_TRUE(has(shown, rectOf(run), Qt::blue));
}
