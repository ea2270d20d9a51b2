#pragma once

#include "platform/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

// The small services every part of both programs uses: the message box, the file search by
// extension, the version string and the compressed text resources compiled into the programs.

// The one message box for user messages: caption "*qor"; flags 0 mean the exclamation icon with OK.
// Answers the button pressed.
int ShowMessageBox(const QString &Text, int Flags = 0);
extern const QString MessageBoxCaption;

// Counts the files of Folder whose extension, lowered, is Ext1 or (when not empty) Ext2; the
// extensions are given lower-case with the dot (".mp3"). Subfolders are searched too and their
// paths go to the list, but only the files of Folder itself are counted. A missing folder gives 0.
int FindFiles(const QString &Folder, QStringList *List, const QString &Ext1, const QString &Ext2 = {});

// "major.minor" followed by release and build without separators: 5.0.1.2 reads "5.012".
void GetVersionString(QString &Version);

// A resource of the program that does not exist.
class ResourceError : public qor::Error
{
public:
    using Error::Error;
};

// An in-memory byte stream read line by line.
class TXStream
{
public:
    TXStream() = default;
    explicit TXStream(QByteArray data) : m_data(std::move(data)) {}

    void Rewind() { m_position = 0; }
    // The bytes up to the first control character (below 32) or the end; the position then moves
    // past that one byte, or past CR LF. So CR LF, CR, LF and NUL each end a line.
    void ReadLine(QString &Line);
    bool AtEnd() const { return m_position >= m_data.size(); }
    qsizetype Position() const { return m_position; }
    const QByteArray &Data() const { return m_data; }

private:
    QByteArray m_data;
    qsizetype m_position = 0;
};

// A zlib-compressed text resource compiled into the program (resource 1: the language-lab topics,
// resource 2: the built-in word list), inflated once and read line by line.
class TZIPResource
{
public:
    // Throws ResourceError for a missing resource; corrupt data leave the object without text.
    explicit TZIPResource(int Id);

    bool Eof() const;
    // An empty line once there is no text.
    void ReadLine(QString &Line);
    bool HasText() const { return m_text != nullptr; }
    // The whole inflated text (empty without text), for readers of NUL-separated strings.
    QByteArray Bytes() const;

    // Where resources live in the Qt resource system: ":/rcdata/<id>".
    static QString resourcePath(int id);

private:
    std::unique_ptr<TXStream> m_text;
};
