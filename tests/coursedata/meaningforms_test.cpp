/*
 * Checks how the text of a meaning is expanded into the list of spellings it stands for, and where
 * the gap of a context sentence is found. AddMeaningForms appends to a list the caller owns, so
 * one list can collect the forms of several texts, and what it already holds affects what is
 * added. FindContextGap answers with a bool and hands two positions back through its arguments.
 */
#include "coursedata/meaningforms.h"

#include <gtest/gtest.h>

TEST(AddMeaningForms, FormsInTheirOrder)
{
    // With two groups, the forms holding the second group come first. "(se) rendre (à/chez)" gives
    // two endings, each with and without "se", then the two forms without an ending: six in all. A
    // slash splits only in the second group, so "(un/une)" stays as it is.
    struct Case
    {
        const char *name;
        QString meanings;
        // The whole list in its exact order. The bare word usually comes before the one with its
        // article, but "secrétaire (mf)" puts both article forms first.
        QStringList forms;
    } cases[] = {
        {"feminine and masculine nouns",
         QStringLiteral("maison (f); foyer (m)"),
         {"maison", "la maison", "foyer", "le foyer"}},
        {"vowel takes l'", QStringLiteral("ami (m)"), {"ami", "l'ami"}},
        {"accented vowel with both genders", QStringLiteral("élève (mf)"), {"élève", "l'élève"}},
        {"both genders before a consonant",
         QStringLiteral("secrétaire (mf)"),
         {"le secrétaire", "la secrétaire", "secrétaire"}},
        {"plural without vowel test",
         QStringLiteral("amis (mpl); fleurs (fpl)"),
         {"amis", "les amis", "fleurs", "les fleurs"}},
        {"article already there", QStringLiteral("le chat (m)"), {"le chat"}},
        {"optional part", QStringLiteral("(se) laver"), {"laver", "se laver"}},
        {"two groups, the second with a slash",
         QStringLiteral("(se) rendre (à/chez)"),
         {"se rendre à", "se rendre chez", "rendre à", "rendre chez", "se rendre", "rendre"}},
        {"two groups without a slash",
         QStringLiteral("(se) lever (tôt)"),
         {"se lever tôt", "lever tôt", "se lever", "lever"}},
        {"slash in the first of two groups stays",
         QStringLiteral("(un/une) ami (cher)"),
         {"un/une ami cher", "ami cher", "un/une ami", "ami"}},
        {"bracketed comment left out", QStringLiteral("chat [Tier] (m)"), {"chat", "le chat"}},
        {"runs of blanks become one", QStringLiteral("la  grande   maison"), {"la grande maison"}},
        {"sharp s also as ss", QStringLiteral("Straße; groß"), {"Straße", "Strasse", "groß", "gross"}},
        {"same meaning twice", QStringLiteral("Haus; Haus"), {"Haus"}},
        {"separator without its blank", QStringLiteral("maison;foyer"), {"maison", "foyer"}},
        {"blanks around every part",
         QStringLiteral(" mer (f) ;ciel (m) "),
         {"mer", "la mer", "ciel", "le ciel"}},
        {"empty parts give no form", QStringLiteral("chat;; ;"), {"chat"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Has to be new for every row, because forms left from the row before would stay in front.
        QStringList forms;
        AddMeaningForms(c.meanings, forms);
        EXPECT_EQ(forms, c.forms);
    }
}

TEST(AddMeaningForms, FormsAlreadyInTheListAreNotAddedAgain)
{
    // Meaning 0 and meaning 1 of an entry go into one list.
    QStringList forms;
    AddMeaningForms(QStringLiteral("rue (f)"), forms);
    // The first call left "rue" and "la rue". "la rue" is therefore skipped here, and only the two
    // spellings of "Straße" are appended.
    AddMeaningForms(QStringLiteral("la rue; Straße"), forms);
    EXPECT_EQ(forms, QStringList({"rue", "la rue", "Straße", "Strasse"}));

    // The meaning as written decides: once "Straße" is in the list, the step that would add
    // "Strasse" is not reached.
    QStringList withSharpS{QStringLiteral("Straße")};
    AddMeaningForms(QStringLiteral("Straße"), withSharpS);
    EXPECT_EQ(withSharpS, QStringList{"Straße"}) << "nor its ss spelling";

    // A caller cannot count on the entries being distinct when the list already holds an ss
    // spelling.
    QStringList withSs{QStringLiteral("Strasse")};
    AddMeaningForms(QStringLiteral("Straße"), withSs);
    EXPECT_EQ(withSs, QStringList({"Strasse", "Straße", "Strasse"})) << "the ss spelling skips the test";
}

TEST(FindContextGap, BracketsAndOwnMarkup)
{
    struct Case
    {
        const char *name;
        QString sentence;
        bool result;
        // Positions of the two brackets counted from one: in "abc[d]ef" they are 4 and 6. Zeros
        // alone do not mean that no gap was found, since a sentence with gap or drag markup gives
        // true with 0 and 0.
        int start, end;
    } cases[] = {
        {"square brackets", QStringLiteral("abc[d]ef"), true, 4, 6},
        {"parentheses before square brackets", QStringLiteral("Il (le) voit [bien]."), true, 4, 7},
        {"last closing bracket", QStringLiteral("[a] et [b]"), true, 1, 10},
        {"bracket in the last position", QStringLiteral("a["), false, 0, 0},
        {"closing bracket only before the opening one", QStringLiteral("a ) b (c"), false, 0, 0},
        {"gap markup without brackets", QStringLiteral("Je <a gap lsg=\"suis\">suis</a> là."), true, 0, 0},
        {"drag markup without brackets", QStringLiteral("<a drag>mot</a>"), true, 0, 0},
        {"plain sentence", QStringLiteral("Il pleut."), false, 0, 0},
        {"one character", QStringLiteral("["), false, 0, 0},
        {"empty", QString(), false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No row expects -1, so the checks below also prove that both positions are set when the
        // answer is false.
        int start = -1, end = -1;
        EXPECT_EQ(FindContextGap(c.sentence, start, end), c.result);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}
