// The editor's comparisons of library and dictionary texts: the entry comparison the library checks
// use, the repair of context brackets, the meanings a repeated copy from the dictionary leaves in
// the two meaning fields, and the phrase a double click plays.
#include "editor/entrycomparison.h"
#include "editor/playrecordings.h"
#include "editor/xwb.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qor;

// The first character of a key is the word class, the rest is the word. The rows fix the results:
// 0 for agreement, 4 for the same key with other meanings, 3 when the word class differs but the
// meanings agree, 2 for another word with a "?" as its meaning, and 1 for the remaining
// differences. A differing word class with differing meanings thus gives 1, not 3.
TEST(EntryComparison, ComparesKeysAndMeaningSets)
{
    struct Case
    {
        const char *name, *keyA, *meaningsA, *keyB, *meaningsB;
        int expected;
    };
    const Case cases[] = {
        {"same key, same set in another order", "1chat", "Katze; Kater", "1chat", "Kater; Katze", 0},
        {"same key, sets differ", "1chat", "Katze", "1chat", "Katze; Kater", 4},
        {"only the word class differs", "0chat", "Katze", "1chat", "Katze", 3},
        {"word class differs and the meanings too", "0chat", "Katze", "1chat", "Kater", 1},
        {"another word, meanings unknown", "1chat", "?", "1chien", "Hund", 2},
        {"another word", "1chat", "Katze", "1chien", "Hund", 1},
        {"an empty library word agrees with anything", "", "", "1chien", "Hund", 0},
        {"case counts in the key", "1Chat", "Katze", "1chat", "Katze", 1},
        {"meanings compared by their look-up keys", "0famille", "(die) Familie", "0famille", "Familie", 0},
        {"a meaning with its article is no further meaning", "0père", "(der) Vater", "0père", "Vater; Pater",
         4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareEntries(QString::fromUtf8(c.keyA), QString::fromUtf8(c.meaningsA),
                                 QString::fromUtf8(c.keyB), QString::fromUtf8(c.meaningsB)),
                  c.expected);
    }
}

// The text is mended in place, so each row works on a copy and checks both result and text. In
// "(je (suis( là" the last opening bracket becomes the closing one and the surplus first is
// dropped. In the rows that give false the text comes back unchanged, so a refused context stays
// as it was typed.
TEST(EntryComparison, RepairsContextBrackets)
{
    struct Case
    {
        const char *name, *text, *repaired;
        bool valid;
    };
    const Case cases[] = {
        {"empty", "", "", true},
        {"well formed", "je (suis) là", "je (suis) là", true},
        {"closing bracket typed as opening", "je (suis( là", "je (suis) là", true},
        {"three openings, the first one too many", "(je (suis( là", "je (suis) là", true},
        {"no bracket", "je suis là", "je suis là", false},
        {"closing before opening", "je )suis( là", "je )suis( là", false},
        {"two pairs", "(je) (suis)", "(je) (suis)", false},
        {"square brackets, as the course writes the gap", "Je [suis] là.", "Je [suis] là.", true},
        {"square closing bracket typed as opening", "Je [suis[ là.", "Je [suis] là.", true},
        {"three square openings", "[Je [suis[ là.", "Je [suis] là.", true},
        {"parentheses beside the gap", "Je [suis] là (ici).", "Je [suis] là (ici).", true},
        {"a parenthesis before the gap would be taken for it", "(Oui) je [suis] là.", "(Oui) je [suis] là.",
         false},
        {"square gap not closed", "Je [suis là.", "Je [suis là.", false},
        {"two square pairs", "[Je] [suis]", "[Je] [suis]", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(RepairContextBrackets(text), c.valid);
        EXPECT_EQ(text, QString::fromUtf8(c.repaired));
    }
    EXPECT_EQ(CountChar(u'(', QStringLiteral("(a(b)(")), 3);
}

// Each copy works on what the one before left, so the steps of a row depend on their order. With
// "a; b; c" the second meaning goes back and forth: "a" beside "b; c", then "a; b" beside "c",
// then the first state again.
TEST(EntryComparison, RepeatedCopiesCycleTheSecondMeaning)
{
    struct Step
    {
        const char *first, *second;
    };
    struct Case
    {
        const char *name, *source, *first, *second;
        QList<Step> steps;
    };
    const Case cases[] = {
        {"three meanings into empty fields",
         "a; b; c",
         "",
         "",
         {{"a", "b; c"}, {"a; b", "c"}, {"a", "b; c"}, {"a; b", "c"}}},
        {"one meaning clears the second field", "a", "x", "y", {{"a", ""}, {"a", ""}}},
        {"two meanings", "a; b", "", "", {{"a", "b"}, {"a; b", ""}, {"a", "b"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString first = QString::fromUtf8(c.first), second = QString::fromUtf8(c.second);
        for (int i = 0; i < c.steps.size(); ++i) {
            const CopiedMeanings m = copyMeanings(QString::fromUtf8(c.source), first, second);
            first = m.first;
            second = m.second;
            EXPECT_EQ(first, QString::fromUtf8(c.steps[i].first)) << "copy " << i + 1;
            EXPECT_EQ(second, QString::fromUtf8(c.steps[i].second)) << "copy " << i + 1;
        }
    }
}

// The phrase around the caret is asked for first, then the selection, then the selection without
// brackets and dot. In "(chat).; chien" with the first 7 characters selected, phrase and selection
// are both "(chat).", so that text is asked for twice before "chat".
TEST(EntryComparison, PlaysThePhraseAtTheCaret)
{
    struct Case
    {
        const char *name, *text;
        // Both may lie outside the text: 99 counts as the end of "le chat", and -5 with length -3
        // as its start without a selection.
        int pos, len;
        QStringList known; // phrases that have a recording
        QStringList asked; // what is looked up, in order
        const char *found;
    };
    const Case cases[] = {
        {"caret in the commented second meaning",
         "le chat; [fam.] le matou",
         21,
         0,
         {"le matou"},
         {"le matou"},
         "le matou"},
        {"caret in the first meaning", "le chat; [fam.] le matou", 3, 0, {"le chat"}, {"le chat"}, "le chat"},
        {"caret at the start", "le chat; le matou", 0, 0, {}, {"le chat"}, ""},
        {"caret beyond the end is clamped", "le chat", 99, 0, {"le chat"}, {"le chat"}, "le chat"},
        {"negative caret and length", "le chat", -5, -3, {"le chat"}, {"le chat"}, "le chat"},
        {"selection when the phrase has none",
         "le chat; la souris",
         12,
         6,
         {"souris"},
         {"la souris", "souris"},
         "souris"},
        {"selection starting the phrase, dot and brackets dropped",
         "(chat).; chien",
         0,
         7,
         {"chat"},
         {"(chat).", "(chat).", "chat"},
         "chat"},
        {"empty text", "", 0, 0, {}, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList asked;
        const QString found =
            findPhraseRecording(QString::fromUtf8(c.text), c.pos, c.len, [&](const QString &phrase) {
                // Noted before the answer is given, so that misses are recorded too. An empty
                // string is the answer for a phrase without a recording.
                asked << phrase;
                return c.known.contains(phrase) ? phrase : QString();
            });
        EXPECT_EQ(found, QString::fromUtf8(c.found));
        EXPECT_EQ(asked, c.asked);
    }
}

// The first and last column keep 20 and 57, the two between share the rest, and the four together
// stay 20 below the width: 20 + 100 + 141 + 57 = 318 for 338, and 20 + 280 + 393 + 57 = 750 for
// 770.
TEST(DictionaryWindow, GridColumnsShareTheWidth)
{
    EXPECT_EQ(dictionaryGridColumns(338), (std::array<int, 4>{20, 100, 141, 57}));
    EXPECT_EQ(dictionaryGridColumns(770), (std::array<int, 4>{20, 280, 393, 57}));
}
