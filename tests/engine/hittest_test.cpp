/*
 * Checks how a position on a drawn page is turned into a link or a word. Link names of the form
 * target@hint can be shared by several areas; Find looks a point up among the areas, and Highlight
 * swaps normal and hover images on a canvas, keeping the lit range in HighlightStart and
 * HighlightEnd for the next call. The word list is filled piece by piece in drawing order, since a
 * piece may join the one before, and is then asked for the word at a point.
 */
#include "engine/namedrectlist.h"
#include "engine/wordlist.h"
#include "tests/engine/page_support.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {

// A link list with images of a plain colour per area: normal images grey, hover images of a colour
// of their own per area, so that a probe of the canvas tells which image was drawn.
struct LinkFixture : ::testing::Test
{
    tNamed_rectangle_list links;
    QImage canvas{200, 100, QImage::Format_RGB32};

    LinkFixture() { canvas.fill(Qt::white); }

    // The images are made by AddAreaWithImages, so they can be coloured only afterwards, through
    // the index it returns. Each call enters a name of its own; a link wrapped over two lines
    // needs one name for both areas and is built by hand in its test.
    int addLink(const QString &name, int key, const QRect &rect, QColor hover)
    {
        const int area = links.AddAreaWithImages(links.AddName(name), key, rect);
        links.Areas[size_t(area)].Normal.fill(Qt::gray);
        links.Areas[size_t(area)].Hover.fill(hover);
        return area;
    }
    QColor at(int x, int y) const { return canvas.pixelColor(x, y); }
};

} // namespace

TEST(SplitAt, Cases)
{
    struct Case
    {
        const char *name;
        QString text;
        QString separator;
        QString left;
        QString right;
    } cases[] = {
        {"target and hint", "seite.htx@Zur Seite", "@", "seite.htx", "Zur Seite"},
        {"without the separator the hint is empty", "seite.htx", "@", "seite.htx", ""},
        {"only the first separator splits", "a@b@c", "@", "a", "b@c"},
        {"a hint without a target", "@nur Hinweis", "@", "", "nur Hinweis"},
        {"a separator at the end", "ziel@", "@", "ziel", ""},
        {"two targets, one per button", QStringLiteral("Hilfe°hilfe2.htx"), QStringLiteral("°"), "Hilfe",
         "hilfe2.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand so that an empty side proves SplitAt has written it and not just left
        // it alone.
        QString left = QStringLiteral("old");
        QString right = QStringLiteral("old");
        SplitAt(c.text, c.separator, left, right);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(right, c.right);
    }
}

// An answer of -1 does not mean that nothing was hit: areas without images give it too, and then
// only the outputs tell. The edges reach one pixel further than those of QRect: with QRect(10, 10,
// 20, 10) the point (30, 20) counts, while QRect::contains stops at 29 and 19.
TEST_F(LinkFixture, FindAnswersTheFirstAreaHoldingThePointEdgesIncluded)
{
    const int plain =
        links.AddArea(links.AddName(QStringLiteral("seite.htx@Hinweis")), 0, QRect(10, 10, 20, 10));
    const int pictures = addLink(QStringLiteral("bild.htx"), 5, QRect(25, 15, 20, 10), Qt::red);
    ASSERT_EQ(plain, 0);
    ASSERT_EQ(pictures, 1);
    struct Case
    {
        const char *name;
        QPoint point;
        int answer;
        QString target;
        QString hint;
        QRect rect;
    } cases[] = {
        {"inside an area without images: -1, but target and hint",
         {15, 12},
         -1,
         "seite.htx",
         "Hinweis",
         QRect(10, 10, 20, 10)},
        {"the left top corner counts", {10, 10}, -1, "seite.htx", "Hinweis", QRect(10, 10, 20, 10)},
        {"the right bottom edge counts too", {30, 20}, -1, "seite.htx", "Hinweis", QRect(10, 10, 20, 10)},
        {"where both overlap the first wins", {27, 17}, -1, "seite.htx", "Hinweis", QRect(10, 10, 20, 10)},
        {"an area with images answers its index; no @: no hint",
         {40, 22},
         1,
         "bild.htx",
         "",
         QRect(25, 15, 20, 10)},
        {"outside every area: the outputs stay", {100, 90}, -1, "alt", "alt", QRect(1, 2, 3, 4)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString target = QStringLiteral("alt");
        QString hint = QStringLiteral("alt");
        QRect rect(1, 2, 3, 4);
        // The hint is passed before the target, although the name holds them the other way round;
        // both are strings, so the compiler would accept them swapped.
        EXPECT_EQ(links.Find(c.point.x(), c.point.y(), hint, target, rect), c.answer);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(hint, c.hint);
        EXPECT_EQ(rect, c.rect);
    }
}

TEST_F(LinkFixture, AreasWithImagesKeysAndShifts)
{
    const int name = links.AddName(QStringLiteral("x"));
    const int a = links.AddAreaWithImages(name, 7, QRect(0, 0, 30, 12));
    const int b = links.AddArea(name, 8, QRect(0, 20, 30, 12));
    const int c = links.AddAreaWithImages(name, 9, QRect(5, 5, 0, 0));
    EXPECT_EQ(links.Areas[size_t(a)].Normal.size(), QSize(30, 12));
    EXPECT_EQ(links.Areas[size_t(a)].Hover.format(), QImage::Format_RGB888) << "24 bits, no alpha";
    EXPECT_FALSE(links.Areas[size_t(b)].HasImages());
    EXPECT_TRUE(links.Areas[size_t(c)].HasImages()) << "an empty area made with images still counts as one";

    // At 3 bytes a pixel the full size would take about 30 GB for a single image.
    const int huge = links.AddAreaWithImages(name, 10, QRect(0, 0, 100000, 100000));
    EXPECT_LE(links.Areas[size_t(huge)].Normal.width(), tNamed_rectangle_list::kMaxImageSide)
        << "a box from markup does not allocate an image of its full size";

    EXPECT_EQ(links.IndexOfKey(8), b);
    EXPECT_EQ(links.IndexOfKey(42), -1);
    links.ShiftArea(a, 15);
    EXPECT_EQ(links.RectOf(a), QRect(15, 0, 30, 12));
    links.ShiftArea(99, 15); // no such area: nothing happens

    // Lights an area first so that Clear has a highlight to forget; an index kept beyond it would
    // point to an area that is gone.
    links.Highlight(a, &canvas, 0);
    links.Clear(true);
    EXPECT_EQ(links.Count(), 0);
    EXPECT_EQ(links.Names.size(), 1) << "the names stay";
    EXPECT_EQ(links.HighlightStart, -1);
    links.Clear(false);
    EXPECT_TRUE(links.Names.isEmpty());
}

TEST_F(LinkFixture, HighlightDrawsAllAreasOfTheLinkAndRestoresThePreviousOne)
{
    // A link wrapped over two lines (one name, keys 3 and 4), then another link.
    const int name = links.AddName(QStringLiteral("lang.htx"));
    const int line1 = links.AddAreaWithImages(name, 3, QRect(100, 10, 40, 10));
    const int line2 = links.AddAreaWithImages(name, 4, QRect(10, 30, 40, 10));
    links.Areas[size_t(line1)].Normal.fill(Qt::gray);
    links.Areas[size_t(line2)].Normal.fill(Qt::gray);
    links.Areas[size_t(line1)].Hover.fill(Qt::red);
    links.Areas[size_t(line2)].Hover.fill(Qt::red);
    const int other = addLink(QStringLiteral("kurz.htx"), 5, QRect(60, 30, 20, 10), Qt::blue);

    // Called with the second line, yet the range begins at the first: Highlight also looks back
    // from the given area for others of the same link.
    links.Highlight(line2, &canvas, 0);
    EXPECT_EQ(at(105, 12), QColor(Qt::red)) << "the first line lights up with the second";
    EXPECT_EQ(at(15, 32), QColor(Qt::red));
    EXPECT_EQ(at(65, 32), QColor(Qt::white)) << "the other link (next key, other name) does not";
    EXPECT_EQ(links.HighlightStart, line1);
    EXPECT_EQ(links.HighlightEnd, line2);

    // The canvas is wiped so that any drawing would show. line1 lies in the lit range, so the call
    // draws nothing; a canvas repainted in the meantime does not get its hover images back this
    // way.
    canvas.fill(Qt::white);
    links.Highlight(line1, &canvas, 0);
    EXPECT_EQ(at(105, 12), QColor(Qt::white)) << "the same link again draws nothing";

    links.Highlight(other, &canvas, 0);
    EXPECT_EQ(at(105, 12), QColor(Qt::gray)) << "the link before gets its normal images back";
    EXPECT_EQ(at(15, 32), QColor(Qt::gray));
    EXPECT_EQ(at(65, 32), QColor(Qt::blue));

    links.Highlight(-1, &canvas, 0);
    EXPECT_EQ(at(65, 32), QColor(Qt::gray)) << "-1 only restores";
    EXPECT_EQ(links.HighlightStart, -1);
}

// Areas keep page coordinates, and the scroll position is subtracted only for drawing: top 50 less
// 40 gives row 10, so (12, 12) is red and (12, 52) stays white. The second canvas gets the same
// shift.
TEST_F(LinkFixture, HighlightOnAScrolledCanvasAndASecondOne)
{
    const int area = addLink(QStringLiteral("a"), 0, QRect(10, 50, 10, 10), Qt::red);
    QImage second(200, 100, QImage::Format_RGB32);
    second.fill(Qt::white);
    links.Highlight(area, &canvas, 40, &second);
    EXPECT_EQ(at(12, 12), QColor(Qt::red)) << "drawn at the top minus the scroll position";
    EXPECT_EQ(second.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(at(12, 52), QColor(Qt::white));

    // Unlike -1, which puts the highlight out, a null canvas or an index such as 99 leaves it as
    // it is.
    links.Highlight(area, nullptr, 0);
    EXPECT_EQ(links.HighlightStart, area) << "without a canvas nothing happens";
    links.Highlight(99, &canvas, 0);
    EXPECT_EQ(links.HighlightStart, area) << "an index outside the list changes nothing";
}

// Even a new word joins the entry before if it starts where that one ends, at the same height: 10
// + 40 is 50, the x of the second piece, whereas 55 leaves a gap. Continuations join from another
// line too, but only in the text: each gets an entry with its own rectangle.
TEST(TWordList, AddWord)
{
    // Rectangles as the rendering enters them: x, baseline - ascent, width, height.
    struct Step
    {
        QString text;
        QRect rect;
        // False marks a piece that continues the phrase before it, such as the next line of a
        // wrapped link.
        bool newWord;
        // The index of the new entry, -2 for a piece joined to the entry before, or -1 if nothing
        // was added.
        int answer;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        QStringList words;
    } cases[] = {
        {"pieces that touch at equal height are one word",
         {{"Haus", QRect(10, 0, 40, 16), true, 0}, {"tür", QRect(50, 0, 30, 16), true, -2}},
         {QStringLiteral("Haustür")}},
        {"a gap between them makes two words",
         {{"Haus", QRect(10, 0, 40, 16), true, 0}, {"Tür", QRect(55, 0, 30, 16), true, 1}},
         {"Haus", "Tür"}},
        {"other heights make two words (a bigger font)",
         {{"Haus", QRect(10, 0, 40, 16), true, 0}, {"tür", QRect(50, 0, 30, 20), true, 1}},
         {"Haus", "tür"}},
        {"punctuation goes from a new word",
         {{"(\"Haus.\"),", QRect(0, 0, 80, 16), true, 0}, {"[Tür]!?;:", QRect(90, 0, 80, 16), true, 1}},
         {"Haus", "Tür"}},
        {"punctuation inside a word stays", {{"z.B.", QRect(0, 0, 40, 16), true, 0}}, {"z.B"}},
        {"a lone blank as a new word adds nothing", {{" ", QRect(0, 0, 4, 16), true, -1}}, {}},
        {"a blank never joins",
         {{"a", QRect(0, 0, 8, 16), true, 0}, {" ", QRect(8, 0, 4, 16), true, -1}},
         {"a"}},
        {"a continuation joins with a blank and gets its own entry",
         {{"über", QRect(300, 0, 40, 16), true, 0},
          {"Stock", QRect(0, 20, 40, 16), false, 1},
          {" ", QRect(40, 20, 4, 16), false, 2}},
         {QStringLiteral("über Stock ")}},
        {"a continuation keeps its punctuation",
         {{"a", QRect(0, 0, 8, 16), true, 0}, {"b.", QRect(0, 20, 8, 16), false, 1}},
         {"a b."}},
        {"a continuation without words adds nothing", {{"frei", QRect(0, 0, 8, 16), false, -1}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TWordList words;
        for (const Step &s : c.steps)
            EXPECT_EQ(words.AddWord(s.text, s.rect, s.newWord), s.answer) << s.text.toStdString();
        EXPECT_EQ(words.Words, c.words);
    }
}

TEST(TWordList, FindWordGivesTheWordAndItsRectangle)
{
    TWordList words;
    words.AddWord(QStringLiteral("Haus"), QRect(10, 0, 40, 16), true);
    words.AddWord(QStringLiteral("tür"), QRect(50, 0, 30, 16), true);
    words.AddWord(QStringLiteral("über"), QRect(300, 0, 40, 16), true);
    words.AddWord(QStringLiteral("Stock"), QRect(0, 20, 40, 16), false);
    EXPECT_EQ(words.LastHit, QRect(0, 0, 0, 0));

    EXPECT_EQ(words.FindWord(60, 5), QStringLiteral("Haustür"));
    // Joining widens the first rectangle by the second: 40 + 30 gives 70, still from x 10.
    EXPECT_EQ(words.LastHit, QRect(10, 0, 70, 16)) << "the joined rectangle";
    EXPECT_EQ(words.FindWord(10, 16), QStringLiteral("Haustür")) << "edges count";
    EXPECT_EQ(words.FindWord(20, 25), QStringLiteral("über Stock"))
        << "each line of a wrapped phrase finds it";
    // Only the line under the point is given, not the part of the phrase at (300, 0).
    EXPECT_EQ(words.LastHit, QRect(0, 20, 40, 16));
    EXPECT_EQ(words.FindWord(200, 90), QString());
    // A caller has to check that the returned word is not empty before using LastHit, which may
    // stem from an earlier search.
    EXPECT_EQ(words.LastHit, QRect(0, 20, 40, 16)) << "no hit keeps the last one";

    words.Clear();
    EXPECT_EQ(words.FindWord(60, 5), QString());
    EXPECT_EQ(words.Count(), 0);
}
