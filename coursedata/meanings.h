#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Meaning lists: meanings separated by "; ", each optionally with a comment in square brackets.

// The items joined with "; ".
QString JoinMeanings(const QStringList &items);
// The text without its bracketed comments, trimmed. A comment goes with the blank before it
// (a doubled blank becomes one, " ;" loses its blank); an empty "[]" or a "]" before the first
// "[" ends the stripping.
QString StripComments(const QString &text);

// Adds the items of the text, split at every ";" and trimmed, to the list. An empty text gives one
// empty item.
void SplitMeaningList(const QString &text, QStringList &list);
// Every item becomes StripComments of it.
void StripMeaningComments(QStringList &list);
// True when both lists hold the same meanings, each as often, in any order and any case (comments
// left out). With WriteBack a and b become what each list holds beyond the other, "; "-joined.
bool SameMeaningSets(QString &a, QString &b, bool WriteBack);
// Removes from both lists the items they share, each as often as both hold it; same decides.
void RemoveSharedItems(QStringList &first, QStringList &second,
                       const std::function<bool(const QString &, const QString &)> &same);

// Every separator, with the blanks around it, becomes the replacement. The search goes on behind
// each replacement, so a replacement that holds the separator cannot loop; an empty separator
// changes nothing.
void ReplaceSeparator(QString &text, const QString &separator, const QString &replacement);
// "," and "/" between meanings become "; ".
void NormalizeMeaningSeparators(QString &text);
