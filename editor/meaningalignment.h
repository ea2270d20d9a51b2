#pragma once

#include <QString>
#include <QStringList>

// What "Kontexte abgleichen" (F2) and "Vokabel aus Wörterbuch kopieren" (Ctrl+Y) do with an
// entry's meanings and those of its dictionary entry. A meaning the author wrote is never dropped:
// the dictionary may add to an entry, but an entry whose meaning the dictionary lacks is left as
// it is. Meanings are compared by look-up key (coursedata/lookupkey.h), so "(die) Tante" is
// "Tante". Pure functions on texts.

namespace qor {

struct AlignedMeanings
{
    // The entry's meanings its dictionary entry lacks, as the entry writes them. When there is one,
    // first and second are the entry's own, unchanged.
    QStringList lacking;
    // The dictionary's meanings the entry did not hold, in the dictionary's order, each once.
    QStringList added;
    // The meaning fields afterwards: the author's stay where they were; what the dictionary adds
    // goes after the further meanings of the second field. An entry whose meaning is still "?"
    // takes the dictionary's first meaning in its place.
    QString first;
    QString second;
};
AlignedMeanings alignMeanings(const QString &first, const QString &second, const QString &dictionary);

// The meanings a copy from the dictionary divides between the two fields: the dictionary's, each
// in the form the entry already writes it, then the entry's own meanings the dictionary lacks, so
// that copying again and again moves meanings but loses none.
QString meaningsToCopy(const QString &dictionary, const QString &own);

} // namespace qor
