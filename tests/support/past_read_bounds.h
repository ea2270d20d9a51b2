#pragma once

#include "platform/readlimits.h"
#include "tests/support/temp_folder.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace qor::test {

// A text file past one of the read bounds, built on a good beginning, and the message it meets.
struct PastReadBound
{
    const char *name;
    QByteArray bytes;
    qint64 size; // the file is grown to this size with zeros (sparse); 0: as it stands
    QString (*message)(const QString &file);

    // Writes it as the relative file of the folder.
    void writeTo(const TempFolder &tmp, const QString &relative) const
    {
        tmp.write(relative, bytes);
        if (size)
            QFile(tmp.nativePath(relative)).resize(size);
    }
};

// A line one character too long (longLine is the start of it), one line too many, one byte too many.
inline QList<PastReadBound> pastReadBounds(const QByteArray &good, const QByteArray &longLine)
{
    return {
        {"a line too long", good + longLine + QByteArray(limits::MaxLineChars, 'x') + "\n", 0,
         limits::lineTooLong},
        {"too many lines", good + QByteArray(limits::MaxEntries, '\n'), 0, limits::tooManyEntries},
        {"too many bytes", good, limits::MaxTextBytes + 1, limits::fileTooLarge},
    };
}

} // namespace qor::test
