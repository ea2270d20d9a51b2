// dump: the course's data files as readable UTF-8 text (libraries, dictionaries in both formats,
// recordings databases and lists).
#include "tools/qortool/commands.h"

#include "coursedata/nulfields.h"
#include "coursedata/voclib.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <cstdio>

namespace {

void out(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

// What was read goes to standard output; damage ends the run with its message and exit code 1, so
// that a script sees it.
int dumpLibrary(const QString &file)
{
    TVocLib lib;
    const int read = lib.LoadFromFile(file, true);
    for (const QString &c : std::as_const(lib.Comments))
        out(QStringLiteral("// ") + c);
    const int count = lib.VocCount(false);
    for (int i = 0; i < count; ++i) {
        const TVokabel &v = lib.Items[i];
        out(QStringLiteral("#%1 %2 | %3 | %4").arg(i + 1).arg(v.Vokabel, v.Bedeutung[0], v.Bedeutung[1]));
        out(QStringLiteral("    %1, %2, Schwierigkeit %3")
                .arg(v.Wortart < 8 ? WortartLang[v.Wortart] : QStringLiteral("Wortart %1").arg(v.Wortart))
                .arg(v.Deutsch ? QStringLiteral("deutsch") : QStringLiteral("französisch"))
                .arg(v.Schwierigkeit));
        for (int k = 0; k < 2; ++k)
            if (!v.Kontext[k].isEmpty())
                out(QStringLiteral("    Kontext %1%2: %3")
                        .arg(k + 1)
                        .arg(v.BedeutungAnzeigen[k] ? QStringLiteral(" (mit Bedeutung)") : QString(),
                             v.Kontext[k]));
    }
    out(QStringLiteral("-- %1 Einträge").arg(count));
    std::fflush(stdout);
    return read < 0 ? fail(lib.ReadError) : 0;
}

// Dictionary data are triples whose middle field is one digit 1..8; anything else is taken for
// text and path pairs.
bool looksLikeDictionary(const QByteArray &data)
{
    qor::NulFieldReader fields(data);
    int n = 0;
    while (!fields.atEnd()) {
        const QByteArrayView f = fields.next();
        if (n % 3 == 1 && !(f.size() == 1 && f[0] >= '1' && f[0] <= '8'))
            return false;
        ++n;
    }
    return n % 3 == 0;
}

void dumpDictionary(const QString &file)
{
    TXDatabase db;
    db.LoadFromFile(file);
    for (const auto &e : db.Entries[0])
        out(QStringLiteral("%1\t%2\t%3").arg(e->Vokabel, WortartLang[(e->Wortart - 1) & 7], e->Bedeutung));
    out(QStringLiteral("-- %1 Einträge").arg(db.Entries[0].size()));
}

void dumpRecordings(const QString &file)
{
    TXWaveBase db;
    db.Sorted = false; // as stored
    db.LoadFromFile(file);
    for (const TXWave &w : std::as_const(db.Items))
        out(w.Text + u'\t' + w.Datei);
    out(QStringLiteral("-- %1 Einträge").arg(db.Count()));
}

int dump(const QStringList &args)
{
    QString kind;
    QStringList rest = args;
    if (!rest.isEmpty() && rest[0].startsWith(QLatin1String("--")))
        kind = rest.takeFirst().mid(2);
    if (rest.size() != 1 || !(kind.isEmpty() || kind == QLatin1String("library") ||
                              kind == QLatin1String("dictionary") || kind == QLatin1String("recordings")))
        return fail(QStringLiteral("usage: dump [--library|--dictionary|--recordings] FILE"));
    const QString file = internalPath(rest[0]);
    if (!qor::path::fileExists(file))
        return fail(QStringLiteral("no such file: ") + rest[0]);
    if (kind.isEmpty()) {
        const QString ext = qor::path::extensionOf(file).toLower();
        const QByteArray bytes = qor::files::read(file);
        if (ext == QLatin1String(".asc"))
            kind = QStringLiteral("library");
        else if (!qor::zlib::hasZlibHeader(bytes))
            kind = QStringLiteral("dictionary"); // the text form of a dictionary
        else {
            // Empty data are either kind; as a recordings database they show as what they hold,
            // nothing (a dictionary would show its stand-in entry "_leer").
            const QByteArray data = qor::zlib::inflate(bytes);
            kind = !data.isEmpty() && looksLikeDictionary(data) ? QStringLiteral("dictionary")
                                                                : QStringLiteral("recordings");
        }
    }
    if (kind == QLatin1String("library"))
        return dumpLibrary(file);
    if (kind == QLatin1String("dictionary"))
        dumpDictionary(file);
    else
        dumpRecordings(file);
    return 0;
}

} // namespace

QList<QortoolCommand> dumpCommands()
{
    return {
        {QStringLiteral("dump"),
         QStringLiteral("dump [--library|--dictionary|--recordings] FILE   a data file as text"),
         guardedCommand(dump)},
    };
}
