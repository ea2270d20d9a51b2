/*
 * Compares sizes and counts met while reading a file with fixed bounds and throws LimitExceeded
 * with a German message when one is passed. The message functions use the same bounds as the
 * checks, and checkText applies the line and entry checks to a whole text in one pass. Inflating
 * goes by a process-wide variable instead, which ScopedInflatedBound swaps during its lifetime.
 */
#include "platform/readlimits.h"

#include "platform/errors.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QLocale>

namespace qor::limits {
namespace {

qsizetype g_inflatedBound = MaxInflatedBytes;

QString named(const QString &file)
{
    return file.isEmpty() ? QStringLiteral("Die Datei")
                          : QStringLiteral(u"Die Datei „%1“").arg(path::display(file));
}

// German grouping: 1000000 reads "1.000.000".
QString number(qsizetype n)
{
    return QLocale(QLocale::German).toString(n);
}

} // namespace

QString tooManyEntries(const QString &file)
{
    // The number is filled into the second part only, so a "%1" in a file name is left alone.
    return named(file) + QStringLiteral(u" hat zu viele Einträge (mehr als %1) und wird nicht gelesen.")
                             .arg(number(MaxEntries));
}

QString fieldTooLong(const QString &file)
{
    return named(file) + QStringLiteral(u" enthält einen zu langen Eintrag (mehr als %1 Zeichen) und wird "
                                        u"nicht gelesen.")
                             .arg(number(MaxFieldChars));
}

QString lineTooLong(const QString &file)
{
    return named(file) + QStringLiteral(u" enthält eine zu lange Zeile (mehr als %1 Zeichen) und wird nicht "
                                        u"gelesen.")
                             .arg(number(MaxLineChars));
}

QString inflatesTooLarge(const QString &file)
{
    // Reads the bound in force, not the constant; the division gives whole megabytes, 64 by
    // default.
    return named(file) + QStringLiteral(u" ist entpackt größer als %1 MB und wird nicht gelesen.")
                             .arg(g_inflatedBound / (1024 * 1024));
}

QString fileTooLarge(const QString &file)
{
    return named(file) +
           QStringLiteral(u" ist größer als %1 MB und wird nicht gelesen.").arg(MaxTextBytes / (1024 * 1024));
}

void checkEntries(qsizetype count, const QString &file, qsizetype maximum)
{
    // A count equal to the maximum still passes.
    if (count > maximum)
        throw LimitExceeded(tooManyEntries(file));
}

void checkField(qsizetype length, const QString &file)
{
    if (length > MaxFieldChars)
        throw LimitExceeded(fieldTooLong(file));
}

void checkLine(qsizetype length, const QString &file)
{
    if (length > MaxLineChars)
        throw LimitExceeded(lineTooLong(file));
}

void checkFileSize(qint64 bytes, const QString &file)
{
    if (bytes > MaxTextBytes)
        throw LimitExceeded(fileTooLarge(file));
}

void checkText(QStringView text, const QString &file, qsizetype linesPerEntry)
{
    // With two lines per entry 2,000,000 lines pass, which matches the message's count of entries.
    // Zero or less counts as one.
    const qsizetype maxLines = MaxEntries * qMax<qsizetype>(linesPerEntry, 1);
    qsizetype lines = 0, start = 0;
    const qsizetype size = text.size();
    // Runs one step past the end, so that a last line without a line end is checked too.
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && text[i] != u'\r' && text[i] != u'\n')
            continue;
        checkLine(i - start, file);
        // A line end closing the text starts no further line: "a\n" counts one line, "a\nb" two,
        // an empty text none. Blank lines in between count.
        if (i < size || start < size)
            checkEntries(++lines, file, maxLines);
        // Skips the LF of a CR LF pair, which would otherwise count as an extra empty line.
        if (i + 1 < size && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

qsizetype inflatedBound()
{
    return g_inflatedBound;
}

QByteArray inflateFile(QByteArrayView data, const QString &file)
{
    try {
        return zlib::inflate(data, g_inflatedBound);
    } catch (const zlib::TooLarge &) {
        // Only here is the file's name known; other exceptions pass through unchanged.
        throw LimitExceeded(inflatesTooLarge(file));
    }
}

ScopedInflatedBound::ScopedInflatedBound(qsizetype bytes) : m_previous(g_inflatedBound)
{
    g_inflatedBound = bytes;
}

// Puts back the bound found at construction, so nested scopes must end in reverse order.
ScopedInflatedBound::~ScopedInflatedBound()
{
    g_inflatedBound = m_previous;
}

} // namespace qor::limits
