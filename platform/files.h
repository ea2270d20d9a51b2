#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <optional>

// Whole-file reading and writing on Windows-form paths. Every data file is written atomically:
// a temporary file in the same folder, flushed, then renamed over the old one, so a failed save
// leaves the old file as it was.
namespace qor::files {

// The file's bytes; throws FileError with a message for people when it cannot be read.
QByteArray read(const QString &path);
// The file's bytes, or nothing when it cannot be read.
std::optional<QByteArray> tryRead(const QString &path);

enum class ReadOnly {
    Refuse, // a read-only file is not overwritten (the platform's default)
    Clear,  // the read-only bit is cleared first, for the writers that ask for it
};

// Throws FileError when the data cannot be written; the old file then stays untouched.
void writeAtomic(const QString &path, QByteArrayView data, ReadOnly readOnly = ReadOnly::Refuse);
// Appends to the end of the file (created when missing), in one write.
void append(const QString &path, QByteArrayView data);

bool isReadOnly(const QString &path);
bool setReadOnly(const QString &path, bool readOnly);
bool copy(const QString &from, const QString &to, bool overwrite);
std::optional<qint64> size(const QString &path);
std::optional<QDateTime> modified(const QString &path);
// Sets the time of the last change; false when the file is missing or refuses it.
bool setModified(const QString &path, const QDateTime &time);

} // namespace qor::files
