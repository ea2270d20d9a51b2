// The main window's geometry: where list, panels and status bar go for each window size, which font
// size and row height apply, how the record and dictionary panels spread their fields, and the
// window-size items.
#include "editor/editorlayout.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// The bars sum to 50, the top of the list and record panel in the expected rectangles, and 19
// comes off the bottom. A change to one of these heights shifts the literals in the layout cases.
constexpr int MenuBar = 20;
constexpr int ToolBar = 30;
constexpr int StatusBar = 19;

// The outer height starts equal to the client height, as if the window had no frame. A test that
// depends on the difference must overwrite outerHeight afterwards.
WindowLayoutInput windowOf(int width, int height, bool status = true, bool info = true)
{
    WindowLayoutInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    in.outerHeight = height;
    in.menuBarHeight = MenuBar;
    in.toolBarHeight = ToolBar;
    in.statusBarHeight = StatusBar;
    in.statusBarVisible = status;
    in.infoPanelVisible = info;
    return in;
}

// A record panel in a font whose "AgJO" is 14 high, with the usual controls.
RecordPanelInput recordPanelOf(int width, int height)
{
    RecordPanelInput in;
    in.width = width;
    in.height = height;
    in.lineHeight = 15;
    in.listHeight = 22;
    in.checkBox = QSize(121, 17);
    in.flagButton = QSize(30, 24);
    in.playButton = QSize(12, 14);
    return in;
}

} // namespace

// The panels tile the area between the tool bar and the status bar: the list and information panel
// share the left column, the record and dictionary panels the right one, and both lower panels
// start at the same y.
TEST(EditorLayout, PanelsFollowTheWindowSize)
{
    struct Case
    {
        const char *name;
        WindowLayoutInput in;
        int leftWidth, bottomHeight;
        QRect list, dictionary, record, info, status;
    };
    // Worked for 640 x 480: the status bar starts at 480 - 19 = 461, the band at 461 - 120 = 341,
    // and the list is 341 - 50 = 291 high. The larger bands fit 120 plus a quarter of the height
    // above 534: 574 gives 120 + 10, 600 gives 120 + 16. At 100 x 60 the band keeps its 120 and so
    // starts at 41 - 120 = -79, while the list height stops at 0.
    const Case cases[] = {
        {"640 x 480: halves, a bottom band of 120", windowOf(640, 480), 320, 120, QRect(0, 50, 320, 291),
         QRect(320, 341, 320, 120), QRect(320, 50, 320, 291), QRect(0, 341, 320, 120),
         QRect(0, 461, 640, 19)},
        {"a client height of 534: still 120", windowOf(800, 534), 400, 120, QRect(0, 50, 400, 345),
         QRect(400, 395, 400, 120), QRect(400, 50, 400, 345), QRect(0, 395, 400, 120),
         QRect(0, 515, 800, 19)},
        {"1100 x 574: left 500, bottom 130", windowOf(1100, 574), 500, 130, QRect(0, 50, 500, 375),
         QRect(500, 425, 600, 130), QRect(500, 50, 600, 375), QRect(0, 425, 500, 130),
         QRect(0, 555, 1100, 19)},
        {"no information panel: the list reaches the status bar, the dictionary panel stays",
         windowOf(800, 600, true, false), 400, 136, QRect(0, 50, 400, 531), QRect(400, 445, 400, 136),
         QRect(400, 50, 400, 395), QRect(0, 445, 400, 136), QRect(0, 581, 800, 19)},
        {"no status bar: the panels reach the bottom, the hidden bar keeps its place",
         windowOf(640, 534, false, true), 320, 120, QRect(0, 50, 320, 364), QRect(320, 414, 320, 120),
         QRect(320, 50, 320, 364), QRect(0, 414, 320, 120), QRect(0, 515, 640, 19)},
        {"a window smaller than its bars: no negative sizes", windowOf(100, 60), 50, 120, QRect(0, 50, 50, 0),
         QRect(50, -79, 50, 120), QRect(50, 50, 50, 0), QRect(0, -79, 50, 120), QRect(0, 41, 100, 19)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const WindowLayout l = windowLayout(c.in);
        EXPECT_EQ(l.leftWidth, c.leftWidth);
        EXPECT_EQ(l.bottomHeight, c.bottomHeight);
        EXPECT_EQ(l.list, c.list);
        EXPECT_EQ(l.dictionaryPanel, c.dictionary);
        EXPECT_EQ(l.recordPanel, c.record);
        // The information panel's rectangle is expected even when the panel is hidden; its
        // visibility only changes how far the list reaches down.
        EXPECT_EQ(l.infoPanel, c.info);
        EXPECT_EQ(l.statusBar, c.status);
    }
}

// Font class and row height have separate thresholds, so one can change without the other: at 534
// only the class rises, at 601 only the row height.
TEST(EditorLayout, FontSizeAndRowHeightFollowTheOuterHeight)
{
    struct Case
    {
        int outerHeight;
        int sizeClass;
        int rowHeight;
    };
    // The pairs sit on both sides of a step: the class changes from 533 to 534 and from 700 to
    // 701, the row height from 500 to 501, 600 to 601 and 800 to 801.
    const Case cases[] = {
        {480, 0, 20}, {500, 0, 20}, {501, 0, 22}, {533, 0, 22}, {534, 1, 22}, {600, 1, 22},
        {601, 1, 25}, {700, 1, 25}, {701, 2, 25}, {800, 2, 25}, {801, 2, 28}, {1200, 2, 28},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outerHeight);
        // A client area 30 lower than the window shows which height decides. An outer height of
        // 534 leaves a client height of 504, which would still give class 0 if the client height
        // were used.
        WindowLayoutInput in = windowOf(800, c.outerHeight - 30);
        in.outerHeight = c.outerHeight;
        const WindowLayout l = windowLayout(in);
        EXPECT_EQ(l.sizeClass, c.sizeClass);
        EXPECT_EQ(l.rowHeight, c.rowHeight);
    }
}

// Parsing a caption and finding the item to tick are separate steps: 700 x 500 parses to a valid
// size, yet matches no item and gives -1.
TEST(EditorLayout, WindowSizeItems)
{
    struct Case
    {
        const char *name;
        QString caption;
        QSize size; // invalid: the caption names none
        int item;   // ticked for that size
    };
    const Case cases[] = {
        {"640 x 480", QStringLiteral("&640 x 480"), QSize(640, 480), 0},
        {"800 x 600", QStringLiteral("&800 x 600"), QSize(800, 600), 1},
        {"1024 x 768", QStringLiteral("&1024 x 768"), QSize(1024, 768), 2},
        {"without the ampersand", QStringLiteral("800 x 600"), QSize(800, 600), 1},
        {"dragged to 700 x 500: none ticked", QStringLiteral("700 x 500"), QSize(700, 500), -1},
        {"another caption", QStringLiteral("&Anpassen..."), QSize(), -1},
        {"a height that is no number", QStringLiteral("&800 x hoch"), QSize(), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A default QSize is -1 by -1, so a caption with one unreadable number must give up both;
        // 800 with a missing height would not compare equal.
        EXPECT_EQ(windowSizeOfCaption(c.caption), c.size);
        // The item lookup is only asked about real sizes, so captions that name none end with the
        // parsing check.
        if (c.size.isValid()) {
            EXPECT_EQ(windowSizeItem(c.size), c.item);
        }
    }
}

TEST(EditorLayout, RecordPanelSpreadsItsRowsAndHidesTheSecondContextWhenLow)
{
    RecordPanelInput in = recordPanelOf(400, 0);

    // Rows 15, 22, 17, 47, 74 (and 74): at 400 the gap is (400 - 249) div 7 = 21, at 399 it is
    // (399 - 175) div 6 = 37.
    struct Case
    {
        const char *name;
        int height;
        bool second;
        int t0, t1, t2, t3, t4;
    };
    // Each top is the previous top plus that row's height plus the gap. At 400: 21, 21 + 15 + 21 =
    // 57, 57 + 22 + 21 = 100, 100 + 17 + 21 = 138, 138 + 47 + 21 = 206. One pixel less drops the
    // sixth row, and its space goes into the wider gap of 37.
    const Case cases[] = {
        {"400 high: six rows", 400, true, 21, 57, 100, 138, 206},
        {"399 high: five rows", 399, false, 37, 89, 148, 202, 286},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in.height = c.height;
        const RecordPanelLayout l = recordPanelLayout(in);
        EXPECT_EQ(l.secondContext, c.second);
        // fw = 400 - 60 - 30 - 10 = 300; the lists take min(150, 300 * 9 div 20) = 135.
        EXPECT_EQ(l.word, QRect(70, c.t0, 284, 15));
        // The play button ends at the right edge, 70 + 300 = 370, so it starts at 370 - 12 = 358.
        // The word field gives up those 12 pixels and 4 more as a gap, leaving 284.
        EXPECT_EQ(l.play, QRect(358, c.t0, 12, 14));
        // The button is taller than the row, so the offset is negative and integer division cuts
        // it towards zero: (15 - 24) / 2 gives -4 here, (17 - 24) / 2 gives -3 in the meaning's
        // row.
        EXPECT_EQ(l.flagRow0, QRect(30, c.t0 - 4, 30, 24)) << "centred on the word's row";
        EXPECT_EQ(l.difficulty, QRect(70, c.t1, 135, 22));
        EXPECT_EQ(l.wordClass, QRect(235, c.t1, 135, 22));
        EXPECT_EQ(l.meaning0, QRect(70, c.t2, 300, 15));
        EXPECT_EQ(l.flagRow2, QRect(30, c.t2 - 3, 30, 24)) << "centred on the first meaning's row";
        EXPECT_EQ(l.meaning1, QRect(70, c.t3, 300, 47));
        EXPECT_EQ(l.contextLabel[0], QPoint(30, c.t4 + 2));
        EXPECT_EQ(l.contextCheckBox[0], QRect(249, c.t4, 121, 17));
        // A context row of 74 is the 17 high check box, 3 pixels of space and a field of 54.
        EXPECT_EQ(l.context[0], QRect(30, c.t4 + 20, 340, 54));
    }
    // The second context has a place to check only in the six-row layout, so the height goes back
    // to 400 after the loop ended at 399. Its row starts at 206 + 74 + 21 = 301.
    in.height = 400;
    const RecordPanelLayout six = recordPanelLayout(in);
    EXPECT_EQ(six.contextCheckBox[1], QRect(249, 301, 121, 17));
    EXPECT_EQ(six.context[1], QRect(30, 321, 340, 54));
}

TEST(EditorLayout, RecordPanelMakesRoomForTextsThatWouldBeCut)
{
    // fw = 220: the lists take min(150, 99) = 99 by the rule.
    RecordPanelInput in = recordPanelOf(320, 300);
    struct Case
    {
        const char *name;
        int fieldHeight;
        QSize checkBox;
        int difficultyWidth, wordClassWidth;
        int wordHeight;
        QRect checkBoxAt; // of the first context (its top depends on the rows above)
        int difficultyW, wordClassLeft, wordClassW;
    };
    // The right edge is 70 + 220 = 290, and wider controls grow to the left from it: a check box
    // of 140 starts at 150, a word-class list of 110 at 180. A need of 0, or one below the rule's
    // 99, changes nothing. With needs of 100 and 115 the lists take 70 to 170 and 175 to 290, so
    // the space between them shrinks to 5.
    const Case cases[] = {
        {"everything fits by the rule", 0, QSize(121, 17), 80, 90, 15, QRect(169, 0, 121, 17), 99, 191, 99},
        {"a framed field needs 20: word and first meaning grow", 20, QSize(121, 17), 0, 0, 20,
         QRect(169, 0, 121, 17), 99, 191, 99},
        {"a check box text of 140 with a taller box", 0, QSize(140, 19), 0, 0, 15, QRect(150, 0, 140, 19), 99,
         191, 99},
        {"a wider word-class list", 0, QSize(121, 17), 60, 110, 15, QRect(169, 0, 121, 17), 99, 180, 110},
        {"both lists wide: the difficulty gives way, down to its own need", 0, QSize(121, 17), 100, 115, 15,
         QRect(169, 0, 121, 17), 100, 175, 115},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The input is shared between cases, so all four varying fields are set on each pass and
        // nothing carries over.
        in.fieldHeight = c.fieldHeight;
        in.checkBox = c.checkBox;
        in.difficultyWidth = c.difficultyWidth;
        in.wordClassWidth = c.wordClassWidth;
        const RecordPanelLayout l = recordPanelLayout(in);
        EXPECT_EQ(l.word.height(), c.wordHeight);
        EXPECT_EQ(l.meaning0.height(), c.wordHeight);
        // Moving the box to y 0 leaves only its left edge and size to compare.
        EXPECT_EQ(l.contextCheckBox[0].translated(0, -l.contextCheckBox[0].top()), c.checkBoxAt);
        // QRect::bottom() is top + height - 1, so + 4 means 3 free pixels between box and field.
        EXPECT_EQ(l.context[0].top(), l.contextCheckBox[0].bottom() + 4) << "the field below the box";
        EXPECT_EQ(l.difficulty.left(), 70);
        EXPECT_EQ(l.difficulty.width(), c.difficultyW);
        EXPECT_EQ(l.wordClass.left(), c.wordClassLeft);
        EXPECT_EQ(l.wordClass.width(), c.wordClassW);
        EXPECT_EQ(l.wordClass.right(), 289) << "the word-class list keeps the right edge";
        EXPECT_GT(l.meaning0.top(), l.difficulty.bottom()) << "rows do not overlap";
    }
}

// Only the caption depends on the text width; the rectangles stay the same, so a long text never
// pushes the buttons aside.
TEST(EditorLayout, DictionaryPanelShortensTheDirectionWhenItDoesNotFit)
{
    DictionaryPanelInput in;
    in.width = 320;
    in.height = 120;
    in.lineHeight = 15;
    in.listHeight = 22;
    // aw = 245; the direction button is 320 - 60 - 150 = 110 wide, its text may take 100.
    struct Case
    {
        const char *name;
        int textWidth;
        bool shortCaption;
    };
    const Case cases[] = {
        {"fits exactly", 100, false}, {"one pixel too wide", 101, true}, {"narrow", 40, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in.directionTextWidth = c.textWidth;
        const DictionaryPanelLayout l = dictionaryPanelLayout(in);
        EXPECT_EQ(l.shortDirectionCaption, c.shortCaption);
        // The word gets two thirds of 245, cut to 163, and the word class the remaining 82 after a
        // space of 15: 30 + 163 + 15 = 208.
        EXPECT_EQ(l.word, QRect(30, 10, 163, 15));
        EXPECT_EQ(l.wordClass, QRect(208, 7, 82, 22));
        EXPECT_EQ(l.meanings, QRect(30, 45, 260, 32));
        EXPECT_EQ(l.first, QRect(30, 85, 25, 25));
        EXPECT_EQ(l.previous, QRect(55, 85, 25, 25));
        // Six buttons of 25 and the direction button of 110 fill the row without gaps, from 30 to
        // 290.
        EXPECT_EQ(l.direction, QRect(80, 85, 110, 25));
        EXPECT_EQ(l.next, QRect(190, 85, 25, 25));
        EXPECT_EQ(l.last, QRect(215, 85, 25, 25));
        EXPECT_EQ(l.add, QRect(240, 85, 25, 25));
        EXPECT_EQ(l.remove, QRect(265, 85, 25, 25));
    }
}

TEST(EditorLayout, DictionaryPanelMakesRoomForTheWordClassAndAWholeLine)
{
    DictionaryPanelInput in;
    in.width = 320; // aw = 245: the word class takes 82 by the rule
    in.height = 120;
    in.lineHeight = 15;
    in.listHeight = 22;
    struct Case
    {
        const char *name;
        int fieldHeight, wordClassWidth;
        QRect word, wordClass;
    };
    // The word class takes the larger of 82 and its own need, at most 245, and the word gets the
    // rest: 245 - 110 = 135, or 0 for a need of 400. The list is centred on the word field, so its
    // top moves with the field height: (15 - 22) / 2 gives -3 and a top of 7, (21 - 22) / 2 gives
    // 0 and a top of 10.
    const Case cases[] = {
        {"by the rule", 0, 70, QRect(30, 10, 163, 15), QRect(208, 7, 82, 22)},
        {"a list that needs 110", 0, 110, QRect(30, 10, 135, 15), QRect(180, 7, 110, 22)},
        {"a field that needs 21", 21, 0, QRect(30, 10, 163, 21), QRect(208, 10, 82, 22)},
        {"a list wider than the panel keeps the word field's place", 0, 400, QRect(30, 10, 0, 15),
         QRect(45, 7, 245, 22)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        in.fieldHeight = c.fieldHeight;
        in.wordClassWidth = c.wordClassWidth;
        const DictionaryPanelLayout l = dictionaryPanelLayout(in);
        EXPECT_EQ(l.word, c.word);
        EXPECT_EQ(l.wordClass, c.wordClass);
    }
}
