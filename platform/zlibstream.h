#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include "platform/errors.h"

// Plain zlib streams (header and Adler-32, no length prefix), the form of every compressed file and
// resource of the system; Qt's qCompress/qUncompress add a length prefix and do not fit.
namespace qor::zlib {

// Thrown by inflate when the output would pass its bound.
class TooLarge : public FormatError
{
public:
    using FormatError::FormatError;
};

// The whole stream inflated. Throws FormatError for a truncated or corrupt stream and TooLarge when
// the output would pass maxOutput bytes; bytes after the end of the stream are ignored.
QByteArray inflate(QByteArrayView data, qsizetype maxOutput = qsizetype(512) * 1024 * 1024);
// Deflate into a zlib stream; the data files are written at level 1.
QByteArray deflate(QByteArrayView data, int level = 1);
// A valid zlib header: deflate method and a check value divisible by 31.
bool hasZlibHeader(QByteArrayView data);

} // namespace qor::zlib
