#include "coursedata/nulfields.h"

#include "platform/cp1252.h"

namespace qor {

void appendNulField(QByteArray &data, const QString &text)
{
    // Each character straight into the data (a dictionary save writes some 260,000 fields): at most
    // one byte per character, as the code page's converter gives it.
    const qsizetype start = data.size();
    const qsizetype n = text.size();
    data.resize(start + n + 1);
    char *const begin = data.data() + start;
    char *out = begin;
    const char16_t *in = QStringView(text).utf16();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = in[i];
        if (ch == 0) {
            *out++ = ' ';
            continue;
        }
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            *out++ = '?'; // one mark for the pair, as toCp1252 writes it
            ++i;
            continue;
        }
        const int b = unicodeToCp1252(ch);
        *out++ = b < 0 ? '?' : char(b);
    }
    *out++ = '\0';
    data.truncate(start + (out - begin));
}

QByteArrayView NulFieldReader::next(bool *ended)
{
    if (atEnd()) {
        if (ended)
            *ended = false;
        return {};
    }
    qsizetype end = m_data.indexOf('\0', m_pos);
    const bool closed = end >= 0;
    if (!closed)
        end = m_data.size();
    QByteArrayView field = m_data.sliced(m_pos, end - m_pos);
    m_pos = end + 1;
    if (ended)
        *ended = closed;
    return field;
}

} // namespace qor
