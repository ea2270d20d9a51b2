/*
 * Checks text, number and colour helpers against tables of worked cases plus a few single calls. A
 * table row carries the input, the expected output and a name that SCOPED_TRACE prints when an
 * expectation fails. Helpers that change their argument in place get a local copy of the row's
 * value, so the row stays intact for the comparison. MakeDotMask also depends on random draws,
 * which a scripted object answers and counts.
 */
#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"
#include "tests/coursedata/scripted_random.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(MeaningLists, SplitAtEverySemicolonAndTrimmed)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList items;
    } cases[] = {
        {"empty text", QString(), {QString()}},
        {"two meanings", QStringLiteral("Haus; Heim"), {"Haus", "Heim"}},
        {"semicolon alone", QStringLiteral("Haus;Heim"), {"Haus", "Heim"}},
        {"trailing separator", QStringLiteral("Haus; "), {"Haus", QString()}},
        {"blanks trimmed", QStringLiteral(" Haus ;  Heim\t"), {"Haus", "Heim"}},
        {"empty meaning between", QStringLiteral("a;;b"), {"a", QString(), "b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SplitMeaningList appends, so the item already present has to survive; SplitFields
        // further down replaces the list instead. Empty pieces are kept, so "a;;b" adds three
        // items and an empty text adds one.
        QStringList list{QStringLiteral("schon da")};
        SplitMeaningList(c.text, list);
        EXPECT_EQ(list, QStringList{QStringLiteral("schon da")} + c.items) << "items are added";
        EXPECT_EQ(JoinMeanings(c.items), c.items.join(QStringLiteral("; ")));
    }
}

TEST(MeaningLists, SameMeaningSetsAreMultisetsIgnoringCaseOrderAndComments)
{
    struct Case
    {
        const char *name;
        QString a, b;
        bool same;
        // What the write-back leaves in a and b: the meanings without a partner on the other side.
        // For "A; B" against "B; C" the two B cancel out; for "Haus; Haus" against "Haus" one pair
        // cancels and one "Haus" remains.
        QString restA, restB;
    } cases[] = {
        {"other order, case and a comment", QStringLiteral("Haus; Heim"), QStringLiteral("heim [geh.]; HAUS"),
         true, QString(), QString()},
        {"one meaning twice against once", QStringLiteral("Haus; Haus"), QStringLiteral("Haus"), false,
         QStringLiteral("Haus"), QString()},
        {"each holds one of its own", QStringLiteral("A; B"), QStringLiteral("B; C"), false,
         QStringLiteral("A"), QStringLiteral("C")},
        {"accents count", QStringLiteral("élève"), QStringLiteral("eleve"), false, QStringLiteral("élève"),
         QStringLiteral("eleve")},
        {"both empty", QString(), QString(), true, QString(), QString()},
        {"semicolons without blanks, one meaning differs", QStringLiteral("Haus;Heim"),
         QStringLiteral("Haus;Reim"), false, QStringLiteral("Heim"), QStringLiteral("Reim")},
        {"semicolon with and without blank", QStringLiteral("Haus;Heim"), QStringLiteral("Heim; Haus"), true,
         QString(), QString()},
        {"empty against one", QString(), QStringLiteral("A"), false, QString(), QStringLiteral("A")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString a = c.a, b = c.b;
        // The call without write-back has to come first, because the one with true overwrites a
        // and b with their rests.
        EXPECT_EQ(SameMeaningSets(a, b, false), c.same);
        EXPECT_EQ(a, c.a) << "no write-back";
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(SameMeaningSets(a, b, true), c.same);
        EXPECT_EQ(a, c.restA);
        EXPECT_EQ(b, c.restB);
    }
}

// Trimming is tied to a replacement: " a ,  b  / c " loses its outer blanks too, while "  Haus ",
// which holds no separator, keeps them. A replacement that contains the separator must not be
// scanned again, or "; " for ";" would find itself.
TEST(MeaningLists, SeparatorsBecomeSemicolonsWithoutStrayBlanks)
{
    struct Case
    {
        const char *name;
        QString text, separator, replacement, result;
    } cases[] = {
        {"comma and slash",
         QStringLiteral("Haus , Heim/Wohnung"),
         {},
         {},
         QStringLiteral("Haus; Heim; Wohnung")},
        {"blanks around every separator", QStringLiteral(" a ,  b  / c "), {}, {}, QStringLiteral("a; b; c")},
        {"none", QStringLiteral("  Haus "), {}, {}, QStringLiteral("  Haus ")},
        {"replacement holding the separator", QStringLiteral("a ;b;c"), QStringLiteral(";"),
         QStringLiteral("; "), QStringLiteral("a; b; c")},
        {"empty separator", QStringLiteral("a b"), QString(), QStringLiteral("x"), QStringLiteral("a b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        // A row with neither separator nor replacement goes to NormalizeMeaningSeparators. The
        // empty separator is null as well, but its replacement "x" sends that row to
        // ReplaceSeparator, which then leaves the text alone.
        if (c.replacement.isNull() && c.separator.isNull())
            NormalizeMeaningSeparators(text);
        else
            ReplaceSeparator(text, c.separator, c.replacement);
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextHelpers, SplitFields)
{
    struct Case
    {
        const char *name;
        QString text, separator;
        QStringList fields;
    } cases[] = {
        {"trimmed fields", QStringLiteral(" chat \t Katze "), QStringLiteral("\t"), {"chat", "Katze"}},
        {"empty text", QString(), QStringLiteral(","), {QString()}},
        {"trailing separator", QStringLiteral("a,b,"), QStringLiteral(","), {"a", "b", QString()}},
        {"separator of two characters", QStringLiteral("a::b"), QStringLiteral("::"), {"a", "b"}},
        {"empty separator", QStringLiteral(" a,b "), QString(), {"a,b"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The old item must be gone afterwards. An empty separator splits nothing, yet the single
        // field is still trimmed, so " a,b " becomes "a,b".
        QStringList list{QStringLiteral("alt")};
        SplitFields(c.text, c.separator, list);
        EXPECT_EQ(list, c.fields);
    }
}

TEST(TextHelpers, ShortenText)
{
    struct Case
    {
        const char *name;
        QString text;
        // The limit includes the three dots: seven letters at a limit of 6 keep 6 - 3 = 3 letters.
        // The dots are put in whole even below that, so a limit of 2 gives three characters.
        int maximum;
        QString result;
    } cases[] = {
        {"short enough", QStringLiteral("abcdef"), 6, QStringLiteral("abcdef")},
        {"one too long", QStringLiteral("abcdefg"), 6, QStringLiteral("abc...")},
        {"maximum below the dots", QStringLiteral("abcdefg"), 2, QStringLiteral("...")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = c.text;
        ShortenText(text, c.maximum);
        EXPECT_EQ(text, c.result);
    }
}

TEST(TextHelpers, AccentGroupsCycle)
{
    struct Case
    {
        const char *name;
        QChar c;
        QChar next;
    } cases[] = {
        {"e to é", u'e', u'é'},
        {"last back to the first", u'ë', u'e'},
        {"oe ligature", u'ö', u'œ'},
        {"capital oe ligature wraps", u'Œ', u'O'},
        {"inverted exclamation to question mark", u'¡', u'?'},
        {"no group", u'z', QChar(0)},
        {"blank", u' ', QChar(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NextAccent(c.c), c.next);
    }

    QString text = QStringLiteral("ete");
    // The caret stands between characters, so 1 selects the first "e". Its group e, é, è, ê, ë has
    // five members, hence five steps bring "ete" back.
    int caret = 1;
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(cycleAccentBeforeCaret(text, caret));
        seen << text;
    }
    EXPECT_EQ(seen, QStringList({"éte", "ète", "ête", "ëte", "ete"}));
    EXPECT_EQ(caret, 1);
    caret = 0;
    EXPECT_FALSE(cycleAccentBeforeCaret(text, caret)) << "caret at the start";
    QString empty;
    caret = 1;
    EXPECT_FALSE(cycleAccentBeforeCaret(empty, caret));
    QString other = QStringLiteral("xyz");
    caret = 3;
    EXPECT_FALSE(cycleAccentBeforeCaret(other, caret));
    EXPECT_EQ(other, QStringLiteral("xyz"));
}

// Words of one or two letters become dots; from three on the first letter is shown, and in the
// longer rows the last one too. Letters in the second to fourth place are hidden without a draw.
// Later ones before the last take one draw each, so "c'est-à-dire" draws at positions 4, 6, 8, 9
// and 10, counted from 0, and not for its hyphens.
TEST(TextHelpers, DotMask)
{
    struct Case
    {
        const char *name;
        QString word;
        int random; // what every draw answers
        QString mask;
        int draws;
    } cases[] = {
        {"empty", QString(), 0, QString(), 0},
        {"one letter", QStringLiteral("a"), 0, QStringLiteral("."), 0},
        {"two letters", QStringLiteral("il"), 0, QStringLiteral(".."), 0},
        {"three letters keep the first only", QStringLiteral("ami"), 0, QStringLiteral("a.."), 0},
        {"three letters with punctuation last", QStringLiteral("oh!"), 0, QStringLiteral("o.!"), 0},
        {"apostrophe second", QStringLiteral("l'ami"), 3, QStringLiteral("l'..i"), 0},
        {"apostrophe and hyphens stay", QStringLiteral("c'est-à-dire"), 0, QStringLiteral("c'...-.-...e"), 5},
        {"a blank stays", QStringLiteral("la maison"), 0, QStringLiteral("l. .....n"), 4},
        {"a draw of 3 shows the letter", QStringLiteral("maisonnette"), 3, QStringLiteral("m...onnette"), 6},
        {"other draws hide it", QStringLiteral("maisonnette"), 1, QStringLiteral("m.........e"), 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The object is not handed to MakeDotMask, so it has to exist before the call for its
        // draws to be counted.
        test::ScriptedRandom random({c.random});
        EXPECT_EQ(MakeDotMask(c.word), c.mask);
        EXPECT_EQ(random.draws, c.draws) << "a draw only for letters from the fifth on";
    }
}

TEST(TextHelpers, NumbersAndColours)
{
    EXPECT_EQ(FlipRedBlue(0x123456), 0x563412);
    // With its top byte set the argument is negative as an int, so a shift that carried the sign
    // along would show in the result.
    EXPECT_EQ(FlipRedBlue(int(0xFF123456)), 0x563412) << "the highest byte is dropped";
    EXPECT_EQ(FlipRedBlue(FlipRedBlue(0x00ABCDEF)), 0x00ABCDEF);

    struct Case
    {
        const char *name;
        quint8 b;
        int delta;
        quint8 result;
    } cases[] = {
        {"inside", 100, 55, 155},
        {"above", 200, 100, 255},
        {"below", 10, -20, 0},
        {"far below", 0, -1000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quint8 b = c.b;
        // The sum needs a wider type than quint8: 200 + 100 must stop at 255 and not wrap to 44,
        // and 10 - 20 must give 0 and not 246.
        AddClampedByte(b, c.delta);
        EXPECT_EQ(b, c.result);
    }
    EXPECT_EQ(IntMin(-3, 2), -3);
    EXPECT_EQ(IntMax(-3, 2), 2);
}

TEST(TextHelpers, ColourShadesAndBrightness)
{
    struct Case
    {
        const char *name;
        quint32 colour;
        int delta;
        quint32 adjusted;
        // The expected values match the mean of the three lower bytes, rounded down: 0x104080
        // gives (16 + 64 + 128) / 3 = 69.
        int brightness; // of the colour before the change
    } cases[] = {
        {"lighter, one byte clamped", 0x00F08010, 64, 0x00FFC050, 128},
        {"darker, bytes clamped at 0", 0x00104080, -32, 0x00002060, 69},
        {"the highest byte is dropped", 0xFF808080, 0, 0x00808080, 128},
        {"black", 0, -10, 0, 0},
        {"white", 0x00FFFFFF, 10, 0x00FFFFFF, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        quint32 colour = c.colour;
        // The three bytes change separately, with no carry between them: with 64, 0xF0 stops at
        // 0xFF, 0x80 becomes 0xC0 and 0x10 becomes 0x50.
        AdjustColor(colour, c.delta);
        EXPECT_EQ(colour, c.adjusted);
        EXPECT_EQ(ColorBrightness(c.colour), c.brightness);
    }
}
