#pragma once

#include <QString>
#include <exception>

namespace qor {

// The project's exceptions: each carries a German message for people. They are caught at the edge
// (an event handler, a command, a start-up step) and shown through the message-box service.
class Error : public std::exception
{
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A file could not be read or written.
class FileError : public Error
{
public:
    using Error::Error;
};

// Stored data are damaged or not of the expected form.
class FormatError : public Error
{
public:
    using Error::Error;
};

} // namespace qor
