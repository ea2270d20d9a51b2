// The course's sources as content/ holds them (UTF-8): the built-in word list and the libraries,
// read as the programs read the files the build makes of them.
#include "tools/qortool/commands.h"

#include "coursedata/res.h"
#include "coursedata/voclib.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"

// Reads UTF-8 sources and hands them to the parsers of the course data, so that the tools see the
// same entries as the programs. The word list goes in line by line, while each library is first
// converted to Windows-1252 bytes. Text ending in a line feed yields an empty last line.
QStringList sourceLines(const QString &file)
{
    QString text = QString::fromUtf8(qor::files::read(file));
    text.remove(u'\r');
    return text.split(u'\n');
}

QList<TVokabel> sourceWordList(const QString &file)
{
    const QStringList lines = sourceLines(file);
    qsizetype next = 0;
    // The parser pulls its lines through this callback; false tells it that the source is used up.
    const TRes words([&](QString &line) {
        if (next >= lines.size())
            return false;
        line = lines[next++];
        return true;
    });
    // Only the first Count items are entries, so the rest of Items is cut off.
    return QList<TVokabel>(words.Items.begin(), words.Items.begin() + words.Count);
}

QList<TVokabel> sourceLibraries(const QString &folder, int *libraries)
{
    const QString from = qor::path::withTrailingBackslash(folder);
    if (!qor::path::folderExists(from))
        throw qor::FileError(qor::path::display(from) + QStringLiteral(": no such folder"));
    QList<TVokabel> entries;
    int count = 0;
    for (const qor::path::Entry &e : qor::path::list(from)) {
        if (e.folder || qor::path::extensionOf(e.name).toLower() != QLatin1String(".asc"))
            continue;
        TVocLib lib;
        const QString file = from + e.name;
        // A negative result stops the whole import, naming the library, rather than returning a
        // partial list.
        if (lib.ReadFromBytes(qor::toCp1252(QString::fromUtf8(qor::files::read(file))), true, file) < 0)
            throw qor::FormatError(file + QStringLiteral(": ") + lib.ReadError);
        entries += lib.Items.mid(0, lib.VocCount(false));
        ++count;
    }
    if (libraries)
        *libraries = count;
    return entries;
}
