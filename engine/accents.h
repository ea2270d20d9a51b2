#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The accent groups of the page's edit fields: F1 turns the character before the caret into the
// next one of its group (e, é, è, ê, ë, e, ...). The answer field has a group more than the INPUT
// field ("sß"); a character that stands in several groups belongs to the first.

// The answer field's 16 groups.
const QStringList &AnswerAccentGroups();
// The INPUT field's 15 groups.
const QStringList &InputAccentGroups();

// The index of the first group that holds the character; -1 when none does.
int AccentGroupOf(QChar C, const QStringList &Groups);
// The next character of the character's group, the last wrapping to the first; a null character
// when it stands in no group.
QChar NextAccent(QChar C, const QStringList &Groups);
// Both characters stand in one of the answer field's groups (the same one).
bool IsAccentVariant(QChar A, QChar B);

// F1 in the INPUT field: the character before the caret (or the last one of a selection from
// SelStart to SelStart + SelLength) becomes the next of its group; the caret then stands after it
// with nothing selected. False (and nothing changed) when there is no such character or it stands in
// no group.
bool CycleAccentBeforeCaret(QString &Text, int &Caret, int SelStart, int SelLength,
                            const QStringList &Groups);
