// import-freedict: the FreeDict French-German and German-French dictionaries (dictd format, as
// Debian installs them) as the course's dictionary files f_d.qor (direction 0) and d_f.qor
// (direction 1), with the sources' licence text beside them.
#include "tools/qortool/commands.h"

#include "coursedata/collation.h"
#include "coursedata/lookupkey.h"
#include "coursedata/xdatabase.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <zlib.h>

namespace {

// A .dict.dz file is gzip (dictzip adds only an extra header field).
QByteArray gunzip(const QByteArray &data)
{
    z_stream s{};
    if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK)
        throw qor::FormatError(QStringLiteral("zlib cannot start"));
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
            throw qor::FormatError(QStringLiteral("damaged gzip data"));
        }
        out.append(buffer, qsizetype(sizeof buffer - s.avail_out));
        if (rc == Z_OK && s.avail_in == 0 && s.avail_out != 0)
            break;
    }
    inflateEnd(&s);
    if (rc != Z_STREAM_END)
        throw qor::FormatError(QStringLiteral("truncated gzip data"));
    return out;
}

// dictd's numbers: base 64 with the alphabet A-Z a-z 0-9 + /.
qint64 decode64(QStringView text)
{
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    qint64 v = 0;
    for (QChar c : text) {
        const qsizetype d = alphabet.indexOf(c);
        if (d < 0)
            throw qor::FormatError(QStringLiteral("bad index number: ") + text.toString());
        v = v * 64 + d;
    }
    return v;
}

struct Article
{
    QString headword;
    QString body; // the entry's text
};

struct Source
{
    QList<Article> articles;
    QString info; // the dictionary's own description and licence
};

Source readDictd(const QString &folder, const QString &name)
{
    const QString base = qor::path::withTrailingBackslash(folder) + name;
    const QString index = QString::fromUtf8(qor::files::read(base + QStringLiteral(".index")));
    const QByteArray dict = gunzip(qor::files::read(base + QStringLiteral(".dict.dz")));
    Source source;
    for (const QString &line : index.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 3)
            continue;
        const qint64 offset = decode64(f[1]), length = decode64(f[2]);
        if (offset < 0 || length < 0 || offset + length > dict.size())
            throw qor::FormatError(QStringLiteral("index beyond the data: ") + f[0]);
        const QString body = QString::fromUtf8(dict.mid(offset, length));
        if (f[0] == QLatin1String("00databaseinfo"))
            source.info = body;
        else if (!f[0].startsWith(QLatin1String("00database")) &&
                 !f[0].startsWith(QLatin1String("00-database")))
            source.articles.append({f[0], body});
    }
    return source;
}

// The word class (1..8, the library's class plus one) of a part-of-speech tag; 0: not taken.
int wordClass(const QString &tag, bool phrase)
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
    const int c = classes.value(tag, -1);
    if (c == 0)
        return 0;
    if (phrase && (c == 2 || c == -1))
        return c == 2 ? 5 : 6; // phrase with a verb, phrase without one
    return c == -1 ? 4 : c;    // articles, pronouns, numerals, conjunctions, interjections: small words
}

struct Entry
{
    QString word;
    int type = 0;
    QStringList meanings;
};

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

// The gender mark of a French noun ("<n, fem>" gives " (f)"), as the course writes French nouns.
QString genderMark(const QString &tag)
{
    const QStringList parts = tag.split(u',', Qt::SkipEmptyParts);
    bool masc = false, fem = false;
    for (const QString &p : parts) {
        masc = masc || p.trimmed() == QLatin1String("masc");
        fem = fem || p.trimmed() == QLatin1String("fem");
    }
    return masc && fem ? QStringLiteral(" (mf)")
           : masc      ? QStringLiteral(" (m)")
           : fem       ? QStringLiteral(" (f)")
                       : QString();
}

// The translations of one article: the first line after the head and, in an article of numbered
// senses, every numbered line ("2. a, b"); the other lines explain in the source language. The
// source separates translations with ", " and groups of them with "; ". A meaning list separates
// meanings with "; " and holds no other comma (the editor's check calls one suspicious), so a
// translation that keeps a comma of its own ("1,1-Dimethylhydrazin", "Reit-,Pferde-") is left out
// and a trailing one ("klopf,") is dropped.
QStringList translations(const QStringList &lines)
{
    static const QRegularExpression numbered(QStringLiteral("^\\d+\\.\\s+(.*)$"));
    static const QRegularExpression trailingNumber(QStringLiteral("\\s+\\d+\\.$"));
    // Numbered senses start with "1. " and go on with "2. "; a single "1. Klasse" is a translation.
    const bool senses = lines.size() > 1 && lines[1].startsWith(QLatin1String("1. ")) &&
                        std::any_of(lines.begin() + 2, lines.end(),
                                    [](const QString &l) { return l.startsWith(QLatin1String("2. ")); });
    QStringList out;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines[i];
        const QRegularExpressionMatch m = numbered.match(line);
        if (senses && m.hasMatch())
            line = m.captured(1);
        else if (i != 1)
            continue;
        line.remove(trailingNumber);
        for (const QString &piece : line.split(QStringLiteral(", "))) {
            // Markup is recognised before its ";" ("&#124;") could split it.
            for (QString t : cleanTranslation(piece).split(u';')) {
                t = t.trimmed();
                while (t.endsWith(u','))
                    t = t.chopped(1).trimmed();
                if (!t.isEmpty() && !t.contains(u',') && qor::fitsCp1252(t) && !out.contains(t))
                    out.append(t);
            }
        }
    }
    return out;
}

// French: nouns carry their gender after the word.
QList<Entry> convert(const Source &source, bool french, int &skipped)
{
    static const QRegularExpression tag(QStringLiteral("<([^<>]*)>\\s*$"));
    QList<Entry> entries;
    QHash<QPair<QString, int>, qsizetype> seen;
    for (const Article &a : source.articles) {
        const QStringList lines = a.body.split(u'\n', Qt::SkipEmptyParts);
        // The head line keeps the word's own case (the index folds it): the word up to its
        // pronunciation ("/.../") or its tag ("<...>").
        QString word = lines.isEmpty() ? QString() : lines[0];
        for (const QLatin1String cut : {QLatin1String(" /"), QLatin1String(" <")})
            if (const qsizetype at = word.indexOf(cut); at > 0)
                word.truncate(at);
        word = word.trimmed();
        if (lines.size() < 2 || word.isEmpty() || !qor::fitsCp1252(word)) {
            ++skipped;
            continue;
        }
        const QRegularExpressionMatch m = tag.match(lines[0]);
        const QString pos = m.hasMatch() ? m.captured(1).section(u',', 0, 0).trimmed() : QString();
        const int type = wordClass(pos, word.contains(u' '));
        const QStringList meanings = translations(lines);
        if (type == 0 || meanings.isEmpty()) {
            ++skipped;
            continue;
        }
        if (french && type == 1 && m.hasMatch())
            word += genderMark(m.captured(1));
        // The same word in the same class once, with the meanings of all its articles.
        const auto key = qMakePair(word, type);
        if (auto it = seen.find(key); it != seen.end()) {
            for (const QString &t : meanings)
                if (!entries[*it].meanings.contains(t))
                    entries[*it].meanings.append(t);
            continue;
        }
        seen.insert(key, entries.size());
        entries.append({word, type, meanings});
    }
    return entries;
}

// The two sources are not each other's reverse: the French-German one lacks words as common as
// "eau" or "vélo" that the German-French one gives as translations, and the other way round. Each
// direction takes the translations of the other that it lacks (same look-up key and word class, as
// the editor looks words up), with the words they translate as their meanings. Answers the number
// of entries added.
int addReversed(QList<Entry> &target, const QList<Entry> &other)
{
    using Key = QPair<QString, int>;
    QHash<Key, qsizetype> known; // -1: the direction's own entry; else the entry added
    for (const Entry &e : std::as_const(target))
        known.insert({qor::FoldedLookupKey(e.word), e.type}, -1);
    const qsizetype before = target.size();
    for (const Entry &e : other) {
        // A meaning holds no comma or semicolon of its own.
        if (e.word.contains(u',') || e.word.contains(u';'))
            continue;
        for (const QString &t : e.meanings) {
            const Key key{qor::FoldedLookupKey(t), e.type};
            auto it = known.find(key);
            if (it == known.end()) {
                it = known.insert(key, target.size());
                target.append({t, e.type, {}});
            }
            if (*it >= 0 && !target[*it].meanings.contains(e.word))
                target[*it].meanings.append(e.word);
        }
    }
    return int(target.size() - before);
}

void writeDirection(QList<Entry> entries, int direction, const QString &file, int skipped, int added)
{
    // In the course's order, which the dictionary's lookups rely on.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &x, const Entry &y) { return qor::textLess(x.word, y.word); });
    TXDatabase db;
    db.Direction = direction;
    for (const Entry &e : entries) {
        auto entry = std::make_unique<TXDBEintrag>();
        entry->Vokabel = e.word;
        entry->Bedeutung = e.meanings.join(QStringLiteral("; "));
        entry->Wortart = quint8(e.type);
        db.Entries[size_t(direction)].push_back(std::move(entry));
    }
    db.WriteCompressed(file);
    std::printf("qortool: %lld entries in %s (%d articles left out, %d taken from the other direction)\n",
                qlonglong(entries.size()), qUtf8Printable(qor::path::display(file)), skipped, added);
}

QString licenceText(const Source &fraDeu, const Source &deuFra)
{
    QString text = QStringLiteral(
        "Wörterbuch von qor französisch\n"
        "==============================\n\n"
        "Die Wörterbücher f_d.qor (Französisch-Deutsch) und d_f.qor (Deutsch-Französisch) sind aus den\n"
        "freien Wörterbüchern des FreeDict-Projekts (https://freedict.org/) umgewandelt worden, die auf\n"
        "Daten von WikDict und Wiktionary beruhen. Sie stehen unter der Lizenz Creative Commons\n"
        "Namensnennung - Weitergabe unter gleichen Bedingungen 3.0 (CC BY-SA 3.0,\n"
        "https://creativecommons.org/licenses/by-sa/3.0/). Geändert wurden: Auswahl der Übersetzungen,\n"
        "Zuordnung der Wortarten, Ergänzung jeder Richtung um die Übersetzungen der anderen, Sortierung\n"
        "und Dateiformat. Die umgewandelten Wörterbücher stehen unter derselben Lizenz.\n\n"
        "Angaben der Quellen:\n\n");
    for (const Source *s : {&fraDeu, &deuFra}) {
        QString info;
        for (QChar c : s->info)
            info += qor::unicodeToCp1252(c.unicode()) >= 0 ? c : QChar(u'?');
        text += info.trimmed() + QStringLiteral("\n\n----------------------------------------\n\n");
    }
    return text;
}

int importFreedict(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: import-freedict DICTD_DIR COURSE_DIR"));
    const QString dictd = internalPath(args[0]);
    const QString course = qor::path::withTrailingBackslash(internalPath(args[1]));
    const Source fraDeu = readDictd(dictd, QStringLiteral("freedict-fra-deu"));
    const Source deuFra = readDictd(dictd, QStringLiteral("freedict-deu-fra"));
    qor::path::createFolders(course);
    int skippedFr = 0, skippedDe = 0;
    const QList<Entry> fr = convert(fraDeu, true, skippedFr);
    const QList<Entry> de = convert(deuFra, false, skippedDe);
    QList<Entry> frAll = fr, deAll = de;
    const int frAdded = addReversed(frAll, de);
    const int deAdded = addReversed(deAll, fr);
    writeDirection(frAll, 0, course + QStringLiteral("f_d.qor"), skippedFr, frAdded);
    writeDirection(deAll, 1, course + QStringLiteral("d_f.qor"), skippedDe, deAdded);
    QString licence = licenceText(fraDeu, deuFra);
    licence.replace(u'\n', QStringLiteral("\r\n"));
    qor::files::writeAtomic(course + QStringLiteral("Wörterbuch-Lizenz.txt"), qor::toCp1252(licence));
    return 0;
}

} // namespace

QList<QortoolCommand> importCommands()
{
    return {
        {QStringLiteral("import-freedict"),
         QStringLiteral(
             "import-freedict DICTD_DIR COURSE_DIR   FreeDict fra-deu/deu-fra -> f_d.qor, d_f.qor"),
         guardedCommand(importFreedict)},
    };
}
