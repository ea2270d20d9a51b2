/*
 * Holds an ini file in memory as a list of its raw lines, each split just far enough to tell
 * headers and keys apart. Reads and edits first let refresh() compare the file's stamp with that
 * of the last read and load the lines again where they differ. Lookups then walk from a section's
 * header to the next header. An edit changes the list and hands it to save(), which writes the
 * whole file and takes a new stamp; after a failed save the next access reads the file again.
 */
#include "platform/inifile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/storedtext.h"
#include "platform/winpath.h"

#include <QFileInfo>

namespace qor {

// Takes the sign first, then the base prefix, so "-$10" gives -16. On failure value keeps what it
// held.
bool parseIniInteger(const QString &text, int &value)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return false;
    bool ok = false;
    qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    if (negative)
        v = -v;
    // A decimal number must fit an int, so 2147483648 is refused; a hexadecimal one may fill 32
    // bits, so "$FFFFFFFF" passes and becomes -1.
    if (base == 10 ? (v < INT_MIN || v > INT_MAX) : (v < INT_MIN || v > qlonglong(UINT_MAX)))
        return false;
    value = int(v); // hexadecimal values up to $FFFFFFFF wrap, as colours are written that way
    return true;
}

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

IniFile::Line IniFile::parse(const QString &text)
{
    Line line;
    line.text = text;
    QString t = text.trimmed();
    if (t.startsWith(u'[')) {
        qsizetype close = t.indexOf(u']');
        line.header = true;
        // Without a closing bracket the rest of the line is the name: "[A" and "[ A ] x" both name
        // section A.
        line.section = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        return line;
    }
    if (t.startsWith(u';'))
        return line;
    qsizetype eq = t.indexOf(u'=');
    // A line that starts with "=" gets no key, so lookups pass over it while save() still writes
    // it back.
    if (eq > 0)
        line.key = t.left(eq).trimmed();
    return line;
}

void IniFile::refresh()
{
    // One look-up of the file read last, without resolving the path's letter case again; the path
    // anew where that file is gone.
    std::optional<files::FileStamp> now = m_stamp ? files::restamp(*m_stamp) : std::nullopt;
    if (!now)
        now = files::stamp(m_path);
    // Before the first read both stamps can be empty and so equal; m_current then forces the read,
    // as it does after a failed save.
    if (m_current && now == m_stamp)
        return;
    // What the last read left goes first, so a missing file means no lines, no refusal and the
    // default encoding.
    m_stamp = now;
    m_current = true;
    m_lines.clear();
    m_refused.clear();
    m_encoding = text::Encoding::Cp1252;
    if (!now)
        return;
    const files::SettingsText read = files::readSettings(now->native);
    m_refused = read.refused;
    m_encoding = read.encoding;
    // A damaged file set aside is gone from here.
    if (!QFileInfo::exists(now->native))
        m_stamp.reset();
    const QString &text = read.text;
    // Text ending in a line break splits into one empty piece too many: "a\n" gives "a" and "".
    // Kept, it would add a blank line at each save.
    QStringList raw = text.split(u'\n');
    if (!raw.isEmpty() && raw.last().isEmpty())
        raw.removeLast();
    for (QString &l : raw) {
        // save() ends each line with CR and LF, so a CR left here would be doubled. A file with
        // bare LF turns to CR LF at its first write.
        if (l.endsWith(u'\r'))
            l.chop(1);
        m_lines.append(parse(l));
    }
}

bool IniFile::save()
{
    // Memory holds none of the refused file's lines: writing it would lose them all.
    if (!m_refused.isEmpty()) {
        // The edit in memory is dropped: the next access reads the file anew, and the refusal ends
        // if that read succeeds.
        m_current = false;
        m_lastError = m_refused;
        return false;
    }
    QString out;
    for (const Line &l : std::as_const(m_lines)) {
        out += l.text;
        out += QStringLiteral("\r\n");
    }
    // A value the file's encoding cannot hold ("ł" in a path) would come back as "?": the file then
    // goes over to UTF-8 with its mark, which every reader of ours takes.
    const text::Encoding encoding = text::encodingToWrite(out, m_encoding);
    try {
        // In the encoding it came in: a file a person saved as UTF-8 stays readable for them.
        files::writeAtomic(m_path, text::encode(out, encoding));
    } catch (const FileError &e) {
        m_current = false; // read again: memory no longer matches the file
        m_lastError = e.message();
        return false;
    }
    m_encoding = encoding;
    m_lastError.clear();
    // Taken after the write, so the next refresh() does not mistake our own save for somebody
    // else's change.
    m_stamp = files::stamp(m_path);
    m_current = true;
    return true;
}

// The first header of that name wins; a second block of the same name is not searched while the
// first stands.
qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].header && m_lines[i].section.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// One past the section's last line: the index of the next header, or the line count for the last
// section.
qsizetype IniFile::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && !m_lines[i].header)
        ++i;
    return i;
}

qsizetype IniFile::findKey(qsizetype header, const QString &key) const
{
    qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (!m_lines[i].key.isEmpty() && m_lines[i].key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue)
{
    refresh();
    qsizetype header = findSection(section);
    qsizetype at = header < 0 ? -1 : findKey(header, key);
    if (at < 0)
        return defaultValue;
    QString t = m_lines[at].text.trimmed();
    // Cut at the first "=", so "a=b=c" gives "b=c". Trimming comes before the quotes go, which
    // keeps blanks inside them; a lone quote character stays.
    QString value = t.mid(t.indexOf(u'=') + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue)
{
    int value = 0;
    // A missing key reads as an empty string, which is no integer, so it takes the default just as
    // bad text does.
    return parseIniInteger(readString(section, key), value) ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue)
{
    // A number other than 0 is true; a word such as "true" is no integer and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section)
{
    refresh();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key)
{
    refresh();
    qsizetype header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QStringList IniFile::sections()
{
    refresh();
    QStringList names;
    for (const Line &l : std::as_const(m_lines))
        if (l.header)
            names.append(l.section);
    return names;
}

QStringList IniFile::keys(const QString &section)
{
    refresh();
    QStringList names;
    qsizetype header = findSection(section);
    if (header < 0)
        return names;
    qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i)
        if (!m_lines[i].key.isEmpty())
            names.append(m_lines[i].key);
    return names;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Read first, so the whole-file write in save() carries along what somebody else changed since
    // the last access.
    refresh();
    qsizetype header = findSection(section);
    if (header < 0) {
        m_lines.append(parse(u'[' + section + u']'));
        m_lines.append(parse(key + u'=' + value));
        return save();
    }
    qsizetype at = findKey(header, key);
    if (at >= 0) {
        m_lines[at] = parse(m_lines[at].key + u'=' + value); // the key keeps its stored spelling
        return save();
    }
    // After the section's last non-empty line, so blank lines before the next section stay there.
    qsizetype insertAt = sectionEnd(header);
    // With the header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes
    // to 2. The loop stops right below the header, where a section of blanks alone gets its key.
    while (insertAt > header + 1 && m_lines[insertAt - 1].text.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, parse(key + u'=' + value));
    return save();
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeInteger(section, key, value ? 1 : 0);
}

bool IniFile::deleteKey(const QString &section, const QString &key)
{
    refresh();
    qsizetype header = findSection(section);
    qsizetype at = header < 0 ? -1 : findKey(header, key);
    // A key that is not there counts as deleted, and the file is not written.
    if (at < 0)
        return true;
    m_lines.removeAt(at);
    return save();
}

bool IniFile::eraseSection(const QString &section)
{
    refresh();
    qsizetype header = findSection(section);
    if (header < 0)
        return true;
    // Comments and blank lines up to the next header go too: a header at 4 with the next at 9
    // removes 5 lines.
    m_lines.remove(header, sectionEnd(header) - header);
    return save();
}

} // namespace qor
