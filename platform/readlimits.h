#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "platform/errors.h"

// Bounds on what the readers take from a stored file. They lie far above any real course or user
// data (a direction of the course dictionary holds up to 47,000 entries in 1.5 MB, its longest field
// 484 characters), so only a damaged or hostile file meets them: it then ends in a message that names
// the file instead of in millions of empty entries, hours of work or all of memory.
namespace qor::limits {

inline constexpr qsizetype MaxInflatedBytes = qsizetype(64) * 1024 * 1024; // a compressed file, inflated
inline constexpr qsizetype MaxEntries = 1'000'000;   // entries, pairs, lines or records of one file
inline constexpr qsizetype MaxFieldChars = 8 * 1024; // one word, meaning list, context or path
inline constexpr qsizetype MaxLineChars = 64 * 1024; // one line of a text file
inline constexpr qint64 MaxTextBytes = qint64(64) * 1024 * 1024; // a text file read whole (settings)

// A file past one of the bounds; the message says which and names the file.
class LimitExceeded : public FormatError
{
public:
    using FormatError::FormatError;
};

// The messages; each names the file as people see it (or "Die Datei" without a name).
QString tooManyEntries(const QString &file);
QString fieldTooLong(const QString &file);
QString lineTooLong(const QString &file);
QString inflatesTooLarge(const QString &file);
QString fileTooLarge(const QString &file);

// Throw LimitExceeded with the message above once the count or length passes its bound.
void checkEntries(qsizetype count, const QString &file, qsizetype maximum = MaxEntries);
void checkField(qsizetype length, const QString &file);
void checkLine(qsizetype length, const QString &file);
// A file of that many bytes before it is read whole: no more than MaxTextBytes.
void checkFileSize(qint64 bytes, const QString &file);

// A text file read line by line (CR LF, CR or LF): no line longer than MaxLineChars, no more than
// MaxEntries entries of linesPerEntry lines each. Throws LimitExceeded before anything is read.
void checkText(QStringView text, const QString &file, qsizetype linesPerEntry = 1);

// The bound of inflated data: MaxInflatedBytes unless a test lowers it.
qsizetype inflatedBound();
// zlib::inflate bounded by inflatedBound(); passing it throws LimitExceeded with inflatesTooLarge.
QByteArray inflateFile(QByteArrayView data, const QString &file);

// Lowers the bound of inflateFile while it lives, so that tests show a reader's handling of it with
// a small file (whole megabytes).
class ScopedInflatedBound
{
public:
    explicit ScopedInflatedBound(qsizetype bytes);
    ~ScopedInflatedBound();
    ScopedInflatedBound(const ScopedInflatedBound &) = delete;
    ScopedInflatedBound &operator=(const ScopedInflatedBound &) = delete;

private:
    qsizetype m_previous;
};

} // namespace qor::limits
