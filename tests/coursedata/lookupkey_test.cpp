// The one key of library words and dictionary words, meaning lists compared by it, and the gender
// that tells homographs of one key apart.
#include "coursedata/lookupkey.h"
#include "coursedata/wordgender.h"

#include <gtest/gtest.h>

using namespace qor;

// Articles, gender marks, notes and square-bracket comments fall away, but a reflexive pronoun
// belongs to the verb: it moves to the front and is written out, so "(se) lever" and "lever (se)"
// both give "se lever", and "s'asseoir" gives "se asseoir".
TEST(LookupKey, LibraryAndDictionaryFormsMeet)
{
    struct Case
    {
        const char *name, *word, *key;
    };
    // The rows near the end hold the limits of the stripping. A comma cuts off only further forms
    // of the same word, so "grand, -e" becomes "grand" while "ils, elles" stays whole. An article
    // or a note with no word beside it is kept, as "la" and "(f)" show, so such an entry does not
    // end up with an empty key.
    const Case cases[] = {
        {"a word as it is", "maison", "maison"},
        {"French article in parentheses", "(la) famille", "famille"},
        {"masculine article", "(le) père", "père"},
        {"plural article", "(les) vêtements", "vêtements"},
        {"elided article in parentheses", "(l')eau", "eau"},
        {"elided article with a typographic apostrophe", "(l’)eau", "eau"},
        {"elided article", "l'eau", "eau"},
        {"bare article", "le chat", "chat"},
        {"article of either gender", "(le/la) secrétaire", "secrétaire"},
        {"capital article", "(La) Seine", "Seine"},
        {"gender mark", "famille (f)", "famille"},
        {"plural gender mark", "parents (mpl)", "parents"},
        {"article and gender mark", "le chat (m)", "chat"},
        {"German article in parentheses", "(der) Vater", "Vater"},
        {"German neuter article", "(das) Brot", "Brot"},
        {"German bare article", "die Arbeit", "Arbeit"},
        {"German article and a note", "(das) Jahr (Dauer)", "Jahr"},
        {"a note after the word", "Kluft (Fels)", "Kluft"},
        {"reflexive verb as the dictionary writes it", "se lever", "se lever"},
        {"reflexive pronoun in parentheses", "(se) lever", "se lever"},
        {"reflexive pronoun after the verb", "lever (se)", "se lever"},
        {"elided reflexive pronoun", "s'asseoir", "se asseoir"},
        {"elided reflexive pronoun, typographic", "s’asseoir", "se asseoir"},
        {"elided reflexive pronoun in parentheses", "(s')asseoir", "se asseoir"},
        {"German reflexive pronoun", "(sich) freuen", "sich freuen"},
        {"adjective with its feminine form", "beau, belle", "beau"},
        {"adjective with its ending", "grand, -e", "grand"},
        {"determiner with its forms", "mon, ma, mes", "mon"},
        {"two words that are no forms of one", "ils, elles", "ils, elles"},
        {"a phrase with a comma", "très bien, merci", "très bien, merci"},
        {"its comma as the dictionary writes it", "très bien[,] merci", "très bien, merci"},
        {"a comment in square brackets", "banque [Geld]", "banque"},
        {"a group inside the word stays", "(proche) parent(e)", "(proche) parent(e)"},
        {"an article alone stays", "la", "la"},
        {"a note alone stays", "(f)", "(f)"},
        {"blanks", "  (la)   grande   maison  ", "grande maison"},
        {"empty", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // This comparison minds case: the key of "(La) Seine" keeps its capital. Case is ignored
        // only when two words are compared through SameLookupKey.
        EXPECT_EQ(LookupKey(QString::fromUtf8(c.word)), QString::fromUtf8(c.key));
    }
    // The two keys are "Famille" and "famille", which differ in nothing but case.
    EXPECT_TRUE(SameLookupKey(QStringLiteral("(la) Famille"), QStringLiteral("famille (f)")))
        << "case ignored";
    EXPECT_FALSE(SameLookupKey(QStringLiteral("se lever"), QStringLiteral("lever"))) << "another verb";
    EXPECT_FALSE(SameLookupKey(QStringLiteral("(la) famille"), QStringLiteral("1 500 mètres (m)")));
}

// Meanings are parted by semicolons and paired off by key, one against one. The lists are the same
// only if nothing is left on either side.
TEST(LookupKey, MeaningListsComparedByKey)
{
    struct Case
    {
        const char *name, *a, *b;
        bool same;
        // What the two arguments hold after the call with write-back: the meanings that found no
        // partner, or an empty text when all did.
        const char *restA, *restB;
    };
    // In the third row "(der) Vater" pairs with "Vater", which leaves "(der) Opa" and "Pater", so
    // the answer is false. In the fourth, the single "Vater" of b uses up one of the two in a, and
    // the other is left over.
    const Case cases[] = {
        {"articles do not count", "(die) Familie", "Familie", true, "", ""},
        {"any order", "(der) Vater; (der) Papa", "Papa; Vater", true, "", ""},
        {"further meanings stay as each side writes them", "(der) Vater; (der) Opa", "Vater; Pater", false,
         "(der) Opa", "Pater"},
        {"each meaning once", "Vater; Vater", "Vater", false, "Vater", ""},
        {"comments kept in what is left", "Bank [Geld]; Ufer", "Bank", false, "Ufer", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SameMeaningKeys can overwrite both texts, so every row works on its own copies.
        QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        // The call without write-back has to come first. After the other one the paired meanings
        // are gone from a and b, and the comparison would see only the rest.
        EXPECT_EQ(SameMeaningKeys(a, b, false), c.same);
        EXPECT_EQ(a, QString::fromUtf8(c.a)) << "without write-back nothing changes";
        SameMeaningKeys(a, b, true);
        EXPECT_EQ(a, QString::fromUtf8(c.restA));
        EXPECT_EQ(b, QString::fromUtf8(c.restB));
    }
}

// The dictionary decides which meanings appear and in what order; the library only lends its
// spelling to those that share a key. "(die) Katze" is therefore not added to "Hund", and an empty
// dictionary text stays empty.
TEST(LookupKey, DictionaryMeaningsTakeTheLibrarysForms)
{
    struct Case
    {
        const char *name, *dictionary, *library, *result;
    };
    const Case cases[] = {
        {"the library's article kept", "Pater; Vater", "(der) Vater", "Pater; (der) Vater"},
        {"nothing in common", "Hund", "(die) Katze", "Hund"},
        {"an empty library", "Pater; Vater", "", "Pater; Vater"},
        {"an empty dictionary", "", "(der) Vater", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeaningsInLibraryForms(QString::fromUtf8(c.dictionary), QString::fromUtf8(c.library)),
                  QString::fromUtf8(c.result));
    }
}

// Homographs differ only in gender ("livre (m)" Buch, "livre (f)" Pfund): the article or gender mark
// of a word tells which, and a word that tells none agrees with either.
TEST(LookupKey, GenderFromArticleOrMark)
{
    struct Case
    {
        const char *word;
        WordGender gender;
    };
    // "(l')" and "(les)" fit more than one gender, so they give Unknown unless a mark follows, as
    // in "(les) gants (mpl)". A note such as "(Dauer)" is no mark and leaves the decision to the
    // article. "la" alone is the word itself, not an article, and tells nothing.
    const Case cases[] = {
        {"(le) livre", WordGender::Masculine},
        {"(la) livre", WordGender::Feminine},
        {"le livre", WordGender::Masculine},
        {"livre (m)", WordGender::Masculine},
        {"livre (f)", WordGender::Feminine},
        {"(l')eau (f)", WordGender::Feminine},
        {"(l')école", WordGender::Unknown},
        {"(les) gens", WordGender::Unknown},
        {"(les) gants (mpl)", WordGender::Masculine},
        {"(les) lunettes (fpl)", WordGender::Feminine},
        {"(l')élève (mf)", WordGender::Common},
        {"(le/la) collègue", WordGender::Common},
        {"(der) See", WordGender::Masculine},
        {"(die) See", WordGender::Feminine},
        {"(das) Buch", WordGender::Neuter},
        {"(der/die) Älteste", WordGender::Common},
        {"eau", WordGender::Unknown},
        {"livre (m) [Buch]", WordGender::Masculine},
        {"(le) livre (Dauer)", WordGender::Masculine},
        {"lever (se)", WordGender::Unknown},
        {"la", WordGender::Unknown},
    };
    // These rows have no name, so the word is added to the failure message to show which one
    // failed.
    for (const Case &c : cases)
        EXPECT_EQ(GenderOf(QString::fromUtf8(c.word)), c.gender) << c.word;

    struct Pair
    {
        const char *a, *b;
        bool same;
    };
    // Common agrees with feminine, as "(l')élève (mf)" and "élève (f)" show, but not with neuter:
    // "(le/la) collègue" and "(das) Kollegium" differ.
    const Pair pairs[] = {
        {"(le) livre", "livre (m)", true},
        {"(le) livre", "livre (f)", false},
        {"(l')élève (mf)", "élève (f)", true},
        {"(l')eau", "eau (f)", true},
        {"eau", "eau", true},
        {"(das) Band", "(der) Band", false},
        {"(le/la) collègue", "(das) Kollegium", false},
        {"(le) livre", "(la) livre", false},
    };
    for (const Pair &p : pairs)
        EXPECT_EQ(GendersAgree(QString::fromUtf8(p.a), QString::fromUtf8(p.b)), p.same)
            << p.a << " / " << p.b;
    // Key and gender must both agree. The second line fails on gender alone, since both keys are
    // "livre". The third fails on the key alone, since "libre" tells no gender and so agrees with
    // the masculine "(le) livre".
    EXPECT_TRUE(SameWordAndGender(QStringLiteral("(le) livre"), QStringLiteral("livre (m)")));
    EXPECT_FALSE(SameWordAndGender(QStringLiteral("(le) livre"), QStringLiteral("livre (f)")));
    EXPECT_FALSE(SameWordAndGender(QStringLiteral("(le) livre"), QStringLiteral("libre")));
}
