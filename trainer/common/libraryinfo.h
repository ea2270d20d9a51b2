#pragma once

#include <array>

class TVocLib;

namespace qor {

// The counts of the library information dialog, per first side: index 0 French first, 1 German
// first. Only entries of the word classes 0..5 are counted, on both pages, so that the totals are
// the sums of the rows above them and "davon mit Kontext(en)" is a part of its total (a difficulty
// beyond 4, which only a damaged file holds, has no row).
struct LibraryCounts
{
    // Nouns, verbs, adjectives, small words, phrases with and without a verb.
    std::array<std::array<int, 6>, 2> Wortarten{};
    // Entries with one context sentence or two.
    std::array<int, 2> MitKontext{};
    // Baby .. deadly.
    std::array<std::array<int, 5>, 2> Schwierigkeiten{};
    // The sum of the word-class counts.
    std::array<int, 2> Gesamt{};
};

// The counts of a library's entries (the trailing empty entry left out); all 0 for none.
LibraryCounts countLibrary(const TVocLib *Library);

} // namespace qor
