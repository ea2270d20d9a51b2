/*
 * Reads the gender of a noun from its written form and compares two such readings. GenderOf strips
 * comments, takes the bracketed notes off the end, and then asks three small tables in turn: the
 * mark, the bracketed article, the bare article. Unknown is the answer whenever none of them
 * matches, and GendersAgree treats it as compatible with everything, so a missing article never
 * separates two words.
 */
#include "coursedata/wordgender.h"

#include "coursedata/lookupkey.h"
#include "coursedata/meanings.h"

#include <array>
#include <utility>

namespace qor {

namespace {

using Named = std::pair<QLatin1String, WordGender>;

// The whole text must equal a name, case aside; "mp" does not match "m" or "mpl".
WordGender lookUp(QStringView text, const Named *begin, const Named *end)
{
    for (const Named *n = begin; n != end; ++n)
        if (text.compare(n->first, Qt::CaseInsensitive) == 0)
            return n->second;
    return WordGender::Unknown;
}

// The marks the libraries and the dictionary write after a noun.
WordGender markGender(QStringView inner)
{
    static const std::array<Named, 8> marks = {{
        {QLatin1String("m"), WordGender::Masculine},
        {QLatin1String("mpl"), WordGender::Masculine},
        {QLatin1String("f"), WordGender::Feminine},
        {QLatin1String("fpl"), WordGender::Feminine},
        {QLatin1String("mf"), WordGender::Common},
        {QLatin1String("m/f"), WordGender::Common},
        {QLatin1String("mfpl"), WordGender::Common},
        {QLatin1String("n"), WordGender::Neuter},
    }};
    return lookUp(inner, marks.data(), marks.data() + marks.size());
}

// "l'" and "les" do not tell the gender, and neither does "der/die/das".
WordGender articleGender(QStringView inner)
{
    static const std::array<Named, 9> articles = {{
        {QLatin1String("le"), WordGender::Masculine},
        {QLatin1String("la"), WordGender::Feminine},
        {QLatin1String("le/la"), WordGender::Common},
        {QLatin1String("la/le"), WordGender::Common},
        {QLatin1String("der"), WordGender::Masculine},
        {QLatin1String("die"), WordGender::Feminine},
        {QLatin1String("das"), WordGender::Neuter},
        {QLatin1String("der/die"), WordGender::Common},
        {QLatin1String("die/der"), WordGender::Common},
    }};
    return lookUp(inner, articles.data(), articles.data() + articles.size());
}

// The blank in each name keeps words such as "lesen" or "dieser" from passing as an article, and
// the size test asks for something after it.
WordGender bareArticleGender(const QString &t)
{
    static const std::array<Named, 5> articles = {{
        {QLatin1String("le "), WordGender::Masculine},
        {QLatin1String("la "), WordGender::Feminine},
        {QLatin1String("der "), WordGender::Masculine},
        {QLatin1String("die "), WordGender::Feminine},
        {QLatin1String("das "), WordGender::Neuter},
    }};
    for (const Named &a : articles)
        if (t.size() > a.first.size() && t.startsWith(a.first, Qt::CaseInsensitive))
            return a.second;
    return WordGender::Unknown;
}

} // namespace

WordGender GenderOf(const QString &word)
{
    QString t = StripComments(word).simplified();
    // The notes after the word, as the look-up key reads them: " (mpl)", " (Dauer)".
    WordGender marked = WordGender::Unknown;
    // Takes one note off the end per round, so "livre (m) (Dauer)" loses "(Dauer)" first and then
    // yields "m". When several notes are gender marks, the one nearest the word is read last and
    // wins.
    while (t.endsWith(u')')) {
        const qsizetype open = t.lastIndexOf(u'(');
        // An opening bracket below index 2 leaves no room for a word and its blank, so "(le)"
        // alone is kept for the article step. A bracket glued to the word, or one closed earlier,
        // ends the loop too.
        if (open < 2 || t[open - 1] != u' ' || t.indexOf(u')', open) != t.size() - 1)
            break;
        // In "livre (m)" the size is 9 and open is 6, so one character from index 7 is taken: "m".
        const WordGender g = markGender(QStringView(t).sliced(open + 1, t.size() - open - 2).trimmed());
        if (g != WordGender::Unknown)
            marked = g;
        t = t.left(open - 1).trimmed();
    }
    if (marked != WordGender::Unknown)
        return marked;
    // For "(le) livre" close is 3 and the two characters from index 1 give "le". A bracketed start
    // never falls through to the bare articles.
    if (t.startsWith(u'(')) {
        const qsizetype close = t.indexOf(u')');
        return close > 0 ? articleGender(QStringView(t).sliced(1, close - 1).trimmed()) : WordGender::Unknown;
    }
    return bareArticleGender(t);
}

bool GendersAgree(WordGender a, WordGender b)
{
    // Agreement does not carry over: Masculine agrees with Common and Common with Feminine, yet
    // Masculine and Feminine do not agree.
    if (a == WordGender::Unknown || b == WordGender::Unknown || a == b)
        return true;
    // "(mf)" takes in both French genders; German neuter stands apart.
    const auto french = [](WordGender g) { return g == WordGender::Masculine || g == WordGender::Feminine; };
    return (a == WordGender::Common && french(b)) || (b == WordGender::Common && french(a));
}

bool GendersAgree(const QString &a, const QString &b)
{
    return GendersAgree(GenderOf(a), GenderOf(b));
}

bool SameWordAndGender(const QString &a, const QString &b)
{
    return SameLookupKey(a, b) && GendersAgree(a, b);
}

} // namespace qor
