#include "platform/passwordhash.h"

#include "platform/errors.h"

#include <QRegularExpression>
#include <sodium.h>

namespace qor::password {
namespace {

Cost currentCost = defaultCost();

constexpr qint64 MaxMemoryKiB = 1024 * 1024; // 1 GiB
constexpr qint64 MaxPasses = 64;

bool initialised()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray hashText(const QString &stored)
{
    return stored.toLatin1();
}

// A hash comes from a file anybody may have changed: a cost far beyond any this program makes would
// hold the log-in for hours or ask for terabytes, so such a hash is no hash.
bool plausibleCost(const QString &stored)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^\$argon2id\$v=19\$m=(\d{1,10}),t=(\d{1,10}),p=1\$)"));
    const QRegularExpressionMatch match = form.match(stored);
    if (!match.hasMatch())
        return false;
    const qint64 kibibytes = match.capturedView(1).toLongLong();
    const qint64 passes = match.capturedView(2).toLongLong();
    return kibibytes <= MaxMemoryKiB && passes >= 1 && passes <= MaxPasses;
}

} // namespace

Cost defaultCost()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

void setCost(const Cost &cost)
{
    currentCost = cost;
}

QString hash(const QString &password)
{
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (!initialised() ||
        crypto_pwhash_str_alg(out, bytes.constData(), quint64(bytes.size()), currentCost.operations,
                              currentCost.memoryBytes, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Error(QStringLiteral(u"Das Passwort konnte nicht verschlüsselt werden (zu wenig Speicher)."));
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool verify(const QString &stored, const QString &password)
{
    if (!isHash(stored) || stored.size() >= qsizetype(crypto_pwhash_STRBYTES) || !plausibleCost(stored) ||
        !initialised())
        return false;
    const QByteArray text = hashText(stored);
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(text.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

bool needsRehash(const QString &stored)
{
    if (!isHash(stored) || stored.size() >= qsizetype(crypto_pwhash_STRBYTES) || !initialised())
        return true;
    return crypto_pwhash_str_needs_rehash(hashText(stored).constData(), currentCost.operations,
                                          currentCost.memoryBytes) != 0;
}

bool sameSecret(const QString &a, const QString &b)
{
    // Both are reduced to digests of one length first, so neither the length nor the first
    // difference shows in the time taken.
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    unsigned char dx[crypto_generichash_BYTES], dy[crypto_generichash_BYTES];
    if (!initialised())
        return a == b;
    crypto_generichash(dx, sizeof dx, reinterpret_cast<const unsigned char *>(x.constData()),
                       size_t(x.size()), nullptr, 0);
    crypto_generichash(dy, sizeof dy, reinterpret_cast<const unsigned char *>(y.constData()),
                       size_t(y.size()), nullptr, 0);
    return sodium_memcmp(dx, dy, sizeof dx) == 0;
}

} // namespace qor::password
