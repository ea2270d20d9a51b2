#include "editor/entrycomparison.h"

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
        return SameMeaningSets(a, b, false) ? EntriesAgree : MeaningsDiffer;
    }
    constexpr int compared = 100;
    if (MeaningsA == MeaningsB && KeyA.mid(1, compared - 1) == KeyB.mid(1, compared - 1))
        return WordClassesDiffer;
    return MeaningsA == QLatin1String("?") ? MeaningsUnknown : NotInDictionary;
}

int CountChar(QChar c, const QString &text)
{
    return int(text.count(c));
}

namespace {

void replaceSecondOpening(QString &text)
{
    const qsizetype first = text.indexOf(u'(');
    const qsizetype second = text.indexOf(u'(', first + 1);
    if (first >= 0 && second >= 0)
        text[second] = u')';
}

} // namespace

bool RepairContextBrackets(QString &text)
{
    if (text.isEmpty())
        return true;
    if (!text.contains(u')') && text.startsWith(u'(') && CountChar(u'(', text) == 3) {
        text.remove(0, 1);
        replaceSecondOpening(text);
    }
    if (!text.contains(u')') && CountChar(u'(', text) == 2)
        replaceSecondOpening(text);
    return CountChar(u'(', text) == 1 && CountChar(u')', text) == 1 &&
           text.indexOf(u'(') < text.indexOf(u')');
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
