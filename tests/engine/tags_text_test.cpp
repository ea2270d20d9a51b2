/*
 * Checks how the inline tags change the format that text carries. A typical test parses a line of
 * markup on a fresh page, finds a run by its text and compares the format in force where that run
 * stood. Closing tags differ in kind: some clear bits, some calculate backwards, and others
 * restore values saved by the opening tag, so many rows place a second change between the two. The
 * last tests parse more than once on one page object, because named font styles outlive the page.
 */
#include "engine/pagedocument.h"
#include "platform/uiservices.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// The face text has when no tag has chosen one; the rows for closing tags expect to return to it.
const QString kTimes = QStringLiteral("Times New Roman");
// The typewriter face that TT and PRE switch to.
const QString kCourier = QStringLiteral("Courier New");

} // namespace

// Style tags set bits and their closing tags clear them, without counting how often they were
// opened. That is why /CITE ends an italic begun by I, and /EM removes a bold set by a B inside
// it.
TEST(TextTags, StyleBitsAndAlignment)
{
    struct Case
    {
        const char *name;
        QString markup; // the run "x" is checked
        // Compared as a whole value, so a bit left over from an earlier tag fails the row as well
        // as a missing one.
        quint8 style;
        // 0 is left, 1 centred, 2 right and 3 block. /CENTER goes to left whatever was set before,
        // while /RIGHT leaves the alignment alone.
        quint8 align;
    } cases[] = {
        {"B", "<b>x", fsBold, 0},
        {"STRONG is bold", "<strong>x", fsBold, 0},
        {"/B and /STRONG end it", "<b>a</b><strong>b</strong>x", 0, 0},
        {"I and CITE are italic", "<i>a</i><cite>x", fsItalic, 0},
        {"/CITE ends italic", "<i>a</cite>x", 0, 0},
        {"U", "<u>x", fsUnderline, 0},
        {"bits add up", "<b><i><u>x", fsBold | fsItalic | fsUnderline, 0},
        {"EM is italic and bold", "<em>x", fsBold | fsItalic, 0},
        {"/EM clears both bits, a B inside as well", "<em><b>a</em>x", 0, 0},
        {"/EM keeps underline", "<u><em>a</em>x", fsUnderline, 0},
        {"CENTER", "<center>x", 0, 1},
        {"/CENTER is left", "<right>a</center>x", 0, 0},
        {"RIGHT", "<right>x", 0, 2},
        {"/RIGHT does nothing", "<right>a</right>x", 0, 2},
        {"BLOCK", "<block>x", 0, 3},
        {"/P does nothing", "<b></p>x", fsBold, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        t.parse(c.markup);
        EXPECT_EQ(t.word(QStringLiteral("x")).Format.Font.Style, c.style);
        EXPECT_EQ(t.word(QStringLiteral("x")).Format.Align, c.align);
    }
}

TEST(TextTags, EmphasisSavesTheFontPart)
{
    TagPage t;
    t.parse(QStringLiteral("<font size=5><em>x"));
    // EM saves the font before it sets its own bits, so the slot has size 5 but style 0 although x
    // itself is bold and italic.
    EXPECT_EQ(t.page.Slots.Emphasis.Size, 5) << "sentence parts are drawn in the font EM saved";
    EXPECT_EQ(t.page.Slots.Emphasis.Style, 0);
}

// INV swaps text and background colour when they differ: red 0x0000FF on the initial background
// value 0x000000 becomes black on red. When both are equal a swap would leave the text unreadable,
// so black on black turns into white on black, and white on white into black on white.
TEST(TextTags, InverseAndClear)
{
    struct Case
    {
        const char *name;
        QString markup;
        // INV replaces the page-colour marker kPageTextColor by a real colour. After /INV the run
        // therefore holds 0x000000, while CLEAR leaves the marker in place.
        int color;
        int bkColor;
        // Independent of the background colour: /INV and CLEAR set the flag but a colour value
        // stays stored, so the rows compare both.
        bool transparent;
    } cases[] = {
        {"text in the page colour turns white on black", "<inv>x", 0xFFFFFF, 0x000000, false},
        {"with the page's text colour set to white: black on white", "<body text=#ffffff><inv>x", 0x000000,
         0xFFFFFF, false},
        {"a colour other than the background is swapped with it", "<font color=#ff0000><inv>x", 0x000000,
         0x0000FF, false},
        {"white on white turns black on white", "<font color=#ffffff bcolor=#ffffff><inv>x", 0x000000,
         0xFFFFFF, false},
        {"/INV swaps back and clears the background", "<font color=#ff0000><inv>a</inv>x", 0x0000FF, 0x000000,
         true},
        {"the page's text colour comes back resolved", "<inv>a</inv>x", 0x000000, 0xFFFFFF, true},
        {"CLEAR: text without background", "<font bcolor=#00ff00>a<clear>x", kPageTextColor, 0x00FF00, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        t.parse(c.markup);
        const FontPart &font = t.word(QStringLiteral("x")).Format.Font;
        EXPECT_EQ(font.Color, c.color);
        EXPECT_EQ(font.BkColor, c.bkColor);
        EXPECT_EQ(font.Transparent, c.transparent);
    }
}

// TT and /TT calculate: size 3 goes to 2 and back to 3. PRE and the headings save values and
// restore them, so /PRE returns to size 5 after the fixed size 2. A colour set inside a heading is
// not among the restored values and stays.
TEST(TextTags, FontSwitchesAndTheirSlots)
{
    struct Case
    {
        const char *name;
        QString markup;
        QString face;
        // Headings count downwards, with size 7 minus the level: H1 gives 6 and H6 gives 1. The
        // value is the stored one, which is why TT at size 1 can be 0.
        int size;
        quint8 style;
        int color;
        // True while inside PRE, and false again after /PRE.
        bool pre;
    } cases[] = {
        {"TT: typewriter one size smaller", "<tt>x", kCourier, 2, 0, kPageTextColor, false},
        {"/TT: the face back, the size one up", "<tt>a</tt>x", kTimes, 3, 0, kPageTextColor, false},
        {"TT at size 1 gives 0 (drawn as 1)", "<font size=1><tt>x", kCourier, 0, 0, kPageTextColor, false},
        {"PRE: typewriter at size 2, never wrapped", "<font size=5><pre>x", kCourier, 2, 0, kPageTextColor,
         true},
        {"/PRE: face and size back", "<font size=5><pre>a</pre>x", kTimes, 5, 0, kPageTextColor, false},
        {"H1 is size 6 and bold", "<h1>x", kTimes, 6, fsBold, kPageTextColor, false},
        {"H6 is size 1", "<h6>x", kTimes, 1, fsBold, kPageTextColor, false},
        {"/H3 restores size and style, not a colour set between", "<i><h3><font color=#ff0000>a</h3>x",
         kTimes, 3, fsItalic, 0x0000FF, false},
        {"H7, HR and H10 are no headings", "<h7><hr><h10>x", kTimes, 3, 0, kPageTextColor, false},
        {"/FONT: size, colour and face from before the tag",
         "<font size=6 color=#ff0000 face=\"Arial\">a</font>x", kTimes, 3, 0, kPageTextColor, false},
        {"/FONT after nested FONT tags: the inner one's start", "<font size=6><font color=#ff0000>a</font>x",
         kTimes, 6, 0, kPageTextColor, false},
        {"/FONT keeps the style bits", "<font size=6><b>a</font>x", kTimes, 3, fsBold, kPageTextColor, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        t.parse(c.markup);
        const tHTML_format &f = t.word(QStringLiteral("x")).Format;
        EXPECT_EQ(f.Font.Name, c.face);
        EXPECT_EQ(f.Font.Size, c.size);
        EXPECT_EQ(f.Font.Style, c.style);
        EXPECT_EQ(f.Font.Color, c.color);
        EXPECT_EQ(f.Pre, c.pre);
    }
}

TEST(TextTags, WordGroups)
{
    // The group number is drawn at random while W is parsed, so the seed has to be fixed before
    // the parse to make runs repeatable.
    test::SeededRandom seeded(3);
    TagPage t;
    t.parse(QStringLiteral("a <w>b c</w> d"));
    const int group = t.word(QStringLiteral("b")).Format.WordGroup;
    // The test checks the range 0 to 99 and not a particular number, so it does not depend on the
    // order in which random numbers are drawn.
    EXPECT_GE(group, 0);
    EXPECT_LT(group, 100);
    EXPECT_EQ(t.word(QStringLiteral("c")).Format.WordGroup, group);
    // -1 marks a run outside a group. It cannot clash with a drawn number, and "d" shows that /W
    // goes back to it.
    EXPECT_EQ(t.word(QStringLiteral("a")).Format.WordGroup, -1);
    EXPECT_EQ(t.word(QStringLiteral("d")).Format.WordGroup, -1);
}

// One field holds three kinds of position. A single digit n is stored as 100 + n, so <x5> gives
// 105; longer numbers are percent as written, and negative ones are pixels. The number of digits
// decides, not the value: 5 and 05 give different results.
TEST(TextTags, XPositions)
{
    struct Case
    {
        const char *name;
        QString tag;
        int xpos;
        // 3 is the value that ! sets, the same number BLOCK uses. Without ! a position resets the
        // alignment to 0, which the row starting with CENTER proves.
        quint8 align;
    } cases[] = {
        {"one digit: tenths of the width", "<x5>", 105, 0},
        {"several digits: percent", "<x50>", 50, 0},
        {"negative: pixels", "<x-120>", -120, 0},
        {"with !: a second column", "<x!50>", 50, 3},
        {"with ! and one digit", "<x!5>", 105, 3},
        {"0 is no position", "<x0>", 0, 0},
        {"05 is two digits: 5 percent", "<x05>", 5, 0},
        {"without ! the alignment becomes left", "<center><x9>", 109, 0},
        {"XSTYLE and other names do nothing", "<center><xstyle><xy>", 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // The text has to be two runs: the first uses up the position, and the second shows that
        // it is back to 0.
        t.parse(c.tag + QStringLiteral("x y"));
        EXPECT_EQ(t.word(QStringLiteral("x")).Format.XPos, c.xpos);
        EXPECT_EQ(t.word(QStringLiteral("x")).Format.Align, c.align);
        EXPECT_EQ(t.word(QStringLiteral("y")).Format.XPos, 0) << "the next run only";
    }

    // These start like a position but are no valid number: a sign or ! without digits, a letter
    // behind the digit, and a value too large for a 32-bit int. A letter right after the x, as in
    // <xy>, is a different tag name and is ignored.
    for (const char *bad : {"<x->", "<x!>", "<x5a>", "<x99999999999>"}) {
        SCOPED_TRACE(bad);
        TagPage t;
        EXPECT_THROW(t.parse(QString::fromLatin1(bad) + QStringLiteral("x")), qor::FormatError)
            << "a number that is none ends the page build";
    }
}

// Attributes are applied from left to right, and later ones overwrite earlier ones. Several rows
// use this to set a value first, so that the expected result cannot be mistaken for the default:
// "size=5 size=gross" has to end at 3, which is also the initial size.
TEST(FontTag, Attributes)
{
    struct Case
    {
        const char *name;
        QString attributes;
        // A function per row, because the rows look at different fields of the format.
        std::function<void(const tHTML_format &)> check;
    } cases[] = {
        {"SIZE", "size=5", [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 5); }},
        {"SIZE above 720 is clamped", "size=900", [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 720); }},
        {"SIZE that is no number gives 3", "size=5 size=gross",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 3); }},
        {"SIZE with a sign is the plain number", "size=+2",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 2); }},
        {"SIZE -1 is clamped to 0", "size=-1", [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 0); }},
        {"COLOR", "color=#ff0000", [](const tHTML_format &f) { EXPECT_EQ(f.Font.Color, 0x0000FF); }},
        {"FACE: the first installed one", "face=\"Keine Schrift, Arial ,Courier New\"",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Name, QStringLiteral("Arial")); }},
        {"FACE: the name as installed is compared ignoring case", "face=\"arial\"",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Name, QStringLiteral("arial")); }},
        {"FACE: none installed, no change", "face=\"Keine Schrift\"",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Name, kTimes); }},
        {"LINESPACE is stored with 2000 on top", "linespace=5",
         [](const tHTML_format &f) { EXPECT_EQ(f.LineSpace, 2005); }},
        {"LINESPACE negative", "linespace=-20", [](const tHTML_format &f) { EXPECT_EQ(f.LineSpace, 1980); }},
        {"LINESPACE 0 is 0", "linespace=0", [](const tHTML_format &f) { EXPECT_EQ(f.LineSpace, 0); }},
        {"LINESPACE clamped", "linespace=900", [](const tHTML_format &f) { EXPECT_EQ(f.LineSpace, 2500); }},
        {"LINESPACE that is no number changes nothing", "linespace=weit",
         [](const tHTML_format &f) { EXPECT_EQ(f.LineSpace, 1); }},
        {"TRACKING", "tracking=-3", [](const tHTML_format &f) { EXPECT_EQ(f.Tracking, -3); }},
        {"BCOLOR: opaque background", "bcolor=#00ff00",
         [](const tHTML_format &f) {
             // BCOLOR has two effects, storing the colour and making the background opaque.
             // Without the second the new colour would not show.
             EXPECT_EQ(f.Font.BkColor, 0x00FF00);
             EXPECT_FALSE(f.Font.Transparent);
         }},
        {"BCOLOR OFF in any case", "bcolor=#00ff00 bcolor=Off",
         [](const tHTML_format &f) {
             // OFF changes the flag alone; the green from the attribute before it stays stored.
             EXPECT_TRUE(f.Font.Transparent);
             EXPECT_EQ(f.Font.BkColor, 0x00FF00);
         }},
        {"FLASH", "flash=#0000ff", [](const tHTML_format &f) { EXPECT_EQ(f.Font.FlashColor, 0xFF0000); }},
        {"LINK", "link=#00ff00", [](const tHTML_format &f) { EXPECT_EQ(f.Font.LinkColor, 0x00FF00); }},
        {"CHARSET by name, any case", "charset=greek",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Charset, 161); }},
        {"the order of the table: LINK is not LINESPACE", "link=#ffffff linespace=3",
         [](const tHTML_format &f) {
             // Both names begin with the same letters. If LINK were taken for LINESPACE or the
             // other way round, one of these two values would be wrong.
             EXPECT_EQ(f.Font.LinkColor, 0xFFFFFF);
             EXPECT_EQ(f.LineSpace, 2003);
         }},
        {"an unknown attribute ends the tag", "size=4 gewicht=9 size=6",
         [](const tHTML_format &f) { EXPECT_EQ(f.Font.Size, 4); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // Line spacing is stored as 2000 plus the number, so -20 becomes 1980 and 900 is first cut
        // to 500 and gives 2500. The initial value is 1, which is what remains when the number
        // cannot be read.
        t.parse(QStringLiteral("<font ") + c.attributes + QStringLiteral(">x"));
        c.check(t.word(QStringLiteral("x")).Format);
    }
}

TEST(FontTag, StylesAreDefinedByIDAndAppliedByPlus)
{
    test::ScriptedUi ui;
    TagPage t;
    // ID divides the tag: what stands before it goes into the style and the text gets its own
    // format back. So a keeps size 3, b gets size 5 and red from the style, and d returns to 5
    // after the size 2 of c.
    t.parse(QStringLiteral("<font size=5 color=#ff0000 id=KOPF>a <+KOPF>b <font size=2>c <+kopf>d"));
    const FontPart &a = t.word(QStringLiteral("a")).Format.Font;
    EXPECT_EQ(a.Size, 3) << "attributes before ID define the style only";
    EXPECT_EQ(a.Color, kPageTextColor);
    EXPECT_EQ(t.word(QStringLiteral("b")).Format.Font.Size, 5);
    EXPECT_EQ(t.word(QStringLiteral("b")).Format.Font.Color, 0x0000FF);
    EXPECT_EQ(t.word(QStringLiteral("d")).Format.Font.Size, 5)
        << "tag names are upper-cased: +kopf finds KOPF";
    EXPECT_TRUE(ui.messages().isEmpty());

    // With ID first, the style is saved before SIZE is read and SIZE then applies to the text. The
    // lookup asks for KLEIN but the style is stored as klein, so b keeps the size 4 it already had
    // and a message appears.
    t.parse(QStringLiteral("<font id=klein size=4>a <+klein>b"));
    EXPECT_EQ(t.word(QStringLiteral("a")).Format.Font.Size, 4) << "attributes after ID change the text";
    EXPECT_EQ(t.word(QStringLiteral("b")).Format.Font.Size, 4) << "the style in small letters is never found";
    // Stops the test if there is no message, since the next lines read the first one.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("KEIN + gefunden! +KLEIN"));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONINFORMATION);
}

// Follows line spacing through two styles. The text's own values set by FONT LINESPACE carry the
// 2000 offset, whereas a style keeps the plain number, and applying a style does not replace a
// spacing that FONT has set.
TEST(FontTag, StylesCarryLineSpacingAndTracking)
{
    TagPage t;
    // Spacing along the line: a has 1, b gets -20 from ENG, c gets 2007 from FONT, and d stays at
    // 2007 although ENG is applied again. ZWEI is defined there, then f moves to 2009 and g keeps
    // that.
    t.parse(
        QStringLiteral("<font linespace=-20 tracking=2 size=4 id=ENG>a <+ENG>b <font linespace=7>c <+ENG>d "
                       "<font id=ZWEI>e <font linespace=9>f <+ZWEI>g"));
    const tHTML_format &a = t.word(QStringLiteral("a")).Format;
    EXPECT_EQ(a.LineSpace, 1) << "the text's line spacing returns";
    EXPECT_EQ(a.Tracking, 0);
    EXPECT_EQ(a.Font.Size, 3);
    const tHTML_format &b = t.word(QStringLiteral("b")).Format;
    EXPECT_EQ(b.LineSpace, -20) << "the style's spacing as written";
    EXPECT_EQ(b.Tracking, 2);
    EXPECT_EQ(b.Font.Size, 4);
    EXPECT_EQ(t.word(QStringLiteral("d")).Format.LineSpace, 2007) << "a FONT LINESPACE stays";
    // Find() returns a pointer that is null for an unknown name, so it is checked before use. The
    // spacing below is 7 because the offset is taken off: 2007 - 2000.
    const TXStyle *zwei = t.page.Styles.Find(QStringLiteral("ZWEI"));
    ASSERT_TRUE(zwei);
    EXPECT_EQ(zwei->LineSpace, 7) << "a style without LINESPACE takes the spacing the text had";
    EXPECT_EQ(zwei->Tracking, 2) << "and its tracking";
    EXPECT_EQ(t.word(QStringLiteral("g")).Format.LineSpace, 2009) << "a FONT LINESPACE stays";
}

TEST(FontTag, ATransparentStyleKeepsTheBackgroundColour)
{
    TagPage t;
    // PLAIN is saved while the background is still transparent. Applying it after BCOLOR turns the
    // background off again but does not copy the style's own background colour, so the green value
    // remains.
    t.parse(QStringLiteral("<font id=PLAIN><font bcolor=#00ff00>a<+PLAIN>b"));
    const FontPart &b = t.word(QStringLiteral("b")).Format.Font;
    EXPECT_TRUE(b.Transparent);
    EXPECT_EQ(b.BkColor, 0x00FF00);
}

TEST(FontTag, StylesOutliveThePageAndTheLatestDefinitionWins)
{
    TagPage t;
    // Three pages define S with sizes 4, 5 and 6. Each definition replaces the one before, so the
    // list stays at one entry and the fourth page, which defines nothing, still finds S with size
    // 6.
    for (int i = 0; i < 3; ++i)
        t.parse(QStringLiteral("<font size=%1 id=S>").arg(4 + i));
    EXPECT_EQ(t.page.Styles.Count(), 1) << "a page shown again does not grow the list";
    t.parse(QStringLiteral("<+S>x"));
    EXPECT_EQ(t.word(QStringLiteral("x")).Format.Font.Size, 6);
}
