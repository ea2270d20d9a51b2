/*
 * Connects user messages, file search and built-in texts to the platform layer. A packed text is
 * inflated whole while its TZIPResource is constructed and then held by a TXStream, whose position
 * moves forward line by line until Eof holds. Without a stream the readers give empty results
 * instead of throwing.
 */
#include "engine/baseservices.h"

#include "engine/version.h"
#include "platform/cp1252.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QFile>

const QString MessageBoxCaption = QStringLiteral("*qor");

int ShowMessageBox(const QString &Text, int Flags)
{
    // MB_OK is itself 0, so a box with OK and no icon cannot be requested here.
    if (Flags == 0)
        Flags = qor::MB_ICONEXCLAMATION;
    return qor::messageBox(Text, MessageBoxCaption, Flags);
}

int FindFiles(const QString &Folder, QStringList *List, const QString &Ext1, const QString &Ext2)
{
    const QString folder = qor::path::withTrailingBackslash(Folder);
    int count = 0;
    for (const qor::path::Entry &e : qor::path::list(folder)) {
        // A folder with any attribute besides the directory bit (hidden, a link) is not entered;
        // counting the other folders' files belongs to their own level.
        if (e.folder) {
            // The deeper call's count is dropped: two matches here and three below return 2 but
            // append five paths.
            if (!e.hidden && !e.symlink)
                FindFiles(folder + e.name, List, Ext1, Ext2);
            continue;
        }
        QString ext = qor::path::extensionOf(e.name).toLower();
        if (ext == Ext1 || (!Ext2.isEmpty() && ext == Ext2)) {
            ++count;
            if (List)
                List->append(folder + e.name);
        }
    }
    return count;
}

void GetVersionString(QString &Version)
{
    Version = QStringLiteral("%1.%2%3%4")
                  .arg(QOR_VERSION_MAJOR)
                  .arg(QOR_VERSION_MINOR)
                  .arg(QOR_VERSION_PATCH)
                  .arg(QOR_VERSION_TWEAK);
}

void TXStream::ReadLine(QString &Line)
{
    qsizetype start = m_position;
    qsizetype end = start;
    // Without the cast, bytes from 128 up would be negative where char is signed and would end the
    // line at an accented letter.
    while (end < m_data.size() && static_cast<unsigned char>(m_data[end]) >= 32)
        ++end;
    Line = qor::fromCp1252(QByteArrayView(m_data).sliced(start, end - start));
    if (end < m_data.size()) {
        // For "ab\r\ncd" the line is "ab" and the position becomes 4; the next call gives "cd" and
        // stops at 6, the end.
        bool crlf = m_data[end] == '\r' && end + 1 < m_data.size() && m_data[end + 1] == '\n';
        end += crlf ? 2 : 1;
    }
    m_position = end;
}

QString TZIPResource::resourcePath(int id)
{
    return QStringLiteral(":/rcdata/%1").arg(id);
}

TZIPResource::TZIPResource(int Id)
{
    QFile resource(resourcePath(Id));
    if (!resource.open(QIODevice::ReadOnly))
        throw ResourceError(QStringLiteral("Die Ressource %1 wurde nicht gefunden.").arg(Id));
    try {
        m_text = std::make_unique<TXStream>(qor::zlib::inflate(resource.readAll()));
    } catch (const qor::FormatError &) {
        // A null m_text is the mark of unreadable data that the other methods test.
        m_text.reset();
    }
}

bool TZIPResource::Eof() const
{
    // No text counts as the end, so a loop reading until Eof does not run at all.
    return !m_text || m_text->AtEnd();
}

void TZIPResource::ReadLine(QString &Line)
{
    if (!m_text) {
        Line.clear();
        return;
    }
    m_text->ReadLine(Line);
}

// Independent of the read position: lines already read are included.
QByteArray TZIPResource::Bytes() const
{
    return m_text ? m_text->Data() : QByteArray();
}
