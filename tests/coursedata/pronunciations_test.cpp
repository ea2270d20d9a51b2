// The course's pronunciation list: where its words are found in a text and how the text to speak
// is marked up, and which lists are refused.
#include "coursedata/pronunciations.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Each entry is a word, a tab and its phonemes; a leading "=" marks one the voice already says
// right, with or without a blank after it. "dix" stands before "dix plus" and "fils" before "fils
// de", so a longer phrase cannot win merely by being listed first. The line of "fils" ends in CR
// LF to show that the CR does not get into the phonemes.
const QString kList = QStringLiteral("# notes and blank lines\n"
                                     "\n"
                                     "dos\td'o\n"
                                     "fils\tf'is\r\n"
                                     "assieds\tasj'e\n"
                                     "d'aujourd'hui\tdoZurdy'i\n"
                                     "dix\td'is\n"
                                     "dix plus\td'is pl'ys\n"
                                     "Brot\tbr'ot\n"
                                     "ville\t= v'il\n"
                                     "fils de\t=f'is d@\n");

} // namespace

TEST(Pronunciations, MarkUpEveryListedWordThatStandsAlone)
{
    // A listed small first letter also matches a capital, so "Dos" is found, but "DOS" is not, and
    // a listed "Brot" does not match "brot". An apostrophe belongs to the word: "t'assieds" is one
    // word and differs from "assieds", while the hyphen in "Assieds-toi" ends it.
    struct Case
    {
        const char *name;
        QString text;
        QString spoken;
    } cases[] = {
        {"a word between blanks and before a mark", QStringLiteral("J'ai mal au dos."),
         QStringLiteral("J'ai mal au [[d'o]].")},
        {"a capital first letter, as a sentence opens", QStringLiteral("Dos à dos"),
         QStringLiteral("[[d'o]] à [[d'o]]")},
        {"all capitals are another word", QStringLiteral("DOS"), QStringLiteral("DOS")},
        {"inside a longer word", QStringLiteral("le dossier, endos"), QStringLiteral("le dossier, endos")},
        {"a hyphen parts words", QStringLiteral("Assieds-toi, petit-fils"),
         QStringLiteral("[[asj'e]]-toi, petit-[[f'is]]")},
        {"an apostrophe does not: the elided word stays with it", QStringLiteral("Tu t'assieds ?"),
         QStringLiteral("Tu t'assieds ?")},
        {"a word with its apostrophes as listed", QStringLiteral("la date d'aujourd'hui"),
         QStringLiteral("la date [[doZurdy'i]]")},
        {"without its elision it is another word", QStringLiteral("aujourd'hui"),
         QStringLiteral("aujourd'hui")},
        {"a phrase wins over the word it begins with", QStringLiteral("dix plus dix"),
         QStringLiteral("[[d'is pl'ys]] [[d'is]]")},
        {"a capital word only as written", QStringLiteral("Brot, brot"), QStringLiteral("[[br'ot]], brot")},
        {"markup in the text is kept", QStringLiteral("[[dos]] dos [[d'o"),
         QStringLiteral("[[dos]] [[d'o]] [[d'o")},
        {"a word the voice says itself stays as written", QStringLiteral("Ville et village : dos"),
         QStringLiteral("Ville et village : [[d'o]]")},
        {"and so does a phrase it says itself, the listed word in it too",
         QStringLiteral("le fils de mon fils"), QStringLiteral("le fils de mon [[f'is]]")},
        {"no listed word", QStringLiteral("Bonjour !"), QStringLiteral("Bonjour !")},
        {"empty text", QString(), QString()},
    };
    // One parsed list serves all rows, as markUp is called on a const object. The second argument
    // is the name that parse puts in front of the line number in its messages.
    const Pronunciations list = Pronunciations::parse(kList, QStringLiteral("list"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In "dix plus dix" the phrase is taken first and becomes one group, and the search goes
        // on behind it, so only the last "dix" gets its own phonemes. An entry with "=" likewise
        // uses up its text but writes it back unchanged, which keeps the "fils" in "fils de" from
        // being marked.
        EXPECT_EQ(list.markUp(c.text), c.spoken);
    }
}

TEST(Pronunciations, FoundInTellsTheListedWordsOutsideMarkup)
{
    const Pronunciations list = Pronunciations::parse(kList, QStringLiteral("list"));
    QStringList found;
    for (const Pronunciations::Entry &entry :
         list.foundIn(QStringLiteral("Mon fils a mal au [[dos]], dix plus dos en ville.")))
        found.append(entry.text + (entry.spokenAsWritten ? u'=' : u':') + entry.phonemes);
    // The entries come in the order of the text, not of the list. The "dos" in brackets is passed
    // over and the later one counts; "dix" is not reported beside "dix plus". "ville" is reported
    // although markUp leaves it alone, and its phonemes come without the "=" and the blank.
    EXPECT_EQ(found, QStringList({"fils:f'is", "dix plus:d'is pl'ys", "dos:d'o", "ville=v'il"}));
}

TEST(Pronunciations, ParseRefusesAListTheVoiceCouldNotUse)
{
    struct Case
    {
        const char *name;
        QString source;
        QString message; // empty: accepted
    } cases[] = {
        {"notes, blank lines and CR LF", QStringLiteral("# a\r\n\r\ndos\td'o\r\n"), QString()},
        {"no tab", QStringLiteral("dos d'o\n"),
         QStringLiteral("list, line 1: expected a word, a tab and its phonemes")},
        {"no phonemes", QStringLiteral("# a\ndos\t \n"),
         QStringLiteral("list, line 2: expected a word, a tab and its phonemes")},
        {"spoken as written, with a blank after the sign", QStringLiteral("ville\t= v'il\n"), QString()},
        {"the sign without phonemes", QStringLiteral("ville\t= \n"),
         QStringLiteral("list, line 1: expected a word, a tab and its phonemes")},
        {"a third field", QStringLiteral("dos\td'o\tx\n"),
         QStringLiteral("list, line 1: expected a word, a tab and its phonemes")},
        {"no word", QStringLiteral("\td'o\n"),
         QStringLiteral("list, line 1: a word must begin and end with a letter: ")},
        {"a word with its full stop", QStringLiteral("dos.\td'o\n"),
         QStringLiteral("list, line 1: a word must begin and end with a letter: dos.")},
        {"the markup's brackets", QStringLiteral("dos\td'o]] [[x\n"),
         QStringLiteral("list, line 1: the phonemes must not hold the markup's brackets")},
        {"a word twice", QStringLiteral("dos\td'o\nfils\tf'is\ndos\td'os\n"),
         QStringLiteral("list, line 3: the word is given twice: dos")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Pronunciations list = Pronunciations::parse(c.source, QStringLiteral("list"));
            // Reached only when parse did not throw, so a row that expects a message fails here.
            EXPECT_TRUE(c.message.isEmpty()) << "accepted";
        } catch (const FormatError &e) {
            // A row that should be accepted but throws fails here too, since its expected message
            // is empty, and the failure shows the reason parse gave.
            EXPECT_EQ(e.message(), c.message);
        }
    }
}
