/*
 * Checks the readers that turn markup text into values, such as colours, coordinates, numbers and
 * entities, together with the alias list, the state a page keeps and the measuring of text. Many
 * tests run a table of cases and trace the name of the case that fails. Attributes are read in two
 * steps: ExpectOneOf matches a keyword and gives its number, then ReadInt, ReadValue or ReadQuoted
 * takes the value from that position. Bad values mostly lead to a default; a TParser left strict
 * throws EParseError instead.
 */
#include "engine/aliaslist.h"
#include "engine/fmttext.h"
#include "engine/font.h"
#include "engine/pagedocument.h"
#include "engine/parser.h"
#include "platform/clock.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_folder.h"

#include <QFontMetrics>
#include <climits>
#include <gtest/gtest.h>

using namespace qor;

TEST(ColourReader, Values)
{
    PageDocument page;
    // blau leads to himmel and himmel to #0080ff, so a name may need several lookups. kreis and
    // kreis2 name each other, and the reader has to get out of that circle, with white as the
    // result.
    page.NamedColors = {QStringLiteral("himmel=#0080ff"), QStringLiteral("blau=himmel"),
                        QStringLiteral("kreis=kreis2"), QStringLiteral("kreis2=kreis")};
    page.SetVariable(QStringLiteral("farbe"), QStringLiteral("#102030"));
    struct Case
    {
        const char *name;
        QString value;
        // Red is in the lowest byte. Fewer than six digits are read as a number, so #1 is 000001,
        // a blue of 1, stored as 0x010000. A bad value after # gives blue, other unreadable values
        // white. The largest palette index shows the sum wrapping: 0x01000000 + 0x7FFFFFFF =
        // 0x80FFFFFF, a negative int.
        int colour;
    } cases[] = {
        {"empty is white", "", 0xFFFFFF},
        {"hex in red-green-blue order, stored blue-green-red", "#ff8000", 0x0080FF},
        {"capitals and quotes", "\"#FF0000\"", 0x0000FF},
        {"not hexadecimal gives blue", "#gg0000", 0xFF0000},
        {"a letter past ASCII is no hexadecimal digit", QStringLiteral("#ff00é0"), 0xFF0000},
        {"a lone # gives blue", "#", 0xFF0000},
        {"fewer digits", "#1", 0x010000},
        {"only six digits count", "#1234567", 0x563412},
        {"a closing quote only", "#00ff00\"", 0x00FF00},
        {"a variable", "$farbe", 0x302010},
        {"an unset variable is white", "$fehlt", 0xFFFFFF},
        {"a named colour", "himmel", 0xFF8000},
        {"a chain of names, any case", "BLAU", 0xFF8000},
        {"an undefined name is white", "lila", 0xFFFFFF},
        {"a chain that leads back to itself ends as white", "kreis", 0xFFFFFF},
        {"palette index", "i12", kPaletteIndexColor + 12},
        {"palette index without a number", "ix", kPaletteIndexColor + 128},
        {"a palette index past 31 bits wraps as the stored value", "i2147483647", int(0x80FFFFFFu)},
        {"a random pick of one item", "?00ff00,", 0x00FF00},
        {"anything else is white", "weiss!", 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page.ColourReader(c.value), c.colour);
    }

    // The fixed seed lets a failing draw come back on the next run.
    test::SeededRandom seeded(7);
    for (int i = 0; i < 20; ++i) {
        int colour = page.ColourReader(QStringLiteral("random"));
        // Steps of 51 from 0 to 255 give six levels for a channel.
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((colour >> shift) & 0xFF) % 51, 0) << "channels are multiples of 51";
        // The separator at the end must not add an empty item to pick from, since an empty colour
        // reads as white and would fail the check below.
        int picked = page.ColourReader(QStringLiteral("?ff0000;0000ff;"));
        EXPECT_TRUE(picked == 0x0000FF || picked == 0xFF0000);
    }
}

TEST(ColourReader, ChildPagesReadTheParentsVariables)
{
    PageDocument parent;
    parent.SetVariable(QStringLiteral("f"), QStringLiteral("#ffffff"));
    PageDocument child;
    child.SetVariable(QStringLiteral("f"), QStringLiteral("#000000"));
    child.ParentPage = &parent;
    EXPECT_EQ(child.ColourReader(QStringLiteral("$f")), 0x000000);
    // ParentPage alone changes nothing. With HTMLChild set the parent's value is read, even though
    // the child has a variable of the same name.
    child.HTMLChild = true;
    EXPECT_EQ(child.ColourReader(QStringLiteral("$f")), 0xFFFFFF);
}

TEST(CoordsReader, ItemsOnAn800x572Page)
{
    PageDocument page; // 800 x 572
    page.SetAlias(QStringLiteral("#oben"), QStringLiteral("5,6,7,8"));
    // Left and top that are missing or unreadable become the far edge, 800 and 572. Width and
    // height become kNoValue instead, because 0 already has a meaning there: up to the edge.
    const int none = PageDocument::kNoValue;
    // Left and top below -10000 give a distance from the far edge, the remainder by 10000: -10040
    // is 800 - 40 = 760. For -2147483647 the remainder is 3647, so top is 572 - 3647 = -3075, and
    // the height counts on from there: 572 + 3075 - 2147483647. The width, 800 - 2147483647 -
    // 2147483647, does not fit an int and stops at INT_MIN.
    struct Case
    {
        const char *name;
        QString value;
        // Left, top, width and height. A negative width ends that far before the right edge: 800 -
        // 10 - 10 = 780. A star counts from the centre at 400, 286, so *-50 is 350.
        std::array<int, 4> coords;
    } cases[] = {
        {"plain numbers", "10,20,30,40", {10, 20, 30, 40}},
        {"quotes and blanks", "\" 10 , 20 ,30,40 \"", {10, 20, 30, 40}},
        {"from the centre", "*-50,*-20,100,40", {350, 266, 100, 40}},
        {"up to the right and bottom edge", "10,10,-10,-10", {10, 10, 780, 552}},
        {"0 for width and height", "100,100,0,0", {100, 100, 700, 472}},
        {"below -10000 counts from the edge", "-10040,-10002,5,5", {760, 570, 5, 5}},
        {"missing left and top give the edge", ",,5,5", {800, 572, 5, 5}},
        {"missing width and height stay missing", "100,100,200", {100, 100, 200, none}},
        {"not a number", "a,b,c,d", {800, 572, none, none}},
        {"a # alias", "#oben", {5, 6, 7, 8}},
        {"items past the fourth are ignored", "1,2,3,4,5", {1, 2, 3, 4}},
        {"a lone star is the centre", "*,* ,1,1", {400, 286, 1, 1}},
        {"an unknown # alias", "#unten", {800, 572, none, none}},
        {"huge offsets from the centre are clamped",
         "*2147483647,*-2147483647,5,5",
         {INT_MAX, -2147483361, 5, 5}},
        {"huge edge distances are clamped",
         "2147483647,-2147483647,-2147483647,-2147483647",
         {INT_MAX, 572 - 3647, INT_MIN, 3647 - 2147483647}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(page.CoordsReader(c.value), c.coords);
    }
}

TEST(CharsetFromName, Names)
{
    // The results are Windows font charset numbers. 0 is the ANSI charset, which a name that is
    // not recognised falls back to.
    EXPECT_EQ(PageDocument::CharsetFromName(QStringLiteral("EASTEUROPE")), 238);
    EXPECT_EQ(PageDocument::CharsetFromName(QStringLiteral("JAPANESE")), 128);
    EXPECT_EQ(PageDocument::CharsetFromName(QStringLiteral("greek")), 0) << "exact upper-case names only";
    EXPECT_EQ(PageDocument::CharsetFromName(QStringLiteral("KLINGON")), 0);
}

TEST(PageNumberTarget, NeighbouringPages)
{
    test::TempFolder tmp;
    for (const char *f : {"kap09.htx", "kap10.htx", "s2.htx", "s3.htx", "a.htx", "a1.htx"})
        tmp.write(QString::fromLatin1(f), "x");
    // The number at the end of the file name is stepped up or down and keeps its width, so 10 goes
    // back to 09. The neighbour must exist as a file: s3.htx has no s4.htx, which gives an empty
    // result. The text from @ on is carried over.
    struct Case
    {
        const char *name;
        QString file;
        QString target;
        QString result; // relative to the folder; empty: none
        QString condition;
        bool set;
    } cases[] = {
        {"two digits up, with a hint", "kap09.htx", "!+@weiter", "kap10.htx@weiter", "next", true},
        {"two digits down keeps the leading zero", "kap10.htx", "!-", "kap09.htx", "prev", true},
        {"one digit", "s2.htx", "!+", "s3.htx", "next", true},
        {"a missing page clears the condition", "s3.htx", "!+", "", "next", false},
        {"no digits count as 0", "a.htx", "!+", "a1.htx", "next", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageDocument page;
        page.XPath = tmp.path();
        page.XFile = c.file;
        // The condition starts as the opposite of what is expected, so the check below shows that
        // PageNumberTarget itself set or cleared it.
        page.SetCondition(c.condition, !c.set);
        QString got = page.PageNumberTarget(c.target);
        // The folder and the name are joined without a separator, so tmp.path() has to end in one.
        EXPECT_EQ(got, c.result.isEmpty() ? QString() : tmp.path() + c.result);
        EXPECT_EQ(page.IsCondition(c.condition), c.set);
    }
}

TEST(TParser, Steps)
{
    TParser p(QStringLiteral("  size=5 Color=\"#ff0000\"\rrest"));
    p.NonStrict();
    // Matches are numbered from 1 in the order of the list, which leaves 0 for no match.
    EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 1);
    // The arguments are the lowest value, the highest and the default, so 5 is cut to 3.
    EXPECT_EQ(p.ReadInt(0, 3, 1), 3) << "clamped";
    EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 2);
    EXPECT_EQ(p.ReadValue(), QStringLiteral("#ff0000")) << "a CR ends a value like a blank";
    // A miss sets the error flag and does not move past the word, so Rest still returns it below.
    EXPECT_EQ(p.ExpectOneOf({"SIZE", "COLOR"}), 0);
    EXPECT_TRUE(p.ErrorOccurred());
    EXPECT_FALSE(p.ErrorOccurred()) << "reading the flag clears it";
    EXPECT_EQ(p.Rest(), QStringLiteral("rest"));

    // Without NonStrict a parser is strict, and a miss like the one that gave 0 above throws.
    TParser strict(QStringLiteral("A=1"));
    EXPECT_THROW(strict.Expect(QStringLiteral("B")), EParseError);
    try {
        strict.ScanUntil(QStringLiteral(">"));
        FAIL();
    } catch (const EParseError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Couldn't find \">\""));
    }

    // ReadValue stops at a blank even between quotes, so it gets just the a of "a b". ReadQuoted
    // reads on to the closing quote, and gives an empty string where there are no quotes. The =
    // may be missing.
    struct Case
    {
        const char *name;
        QString text;
        QString value;
        QString quoted;
        // 9 is the default passed below and comes back when the text is no number. A number
        // outside -100 to 100 is clamped, not replaced by the default.
        int number;
    } cases[] = {
        {"quoted with blanks", "=\"a b\" x", "a", "a b", 9},
        {"value at the end of the tag", "=42", "42", "", 42},
        {"hexadecimal", "=$1F ", "$1F", "", 31},
        {"no number", "=abc", "abc", "", 9},
        {"missing =", " 7", "7", "", 7},
        {"negative clamped", "=-500", "-500", "", -100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Reading moves the position, so the three readers start from parsers of their own.
        EXPECT_EQ(TParser(c.text).ReadValue(), c.value);
        EXPECT_EQ(TParser(c.text).ReadQuoted(), c.quoted);
        EXPECT_EQ(TParser(c.text).ReadInt(-100, 100, 9), c.number);
    }
}

// Names compare in capitals as UpperCase makes them, character by character, beyond ASCII too.
TEST(TParser, CaseIsIgnoredAsUpperCaseDoes)
{
    // Capitals are made one character for one, so positions in the capitals are positions in the
    // text. If ß became SS, the places after it would shift and SSE would be found in größe.
    struct Case
    {
        const char *name;
        QString text;
        QString delimiter;
        bool found;
        // The text before the delimiter, in the letters it was written in. It is not compared when
        // the delimiter is missing.
        QString token;
    } cases[] = {
        {"letters of any case", "abc HREF=x", "href", true, "abc "},
        {"accented capitals", QStringLiteral("café Émile"), QStringLiteral("É"), true, QStringLiteral("caf")},
        {"dotless i is a capital I", QStringLiteral("kıno"), "I", true, "k"},
        {"no sharp s to SS", QStringLiteral("größe"), "SSE", false, ""},
        {"a CR ends a blank's token first", "a\rb c", " ", true, "a"},
        {"the delimiter at the very end", "ab\"", "\"", true, "ab"},
        {"a quote after letters beyond ASCII", QStringLiteral("Où/ça\" x"), "\"", true,
         QStringLiteral("Où/ça")},
        {"a quote that is not there", QStringLiteral("Où"), "\"", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TParser p(c.text);
        p.NonStrict();
        EXPECT_EQ(p.ScanUntil(c.delimiter), c.found);
        if (c.found)
            EXPECT_EQ(p.Token(), c.token);
        else
            EXPECT_EQ(p.Position(), 0) << "the position stays";
    }
    TParser p(QStringLiteral("ınput=3"));
    p.NonStrict();
    EXPECT_EQ(p.ExpectOneOf({"IMG", "INPUT"}), 2);
    EXPECT_EQ(p.ReadInt(0, 9, 0), 3);
}

// A table indexed by first characters must find what trying its names in order finds: names that
// begin alike, any letter case, characters beyond ASCII and the end of the tag.
TEST(AttributeTable, FindsWhatTheTableOrderFinds)
{
    // Several names share their first characters, down to Y, which is the whole beginning of YO. A
    // lookup by first character still has more than one candidate there and must try them in the
    // order given here.
    const std::initializer_list<const char *> names = {"OFFSET", "OFFCOLOR", "ONCOLOR", "ONCOL2", "COLOR",
                                                       "C-REC",  "INPUT",    "IMG",     "Y",      "YO"};
    const AttributeTable table(names);
    const QString texts[] = {"oncol2=1",
                             "ONCOLOR=#fff",
                             "offcolor",
                             "Offset=3",
                             "c-rec=1,2",
                             "COLORS",
                             "yo=4",
                             "y=4",
                             QStringLiteral("ınput=3"),
                             QStringLiteral("ÉCOLE"),
                             "  color=1",
                             "zone",
                             "",
                             "o"};
    for (const QString &text : texts) {
        SCOPED_TRACE(qPrintable(text));
        // The plain search is the reference, so no expected numbers are written out. Position and
        // error flag are compared too, because a correct number with a wrong position would spoil
        // the value read next.
        TParser inOrder(text);
        TParser indexed(text);
        inOrder.NonStrict();
        indexed.NonStrict();
        EXPECT_EQ(indexed.ExpectOneOf(table), inOrder.ExpectOneOf(names));
        EXPECT_EQ(indexed.Position(), inOrder.Position());
        EXPECT_EQ(indexed.ErrorOccurred(), inOrder.ErrorOccurred());
    }
}

TEST(ParseInteger, Forms)
{
    // The range depends on the sign: 2147483648 is accepted only with a minus. The count of digits
    // is limited as well, so $000000001 and 00000000001 are refused although both would be 1.
    struct Case
    {
        const char *name;
        QString text;
        bool ok;
        int value;
    } cases[] = {
        {"decimal", "42", true, 42},
        {"signs", "+7", true, 7},
        {"negative hexadecimal", "-$ff", true, -255},
        {"blanks around", QStringLiteral(" \u00a012\t"), true, 12},
        {"both cases of hex digits", "$fFfF", true, 65535},
        {"the smallest int", "-2147483648", true, INT_MIN},
        {"past the largest int", "2147483648", false, 0},
        {"hex past the largest int", "$80000000", false, 0},
        {"nine hex digits", "$000000001", false, 0},
        {"eleven decimal digits", "00000000001", false, 0},
        {"a sign alone", "-", false, 0},
        {"a dollar alone", "$", false, 0},
        {"two signs", "+-5", false, 0},
        {"a letter", "1a", false, 0},
        {"empty", "", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused text must leave 0 here, so that a number read halfway, such as the 1 of 1a,
        // does not get out.
        int value = 0;
        EXPECT_EQ(ParseInteger(c.text, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ReadAttributes, AnyOrderRepeatsAndStopsAtAnUnknownKeyword)
{
    TParser p(QStringLiteral("ALT=\"x\" ALIGN=c alt=\"y\" BOGUS=1 ALIGN=r"));
    QStringList seen;
    // The callback gets the number of the keyword, counted from 1, and takes the value off the
    // parser itself. The search for the next keyword goes on from where it stops.
    ReadAttributes(p, {"ALIGN", "ALT"}, [&](int a) {
        seen.append(a == 1 ? QStringLiteral("align:") + p.ReadValue()
                           : QStringLiteral("alt:") + p.ReadQuoted());
    });
    // Both alt values arrive, since repeats are reported one by one. BOGUS ends the reading, so
    // ALIGN=r behind it is not seen, and nothing is thrown although the parser was left strict.
    EXPECT_EQ(seen, (QStringList{"alt:x", "align:c", "alt:y"}));
}

TEST(Entities, Names)
{
    // One call replaces one entity and copies what follows as it stands, so the second entity of a
    // pair stays encoded. Without a semicolon the name runs to the end: ampel is no known name,
    // and just the a before it is left.
    struct Case
    {
        const char *name;
        QString text;
        QString decoded;
    } cases[] = {
        {"eacute", "&eacute;", QString(QChar(233))},
        {"Eacute", "&Eacute;", QString(QChar(201))},
        {"names compare exactly", "&EACUTE;", ""},
        {"nbsp is the first Latin-1 name", "&nbsp;", QString(QChar(160))},
        {"yuml is the last", "&yuml;", QString(QChar(255))},
        {"the four markup characters", "&lt;&gt;", "<&gt;"},
        {"only the first entity", "&amp;&amp;", "&&amp;"},
        {"nil disappears", "a&nil;b", "ab"},
        {"unknown names disappear", "a&foo;b", "ab"},
        {"no semicolon: the rest is the name", "a&ampel", "a"},
        {"around the entity", "Caf&eacute;s", QStringLiteral("Cafés")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeFirstEntity(c.text), c.decoded);
    }
    EXPECT_EQ(DecodeEntityName(QStringLiteral("quot")), QStringLiteral("\""));
    // The second argument decides whether the constructor decodes entities; with false the text is
    // kept to the letter.
    EXPECT_EQ(TXText(tHTML_format(), false, QStringLiteral("&amp;")).Text, QStringLiteral("&amp;"));
    EXPECT_EQ(TXText(tHTML_format(), true, QStringLiteral("&amp;")).Text, QStringLiteral("&"));
}

TEST(Fonts, SizesHeightsAndMetrics)
{
    // The sign tells two kinds of height apart, as in Windows fonts: negative is the height of the
    // characters, positive the height of the whole cell. Sizes 0, 3 and 7 give character heights,
    // while 20 is taken as a cell height unchanged.
    EXPECT_EQ(FontHeightOf(0), -11) << "size 0 draws like size 1";
    EXPECT_EQ(FontHeightOf(3), -16);
    EXPECT_EQ(FontHeightOf(7), -48);
    EXPECT_EQ(FontHeightOf(20), 20) << "a cell height";

    FontPart part;
    part.Size = 7;
    EXPECT_EQ(FontOf(part).pixelSize(), 48);
    part.Size = 20;
    FontTextMetrics metrics;
    TextExtent cell = metrics.Measure(QStringLiteral("Hg"), part, 0);
    EXPECT_NEAR(cell.Height, 20, 1);
    EXPECT_EQ(cell.Height, cell.Ascent + cell.Descent);
    // Two characters with 3 pixels each make 6, so the last character is widened like the first.
    TextExtent tracked = metrics.Measure(QStringLiteral("Hg"), part, 3);
    EXPECT_EQ(tracked.Width, cell.Width + 6) << "tracking widens every character";
    // With a length of 2 just Hg is measured, and the rest of the string must not count.
    EXPECT_EQ(MeasureText(QStringLiteral("Hgxyz"), 2, metrics, part).Width, cell.Width);
    part.Style = fsBold | fsItalic | fsUnderline;
    QFont f = FontOf(part);
    EXPECT_TRUE(f.bold() && f.italic() && f.underline());

    FixedTextMetrics fixed(10);
    part.Size = 3;
    // The part is still bold from above, so three characters of 10 + 1 pixels give 33. The height
    // comes from size 3, the 16 pixels of FontHeightOf(3), and not from the 10 the metrics were
    // made with.
    TextExtent e = fixed.Measure(QStringLiteral("abc"), part, 0);
    EXPECT_EQ(e.Width, 33) << "bold adds a pixel per character";
    EXPECT_EQ(e.Height, 16);
    EXPECT_EQ(e.Ascent + e.Descent, 16);

    // The sign changes the result: a character height of -16 is 12 points (16 x 72 / 96), but a
    // cell height of 16 gives 9, since the cell is taller than its characters.
    struct Case
    {
        int height;
        int points;
    } sizes[] = {{-16, 12}, {16, 9},  {17, 9},  {19, 10}, {20, 13},
                 {29, 15},  {31, 17}, {36, 19}, {40, 23}, {12, 2}};
    for (const Case &c : sizes) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(NormaliseFontSize(c.height), c.points);
    }
}

// Texts are measured in font parts taken in turn, as a page's runs take them: each in its own font,
// whether its name string is the one measured before, an equal one, or another of the same length;
// and after the kept fonts went.
TEST(Fonts, MetricsFollowTheFontPartOfEveryText)
{
    // Copies of a QString share one buffer, so several cases pass the very same name data with
    // another size or style. Arial and Times both have five letters. Neither the buffer nor the
    // length is therefore enough to recognise a font.
    const QString shared = QStringLiteral("Arial");
    struct Case
    {
        const char *name;
        QString fontName;
        int size;
        quint8 style;
    } cases[] = {
        {"a name", shared, 3, 0},
        {"the same name string in a larger size", shared, 6, 0},
        {"the same name string in bold", shared, 3, fsBold},
        {"an equal name in another string", QString::fromLatin1("Arial"), 3, 0},
        {"another name of the same length", QStringLiteral("Times"), 3, 0},
        {"the same name string again", shared, 3, 0},
        {"a cell height", shared, 30, fsItalic},
    };
    const QString text = QStringLiteral("Wagen");
    FontTextMetrics metrics;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            // The second round starts with the font part the first ended with.
            const Case &c = cases[round == 0 ? i : std::size(cases) - 1 - i];
            SCOPED_TRACE(c.name);
            FontPart part;
            part.Name = c.fontName;
            part.Size = c.size;
            part.Style = c.style;
            // The expected numbers come from Qt for the same font part, so they hold whichever
            // fonts the machine has.
            const QFontMetrics expected(FontOf(part));
            const TextExtent e = metrics.Measure(text, part, 0);
            EXPECT_EQ(e.Width, expected.horizontalAdvance(text));
            EXPECT_EQ(e.Ascent, expected.ascent());
            EXPECT_EQ(e.Descent, expected.descent());
        }
        // metrics lives on into the second round. It must not keep using a font it remembers from
        // before this call, which the first measurement of that round would do if the last font
        // part were simply taken as still valid.
        ClearKeptDrawing(); // the fonts measured go, as at the application's end
    }
}

TEST(TXAliasList, NamesIgnoreCaseAndStarPrefixes)
{
    TXAliasList list;
    list.SetValue(QStringLiteral("Zähler"), QStringLiteral("3"));
    EXPECT_EQ(list.Value(QStringLiteral("ZÄHLER")), QStringLiteral("3"));
    EXPECT_EQ(list[0].Name, QStringLiteral("ZÄHLER")) << "stored upper-cased";
    EXPECT_EQ(list.Value(QStringLiteral("fehlt"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    list.SetValue(QStringLiteral("Ziel"), QStringLiteral("page.htx"));
    // A lone star does not replace a value but is put in front of it, which gives *page.htx. Where
    // there is no value yet, as for neu below, the star itself is stored.
    list.SetValue(QStringLiteral("ZIEL"), QStringLiteral("*"));
    EXPECT_EQ(list.Value(QStringLiteral("ziel")), QStringLiteral("*page.htx"));
    list.SetValue(QStringLiteral("neu"), QStringLiteral("*"));
    EXPECT_EQ(list.Value(QStringLiteral("neu")), QStringLiteral("*"));
    list.SetValue(QStringLiteral("zähler"), QStringLiteral("4"));
    // The names are ZÄHLER, ZIEL and NEU. Setting zähler again changed the value of the first and
    // added no entry.
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Value(QStringLiteral("Zähler")), QStringLiteral("4"));
    list.SetValue(QStringLiteral("straße"), QStringLiteral("s"));
    EXPECT_FALSE(list.Contains(QStringLiteral("STRASSE"))) << "no ß to SS";
    EXPECT_TRUE(list.Contains(QStringLiteral("STRAßE")));
}

TEST(PageDocument, ConditionsAliasesAndHistory)
{
    PageDocument page;
    page.SetCondition(QStringLiteral("Login"), true);
    page.SetCondition(QStringLiteral("login"), true);
    EXPECT_EQ(page.Bedingung.size(), 1) << "a name once";
    EXPECT_TRUE(page.IsCondition(QStringLiteral("LOGIN")));
    page.SetCondition(QStringLiteral("LOGIN"), false);
    EXPECT_FALSE(page.IsCondition(QStringLiteral("login")));
    // Clearing a condition that is not set has no effect and leaves no entry behind.
    page.SetCondition(QStringLiteral("x"), false);
    EXPECT_TRUE(page.Bedingung.isEmpty());

    // Aliases is null until the first SetAlias and again after ClearPage, so it has to be tested
    // before use.
    EXPECT_FALSE(page.Aliases);
    page.SetAlias(QStringLiteral("#weiter"), QStringLiteral("seite2.htx"));
    ASSERT_TRUE(page.Aliases);
    EXPECT_EQ(page.Aliases->Value(QStringLiteral("#WEITER")), QStringLiteral("seite2.htx"));
    page.SetVariable(QStringLiteral("v"), QStringLiteral("1"));
    page.ClearPage();
    EXPECT_FALSE(page.Aliases) << "aliases go with the page";
    EXPECT_EQ(page.GetVariable(QStringLiteral("V")), QStringLiteral("1")) << "variables stay";

    page.XPath = QStringLiteral("Z:\\k\\");
    page.XFile = QStringLiteral("a.htx");
    // Without an argument the current page is pushed, XPath followed by XFile. The second push of
    // the same page adds nothing. b.htx and B.htx both stay, so history entries are compared with
    // their letter case, unlike conditions and aliases.
    page.PushHistory();
    page.PushHistory();
    page.PushHistory(QStringLiteral("Z:\\k\\b.htx"));
    page.PushHistory(QStringLiteral("Z:\\k\\B.htx"));
    EXPECT_EQ(page.History, (QStringList{"Z:\\k\\a.htx", "Z:\\k\\b.htx", "Z:\\k\\B.htx"}));
}

TEST(SplitList, Items)
{
    // Blanks are trimmed only when the text is split; without a separator it is taken over
    // untouched. A separator at the end leaves an empty last item, and empty text gives one empty
    // item, not an empty list.
    struct Case
    {
        const char *name;
        QString text;
        QStringList items;
    } cases[] = {
        {"semicolon and blank", "a; b; c", {"a", "b", "c"}},
        {"no blank after the separator keeps the next item whole", "a;b;c", {"a", "b", "c"}},
        {"items are trimmed", " a ;  b ; c", {"a", "b", "c"}},
        {"one item stays as it is", " a ", {" a "}},
        {"a separator at the end", "a;", {"a", ""}},
        {"empty", "", {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList list;
        SplitList(c.text, list, QStringLiteral(";"));
        EXPECT_EQ(list, c.items);
    }
}
