/*
 * Checks the page layout number by number: a test puts runs on a page by hand, lets the layout run
 * once or twice, and compares places, sizes, link areas and exercise fields with values worked out
 * from fixed metrics. Most tests are tables whose rows carry a builder function and the expected
 * result, and a fresh page is made for the row, so the format one row sets cannot reach the next.
 * The builder changes the current format first and adds the run afterwards, because a run copies
 * the format at the moment it is added. The numbers share one geometry: lines start at x = 8 and y
 * = 16, so the first baseline of plain text is 16 + 12 = 28.
 */
#include "engine/layout.h"
#include "tests/engine/layout_support.h"
#include "tests/engine/page_support.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives one unbroken word of n characters, so its width is 8 * n pixels: 40 letters are 320 pixels
// wide and 90 letters are 720.
QString letters(int n, char c = 'a')
{
    return QString(n, QChar(c));
}

} // namespace

// GoogleTest finds this through the namespace of the list type and prints the points with it when
// a comparison fails. QList lives in the global namespace, which is why the function stands
// outside the unnamed one above; inside it the lookup would miss it.
static void PrintTo(const QList<QPoint> &l, std::ostream *os)
{
    // Prints coordinate pairs in list order, so a failing row can be compared with the braces of
    // its table entry point by point.
    for (const QPoint &p : l)
        *os << '(' << p.x() << ',' << p.y() << ") ";
}

// Each row builds a single run and reads run 0 after the layout. In all rows ascent and descent
// add up to the height, the invariant that lets a line place runs of different kinds on one
// baseline.
TEST(Layout, MeasuresEveryKindOfRun)
{
    // The builder receives the page after the exercises are attached, so a row needs nothing but
    // the format values it is about.
    struct Case
    {
        const char *name;
        std::function<void(LaidOutPage &)> build;
        int width, height, ascent, descent;
    } cases[] = {
        {"a word: 8 pixels a character", [](LaidOutPage &p) { p.Text("Haus"); }, 32, 16, 12, 4},
        {"tracking widens every character",
         [](LaidOutPage &p) {
             // Tracking is added to all four characters, the last one included: 4 * (8 + 2) = 40.
             p.F.Tracking = 2;
             p.Text("Haus");
         },
         40, 16, 12, 4},
        {"preformatted text is measured without tracking",
         [](LaidOutPage &p) {
             // The tracking stays set but has no effect once Pre is on, so the width falls back to
             // 4 * 8 = 32.
             p.F.Tracking = 2;
             p.F.Pre = true;
             p.Text("Haus");
         },
         32, 16, 12, 4},
        {"a check box is its size high and size plus gap wide",
         [](LaidOutPage &p) {
             // Size and gap are chosen unequal so that a mix-up shows: the width is 13 + 5 = 18
             // while the height stays 13, all of it above the baseline.
             p.F.CheckSize = 13;
             p.F.CheckGap = 5;
             p.Add(rkCheckBox);
         },
         18, 13, 13, 0},
        {"a picture stands on the baseline", [](LaidOutPage &p) { p.Picture(60, 40); }, 60, 40, 40, 0},
        {"SCALE 50 halves a picture",
         [](LaidOutPage &p) {
             // The scale is a percentage applied to both sides: 60 * 50 / 100 = 30 and 40 * 50 /
             // 100 = 20.
             p.F.Scale = 50;
             p.Picture(60, 40);
         },
         30, 20, 20, 0},
        {"a scaled side is rounded",
         [](LaidOutPage &p) {
             // Here the scaled height is not a whole number: 70 * 33 / 100 = 23.1 becomes 23,
             // while the width gives exactly 33.
             p.F.Scale = 33;
             p.Picture(100, 70);
         },
         33, 23, 23, 0},
        {"a middle-aligned picture stands half above the baseline",
         [](LaidOutPage &p) {
             // The odd height shows where the spare pixel goes: 41 / 2 gives an ascent of 20, and
             // the descent takes the remaining 21.
             p.F.ImgAlign = 4;
             p.Picture(60, 41);
         },
         60, 41, 20, 21},
        {"ALIGN=X puts two thirds above the baseline",
         [](LaidOutPage &p) {
             // Two thirds of 40 are 26.67, cut to 26. The descent is the rest, 14, not a third
             // worked out on its own, so no pixel is lost.
             p.F.ImgAlign = 6;
             p.Picture(60, 40);
         },
         60, 40, 26, 14},
        {"BASE sets the ascent",
         [](LaidOutPage &p) {
             // The given ascent replaces the picture's full height, and what is left of the 40
             // pixels, 30, hangs below the baseline.
             p.F.Base = 10;
             p.Picture(60, 40);
         },
         60, 40, 10, 30},
        {"a gap's field leaves room for more letters than its answer",
         [](LaidOutPage &p) {
             // An exercise index of 0 already marks an answer field, so zero cannot stand for "no
             // exercise". The field is 69 pixels wide where the bare word would take 32.
             p.F.ExerciseIndex = 0;
             p.Add(rkText, QStringLiteral("Haus"));
         },
         69, 16, 12, 4},
        {"a drag hole is as wide as a block",
         [](LaidOutPage &p) {
             // Indexes from 256 on mean drag holes. The width no longer depends on the word: it is
             // the 120 pixels that the recording exercises report as their block width.
             p.F.ExerciseIndex = 256;
             p.Add(rkText, QStringLiteral("Haus"));
         },
         120, 16, 12, 4},
        {"a gap holding a lone blank is measured as text",
         [](LaidOutPage &p) {
             // The run is added as a word, not as a blank, so it is the text that keeps the field
             // width away: 8 pixels instead of 69.
             p.F.ExerciseIndex = 0;
             p.Add(rkText, QStringLiteral(" "));
         },
         8, 16, 12, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        RecordingExercises exercises;
        // The exercises have to be attached before the layout runs, since the width of a drag hole
        // is asked from them while runs are measured.
        p.page.Exercises = &exercises;
        c.build(p);
        p.Layout();
        const TXText &r = p.Run(0);
        EXPECT_EQ(r.Width, c.width);
        EXPECT_EQ(r.Height, c.height);
        EXPECT_EQ(r.Ascent, c.ascent);
        EXPECT_EQ(r.Descent, c.descent);
    }
}

// Every blank of a page is one shared string: each must still be measured in its own font part
// and tracking, whatever the blank before was measured in.
TEST(Layout, EachBlankIsMeasuredInItsOwnFontAndTracking)
{
    // Widths that change with everything a font part's text extent depends on.
    class NameSizeStyleMetrics : public TextMetrics
    {
    public:
        // Stands in for real font metrics. Any change of name, size, style or tracking can move
        // the result, so an extent carried over from an earlier blank would give a wrong number.
        TextExtent Measure(const QString &Text, const FontPart &Font, int Tracking) override
        {
            TextExtent e;
            // Mixes the length of the name with its first character, so that two names of equal
            // length differ: "Arial" gives 5 + 65 % 11 = 15 and "Times" gives 5 + 84 % 11 = 12.
            // The test for an empty name comes first because an empty string has no front
            // character.
            const int name =
                int(Font.Name.size()) + (Font.Name.isEmpty() ? 0 : Font.Name.front().unicode() % 11);
            // Each property has its own factor, and tracking counts once per character. Two more
            // pixels of tracking therefore widen a single blank by 2, and one step of font size
            // widens it by 3.
            e.Width = int(Text.size()) * (name + Font.Size * 3 + Font.Style * 7 + Tracking);
            e.Ascent = Font.Size * 4;
            e.Descent = Font.Size;
            e.Height = e.Ascent + e.Descent;
            return e;
        }
    } metrics;
    // The changes add up: a row alters the format the row before left behind, so the tracking set
    // in the fourth row is still there in the later ones. The last row assigns a new format and
    // clears all of it at once, returning to the font of the first row.
    struct Case
    {
        const char *name;
        std::function<void(tHTML_format &)> change;
    } cases[] = {
        {"the page's font", [](tHTML_format &) {}},
        {"bold", [](tHTML_format &f) { f.Font.Style = fsBold; }},
        {"back to plain", [](tHTML_format &f) { f.Font.Style = 0; }},
        {"tracking", [](tHTML_format &f) { f.Tracking = 2; }},
        {"a larger size", [](tHTML_format &f) { f.Font.Size = 5; }},
        {"another name", [](tHTML_format &f) { f.Font.Name = QStringLiteral("Arial"); }},
        {"the same name in another string",
         [](tHTML_format &f) { f.Font.Name = QString::fromLatin1("Arial"); }},
        {"a name of the same length", [](tHTML_format &f) { f.Font.Name = QStringLiteral("Times"); }},
        {"the first font again", [](tHTML_format &f) { f = tHTML_format(); }},
    };
    LaidOutPage p;
    // Replaces the fixed metrics the page was set up with. This has to happen before the layout,
    // which measures the runs through this pointer.
    p.page.Metrics = &metrics;
    std::vector<int> blanks;
    for (const Case &c : cases) {
        c.change(p.F);
        // A word in front of each blank keeps blanks from following one another, and the index
        // that Add returns is kept because words and blanks alternate in the run list.
        p.Add(rkText, QStringLiteral("Wort"));
        blanks.push_back(p.Add(rkBlank, QStringLiteral(" ")));
    }
    // Gives the last blank a word behind it, so it stands between two words as the other blanks
    // do.
    p.Add(rkText, QStringLiteral("Ende"));
    p.Layout();
    for (size_t i = 0; i < blanks.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The expected extent comes from the format the laid-out run itself carries, so the check
        // also holds for a blank at which the line was broken.
        const TXText &blank = p.Run(blanks[i]);
        // (A blank that ends a line keeps its extent, but not its text.)
        const TextExtent e = metrics.Measure(QStringLiteral(" "), blank.Format.Font, blank.Format.Tracking);
        EXPECT_EQ(blank.Width, e.Width);
        EXPECT_EQ(blank.Height, e.Height);
        EXPECT_EQ(blank.Ascent, e.Ascent);
    }
}

// The layout works on copies in LaidOut and leaves Runs as parsed. That is what makes a second
// layout possible, so a change the layout makes to a format must not find its way back.
TEST(Layout, LaidOutRunsAreCopiesAndCheckBoxesDoNotFlash)
{
    LaidOutPage p;
    p.F.Flash = true;
    p.F.CheckSize = 10;
    p.Add(rkCheckBox);
    // Contains no blank, so it becomes one single run, number 1 after the check box. Its text has
    // to come through the layout character by character.
    p.Text(QStringLiteral("caf&eacute;"));
    p.Layout();
    // The flag is dropped in the laid-out copy alone; the next line looks at the parsed run, where
    // it is still set.
    EXPECT_FALSE(p.Run(0).Format.Flash);
    EXPECT_TRUE(p.page.Runs[0].Format.Flash) << "the parsed run stays as it was";
    EXPECT_EQ(p.Run(1).Text, QStringLiteral("caf&eacute;")) << "entities are not decoded again";
}

// Words with no blank between them form a group that must not be torn apart. The first run carries
// the width of the whole group and the later members carry 0, so the line breaker needs to look at
// one number.
TEST(Layout, GroupWidthBelongsToTheFirstRunOfTouchingWords)
{
    LaidOutPage p;
    p.Text("fett");
    // A change of style splits what reads as one word into two runs. Bold text is 9 pixels a
    // character in these metrics, so "er" is 18 wide.
    p.F.Font.Style = fsBold;
    p.Text("er");
    p.F.Font.Style = 0;
    // The leading blank closes the group "fetter". Splitting this text gives an empty first piece,
    // so it adds a blank, x, a blank and y, which are runs 2 to 5.
    p.Text(" x y");
    p.Layout();
    // fett, er, blank, x, blank, y
    EXPECT_EQ(p.Run(0).GroupWidth, 32 + 18);
    EXPECT_EQ(p.Run(1).GroupWidth, 0);
    EXPECT_EQ(p.Run(3).GroupWidth, 8) << "a word alone is a group of one";
    EXPECT_EQ(p.Run(5).GroupWidth, 0) << "the word at the very end of the page gets none";
}

// The first part of the group would still fit on the line: 720 + 8 + 32 = 760 of 768 pixels. With
// the bold part it comes to 778, so both parts move down together.
TEST(Layout, WordsThatBelongTogetherWrapTogether)
{
    LaidOutPage p;
    p.Text(letters(90) + u' ' + letters(4));
    p.F.Font.Style = fsBold;
    p.Text("xx"); // "aaaa" + bold "xx" touch: 32 + 18 no longer fit after 720 + 8
    p.F.Font.Style = 0;
    p.Text(" y");
    p.Layout();
    // On the second line the bold part follows directly at 8 + 32 = 40, and after its 18 pixels
    // and a blank of 8 the last word stands at 66.
    EXPECT_EQ(p.Places(), (QList<QPoint>{{8, 28}, {8, 45}, {40, 45}, {66, 45}}));
}

// The table fixes line breaking, alignment and vertical spacing at once. In all rows the expected
// page height equals the baseline of the last line, without the descent below it.
TEST(Layout, LinesBreakAlignAndSpace)
{
    // Words of 320 pixels: two and a blank take 648 of the 768 pixels, while a third would need
    // 976. The three-word text therefore fills two lines.
    const QString w40a = letters(40, 'a'), w40b = letters(40, 'b'), w40c = letters(40, 'c');
    const QString three = w40a + u' ' + w40b + u' ' + w40c;
    struct Case
    {
        const char *name;
        std::function<void(LaidOutPage &)> build;
        QList<QPoint> places;
        int pageHeight;
    } cases[] = {
        {"words wrap at the available width",
         [&](LaidOutPage &p) { p.Text(three); },
         {{8, 28}, {336, 28}, {8, 45}},
         45},
        {"a word wider than any line ends an empty line 1 pixel high and runs past the edge",
         [&](LaidOutPage &p) { p.Text(letters(100) + QStringLiteral(" kurz")); },
         {{8, 29}, {8, 46}},
         46},
        {"BR starts a new line",
         [](LaidOutPage &p) {
             // A line advances by its height plus one pixel: 28 + 16 + 1 = 45.
             p.Text("a");
             p.Add(rkLineBreak);
             p.Text("b");
         },
         {{8, 28}, {8, 45}},
         45},
        {"two BR leave an empty line as high as the line before",
         [](LaidOutPage &p) {
             // The second break closes a line without runs. It has no height of its own, takes the
             // 17 pixels of the line before, and so puts the text at 28 + 2 * 17 = 62.
             p.Text("a");
             p.Add(rkLineBreak);
             p.Add(rkLineBreak);
             p.Text("b");
         },
         {{8, 28}, {8, 62}},
         62},
        {"a paragraph adds the height of its line",
         [](LaidOutPage &p) {
             // The paragraph distance comes on top of the normal line step: 28 + 17 + 16 = 61. It
             // is one pixel less than two breaks give.
             p.Text("a");
             p.Add(rkParagraph);
             p.Text("b");
         },
         {{8, 28}, {8, 61}},
         61},
        {"a centred line's trailing blank does not shift it",
         [&](LaidOutPage &p) {
             // The first line is 648 pixels wide without the blank it breaks at, so it is shifted
             // by (768 - 648) / 2 = 60 to x = 68. Counting the blank would give 64. The second
             // line is shifted by (768 - 320) / 2 = 224.
             p.F.Align = 1;
             p.Text(three);
         },
         {{68, 28}, {396, 28}, {232, 45}},
         45},
        {"a right-aligned line ends at the right edge",
         [](LaidOutPage &p) {
             // The right edge is at 8 + 768 = 776, and the text is 16 + 8 + 16 = 40 wide, so it
             // starts at 736.
             p.F.Align = 2;
             p.Text("ab cd");
         },
         {{736, 28}, {760, 28}},
         28},
        {"a justified paragraph fills every line but its last",
         [](LaidOutPage &p) {
             // Eight words of 80 pixels with seven blanks take 696, which leaves 72 pixels for
             // seven gaps: 10 for each, and the 2 left over go to the last two gaps. The steps are
             // therefore 98 pixels five times, then 99 twice. The closing line keeps its natural
             // step of 88.
             p.F.Align = 3;
             QStringList words;
             for (int i = 0; i < 12; ++i)
                 words.append(letters(10, char('a' + i)));
             p.Text(words.join(u' '));
         },
         {{8, 28},
          {106, 28},
          {204, 28},
          {302, 28},
          {400, 28},
          {498, 28},
          {597, 28},
          {696, 28},
          {8, 45},
          {96, 45},
          {184, 45},
          {272, 45}},
         45},
        {"BR ends a justified line left-aligned",
         [](LaidOutPage &p) {
             // The line before the break is far from full, so stretching it would throw "cd" to
             // the right edge. It stays at 8 + 16 + 8 = 32, as on the last line.
             p.F.Align = 3;
             p.Text("ab cd");
             p.Add(rkLineBreak);
             p.Text("ef gh");
         },
         {{8, 28}, {32, 28}, {8, 45}, {32, 45}},
         45},
        {"X5 on a 784-pixel-wide area stands 392 pixels right of the left edge",
         [](LaidOutPage &p) {
             // The position is worked out from the width of the box, not of the page: half of 784
             // is 392, and the left edge of 8 is added to it.
             p.F.BoxWidth = 784;
             p.Text("a ");
             p.F.XPos = 105;
             p.Text("b");
         },
         {{8, 28}, {400, 28}},
         28},
        {"an X position indents the lines wrapped after it until a BR",
         [&](LaidOutPage &p) {
             // Fifty percent of 768 is 384, so "c" stands at 392, and the wrapped lines start
             // there too. The position is set back to 0 for the words behind "c", which shows that
             // the indent belongs to the line state and not to the format of those words. The
             // break ends it.
             p.Text("ab ");
             p.F.XPos = 50;
             p.Text("c");
             p.F.XPos = 0;
             p.Text(u' ' + w40a + u' ' + w40b + u' ' + w40c);
             p.Add(rkLineBreak);
             p.Text("g");
         },
         {{8, 28}, {392, 28}, {408, 28}, {392, 45}, {392, 62}, {8, 79}},
         79},
        {"an X position the line has passed goes to the next line, where the lines after it hang",
         [&](LaidOutPage &p) {
             // The 60 letters and the blank end at 8 + 480 + 8 = 496, beyond the wanted 392. Text
             // cannot go backwards, so "c" opens a new line at 392.
             p.Text(letters(60) + u' ');
             p.F.XPos = 50;
             p.Text("c");
             p.F.XPos = 0;
             p.Text(u' ' + w40a + u' ' + w40b);
         },
         {{8, 28}, {392, 45}, {408, 45}, {392, 62}},
         62},
        {"X! starts a second column on the line's baseline",
         [](LaidOutPage &p) {
             // Position and justification change in the middle of a line. The word must stay on
             // the baseline at 28 and start at 8 + 384 = 392.
             p.Text("Name");
             p.F.XPos = 50;
             p.F.Align = 3;
             p.Text("Wert");
         },
         {{8, 28}, {392, 28}},
         28},
        {"a negative LINESPACE gives a fixed line distance",
         [](LaidOutPage &p) {
             // The value is stored with 2000 added, which keeps 0 free for "not set". Below 2000
             // the difference is the whole line distance: 66 - 36 = 30, whatever the height of the
             // text.
             p.F.LineSpace = 2000 - 30;
             p.Text("a");
             p.Add(rkLineBreak);
             p.Text("b");
         },
         {{8, 36}, {8, 66}},
         66},
        {"a positive LINESPACE adds to the distance",
         [](LaidOutPage &p) {
             // Above 2000 the difference replaces the usual extra pixel and does not come on top
             // of it: 16 + 5 = 21, so the second baseline is at 49 and not at 50.
             p.F.LineSpace = 2000 + 5;
             p.Text("a");
             p.Add(rkLineBreak);
             p.Text("b");
         },
         {{8, 28}, {8, 49}},
         49},
        {"pictures never wrap",
         [](LaidOutPage &p) {
             // Three pictures take 900 pixels and run past the edge on one line. With no text on
             // the line the baseline is the picture height below the top: 16 + 20 = 36.
             for (int i = 0; i < 3; ++i)
                 p.Picture(300, 20);
         },
         {{8, 36}, {308, 36}, {608, 36}},
         36},
        {"the highest run of a line decides its baseline",
         [](LaidOutPage &p) {
             // The picture reaches 40 above the baseline, so the line drops to 16 + 40 = 56 and
             // the letter is placed down there as well. The next line again follows 17 pixels
             // later.
             p.Text("a ");
             p.Picture(20, 40);
             p.Add(rkLineBreak);
             p.Text("b");
         },
         {{8, 56}, {24, 56}, {8, 73}},
         73},
        {"a picture outside the line height does not raise the line",
         [](LaidOutPage &p) {
             // By its own measure this picture would reach 40 pixels above the baseline. With this
             // alignment it takes no part in the line height, so the baseline stays at 28.
             p.Text("a ");
             p.F.ImgAlign = 6;
             p.Picture(20, 60);
         },
         {{8, 28}, {24, 28}},
         28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        c.build(p);
        p.Layout();
        EXPECT_EQ(p.Places(), c.places);
        EXPECT_EQ(p.page.PageHeight, c.pageHeight);
    }
}

// A box starts its own text area in the middle of the page: the run of kind rkBox moves the
// writing position, and the words behind it wrap within the box. "vorher" keeps its place outside.
TEST(Layout, TextFlowsInsideABoxThatGrowsWithIt)
{
    LaidOutPage p;
    p.Text("vorher");
    TBox box;
    box.Left = 200;
    box.Top = 90;
    box.Width = 100;
    box.AutoHeight = true;
    // Add returns the index of the stored copy. The format refers to the box by that index, so
    // changes to the local variable from here on would not reach the page.
    p.F.BoxIndex = p.page.Boxes.Add(box);
    p.F.BoxLeft = 200;
    p.F.BoxWidth = 100;
    p.F.BoxTop = 100; // the box's top and a text offset of 10
    p.Add(rkBox);
    // The top applies to the box run alone. Set back to -1, it lets the following words go on from
    // the current line; left at 100, it would give them the start position again.
    p.F.BoxTop = -1;
    p.Text("aaaa bbbb cccc");
    p.Layout();
    // The first baseline is 100 + 12 = 112. Two words take 32 + 8 + 32 = 72 of the 100 pixels, and
    // a third would need 112, so it wraps to 129.
    EXPECT_EQ(p.Places(), (QList<QPoint>{{8, 28}, {200, 112}, {240, 112}, {200, 129}}));
    // The height runs from the top of the box to the last baseline plus the descent of 4, here 43.
    EXPECT_EQ(p.page.Boxes[0].Height, 129 - 90 + 4);
}

// Two ellipses differ in their height alone. The one without a value gets it from the text that
// refers to it; a given height must come through the layout unchanged.
TEST(Layout, AnEllipseWithoutHeightReachesTheBaselineOfItsLastRun)
{
    LaidOutPage p;
    TBox ellipse;
    ellipse.Shape = 2;
    ellipse.Left = 8;
    ellipse.Top = 10;
    ellipse.Height = PageDocument::kNoValue;
    TBox fixed = ellipse;
    fixed.Height = 30;
    // The fixed ellipse is added first, so the open one has index 1. A layout that changed the
    // first box instead of the box of the run would be caught.
    p.page.Boxes.Add(fixed);
    p.F.BoxIndex = p.page.Boxes.Add(ellipse);
    p.Text("eins");
    p.Add(rkLineBreak);
    p.Text("zwei");
    p.Layout();
    // The second baseline, 45, minus the top of 10. Unlike the growing rectangle above, no descent
    // is added.
    EXPECT_EQ(p.page.Boxes[1].Height, 45 - 10);
    EXPECT_EQ(p.page.Boxes[0].Height, 30);
}

// One number holds three kinds of position. Negative values are pixels, values just above 100 are
// tenths of the width, and the others are percent: 105 gives 784 * 5 / 10 = 392, but 110 is again
// a percentage, 768 * 110 / 100 = 844.8, cut to 844. The lowest int has no positive counterpart,
// so its sign cannot simply be turned.
TEST(Layout, XPositionValues)
{
    struct Case
    {
        const char *name;
        int value, width, pixels;
    } cases[] = {
        {"X5: half the width", 105, 784, 392},
        {"X1: a tenth", 101, 768, 76},
        {"X50: fifty percent", 50, 768, 384},
        {"X110: more than the width", 110, 768, 844},
        {"X-120: pixels", -120, 768, 120},
        {"no position", 0, 768, 0},
        {"a huge value is clamped, not overflowed", INT_MAX, 768, INT_MAX},
        {"the most negative value too", INT_MIN, 768, INT_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XPositionValue(c.value, c.width), c.pixels) << c.name;
}

// A link area's key is the index of the run it belongs to, which is how the page gets from a run
// to its area. The rows give the rectangles in page coordinates, with widths and heights.
TEST(Layout, RegistersTheLinkAreasOfItsRuns)
{
    struct Area
    {
        QString name;
        int key;
        QRect rect;
        bool images;
    };
    struct Case
    {
        const char *name;
        std::function<void(LaidOutPage &)> build;
        std::vector<Area> areas;
    } cases[] = {
        {"a text link: one plain area per run, the blank inside it included",
         [](LaidOutPage &p) {
             // The name is entered once and its index put into the format, so the word, the blank
             // and the second word share the link but get keys 0, 1 and 2.
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("ziel.htx"));
             p.Text("zwei Wege");
         },
         {{"ziel.htx", 0, {8, 16, 32, 16}, false},
          {"ziel.htx", 1, {40, 16, 8, 16}, false},
          {"ziel.htx", 2, {48, 16, 32, 16}, false}}},
        {"a link wrapped over two lines: consecutive keys",
         [](LaidOutPage &p) {
             // The filler takes runs 0 and 1 and has no link, so the keys begin at 2. After 728
             // pixels, "eins" ends exactly at the edge, and "zwei" goes to the next line, whose
             // top is 16 + 17 = 33.
             p.Text(letters(90) + u' ');
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
             p.Text("eins zwei");
         },
         {{"z", 2, {736, 16, 32, 16}, false},
          {"z", 3, {768, 16, 8, 16}, false},
          {"z", 4, {8, 33, 32, 16}, false}}},
        {"a flashing link gets areas with images",
         [](LaidOutPage &p) {
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
             p.F.Flash = true;
             p.Text("hier");
         },
         {{"z", 0, {8, 16, 32, 16}, true}}},
        {"a picture link without a hover picture",
         [](LaidOutPage &p) {
             // The picture pushes the baseline to 56, so the areas of the text begin at 56 - 12 =
             // 44 while the picture's begins at 16.
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
             p.Text("a ");
             p.Picture(60, 40);
         },
         {{"z", 0, {8, 44, 8, 16}, false},
          {"z", 1, {16, 44, 8, 16}, false},
          {"z", 2, {24, 16, 60, 40}, false}}},
        {"a centred picture's area is moved to where the picture is drawn",
         [](LaidOutPage &p) {
             // The picture is drawn in the middle of the line, at 8 + (768 - 60) / 2 = 362, and
             // not behind the text at 24. An area left at 24 would react where nothing is shown.
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
             p.F.ImgAlign = 1;
             p.Text("a ");
             // Set after the text was added, so the word and its blank keep plain areas and just
             // the picture's area carries images.
             p.F.HoverPicture = p.page.Pictures.AddBlank(60, 40);
             p.Picture(60, 40);
         },
         {{"z", 0, {8, 44, 8, 16}, false},
          {"z", 1, {16, 44, 8, 16}, false},
          {"z", 2, {362, 16, 60, 40}, true}}},
        {"a right-aligned picture's area too",
         [](LaidOutPage &p) {
             // The place is the right edge less the width: 776 - 60 = 716.
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
             p.F.ImgAlign = 2;
             p.Picture(60, 40);
         },
         {{"z", 0, {716, 16, 60, 40}, false}}},
        {"the areas of a map are links of their own",
         [](LaidOutPage &p) {
             // Map areas are given as left, top, right and bottom relative to the picture. With
             // the picture at (24, 16), the second one starts at (74, 26) and is 50 by 40. Both
             // carry key 2, so a key need not be unique when a run has a map.
             const int map = p.page.Maps.Add(QStringLiteral("karte"));
             p.page.Maps[map].Areas.push_back({0, QStringLiteral("links.htx"), 0, 0, 50, 50});
             p.page.Maps[map].Areas.push_back({0, QStringLiteral("rechts.htx"), 50, 10, 100, 50});
             p.Text("a ");
             p.F.MapName = QStringLiteral("karte");
             p.Picture(100, 50);
         },
         {{"links.htx", 2, {24, 16, 50, 50}, false}, {"rechts.htx", 2, {74, 26, 50, 40}, false}}},
        {"a map with a hover picture highlights",
         [](LaidOutPage &p) {
             const int map = p.page.Maps.Add(QStringLiteral("karte"));
             p.page.Maps[map].Areas.push_back({0, QStringLiteral("x.htx"), 10, 10, 20, 30});
             p.F.MapName = QStringLiteral("karte");
             p.F.HoverPicture = p.page.Pictures.AddBlank(100, 50);
             p.Picture(100, 50);
         },
         {{"x.htx", 0, {18, 26, 10, 20}, true}}},
        {"a picture naming no map is a plain picture",
         [](LaidOutPage &p) {
             // The name is looked up among the maps of the page. With no match and no link index
             // there is nothing to register, and the list stays empty.
             p.F.MapName = QStringLiteral("fehlt");
             p.Picture(100, 50);
         },
         {}},
        {"a check box link",
         [](LaidOutPage &p) {
             p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("+ja"));
             p.F.CheckSize = 13;
             p.Add(rkCheckBox);
         },
         {{"+ja", 0, {8, 16, 13, 13}, false}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LaidOutPage p;
        c.build(p);
        p.Layout();
        const tNamed_rectangle_list &links = p.page.Links;
        // Ends the test if the counts differ, because the loop below reads both lists with the
        // same index.
        ASSERT_EQ(links.Areas.size(), c.areas.size());
        for (size_t i = 0; i < c.areas.size(); ++i) {
            const tNamedArea &a = links.Areas[i];
            EXPECT_EQ(links.NameOf(a), c.areas[i].name) << i;
            EXPECT_EQ(a.Key, c.areas[i].key) << i;
            // Right and Bottom lie one past the last pixel, whereas QRect takes the last pixel
            // itself, hence the -1: an area from 8 to 40 is 32 pixels wide.
            EXPECT_EQ(QRect(QPoint(a.Left, a.Top), QPoint(a.Right - 1, a.Bottom - 1)), c.areas[i].rect) << i;
            EXPECT_EQ(a.HasImages(), c.areas[i].images) << i;
        }
    }
}

// The images of an area are prepared during the layout. For a map they are cut from the picture at
// the map area; for a whole picture they are scaled with it.
TEST(Layout, HoverPicturesGiveTheImagesOfTheirAreas)
{
    LaidOutPage p;
    const int hover = p.page.Pictures.AddBlank(100, 50);
    // Red tells the hover picture from the ordinary one, whose blank bitmap is black, so an
    // exchange of the two images would be noticed.
    p.page.Pictures[hover].Bitmap.fill(Qt::red);
    p.F.HoverPicture = hover;
    const int map = p.page.Maps.Add(QStringLiteral("karte"));
    p.page.Maps[map].Areas.push_back({0, QStringLiteral("x.htx"), 10, 10, 20, 30});
    p.F.MapName = QStringLiteral("karte");
    p.Picture(100, 50);
    // The format still holds the map and the hover picture. Clearing just the name turns the
    // second picture into an ordinary link that keeps its hover picture.
    p.F.MapName.clear();
    p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("y.htx"));
    p.F.Scale = 50;
    p.Picture(100, 50);
    p.Layout();
    ASSERT_EQ(p.page.Links.Areas.size(), 2u);
    const tNamedArea &part = p.page.Links.Areas[0];
    EXPECT_EQ(part.Hover.size(), QSize(10, 20)) << "the hover picture's part under the map area";
    EXPECT_EQ(part.Hover.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(part.Normal.pixelColor(0, 0), QColor(Qt::black));
    const tNamedArea &whole = p.page.Links.Areas[1];
    EXPECT_EQ(whole.Hover.size(), QSize(50, 25)) << "both pictures at the scaled size";
    EXPECT_EQ(whole.Normal.size(), QSize(50, 25));
}

// Three exercise runs side by side take three ways: the first goes to the exercises as a field,
// the second as a drag hole, and the third becomes a link area like other text.
TEST(Layout, AnswerFieldsAndDragHolesArePlacedInsteadOfLinked)
{
    LaidOutPage p;
    RecordingExercises exercises;
    p.page.Exercises = &exercises;
    p.F.LinkIndex = p.page.Links.AddName(QString());
    p.F.ExerciseIndex = 0;
    p.F.Font.Color = 0x0000FF;
    p.Add(rkText, QStringLiteral("Haus"));
    p.F.Font.Color = kPageTextColor;
    // From 256 on the index means a hole. The number handed over counts from 1, so 257 arrives as
    // hole 2, while answer fields keep their index from 0.
    p.F.ExerciseIndex = 257;
    p.Add(rkText, QStringLiteral("Baum"));
    p.F.ExerciseIndex = 1;
    p.Add(rkText, QStringLiteral(" ")); // an empty gap is an ordinary link
    p.Layout();
    ASSERT_EQ(exercises.Fields.size(), 1u);
    EXPECT_EQ(exercises.Fields[0].Index, 0);
    EXPECT_EQ(exercises.Fields[0].Rect, QRect(8, 16, 69, 16));
    EXPECT_EQ(exercises.Fields[0].Run, 0);
    // The run was added in another colour, so this shows that the font handed over is a changed
    // copy and not the font of the run.
    EXPECT_EQ(exercises.FieldFonts[0].Color, 0) << "the field shows its answer in black";
    ASSERT_EQ(exercises.Holes.size(), 1u);
    EXPECT_EQ(exercises.Holes[0].Index, 2);
    // The hole starts where the field ends, 8 + 69 = 77, so the widths reported by the exercises
    // also move what follows them on the line.
    EXPECT_EQ(exercises.Holes[0].Rect, QRect(77, 16, 120, 16));
    EXPECT_EQ(exercises.Holes[0].Run, 1);
    EXPECT_EQ(exercises.Holes[0].Text, QStringLiteral("Baum"));
    ASSERT_EQ(p.page.Links.Areas.size(), 1u);
    EXPECT_EQ(p.page.Links.Areas[0].Key, 2);

    // No exercises are attached here. The width of an answer field is worked out by the layout
    // alone and remains 69, with no one to hand the field to.
    LaidOutPage alone; // a page without exercises lays out all the same
    alone.F.ExerciseIndex = 0;
    alone.Add(rkText, QStringLiteral("Haus"));
    alone.Layout();
    EXPECT_EQ(alone.Run(0).Width, 69);
}

// Areas made by the parser and areas made by the layout share one list. The key -1 marks those
// that belong to no run, and a new layout may remove just the others.
TEST(Layout, ALayoutAgainRenewsTheAreasOfTheRunsOnly)
{
    LaidOutPage p;
    // A linked box registers its area while the page is parsed, with the key -1.
    const int box = p.page.Links.AddName(QStringLiteral("kasten.htx"));
    p.page.Links.AddAreaWithImages(box, -1, QRect(300, 300, 50, 20));
    p.F.LinkIndex = p.page.Links.AddName(QStringLiteral("z"));
    p.Text(letters(60) + QStringLiteral(" zwei"));
    p.Layout();
    // One area of the box, then those of the word, the blank and "zwei".
    ASSERT_EQ(p.page.Links.Areas.size(), 4u);
    EXPECT_EQ(p.page.LineStarts, std::vector<int>{0});
    // The word of 480 pixels no longer fits a line at this width, so it gets an empty line in
    // front and "zwei" wraps.
    p.page.Width = 500;
    p.Layout();
    EXPECT_EQ(p.page.Links.Names, (QStringList{"kasten.htx", "z"}));
    ASSERT_EQ(p.page.Links.Areas.size(), 4u) << "the runs' areas once, the box's area kept";
    EXPECT_EQ(p.page.Links.NameOf(p.page.Links.Areas[0]), QStringLiteral("kasten.htx"));
    // The top of 16, the empty line of 1 pixel and a full line step of 17 make 34.
    EXPECT_EQ(p.page.Links.Areas[3].Top, 34) << "where the new layout put the word";
    // Run 2 has area 3 because the area of the box comes first. The link from run to area has to
    // be rebuilt along with the list.
    EXPECT_EQ(p.page.RunArea(2), 3);
    EXPECT_EQ(p.page.LineStarts, (std::vector<int>{0, 0, 2})) << "an empty line before the wide word";
}

// Numbers from markup reach the layout unchecked by the parser's side of this test, so sums and
// products are limited: size plus gap stays at INT_MAX, where plain int addition would overflow.
TEST(Layout, MarkupNumbersCannotOverflowIt)
{
    LaidOutPage p;
    p.F.CheckSize = INT_MAX;
    p.F.CheckGap = INT_MAX;
    p.Add(rkCheckBox);
    p.F.Scale = INT_MAX;
    p.Picture(10, 10);
    // A negative percentage gives a width of 0, not a negative one that would move the following
    // runs to the left.
    p.F.Scale = -50;
    p.Picture(10, 10);
    // Turning the sign of this value overflows an int. The position is limited to INT_MAX, and
    // adding the left edge of 8 must not wrap around either.
    p.F.XPos = INT_MIN;
    p.F.LineSpace = -500;
    p.Text("x");
    p.Layout();
    EXPECT_EQ(p.Run(0).Width, INT_MAX);
    EXPECT_EQ(p.Run(1).Width, 4096) << "enlarged to 4096 pixels at most";
    EXPECT_EQ(p.Run(2).Width, 0);
    EXPECT_EQ(p.Run(3).X, INT_MAX);
}

TEST(Layout, ParsedMarkupIsLaidOutWithTheBuild)
{
    TestPage t;
    FixedTextMetrics metrics;
    // Metrics and width have to be set before the markup is parsed, because parsing ends with the
    // layout and no separate call follows.
    t.page.Metrics = &metrics;
    t.page.Width = 800;
    t.parse(QStringLiteral("Kopf<box coords=100,100,200>im Kasten mit etwas mehr Text, der umbricht"));
    ASSERT_EQ(t.page.Boxes.Count(), 1);
    const TBox &box = t.page.Boxes[0];
    // Taken from the laid-out runs, since the runs as parsed do not carry the final places.
    const TXText &last = t.page.LaidOut.Last();
    EXPECT_EQ(t.page.LaidOut[0].Y, 28);
    EXPECT_EQ(t.page.LaidOut[2].X, 100) << "the first word inside the box";
    EXPECT_EQ(t.page.LaidOut[2].Y, 112);
    EXPECT_GT(last.Y, 112) << "the text wraps at the box's width";
    // The same rule as for the box built by hand: last baseline minus top plus the descent of 4.
    EXPECT_EQ(box.Height, last.Y - 100 + 4) << "the box grows with its text";
}
