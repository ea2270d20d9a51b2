/*
 * Checks what the page parser makes of links, keys, click targets, image maps, boxes and ellipses
 * written in markup. Tests feed fragments to one page object, then read the page's tables (Links,
 * Keys, Maps, Boxes, Lomo) and the format carried by the word x, which the fragments place after
 * the tag under test. Most tests are tables of cases run in a loop over the same page, so a case
 * relies on the parse, or on ClearPage, to drop what the case before it left. Attributes take
 * effect from left to right, and many cases differ just in that order.
 */
#include "engine/pagedocument.h"
#include "platform/uiservices.h"
#include "tests/engine/page_support.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// A tag page shown from a temporary folder as seite.htx, before seite1.htx.
struct LinkPage : ::testing::Test
{
    // Declared ahead of the page, so the folder is created first and is removed after the page is
    // gone.
    test::TempFolder tmp;
    test::ScriptedUi ui;
    TagPage t;

    // Both files must exist before anything is parsed: "!+" finds seite1.htx as the one after
    // seite.htx, and XFile is what a link is compared with to see whether it points at the page
    // already shown.
    LinkPage()
    {
        tmp.write(QStringLiteral("seite.htx"), "x");
        tmp.write(QStringLiteral("seite1.htx"), "x");
        t.page.XPath = tmp.path();
        t.page.XFile = QStringLiteral("seite.htx");
    }
    QString full(const QString &name) const { return tmp.path(name); }
    // Looks the word up anew at each call. Call it again after a parse instead of keeping the
    // reference, because a parse replaces the page's content.
    const TXText &x() const { return t.word(QStringLiteral("x")); }
};

// Encodes a plain blue picture of w by h pixels in memory. The format is named because a buffer
// has no file extension to tell it from, and the buffer writes straight into bytes, which
// therefore has to outlive it.
QByteArray bitmap(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

// Compares the HREF as written with the string put into Links.Names. A page name written directly
// gets the page folder in front, and so does the one found by "!+"; a name that comes out of an
// alias or a variable does not, so "$ziel" gives plain v.htx. A hint with no target gets a % in
// front.
TEST_F(LinkPage, LinkTargets)
{
    // The table is built inside the test body because full() needs this fixture's own temporary
    // folder.
    struct Case
    {
        const char *name;
        QString href;
        QString registered; // the link string; empty: no link
        bool focus;
    } cases[] = {
        {"a page is resolved into the page folder", "kap2.htx", full("kap2.htx"), false},
        {"the hint stays behind the target", "kap2.htx@Weiter geht's", full("kap2.htx@Weiter geht's"), false},
        {"a leading * is taken off and marks the focus", "*kap2.htx", full("kap2.htx"), true},
        {"a command stays a command", QStringLiteral("§goabfrage@Los"), QStringLiteral("§goabfrage@Los"),
         false},
        {"a bracketed command too", QStringLiteral("§[kapitel]s2.htx"), QStringLiteral("§[kapitel]s2.htx"),
         false},
        {"a web address", "http://example.org/a.html", "http://example.org/a.html", false},
        {"back", "-", "-", false},
        {"a check box", "+gelesen", "+gelesen", false},
        {"word information", "?Haus", "?Haus", false},
        {"an exercise set", "ex pick=3 file=a.qor weiter=b.htx", "ex pick=3 file=a.qor weiter=b.htx", false},
        {"the end of the program", "END", "END", false},
        {"two targets, one per button", QStringLiteral("Hilfe°hilfe2.htx"),
         QStringLiteral("Hilfe°hilfe2.htx"), false},
        {"an alias stays its name", "#weiter", "#weiter", false},
        {"an alias with a * value is taken now", "#stern", "s.htx", true},
        {"a variable gives its value", "$ziel", "v.htx", false},
        {"an empty variable makes no link", "$fehlt", "", false},
        {"the next page", "!+", full("seite1.htx"), false},
        {"a hint without a target", "@Nur ein Hinweis", "%@Nur ein Hinweis", false},
        {"the page shown makes no link", "seite.htx", "", false},
        {"an empty target makes no link", "", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The page is shared by the cases, so it is emptied first. The aliases and the variable
        // follow the clearing and precede the parse, because they are looked up while HREF is
        // read: "#stern" has the value "*s.htx", which becomes s.htx with the focus mark.
        t.page.ClearPage();
        t.page.SetAlias(QStringLiteral("#weiter"), QStringLiteral("w.htx"));
        t.page.SetAlias(QStringLiteral("#stern"), QStringLiteral("*s.htx"));
        t.page.SetVariable(QStringLiteral("ziel"), QStringLiteral("v.htx"));
        QString markup = QStringLiteral("<a href=\"") + c.href + QStringLiteral("\">x</a>");
        // ParseMarkup is called directly here, with a NUL as the last character of the text.
        // QString does not count its own terminator in its length, so the character has to be
        // appended.
        markup.append(QChar(0));
        t.page.ParseMarkup(markup, true);
        if (c.registered.isEmpty()) {
            // No link means both that nothing is registered and that the word points at no entry.
            EXPECT_TRUE(t.page.Links.Names.isEmpty());
            EXPECT_EQ(x().Format.LinkIndex, -1);
        } else {
            // Comparing the whole list also catches a second, unwanted entry. The one name has
            // index 0, which the word must carry.
            EXPECT_EQ(t.page.Links.Names, QStringList{c.registered});
            EXPECT_EQ(x().Format.LinkIndex, 0);
        }
        EXPECT_EQ(x().Format.Focus, c.focus);
    }
}

// Colours are written as #rrggbb but kept with blue in the high byte, so #ff0000 is expected as
// 0x0000FF, while #00ff00 reads the same both ways. A flash colour, from the link or from FONT,
// takes the place of the underline.
TEST_F(LinkPage, LinkFormats)
{
    struct Case
    {
        const char *name;
        QString markup; // the run x is checked
        int color;
        bool underline;
        bool popup;
        bool flash;
        // -1 stands for no flash colour.
        int flashColor;
    } cases[] = {
        {"a link in the page's link colour, underlined", "<a href=\"kap2.htx\">x", kPageLinkColor, true,
         false, false, -1},
        {"a link colour set by FONT LINK", "<font link=#ff0000><a href=\"kap2.htx\">x", 0x0000FF, true, false,
         false, -1},
        {"FLASH: highlighted in its colour, not underlined", "<a href=\"kap2.htx\" flash=#ff0000>x",
         kPageLinkColor, false, false, true, 0x0000FF},
        {"a flash colour set by FONT FLASH", "<font flash=#00ff00><a href=\"kap2.htx\">x", kPageLinkColor,
         false, false, true, 0x00FF00},
        {"a hint-only link keeps its colour and is not underlined", "<a href=\"@Hinweis\">x", kPageTextColor,
         false, true, false, -1},
        {"a hot spot likewise", "<a hot=\"Text\">x", kPageTextColor, false, true, false, -1},
        {"an empty hot spot is nothing", "<a hot=\"\">x", kPageTextColor, false, false, false, -1},
        {"no link to the page shown: plain text", "<a href=\"seite.htx\">x", kPageTextColor, false, false,
         false, -1},
        {"/A: colour and style from before the link", "<u><a href=\"kap2.htx\">a</a>x", kPageTextColor, true,
         false, false, -1},
        {"/A ends the popup", "<a href=\"@Hinweis\">a</a>x", kPageTextColor, false, false, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.parse(c.markup);
        const tHTML_format &f = x().Format;
        EXPECT_EQ(f.Font.Color, c.color);
        // Tests the underline bit alone, so other style bits do not disturb the comparison.
        EXPECT_EQ(bool(f.Font.Style & fsUnderline), c.underline);
        EXPECT_EQ(f.Font.Popup, c.popup);
        EXPECT_EQ(f.Flash, c.flash);
        EXPECT_EQ(f.Font.FlashColor, c.flashColor);
    }

    // A hot spot is registered as its text behind an @, without the % that a hint written in HREF
    // receives. After the closing tag the word y must carry no link index.
    t.parse(QStringLiteral("<a hot=\"Erklärung\">x</a> y"));
    EXPECT_EQ(t.page.Links.Names, QStringList{QStringLiteral("@Erklärung")});
    EXPECT_EQ(x().Format.LinkIndex, 0);
    EXPECT_EQ(t.word(QStringLiteral("y")).Format.LinkIndex, -1);
    EXPECT_EQ(t.word(QStringLiteral("y")).Format.ExerciseIndex, -1);
}

// KEY and RETURN use the target read so far, so they have no effect when they stand before HREF.
// The name ESC is compared as written, before upper-casing: ESC becomes character 27, whereas esc
// ends up as the three letters "ESC".
TEST_F(LinkPage, KeysAndTheEnterKey)
{
    struct Case
    {
        const char *name;
        QString markup;
        QString key; // the key entered; empty: none
        QString target;
        // The expected ReturnTarget, the link followed by the Enter key.
        QString enter;
    } cases[] = {
        {"KEY, stored upper-cased", "<a href=\"kap2.htx@Hinweis\" key=k>", "K", full("kap2.htx@Hinweis"), ""},
        {"ESC is the Escape key", "<a href=\"-\" key=ESC>", QString(QChar(27)), "-", ""},
        {"esc in small letters is the letter key ESC", "<a href=\"-\" key=esc>", "ESC", "-", ""},
        {"KEY before HREF: no target yet", "<a key=k href=\"kap2.htx\">", "", "", ""},
        {"KEY between HREF and FLASH is skipped", "<a href=\"kap2.htx\" key=k flash=#ff0000>", "", "", ""},
        {"KEY of a link to the page shown is ignored", "<a href=\"seite.htx\" key=k>", "", "", ""},
        {"RETURN", "<a href=\"§weiter\" return>", "", "", QStringLiteral("§weiter")},
        {"RETURN before HREF", "<a return href=\"§weiter\">", "", "", ""},
        {"FOCUS is read and the attributes after it too", "<a href=\"-\" focus key=z>", "Z", "-", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.parse(c.markup + QStringLiteral("x</a>"));
        if (c.key.isEmpty()) {
            // Keys may be null when no key was entered, so a null pointer and an empty table both
            // count as none.
            EXPECT_TRUE(!t.page.Keys || t.page.Keys->Count() == 0);
        } else {
            // Ends the test here if there is no table, before the next line follows the pointer.
            ASSERT_TRUE(t.page.Keys);
            EXPECT_EQ(t.page.Keys->Value(c.key), c.target);
        }
        // Checked for the key cases too: a KEY must leave the Enter target empty.
        EXPECT_EQ(t.page.ReturnTarget, c.enter);
    }
}

// The target is kept as written, without the page folder. RETURN fills the Enter target when none
// is set yet, so the "-" of the earlier link stays. The last case also depends on the parse
// resetting both fields, since the case before it left w.htx and "-" in them.
TEST_F(LinkPage, OnClick)
{
    struct Case
    {
        const char *name;
        QString markup;
        QString click;
        QString enter;
    } cases[] = {
        {"the target as written", "<onclick href=\"weiter.htx\">", "weiter.htx", ""},
        {"RETURN: Enter follows it too", "<onclick href=\"weiter.htx\" return>", "weiter.htx", "weiter.htx"},
        {"RETURN does not replace the Enter link of a link",
         "<a href=\"-\" return>x</a><onclick href=\"w.htx\" return>", "w.htx", "-"},
        {"without HREF the tag is dropped", "<onclick ziel=\"w.htx\" return>", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.parse(c.markup);
        EXPECT_EQ(t.page.ClickTarget, c.click);
        EXPECT_EQ(t.page.ReturnTarget, c.enter);
    }
}

TEST_F(LinkPage, ImageMaps)
{
    // Tag names, attribute names and the shape are written in mixed case on purpose of the second
    // area: it must be read like the others. The second karte holds no area, and the last MAP has
    // neither a name nor an end tag.
    t.parse(QStringLiteral("<area shape=rect coords=\"1,1,2,2\" href=\"vorher.htx\">"
                           "<map name=\"karte\">"
                           "<area shape=rect coords=\"10,20,30,40\" href=\"a.htx\">"
                           "<AREA SHAPE=Rect COORDS=\"0,0,-10,5\" alt=\"x\" HREF=\"b.htx@Hinweis\">"
                           "<area shape=circle coords=\"5,5,5\" href=\"c.htx\">"
                           "<area shape=rect coords=\"1,2,3,4\">"
                           "</map><map name=\"karte\"><map>"
                           "<area shape=rect coords=\"5,6,7,8\" href=\"d.htx\">"));
    const tMapList &maps = t.page.Maps;
    ASSERT_EQ(maps.Count(), 3) << "an AREA before any MAP is ignored; a MAP without a name is still one";
    EXPECT_EQ(maps[0].Name, QStringLiteral("karte"));
    // Four areas stand in the first map; the circle is dropped, which leaves three.
    ASSERT_EQ(maps[0].Areas.size(), 3u) << "only rectangles";
    const tArea &a = maps[0].Areas[0];
    EXPECT_EQ((std::array<int, 4>{a.Left, a.Top, a.Right, a.Bottom}), (std::array<int, 4>{10, 20, 30, 40}));
    EXPECT_EQ(a.Href, QStringLiteral("a.htx")) << "targets are taken as written";
    const tArea &b = maps[0].Areas[1];
    // -10 comes out as 790, that is 800 - 10.
    EXPECT_EQ(b.Right, 790) << "numbers below 1 count from the page's edge";
    EXPECT_EQ(b.Href, QStringLiteral("b.htx@Hinweis")) << "HREF is searched for";
    // A rectangle without HREF is kept, with an empty target.
    EXPECT_TRUE(maps[0].Areas[2].Href.isEmpty());
    // The two maps named karte have the indexes 0 and 1; the search gives 1.
    EXPECT_EQ(maps.IndexOf(QStringLiteral("karte")), 1) << "of two maps of one name, the last";
    EXPECT_EQ(maps.IndexOf(QStringLiteral("Karte")), -1) << "names compare exactly";
    ASSERT_EQ(maps[2].Areas.size(), 1u) << "areas after a broken MAP stay with it";
    EXPECT_EQ(maps[2].Areas[0].Href, QStringLiteral("d.htx"));

    t.parse(QString());
    EXPECT_EQ(t.page.Maps.Count(), 0) << "maps go with the page";
}

// The first box gives left, top and width and leaves the height out; the second uses nearly the
// full set of attributes, with COORDS in front because attributes before it are ignored.
TEST_F(LinkPage, Boxes)
{
    t.parse(QStringLiteral("<box coords=100,100,200>Text im Kasten <box coords=10,10,100,50 color=#ff0000 "
                           "bcolor=#00ff00 bwidth=3 shape=3d offset=5 top yo=7 alpha=100 mode=2 align=m>x"));
    ASSERT_EQ(t.page.Boxes.Count(), 2);
    const TBox &auto_ = t.page.Boxes[0];
    // Boxes keep width and height, unlike the areas of an image map, which keep right and bottom.
    EXPECT_EQ((std::array<int, 4>{auto_.Left, auto_.Top, auto_.Width, auto_.Height}),
              (std::array<int, 4>{100, 100, 200, 20}))
        << "without a height: 20, growing with its text";
    EXPECT_TRUE(auto_.AutoHeight);
    EXPECT_FALSE(auto_.Filled);
    // 30 is the radius of a box that names none.
    EXPECT_EQ(auto_.Radius, 30);
    const TBox &full = t.page.Boxes[1];
    EXPECT_FALSE(full.AutoHeight);
    EXPECT_TRUE(full.Filled);
    EXPECT_EQ(full.FillColor, 0x0000FF);
    EXPECT_EQ(full.BorderColor, 0x00FF00);
    EXPECT_EQ(full.BorderWidth, 3);
    EXPECT_EQ(full.Shape, 4);
    EXPECT_EQ(full.Offset, 5);
    EXPECT_TRUE(full.OnTop);
    EXPECT_EQ(full.TextOffset, 7);
    EXPECT_EQ(full.Alpha, 100);
    EXPECT_EQ(full.Mode, 2);
    // The flag belongs to the page, not to a box: one blended box is enough to set it.
    EXPECT_TRUE(t.page.NeedsOverlay) << "alpha and mode blend";

    // A box tag leaves a run of its own kind in the page, separate from the text that follows it.
    const auto boxes = t.runsOf(rkBox);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->Format.BoxIndex, 0);
    EXPECT_EQ(boxes[0]->Format.BoxTop, 100);
    // 10 from COORDS plus the 7 of YO.
    EXPECT_EQ(boxes[1]->Format.BoxTop, 17) << "top plus YO";
    const tHTML_format &inside = t.word(QStringLiteral("Text")).Format;
    EXPECT_EQ(inside.BoxIndex, 0) << "the text after a box flows inside it";
    EXPECT_EQ(inside.BoxLeft, 100);
    EXPECT_EQ(inside.BoxWidth, 200);
    // The top is carried by the box's own run; text flowing inside has -1 here.
    EXPECT_EQ(inside.BoxTop, -1);
    // ALIGN=M on the second box reaches the text behind it as 1, the same value that align=center
    // gives.
    EXPECT_EQ(x().Format.Align, 1);
    EXPECT_EQ(x().Format.BoxIndex, 1);
}

// Sets one attribute, or a small group, on the same box. Out-of-range numbers are cut to the limit
// (OFFSET 900 to 500, YO 500 to 100), text where a number belongs gives a default (RADIUS 30, MODE
// 255), and unknown names leave the earlier value.
TEST_F(LinkPage, BoxAttributesOneByOne)
{
    struct Case
    {
        const char *name;
        QString attributes; // after COORDS=10,10,100,50
        // Receives the box, the page and the format of the word x, so a case can look at whichever
        // of them its attribute changes.
        std::function<void(const TBox &, const PageDocument &, const tHTML_format &)> check;
    } cases[] = {
        {"ALIGN names", "align=center",
         [](const TBox &, const PageDocument &, const tHTML_format &f) { EXPECT_EQ(f.Align, 1); }},
        {"ALIGN B is block", "align=b",
         [](const TBox &, const PageDocument &, const tHTML_format &f) { EXPECT_EQ(f.Align, 3); }},
        {"ALIGN unknown is left", "align=oben",
         [](const TBox &, const PageDocument &, const tHTML_format &f) { EXPECT_EQ(f.Align, 0); }},
        {"SHAPE unknown keeps the shape", "shape=roundrect shape=stern",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.Shape, 1); }},
        {"SHAPE ELLIPSE, filled: blended", "shape=ellipse color=#000000",
         [](const TBox &b, const PageDocument &p, const tHTML_format &) {
             EXPECT_EQ(b.Shape, 2);
             EXPECT_TRUE(p.NeedsOverlay);
         }},
        {"SHAPE ELLIPSE, neither filled nor framed: not blended", "shape=ellipse",
         [](const TBox &, const PageDocument &p, const tHTML_format &) { EXPECT_FALSE(p.NeedsOverlay); }},
        {"a plain filled rectangle is not blended", "color=#000000 bwidth=2",
         [](const TBox &, const PageDocument &p, const tHTML_format &) { EXPECT_FALSE(p.NeedsOverlay); }},
        {"RADIUS rounds a rectangle and blends", "radius=10",
         [](const TBox &b, const PageDocument &p, const tHTML_format &) {
             // RADIUS by itself turns the rectangle into shape 1, the value that roundrect gives;
             // on an ellipse the shape stays 2.
             EXPECT_EQ(b.Shape, 1);
             EXPECT_EQ(b.Radius, 10);
             EXPECT_TRUE(p.NeedsOverlay);
         }},
        {"RADIUS that is no number is 30", "radius=rund",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.Radius, 30); }},
        {"RADIUS keeps an ellipse", "shape=ellipse radius=5",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.Shape, 2); }},
        {"OFFSET clamped", "offset=900",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.Offset, 500); }},
        {"ALPHA 255 does not blend", "alpha=255",
         [](const TBox &, const PageDocument &p, const tHTML_format &) { EXPECT_FALSE(p.NeedsOverlay); }},
        {"MODE that is no number is 255", "mode=x",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.Mode, 255); }},
        {"YO clamped", "yo=500",
         [](const TBox &b, const PageDocument &, const tHTML_format &) { EXPECT_EQ(b.TextOffset, 100); }},
        {"DEST and SPECIAL take the box's rectangle", "dest special",
         [](const TBox &, const PageDocument &p, const tHTML_format &) {
             // QRect takes left, top, width and height here, the same order as COORDS.
             EXPECT_EQ(p.DestArea, QRect(10, 10, 100, 50));
             EXPECT_EQ(p.SpecialRect, QRect(10, 10, 100, 50));
         }},
        {"the second hover colours", "oncol2=#ff0000 offcol2=#00ff00",
         [](const TBox &b, const PageDocument &, const tHTML_format &) {
             EXPECT_EQ(b.OnColor2, 0x0000FF);
             EXPECT_EQ(b.OffColor2, 0x00FF00);
             // The second pair of hover colours is separate: setting it leaves the first at -1,
             // meaning unset.
             EXPECT_EQ(b.OnColor, -1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.parse(QStringLiteral("<box coords=10,10,100,50 ") + c.attributes + QStringLiteral(">x"));
        // Stops before Boxes[0] is read from an empty list.
        ASSERT_EQ(t.page.Boxes.Count(), 1);
        c.check(t.page.Boxes[0], t.page, x().Format);
    }
}

// Without COORDS the tag leaves no trace: no box, no run, no link and no destination area. With
// COORDS further along, what stands before it is lost and what stands behind it counts.
TEST_F(LinkPage, ABoxNeedsItsCoordinatesFirst)
{
    t.parse(QStringLiteral("<box color=#ff0000 href=\"a.htx\" dest>x"));
    EXPECT_EQ(t.page.Boxes.Count(), 0);
    EXPECT_TRUE(t.runsOf(rkBox).empty());
    EXPECT_TRUE(t.page.Links.Names.isEmpty());
    EXPECT_EQ(t.page.DestArea, QRect());

    t.parse(QStringLiteral("<box color=#ff0000 align=r coords=10,10,100,50>x"));
    ASSERT_EQ(t.page.Boxes.Count(), 1);
    EXPECT_FALSE(t.page.Boxes[0].Filled) << "what came before COORDS changes nothing";
    EXPECT_EQ(x().Format.Align, 0);

    // Sizes from markup: a huge box does not overflow its rectangle.
    t.parse(QStringLiteral("<box coords=2147483000,10,2147483647,2147483647 dest href=\"a.htx\">x"));
    EXPECT_EQ(t.page.DestArea.left(), 2147483000);
    // Left plus the written width is beyond the largest int, 2147483647. With this left at most
    // 648 pixels fit; a wrapped sum would put the right edge below the left one.
    EXPECT_GE(t.page.DestArea.right(), t.page.DestArea.left());
}

// Box targets are treated differently from those of a link tag: the page name stays as written,
// without the folder, and a variable with no value leaves its own text, "$fehlt", where a link tag
// would make no link.
TEST_F(LinkPage, LinkedBoxes)
{
    tmp.write(QStringLiteral("kap09.htx"), "x");
    tmp.write(QStringLiteral("kap10.htx"), "x");
    struct Case
    {
        const char *name;
        QString attributes;
        QString target;
        // True where hover colours make the link area hold images.
        bool images;
        // The frame is drawn half inside the rectangle as far as the area is concerned: with
        // BWIDTH 4 it starts at 10 + 2 = 12 and measures 100 - 4 = 96 by 50 - 4 = 46.
        QRect area;
    } cases[] = {
        {"a plain link area, the target as written", "href=\"s.htx\"", "s.htx", false,
         QRect(10, 10, 100, 50)},
        {"a variable", "href=\"$ziel\"", "v.htx", false, QRect(10, 10, 100, 50)},
        {"an empty variable: the written text", "href=\"$fehlt\"", "$fehlt", false, QRect(10, 10, 100, 50)},
        {"an alias stays a name", "href=\"#weiter\"", "#weiter", false, QRect(10, 10, 100, 50)},
        {"the next page", "href=\"!+\"", "", false, QRect(10, 10, 100, 50)},
        {"hover colours: an area with images inside the frame", "href=\"s.htx\" bwidth=4 oncolor=#ff0000",
         "s.htx", true, QRect(12, 12, 96, 46)},
        {"hover colours without a frame: the whole box", "href=\"s.htx\" oncolor=#ff0000", "s.htx", true,
         QRect(10, 10, 100, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.page.ClearPage();
        // Set after ClearPage, like the alias and the variable, so that the parse finds it.
        t.page.XFile = QStringLiteral("kap10.htx"); // no kap11: "!+" gives no target
        t.page.SetAlias(QStringLiteral("#weiter"), QStringLiteral("w.htx"));
        t.page.SetVariable(QStringLiteral("ziel"), QStringLiteral("v.htx"));
        QString markup = QStringLiteral("<box coords=10,10,100,50 ") + c.attributes + QStringLiteral(">x");
        markup.append(QChar(0));
        t.page.ParseMarkup(markup, true);
        if (c.target.isEmpty()) {
            EXPECT_EQ(t.page.Links.Count(), 0);
            // There is no area to look at, so the checks below, which read entry 0, are left out.
            continue;
        }
        ASSERT_EQ(t.page.Links.Count(), 1);
        EXPECT_EQ(t.page.Links.NameOf(t.page.Links.Areas[0]), c.target);
        EXPECT_EQ(t.page.Links.Areas[0].HasImages(), c.images);
        EXPECT_EQ(t.page.Links.RectOf(0), c.area);
        // The box refers to its link entry when hover images exist; a plain link area leaves the
        // box at -1.
        EXPECT_EQ(t.page.Boxes[0].LinkIndex, c.images ? 0 : -1);
    }
}

// With a target and both hover colours the box becomes filled with 0, black, and the text inside
// turns white, although the markup asks for neither.
TEST_F(LinkPage, HoverBoxesWithAnOffColourAreDrawnBlackUnderWhiteText)
{
    t.parse(QStringLiteral(
        "<font size=5><box coords=10,10,100,50 href=\"s.htx\" oncolor=#ff0000 offcolor=#00ff00 "
        "return>x</font>y"));
    const TBox &box = t.page.Boxes[0];
    EXPECT_TRUE(box.Filled);
    EXPECT_EQ(box.FillColor, 0);
    EXPECT_EQ(box.OnColor, 0x0000FF);
    EXPECT_EQ(box.OffColor, 0x00FF00);
    EXPECT_EQ(x().Format.Font.Color, 0xFFFFFF);
    EXPECT_EQ(t.word(QStringLiteral("y")).Format.Font.Color, kPageTextColor) << "/FONT ends the white text";
    EXPECT_EQ(t.word(QStringLiteral("y")).Format.Font.Size, 5);
    // RETURN works on a box as well, taking the target read before it.
    EXPECT_EQ(t.page.ReturnTarget, QStringLiteral("s.htx"));

    t.parse(QStringLiteral("<box coords=10,10,100,50 oncolor=#ff0000 offcolor=#00ff00>x"));
    EXPECT_FALSE(t.page.Boxes[0].Filled) << "without a target the colours do nothing";
    EXPECT_EQ(x().Format.Font.Color, kPageTextColor);
}

// The first list ends in a bar, which adds no third picture. Tiles are 90 by 60, so the box of 180
// by 120 takes two by two, and the second zone of 90 by 60 takes one more.
TEST_F(LinkPage, MosaicBoxes)
{
    tmp.write(QStringLiteral("bilder\\gross.bmp"), bitmap(90, 60));
    tmp.write(QStringLiteral("bilder\\klein.bmp"), bitmap(45, 30));
    t.parse(QStringLiteral("<box coords=0,0,180,120 dir=\"bilder\\\" lomo=\"gross.bmp|klein.bmp|\" speed=200 "
                           "zone2=300,0,90,60>"));
    // Lomo is null on a page without a mosaic, so it is tested before use.
    ASSERT_TRUE(t.page.Lomo);
    EXPECT_EQ(t.page.Lomo->PictureCount(), 2);
    EXPECT_EQ(t.page.Lomo->TileWidth, 90);
    EXPECT_EQ(t.page.Lomo->TileHeight, 60);
    EXPECT_EQ(t.page.Lomo->Tiles().size(), 5u) << "four tiles in the box, one in the second zone";
    EXPECT_EQ(t.page.Lomo->Interval, 200);
    EXPECT_TRUE(ui.messages().isEmpty());

    t.parse(QStringLiteral("<box coords=0,0,180,120 dir=\"bilder\\\" lomo=\"gross.bmp\">"));
    ASSERT_TRUE(t.page.Lomo);
    EXPECT_EQ(t.page.Lomo->Interval, 0) << "without SPEED the mosaic stays still";

    // The host receives the name without its question mark and replaces it in place with the list
    // of pictures. The handler stays installed for the parse after this one, whose list has no
    // question mark.
    t.host.onSpecialCode = [](QString &code) { code = code == QLatin1String("bilder") ? "klein.bmp" : ""; };
    t.parse(QStringLiteral("<box coords=0,0,180,120 dir=\"bilder\\\" lomo=\"?bilder\">"));
    ASSERT_TRUE(t.page.Lomo) << "the host names the pictures";
    // klein.bmp is 45 pixels wide, yet the tile is 50: the tile width is not simply the picture's.
    EXPECT_EQ(t.page.Lomo->TileWidth, 50);

    t.parse(QStringLiteral("<box coords=0,0,180,120 lomo=\"fehlt.bmp\">"));
    EXPECT_FALSE(t.page.Lomo) << "no picture: no mosaic";
    // Nothing in this test empties the list, so a single message also shows that the earlier
    // parses reported nothing.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("Das Bild ")));
}

// COORDS gives the centre and the size, unlike a box: 100,100,50,30 becomes left 100 - 25 = 75 and
// top 100 - 15 = 85. With no height the top stays at 100 and the height is kNoValue until layout.
TEST_F(LinkPage, Ellipses)
{
    struct Case
    {
        const char *name;
        QString tag;
        std::array<int, 4> rect; // left, top, width, height
        int boxTop;
        bool filled;
    } cases[] = {
        {"centre and size", "<ellipse coords=100,100,50,30>", {75, 85, 50, 30}, 100, false},
        {"filled and framed",
         "<ellipse coords=100,100,50,30 color=#ff0000 bcolor=#00ff00 bwidth=2>",
         {75, 85, 50, 30},
         100,
         true},
        {"without a height the centre is the top; layout gives the height",
         "<ellipse coords=100,100,50>",
         {75, 100, 50, PageDocument::kNoValue},
         100,
         false},
        {"a colour before COORDS does nothing",
         "<ellipse color=#ff0000 coords=100,100,50,30>",
         {75, 85, 50, 30},
         100,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        t.parse(c.tag + QStringLiteral("x"));
        ASSERT_EQ(t.page.Boxes.Count(), 1);
        const TBox &e = t.page.Boxes[0];
        EXPECT_EQ((std::array<int, 4>{e.Left, e.Top, e.Width, e.Height}), c.rect);
        EXPECT_EQ(e.Shape, 2);
        // A box without RADIUS has 30 here.
        EXPECT_EQ(e.Radius, 0);
        EXPECT_EQ(e.Filled, c.filled);
        // Holds for the ellipse without a height too, where a box would have the flag set.
        EXPECT_FALSE(e.AutoHeight);
        // Expected even for the ellipse with neither fill nor frame, whereas a box with
        // SHAPE=ELLIPSE then leaves the flag off.
        EXPECT_TRUE(t.page.NeedsOverlay);
        ASSERT_EQ(t.runsOf(rkBox).size(), 1u);
        // The run keeps the centre, 100, while the shape itself starts at 85.
        EXPECT_EQ(t.runsOf(rkBox)[0]->Format.BoxTop, c.boxTop) << "the centre";
        EXPECT_EQ(x().Format.BoxIndex, 0);
        EXPECT_EQ(x().Format.BoxTop, -1);
    }
    t.parse(QStringLiteral("<ellipse color=#ff0000>x"));
    EXPECT_EQ(t.page.Boxes.Count(), 0) << "without COORDS nothing";
    // The cases above set the flag, so this also needs the parse to clear it.
    EXPECT_FALSE(t.page.NeedsOverlay);
}
