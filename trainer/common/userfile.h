#pragma once

#include "trainer/common/learningrecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The user file N_F.qob and the session log N_F_LOG.txt. The user file is one zlib stream (level 1)
// of NUL-terminated Windows-1252 strings:
//   N ":" password, NUL        (the identity; the password in plain text)
//   "!" learning time, NUL     (missing in old files)
//   key NUL scores NUL modes NUL, for every record with a key
namespace qor {

struct UserFileContent
{
    QString identity; // name ":" password
    qint64 learningSeconds = 0;
    QList<TXUserVoc> records;

    bool operator==(const UserFileContent &) const = default;
};

// The identity a user's file must begin with.
inline QString userIdentity(const QString &name, const QString &password)
{
    return name + u':' + password;
}

// Reads the inflated bytes. An empty text gives an empty identity (a user created but never
// logged off). Throws FormatError when the learning time cannot be read, and LimitExceeded naming
// the file past the bounds of platform/readlimits (records, string length).
UserFileContent parseUserFile(QByteArrayView bytes, const QString &file = {});
// The inflated bytes; records without a key are left out.
QByteArray buildUserFile(const UserFileContent &content);

// The learning time is a duration: "HH:mm:ss" with as many hour digits as needed ("26:00:00").
// Files written before it could pass a day hold a time of day of the same form, so both read alike.
QString formatDuration(qint64 seconds);
// Hours (any number of digits), minutes and optional seconds, or a time of day with AM or PM;
// nothing for any other text.
std::optional<qint64> parseDuration(QStringView text);

// One line of the session log, CR LF at the end.
struct SessionFigures
{
    QDateTime logIn;
    qint64 seconds = 0; // length of the session
    int typed = 0, multipleChoice = 0, vegas = 0, freeFall = 0;
    int perfa = 0, perfr = 0;
    int records = 0;
};
QString sessionLogLine(const SessionFigures &figures);

} // namespace qor
