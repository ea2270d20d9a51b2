#include "coursedata/lookupkey.h"

#include "coursedata/meanings.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace qor {

namespace {

bool isOneOf(QStringView text, std::initializer_list<QLatin1String> list)
{
    for (QLatin1String item : list)
        if (text.compare(item, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isArticle(QStringView inner)
{
    return isOneOf(inner, {QLatin1String("le"), QLatin1String("la"), QLatin1String("les"),
                           QLatin1String("l'"), QLatin1String("le/la"), QLatin1String("la/le"),
                           QLatin1String("der"), QLatin1String("die"), QLatin1String("das"),
                           QLatin1String("der/die"), QLatin1String("die/der"), QLatin1String("der/die/das")});
}

bool isReflexive(QStringView inner)
{
    return isOneOf(inner, {QLatin1String("se"), QLatin1String("s'"), QLatin1String("sich")});
}

// "s'" stands before a vowel where "se" stands before a consonant: one form for both.
QString reflexiveInFront(const QString &pronoun, const QString &verb)
{
    const bool german = pronoun.compare(QLatin1String("sich"), Qt::CaseInsensitive) == 0;
    return (german ? QStringLiteral("sich ") : QStringLiteral("se ")) + verb;
}

// A leading article without parentheses, with the blank after it ("l'" has none).
qsizetype bareArticleLength(const QString &t)
{
    static const std::array<QLatin1String, 7> articles = {
        QLatin1String("le "),  QLatin1String("la "),  QLatin1String("les "), QLatin1String("l'"),
        QLatin1String("der "), QLatin1String("die "), QLatin1String("das ")};
    for (QLatin1String a : articles)
        if (t.size() > a.size() && t.startsWith(a, Qt::CaseInsensitive))
            return a.size();
    return 0;
}

// "beau, belle", "grand, -e", "mon, ma, mes": one word and its other forms, each one word that
// begins with "-" or with the first word's letter. "ils, elles" and "très bien, merci" stay whole.
QString firstForm(const QString &t)
{
    const QStringList parts = t.split(QStringLiteral(", "));
    if (parts.size() < 2 || parts[0].isEmpty() || parts[0].contains(u' '))
        return t;
    const QChar letter = parts[0][0].toCaseFolded();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &p = parts[i];
        if (p.isEmpty() || p.contains(u' ') || (p[0] != u'-' && p[0].toCaseFolded() != letter))
            return t;
    }
    return parts[0];
}

} // namespace

QString LookupKey(const QString &word)
{
    // A comma in square brackets is the phrase's own, written so for the dictionary's meaning check
    // ("Sehr gut[,] danke"): the same words as "Sehr gut, danke".
    QString t = word;
    t.replace(QStringLiteral("[,]"), QStringLiteral(","));
    t = StripComments(t);
    t.replace(u'\u2019', u'\'');
    t = t.simplified();
    QString reflexive;

    // Notes after the word: " (f)", " (mpl)", " (Dauer)", or the pronoun of "lever (se)".
    while (t.endsWith(u')')) {
        const qsizetype open = t.lastIndexOf(u'(');
        if (open < 2 || t[open - 1] != u' ' || t.indexOf(u')', open) != t.size() - 1)
            break;
        const QString inner = t.mid(open + 1, t.size() - open - 2).trimmed();
        if (isReflexive(inner))
            reflexive = inner;
        t = t.left(open - 1).trimmed();
    }

    // The article or the pronoun before the word: "(la) famille", "(l')eau", "(se) lever".
    bool articleCut = false;
    if (t.startsWith(u'(')) {
        const qsizetype close = t.indexOf(u')');
        const QString inner = close > 0 ? t.mid(1, close - 1).trimmed() : QString();
        const QString rest = close > 0 ? t.mid(close + 1).trimmed() : QString();
        if (!rest.isEmpty() && isArticle(inner)) {
            t = rest;
            articleCut = true;
        } else if (!rest.isEmpty() && isReflexive(inner)) {
            reflexive = inner;
            t = rest;
        }
    }
    if (!articleCut && reflexive.isEmpty())
        t = t.mid(bareArticleLength(t));
    if (!reflexive.isEmpty())
        t = reflexiveInFront(reflexive, t);
    if (t.size() > 2 && t.startsWith(QLatin1String("s'"), Qt::CaseInsensitive))
        t = QStringLiteral("se ") + t.mid(2);
    return firstForm(t).simplified();
}

QString FoldedLookupKey(const QString &word)
{
    return LookupKey(word).toCaseFolded();
}

bool SameLookupKey(const QString &a, const QString &b)
{
    return FoldedLookupKey(a) == FoldedLookupKey(b);
}

bool SameMeaningKeys(QString &a, QString &b, bool WriteBack)
{
    QStringList first, second;
    SplitMeaningList(a, first);
    SplitMeaningList(b, second);
    RemoveSharedItems(first, second, SameLookupKey);
    if (WriteBack) {
        a = JoinMeanings(first);
        b = JoinMeanings(second);
    }
    return first.isEmpty() && second.isEmpty();
}

QString MeaningsInLibraryForms(const QString &dictionary, const QString &library)
{
    if (dictionary.isEmpty())
        return dictionary;
    QStringList items, own;
    SplitMeaningList(dictionary, items);
    SplitMeaningList(library, own);
    for (QString &item : items) {
        const auto same =
            std::find_if(own.begin(), own.end(), [&](const QString &m) { return SameLookupKey(item, m); });
        if (same == own.end())
            continue;
        item = *same;
        own.erase(same);
    }
    return JoinMeanings(items);
}

} // namespace qor
