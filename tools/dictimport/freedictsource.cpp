#include "tools/dictimport/freedictsource.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <zlib.h>

namespace qor::dictimport {

namespace {

// dictd's numbers: base 64 with the alphabet A-Z a-z 0-9 + /.
qint64 decode64(QByteArrayView text)
{
    qint64 v = 0;
    for (char c : text) {
        int d = -1;
        if (c >= 'A' && c <= 'Z')
            d = c - 'A';
        else if (c >= 'a' && c <= 'z')
            d = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            d = c - '0' + 52;
        else if (c == '+')
            d = 62;
        else if (c == '/')
            d = 63;
        if (d < 0 || v > (qint64(1) << 48))
            throw FormatError(QStringLiteral("bad index number: ") + QString::fromLatin1(text));
        v = v * 64 + d;
    }
    return v;
}

struct MarkWord
{
    QStringView word;
    quint8 mark;
};

// What an explanation says of its sense: its register, whether it names a field ("(Couture)"), and
// whether it is the reflexive verb's ("sich packen", "se rendre") rather than the plain one's.
struct Labels
{
    quint8 marks = 0;
    bool reflexive = false;
    bool field = false;
    bool elsewhere = false; // the sense of an idiom the explanation names ("s’en falloir")
};

// The German source names a sense's register before a colon: "umgangssprachlich, abwertend: ...".
// A register joined to a plain word ("räumlich und übertragen", "auch übertragen") says the sense is
// used both ways, so it marks nothing.
Labels germanLabels(const QString &explanation)
{
    static const MarkWord words[] = {
        {u"umgangssprachlich", Colloquial},
        {u"salopp", Colloquial},
        {u"familiär", Colloquial},
        {u"Jugendsprache", Colloquial},
        {u"Soldatensprache", Colloquial},
        {u"Slang", Colloquial},
        {u"vulgär", Vulgar},
        {u"derb", Vulgar},
        {u"obszön", Vulgar},
        {u"abwertend", Pejorative},
        {u"pejorativ", Pejorative},
        {u"beleidigend", Pejorative},
        {u"Schimpfwort", Pejorative},
        {u"übertragen", Figurative},
        {u"figurativ", Figurative},
        {u"bildlich", Figurative},
        {u"metaphorisch", Figurative},
        {u"veraltet", Dated},
        {u"veraltend", Dated},
        {u"altertümlich", Dated},
        {u"obsolet", Dated},
        {u"selten", Restricted},
        {u"gehoben", Restricted},
        {u"dichterisch", Restricted},
        {u"poetisch", Restricted},
        {u"scherzhaft", Restricted},
        {u"ironisch", Restricted},
        {u"landschaftlich", Restricted},
        {u"regional", Restricted},
        {u"österreichisch", Restricted},
        {u"schweizerisch", Restricted},
        {u"süddeutsch", Restricted},
        {u"norddeutsch", Restricted},
        {u"fachsprachlich", Restricted},
        {u"Namibia", Elsewhere},
        {u"Südwesterdeutsch", Elsewhere},
    };
    auto markOf = [&](const QString &token) -> quint8 {
        for (const MarkWord &w : words)
            if (token == w.word)
                return w.mark;
        return 0;
    };
    Labels labels;
    // "reflexiv, schnell verschwinden, ..." names no label before a colon, and yet the sense is the
    // reflexive verb's.
    if (explanation.startsWith(QLatin1String("reflexiv")) &&
        (explanation.size() == 8 || !explanation[8].isLetter()))
        labels.reflexive = true;
    static const QRegularExpression groups(QStringLiteral("[,;]")), blanks(QStringLiteral("\\s+")),
        separators(QStringLiteral("[,;\\s]+"));
    const qsizetype colon = explanation.indexOf(u':');
    if (colon <= 0 || colon > 80) {
        // Without a colon only the words that open the explanation are labels.
        for (const QString &token : explanation.split(separators, Qt::SkipEmptyParts)) {
            const quint8 mark = markOf(token);
            if (!mark)
                break;
            labels.marks |= mark;
        }
        return labels;
    }
    for (const QString &group : explanation.left(colon).split(groups, Qt::SkipEmptyParts)) {
        const QString g = group.trimmed();
        labels.reflexive = labels.reflexive || g == QLatin1String("reflexiv");
        quint8 marks = 0;
        bool plain = false, joined = false;
        for (const QString &token : g.split(blanks, Qt::SkipEmptyParts)) {
            const quint8 mark = markOf(token);
            if (token == QLatin1String("und") || token == QLatin1String("oder"))
                joined = true;
            else if (token == QLatin1String("auch"))
                joined = plain = true;
            else if (!mark)
                plain = true;
            marks |= mark;
        }
        if (!(joined && plain))
            labels.marks |= marks;
    }
    return labels;
}

// The French source puts them in parentheses at the start: "(Figuré) (Familier) ...".
// "(Pronominal)", also written "Pronominal : ...", is the reflexive verb's sense.
Labels frenchLabels(const QString &explanation)
{
    static const MarkWord words[] = {
        {u"familier", Colloquial},     {u"très familier", Colloquial},
        {u"populaire", Colloquial},    {u"argot", Colloquial},
        {u"vulgaire", Vulgar},         {u"très vulgaire", Vulgar},
        {u"péjoratif", Pejorative},    {u"injurieux", Pejorative},
        {u"figuré", Figurative},       {u"par hyperbole", Figurative},
        {u"vieilli", Dated},           {u"désuet", Dated},
        {u"archaïsme", Dated},         {u"vieux", Dated},
        {u"obsolète", Dated},          {u"par extension", Restricted},
        {u"par analogie", Restricted}, {u"par métonymie", Restricted},
        {u"rare", Restricted},         {u"littéraire", Restricted},
        {u"poétique", Restricted},     {u"soutenu", Restricted},
        {u"ironique", Restricted},     {u"au pluriel", Restricted},
        {u"régionalisme", Restricted}, {u"belgique", Restricted},
        {u"canada", Restricted},       {u"québec", Restricted},
        {u"suisse", Restricted},
    };
    // Labels that tell how the word is built into a sentence, not where it is used.
    static const QStringList construction = {
        QStringLiteral("intransitif"), QStringLiteral("transitif"),    QStringLiteral("absolument"),
        QStringLiteral("courant"),     QStringLiteral("sens propre"),  QStringLiteral("au singulier"),
        QStringLiteral("conjonctif"),  QStringLiteral("france"),       QStringLiteral("avec de"),
        QStringLiteral("pronominal"),  QStringLiteral("sens général"),
    };
    Labels labels;
    if (explanation.startsWith(QLatin1String("Pronominal")))
        labels.reflexive = true;
    labels.elsewhere = explanation.contains(u"s’en ") || explanation.contains(QLatin1String("s'en "));
    qsizetype at = 0;
    while (at < explanation.size() && explanation[at] == u'(') {
        const qsizetype close = explanation.indexOf(u')', at);
        if (close < 0)
            break;
        for (const QString &part : explanation.mid(at + 1, close - at - 1).split(u',')) {
            const QString label = part.trimmed().toLower();
            bool known = false;
            for (const MarkWord &w : words) {
                if (label == w.word) {
                    labels.marks |= w.mark;
                    known = true;
                }
            }
            labels.reflexive = labels.reflexive || label == QLatin1String("pronominal");
            labels.field = labels.field || (!known && !construction.contains(label) && !label.isEmpty() &&
                                            label.front().isLetter());
        }
        at = close + 1;
        while (at < explanation.size() && explanation[at] == u' ')
            ++at;
    }
    return labels;
}

Labels labelsOf(const QString &explanation, Language language)
{
    return language == Language::German ? germanLabels(explanation) : frenchLabels(explanation);
}

// Wiktionary's link targets leak into the translations: "zig#zig (Französisch)" is the word "zig"
// linked to a section, and markup such as "[[...|...]]" or "&#124;" is no translation at all.
QString cleanTranslation(QString t)
{
    static const QRegularExpression entity(QStringLiteral("&#x?[0-9A-Fa-f]+;"));
    if (t.contains(QLatin1String("[[")) || t.contains(u'|') || t.contains(entity))
        return QString();
    if (const qsizetype hash = t.indexOf(u'#'); hash >= 0)
        t.truncate(hash);
    return t.trimmed();
}

// The translations of one line: the source separates them with ", " and groups of them with "; ".
// A translation that keeps a comma of its own ("1,1-Dimethylhydrazin", "Reit-,Pferde-") is left
// out, and a trailing one ("klopf,") is dropped. Repeats stay: a phrase that the source split at
// its comma is joined again by the builder, which knows the other direction's words.
QStringList lineTranslations(QString line)
{
    static const QRegularExpression trailingNumber(QStringLiteral("\\s+\\d+\\.$"));
    line.remove(trailingNumber);
    QStringList out;
    for (const QString &piece : line.split(QStringLiteral(", "))) {
        // Markup is recognised before its ";" ("&#124;") could split it.
        for (QString t : cleanTranslation(piece).split(u';')) {
            t = t.trimmed();
            while (t.endsWith(u','))
                t = t.chopped(1).trimmed();
            if (!t.isEmpty() && !t.contains(u',') && fitsCp1252(t))
                out.append(t);
        }
    }
    return out;
}

// The gender of a noun's tag ("n, fem" gives "f").
QString genderOfTag(const QString &tag)
{
    bool masc = false, fem = false;
    for (const QString &p : tag.split(u',', Qt::SkipEmptyParts)) {
        masc = masc || p.trimmed() == QLatin1String("masc");
        fem = fem || p.trimmed() == QLatin1String("fem");
    }
    return masc && fem ? QStringLiteral("mf")
           : masc      ? QStringLiteral("m")
           : fem       ? QStringLiteral("f")
                       : QString();
}

// One article: the head line ("word /pronunciation/ <tag>"), then either one line of translations
// and an explanation, or numbered senses ("1. a, b" and their explanations; " 2." alone numbers a
// further explanation of the same sense).
bool parseArticle(const QString &body, Language language, SourceArticle &a)
{
    static const QRegularExpression tag(QStringLiteral("<([^<>]*)>\\s*$"));
    static const QRegularExpression numbered(QStringLiteral("^(\\d+)\\.\\s+(.*)$"));
    static const QRegularExpression separator(QStringLiteral("^\\s+\\d+\\.\\s*$"));
    const QStringList lines = body.split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return false;
    // The head line keeps the word's own case (the index folds it).
    QString word = lines[0];
    for (const QLatin1String cut : {QLatin1String(" /"), QLatin1String(" <")})
        if (const qsizetype at = word.indexOf(cut); at > 0)
            word.truncate(at);
    a.word = word.trimmed();
    if (a.word.isEmpty() || !fitsCp1252(a.word))
        return false;
    const QRegularExpressionMatch m = tag.match(lines[0]);
    a.pos = m.hasMatch() ? m.captured(1).section(u',', 0, 0).trimmed() : QString();
    a.type = wordClassOfTag(a.pos, a.word.contains(u' '));
    if (a.type == 0)
        return false;
    if (a.type == 1 && m.hasMatch())
        a.gender = genderOfTag(m.captured(1));

    // Numbered senses start with "1. " and go on with "2. "; a single "1. Klasse" is a translation.
    const bool senses = lines[1].startsWith(QLatin1String("1. ")) &&
                        std::any_of(lines.begin() + 2, lines.end(),
                                    [](const QString &l) { return l.startsWith(QLatin1String("2. ")); });
    bool explained = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const QRegularExpressionMatch n = numbered.match(line);
        if (senses ? n.hasMatch() : i == 1) {
            a.senses.append({lineTranslations(senses ? n.captured(2) : line), 0, false});
            explained = false;
        } else if (!a.senses.isEmpty() && !explained && !separator.match(line).hasMatch()) {
            const Labels labels = labelsOf(line.trimmed(), language);
            SourceSense &sense = a.senses.last();
            sense.marks = labels.marks;
            sense.reflexive = labels.reflexive;
            sense.field = labels.field;
            // "Pronominal : manquer s’en falloir" is an idiom's sense, neither the verb's nor "se falloir"'s.
            if (labels.elsewhere && labels.reflexive)
                sense.translations.clear();
            explained = true;
        }
    }
    a.senses.removeIf([](const SourceSense &s) { return s.translations.isEmpty(); });
    return !a.senses.isEmpty();
}

// A verb's senses the source explains as its reflexive use, taken out of the article into one of
// the reflexive verb: "se rendre" (sich ergeben), "sich packen" (abhauen). The source gives such
// verbs articles of their own too, as phrases with a verb, so the two meet in the builder.
SourceArticle reflexiveSenses(SourceArticle &a, Language language)
{
    SourceArticle r;
    if (a.type != 2 || a.word.contains(u' '))
        return r;
    // There the source mixes the two uses: a single word is the plain verb's ("entschuldigen":
    // "excuser" beside "um Entschuldigung bitten") or lacks its "sich" ("se rendre": "ergeben"), yet
    // says nothing of the sense the plain verb has. Only phrases and reflexive verbs are kept, for
    // the reflexive verb.
    for (SourceSense s : std::as_const(a.senses)) {
        if (!s.reflexive)
            continue;
        s.translations.removeIf([](const QString &t) {
            return !t.contains(u' ') && !t.startsWith(u"s\u2019") && !t.startsWith(QLatin1String("s'"));
        });
        if (!s.translations.isEmpty())
            r.senses.append(s);
    }
    a.senses.removeIf([](const SourceSense &s) { return s.reflexive; });
    if (r.senses.isEmpty())
        return r;
    static const QString vowels = QStringLiteral("aeiouyhâàéèêîïôûAEIOUYHÉ");
    r.word = language == Language::German      ? QStringLiteral("sich ") + a.word
             : vowels.contains(a.word.front()) ? QStringLiteral("s\u2019") + a.word
                                               : QStringLiteral("se ") + a.word;
    r.pos = a.pos;
    r.type = wordClassOfTag(a.pos, r.word.contains(u' '));
    return r;
}

} // namespace

QString markNote(quint8 marks)
{
    if (marks & Vulgar)
        return QStringLiteral("(vulg.)");
    if (marks & Pejorative)
        return QStringLiteral("(abw.)");
    if (marks & Colloquial)
        return QStringLiteral("(ugs.)");
    if (marks & Figurative)
        return QStringLiteral("(fig.)");
    if (marks & Dated)
        return QStringLiteral("(veraltet)");
    return QString();
}

quint8 explanationMarks(const QString &explanation, Language language)
{
    return labelsOf(explanation, language).marks;
}

namespace {

// The classes the source's part-of-speech tags name; 0: a tag the course does not take.
const QHash<QString, int> &tagClasses()
{
    static const QHash<QString, int> classes = {
        {QStringLiteral("n"), 1},           {QStringLiteral("pn"), 1},
        {QStringLiteral("masc"), 1},        {QStringLiteral("fem"), 1},
        {QStringLiteral("neut"), 1},        {QStringLiteral("v"), 2},
        {QStringLiteral("adj"), 3},         {QStringLiteral("adv"), 7},
        {QStringLiteral("Adverb"), 7},      {QStringLiteral("pronominalAdverb"), 7},
        {QStringLiteral("preposition"), 8}, {QStringLiteral("postposition"), 8},
        {QStringLiteral("prefix"), 0},      {QStringLiteral("suffix"), 0},
        {QStringLiteral("letter"), 0},
    };
    return classes;
}

} // namespace

int wordClassOfTag(const QString &tag, bool phrase)
{
    const int c = tagClasses().value(tag, -1);
    if (c == 0)
        return 0;
    if (phrase && (c == 2 || c == -1))
        return c == 2 ? 5 : 6; // phrase with a verb, phrase without one
    return c == -1 ? 4 : c;    // articles, pronouns, numerals, conjunctions, interjections: small words
}

bool namesAClass(const QString &tag)
{
    return tagClasses().value(tag, 0) > 0;
}

QByteArray gunzip(const QByteArray &data)
{
    z_stream s{};
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        throw FormatError(QStringLiteral("zlib cannot start"));
    QByteArray out;
    char buffer[1 << 16];
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        s.next_out = reinterpret_cast<Bytef *>(buffer);
        s.avail_out = sizeof buffer;
        rc = inflate(&s, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&s);
            throw FormatError(QStringLiteral("damaged gzip data"));
        }
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0)
            break;
    }
    inflateEnd(&s);
    if (rc != Z_STREAM_END)
        throw FormatError(QStringLiteral("truncated gzip data"));
    return out;
}

SourceDictionary parseDictd(const QByteArray &index, const QByteArray &data, Language language)
{
    SourceDictionary source;
    source.language = language;
    const QList<QByteArray> lines = index.split('\n');
    source.articles.reserve(lines.size());
    for (const QByteArray &line : lines) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() < 3)
            continue;
        const qint64 offset = decode64(f[1]), length = decode64(f[2]);
        if (offset + length > data.size())
            throw FormatError(QStringLiteral("index beyond the data: ") + QString::fromUtf8(f[0]));
        const QString body = QString::fromUtf8(data.mid(offset, length));
        if (f[0] == "00databaseinfo") {
            source.info = body;
            continue;
        }
        if (f[0].startsWith("00database") || f[0].startsWith("00-database"))
            continue;
        SourceArticle a;
        if (!parseArticle(body, language, a)) {
            ++source.skipped;
            continue;
        }
        if (SourceArticle reflexive = reflexiveSenses(a, language); !reflexive.senses.isEmpty())
            source.articles.append(std::move(reflexive));
        if (!a.senses.isEmpty())
            source.articles.append(std::move(a));
    }
    return source;
}

SourceDictionary readDictd(const QString &folder, const QString &name, Language language)
{
    const QString base = path::withTrailingBackslash(folder) + name;
    return parseDictd(files::read(base + QStringLiteral(".index")),
                      gunzip(files::read(base + QStringLiteral(".dict.dz"))), language);
}

} // namespace qor::dictimport
