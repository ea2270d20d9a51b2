// import-freedict: the course's dictionary files f_d.qor (direction 0) and d_f.qor (direction 1)
// from the course's own words and the FreeDict French-German and German-French dictionaries (dictd
// format, as Debian installs them), with the sources' licence text beside them. The choosing and
// ordering lives in tools/dictimport.
#include "tools/qortool/commands.h"

#include "coursedata/voclib.h"
#include "coursedata/xdatabase.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "tools/dictimport/dictionarybuilder.h"
#include "tools/dictimport/freedictsource.h"

#include <cstdio>

using namespace qor::dictimport;

namespace {

// Merges the course's vocabulary with two downloaded dictionaries and writes one database per
// direction plus a licence file. Course entries are first brought into the builder's form,
// libraries ahead of the word list; the builder then combines them with both dictionaries, and
// each resulting direction is written to its own file. Word types are counted from 0 in the
// vocabulary and from 1 in the builder and the database, and the shift happens only in this
// conversion.
CourseEntry courseEntry(const TVokabel &v, bool library)
{
    CourseEntry e;
    e.word = v.Vokabel;
    // Each meaning field may hold several translations: "Haus; Heim;" and "Gebäude" give the three
    // meanings Haus, Heim and Gebäude. The empty piece after the last semicolon is dropped.
    for (const QString &m : v.Bedeutung)
        for (const QString &item : m.split(u';'))
            if (!item.trimmed().isEmpty())
                e.meanings.append(item.trimmed());
    // The callers let through only Wortart below 8, so a Wortart of 0 to 7 becomes type 1 to 8,
    // the range of the digit in the dictionary data.
    e.type = v.Wortart + 1;
    e.german = v.Deutsch;
    e.library = library;
    return e;
}

// The libraries (in the order of their names) and then the built-in word list.
QList<CourseEntry> readCourse(const QString &libraries, const QString &wordList)
{
    // Either source may be left out by an empty path; with both empty the dictionaries are built
    // from the FreeDict data alone. Incomplete entries are filtered out of the word list only, not
    // out of the libraries.
    QList<CourseEntry> course;
    if (!libraries.isEmpty())
        for (const TVokabel &v : sourceLibraries(libraries))
            if (v.Wortart < 8)
                course.append(courseEntry(v, true));
    if (!wordList.isEmpty())
        for (const TVokabel &v : sourceWordList(wordList))
            if (!TVocLib::VocIncomplete(v) && v.Wortart < 8)
                course.append(courseEntry(v, false));
    return course;
}

// The direction serves both as the database's own setting and as the index of the list to fill,
// and the two must agree. Meanings are joined with "; ", the separator at which course meanings
// are split.
void writeDirection(const QList<BuiltEntry> &entries, int direction, const QString &file)
{
    TXDatabase db;
    db.Direction = direction;
    for (const BuiltEntry &e : entries) {
        auto entry = std::make_unique<TXDBEintrag>();
        entry->Vokabel = e.word;
        entry->Bedeutung = e.meanings.join(QStringLiteral("; "));
        entry->Wortart = quint8(e.type);
        // The database owns its entries, so the pointer is moved in and entry is empty afterwards.
        db.Entries[size_t(direction)].push_back(std::move(entry));
    }
    db.WriteCompressed(file);
    std::printf("qortool: %lld entries in %s\n", qlonglong(entries.size()),
                qUtf8Printable(qor::path::display(file)));
}

QString licenceText(const SourceDictionary &fraDeu, const SourceDictionary &deuFra)
{
    QString text = QStringLiteral(
        "Wörterbuch von qor französisch\n"
        "==============================\n\n"
        "Die Wörterbücher f_d.qor (Französisch-Deutsch) und d_f.qor (Deutsch-Französisch) sind aus den\n"
        "Vokabeln des Kurses und den freien Wörterbüchern des FreeDict-Projekts (https://freedict.org/)\n"
        "zusammengestellt, die auf Daten von WikDict und Wiktionary beruhen. Diese stehen unter der\n"
        "Lizenz Creative Commons Namensnennung - Weitergabe unter gleichen Bedingungen 3.0 (CC BY-SA 3.0,\n"
        "https://creativecommons.org/licenses/by-sa/3.0/). Geändert wurden: Auswahl, Reihenfolge und\n"
        "Kennzeichnung der Übersetzungen, Zuordnung der Wortarten, Ergänzung jeder Richtung um die\n"
        "Übersetzungen der anderen und um die Vokabeln des Kurses, Sortierung und Dateiformat. Die\n"
        "Wörterbücher stehen unter derselben Lizenz.\n\n"
        "Angaben der Quellen:\n\n");
    // Both sources' own information texts follow the introduction, each closed by a dashed line.
    for (const SourceDictionary *s : {&fraDeu, &deuFra}) {
        QString info;
        // The text is later written as Windows-1252, so a character without a byte there is
        // replaced by a question mark here. The result has the same length as the source text
        // before trimming.
        for (QChar c : s->info)
            info += qor::unicodeToCp1252(c.unicode()) >= 0 ? c : QChar(u'?');
        text += info.trimmed() + QStringLiteral("\n\n----------------------------------------\n\n");
    }
    return text;
}

int importFreedict(const QStringList &args)
{
    // The optional arguments go by position, so a word list can be given only together with a
    // library folder.
    if (args.size() < 2 || args.size() > 4)
        return fail(QStringLiteral("usage: import-freedict DICTD_DIR COURSE_DIR [LIBRARY_DIR [WORD_LIST]]"));
    const QString dictd = internalPath(args[0]);
    const QString course = qor::path::withTrailingBackslash(internalPath(args[1]));
    const QString libraries =
        args.size() > 2 ? qor::path::withTrailingBackslash(internalPath(args[2])) : QString();
    const QString wordList = args.size() > 3 ? internalPath(args[3]) : QString();
    // Everything is read and combined before the course folder is created, so an error thrown up
    // to that point leaves existing dictionaries as they were.
    const SourceDictionary fraDeu = readDictd(dictd, QStringLiteral("freedict-fra-deu"), Language::French);
    const SourceDictionary deuFra = readDictd(dictd, QStringLiteral("freedict-deu-fra"), Language::German);
    const QList<CourseEntry> own = readCourse(libraries, wordList);
    const BuiltDictionary built = buildDictionary(fraDeu, deuFra, own);
    qor::path::createFolders(course);
    // Index, direction number and file name belong together: 0 is French to German, 1 is German to
    // French.
    writeDirection(built.directions[0], 0, course + QStringLiteral("f_d.qor"));
    writeDirection(built.directions[1], 1, course + QStringLiteral("d_f.qor"));
    std::printf("qortool: %lld course entries, %d and %d source articles left out\n", qlonglong(own.size()),
                fraDeu.skipped, deuFra.skipped);
    for (const QString &line : built.figures)
        std::printf("qortool:   %s\n", qUtf8Printable(line));
    QString licence = licenceText(fraDeu, deuFra);
    // The text is put together with bare line feeds; they become CR LF in one step, just before
    // the conversion to bytes.
    licence.replace(u'\n', QStringLiteral("\r\n"));
    qor::files::writeAtomic(course + QStringLiteral("Wörterbuch-Lizenz.txt"), qor::toCp1252(licence));
    return 0;
}

} // namespace

// The usage text nests the optional arguments in the way their positions depend on each other.
QList<QortoolCommand> importCommands()
{
    return {
        {QStringLiteral("import-freedict"),
         QStringLiteral("import-freedict DICTD_DIR COURSE_DIR [LIBRARY_DIR [WORD_LIST]]   course words + "
                        "FreeDict fra-deu/deu-fra -> f_d.qor, d_f.qor"),
         guardedCommand(importFreedict)},
    };
}
