/*
 * Splits, cleans, compares and rewrites lists of meanings held in one string. A comparison runs in
 * stages: SplitMeaningList cuts the text, StripMeaningComments drops the bracketed comments,
 * RemoveSharedItems crosses out what both sides hold, and whatever is left over is the difference.
 * The functions keep no state between calls.
 */
#include "coursedata/meanings.h"

#include "coursedata/collation.h"
#include "coursedata/texthelpers.h"

QString JoinMeanings(const QStringList &items)
{
    return items.join(QLatin1String("; "));
}

QString StripComments(const QString &text)
{
    QString s = text;
    // Each pass takes out the first comment, so s shrinks and the loop ends; "Haus [n]; Hof"
    // becomes "Haus ; Hof" and then "Haus; Hof".
    for (;;) {
        const qsizetype open = s.indexOf(u'[');
        const qsizetype close = s.indexOf(u']');
        if (open < 0 || close < 0 || close < open + 2)
            break;
        s.remove(open, close - open + 1);
        if (const qsizetype twice = s.indexOf(QLatin1String("  ")); twice >= 0)
            s.remove(twice, 1);
        if (const qsizetype before = s.indexOf(QLatin1String(" ;")); before >= 0)
            s.remove(before, 1);
    }
    return s.trimmed();
}

void SplitMeaningList(const QString &text, QStringList &list)
{
    // Meanings are usually written "; ", but a ";" alone separates them as well: the character
    // after it belongs to the next meaning.
    for (const QStringView item : QStringView(text).split(u';'))
        list.append(qor::trimBlanks(item));
}

void StripMeaningComments(QStringList &list)
{
    for (QString &item : list)
        item = StripComments(item);
}

bool SameMeaningSets(QString &a, QString &b, bool WriteBack)
{
    QStringList first, second;
    SplitMeaningList(a, first);
    SplitMeaningList(b, second);
    StripMeaningComments(first);
    StripMeaningComments(second);
    RemoveSharedItems(first, second, [](const QString &x, const QString &y) { return qor::sameText(x, y); });
    // The leftovers come back without comments: "Haus; Hof" against "Hof; Garten" leaves "Haus"
    // and "Garten".
    if (WriteBack) {
        a = JoinMeanings(first);
        b = JoinMeanings(second);
    }
    return first.isEmpty() && second.isEmpty();
}

void RemoveSharedItems(QStringList &first, QStringList &second,
                       const std::function<bool(const QString &, const QString &)> &same)
{
    qsizetype i = 0;
    while (i < first.size()) {
        qsizetype j = 0;
        while (j < second.size() && !same(first[i], second[j]))
            ++j;
        if (j < second.size()) {
            // i stays put, since the next item moves into its place. One match uses up one item of
            // second, so "a; a" against "a" leaves an "a" over.
            first.removeAt(i);
            second.removeAt(j);
        } else {
            ++i;
        }
    }
}

void ReplaceSeparator(QString &text, const QString &separator, const QString &replacement)
{
    if (separator.isEmpty())
        return;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(separator, from);
        if (p < 0)
            return;
        const QString before = qor::trimBlanks(QStringView(text).first(p));
        text = before + replacement + qor::trimBlanks(QStringView(text).sliced(p + separator.size()));
        // Counted from before, not p, because trimming may have shortened the part ahead: "a , b"
        // becomes "a; b" and the search resumes at 3.
        from = before.size() + replacement.size();
    }
}

void NormalizeMeaningSeparators(QString &text)
{
    ReplaceSeparator(text, QStringLiteral(","), QStringLiteral("; "));
    ReplaceSeparator(text, QStringLiteral("/"), QStringLiteral("; "));
}
