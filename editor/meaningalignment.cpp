/*
 * Compares an entry's meanings with the dictionary's in both directions and works out the new
 * texts without changing its arguments. Both functions reduce the lists with items() and compare
 * through holds(), so a "?" never counts as a meaning. They differ when the entry has a meaning
 * the dictionary lacks: alignMeanings then gives up, while meaningsToCopy carries that meaning
 * along.
 */
#include "editor/meaningalignment.h"

#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"

#include <algorithm>

namespace qor {

namespace {

// The items of a meaning list, without empty ones; "?" stands for meanings still to be filled in.
QStringList items(const QString &list)
{
    QStringList out;
    SplitMeaningList(list, out);
    out.removeIf([](const QString &m) { return m.isEmpty() || m == QLatin1String("?"); });
    return out;
}

bool holds(const QStringList &list, const QString &meaning)
{
    return std::any_of(list.begin(), list.end(), [&](const QString &m) { return SameLookupKey(m, meaning); });
}

} // namespace

AlignedMeanings alignMeanings(const QString &first, const QString &second, const QString &dictionary)
{
    // Starting with the entry's own texts lets both early returns hand them back unchanged.
    AlignedMeanings out{{}, {}, first, second};
    const QStringList own = items(first) + items(second);
    const QStringList theirs = items(dictionary);
    // With Tante and Base against a dictionary of Tante and Kusine, lacking is Base and added
    // stays empty.
    for (const QString &m : own)
        if (!holds(theirs, m) && !holds(out.lacking, m))
            out.lacking << m;
    if (!out.lacking.isEmpty())
        return out;
    for (const QString &m : theirs)
        if (!holds(own, m) && !holds(out.added, m))
            out.added << m;
    if (out.added.isEmpty())
        return out;
    // The author's texts stay as they are written; the new meanings go behind them.
    auto append = [](const QString &list, const QStringList &more) {
        if (more.isEmpty())
            return list;
        return list.trimmed().isEmpty() ? JoinMeanings(more)
                                        : list + QStringLiteral("; ") + JoinMeanings(more);
    };
    // True for a first field that is empty or "?". With "?" and a dictionary of Tante and Base,
    // first becomes Tante and Base goes to second. added has an item here because of the return
    // above.
    if (items(first).isEmpty()) {
        out.first = out.added.first();
        out.second = append(second, out.added.mid(1));
    } else {
        out.second = append(second, out.added);
    }
    return out;
}

QString meaningsToCopy(const QString &dictionary, const QString &own)
{
    const QStringList theirs = items(dictionary);
    QStringList ownLacking;
    for (const QString &m : items(own))
        if (!holds(theirs, m) && !holds(ownLacking, m))
            ownLacking << m;
    const QString copied = MeaningsInLibraryForms(dictionary, own);
    if (ownLacking.isEmpty())
        return copied;
    // copied is already a joined text and goes in as one item; when empty it is left out, so no
    // blank item leads the list.
    return JoinMeanings(copied.isEmpty() ? ownLacking : QStringList{copied} + ownLacking);
}

} // namespace qor
