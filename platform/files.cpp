#include "platform/files.h"

#include "platform/errors.h"
#include "platform/winpath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qor::files {
namespace {

// The owner's write bit plays the read-only attribute; being root does not make a file writable here.
bool readOnlyBit(const QString &native)
{
    return !(QFile::permissions(native) & QFile::WriteOwner);
}

QString cannotRead(const QString &path)
{
    return QStringLiteral("Die Datei %1 kann nicht gelesen werden.").arg(path::display(path));
}

QString cannotWrite(const QString &path, const QString &why)
{
    return QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).").arg(path::display(path), why);
}

} // namespace

std::optional<QByteArray> tryRead(const QString &path)
{
    QString native = path::toNative(path);
    if (native.isEmpty())
        return std::nullopt;
    QFile file(native);
    if (QFileInfo(native).isDir() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return data;
}

QByteArray read(const QString &path)
{
    std::optional<QByteArray> data = tryRead(path);
    if (!data)
        throw FileError(cannotRead(path));
    return *data;
}

void writeAtomic(const QString &path, QByteArrayView data, ReadOnly readOnly)
{
    QString native = path::toNative(path);
    if (native.isEmpty())
        throw FileError(cannotWrite(path, QStringLiteral("kein erreichbarer Pfad")));
    QFileInfo info(native);
    if (info.exists() && readOnlyBit(native)) {
        if (readOnly == ReadOnly::Refuse)
            throw FileError(cannotWrite(path, QStringLiteral("schreibgeschützt")));
        setReadOnly(path, false);
    }
    QSaveFile file(native);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(cannotWrite(path, file.errorString()));
    if (file.write(data.data(), data.size()) != data.size()) {
        QString why = file.errorString();
        file.cancelWriting();
        throw FileError(cannotWrite(path, why));
    }
    if (!file.commit())
        throw FileError(cannotWrite(path, file.errorString()));
}

void append(const QString &path, QByteArrayView data)
{
    QString native = path::toNative(path);
    if (native.isEmpty())
        throw FileError(cannotWrite(path, QStringLiteral("kein erreichbarer Pfad")));
    QFile file(native);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw FileError(cannotWrite(path, file.errorString()));
    if (file.write(data.data(), data.size()) != data.size() || !file.flush())
        throw FileError(cannotWrite(path, file.errorString()));
}

bool isReadOnly(const QString &path)
{
    QString native = path::toNative(path);
    return !native.isEmpty() && QFileInfo::exists(native) && readOnlyBit(native);
}

bool setReadOnly(const QString &path, bool readOnly)
{
    QString native = path::toNative(path);
    if (native.isEmpty())
        return false;
    QFile::Permissions perms = QFile::permissions(native);
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(native, readOnly ? perms & ~(write | QFile::WriteGroup | QFile::WriteOther)
                                                  : perms | write);
}

bool copy(const QString &from, const QString &to, bool overwrite)
{
    std::optional<QByteArray> data = tryRead(from);
    if (!data || (!overwrite && path::exists(to)))
        return false;
    try {
        writeAtomic(to, *data);
    } catch (const FileError &) {
        return false;
    }
    return true;
}

std::optional<qint64> size(const QString &path)
{
    QFileInfo info(path::toNative(path));
    if (!info.exists() || info.isDir())
        return std::nullopt;
    return info.size();
}

std::optional<QDateTime> modified(const QString &path)
{
    QFileInfo info(path::toNative(path));
    if (!info.exists())
        return std::nullopt;
    return info.lastModified();
}

bool setModified(const QString &path, const QDateTime &time)
{
    QFile file(path::toNative(path));
    if (!time.isValid() || !file.exists() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace qor::files
