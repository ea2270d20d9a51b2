#pragma once

#include <QStringView>

// The one comparison of course data: German collation with case ignored (accents still count),
// as the locale-aware comparison of the user's language did. Libraries, the dictionary and the
// recordings database sort and search with it, so every lookup agrees with every sort.
namespace qor {

// Negative, zero or positive, like strcmp.
int compareText(QStringView a, QStringView b);
inline bool textLess(QStringView a, QStringView b)
{
    return compareText(a, b) < 0;
}
inline bool sameText(QStringView a, QStringView b)
{
    return compareText(a, b) == 0;
}
// The text begins with the prefix, compared with the same rule (an empty prefix always matches).
bool startsWithText(QStringView text, QStringView prefix);

} // namespace qor
