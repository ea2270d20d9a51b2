/*
 * Parses small pieces of page markup with exercise tags and checks the fields, blocks, sentences,
 * buttons, links and runs that the parse leaves in the page. Most tests build a fresh TagPage, set
 * what the tag depends on, such as page width, variables, conditions or text metrics, call parse
 * and then read the page's exercise lists. A run points back to its exercise, link or box by an
 * index in its format, with -1 for none. Widgets come from the host's factory, whose counter shows
 * whether one was made anew or kept.
 */
#include "engine/font.h"
#include "engine/pagedocument.h"
#include "engine/xrichedit.h"
#include "platform/errors.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// The lists belong to the page, so the reference is good only while t lives.
ExerciseLists &lists(TagPage &t)
{
    return *t.page.OwnExercises;
}

// Gives the texts in list order, so a comparison checks the order of the blocks as well as their
// number.
QStringList blockTexts(const tDragAufgabenListe &drag)
{
    QStringList out;
    for (const tDragKlotz &b : drag.Blocks)
        out << b.Text;
    return out;
}

} // namespace

TEST(ExerciseTags, GapMakesAnAnswerField)
{
    // LSG is split at its first semicolon only, so everything behind it stays one string, as in
    // "la maison;une maison". A blank after that semicolon is dropped but one before it is kept:
    // "a ; b" gives "a " and "b".
    struct Case
    {
        const char *name;
        QString markup;
        QStringList answers;
        QString hilfe;
        QString hint;
        QString command;
        bool border;
    } cases[] = {
        {"answers, help and the default hint",
         R"(<A GAP LSG="maison; la maison;une maison" HELP="m...n">maison</A>)",
         {"maison", "la maison;une maison"},
         "m...n",
         "Hilfe mit F12!",
         "",
         true},
        {"a hint and a reaction anywhere further on",
         R"(<A GAP LSG="chat" HELP="c__t" REACTION="vokabel" TIP="Ein Tier">chat</A>)",
         {"chat"},
         "c__t",
         "Ein Tier",
         "vokabel",
         true},
        {"no border",
         R"(<A GAP LSG="chat" HELP="c" NOBORDER>chat</A>)",
         {"chat"},
         "c",
         "Hilfe mit F12!",
         "",
         false},
        {"no border after the hint",
         R"(<A GAP LSG="chat" HELP="c" TIP="t" NOBORDER>chat</A>)",
         {"chat"},
         "c",
         "t",
         "",
         false},
        {"the answers are not trimmed",
         R"(<A GAP LSG="a ; b" HELP="">x</A>)",
         {"a ", "b"},
         "",
         "Hilfe mit F12!",
         "",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // The body tag goes first because it sets the gap colour that the run is checked for.
        // Colours are stored with red in the lowest byte, so #ffff00 becomes 0x00FFFF.
        t.parse(QStringLiteral("<BODY GAP=#ffff00>") + c.markup);
        ASSERT_EQ(lists(t).Tipp.Count(), 1);
        const TXRichEdit &edit = lists(t).Field(0);
        EXPECT_EQ(edit.Lsg(), c.answers);
        EXPECT_EQ(edit.Hilfe(), c.hilfe);
        EXPECT_EQ(edit.Hint, c.hint);
        EXPECT_TRUE(edit.ShowHint);
        EXPECT_EQ(edit.Command, c.command);
        EXPECT_EQ(edit.Border, c.border);
        EXPECT_FALSE(edit.Visible()) << "hidden until the page is drawn";
        EXPECT_EQ(t.host.factory.created, 1) << "the widget comes from the host";
        // The gap's text is one run, blanks included, in the gap colour.
        ASSERT_EQ(t.words().size(), 1);
        const TXText &run = t.page.Runs[0];
        EXPECT_EQ(run.Format.ExerciseIndex, 0);
        EXPECT_GE(run.Format.LinkIndex, 0);
        EXPECT_EQ(run.Format.Font.Color, 0x00FFFF);
        EXPECT_EQ(t.page.LinkKind, 2);
    }
}

TEST(ExerciseTags, GapTextIsOneRunAndTheLinkEndsWithIt)
{
    TagPage t;
    t.parse(R"(Er <A GAP LSG="la maison" HELP="*">la maison</A> sieht)");
    // Ordinary text is cut into words, but the gap's two words stay together because the field
    // takes the place of the whole run. The word after the closing tag must carry neither index,
    // or it would count as part of the gap.
    EXPECT_EQ(t.words(), (QStringList{"Er", "la maison", "sieht"}));
    EXPECT_EQ(t.word(QStringLiteral("sieht")).Format.ExerciseIndex, -1);
    EXPECT_EQ(t.word(QStringLiteral("sieht")).Format.LinkIndex, -1);
}

TEST(ExerciseTags, GapWithoutAnswersMakesNothing)
{
    TagPage t;
    // Without LSG there is nothing to check an answer against, so no field is made and the text
    // stays in the page as an ordinary run.
    t.parse(R"(<A GAP HELP="x">chat</A>)");
    EXPECT_EQ(lists(t).Tipp.Count(), 0);
    EXPECT_EQ(t.page.Runs[0].Format.ExerciseIndex, -1);
}

TEST(ExerciseTags, DragHolesCountFrom255)
{
    TagPage t;
    // Holes and answer fields share the ExerciseIndex of a run, and the range tells them apart:
    // hole n gets 255 + n, here 255 and 256, while the gap behind them still gets 0 as the first
    // entry of its own list.
    t.parse(R"(<A DRAG>Baum</A> und <A DRAG>alte Haus</A><A GAP LSG="x" HELP="">y</A>)");
    EXPECT_EQ(lists(t).Drag.Holes.size(), 2u);
    EXPECT_EQ(t.word(QStringLiteral("Baum")).Format.ExerciseIndex, 255);
    EXPECT_EQ(t.word(QStringLiteral("alte Haus")).Format.ExerciseIndex, 256);
    EXPECT_EQ(t.word(QStringLiteral("y")).Format.ExerciseIndex, 0);
    EXPECT_EQ(lists(t).Drag.BlockCount(), 0) << "the blocks come with the holes' places";
}

TEST(ExerciseTags, Klotz)
{
    // Columns come from NR, and a count of 5 or 6 also narrows the blocks to 100 or 80; a WIDTH
    // written after it overrides that. In COORDS the third number is the width of the whole area,
    // not of a block: 50 + 600 gives the right edge 650 and the blocks stay 120 wide. The empty
    // piece in "Hund/Katze//Maus" makes no block.
    struct Case
    {
        const char *name;
        QString markup;
        QStringList blocks;
        int columns;
        int width;
        int left;
        int right;
        int top;
    } cases[] = {
        {"the defaults", "<KLOTZ>", {}, 4, 120, -1, -1, 350},
        {"wrong blocks",
         R"(<KLOTZ FALSCH="Hund/Katze//Maus">)",
         {"Hund", "Katze", "Maus"},
         4,
         120,
         -1,
         -1,
         350},
        {"NR=5 without WIDTH gives 100", "<KLOTZ NR=5>", {}, 5, 100, -1, -1, 350},
        {"NR=6 gives 80", "<KLOTZ NR=6>", {}, 6, 80, -1, -1, 350},
        {"NR=3 keeps the width", "<KLOTZ NR=3>", {}, 3, 120, -1, -1, 350},
        {"WIDTH after NR wins", "<KLOTZ NR=5 WIDTH=90>", {}, 5, 90, -1, -1, 350},
        {"Y, LEFT, RIGHT", "<KLOTZ Y=200 LEFT=40 RIGHT=700>", {}, 4, 120, 40, 700, 200},
        {"RIGHT defaults to the page width less LEFT", "<KLOTZ LEFT=100 RIGHT>", {}, 4, 120, 100, 700, 350},
        {"COORDS: left, top and width", "<KLOTZ COORDS=50,120,600>", {}, 4, 120, 50, 650, 120},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // Must be set before the parse, since RIGHT without a value is worked out from it: 800
        // less the LEFT of 100 gives 700.
        t.page.Width = 800;
        t.parse(c.markup);
        const tDragAufgabenListe &drag = lists(t).Drag;
        EXPECT_EQ(blockTexts(drag), c.blocks);
        // Blocks from FALSCH fit no hole, which the key -1 stands for.
        for (const tDragKlotz &b : drag.Blocks)
            EXPECT_EQ(b.Key, -1);
        EXPECT_EQ(drag.Columns, c.columns);
        EXPECT_EQ(drag.BlockWidth, c.width);
        EXPECT_EQ(drag.Left, c.left);
        EXPECT_EQ(drag.Right, c.right);
        EXPECT_EQ(t.page.DragAreaTop, c.top);
    }
    TagPage t;
    t.parse("<KLOTZ Y=10 NR=6 LEFT=5>");
    // Each value differs from its default before the call, 10 against 350, 6 against 4 and 5
    // against -1, so a setting that survived would show.
    t.page.ClearPage();
    EXPECT_EQ(t.page.DragAreaTop, 350) << "a new page starts with the defaults";
    EXPECT_EQ(lists(t).Drag.Columns, 4);
    EXPECT_EQ(lists(t).Drag.Left, -1);
}

TEST(ExerciseTags, Satz)
{
    TagPage t;
    t.parse(R"(<B><SATZ TEILE="Je/suis/content" COORDS=40,300,500,30></B>)");
    ASSERT_EQ(lists(t).Satzbau.Count(), 1);
    const tSatzteilListe &sentence = *lists(t).Satzbau.Sentences[0];
    // The parts are split at the slashes and joined with single blanks to make the solution.
    EXPECT_EQ(sentence.Solution, QStringLiteral("Je suis content"));
    EXPECT_EQ(sentence.Rect.Left, 40);
    // The rectangle keeps edges, not sizes: top 300 plus height 30 gives the bottom 330.
    EXPECT_EQ(sentence.Rect.Bottom, 330);
    EXPECT_EQ(t.page.Slots.Emphasis.Style, fsBold) << "the parts are drawn in the font of the tag";

    struct Case
    {
        const char *name;
        QString markup;
    } none[] = {
        {"no parts", R"(<SATZ TEILE="" COORDS=40,300,500,30>)"},
        {"left edge 0", R"(<SATZ TEILE="a/b" COORDS=0,300,500,30>)"},
        {"no coordinates", R"(<SATZ TEILE="a/b">)"},
    };
    // A sentence is made only when it has parts and a place. A left edge of 0 counts as having no
    // place, so an otherwise complete tag makes nothing.
    for (const Case &c : none) {
        SCOPED_TRACE(c.name);
        TagPage n;
        n.parse(c.markup);
        EXPECT_EQ(lists(n).Satzbau.Count(), 0);
    }
}

TEST(ExerciseTags, MultipleChoiceCells)
{
    // The choices are shuffled. The seed makes the run repeatable, but the checks below don't rely
    // on a certain order: they compare a sorted copy and look up each choice where it ended up.
    qor::test::SeededRandom random(7);
    TagPage t;
    t.parse(
        R"(<MULTIPLE COORDS=100,50,150,30 DIM=2,3 TXT="chien|chat|vache|cheval|mouton" REACTION=vokabel>)");
    ASSERT_EQ(t.page.MultipleChoices.size(), 5);
    EXPECT_EQ(t.page.MultipleRight, QStringLiteral("chien")) << "the first of TXT is right";
    QStringList sorted = t.page.MultipleChoices;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{"chat", "cheval", "chien", "mouton", "vache"}));
    EXPECT_EQ(t.page.MultipleReaction, QStringLiteral("vokabel"));

    // Six cells, three columns of two; links in the first five, numbered as their keys.
    const auto boxes = t.runsOf(rkBox);
    ASSERT_EQ(boxes.size(), 6u);
    const QPoint expected[] = {{100, 50}, {100, 80}, {250, 50}, {250, 80}, {400, 50}, {400, 80}};
    // DIM gives rows, then columns, and the cells are filled downwards. Cell 3 is in column 3 / 2
    // = 1 and row 3 % 2 = 1, so it starts at 100 + 150 and 50 + 30. The sixth cell gets a box
    // although there are only five choices.
    for (int i = 0; i < 6; ++i) {
        const TBox &box = t.page.Boxes[boxes[i]->Format.BoxIndex];
        EXPECT_EQ(QPoint(box.Left, box.Top), expected[i]) << i;
        EXPECT_EQ(box.Width, 150);
        EXPECT_EQ(box.Height, 30);
    }
    QStringList links = t.page.Links.Names;
    for (int i = 0; i < 5; ++i) {
        const QString choice = t.page.MultipleChoices[i];
        // The right choice has a plus and only its number, a wrong one a minus and its own text in
        // brackets. If "chien" lands third, its link is §mchx+@3 and key 3 leads to the same link,
        // so mouse and keyboard give the same answer.
        const QString link = choice == QLatin1String("chien")
                                 ? QStringLiteral("§mchx+@%1").arg(i + 1)
                                 : QStringLiteral("§mchx-[%1]@%2").arg(choice).arg(i + 1);
        EXPECT_TRUE(links.contains(link)) << link.toStdString();
        EXPECT_EQ(t.page.Keys->Value(QString::number(i + 1)), link);
        EXPECT_TRUE(t.words().contains(choice));
    }
    EXPECT_EQ(links.size(), 5);
}

TEST(ExerciseTags, MultipleChoiceShowsItsSolutionInTheSameOrder)
{
    qor::test::SeededRandom random(3);
    TagPage t;
    FixedTextMetrics metrics;
    // Set before the parse, because the frame is placed by the measured width of the text.
    t.page.Metrics = &metrics;
    t.parse(R"(<MULTIPLE COORDS=100,50,150,30 DIM=3,1 TXT="oui|non|peut-être">)");
    const QStringList order = t.page.MultipleChoices;
    // Both flags have to be set before the second parse. The other texts in that markup prove that
    // the choices are kept and not read again: a, b and c must not appear.
    t.page.MultipleAnswerShown = true;
    t.page.ExerciseItemShown = true; // the item is built again: its choices stay
    t.parse(R"(<MULTIPLE COORDS=100,50,150,30 DIM=3,1 TXT="a|b|c">)");
    t.page.ExerciseItemShown = false;
    EXPECT_EQ(t.page.MultipleChoices, order);
    EXPECT_EQ(t.page.MultipleRight, QStringLiteral("oui"));
    EXPECT_TRUE(t.page.Links.Names.isEmpty()) << "nothing to click any more";
    EXPECT_EQ(t.words(), order) << "the choices as plain text, in their order";
    const int right = int(order.indexOf(QStringLiteral("oui")));
    EXPECT_TRUE(t.word(QStringLiteral("oui")).Format.Font.Style & fsUnderline);
    // Three cells and a magenta frame around the right choice, centred in its cell on its first
    // line, a few pixels wider and higher than the text.
    const auto boxes = t.runsOf(rkBox);
    ASSERT_EQ(boxes.size(), 4u);
    // The frame's run follows the box of its own cell, so it stands one place after that cell's
    // index: with the right choice in row 0 it is boxes[1], in row 2 it is boxes[3].
    const TBox &frame = t.page.Boxes[boxes[right + 1]->Format.BoxIndex];
    const TextExtent text =
        metrics.Measure(QStringLiteral("oui"), t.word(QStringLiteral("oui")).Format.Font, 0);
    ASSERT_EQ(text.Width, 24);
    // With a text 24 wide in a cell of 150, the text starts at 100 + 63 and the frame 4 pixels
    // before it, at 159, with a width of 32. DIM=3,1 is a single column, so only the top depends
    // on the row.
    EXPECT_EQ(QRect(frame.Left, frame.Top, frame.Width, frame.Height),
              QRect(100 + (150 - 24) / 2 - 4, 50 + 30 * right - 2, 24 + 8, text.Height + 4));
    EXPECT_EQ(frame.BorderColor, 0xFF00FF);
    EXPECT_EQ(frame.BorderWidth, 2);
    EXPECT_FALSE(frame.Filled) << "the choice stays readable inside";
}

TEST(ExerciseTags, MultipleChoiceReactionStaysForLaterQuestions)
{
    TagPage t;
    t.parse(R"(<MULTIPLE COORDS=1,1,10,10 TXT="a" REACTION=verb>)");
    // The second tag has no REACTION and takes over "verb" from the first, while its choices
    // replace the earlier ones.
    t.parse(R"(<MULTIPLE COORDS=1,1,10,10 TXT="b">)");
    EXPECT_EQ(t.page.MultipleReaction, QStringLiteral("verb"));
    EXPECT_EQ(t.page.MultipleChoices, QStringList{"b"});
}

TEST(ExerciseTags, MultipleChoiceDimensionsThatAreNoNumbersEndThePageBuild)
{
    // DIM needs two numbers: a letter, a missing second value and an empty second value all raise
    // the error out of parse.
    for (const char *markup : {"<MULTIPLE DIM=x,2>", "<MULTIPLE DIM=2>", "<MULTIPLE DIM=2,>"}) {
        SCOPED_TRACE(markup);
        TagPage t;
        EXPECT_THROW(t.parse(QString::fromLatin1(markup)), qor::FormatError);
    }
    TagPage t;
    // The product of the two numbers is 10,000,000,000, more than an int holds, so the limit has
    // to work without multiplying them as ints. A dimension of 0 is no error and gives no cells.
    t.parse(R"(<MULTIPLE COORDS=1,1,10,10 DIM=100000,100000 TXT="a">)");
    EXPECT_LE(t.runsOf(rkBox).size(), 1000u) << "a grid a page can show";
    TagPage zero;
    zero.parse(R"(<MULTIPLE COORDS=1,1,10,10 DIM=0,3 TXT="a">)");
    EXPECT_TRUE(zero.runsOf(rkBox).empty());
}

TEST(ExerciseTags, CheckBox)
{
    // COORDS holds the size of the box and the gap to its text here, not a position. The box
    // starts checked if the tag says CHECKED or if a condition of its name is set.
    struct Case
    {
        const char *name;
        QString markup;
        bool condition;
        bool checked;
    } cases[] = {
        {"unchecked", R"(<CHECKBOX COORDS=12,4 NAME="mute">)", false, false},
        {"CHECKED", R"(<CHECKBOX COORDS=12,4 NAME="mute" CHECKED>)", false, true},
        {"a condition of its name", R"(<CHECKBOX COORDS=12,4 NAME="mute">)", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        // Set before the parse, which reads it. The condition is written in capitals and the box
        // in small letters, so the match must ignore case.
        if (c.condition)
            t.page.SetCondition(QStringLiteral("MUTE"), true);
        t.parse(c.markup + QStringLiteral("Ton aus"));
        ASSERT_TRUE(t.page.CheckBoxes);
        ASSERT_EQ(t.page.CheckBoxes->Count(), 1);
        const TCheckBox &box = (*t.page.CheckBoxes)[0];
        EXPECT_EQ(box.Name, QStringLiteral("mute"));
        EXPECT_EQ(box.Width, 12);
        EXPECT_EQ(box.Height, 12);
        EXPECT_EQ(box.Checked, c.checked);
        const auto runs = t.runsOf(rkCheckBox);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0]->Format.CheckSize, 12);
        EXPECT_EQ(runs[0]->Format.CheckGap, 4);
        EXPECT_EQ(t.page.Links.Names[runs[0]->Format.LinkIndex], QStringLiteral("+mute"));
        // The text after the box shows in the link colour, without the link.
        EXPECT_EQ(t.word(QStringLiteral("Ton")).Format.Font.Color, kPageLinkColor);
        EXPECT_EQ(t.word(QStringLiteral("Ton")).Format.LinkIndex, -1);
    }
}

TEST(ExerciseTags, Input)
{
    // Only a VALUE with text overwrites the variable. An empty or absent one leaves "Bob" in place
    // and the field shows it, so coming back to a page doesn't lose what was typed.
    struct Case
    {
        const char *name;
        QString markup;
        QString before; // the variable before the page
        QString variable;
        QString text;
    } cases[] = {
        {"VALUE sets the variable", R"(<INPUT COORDS=40,170,250 NAME="name" VALUE="Anna">)", "Bob", "Anna",
         "Anna"},
        {"an empty VALUE shows the variable", R"(<INPUT COORDS=40,170,250 NAME="name" VALUE="">)", "Bob",
         "Bob", "Bob"},
        {"without VALUE the variable shows too", R"(<INPUT COORDS=40,170,250 NAME="name">)", "Bob", "Bob",
         "Bob"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        FixedTextMetrics metrics(8);
        // COORDS has no height for an input field. It is taken from these metrics, so they must be
        // there before the parse.
        t.page.Metrics = &metrics;
        t.page.SetVariable(QStringLiteral("name"), c.before);
        t.parse(c.markup);
        EXPECT_EQ(t.page.InputName, QStringLiteral("name"));
        EXPECT_EQ(t.page.GetVariable(QStringLiteral("name")), c.variable);
        const InputSettings &s = lists(t).InputState;
        EXPECT_EQ(s.Text, c.text);
        EXPECT_EQ(s.Rect, QRect(40, 170, 250, 16)) << "as high as the text";
        // The widget exists after the parse but stays hidden.
        ASSERT_TRUE(lists(t).Input);
        EXPECT_FALSE(lists(t).Input->isShown());
    }
    TagPage t;
    t.parse(R"(<INPUT COORDS=1,2,3 NAME="pw" PASSWORD MAXL=500 UPPER NOBORDER COLOR=#ff0000>)");
    const InputSettings &s = lists(t).InputState;
    EXPECT_TRUE(s.Password);
    // The 500 of the tag is cut down to the upper limit of 200.
    EXPECT_EQ(s.MaxLength, 200);
    EXPECT_EQ(s.CharCase, InputSettings::Upper);
    EXPECT_FALSE(s.Border);
    EXPECT_EQ(s.Color, 0x0000FF);
    t.parse(R"(<INPUT NAME="a"><INPUT NAME="b" LOWER>)");
    // The first parse made one widget and this one two more. Only the last remains in use, and its
    // name and settings replace those of "a".
    EXPECT_EQ(t.host.factory.created, 3) << "one field a page: a second replaces the first";
    EXPECT_EQ(t.page.InputName, QStringLiteral("b"));
    EXPECT_EQ(lists(t).InputState.CharCase, InputSettings::Lower);
}

TEST(ExerciseTags, Edit)
{
    TagPage t;
    // The tag names these variables with a dollar sign, so they must be set before the parse puts
    // their values in place.
    t.page.SetVariable(QStringLiteral("lsg"), QStringLiteral("Je suis là ;Je suis la"));
    t.page.SetVariable(QStringLiteral("help"), QStringLiteral("J_ s___ l_"));
    t.parse(R"(<FONT SIZE=5><EDIT COORDS=40,160,720,32 LSG="$lsg" HELP="$help" TIP="Tipp" REACTION="lab" )"
            R"(COLOR=#fff8d0 NOBORDER INIT="Je"></A>danach)");
    ASSERT_EQ(lists(t).Tipp.Count(), 1);
    const TXRichEdit &edit = lists(t).Field(0);
    // Unlike in a gap, the blank before the semicolon is gone from the first answer.
    EXPECT_EQ(edit.Lsg(), (QStringList{QStringLiteral("Je suis là"), QStringLiteral("Je suis la")}));
    EXPECT_EQ(edit.Hilfe(), QStringLiteral("J_ s___ l_"));
    EXPECT_EQ(edit.Hint, QStringLiteral("Tipp"));
    EXPECT_EQ(edit.Command, QStringLiteral("lab"));
    EXPECT_EQ(edit.Color, 0xD0F8FF);
    EXPECT_FALSE(edit.Border);
    EXPECT_EQ(edit.Text(), QStringLiteral("Je"));
    EXPECT_EQ(edit.Bounds(), QRect(40, 160, 720, 32));
    EXPECT_TRUE(edit.Centered);
    EXPECT_EQ(edit.FontColor, 0);
    EXPECT_EQ(edit.RunIndex, -1) << "a field of its own stands in no run";
    const int textHeight = QFontMetrics(edit.Font).height();
    // These two limits make the case what it should be: one line fits into the 32 pixels and a
    // second doesn't leave room to spare. The height comes from the real font and can differ
    // between machines, so the margin is computed; a height of 20 would give 6.
    ASSERT_LT(textHeight, 32);
    ASSERT_GE(2 * textHeight, 32);
    EXPECT_EQ(edit.Margin(), (32 - textHeight) / 2) << "the text in the middle";
    EXPECT_EQ(t.word(QStringLiteral("danach")).Format.LinkIndex, -1);

    TagPage tall;
    // Several lines fit into 200 pixels, so the text isn't centred and starts at the top with the
    // margin of 2.
    tall.parse(R"(<EDIT COORDS=40,160,720,200 LSG="x"></A>)");
    EXPECT_EQ(lists(tall).Field(0).Margin(), 2) << "a tall field keeps its margin";
}

TEST(ExerciseTags, Button)
{
    TagPage t;
    t.parse(R"(<BUTTON COORDS=310,166,120,26 CAPTION="Weiter" HREF="§name" COLOR=#00ff00 FLASH=#0000ff 3D>)"
            R"(<BUTTON CAPTION="Zurück" HREF="login1.htx">)");
    // A button without COORDS is still listed, in the order of the markup.
    ASSERT_EQ(lists(t).Buttons.Count(), 2);
    const tPageButton &b = lists(t).Buttons.Buttons[0];
    EXPECT_EQ(b.Rect, QRect(310, 166, 120, 26));
    EXPECT_EQ(b.Caption, QStringLiteral("Weiter"));
    EXPECT_EQ(b.Befehl, QStringLiteral("§name"));
    EXPECT_EQ(b.Color, 0x00FF00);
    EXPECT_EQ(b.FlashColor, 0xFF0000);
    EXPECT_TRUE(b.MouseOver);
    EXPECT_EQ(lists(t).Buttons.Buttons[1].Befehl, QStringLiteral("login1.htx")) << "followed as written";
    // The cast gives null for any other kind of widget, so it is checked before the rectangle is
    // read.
    auto *widget = dynamic_cast<qor::StandInWidget *>(b.Widget.get());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->rect(), QRect(310, 166, 120, 26));
    EXPECT_FALSE(widget->isShown());
}

TEST(ExerciseTags, CornersAtTheEndOfTheIntRangeKeepTheirEdgesNumbers)
{
    // The corner comes as written; a rectangle's right edge (corner plus size) must not wrap round.
    struct Case
    {
        const char *name;
        const char *markup;
        // A plain function pointer is enough because the lambdas capture nothing; each one fetches
        // the rectangle of the tag in its own case.
        QRect (*rect)(TagPage &t);
    };
    const Case cases[] = {
        {"an input field", R"(<INPUT COORDS=2147483647,-2147483647,320 NAME="n">)",
         [](TagPage &t) { return lists(t).InputState.Rect; }},
        {"a button", R"(<BUTTON COORDS=2147483647,2147483647,120,26 CAPTION="b">)",
         [](TagPage &t) { return lists(t).Buttons.Buttons[0].Rect; }},
        {"a button with no size at the lowest corner",
         R"(<BUTTON COORDS=-2147483648,-2147483648,0,0 CAPTION="b">)",
         [](TagPage &t) { return lists(t).Buttons.Buttons[0].Rect; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TagPage t;
        t.parse(QString::fromLatin1(c.markup));
        const QRect r = c.rect(t);
        // QRect keeps the right edge as left + width - 1, so a rectangle of width 0 has its right
        // edge one below its left; the 1 added here allows for that. The sum is done in 64 bits so
        // that the check can't overflow at the end of the int range itself. A corner of 2147483647
        // with a width of 320 would wrap to a large negative edge and fail.
        EXPECT_GE(qint64(r.right()) + 1, qint64(r.left())) << "the right edge wrapped round";
        EXPECT_GE(qint64(r.bottom()) + 1, qint64(r.top())) << "the bottom edge wrapped round";
    }
}

TEST(ExerciseTags, RecorderRegistersItsButtons)
{
    TagPage t;
    t.page.XPath = QStringLiteral("Z:\\kurs\\");
    t.parse(R"(<RECORDER C-REC=20,30,40,40 C-PLAY=80,30,40,40 PICTURES="rec\" MAX=25>)");
    EXPECT_TRUE(lists(t).RecorderShown);
    // The two C- attributes become two clickable areas in the page's links, in the order record,
    // play.
    ASSERT_EQ(t.page.Links.Areas.size(), 2u);
    EXPECT_EQ(t.page.Links.NameOf(t.page.Links.Areas[0]), QStringLiteral("§rec@REC"));
    EXPECT_EQ(t.page.Links.RectOf(0), QRect(20, 30, 40, 40));
    EXPECT_EQ(t.page.Links.NameOf(t.page.Links.Areas[1]), QStringLiteral("§play@PLAY"));
    t.parse(R"(<RECORDER C-REC=20,30,40,40>)");
    // The recorder made by the first parse is used again, unlike an input field, which is made
    // anew for each tag.
    EXPECT_EQ(t.host.factory.created, 1) << "one recorder for the control";
    t.page.ClearPage();
    EXPECT_FALSE(lists(t).RecorderShown);
}

TEST(ExerciseTags, ClearPageEmptiesTheLists)
{
    TagPage t;
    // One tag for each list, so that every check below starts from a list with something in it.
    // The sentence has a left edge of 1 because 0 would make none.
    t.parse(R"(<A GAP LSG="x" HELP="">x</A><A DRAG>y</A><KLOTZ FALSCH="z"><SATZ TEILE="a/b" COORDS=1,1,1,1>)"
            R"(<INPUT NAME="n"><BUTTON CAPTION="b">)");
    t.page.ClearPage();
    const ExerciseLists &l = lists(t);
    EXPECT_EQ(l.Tipp.Count(), 0);
    EXPECT_TRUE(l.Drag.Holes.empty());
    EXPECT_EQ(l.Drag.BlockCount(), 0);
    EXPECT_EQ(l.Satzbau.Count(), 0);
    EXPECT_EQ(l.Buttons.Count(), 0);
    EXPECT_FALSE(l.Input);
    EXPECT_TRUE(t.page.InputName.isEmpty());
}
