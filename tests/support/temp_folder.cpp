/*
 * Gives tests a throwaway folder that Qt deletes with its owner, and a registry file in a second
 * such folder that serves as the current user's store while its guard lives. Writing, reading and
 * existence checks turn relative names into native paths through one shared function; the Windows
 * form is computed once, at construction.
 */
#include "tests/support/temp_folder.h"

#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qor::test {

TempFolder::TempFolder()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    m_path = path::withTrailingBackslash(path::fromNative(m_dir.path()));
}

QString TempFolder::nativePath(const QString &relative) const
{
    QString r = relative;
    r.replace(u'\\', u'/');
    return r.isEmpty() ? m_dir.path() + u'/' : m_dir.path() + u'/' + r;
}

void TempFolder::write(const QString &relative, const QByteArray &bytes) const
{
    QString native = nativePath(relative);
    QDir().mkpath(QFileInfo(native).absolutePath());
    QFile f(native);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write fixture");
}

void TempFolder::makeFolder(const QString &relative) const
{
    QDir().mkpath(nativePath(relative));
}

QByteArray TempFolder::read(const QString &relative) const
{
    QFile f(nativePath(relative));
    // A missing file and an empty one both read as empty bytes; exists() tells them apart.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool TempFolder::exists(const QString &relative) const
{
    return QFileInfo::exists(nativePath(relative));
}

ScopedRegistry::ScopedRegistry()
    : m_registry(std::make_unique<Registry>(m_dir.path() + QStringLiteral("/registry.reg")))
{
    Registry::setCurrentUser(m_registry.get());
}

ScopedRegistry::~ScopedRegistry()
{
    // Runs before the members are destroyed, so the global pointer is cleared while the registry
    // is still alive.
    Registry::setCurrentUser(nullptr);
}

} // namespace qor::test
