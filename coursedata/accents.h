#pragma once

#include <QString>

// Accents a learner on a German keyboard cannot easily type: the dictionary page searches again
// without them when a search finds nothing.

namespace qor {

// The text with the accents of its letters dropped ("école" -> "ecole", "Ça" -> "Ca", "Mädchen" ->
// "Madchen") and the ligatures written out ("cœur" -> "coeur", "Æ" -> "AE", "Straße" -> "Strasse").
// Case and every other character stay.
QString WithoutAccents(const QString &text);

} // namespace qor
