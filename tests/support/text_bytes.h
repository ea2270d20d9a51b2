#pragma once

#include <QByteArray>
#include <QString>

namespace qor::test {

// The text as UTF-16 with its byte-order mark, as Windows editors and registry exports save it.
inline QByteArray utf16WithMark(const QString &text, bool littleEndian = true)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char low = char(c.unicode() & 0xFF), high = char(c.unicode() >> 8);
        out += littleEndian ? QByteArray(1, low) + QByteArray(1, high)
                            : QByteArray(1, high) + QByteArray(1, low);
    }
    return out;
}

} // namespace qor::test
