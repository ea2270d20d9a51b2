/*
 * Compares a library entry with a dictionary entry, mends the brackets around a context's gap and
 * lays out copied meanings over two fields. These jobs share no state: each works from its
 * arguments alone, and only the bracket repair changes the text it is given. Splitting, joining
 * and comparing of meaning lists is left to the coursedata helpers.
 */
#include "editor/entrycomparison.h"

#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"

#include <QStringList>

namespace qor {

int CompareEntries(const QString &KeyA, const QString &MeaningsA, const QString &KeyB,
                   const QString &MeaningsB)
{
    if (KeyA.isEmpty())
        return EntriesAgree;
    if (KeyA == KeyB) {
        QString a = MeaningsA, b = MeaningsB;
        return SameMeaningKeys(a, b, false) ? EntriesAgree : MeaningsDiffer;
    }
    constexpr int compared = 100;
    // Position 0 holds the class digit, so up to 99 characters after it are compared. Keys "1abc"
    // and "2abc" with identical meaning texts give WordClassesDiffer; with different texts they
    // count as different words.
    if (MeaningsA == MeaningsB && KeyA.mid(1, compared - 1) == KeyB.mid(1, compared - 1))
        return WordClassesDiffer;
    return MeaningsA == QLatin1String("?") ? MeaningsUnknown : NotInDictionary;
}

int CountChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

namespace {

void replaceSecondOpening(QString &text, QChar open, QChar close)
{
    const qsizetype first = text.indexOf(open);
    const qsizetype second = text.indexOf(open, first + 1);
    if (first >= 0 && second >= 0)
        text[second] = close;
}

} // namespace

bool RepairContextBrackets(QString &text)
{
    if (text.isEmpty())
        return true;
    // The gap is marked "[...]" or "(...)"; a sentence with square brackets marks it with those.
    const bool square = text.contains(u'[') || text.contains(u']');
    const QChar open = square ? u'[' : u'(', close = square ? u']' : u')';
    // With three openings and no closing, the leading one is surplus: "(je (suis( là" becomes "je
    // (suis) là".
    if (!text.contains(close) && text.startsWith(open) && CountChar(open, text) == 3) {
        text.remove(0, 1);
        replaceSecondOpening(text, open, close);
    }
    if (!text.contains(close) && CountChar(open, text) == 2)
        replaceSecondOpening(text, open, close);
    const qsizetype at = text.indexOf(open);
    // The gap finder takes the first opening bracket of either kind: a "(" before the "[" would
    // make the gap.
    const bool roundBefore = square && text.left(at).contains(u'(');
    return CountChar(open, text) == 1 && CountChar(close, text) == 1 && at < text.indexOf(close) &&
           !roundBefore;
}

CopiedMeanings copyMeanings(const QString &source, const QString &first, const QString &second)
{
    QStringList items;
    SplitMeaningList(source, items);
    const QString l0 = items.value(0);
    const QString l01 = l0 + QStringLiteral("; ") + items.value(1);
    const QString r1 = JoinMeanings(items.mid(1));
    const QString r2 = JoinMeanings(items.mid(2));
    CopiedMeanings out{first, second};
    // For meanings a, b and c, the fields go from "a" and the rest to "a; b" and c, then back. If
    // the first field fits but the second was edited, only the second is refilled.
    if (first != l0) {
        if (items.size() >= 2 && first == l01) {
            if (second != r2)
                out.second = r2;
            else
                out = {l0, r1};
        } else {
            out = {l0, r1};
        }
    } else if (second == r1 && !r1.isEmpty()) {
        out = {l01, r2};
    } else {
        out.second = r1;
    }
    return out;
}

} // namespace qor
