#pragma once

#include <QString>

// The gender a noun shows by its article or gender mark. Homographs differ in it alone: "livre (m)"
// is "Buch", "livre (f)" is "Pfund", and "(le) livre" in a library means the first. The look-up key
// (coursedata/lookupkey.h) drops article and mark, so a look-up by key asks this too.

namespace qor {

enum class WordGender {
    Unknown,   // no article or mark that tells it: "(l')école", "(les) gens", "eau"
    Masculine, // "(le) livre", "le livre", "janvier (m)", "(les) gants (mpl)", "(der) See"
    Feminine,  // "(la) tante", "(l')eau (f)", "(die) See"
    Common,    // both: "(l')élève (mf)", "(le/la) collègue", "(der/die) Älteste"
    Neuter,    // "(das) Buch"
};

// A gender mark after the word (" (m)", " (f)", " (mf)", " (mpl)", " (fpl)") wins over the article
// before it; comments in square brackets do not count.
WordGender GenderOf(const QString &word);
// False only when both name a gender and neither includes the other.
bool GendersAgree(WordGender a, WordGender b);
bool GendersAgree(const QString &a, const QString &b);
// The same word by look-up key, and no gender that tells them apart.
bool SameWordAndGender(const QString &a, const QString &b);

} // namespace qor
