// pack, unpack, zdump, pack-resource and assemble: the way from UTF-8 sources under content/ to
// the Windows-1252 files, zlib pages and resources of the course folder.
#include "tools/qortool/commands.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QDirIterator>
#include <QFileInfo>
#include <cstdio>

namespace {

// UTF-8 source text as Windows-1252; a character the code page lacks is an error naming its line.
QByteArray encodeSource(const QByteArray &utf8, const QString &source)
{
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    int line = 1;
    for (QChar c : std::as_const(text)) {
        if (c == u'\n')
            ++line;
        else if (qor::unicodeToCp1252(c.unicode()) < 0)
            throw qor::FormatError(QStringLiteral("%1:%2: the character U+%3 has no Windows-1252 byte")
                                       .arg(source)
                                       .arg(line)
                                       .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    }
    return qor::toCp1252(text);
}

QByteArray withCrLf(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 20);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out += '\r';
        out += bytes[i];
    }
    return out;
}

// Writes only when the bytes differ, so an unchanged course folder is left alone.
bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    std::optional<QByteArray> old = qor::files::tryRead(path);
    if (old && *old == bytes)
        return false;
    qor::path::createFolders(qor::path::folderOf(path));
    qor::files::writeAtomic(path, bytes);
    return true;
}

int pack(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: pack SOURCE.htx OUT.htx"));
    QString in = internalPath(args[0]);
    qor::files::writeAtomic(internalPath(args[1]),
                            qor::zlib::deflate(encodeSource(qor::files::read(in), args[0]), 9));
    return 0;
}

int unpack(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: unpack PAGE.htx OUT"));
    QByteArray data = qor::files::read(internalPath(args[0]));
    if (qor::zlib::hasZlibHeader(data))
        data = qor::zlib::inflate(data);
    qor::files::writeAtomic(internalPath(args[1]), qor::fromCp1252(data).toUtf8());
    return 0;
}

int zdump(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: zdump FILE"));
    QByteArray data = qor::zlib::inflate(qor::files::read(internalPath(args[0])));
    std::fwrite(data.constData(), 1, size_t(data.size()), stdout);
    return 0;
}

// --lines: the text with CR LF line ends; --strings: every line a NUL-terminated string.
int packResource(const QStringList &args)
{
    if (args.size() != 3 || (args[0] != QLatin1String("--lines") && args[0] != QLatin1String("--strings")))
        return fail(QStringLiteral("usage: pack-resource --lines|--strings SOURCE.txt OUT"));
    QByteArray text = encodeSource(qor::files::read(internalPath(args[1])), args[1]);
    QByteArray data;
    if (args[0] == QLatin1String("--lines")) {
        data = withCrLf(text);
    } else {
        text.replace("\r\n", "\n");
        if (text.endsWith('\n'))
            text.chop(1);
        for (const QByteArray &s : text.split('\n'))
            data += s + '\0';
    }
    qor::files::writeAtomic(internalPath(args[2]), qor::zlib::deflate(data, 9));
    return 0;
}

bool isTextFile(const QString &name)
{
    static const QStringList kText = {QStringLiteral(".asc"), QStringLiteral(".txt"), QStringLiteral(".xsl"),
                                      QStringLiteral(".ini"), QStringLiteral(".ed")};
    return kText.contains(qor::path::extensionOf(name).toLower());
}

} // namespace

QByteArray courseFileBytes(const QByteArray &source, const QString &relative)
{
    if (qor::path::extensionOf(relative).toLower() == QLatin1String(".htx"))
        return qor::zlib::deflate(encodeSource(source, relative), 9);
    if (isTextFile(relative))
        return withCrLf(encodeSource(source, relative));
    // An exercise set is markup read as plain bytes, so its source is written as Windows-1252 like a
    // page; other ".qor" files (the dictionaries, recordings lists) are binary and copied.
    if (qor::path::extensionOf(relative).toLower() == QLatin1String(".qor") && source.startsWith("QOR!"))
        return withCrLf(encodeSource(source, relative));
    return source;
}

namespace {

// Mirrors the source tree into the course folder: pages (.htx) packed, text files and exercise sets
// as Windows-1252 with CR LF, everything else copied.
int assemble(const QStringList &args)
{
    if (args.size() != 2)
        return fail(QStringLiteral("usage: assemble CONTENT_COURSE_DIR COURSE_DIR"));
    const QString sourceRoot = QDir(args[0]).absolutePath();
    const QString target = qor::path::withTrailingBackslash(internalPath(args[1]));
    int written = 0;
    QDirIterator it(sourceRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString source = it.next();
        QString relative = source.mid(sourceRoot.size() + 1);
        QString out = target + QString(relative).replace(u'/', u'\\');
        if (qor::path::fileNameOf(out) == QLatin1String("README.md")) {
            qor::path::createFolders(qor::path::folderOf(out)); // a folder that holds nothing else yet
            continue;
        }
        const QByteArray bytes = courseFileBytes(qor::files::read(qor::path::fromNative(source)), relative);
        written += writeIfChanged(out, bytes) ? 1 : 0;
    }
    if (written)
        std::printf("qortool: %d course file(s) updated in %s\n", written, qUtf8Printable(args[1]));
    return 0;
}

} // namespace

QList<QortoolCommand> packCommands()
{
    return {
        {QStringLiteral("pack"),
         QStringLiteral("pack SOURCE.htx OUT.htx      UTF-8 markup -> zlib Windows-1252 page"),
         guardedCommand(pack)},
        {QStringLiteral("unpack"),
         QStringLiteral("unpack PAGE.htx OUT          page (zlib or plain) -> UTF-8 markup"),
         guardedCommand(unpack)},
        {QStringLiteral("zdump"),
         QStringLiteral("zdump FILE                   inflate any zlib data file to stdout"),
         guardedCommand(zdump)},
        {QStringLiteral("pack-resource"),
         QStringLiteral("pack-resource --lines|--strings SOURCE OUT   a compressed text resource"),
         guardedCommand(packResource)},
        {QStringLiteral("assemble"),
         QStringLiteral("assemble CONTENT_DIR COURSE_DIR   build the course folder"),
         guardedCommand(assemble)},
    };
}
