/*
 * Turns a list of meanings as the dictionary writes them into the spellings accepted as an answer,
 * and finds the gap of a context sentence. AddMeaningForms splits the list and moves a gender
 * suffix to the front as an article in parentheses; AddVariants then writes out the forms with and
 * without up to two groups, and AddForm tidies and stores them. Forms are appended to the caller's
 * list without clearing it, so the order of the calls decides which form comes first.
 * FindContextGap stands apart from these steps.
 */
#include "coursedata/meaningforms.h"

#include "coursedata/meanings.h"
#include "coursedata/texthelpers.h"

#include <array>

namespace {

// Compared with case and blank included. The elided forms have no blank behind them, since the
// word follows directly.
const std::array<QLatin1String, 16> kArticles = {
    QLatin1String("le "),   QLatin1String("la "),    QLatin1String("Le "),   QLatin1String("La "),
    QLatin1String("les "),  QLatin1String("(l')"),   QLatin1String("Les "),  QLatin1String("(L')"),
    QLatin1String("l'"),    QLatin1String("(les) "), QLatin1String("L'"),    QLatin1String("(Les) "),
    QLatin1String("(le) "), QLatin1String("(la) "),  QLatin1String("(Le) "), QLatin1String("(La) "),
};

bool startsWithArticle(const QString &text)
{
    for (QLatin1String article : kArticles)
        if (text.startsWith(article))
            return true;
    return false;
}

bool startsWithVowel(const QString &text)
{
    static const QString vowels = QStringLiteral("aeiouáéíóúàèìòùâêîôûAEIOUÁÉÍÓÚÀÈÌÒÙÂÊÎÔÛœ");
    return !text.isEmpty() && vowels.contains(text[0]);
}

// Characters from..to of the text, counted from 1; empty when the range is empty.
QString range(const QString &text, qsizetype from, qsizetype to)
{
    from = qMax<qsizetype>(from, 1);
    to = qMin(to, text.size());
    return to >= from ? text.mid(from - 1, to - from + 1) : QString();
}

// Position of the first c from 1, 0 when absent.
qsizetype position(const QString &text, QChar c)
{
    return text.indexOf(c) + 1;
}

} // namespace

void AddForm(const QString &form, QStringList &forms)
{
    QString s = qor::trimBlanks(form);
    // The search resumes at the same index after a removal, so a run of three blanks shrinks to
    // one too.
    for (qsizetype i = s.indexOf(QLatin1String("  ")); i >= 0; i = s.indexOf(QLatin1String("  "), i))
        s.remove(i, 1);
    // Must come before the "ß" step: a form already held brings in neither itself nor a second
    // "ss" spelling.
    if (forms.contains(s))
        return;
    forms.append(s);
    if (s.contains(u'ß'))
        forms.append(QString(s).replace(u'ß', QLatin1String("ss")));
}

void AddVariants(const QString &text, QStringList &forms)
{
    const QString t = StripComments(text);
    const qsizetype o = position(t, u'('), c = position(t, u')');
    // No group, an empty "()" or a ")" ahead of the first "(": the text counts as one form as it
    // stands.
    if (o == 0 || c < o + 2) {
        AddForm(t, forms);
        return;
    }
    const QString inner1 = range(t, o + 1, c - 1);
    const QString pre = t.left(o - 1);
    const QString rest = t.mid(c);
    const qsizetype q1 = position(rest, u'('), q2 = position(rest, u')');
    // Example: "(l')ami(e)" has inner1 "l'", mid "ami" and inner2 "e", giving "l'amie", "amie",
    // "l'ami" and "ami" in this order.
    if (q1 + 1 < q2) {
        // A second group; without "(" in the rest it runs from the rest's start.
        const QString mid = rest.left(qMax<qsizetype>(q1 - 1, 0));
        const QString inner2 = range(rest, q1 + 1, q2 - 1);
        const QString post = rest.mid(q2);
        if (const qsizetype s = inner2.indexOf(u'/'); s >= 0) {
            const QString a2 = inner2.left(s), b2 = inner2.mid(s + 1);
            AddForm(pre + inner1 + mid + a2 + post, forms);
            AddForm(pre + inner1 + mid + b2 + post, forms);
            AddForm(pre + mid + a2 + post, forms);
            AddForm(pre + mid + b2 + post, forms);
            AddForm(pre + inner1 + mid + post, forms);
            AddForm(pre + mid + post, forms);
        } else {
            AddForm(pre + inner1 + mid + inner2 + post, forms);
            AddForm(pre + mid + inner2 + post, forms);
            AddForm(pre + inner1 + mid + post, forms);
            AddForm(pre + mid + post, forms);
        }
        return;
    }
    const QString &post = rest;
    // "(le/la) collègue" gives "le collègue", "la collègue" and "collègue".
    if (const qsizetype s = position(t, u'/'); s > 0) {
        // The first slash of the whole text splits the group, even one outside it.
        AddForm(pre + range(t, o + 1, s - 1) + post, forms);
        AddForm(pre + range(t, s + 1, c - 1) + post, forms);
        AddForm(pre + post, forms);
    } else {
        // "(la) famille" gives "famille" first and then "la famille"; AddForm trims the blank left
        // where the group was.
        AddForm(pre + post, forms);
        AddForm(pre + inner1 + post, forms);
    }
}

void AddMeaningForms(const QString &meanings, QStringList &forms)
{
    struct Suffix
    {
        QLatin1String text;
        QLatin1String beforeVowel;
        QLatin1String otherwise;
    };
    static const std::array<Suffix, 5> suffixes = {{
        {QLatin1String(" (m)"), QLatin1String("(l')"), QLatin1String("(le) ")},
        {QLatin1String(" (f)"), QLatin1String("(l')"), QLatin1String("(la) ")},
        {QLatin1String(" (mf)"), QLatin1String("(l')"), QLatin1String("(le/la) ")},
        {QLatin1String(" (mpl)"), QLatin1String("(les) "), QLatin1String("(les) ")},
        {QLatin1String(" (fpl)"), QLatin1String("(les) "), QLatin1String("(les) ")},
    }};
    QStringList parts;
    SplitMeaningList(meanings, parts);
    for (QString part : std::as_const(parts)) {
        // An empty item, as after a closing ";", would otherwise enter an empty string as an
        // accepted form.
        if (part.isEmpty())
            continue;
        for (const Suffix &suffix : suffixes) {
            if (!part.endsWith(suffix.text))
                continue;
            part.chop(suffix.text.size());
            // "eau (f)" becomes "(l')eau"; "la famille (f)" keeps its own article and only loses
            // the suffix.
            if (!part.isEmpty() && !startsWithArticle(part))
                part.prepend(startsWithVowel(part) ? suffix.beforeVowel : suffix.otherwise);
            break;
        }
        AddVariants(part, forms);
    }
}

bool FindContextGap(const QString &sentence, int &start, int &end)
{
    start = 0;
    end = 0;
    if (sentence.isEmpty())
        return false;
    const bool tags =
        sentence.contains(QLatin1String("<a drag>")) || sentence.contains(QLatin1String("<a gap"));
    const qsizetype n = sentence.size();
    qsizetype open = -1;
    // Stops one short of the end, as an opening bracket there could enclose nothing.
    for (qsizetype i = 0; i < n - 1 && open < 0; ++i)
        if (sentence[i] == u'[' || sentence[i] == u'(')
            open = i;
    if (open < 0)
        return tags;
    const QChar closing = sentence[open] == u'[' ? u']' : u')';
    qsizetype close = -1;
    for (qsizetype i = n - 1; i >= 1 && close < 0; --i)
        if (sentence[i] == closing)
            close = i;
    // Also covers a missing closing bracket, where close is still -1.
    if (close < open)
        return tags;
    // Both brackets lie inside the range: "Il [va] bien" gives start 4 and end 7.
    start = int(open + 1);
    end = int(close + 1);
    return true;
}
