#pragma once

#include <QString>

// One key for a word of a library and a word of the dictionary. The libraries write "(la) famille",
// "(l')eau", "(der) Vater", "se lever"; the dictionary "famille (f)", "eau", "Vater", "se lever" and
// "s’asseoir". Both mean the same entry, so look-ups and comparisons go by the key, never by the
// word as written.

namespace qor {

// The word without comments in square brackets (a comma in them, "[,]", is the word's own), without a leading
// article (French or German, in parentheses or not, elided or not), without trailing notes in parentheses
// after a blank (gender marks such as " (f)", " (mpl)", notes such as " (Dauer)"), and with the other forms
// of an adjective or determiner dropped ("beau, belle", "grand, -e", "mon, ma, mes"). A reflexive pronoun in
// parentheses, before or after the verb, goes in front as the dictionary writes it ("se lever", "sich
// freuen"); "s'" counts as "se ", so "(s')asseoir" and "s’asseoir" meet. Typographic apostrophes count as
// "'"; blanks are trimmed and single. Case is kept (compare with SameLookupKey).
QString LookupKey(const QString &word);
// The key with case folded: what hashes and comparisons use.
QString FoldedLookupKey(const QString &word);
bool SameLookupKey(const QString &a, const QString &b);

// As SameMeaningSets, but meanings compared by their keys: "(die) Familie" and "Familie" agree.
// With WriteBack a and b become the meanings each list holds beyond the other, as written there.
bool SameMeaningKeys(QString &a, QString &b, bool WriteBack);
// The dictionary's meanings, each written as the library writes it when the library holds a meaning
// of the same key: "Pater; Vater" with the library's "(der) Vater" gives "Pater; (der) Vater".
QString MeaningsInLibraryForms(const QString &dictionary, const QString &library);

} // namespace qor
