#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/files.h"
#include "platform/storedtext.h"

namespace qor {

// An ini file of the system (qor.ini, qor_F.ini, prefs.ini): Windows-1252, sections and keys found
// regardless of case, no escaping at all (keys such as "Multiple Choice/Eintippen" and sections
// such as "*qor" stand as they are). Every write goes through to the file at once, atomically, and
// keeps every other line; a change of the file by somebody else is picked up before the next access.
// A file a person saved as UTF-8 or UTF-16 (platform/storedtext) is read and written back so; a
// Windows-1252 file that is to hold a character Windows-1252 lacks is written as UTF-8 with its
// byte-order mark from then on, so nothing turns into "?".
// A damaged file (past the read bounds of platform/readlimits, empty, or holding control characters)
// is told and set aside, and reads as empty; one that cannot be set aside or cannot be read is never
// written over: every write then fails with the reason in lastError().
class IniFile
{
public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Values are trimmed, and one pair of enclosing quotes is removed.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {});
    // Decimal, "$" or "0x" hexadecimal; the default for anything else.
    int readInteger(const QString &section, const QString &key, int defaultValue);
    bool readBool(const QString &section, const QString &key, bool defaultValue);

    bool sectionExists(const QString &section);
    bool valueExists(const QString &section, const QString &key);
    QStringList sections();
    QStringList keys(const QString &section);

    // False when the file cannot be written; the file then stays as it was.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    bool deleteKey(const QString &section, const QString &key);
    bool eraseSection(const QString &section);
    // Why the last write failed (the file and the reason); empty after a good one.
    const QString &lastError() const { return m_lastError; }

private:
    struct Line
    {
        QString text;
        QString section; // for a section header: its name
        QString key;     // for a key line: its name
        bool header = false;
    };

    void refresh();
    bool save();
    static Line parse(const QString &text);
    // Index of the first header of the section, or -1.
    qsizetype findSection(const QString &section) const;
    // Index of the key's line in the section starting at header, or -1.
    qsizetype findKey(qsizetype header, const QString &key) const;
    qsizetype sectionEnd(qsizetype header) const;

    QString m_path;
    QList<Line> m_lines;
    std::optional<files::FileStamp> m_stamp; // of the file the lines were read from; none: no file
    bool m_current = false;                  // the lines are what m_stamp describes
    QString m_lastError;
    QString m_refused; // why the file may not be written: it could not be read or set aside
    text::Encoding m_encoding = text::Encoding::Cp1252;
};

// "$1F", "0x1F", "-12": the integer rules of the ini reader.
bool parseIniInteger(const QString &text, int &value);

} // namespace qor
