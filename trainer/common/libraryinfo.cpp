#include "trainer/common/libraryinfo.h"

#include "coursedata/voclib.h"

namespace qor {

LibraryCounts countLibrary(const TVocLib *Library)
{
    LibraryCounts counts;
    if (!Library)
        return counts;
    const int n = Library->VocCount(false);
    for (int i = 0; i < n; ++i) {
        const TVokabel &v = Library->Items[i];
        // Adverbs and prepositions (6, 7) have no row; counting them in the context or difficulty
        // rows would make those rows disagree with the totals they stand beside.
        if (v.Wortart > 5)
            continue;
        const int side = v.Deutsch ? 1 : 0;
        ++counts.Wortarten[side][v.Wortart];
        ++counts.Gesamt[side];
        if (!v.Kontext[0].isEmpty() || !v.Kontext[1].isEmpty())
            ++counts.MitKontext[side];
        if (v.Schwierigkeit <= 4)
            ++counts.Schwierigkeiten[side][v.Schwierigkeit];
    }
    return counts;
}

} // namespace qor
