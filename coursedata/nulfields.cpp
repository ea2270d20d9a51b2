#include "coursedata/nulfields.h"

#include "platform/cp1252.h"

namespace qor {

void appendNulField(QByteArray &data, const QString &text)
{
    const qsizetype start = data.size();
    data += toCp1252(text);
    for (qsizetype i = start; i < data.size(); ++i)
        if (data[i] == '\0')
            data[i] = ' ';
    data += '\0';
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
