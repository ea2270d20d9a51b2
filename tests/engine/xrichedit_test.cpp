/*
 * Checks the text field that judges typed answers, from its plain string functions up to whole key
 * sequences. The first tests call the matching, nearness and hint functions directly; the later
 * ones mostly drive a Field, which feeds key presses to a real edit control, records the events
 * that Enter raises and lets the test read back text, colours, caret and verdict. Attempts build
 * up inside one control, so table cases build a new Field each, while the attempt tests keep one
 * across several answers. Hints draw random numbers, so tests that need a fixed mask install a
 * scripted source first.
 */
#include "engine/accents.h"
#include "engine/xrichedit.h"
#include "platform/clock.h"
#include "tests/engine/page_support.h"

#include <gtest/gtest.h>

namespace {

// random(n) answers from a list (each value modulo n, the last one repeating).
class ListRandom : public qor::RandomSource
{
public:
    // Registers this object as the shared random source, so it must be constructed before the code
    // that draws. The object has to stay alive for as long as draws are made.
    explicit ListRandom(QList<int> values) : m_values(std::move(values)) { qor::setRandomSource(this); }
    // Unregisters on scope exit; otherwise the shared source would still point at a destroyed
    // local.
    ~ListRandom() override { qor::setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int n) override
    {
        // m_next keeps growing past the end and qMin pins the index to the last entry. With {3, 0}
        // the draws are 3, 0, 0, 0 and so on. An empty list gives 0 and leaves m_next alone.
        const int v = m_values.isEmpty() ? 0 : m_values[qMin(m_next++, int(m_values.size()) - 1)];
        // A range of zero or less returns 0 instead of dividing by zero, though the draw has
        // already been used up.
        return n <= 0 ? 0 : v % n;
    }
    double nextReal() override { return 0; }

private:
    QList<int> m_values;
    int m_next = 0;
};

// A shown field with its accepted answers; it writes down the events it raises.
struct Field
{
    // The callbacks below capture this, so a Field must stay where it was built: a copy would
    // share the control, and its events would still go to the first object's list.
    explicit Field(const QStringList &Answers)
    {
        edit->SetLsg(Answers);
        edit->SetVisible(true);
        edit->OnRichtig = [this](TXRichEdit *) { events << QStringLiteral("Richtig"); };
        edit->OnFalsch = [this](TXRichEdit *) { events << QStringLiteral("Falsch"); };
        edit->OnBeinahe = [this](TXRichEdit *) { events << QStringLiteral("Beinahe"); };
        edit->OnReturn = [this](TXRichEdit *) { events << QStringLiteral("Return"); };
    }
    void type(const QString &Text)
    {
        // One key press per UTF-16 unit, so each character passes through the field's own key
        // handling as if typed, including the control character filter and the overwriting of
        // placeholders.
        for (QChar c : Text)
            edit->KeyPress(c);
    }
    // Types the text into an empty field and presses Enter.
    void answer(const QString &Text)
    {
        // Emptying the text does not reset the attempt count; only new answers through SetLsg are
        // seen to do that. Repeated calls therefore use up attempts.
        edit->SetText(QString());
        type(Text);
        // Cleared just before Enter, so the list holds only what this one judgement raises, in
        // order.
        events.clear();
        edit->KeyDown(TXRichEdit::kKeyReturn);
    }
    // The red characters: "x" for each, "." for the others.
    QString red() const
    {
        // The mask has one character per text position, so an emptied field gives an empty mask
        // and not a row of dots.
        QString mask;
        for (int i = 0; i < edit->Text().size(); ++i)
            mask += edit->IsRed(i) ? u'x' : u'.';
        return mask;
    }

    std::shared_ptr<TXRichEdit> edit = std::make_shared<TXRichEdit>();
    QStringList events;
};

} // namespace

// The match is built from what both texts share, so it may be shorter than either: "tres bien"
// against "très bien" drops the differing letter and gives "trs bien". A full-length match does
// not prove a right answer, since "la maisom" yields all of "la maison".
TEST(TypedAnswer, MatchAnswerFindsTheSharedCharacters)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString solution;
        QString match;
    } cases[] = {
        {"the last characters are never compared", "la maisom", "la maison", "la maison"},
        {"a missing letter: beginning and middle", "la maisn", "la maison", "la maisn"},
        {"a capital breaks the beginning", "Maison", "maison", "aison"},
        {"nothing in common", "xyz", "maison", ""},
        {"the same text", "chat", "chat", "chat"},
        {"a letter too many", "maisoon", "maison", "maison"},
        {"an accent breaks the beginning", "tres bien", QStringLiteral("très bien"), "trs bien"},
        {"an empty typed text", "", "maison", ""},
        {"an empty solution", "maison", "", ""},
    };
    for (const Case &c : cases) {
        // Adds the case name to any failure inside the loop, which would otherwise show only the
        // shared line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchAnswer(c.typed, c.solution), c.match);
    }
}

// The arguments are not interchangeable: "n" in "on" gives "n", but "on" in "n" gives nothing. In
// "axxxxb" the b lies five places after the a, out of reach, so the chain stays "a". For "cab" in
// "abxc", starting at c yields one character and starting at a yields "ab", so the longer one
// wins.
TEST(TypedAnswer, LongestChainTakesCharactersInOrderWithinFourAhead)
{
    struct Case
    {
        const char *name;
        QString a;
        QString b;
        QString chain;
    } cases[] = {
        {"one character", "n", "on", "n"},
        {"B too short for a start", "on", "n", ""},
        {"characters spread over B", "abc", "xaxbxc", "abc"},
        {"a character more than four ahead is skipped", "ab", "axxxxb", "a"},
        {"a later start finds more", "cab", "abxc", "ab"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LongestChain(c.a, c.b), c.chain);
    }
}

// Length and share are separate conditions. "abcdefghi" contains all of "abc" but is six letters
// longer, so it fails. For a six-letter solution four shared letters pass and three do not. Five
// of eight also pass, although 5/8 is slightly under two thirds, so demanding the exact fraction
// of the solution's length would break that case.
TEST(TypedAnswer, NearEnoughWantsTheRightLengthAndTwoThirdsShared)
{
    struct Case
    {
        const char *name;
        QString match;
        QString solution;
        QString typed;
        bool near;
    } cases[] = {
        {"one letter wrong", "la maison", "la maison", "la maisom", true},
        {"nothing shared", "", "maison", "xyz", false},
        {"four letters shorter", "abcd", "abcdefgh", "abcd", false},
        {"three letters shorter", "abcde", "abcdefgh", "abcde", true},
        {"six letters longer", "abc", "abc", "abcdefghi", false},
        {"two thirds shared", "abcd", "abcdef", "abcdef", true},
        {"half shared", "abc", "abcdef", "abcdef", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearEnough(c.match, c.solution, c.typed), c.near);
    }
}

// A draw of 3 keeps a letter and a draw of 0 hides it. For "bonjour" the draws {3, 0} concern the
// fifth letter o and the sixth letter u, giving "b___o_r". First and last letters are those of the
// whole answer, not of each word: "la maison" becomes "l_ _____n".
TEST(TypedAnswer, HintMasks)
{
    struct Case
    {
        const char *name;
        QString answer;
        QList<int> draws; // the random numbers 0..4 asked from the fifth position on
        QString hint;
    } cases[] = {
        {"most of the time", "bonjour", {0}, "b_____r"},
        {"the fifth stays", "bonjour", {3, 0}, "b___o_r"},
        {"the sixth stays", "bonjour", {0, 3}, "b____ur"},
        {"both stay", "bonjour", {3, 3}, "b___our"},
        {"three letters lose their last", "oui", {0}, "o__"},
        {"two letters", "si", {0}, "__"},
        {"one letter", "y", {0}, "_"},
        {"nothing", "", {0}, ""},
        {"blanks and punctuation stay", "c'est-à-dire?", {0}, "c'___-_-____?"},
        {"words keep their blanks", "la maison", {0}, "l_ _____n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case so the draws start at the head of the list, and destroyed at
        // the end of the pass before the next one registers.
        ListRandom random(c.draws);
        EXPECT_EQ(MakeHint(c.answer), c.hint);
    }
}

// A right answer or giving up hides the field and raises Return before the result event. A near
// miss raises Beinahe without Return and keeps the text for correction. A plainly wrong answer
// raises Return alone and empties the field, which stays visible.
TEST(TypedAnswer, EnterJudgesTheAnswer)
{
    struct Case
    {
        const char *name;
        QStringList answers;
        QString typed;
        QStringList events;
        bool visible;
        QString text; // afterwards
        QString red;  // "x" marks a red character
        int caret = 0;
    } cases[] = {
        {"right",
         {"maison", "la maison"},
         "la maison",
         {"Return", "Richtig"},
         false,
         "la maison",
         ".........",
         9},
        {"empty gives up at once", {"maison"}, "", {"Return", "Falsch"}, false, "", "", 0},
        {"a near miss keeps the text",
         {"la maison"},
         "la maisom",
         {"Beinahe"},
         true,
         "la maisom",
         "........x",
         8},
        {"a missing letter colours nothing",
         {"la maison"},
         "la maisn",
         {"Beinahe"},
         true,
         "la maisn",
         "........",
         7},
        {"a capital is red", {"maison"}, "Maison", {"Beinahe"}, true, "Maison", "x.....", 0},
        {"an accent puts the caret after it",
         {QStringLiteral("très bien")},
         "tres bien",
         {"Beinahe"},
         true,
         "tres bien",
         "..x......",
         3},
        {"wrong clears the text", {"maison"}, "xyz", {"Return"}, true, "", "", 0},
        {"case counts", {"Maison"}, "maison", {"Beinahe"}, true, "maison", "x.....", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Field f(c.answers);
        f.answer(c.typed);
        EXPECT_EQ(f.events, c.events);
        EXPECT_EQ(f.edit->Visible(), c.visible);
        EXPECT_EQ(f.edit->Text(), c.text);
        EXPECT_EQ(f.red(), c.red);
        // The caret goes to the first place to correct: index 8 for the wrong m in "la maisom".
        // For a missing accent it goes one further, to 3 for the e at index 2 in "tres bien",
        // because F1 changes the character before the caret.
        EXPECT_EQ(f.edit->Caret(), c.caret);
        // The typed text is remembered even where a wrong answer has emptied the field.
        EXPECT_EQ(f.edit->LastAnswer(), c.typed);
    }
}

// Five judgements are allowed per set of answers, and near misses count like wrong ones. The last
// attempt is decided as right or given up, with no further chance to correct.
TEST(TypedAnswer, FiveAttempts)
{
    {
        SCOPED_TRACE("four wrong answers, the fifth gives up");
        Field f({"maison"});
        // Entry i - 1 belongs to attempt i and names 5 - i remaining tries; the last one needs the
        // singular "Versuch".
        const char *verdicts[] = {"Leider falsch. Noch 4 Versuche.", "Leider falsch. Noch 3 Versuche.",
                                  "Leider falsch. Noch 2 Versuche.", "Leider falsch. Noch 1 Versuch."};
        for (int i = 1; i <= 4; ++i) {
            f.answer(QStringLiteral("xyz"));
            EXPECT_EQ(f.events, QStringList{"Return"});
            EXPECT_EQ(f.edit->Attempts(), i);
            EXPECT_EQ(f.edit->Verdict(), QString::fromUtf8(verdicts[i - 1])) << "the emptied field says why";
            EXPECT_FALSE(f.edit->NearMiss());
        }
        f.edit->InsertText(QStringLiteral("x"));
        EXPECT_EQ(f.edit->Verdict(), QString()) << "typing ends the verdict";
        f.edit->SetText(QString());
        f.answer(QStringLiteral("xyz"));
        EXPECT_EQ(f.events, (QStringList{"Return", "Falsch"}));
        EXPECT_FALSE(f.edit->Visible());
    }
    {
        SCOPED_TRACE("near misses cost attempts; right at the fifth still counts");
        Field f({"maison"});
        for (int i = 0; i < 4; ++i)
            f.answer(QStringLiteral("maisom"));
        f.answer(QStringLiteral("maison"));
        EXPECT_EQ(f.events, (QStringList{"Return", "Richtig"}));
        // The right answer is counted as well: four near misses plus this one make five.
        EXPECT_EQ(f.edit->Attempts(), 5);
    }
    {
        SCOPED_TRACE("a near miss at the fifth gives up");
        Field f({"maison"});
        for (int i = 0; i < 4; ++i)
            f.answer(QStringLiteral("maisom"));
        f.answer(QStringLiteral("maisom"));
        // On the fifth attempt the near miss no longer raises Beinahe; it ends like a wrong
        // answer.
        EXPECT_EQ(f.events, (QStringList{"Return", "Falsch"}));
    }
    {
        SCOPED_TRACE("new answers start the count again");
        Field f({"maison"});
        for (int i = 0; i < 4; ++i)
            f.answer(QStringLiteral("xyz"));
        // Without this reset the next "xyz" would be the fifth attempt and would raise Falsch too.
        f.edit->SetLsg({"chat"});
        EXPECT_EQ(f.edit->Attempts(), 0);
        f.answer(QStringLiteral("xyz"));
        EXPECT_EQ(f.events, QStringList{"Return"});
    }
}

// Every near miss says so, with the attempts left; one that leaves a character out colours nothing
// red, so it marks where the character is missing.
TEST(TypedAnswer, ANearMissIsToldAndAMissingCharacterMarked)
{
    struct Case
    {
        const char *name;
        QString answer;
        QString typed;
        QString red;
        // An index into the typed text, or -1 when nothing is missing. It can equal the text
        // length: "noir" for "noirs" gives 4, just behind the last letter.
        int missingAt;
    } cases[] = {
        {"a letter left out at the end", "noirs", "noir", "....", 4},
        {"a letter left out of a phrase", "je fais", "je fai", "......", 6},
        {"a letter left out inside", "la maison", "la maisn", "........", 7},
        {"a wrong letter is red, nothing is missing", "la maison", "la maisom", "........x", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Field f({c.answer});
        f.answer(c.typed);
        EXPECT_EQ(f.events, QStringList{"Beinahe"});
        EXPECT_EQ(f.red(), c.red);
        EXPECT_EQ(f.edit->MissingAt(), c.missingAt);
        // Each case has a new Field, so one attempt of five is used and four remain.
        EXPECT_EQ(f.edit->Verdict(), QStringLiteral("Fast richtig! Noch 4 Versuche."));
        EXPECT_TRUE(f.edit->NearMiss());
        f.type(QStringLiteral("s"));
        EXPECT_EQ(f.edit->Verdict(), QString()) << "correcting ends the verdict";
        EXPECT_EQ(f.edit->MissingAt(), -1);
    }
}

// The closer answer stands second on purpose: the position in the list must not decide which one
// the colours are based on. Against "la maison" only the final m is red.
TEST(TypedAnswer, TheLongestMatchAmongTheAnswersIsColoured)
{
    Field f({"la table", "la maison"});
    f.answer(QStringLiteral("la maisom"));
    EXPECT_EQ(f.events, QStringList{"Beinahe"});
    EXPECT_EQ(f.red(), QStringLiteral("........x"));
}

// The e group has five members, so four presses reach ë and the fifth returns to the plain e. The
// caret does not move, which lets repeated presses work on the same character.
TEST(TypedAnswer, AccentKeyCyclesTheCharacterBeforeTheCaret)
{
    struct Case
    {
        const char *name;
        QString text;
        int caret;
        int presses;
        QString result;
    } cases[] = {
        {"e once", "e", 1, 1, QStringLiteral("é")},
        {"e round its group", "e", 1, 5, "e"},
        {"e four times", "e", 1, 4, QStringLiteral("ë")},
        {"the field's own s group", "s", 1, 1, QStringLiteral("ß")},
        {"the character before the caret", "ab", 1, 1, QStringLiteral("áb")},
        {"a character of no group", "x", 1, 1, "x"},
        {"nothing before the caret", "e", 0, 1, "e"},
        {"capitals have their groups", "C", 1, 1, QStringLiteral("Ç")},
        {"question marks", "?", 1, 1, QStringLiteral("¿")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Field f({"x"});
        f.edit->SetText(c.text);
        f.edit->MoveCaret(c.caret, false);
        for (int i = 0; i < c.presses; ++i)
            f.edit->KeyDown(TXRichEdit::kKeyF1);
        EXPECT_EQ(f.edit->Text(), c.result);
        EXPECT_EQ(f.edit->Caret(), c.caret);
        // F1 only edits; it neither judges the answer nor raises an event.
        EXPECT_TRUE(f.events.isEmpty());
    }
}

TEST(TypedAnswer, AnAccentedNearMissIsPutRightWithF1)
{
    Field f({QStringLiteral("très bien")});
    f.answer(QStringLiteral("tres bien"));
    ASSERT_EQ(f.edit->Caret(), 3);
    // Two presses are needed because the group runs from e to é and then to è.
    f.edit->KeyDown(TXRichEdit::kKeyF1);
    f.edit->KeyDown(TXRichEdit::kKeyF1);
    EXPECT_EQ(f.edit->Text(), QStringLiteral("très bien"));
    EXPECT_FALSE(f.edit->IsRed(2)) << "the changed character is black";
    EXPECT_EQ(f.edit->Verdict(), QString()) << "correcting with F1 ends the verdict too";
    // The Beinahe from the first judgement is still recorded, and Enter is pressed here without
    // answer(), which would have cleared it.
    f.events.clear();
    f.edit->KeyDown(TXRichEdit::kKeyReturn);
    EXPECT_EQ(f.events, (QStringList{"Return", "Richtig"}));
    // One near miss and one right answer; the F1 presses in between cost nothing.
    EXPECT_EQ(f.edit->Attempts(), 2);
}

// Showing the hint puts the caret on the first placeholder, or at the end if there is none. Each
// typed character overwrites a placeholder while one is there and is inserted otherwise: in "b_r"
// the o replaces the underscore, then x and y push the r along to give "boxyr".
TEST(TypedAnswer, TheHintMaskTakesTheTypedCharacters)
{
    struct Case
    {
        const char *name;
        QString hilfe;
        int caret; // after F12
        QString typed;
        QString result;
    } cases[] = {
        {"underscores", "b_____r", 1, "onjou", "bonjour"},
        {"dots", "b......r", 1, "on", "bon....r"},
        {"no placeholder: at the end", "bonjour", 7, "s", "bonjours"},
        {"typing past the placeholders", "b_r", 1, "oxy", "boxyr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Field f({"bonjour"});
        f.edit->SetHilfe(c.hilfe);
        f.edit->KeyDown(TXRichEdit::kKeyF12);
        EXPECT_EQ(f.edit->Text(), c.hilfe);
        EXPECT_EQ(f.edit->Caret(), c.caret);
        f.type(c.typed);
        EXPECT_EQ(f.edit->Text(), c.result);
    }
    Field f({"bonjour"});
    f.edit->SetHilfe(QStringLiteral("b_____r"));
    // Text already in the field is replaced by the hint, not added to.
    f.edit->SetText(QStringLiteral("abc"));
    f.edit->KeyDown(TXRichEdit::kKeyF2);
    EXPECT_EQ(f.edit->Text(), QStringLiteral("b_____r")) << "F2 shows it too";
}

TEST(TypedAnswer, HilfeStarMakesTheMaskOfTheFirstAnswer)
{
    // Must come before SetHilfe, which makes the mask; a draw of 0 hides both letters that depend
    // on chance.
    ListRandom random({0});
    Field f({"bonjour", "salut"});
    f.edit->SetHilfe(QStringLiteral("*"));
    EXPECT_EQ(f.edit->Hilfe(), QStringLiteral("b_____r"));
    // With no answers there is nothing to mask, so the star gives an empty hint and not a literal
    // "*".
    Field none({});
    none.edit->SetHilfe(QStringLiteral("*"));
    EXPECT_EQ(none.edit->Hilfe(), QString());
}

TEST(TypedAnswer, ControlCharactersAreNotTyped)
{
    Field f({"x"});
    for (ushort code : {0, 1, 9, 10, 13, 27, 31, 127})
        f.edit->KeyPress(QChar(code));
    EXPECT_EQ(f.edit->Text(), QString());
    f.type(QStringLiteral("a b"));
    // Pasted text is filtered too: the line break and the tab vanish without a blank in their
    // place, so "cde" is appended. Ordinary spaces are kept.
    f.edit->Paste(QStringLiteral("c\r\nd\te"));
    EXPECT_EQ(f.edit->Text(), QStringLiteral("a bcde"));
    f.edit->ReadOnly = true;
    f.type(QStringLiteral("z"));
    f.edit->KeyDown(TXRichEdit::kKeyReturn);
    EXPECT_EQ(f.edit->Text(), QStringLiteral("a bcde"));
    EXPECT_TRUE(f.events.isEmpty()) << "a read-only field checks nothing";
}

TEST(TypedAnswer, TypingReplacesTheSelectionAndTypedTextIsBlack)
{
    Field f({"maison"});
    f.answer(QStringLiteral("Maison"));
    ASSERT_EQ(f.red(), QStringLiteral("x....."));
    // Selects the red M, so the typed letter replaces it and is not inserted beside it.
    f.edit->SetSel(0, 1);
    f.type(QStringLiteral("m"));
    EXPECT_EQ(f.edit->Text(), QStringLiteral("maison"));
    EXPECT_EQ(f.red(), QStringLiteral("......"));
    // The caret stands behind the new m, which is what goes. The later steps remove the final n
    // and then the leading a, leaving "iso".
    f.edit->Backspace();
    EXPECT_EQ(f.edit->Text(), QStringLiteral("aison"));
    f.edit->MoveCaret(5, false);
    f.edit->Backspace();
    f.edit->MoveCaret(0, false);
    f.edit->DeleteForward();
    EXPECT_EQ(f.edit->Text(), QStringLiteral("iso"));
}

// The margin is taken off on both sides: 121 - 2 * 2 = 117 wide and 21 - 2 * 2 = 17 high. The
// rectangle is relative to the field itself, so moving the bounds to (10, 10) leaves its corner at
// (5, 5).
TEST(TypedAnswer, MarginInsetsTheFormatRectangle)
{
    TXRichEdit edit;
    EXPECT_EQ(edit.Margin(), 2);
    EXPECT_EQ(edit.Bounds().size(), QSize(121, 21));
    EXPECT_EQ(edit.FormatRect(), QRect(2, 2, 117, 17));
    edit.SetMargin(5);
    edit.SetBounds(QRect(10, 10, 100, 30));
    EXPECT_EQ(edit.FormatRect(), QRect(5, 5, 90, 20));
}

// With a selection, its last character is changed and the caret ends up behind it: "ea" fully
// selected becomes "eá" with the caret moved from 0 to 2. The result is false when nothing was
// changed, and then text and caret stay as they were.
TEST(InputAccents, F1InTheInputField)
{
    struct Case
    {
        const char *name;
        QString text;
        int caret;
        int selStart;
        int selLength;
        bool changed;
        QString result;
        int caretAfter;
    } cases[] = {
        {"the character before the caret", "le", 2, 2, 0, true, QStringLiteral("lé"), 2},
        {"the last character of a selection", "ea", 0, 0, 2, true, QStringLiteral("eá"), 2},
        {"the input field has no s group", "s", 1, 1, 0, false, "s", 1},
        {"nothing before the caret", "e", 0, 0, 0, false, "e", 0},
        {"the last of a group wraps", QStringLiteral("æ"), 1, 1, 0, true, "a", 1},
        {"oe ligature", QStringLiteral("ö"), 1, 1, 0, true, QStringLiteral("œ"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Working copies, because the call edits the text and the caret in place.
        QString text = c.text;
        int caret = c.caret;
        EXPECT_EQ(CycleAccentBeforeCaret(text, caret, c.selStart, c.selLength, InputAccentGroups()),
                  c.changed);
        EXPECT_EQ(text, c.result);
        EXPECT_EQ(caret, c.caretAfter);
    }
    // The two sets differ in size: an s cycles to ß in the answer field but has no group here.
    EXPECT_EQ(InputAccentGroups().size(), 15);
    EXPECT_EQ(AnswerAccentGroups().size(), 16);
    EXPECT_TRUE(IsAccentVariant(u'e', QChar(0xE8)));
    EXPECT_FALSE(IsAccentVariant(u'e', u'a'));
}
