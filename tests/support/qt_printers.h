#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// How GoogleTest shows Qt's strings in a failure: as text, not as bytes.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}
