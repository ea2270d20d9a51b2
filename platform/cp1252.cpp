/*
 * Converts between Windows-1252 bytes and UTF-16 one character at a time. Outside 0x80..0x9F byte
 * and code point are equal; inside that range one table serves both directions, indexed when
 * decoding and searched by value when encoding.
 */
#include "platform/cp1252.h"

#include <array>

namespace qor {
namespace {

// 0x80..0x9F as Windows maps them; the undefined 0x81, 0x8D, 0x8F, 0x90, 0x9D keep their C1 value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char16_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    // U+20AC at index 0 gives 0x80; U+0085 is not in the table, so it gives -1.
    for (int i = 0; i < int(kHighControls.size()); ++i)
        if (kHighControls[i] == ch)
            return 0x80 + i;
    return -1;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(cp1252ToUnicode(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray toCp1252(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t ch = text[i].unicode();
        // Both units of a pair are consumed for one "?"; a lone surrogate finds no byte and
        // becomes "?" too.
        if (QChar::isHighSurrogate(ch) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            bytes.append('?');
            ++i;
            continue;
        }
        int b = unicodeToCp1252(ch);
        bytes.append(b < 0 ? '?' : char(b));
    }
    return bytes;
}

bool fitsCp1252(QStringView text)
{
    // Surrogate halves have no byte, so text beyond the BMP does not fit; empty text does.
    for (QChar c : text)
        if (unicodeToCp1252(c.unicode()) < 0)
            return false;
    return true;
}

} // namespace qor
