#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The inflated data of dictionary and recordings files: Windows-1252 fields, each ended by a NUL.
namespace qor {

// Appends the text and its NUL. A NUL inside the text becomes a blank: it would break the framing
// and shift every field after it.
void appendNulField(QByteArray &data, const QString &text);

// Reads the fields one after the other; the last field may lack its NUL.
class NulFieldReader
{
public:
    explicit NulFieldReader(QByteArrayView data) : m_data(data) {}
    bool atEnd() const { return m_pos >= m_data.size(); }
    // The next field's bytes (empty at the end); ended tells whether a NUL closed it.
    QByteArrayView next(bool *ended = nullptr);

private:
    QByteArrayView m_data;
    qsizetype m_pos = 0;
};

} // namespace qor
