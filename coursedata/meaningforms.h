#pragma once

#include <QString>
#include <QStringList>

// The forms in which a typed answer or a cloze gap is accepted, and the gap of a context sentence.

// Adds the accepted forms of every meaning of the "; " list to forms, in order, none twice: a
// gender suffix (" (m)", " (f)", " (mf)", " (mpl)", " (fpl)") becomes an optional article in
// front, parts in parentheses may be left out, "a/b" in parentheses offers either, and a form
// with "ß" is followed by its "ss" spelling. The first form of the list is the one hints show.
void AddMeaningForms(const QString &meanings, QStringList &forms);
// The forms of one meaning (no gender suffix handling), added through AddForm.
void AddVariants(const QString &text, QStringList &forms);
// Blanks trimmed and runs of blanks made one; added unless already there, and then also with
// every "ß" as "ss" (that spelling without the duplicate test).
void AddForm(const QString &form, QStringList &forms);

// The gap of a context sentence, positions counted from 1: from the first "[" or "(" (not in the
// last position) to the last matching closing bracket. Without such a part the answer tells
// whether the sentence carries its own drag or gap markup, with start and end 0.
bool FindContextGap(const QString &sentence, int &start, int &end);
