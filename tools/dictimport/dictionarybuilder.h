#pragma once

#include "tools/dictimport/freedictsource.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>

// The course's two dictionary halves, built from the course's own words and the two FreeDict
// sources. Who leads:
// 1. the course's libraries: each entry in its direction with its meanings as written, first and in
//    order, then the built-in word list's (in the dictionary's style); the other direction gets the
//    course word as a meaning of each of its meanings, the word of a first meaning first;
// 2. the source's own senses, where the other direction confirms them: a translation whose entry
//    in the other source translates back to the word is sure, one the other source does not know is
//    taken on trust, and a sense none of whose new translations comes back is left out when others
//    do. Senses whose translation leads back to the word go first ("Tante" gives "tante" first,
//    "Schwuchtel" does not); in the French-German half, where the source orders senses by their
//    history, senses with common words too (how often a word occurs in both sources); then the
//    source's order;
// 3. for a word its own source lacks ("eau", "sterben"), the translations only the other direction
//    gives, of the same word class and never from a phrase onto a single word ("die Katze aus dem
//    Sack lassen" is no meaning of "accoucher");
// 4. senses the source calls colloquial, vulgar, pejorative, figurative, dated or otherwise
//    restricted, each with the course's note ("(ugs.)").
namespace qor::dictimport {

struct CourseEntry
{
    QString word; // as the course writes it: "(la) maison", "(se) lever", "(der) Vater"
    QStringList meanings;
    int type = 1; // the dictionary's word class 1..8
    bool german = false;
    bool library = true; // false: the built-in word list
};

struct BuiltEntry
{
    QString word;
    int type = 1;
    QStringList meanings;
};

struct BuiltDictionary
{
    // 0 French-German, 1 German-French; each in the course's order.
    std::array<QList<BuiltEntry>, 2> directions;
    // What the build did, a line each, for the tool to report.
    QStringList figures;
};

BuiltDictionary buildDictionary(const SourceDictionary &fraDeu, const SourceDictionary &deuFra,
                                const QList<CourseEntry> &course);

// The gender a course word shows: its mark ("(l')eau (f)") or its article ("(la) maison"); empty
// when neither says it.
QString courseGender(const QString &word);
// How the dictionary writes a course word: without article, with a French noun's gender mark
// ("(la) maison" -> "maison (f)", "(der) Vater" -> "Vater", "(se) lever" -> "se lever"). The gender
// comes from the word, else from knownGender.
QString dictionaryWord(const QString &courseWord, int type, bool french, const QString &knownGender = {});
// A phrase that holds a comma of its own as one meaning the editor's check accepts: the comma goes
// into square brackets ("gesagt, getan" -> "gesagt[,] getan").
QString keepCommas(const QString &phrase);
// The source splits translations at ", ", so a proverb's translation comes as pieces; joins the
// pieces of one phrase again. The other source's words (folded) tell a phrase it holds as a word.
QStringList joinSplitPhrases(const QStringList &pieces, const QString &headword, Language language,
                             const QSet<QString> &otherWords);

} // namespace qor::dictimport
