#pragma once

#include <QString>

// How a library entry and a dictionary entry compare, and the small text repairs the library
// checks make. Pure functions: the checks and their tests call them with plain texts.

namespace qor {

// Answers of CompareEntries.
enum EntryComparison : int {
    EntriesAgree = 0,      // the library word is empty, or key and meaning set agree
    NotInDictionary = 1,   // the keys differ
    MeaningsUnknown = 2,   // the keys differ and the library's meanings are just "?"
    WordClassesDiffer = 3, // only the word class differs, the meanings are the same
    MeaningsDiffer = 4,    // same key, other meanings
};

// Keys are the word class as one digit followed by the word's folded look-up key
// (coursedata/lookupkey.h); an empty KeyA stands for an empty library word. Meanings are compared as
// sets of look-up keys, so "(die) Familie" agrees with "Familie".
int CompareEntries(const QString &KeyA, const QString &MeaningsA, const QString &KeyB,
                   const QString &MeaningsB);

// A context whose closing bracket was typed as an opening one is mended (je (suis( là: je (suis) là;
// je [suis[ là: je [suis] là); valid when one "[" comes before one "]" and no "(" before them, or,
// without square brackets, one "(" before one ")". An empty text is valid.
bool RepairContextBrackets(QString &text);
int CountChar(QChar c, const QString &text);

// The two meaning fields after copying a dictionary entry's meanings (source) into them: the
// first copy puts the first meaning into the first field and the rest into the second; each
// further copy switches to the first two meanings in the first field and back.
struct CopiedMeanings
{
    QString first;
    QString second;
};
CopiedMeanings copyMeanings(const QString &source, const QString &first, const QString &second);

} // namespace qor
