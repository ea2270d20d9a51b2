/*
 * Turns the inflated bytes of a user file into a UserFileContent and back, tests passwords against
 * the credential kept in it, and formats the session's log line. The bytes are a run of
 * NUL-terminated strings: the identity, the learning time marked by "!", then key, scores and
 * modes of each record. parseUserFile reads them in exactly the order in which buildUserFile
 * writes them, so a change to one needs the same change in the other. At log-in the identity goes
 * through credentialOf, and its result through passwordMatches and credentialIsCurrent.
 * Compression and disk access are left to the caller.
 */
#include "trainer/common/userfile.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/passwordhash.h"
#include "platform/readlimits.h"

#include <QRegularExpression>

namespace qor {
namespace {

// Walks NUL-terminated strings; the last one may end at the end of the bytes.
class StringReader
{
public:
    StringReader(QByteArrayView bytes, const QString &file) : m_bytes(bytes), m_file(file) {}

    qsizetype remaining() const { return m_bytes.size() - m_pos; }
    char peek() const { return m_bytes[m_pos]; }
    QString next()
    {
        qsizetype end = m_bytes.indexOf('\0', m_pos);
        if (end < 0)
            end = m_bytes.size();
        limits::checkField(end - m_pos, m_file);
        QString text = fromCp1252(m_bytes.sliced(m_pos, end - m_pos));
        // Steps over the NUL but never past the end, so remaining() cannot go negative and a
        // further call gives an empty string.
        m_pos = std::min(end + 1, m_bytes.size());
        return text;
    }

private:
    QByteArrayView m_bytes;
    QString m_file;
    qsizetype m_pos = 0;
};

// Blanks and control characters at both ends go, as the stored strings were trimmed.
QString trimControls(const QString &text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.sliced(first, last - first);
}

void appendString(QByteArray &out, const QString &text)
{
    out += toCp1252(text);
    out += '\0';
}

} // namespace

std::optional<QString> credentialOf(const QString &identity, const QString &name)
{
    // The name must match in case too. For "Anna", "Anna:" gives an empty credential (no
    // password), while "anna:" gives nullopt, which LogIn accepts no password for.
    if (!identity.startsWith(name + u':'))
        return std::nullopt;
    return identity.mid(name.size() + 1);
}

QString credentialFor(const QString &password)
{
    return password.isEmpty() ? QString() : password::hash(password);
}

bool passwordMatches(const QString &credential, const QString &password)
{
    if (credential.isEmpty())
        return password.isEmpty();
    // No hash is made of an empty password: the learner without one keeps an empty credential.
    if (password::isHash(credential))
        return !password.isEmpty() && password::verify(credential, password);
    // What is neither empty nor a hash is the plain password of an older file, compared as it
    // stands.
    return password::sameSecret(credential, password);
}

bool credentialIsCurrent(const QString &credential)
{
    return credential.isEmpty() || !password::needsRehash(credential);
}

UserFileContent parseUserFile(QByteArrayView bytes, const QString &file)
{
    UserFileContent content;
    if (bytes.isEmpty())
        return content;
    // Three strings a record, counted before any is built.
    limits::checkEntries(bytes.count('\0') / 3, file);
    StringReader reader(bytes, file);
    content.identity = reader.next();
    // The time is optional: without the "!" this string is already the first record's key and the
    // learning time keeps its default.
    if (reader.remaining() > 0 && reader.peek() == '!') {
        const QString time = reader.next().mid(1);
        std::optional<qint64> seconds = parseDuration(time);
        if (!seconds)
            throw FormatError(QStringLiteral(u"Die Lernzeit „%1“ ist nicht lesbar.").arg(time));
        content.learningSeconds = *seconds;
    }
    // A single leftover byte is no record. A record cut off after its key is still taken, with
    // empty scores and modes.
    while (reader.remaining() >= 2) {
        TXUserVoc record;
        record.Key = trimControls(reader.next());
        record.Scores = trimControls(reader.next());
        record.Modes = trimControls(reader.next());
        content.records.append(record);
    }
    return content;
}

QByteArray buildUserFile(const UserFileContent &content)
{
    QByteArray out;
    appendString(out, content.identity);
    appendString(out, u'!' + formatDuration(content.learningSeconds));
    for (const TXUserVoc &record : content.records) {
        if (record.Key.isEmpty())
            continue;
        appendString(out, record.Key);
        appendString(out, record.Scores);
        appendString(out, record.Modes);
    }
    return out;
}

QString formatDuration(qint64 seconds)
{
    // A negative time is written as zero. Hours are padded to two digits but not limited: 90061
    // seconds give "25:01:01", 360000 give "100:00:00".
    seconds = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> parseDuration(QStringView text)
{
    // Seconds may be absent. At most nine digits of hours keep the product with 3600 far inside 64
    // bits.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,9}):(\d{1,2})(?::(\d{1,2}))?(?:\s*([AaPp])\.?[Mm]\.?)?\s*$)"));
    const QRegularExpressionMatch match = form.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    qint64 hours = match.capturedView(1).toLongLong();
    const int minutes = match.capturedView(2).toInt();
    const int seconds = match.hasCaptured(3) ? match.capturedView(3).toInt() : 0;
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    // Files written on a system with a 12-hour clock hold the time of day with AM or PM.
    if (match.hasCaptured(4)) {
        if (hours < 1 || hours > 12)
            return std::nullopt;
        // Hour 12 counts as 0 before the afternoon's 12 are added: 12:30 AM gives 0:30, 12:30 PM
        // stays 12:30, and 1:30 PM becomes 13:30, or 48600 seconds.
        hours = hours % 12 + (match.capturedView(4).compare(u"p", Qt::CaseInsensitive) == 0 ? 12 : 0);
    }
    return hours * 3600 + minutes * 60 + seconds;
}

QString sessionLogLine(const SessionFigures &f)
{
    // The line brings its own line end, because WriteSessionLog appends it as it is or puts it in
    // place of the session's earlier line.
    return f.logIn.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + u' ' + formatDuration(f.seconds) +
           QStringLiteral(" Eintippen:\t%1\tMult. Ch.:\t%2\tLas Vegas:\t%3\tFree Fall:\t%4\t"
                          "Performance Insgesamt: abs: %5% rel: %6% %7 verschiedene Vokabeln\r\n")
               .arg(f.typed)
               .arg(f.multipleChoice)
               .arg(f.vegas)
               .arg(f.freeFall)
               .arg(f.perfa)
               .arg(f.perfr)
               .arg(f.records);
}

} // namespace qor
