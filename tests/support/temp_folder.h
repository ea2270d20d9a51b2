#pragma once

#include "platform/registry.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace qor::test {

// A temporary folder, addressed in the system's Windows form ("Z:\tmp\...\") for the code under
// test and natively for setting up fixtures.
class TempFolder
{
public:
    TempFolder();
    // Windows form with a trailing backslash.
    QString path() const { return m_path; }
    // The Windows-form path of a relative name ("a\b.txt").
    QString path(const QString &relative) const { return m_path + relative; }
    QString nativePath(const QString &relative = {}) const;

    // Writes bytes to a relative path, creating folders ("/" or "\" separate).
    void write(const QString &relative, const QByteArray &bytes) const;
    void makeFolder(const QString &relative) const;
    QByteArray read(const QString &relative) const;
    bool exists(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A registry file of its own in a temporary folder, installed as the current user's store.
class ScopedRegistry
{
public:
    ScopedRegistry();
    ~ScopedRegistry();
    Registry &registry() { return *m_registry; }
    QString filePath() const { return m_registry->filePath(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Registry> m_registry;
};

} // namespace qor::test
