/*
 * Feeds short pieces of markup to the page engine and checks what the page-level tags leave
 * behind: colours, waits, variables, aliases, included text and skipped branches. A test usually
 * prepares files, variables or conditions, calls parse(), and then reads fields of t.page or looks
 * up a text run with word(). Setup comes before the parse because the tags resolve names while
 * they are read. Parsing again on the same object starts a new page, which separates state that
 * goes with the page from state that stays, such as variables.
 */
#include "engine/pagedocument.h"
#include "engine/xpage.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/engine/page_support.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// A tag page over a temporary folder, with the scripted message box.
struct FolderPage : ::testing::Test
{
    // Members are destroyed in reverse order, so the page goes first, while the scripted box and
    // the folder still exist. Keep the page last.
    test::TempFolder tmp;
    test::ScriptedUi ui;
    TagPage t;

    FolderPage()
    {
        // Relative names in BACKGROUND, HREF and alias values are looked up in this folder, so a
        // test writes its files there under plain names.
        t.page.XPath = tmp.path();
        t.page.XFile = QStringLiteral("seite.htx");
    }
};

// Encodes a solid red picture as BMP in memory, so that a test can write a real picture file of a
// known size without shipping one.
QByteArray bitmap(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to be declared first and outlive
    // it. Saving needs the buffer opened for writing.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

TEST_F(FolderPage, BodyAttributes)
{
    tmp.write(QStringLiteral("grund.bmp"), bitmap(8, 4));
    // -1 lies outside the range 0 to 0xFFFFFF, so the later comparison also fails if the host is
    // never called.
    int parentColour = -1;
    t.host.onParentColor = [&](int colour) { parentColour = colour; };
    // The variables have to exist before the parse: WAIT replaces $zeit and $ziel, and ONSHOW
    // replaces $start, as the tag is read, and the page stores the results.
    t.page.SetVariable(QStringLiteral("zeit"), QStringLiteral("1500"));
    t.page.SetVariable(QStringLiteral("ziel"), QStringLiteral("weiter.htx"));
    t.page.SetVariable(QStringLiteral("start"), QStringLiteral("intro"));
    t.parse(QStringLiteral(
        "<body bgcolor=#ff0000 text=#00ff00 link=#0000ff gap=#010203 klotz=#040506 kbgr=#070809 "
        "mchan=#0a0b0c mchaus=#0d0e0f background=grund.bmp form=1 wait=\"$zeit,$ziel\" "
        "onshow=\"$start\">"));
    const PageDocument &p = t.page;
    // Markup gives red, green, blue, while the page stores blue in the high byte: #010203 becomes
    // 0x030201. The attributes use different values, so a colour landing in the wrong field or
    // with swapped channels shows up.
    EXPECT_EQ(p.ColorBGR, 0x0000FF);
    EXPECT_EQ(p.ColorTXT, 0x00FF00);
    EXPECT_EQ(p.LinkColor, 0xFF0000);
    EXPECT_EQ(p.GapColor, 0x030201);
    EXPECT_EQ(p.KlotzColor, 0x060504);
    EXPECT_EQ(p.SlotColor, 0x090807);
    EXPECT_EQ(p.McAn, 0x0C0B0A);
    EXPECT_EQ(p.McAus, 0x0F0E0D);
    // Width and height differ so that swapping them would fail. A size of 8 by 4 also proves that
    // the file was found in the folder and decoded.
    EXPECT_EQ(p.Background.size(), QSize(8, 4));
    EXPECT_EQ(parentColour, 0x0000FF) << "FORM: the parent takes the page's background colour";
    EXPECT_EQ(p.WaitInterval, 1500);
    EXPECT_EQ(p.WaitTarget, QStringLiteral("weiter.htx"));
    EXPECT_EQ(p.OnShowAction, QStringLiteral("intro"));
    EXPECT_TRUE(ui.messages().isEmpty());

    // p is a reference to the same document, so the checks below read the state after this second
    // parse.
    t.parse(QStringLiteral("<body>"));
    EXPECT_EQ(p.ColorBGR, 0xFFFFFF) << "a new page starts from the default colours";
    EXPECT_EQ(p.WaitInterval, 0) << "leaving the page cancels its jump";
    EXPECT_TRUE(p.WaitTarget.isEmpty());
    EXPECT_TRUE(p.Background.isNull());
}

// A wait takes effect when the milliseconds are a number above zero and the target is not empty
// once variables are replaced. With $fehlt unset the target becomes empty, so "2000,$fehlt" leaves
// the interval at 0.
TEST_F(FolderPage, BodyWaitAndBackgroundThatDoNotApply)
{
    struct Case
    {
        const char *name;
        QString body;
        int interval;
    } cases[] = {
        {"milliseconds and a target", "wait=\"2000,s.htx\"", 2000},
        {"milliseconds that are no number", "wait=\"bald,s.htx\"", 0},
        {"no target", "wait=\"2000\"", 0},
        {"an empty target", "wait=\"2000,\"", 0},
        {"zero milliseconds", "wait=\"0,s.htx\"", 0},
        {"an unset variable as the target", "wait=\"2000,$fehlt\"", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one page. The first sets 2000 and the rest expect 0, so an interval
        // surviving from the row before would be noticed too.
        t.parse(QStringLiteral("<body ") + c.body + u'>');
        EXPECT_EQ(t.page.WaitInterval, c.interval);
    }
    // BGCOLOR stands behind the missing picture on purpose. The default is 0xFFFFFF, so a value of
    // 0 can come from nowhere but the attribute read after the failure.
    t.parse(QStringLiteral("<body background=fehlt.bmp bgcolor=#000000>"));
    EXPECT_TRUE(t.page.Background.isNull());
    EXPECT_EQ(t.page.ColorBGR, 0) << "the attributes after it are read";
    EXPECT_TRUE(ui.messages().isEmpty()) << "a missing background picture is no message";
}

// COLORS stores name and value pairs that a later FONT COLOR looks up. A value may itself be a
// name: blau leads to himmel, himmel to #0080ff, and the run gets 0xFF8000.
TEST(ColorsTag, NamedColours)
{
    struct Case
    {
        const char *name;
        QString markup; // the run x is checked
        int color;
    } cases[] = {
        {"a name", "<colors himmel=#0080ff><font color=himmel>x", 0xFF8000},
        {"names refer to names", "<colors himmel=#0080ff blau=himmel><font color=blau>x", 0xFF8000},
        {"names are lower-cased", "<colors Rot=#ff0000><font color=ROT>x", 0x0000FF},
        {"a later definition replaces the earlier", "<colors a=#ff0000><colors a=#00ff00><font color=a>x",
         0x00FF00},
        {"the last value runs to the end of the tag", "<colors a=#00ff00  ><font color=a>x", 0x00FF00},
        {"an undefined name is white", "<colors a=#000000><font color=b>x", 0xFFFFFF},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new page per row keeps the definitions of one row out of the next. That matters for
        // the undefined name, which has to end up white and not pick up an earlier colour.
        TagPage t;
        t.parse(c.markup);
        EXPECT_EQ(t.word(QStringLiteral("x")).Format.Font.Color, c.color);
    }

    TagPage t;
    t.parse(QStringLiteral("<colors a=#ff0000><colors a=#00ff00 b=#0000ff>"));
    // The entry for a keeps its place in front of b and its text changes from #ff0000 to #00ff00.
    // Appending instead would leave two entries for the same name.
    EXPECT_EQ(t.page.NamedColors, (QStringList{"a=#00ff00", "b=#0000ff"})) << "redefined in place";
    t.parse(QString());
    EXPECT_TRUE(t.page.NamedColors.isEmpty()) << "named colours go with the page";
}

// DEFINE reads pairs of the form $name="value" from left to right. At $b=2 the quotes are missing,
// so a keeps "1" while b and c stay unset. A pair without a name is skipped and reading goes on
// with the next one.
TEST(DefineTag, Variables)
{
    struct Case
    {
        const char *name;
        // Braces stand for angle brackets inside a value, and single quotes become double quotes
        // along with them. A value without braces keeps its single quotes, as "it's" shows.
        QString markup;
        QList<QPair<QString, QString>> variables; // after the tag; an empty value: not set
    } cases[] = {
        {"pairs", "<define $x=\"abc\" $y = \"zwei Wörter\">", {{"x", "abc"}, {"y", "zwei Wörter"}}},
        {"markup written with braces",
         "<define $m=\"{font color='#ff0000'}rot{/font}\">",
         {{"m", "<font color=\"#ff0000\">rot</font>"}}},
        {"quotes stay without braces", "<define $q=\"it's\">", {{"q", "it's"}}},
        {"a broken pair ends the tag", "<define $a=\"1\" $b=2 $c=\"3\">", {{"a", "1"}, {"b", ""}, {"c", ""}}},
        {"an empty name is no variable", "<define $=\"leer\" $d=\"4\">", {{"d", "4"}}},
        {"* puts a star in front of the old value", "<define $ziel=\"*\">", {{"ziel", "*seite.htx"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // The star row needs an old value to extend: "*" turns "seite.htx" into "*seite.htx". The
        // other rows don't use this variable.
        t.page.SetVariable(QStringLiteral("ziel"), QStringLiteral("seite.htx"));
        t.parse(c.markup);
        // GetVariable() gives an empty string for a name that is not set, which is why the table
        // can express "not set" as an empty value.
        for (const auto &[name, value] : c.variables)
            EXPECT_EQ(t.page.GetVariable(name), value) << name.toStdString();
        EXPECT_FALSE(t.page.Variables.Contains(QString())) << "no variable without a name";
    }
}

TEST(DefineTag, MarkupInAVariableShowsFormatted)
{
    TagPage t;
    t.parse(QStringLiteral("<define $f=\"{b}fett{/b}\">"));
    // The variable is defined on one page and used on the next. Its value is parsed as markup at
    // this place, and the closing tag inside it ends the bold, so "nach" is plain again.
    t.parse(QStringLiteral("vor $[f] nach"));
    EXPECT_EQ(t.words(), (QStringList{"vor", "fett", "nach"})) << "variables outlive the page";
    EXPECT_EQ(t.word(QStringLiteral("fett")).Format.Font.Style, fsBold);
    EXPECT_EQ(t.word(QStringLiteral("nach")).Format.Font.Style, 0);
}

TEST_F(FolderPage, AliasTag)
{
    tmp.write(QStringLiteral("kap09.htx"), "x");
    tmp.write(QStringLiteral("kap10.htx"), "x");
    // The + in the last alias is worked out from the current file name, so the name must be set
    // before the parse. From kap09.htx it leads to kap10.htx, which exists in the folder.
    t.page.XFile = QStringLiteral("kap09.htx");
    t.parse(QStringLiteral(
        "<alias #weiter=\"seite2.htx\" #Zurueck = \"*s1.htx\" #=\"nichts\" #vor=\"!+@Weiter\">"));
    // Aliases is a pointer that is null while the page has none, so the test must stop here before
    // the lines below dereference it.
    ASSERT_TRUE(t.page.Aliases);
    // Lookups ignore case in both directions: #WEITER finds #weiter, and #zurueck finds #Zurueck.
    // A leading star is stored as written.
    EXPECT_EQ(t.page.Aliases->Value(QStringLiteral("#WEITER")), QStringLiteral("seite2.htx"));
    EXPECT_EQ(t.page.Aliases->Value(QStringLiteral("#zurueck")), QStringLiteral("*s1.htx"));
    EXPECT_FALSE(t.page.Aliases->Contains(QStringLiteral("#"))) << "the name # alone is no alias";
    // The result is a full path, and the @Weiter part is carried over behind the file name.
    EXPECT_EQ(t.page.Aliases->Value(QStringLiteral("#vor")), tmp.path(QStringLiteral("kap10.htx@Weiter")));
    EXPECT_TRUE(t.page.IsCondition(QStringLiteral("next")));

    t.parse(QString());
    EXPECT_FALSE(t.page.Aliases) << "aliases go with the page";
}

TEST_F(FolderPage, IncludeParsesTheFileHere)
{
    tmp.write(QStringLiteral("teil.inc"), "eins <i>zwei");
    // This file holds compressed data, so the word can appear on the page just when the include
    // unpacks it before parsing.
    tmp.write(QStringLiteral("gepackt.htx"), zlib::deflate("gepackt", 9));
    t.parse(QStringLiteral("<b>vor <include href=\"teil.inc\"> nach <include HREF=\"gepackt.htx\">"));
    EXPECT_EQ(t.words(), (QStringList{"vor", "eins", "zwei", "nach", "gepackt"}));
    EXPECT_EQ(t.word(QStringLiteral("eins")).Format.Font.Style, fsBold)
        << "the text before the included file's first tag keeps the format";
    EXPECT_EQ(t.word(QStringLiteral("zwei")).Format.Font.Style, fsItalic)
        << "from its first tag on it starts from the default format";
    EXPECT_EQ(t.word(QStringLiteral("nach")).Format.Font.Style, fsItalic)
        << "the format at its end goes on in the page";
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(FolderPage, IncludeMessages)
{
    // The tag <x-> has no number and would end the build with an exception if it stood in the page
    // itself. Inside an include it becomes a message instead.
    tmp.write(QStringLiteral("kaputt.inc"), "a <x-> b");
    struct Case
    {
        const char *name;
        QString tag;
        QString message;
        int flags;
    } cases[] = {
        {"a missing file", "<include href=\"fehlt.htx\">",
         QStringLiteral("INCLUDE-Datei wurde nicht gefunden %1!!!")
             .arg(path::display(tmp.path(QStringLiteral("fehlt.htx")))),
         MB_ICONSTOP},
        {"an error in the included file", "<include href=\"kaputt.inc\">", "Fehler bei INCLUDE!!!",
         MB_ICONINFORMATION},
        {"no HREF", "<include datei=\"teil.inc\">", "Fehler bei INCLUDE <2>!!!", MB_ICONINFORMATION},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, messages of earlier rows would add up and the count of one below would
        // fail from the second row on.
        ui.clear();
        t.parse(QStringLiteral("vor ") + c.tag + QStringLiteral(" nach"));
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_EQ(ui.messages()[0].text, c.message);
        EXPECT_EQ(ui.messages()[0].flags, c.flags);
        // The last word is compared because the included file can contribute words of its own
        // before its error.
        EXPECT_EQ(t.words().last(), QStringLiteral("nach")) << "the page goes on";
    }
}

// A file that includes itself has to end in IncludeLimitError, which leaves parse() instead of
// turning into a message like other include errors. Depth alone is not enough of a limit: with two
// includes per file, ten levels already mean 1023 parses.
TEST_F(FolderPage, PagesThatIncludeThemselvesAreNotBuilt)
{
    struct Case
    {
        const char *name;
        QByteArray file;
    } cases[] = {
        {"once per level: the depth ends", "a <include href=\"selbst.inc\">"},
        {"twice per level (2^n parses): the number of includes ends",
         "a <include href=\"selbst.inc\"><include href=\"selbst.inc\">"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        tmp.write(QStringLiteral("selbst.inc"), c.file);
        EXPECT_THROW(t.parse(QStringLiteral("<include href=\"selbst.inc\"> Ende")), IncludeLimitError)
            << "the page's error, shown once by the page control";
        EXPECT_TRUE(ui.messages().isEmpty()) << "no message per include";
        // A pass through the file adds at most the one word "a", so the number of words bounds the
        // number of files parsed.
        EXPECT_LE(t.words().size(), PageDocument::kMaxIncludes + 1);
    }
}

// A condition is judged by its first character: $ asks a variable, ? the host, # an alias or the
// exercise state, and anything else a named condition. Note the reversed sense of $x=abc, which
// shows the block when the values differ, ignoring case.
TEST(Conditions, IfElse)
{
    struct Case
    {
        const char *name;
        QString condition;
        // Runs after the page is cleared and before the markup is parsed, so it can set page state
        // that a new page would drop.
        std::function<void(TagPage &)> setUp;
        QStringList words;
    } cases[] = {
        {"a set condition",
         "next",
         [](TagPage &t) { t.page.SetCondition(QStringLiteral("next"), true); },
         {"ja", "immer"}},
        {"conditions ignore case",
         "NEXT",
         [](TagPage &t) { t.page.SetCondition(QStringLiteral("next"), true); },
         {"ja", "immer"}},
        {"a condition not set", "next", [](TagPage &) {}, {"nein", "immer"}},
        {"a variable with a value", "$x", [](TagPage &t) { t.page.SetVariable("x", "1"); }, {"ja", "immer"}},
        {"an empty variable", "$x", [](TagPage &t) { t.page.SetVariable("x", ""); }, {"nein", "immer"}},
        {"a variable not set", "$x", [](TagPage &) {}, {"nein", "immer"}},
        {"$x=abc while x holds ABC hides",
         "$x=abc",
         [](TagPage &t) { t.page.SetVariable("x", "ABC"); },
         {"nein", "immer"}},
        {"$x=abc while x holds another value shows",
         "$x=abc",
         [](TagPage &t) { t.page.SetVariable("x", "xyz"); },
         {"ja", "immer"}},
        {"the host answers +",
         "?frage",
         [](TagPage &t) { t.host.onSpecialCode = [](QString &c) { c = c == "frage" ? "+" : "-"; }; },
         {"ja", "immer"}},
        {"the host answers something else",
         "?frage",
         [](TagPage &t) { t.host.onSpecialCode = [](QString &) {}; },
         {"nein", "immer"}},
        {"no host to answer", "?frage", [](TagPage &) {}, {"nein", "immer"}},
        {"#ex while an exercise item is built",
         "#ex",
         [](TagPage &t) { t.page.ExerciseItemShown = true; },
         {"ja", "immer"}},
        {"#ex on any other page", "#ex", [](TagPage &) {}, {"nein", "immer"}},
        {"an alias with a value",
         "#weiter",
         [](TagPage &t) { t.page.SetAlias("#weiter", "s.htx"); },
         {"ja", "immer"}},
        {"an empty alias", "#weiter", [](TagPage &t) { t.page.SetAlias("#weiter", ""); }, {"nein", "immer"}},
        {"no alias list", "#weiter", [](TagPage &) {}, {"nein", "immer"}},
        {"an empty condition does nothing", "", [](TagPage &) {}, {"ja", "nein", "immer"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        t.page.ClearPage(); // the alias list goes with the page: set up after clearing
        c.setUp(t);
        QString text = QStringLiteral("<if ") + c.condition + QStringLiteral(">ja<else>nein</if> immer");
        // ParseMarkup() is called directly because parse() would begin a new page and discard the
        // aliases from setUp. The closing zero character is therefore added by hand.
        text.append(QChar(0));
        t.page.ParseMarkup(text, true);
        EXPECT_EQ(t.words(), c.words);
    }
}

// There is one skipping state and no stack. After a false IF, further IF tags are passed over
// until ELSE or /IF, so in the first row the single /IF ends the skipping and C appears.
TEST(Conditions, NoNestingAndNoTagsWhileSkipping)
{
    struct Case
    {
        const char *name;
        // In the row with two ELSE tags, the first hides B because da is set; the second tests da
        // again, finds it true and shows C.
        QString markup;
        QStringList words;
    } cases[] = {
        {"a true IF after a false one is ignored", "<if fehlt>A<if da>B</if>C", {"C"}},
        {"ELSE between them", "<if fehlt>A<else>B<if da>C</if>D", {"B", "C", "D"}},
        {"two blocks each closed", "<if fehlt>A</if><if da>B</if>C", {"B", "C"}},
        {"a second ELSE tests the name again", "<if da>A<else>B<else>C</if>", {"A", "C"}},
        {"tags are ignored while skipping", "<if fehlt><b></if>x", {"x"}},
        {"/IF without IF", "a</if>b", {"a", "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // Conditions survive the start of a new page, unlike aliases, so this can be set before
        // parse().
        t.page.SetCondition(QStringLiteral("da"), true);
        t.parse(c.markup);
        EXPECT_EQ(t.words(), c.words);
        // The guard is needed because a failed EXPECT does not stop the test, and last() on an
        // empty list is not allowed.
        if (!t.words().isEmpty()) {
            EXPECT_EQ(t.word(t.words().last()).Format.Font.Style, 0);
        }
    }
}

// The title text goes to Title and not to the runs. The hidden word must turn up in neither of
// them.
TEST(Conditions, IfEndsTheTitle)
{
    TagPage t;
    t.parse(QStringLiteral("<title>Titel</title><if fehlt>versteckt</if>sichtbar"));
    EXPECT_EQ(t.page.Title, QStringLiteral("Titel"));
    EXPECT_EQ(t.words(), QStringList{"sichtbar"});
}

// Uses the real page control instead of the test page, so the colour passes through an actual
// parent widget.
TEST(BodyTag, FormColoursTheParentOfThePageControl)
{
    test::ScriptedUi ui;
    QWidget form;
    // The form owns the page through Qt's parent relation and deletes it, so there is no delete
    // here.
    auto *page = new TXPage(&form);
    page->resize(800, 572);
    page->ShowText(QStringLiteral("<body bgcolor=#ff8000 form=1>Text"));
    // QColor takes red, green, blue, so the engine's blue-first value has to be converted back on
    // the way to the palette.
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(0xFF, 0x80, 0x00));
    // Inside another widget, Qt paints the form's window colour just when this property is on, so
    // the palette alone would not be enough.
    EXPECT_TRUE(form.autoFillBackground());
    EXPECT_TRUE(ui.messages().isEmpty());
}
