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
//   N ":" credential, NUL      (the identity: the name first, then nothing for a user without a
//                              password, else the password's tagged hash; older files hold the
//                              password itself, which is still accepted and written hashed at the
//                              next save)
//   "!" learning time, NUL     (missing in old files)
//   key NUL scores NUL modes NUL, for every record with a key
namespace qor {

struct UserFileContent
{
    QString identity; // name ":" credential
    qint64 learningSeconds = 0;
    QList<TXUserVoc> records;

    bool operator==(const UserFileContent &) const = default;
};

// The identity a user's file begins with.
inline QString userIdentity(const QString &name, const QString &credential)
{
    return name + u':' + credential;
}
// What the identity of Name's file keeps after the name; nothing when it is another name's (the
// name counts with its case).
std::optional<QString> credentialOf(const QString &identity, const QString &name);
// What a user file keeps of a password: nothing for none, else its salted, slow hash. Throws
// qor::Error when the hash cannot be made.
QString credentialFor(const QString &password);
// The one test of a password, wherever one is checked (log-in, change of password): against a
// hash in constant time, against the plain text older files hold as well.
bool passwordMatches(const QString &credential, const QString &password);
// False for a plain password of an older file and a hash of a lower cost: both are made anew.
bool credentialIsCurrent(const QString &credential);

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
