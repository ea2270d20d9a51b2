#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>

// Small routines both programs share: the accent key, the hint mask of a word, splitting and
// shortening texts, and a few numeric helpers.

// The characters F1 cycles through, one group per base letter (Windows-1252 characters only).
extern const std::array<QString, 15> AccentGroups;

// The character after c in the first group that holds it (the first after the last); QChar(0)
// when no group holds it.
QChar NextAccent(QChar c);

// The hint mask of a word: the first letter and (beyond three letters) the last stay, as do
// blanks and the punctuation ! ' , - . ?; the others become dots, except that from the fifth
// character on about one in five stays visible (qor::random).
QString MakeDotMask(const QString &word);

// The fields of a line: the trimmed pieces between separators. An empty text gives one empty
// field, a trailing separator a last empty field; an empty separator gives the whole trimmed text.
void SplitFields(const QString &text, const QString &separator, QStringList &list);

// A text longer than the maximum becomes its first maximum - 3 characters and "...".
void ShortenText(QString &text, int maximum);

inline int IntMin(int a, int b)
{
    return a < b ? a : b;
}
inline int IntMax(int a, int b)
{
    return a > b ? a : b;
}
// b + delta, clamped to 0..255.
void AddClampedByte(quint8 &b, int delta);
// Exchanges the lowest and the third byte and drops the highest: between the platform colour
// order 0x00BBGGRR and 0xRRGGBB.
int FlipRedBlue(int colour);
// Delta added to each of the colour's three low bytes, each clamped to 0..255.
void AdjustColor(quint32 &colour, int delta);
// The mean of the three low bytes, 0..255.
int ColorBrightness(quint32 colour);

namespace qor {

// The accent key on a text and its caret (characters before it): the character before the caret
// becomes the next of its accent group and the caret stays behind it. False when nothing changed.
bool cycleAccentBeforeCaret(QString &text, int &caret);

// Without leading and trailing blanks and control characters (codes up to 32).
QString trimBlanks(QStringView text);
QString trimBlanksRight(QStringView text);

// A number and its noun in the matching form: "1 Eintrag", "0 Einträge", "3 Einträge".
QString countedNoun(int count, QStringView singular, QStringView plural);

} // namespace qor
