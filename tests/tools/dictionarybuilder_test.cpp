// The dictionary import's choices on a few articles in dictd form, as the FreeDict sources write
// them: what the source says of a sense, which translations are meanings and in which order, and
// the course's words leading their entries.
#include "tests/support/qt_printers.h"
#include "tests/tools/dictd_fixture.h"
#include "tools/dictimport/dictionarybuilder.h"
#include "tools/dictimport/freedictsource.h"

#include <gtest/gtest.h>

using namespace qor::dictimport;

namespace {

// Packs the articles into dictd index and data bytes and parses them again, so the tests go
// through the real parser. The first string of a pair is just the index key; the entry's word
// comes from the first line of the body, which is how the key "annee" yields "année" and "dit" a
// whole saying.
SourceDictionary source(Language language, const QList<QPair<QString, QString>> &articles)
{
    const DictdFiles files = dictdFiles(articles);
    return parseDictd(files.index, files.data, language);
}

// A course word in the form the builder takes. With library true it stands for an entry of the
// course's libraries, with false for one of its word list. The difference shows for "(l')eau": the
// library's "(das) Wasser" keeps its article as written, the word list's "das Nass" is added as
// "Nass".
CourseEntry course(const QString &word, const QStringList &meanings, int type, bool german,
                   bool library = true)
{
    return {word, meanings, type, german, library};
}

// An entry of the built dictionary and its meanings, "; "-joined.
struct EntryCase
{
    const char *name;
    // Index into the built directions: 0 holds French words with German meanings, 1 German words
    // with French ones.
    int direction;
    QString word;
    // The word class, part of an entry's identity beside the word. In these tests 1 is a noun, 2 a
    // verb, 3 an adjective, 7 an adverb and 8 a preposition, while 5 is a phrase around a verb and
    // 6 a saying or another fixed phrase.
    int type;
    QString meanings;
};

// Looks each case up by direction, word and class and compares the joined meanings, so their order
// and their notes count as much as the words. Entries that no case names go unchecked, which is
// why some tests also look for unwanted ones with wordsOf.
template<size_t N> void expectEntries(const BuiltDictionary &built, const EntryCase (&cases)[N])
{
    for (const EntryCase &c : cases) {
        // Stays when nothing matches, so a missing entry fails with a readable text and differs
        // from an entry without meanings.
        QString meanings = QStringLiteral("(none)");
        // The search does not stop at a match: were an entry built twice, the later one would be
        // compared.
        for (const BuiltEntry &e : built.directions[size_t(c.direction)])
            if (e.word == c.word && e.type == c.type)
                meanings = e.meanings.join(QStringLiteral("; "));
        EXPECT_EQ(meanings, c.meanings) << c.name;
    }
}

// The entries of one direction as "word/type", such as "mettre/3". With the class in the text a
// test can demand that a word is absent in one class while it exists in another, as "prudent
// (m)/1" must be beside "prudent/3".
QStringList wordsOf(const BuiltDictionary &built, int direction)
{
    QStringList out;
    for (const BuiltEntry &e : built.directions[size_t(direction)])
        out << e.word + u'/' + QString::number(e.type);
    return out;
}

} // namespace

TEST(DictionaryImport, ReadsWhatTheSourceSaysOfASense)
{
    struct Case
    {
        const char *name;
        Language language;
        QString explanation;
        // Bits that combine; 0 means that the sense counts as plain.
        quint8 marks;
    };
    // German labels stand before a colon, French ones in parentheses at the start. So "Medizin:
    // ein Mittel; umgangssprachlich" gives 0, its register coming after the colon, and "Mourir
    // (familier)" gives 0, its parentheses coming after the text. In the long sentence a register
    // word stands right before the colon and would count, were the colon not so far into the text.
    const Case cases[] = {
        {"German labels before the colon", Language::German,
         QStringLiteral("umgangssprachlich, abwertend: homosexueller Mann"), quint8(Colloquial | Pejorative)},
        {"German: a field is no register", Language::German,
         QStringLiteral("Medizin: ein Mittel; umgangssprachlich"), 0},
        {"German: vulgar, figurative, dated", Language::German,
         QStringLiteral("derb, übertragen, veraltet: etwas"), quint8(Vulgar | Figurative | Dated)},
        {"German: a register joined to a plain word is both ways, so none", Language::German,
         QStringLiteral("mit Dativ, räumlich und übertragen: außerhalb von etwas"), 0},
        {"German: \"auch\" says the plain use is there too", Language::German,
         QStringLiteral("auch übertragen: etwas"), 0},
        {"German: two registers joined are both", Language::German,
         QStringLiteral("umgangssprachlich und abwertend; selten: Mensch"),
         quint8(Colloquial | Pejorative | Restricted)},
        {"German: regional only keeps it from leading", Language::German,
         QStringLiteral("süddeutsch: Treppe"), quint8(Restricted)},
        {"German: a colon far into the text is no label", Language::German,
         QStringLiteral(
             "ein sehr langer erklärender Satz, der erst nach achtzig Zeichen einen Doppelpunkt hat, "
             "umgangssprachlich: so"),
         0},
        {"French labels in parentheses at the start", Language::French,
         QStringLiteral("(Figuré) (Familier) Idée stupide"), quint8(Figurative | Colloquial)},
        {"French: several in one pair", Language::French, QStringLiteral("(Vulgaire, Péjoratif) Homme"),
         quint8(Vulgar | Pejorative)},
        {"French: a field is no register", Language::French, QStringLiteral("(Architecture) Construction"),
         0},
        {"French: parentheses later are none", Language::French, QStringLiteral("Mourir (familier)"), 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(explanationMarks(c.explanation, c.language), c.marks) << c.name;

    // Notes are ranked, not added up: of Vulgar | Colloquial the vulgar one alone is printed.
    // Restricted gives an empty note, so a regional sense can be held back in the order without
    // the reader seeing a label.
    EXPECT_EQ(markNote(Vulgar | Colloquial), QStringLiteral("(vulg.)")) << "the strongest note only";
    EXPECT_EQ(markNote(Pejorative), QStringLiteral("(abw.)"));
    EXPECT_EQ(markNote(Figurative), QStringLiteral("(fig.)"));
    EXPECT_EQ(markNote(Restricted), QString());

    // The numbers inside "Haus" have two roles. "1." and "2." at the start of a line open a sense,
    // while the "2." after "maison" and the indented "3." number explanations of the same sense.
    // The colloquial label thus belongs to a later explanation and leaves the first sense
    // unmarked. In the second sense "zig#zig" is cut to "zig", and "(Französisch)" is dropped.
    // "Kanji", whose body is headed by Chinese characters, yields no article but is counted as
    // skipped.
    const SourceDictionary s =
        source(Language::German,
               {
                   {"Haus", "Haus /haʊ̯s/ <n, neut>\n1. maison 2.\nGebäude\n 3.\numgangssprachlich: Heim\n"
                            "2. gars, type, zig#zig (Französisch)\nsalopp: Mensch\n"},
                   {"Kanji", "漢字 <n>\nKanji\n"},
               });
    // Asserted, as is the number of senses, because first() and the indexing below need the
    // elements to exist.
    ASSERT_EQ(s.articles.size(), 1);
    EXPECT_EQ(s.skipped, 1);
    const SourceArticle &haus = s.articles.first();
    ASSERT_EQ(haus.senses.size(), 2);
    EXPECT_EQ(haus.senses[0].translations, QStringList{QStringLiteral("maison")});
    EXPECT_EQ(haus.senses[0].marks, 0) << "only the first explanation of a sense tells its register";
    EXPECT_EQ(haus.senses[1].translations, (QStringList{"gars", "type", "zig"}));
    EXPECT_EQ(haus.senses[1].marks, Colloquial);
}

// The sources tell a reflexive verb's sense only in its explanation ("reflexiv, ...", "(Pronominal)");
// such a sense is no meaning of the plain verb.
TEST(DictionaryImport, GivesAReflexiveSenseToTheReflexiveVerb)
{
    // "packen" has one reflexive sense among three, "entschuldigen" has nothing else, and "Reflex"
    // is a noun whose explanation merely begins with the same label. The split applies to the
    // verbs; the noun keeps both of its senses.
    const SourceDictionary german =
        source(Language::German,
               {
                   {"packen", "packen <v>\n1. emballer\netwas in eine Verpackung tun\n2. saisir\nergreifen\n"
                              "3. mettre les bouts, se tirer, filer\nreflexiv, schnell verschwinden\n"},
                   {"entschuldigen",
                    "entschuldigen <v>\nexcuser, pardonner\n"
                    "reflexiv, umgangssprachlich, bei leichteren Verstößen: um Entschuldigung bitten\n"},
                   {"Reflex", "Reflex <n, masc>\n1. réflexe\nreflexiv: kein Verb\n2. reflet\nSpiegelung\n"},
               });
    // The French label comes in two spellings, "(Pronominal)" and "Pronominal :". The headwords
    // cover both forms of the pronoun: "se" before a consonant, and the elided "s’" before the
    // vowel of "abriter".
    const SourceDictionary french = source(
        Language::French, {
                              {"rendre", "rendre <v>\n1. zurückgeben\nRemettre\n2. sich ergeben, beugen\n"
                                         "(Pronominal) Céder\n"},
                              {"abriter", "abriter <v>\n1. schützen\nMettre à l'abri\n2. sich unterstellen\n"
                                          "(Pronominal) Se mettre à l'abri\n"},
                              {"falloir", "falloir <v>\n1. brauchen\nCe dont on a besoin\n2. fehlen\n"
                                          "Pronominal : manquer s’en falloir\n"},
                          });
    // "entschuldigen" is left with no sense: its only one is explained as the reflexive use, with
    // the plain verb's translations.
    QStringList articles;
    // Flattens both dictionaries into one list of lines, with "," between translations and "|"
    // between senses: "packen/2=emballer|saisir". One comparison then covers the words, classes,
    // senses and their order.
    for (const SourceDictionary *d : {&german, &french})
        for (const SourceArticle &a : d->articles) {
            QStringList senses;
            for (const SourceSense &s : a.senses)
                senses << s.translations.join(u',');
            articles << a.word + u'/' + QString::number(a.type) + u'=' + senses.join(u'|');
        }
    // A reflexive article comes right before the plain verb it was split from. It takes over the
    // translations that are reflexive or phrases themselves: "se tirer" and "mettre les bouts"
    // stay, while the plain verbs "filer" and "beugen" go. "falloir" had just "fehlen" there, so
    // no reflexive article arises. At this stage a pronoun standing as a word of its own gives
    // class 5, the elided one class 2; the builder settles the class later.
    EXPECT_EQ(articles, (QStringList{
                            "sich packen/5=mettre les bouts,se tirer",
                            "packen/2=emballer|saisir",
                            "Reflex/1=réflexe|reflet",
                            "se rendre/5=sich ergeben",
                            "rendre/2=zurückgeben",
                            "s’abriter/2=sich unterstellen",
                            "abriter/2=schützen",
                            "falloir/2=brauchen",
                        }));
}

TEST(DictionaryImport, JoinsASayingTheSourceSplitAtItsComma)
{
    // Sayings known from the other source. This is the strongest evidence for a join, as "gesagt"
    // and "getan" alone would look like two translations. The set is passed for the French cases
    // too, where it matches nothing.
    const QSet<QString> germanWords = {QStringLiteral("gesagt, getan")};
    struct Case
    {
        const char *name;
        QString headword;
        QStringList pieces;
        Language language;
        QStringList joined;
    };
    // The language is that of the pieces, not of the headword. A comma in the headword is a hint
    // and no condition: "comme on fait son lit on se couche" has none, yet its four pieces become
    // two sayings, because each "wer" clause needs the main clause after it. Nor is the comma
    // enough: "deux poids, deux mesures" keeps "Doppelmoral" apart from the phrase beside it, and
    // two sayings that are complete in themselves stay two.
    const Case cases[] = {
        {"the other source holds the saying",
         "aussitôt dit, aussitôt fait",
         {"gesagt", "getan"},
         Language::German,
         {"gesagt, getan"}},
        {"a clause that goes on",
         "aide-toi, le ciel t’aidera",
         {"hilf dir selbst", "dann hilft dir Gott"},
         Language::German,
         {"hilf dir selbst, dann hilft dir Gott"}},
        {"a subordinate clause and its main clause",
         "comme on fait son lit on se couche",
         {"wer Wind sät", "wird Sturm ernten", "wer anderen eine Grube gräbt", "fällt selbst hinein"},
         Language::German,
         {"wer Wind sät, wird Sturm ernten", "wer anderen eine Grube gräbt, fällt selbst hinein"}},
        {"two halves built alike",
         "chose promise, chose due",
         {"ein Mann", "ein Wort"},
         Language::German,
         {"ein Mann, ein Wort"}},
        {"French",
         "was mich nicht umbringt, macht mich stärker",
         {"qui a bu", "boira"},
         Language::French,
         {"qui a bu, boira"}},
        {"alternatives of a saying without a comma stay apart",
         "aller se faire mettre",
         {"am Arsch lecken", "doch am Arsch lecken"},
         Language::German,
         {"am Arsch lecken", "doch am Arsch lecken"}},
        {"alternatives stay apart",
         "deux poids, deux mesures",
         {"Doppelmoral", "mit zweierlei Maß messen"},
         Language::German,
         {"Doppelmoral", "mit zweierlei Maß messen"}},
        {"two long sayings stay apart",
         "man muss das Eisen schmieden, solange es heiß ist",
         {"il faut battre le fer tant qu'il est chaud", "il faut puiser tant que la corde est au puits"},
         Language::French,
         {"il faut battre le fer tant qu'il est chaud", "il faut puiser tant que la corde est au puits"}},
        {"a word's translations are never joined",
         "Haus",
         {"maison", "et", "foyer"},
         Language::French,
         {"maison", "et", "foyer"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(joinSplitPhrases(c.pieces, c.headword, c.language, germanWords), c.joined) << c.name;
    // A comma inside one meaning is put in brackets to tell it from a comma between meanings. The
    // text around it stays as it is: "a,b" gets no blank. The built entries below show the same
    // form.
    EXPECT_EQ(keepCommas(QStringLiteral("gesagt, getan")), QStringLiteral("gesagt[,] getan"));
    EXPECT_EQ(keepCommas(QStringLiteral("a,b")), QStringLiteral("a[,]b"));
    EXPECT_EQ(keepCommas(QStringLiteral("Haus")), QStringLiteral("Haus"));
}

TEST(DictionaryImport, WritesACourseWordAsTheDictionaryDoes)
{
    struct Case
    {
        QString word;
        int type;
        bool french;
        // The gender the source gives for the noun, empty where it gives none. It fills a gap and
        // does not override: "(le) livre" with a known "f" still becomes "livre (m)", because the
        // article decides, while "(l')hôtel" needs the known "m", its elided article telling no
        // gender.
        QString known;
        QString written;
    };
    // French nouns trade their article for a gender mark, and "(les)" alone yields no mark. German
    // nouns lose both the article and a note such as "(Dauer)". A pronoun is part of the verb, so
    // just its parentheses go, without a blank after an apostrophe. The curly apostrophe of "s’il"
    // becomes a straight one, so that both spellings meet in one entry.
    const Case cases[] = {
        {"(la) maison", 1, true, {}, "maison (f)"},
        {"(le) livre", 1, true, "f", "livre (m)"},
        {"(l')eau (f)", 1, true, {}, "eau (f)"},
        {"(l')hôtel", 1, true, "m", "hôtel (m)"},
        {"(les) gens", 1, true, {}, "gens"},
        {"(les) parents (mpl)", 1, true, {}, "parents (mpl)"},
        {"(se) lever", 2, true, {}, "se lever"},
        {"beau, belle", 3, true, {}, "beau"},
        {"s'amuser", 2, true, {}, "s'amuser"},
        {"(s')asseoir", 2, true, {}, "s'asseoir"},
        {"s’il te plaît", 6, true, {}, "s'il te plaît"},
        {"(der) Vater", 1, false, {}, "Vater"},
        {"(das) Jahr (Dauer)", 1, false, {}, "Jahr"},
        {"avoir faim", 5, true, {}, "avoir faim"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dictionaryWord(c.word, c.type, c.french, c.known), c.written) << c.word.toStdString();
}

// The symptoms of a dictionary built without judging its source, each on the few articles that
// make it.
TEST(DictionaryImport, TakesTheMeaningsThatTranslateTheWordItselfCommonFirst)
{
    // A translation is confirmed when the other source's article for it leads back to the word.
    // "Tante" and "Schwuchtel" both lead back to "tante", the first of them in first place, so
    // "Tante" leads although its sense is listed second; "Mutterschwester" has no article and
    // goes. For "mettre", "anfangen" leads to "commencer" alone, so the first sense falls away.
    const SourceDictionary fraDeu = source(
        Language::French,
        {
            {"tante", "tante /tɑ̃t/ <n, fem>\n1. Schwuchtel\nHomosexuel effeminé\n2. Tante, Mutterschwester\n"
                      "Sœur d’un parent\n"},
            {"mettre", "mettre /mɛtʁ/ <v>\n1. anfangen, beginnen\nCommencer\n2. legen, stellen\nPlacer\n"},
            {"annee", "année /a.ne/ <n, fem>\n1. -er\n(Au pluriel) Décennie\n2. Jahr\nAnnée terrestre\n"},
            {"poulet", "poulet /pu.lɛ/ <n, masc>\n1. Liebesbrief\nBillet doux\n2. Hähnchen, Huhn\nViande\n"},
            {"mourir",
             "mourir /mu.ʁiʁ/ <v>\n1. umkommen\n(Par hyperbole) Subir des tourments\n2. sterben, ableben\n"
             "Cesser de vivre\n"},
            {"crever", "crever /kʁə.ve/ <v>\nkrepieren, sterben\nMourir\n"},
            {"cul", "cul /ky/ <n, masc>\nHintern, Arsch\n"},
            {"vin", "vin /vɛ̃/ <n, masc>\nWein\n"},
            {"vigne", "vigne /viɲ/ <n, fem>\nWeinrebe\n"},
            {"dit", "aussitôt dit, aussitôt fait /o.si.to di o.si.to fɛ/\ngesagt, getan\n"},
            {"dans", "dans /dɑ̃/\nin\n"},
            {"timbre", "timbre <n, masc>\n1. Klang\n(Musique) Qualité du son\n2. Briefmarke\nVignette\n"},
        });
    // The counterpart that confirms or refutes the French articles, with some traps of its own.
    // "einig", "Meeressaum", the idiom with "Pferde" and "Rad fahren" hold stray words such as
    // "mettre", "eau", "aller" and "abaisser", which must not turn into French entries when the
    // articles are read backwards. "sterben" has no article here, so its entry has to come from
    // the French side.
    const SourceDictionary deuFra = source(
        Language::German,
        {
            {"Tante", "Tante /ˈtantə/ <n, fem>\ntante, tatie\nSchwester der Mutter\n"},
            {"Schwuchtel",
             "Schwuchtel <n, fem>\ntapette, tante\numgangssprachlich, abwertend: homosexueller Mann\n"},
            {"anfangen", "anfangen <v>\ncommencer\n"},
            {"legen", "legen <v>\nmettre, poser\n"},
            {"stellen", "stellen <v>\nmettre\n"},
            {"Liebesbrief", "Liebesbrief <n, masc>\nlettre d'amour\n"},
            {"Hähnchen", "Hähnchen <n, neut>\npoulet\n"},
            {"Wein", "Wein <n, masc>\n1. vigne\ndie Rebe\n2. vin\nGetränk\n"},
            {"krepieren", "krepieren <v>\ncrever\nderb: sterben\n"},
            {"Arsch", "Arsch <n, masc>\ncul\nderb: Gesäß\n"},
            {"in", "in <preposition>\ndans, en\n"},
            {"einig", "einig <adj>\nd’accord, mettre, être\nder gleichen Meinung\n"},
            {"Meeressaum", "Meeressaum <n, masc>\nbord, eau, mer\nSaum des Meeres\n"},
            {"Pferde", "jemanden bringen keine zehn Pferde irgendwohin\npour rien au monde, aller\n"},
            {"Rad fahren",
             "Rad fahren <v>\n1. faire du vélo\nmit dem Rad\n2. abaisser, fayoter\nsich anbiedern\n"},
            {"gesagt", "gesagt, getan\naussitôt dit, aussitôt fait\n"},
            {"gut", "gut <adj>\nbon, bonne\n"},
            {"Klang", "Klang <n, masc>\ntimbre, son\n"},
            {"Briefmarke", "Briefmarke <n, fem>\ntimbre\n"},
        });
    // Without course words, so the order and the choice rest on the two sources alone.
    const BuiltDictionary built = buildDictionary(fraDeu, deuFra, {});
    // "Wein" lists "vigne" first, but "vigne" leads to "Weinrebe" and not back, which leaves
    // "vin". "sterben" is built from "mourir", where it is the first translation of its sense;
    // "crever" names it too, but second, after "krepieren". "Jahr" shows that confirmation is no
    // condition for the last meaning left: no German article backs it here, and it stays once the
    // suffix "-er" is gone.
    const EntryCase cases[] = {
        {"the translation that leads back first, then confirmed ones only; a register the other source names "
         "is noted",
         0, "tante (f)", 1, "Tante; Schwuchtel (abw.)"},
        {"a sense the other direction does not confirm goes where another is confirmed", 0, "mettre", 2,
         "legen; stellen"},
        {"no suffix as a meaning", 0, "année (f)", 1, "Jahr"},
        {"a sense none of whose translations leads back goes", 0, "poulet (m)", 1, "Hähnchen"},
        {"a vulgar meaning after the plain one, noted", 0, "cul (m)", 1, "Hintern; Arsch (vulg.)"},
        {"a saying stays one meaning", 0, "aussitôt dit, aussitôt fait", 6, "gesagt[,] getan"},
        {"and so does the other way", 1, "gesagt, getan", 6, "aussitôt dit[,] aussitôt fait"},
        {"a word only the other direction gives: the first translation of a main sense, no unconfirmed one "
         "beside it",
         1, "sterben", 2, "mourir"},
        {"a French noun with its gender; the unconfirmed sense goes", 1, "Wein", 1, "vin (m)"},
        {"an adjective's feminine goes", 1, "gut", 3, "bon"},
        {"an untagged word takes the class its translations agree on", 0, "dans", 8, "in"},
        {"a sense the French source gives for a field comes after the plain one", 0, "timbre (m)", 1,
         "Briefmarke; Klang"},
    };
    expectEntries(built, cases);

    // Direction 0, because the unwanted entries would be French words made from German articles.
    const QStringList french = wordsOf(built, 0);
    struct Absent
    {
        const char *name;
        QString entry;
    };
    const Absent absent[] = {
        {"a verb is no adjective because a phrase holds it", "mettre/3"},
        {"an idiom gives no single word a meaning", "aller/6"},
        {"nor a phrase", "abaisser/2"},
        {"nor a sense the other direction does not confirm", "eau/1"},
    };
    for (const Absent &a : absent)
        EXPECT_FALSE(french.contains(a.entry)) << a.name;
    // The counterpart to "aller": both come from the same idiom, and just the translation that is
    // a phrase itself may become an entry.
    EXPECT_TRUE(french.contains(QStringLiteral("pour rien au monde/6"))) << "a phrase for a phrase stays";
}

TEST(DictionaryImport, TheCoursesWordsLeadTheirEntries)
{
    // Two nouns are doubled on purpose. "livre" has two genders with different meanings and must
    // stay two entries, while the second "feu" has no gender and must be merged into the masculine
    // one, bringing "Flamme" along.
    const SourceDictionary fraDeu =
        source(Language::French, {
                                     {"livre", "livre <n, masc>\nBuch\n"},
                                     {"livre", "livre <n, fem>\nPfund\n"},
                                     {"feu", "feu <n, masc>\nFeuer, Brand\n"},
                                     {"feu", "feu <n>\nFlamme\n"},
                                     {"enfant", "enfant <n, masc>\nKind\n"},
                                     {"incendie", "incendie <n, masc>\nBrand, Feuer\n"},
                                     {"laver", "laver <v>\nwaschen, abwaschen\n"},
                                 });
    const SourceDictionary deuFra =
        source(Language::German, {
                                     {"Feuer", "Feuer <n, neut>\nfeu, incendie\n"},
                                     {"Buch", "Buch <n, neut>\nlivre\n"},
                                     {"Jahr", "Jahr <n, neut>\nan, année\n"},
                                     {"abwaschen", "abwaschen <v>\nlaver\n"},
                                     {"Brand", "Brand <n, masc>\nincendie, feu\n"},
                                     {"Flamme", "Flamme <n, fem>\nflamme, feu\n"},
                                 });
    // The order of this list matters: the two entries for "Jahr" fall together once their notes
    // are dropped, and their meanings follow the order given here. "(l')eau" comes twice, from a
    // library and from the word list, with "Wasser" in both and "Nass" in the second alone.
    const BuiltDictionary built =
        buildDictionary(fraDeu, deuFra,
                        {
                            course("(le) feu", {"(die) Ampel", "(das) Feuer"}, 1, false),
                            course("(le) livre", {"(das) Buch"}, 1, false),
                            course("(l')enfant (mf)", {"(das) Kind"}, 1, false),
                            course("(l')eau (f)", {"(das) Wasser"}, 1, false),
                            course("(das) Jahr (beim Zählen)", {"(l')an (m)"}, 1, true),
                            course("(das) Jahr (Dauer)", {"(l')année (f)"}, 1, true),
                            course("faire la vaisselle", {"abwaschen"}, 5, false),
                            course("(l')eau", {"das Wasser", "das Nass"}, 1, false, false),
                        });
    // Meanings are compared without their article: the source's "Feuer" is not added after "(das)
    // Feuer", nor "an" and "année" after the library's two. For "feu" the rest follows as "Brand"
    // and then "Flamme". In the other direction the course word leads, so "abwaschen" starts with
    // "faire la vaisselle", which is a phrase of class 5, though "abwaschen" itself is entered as
    // a verb.
    const EntryCase cases[] = {
        {"the library's meanings as written and in its order, then the source's", 0, "feu (m)", 1,
         "(die) Ampel; (das) Feuer; Brand; Flamme"},
        {"the homograph of the library's gender", 0, "livre (m)", 1, "(das) Buch"},
        {"the other homograph keeps its own", 0, "livre (f)", 1, "Pfund"},
        {"the library's gender wins where the source knows one only", 0, "enfant (mf)", 1, "(das) Kind"},
        {"a word the source lacks; the word list adds in the dictionary's style", 0, "eau (f)", 1,
         "(das) Wasser; Nass"},
        {"two library entries of one word: both, in the libraries' order", 1, "Jahr", 1,
         "(l')an (m); (l')année (f)"},
        {"the course word leads the other way", 1, "Feuer", 1, "feu (m); incendie (m)"},
        {"and the first meaning's word before a later one's", 1, "Ampel", 1, "feu (m)"},
        {"a library's word the other way, found by its key", 1, "Wasser", 1, "eau (f)"},
        {"a phrase's single word meaning takes its own class", 1, "abwaschen", 2,
         "faire la vaisselle; laver"},
    };
    expectEntries(built, cases);
    // The lookups above would pass with a duplicate beside the right entry, so its absence is
    // checked apart. The source says masculine and the course "mf"; the two must end up as one
    // entry.
    EXPECT_FALSE(wordsOf(built, 0).contains(QStringLiteral("enfant (m)/1")))
        << "no second entry for the source's gender";
    EXPECT_FALSE(wordsOf(built, 0).contains(QStringLiteral("feu/1")))
        << "nor for a noun the source gives no gender";
}

// The tails of the entries, where wrong and crude meanings hide: a proper name is no sense of a
// common word, a translation whose form or class tells another class is none, a word the source
// tags wrongly takes its class from its translations, a translation that leads back goes before
// its sense's others, after the first meaning no unconfirmed one stays beside confirmed ones, an
// unconfirmed one takes the register the other source gives it everywhere, a sense of the German
// of Namibia is none, and a reflexive verb is a verb whose meanings count once with their pronoun
// or without.
TEST(DictionaryImport, KeepsTheTailsOfEntriesToMeaningsOfTheWordItself)
{
    // Capitals and the tag "pn" mark names. "Mort" adds "Sensenmann" to what "mort" says and so
    // earns an entry, while "Chien" repeats "Hund" and does not. "prudent", "brasage" and
    // "intérieur" are tagged as nouns, but have translations of another class. In "étranger" the
    // capital of "Fremdsprache" gives the noun away among adjectives.
    const SourceDictionary fraDeu =
        source(Language::French, {
                                     {"mort", "mort <n, fem>\nTod\n"},
                                     {"Mort", "Mort <pn, fem>\nTod, Sensenmann\n"},
                                     {"chien", "chien <n, masc>\nHund\n"},
                                     {"Chien", "Chien <pn>\nHund\n"},
                                     {"main", "main <n, fem>\nHand\n"},
                                     {"honnete", "honnête <adj>\nehrlich\n"},
                                     {"sincerement", "sincèrement <adv>\nehrlich\n"},
                                     {"dedans", "dedans <adv>\ndrinnen\n"},
                                     {"interieur", "intérieur <n, masc>\nInnere, drinnen\n"},
                                     {"mouton", "mouton <n, masc>\nSchaf\n"},
                                     {"Chevre", "Chèvre <pn, fem>\nSchaf\n"},
                                     {"France", "France <pn, fem>\nFrankreich\n"},
                                     {"timbre", "timbre <n, masc>\n1. Klang\n2. Briefmarke, Marke\n"},
                                     {"etranger", "étranger <adj>\nausländisch, Fremdsprache, fremd\n"},
                                     {"prudent", "prudent <n, masc>\nvorsichtig\n"},
                                     {"brasage", "brasage <n, masc>\nlöten\n"},
                                     {"poids", "poids <n, masc>\nBelastung, Gewicht, Wucht\n"},
                                     {"bientot", "bientôt <adv>\nbald, alsbald\n"},
                                     {"sage", "sage <adj>\nweise, klug, gescheit, vernünftig, verständig\n"},
                                     {"se depecher", "se dépêcher <v>\nbeeilen, zumachen\n"},
                                     {"se mettre en route", "se mettre en route <v>\naufbrechen\n"},
                                 });
    // What is left out counts as much as what is here. "Klang", "Marke", "Belastung" and "bald"
    // have no article and thus cannot be confirmed, while "klug", "gescheit", "vernünftig" and
    // "verständig" have one that leads to other words than "sage". "alsbald" does not lead back to
    // "bientôt" either, but its one sense is marked as dated, and that register is carried over.
    const SourceDictionary deuFra = source(
        Language::German, {
                              {"Main", "Main <pn, masc>\nMain\nFluss in Deutschland\n"},
                              {"ehrlich", "ehrlich <adj>\nhonnête, sincèrement\n"},
                              {"drinnen", "drinnen <adv>\ndedans, intérieur\n"},
                              {"Briefmarke", "Briefmarke <n, fem>\ntimbre\n"},
                              {"vorsichtig", "vorsichtig <adj>\nprudent\n"},
                              {"löten", "löten <v>\nsouder, braser\n"},
                              {"Gewicht", "Gewicht <n, neut>\npoids\n"},
                              {"alsbald", "alsbald <adv>\naussitôt\nveraltend: sofort\n"},
                              {"weise", "weise <adj>\nsage\n"},
                              {"klug", "klug <adj>\nintelligent\n"},
                              {"gescheit", "gescheit <adj>\nintelligent\n"},
                              {"vernünftig", "vernünftig <adj>\nraisonnable\n"},
                              {"verständig", "verständig <adj>\ncompréhensif\n"},
                              {"anders", "anders <adv>\n1. différent, autre\nverschieden\n2. entièrement\n"
                                         "Namibia, Südwesterdeutsch (adverbialer Gebrauch) besonders\n"},
                          });
    // The single course word gives the verb with its pronoun, "sich beeilen", where the source
    // writes a bare "beeilen". The two have to be seen as one meaning, or the entry would list it
    // twice.
    const BuiltDictionary built =
        buildDictionary(fraDeu, deuFra, {course("se dépêcher", {"sich beeilen"}, 2, false)});
    // The same "timbre" kept "Klang" in an earlier test, where a German article confirmed it; here
    // none does, and beside the confirmed "Briefmarke" it goes. "étranger" and "bientôt" have no
    // confirmed meaning at all, so theirs stay in the source's order. "mort" and "Mort" differ in
    // their first letter alone, so the lookup has to respect case.
    const EntryCase cases[] = {
        {"a common word keeps its own senses", 0, "mort (f)", 1, "Tod"},
        {"a name keeps an entry of its own", 0, "Mort (f)", 1, "Tod; Sensenmann"},
        {"a name written with a capital is no meaning of a common word", 0, "main (f)", 1, "Hand"},
        {"a name's translation is no meaning of a common word the other way either", 1, "Schaf", 1,
         "mouton (m)"},
        {"but the name's own", 1, "Frankreich", 1, "France (f)"},
        {"the sense whose translation leads back first, nothing unconfirmed after it", 0, "timbre (m)", 1,
         "Briefmarke"},
        {"a noun of the other language is no meaning of an adjective", 0, "étranger", 3,
         "ausländisch; fremd"},
        {"a French adverb is no adjective's meaning", 1, "ehrlich", 3, "honnête"},
        {"nor a noun an adverb's", 1, "drinnen", 7, "dedans"},
        {"a word tagged as a noun whose translations are adjectives is one", 0, "prudent", 3, "vorsichtig"},
        {"the translation that leads back first within its sense, and no unconfirmed one after it", 0,
         "poids (m)", 1, "Gewicht"},
        {"where none is confirmed, all stay, and one takes the register the other source gives it everywhere",
         0, "bientôt", 7, "bald; alsbald (veraltet)"},
        {"after the first meaning, only confirmed ones beside a confirmed one", 0, "sage", 3, "weise"},
        {"a sense of the German of Namibia goes", 1, "anders", 7, "différent; autre"},
        {"a reflexive verb is a verb, a meaning there once, with its pronoun", 0, "se dépêcher", 2,
         "sich beeilen"},
        {"and so the other way", 1, "sich beeilen", 2, "se dépêcher"},
        {"a verb with more words stays a phrase", 0, "se mettre en route", 5, "aufbrechen"},
    };
    expectEntries(built, cases);
    const QStringList french = wordsOf(built, 0);
    // Were the name kept, it would have no gender in its article and so stand without a mark, next
    // to "chien (m)".
    EXPECT_FALSE(french.contains(QStringLiteral("Chien/1"))) << "a name that says what its common word says";
    EXPECT_FALSE(french.contains(QStringLiteral("prudent (m)/1"))) << "nor the wrong class beside";
    // Both spellings are checked, with and without the gender mark, since either would make the
    // noun a verb.
    EXPECT_FALSE(french.contains(QStringLiteral("brasage/2")) ||
                 french.contains(QStringLiteral("brasage (m)/2")))
        << "a noun with a verb for its translation is no verb, not being an infinitive";
}

// A slang or crude sense the source gives without its register (the builder's list of such pairs)
// takes it: it carries its note and goes behind the plain meanings, in its own direction only, and a
// register the source names as well is noted once, the stronger one winning.
TEST(DictionaryImport, GivesASenseTheRegisterTheSourceLeavesOut)
{
    // "Bulle" is both a policeman and a bull, so its register depends on the pair: slang with
    // "poulet" and "flic", plain with "taureau". "crever" carries a label of the source's own,
    // "(Familier)", on two translations at once, of which "verrecken" needs a stronger one.
    const SourceDictionary fraDeu = source(
        Language::French, {
                              {"poulet", "poulet <n, masc>\n1. Bulle\nPolicier\n2. Hähnchen\nViande\n"},
                              {"tante", "tante <n, fem>\n1. Schwuchtel\n2. Tante\n"},
                              {"crever", "crever <v>\n1. krepieren, verrecken\n(Familier) Mourir\n"
                                         "2. bersten\nÉclater\n"},
                              {"taureau", "taureau <n, masc>\nBulle, Stier\n"},
                              {"flic", "flic <n>\nBulle\n"},
                          });
    // Each translation expected below leads back here, so confirmation drops none of them and the
    // order shows the effect of the registers alone. Neither side labels its slang.
    const SourceDictionary deuFra =
        source(Language::German, {
                                     {"Bulle", "Bulle <n, masc>\n1. flic, poulet\nPolizist\n2. taureau\n"},
                                     {"Hähnchen", "Hähnchen <n, neut>\npoulet\n"},
                                     {"Schwuchtel", "Schwuchtel <n, fem>\ntante\n"},
                                     {"Tante", "Tante <n, fem>\ntante\n"},
                                     {"krepieren", "krepieren <v>\ncrever\n"},
                                     {"verrecken", "verrecken <v>\ncrever\n"},
                                     {"bersten", "bersten <v>\ncrever\n"},
                                 });
    const BuiltDictionary built = buildDictionary(fraDeu, deuFra, {});
    // Plain meanings move to the front and the marked ones keep their order behind: "bersten"
    // passes both translations of the first sense of "crever". There "krepieren" keeps the
    // source's colloquial note, while for "verrecken" the vulgar one replaces it. "flic" has no
    // gender in its article, so its note follows the word directly, whereas "poulet" shows its
    // gender first. Under "Hähnchen" the same "poulet" bears no note, as the register belongs to
    // the pair with "Bulle".
    const EntryCase cases[] = {
        {"a slang sense the source lists first goes behind the plain one, noted", 0, "poulet (m)", 1,
         "Hähnchen; Bulle (ugs.)"},
        {"a slur the source gives unlabelled on both sides", 0, "tante (f)", 1, "Tante; Schwuchtel (abw.)"},
        {"the source's own register and the list's are one note, the stronger one", 0, "crever", 2,
         "bersten; krepieren (ugs.); verrecken (vulg.)"},
        {"the other way, the plain sense the source lists last leads", 1, "Bulle", 1,
         "taureau (m); flic (ugs.); poulet (m) (ugs.)"},
        {"a pair of one direction leaves the other alone", 1, "Hähnchen", 1, "poulet (m)"},
    };
    expectEntries(built, cases);
}
