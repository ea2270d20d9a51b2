#pragma once

#include "platform/files.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qor::test {

// A small tmpfs of its own, mounted over a temporary folder, so a test can fill a real disk to the
// last byte. Mounting needs root; where it is refused, mounted() is false and skipReason() says why.
class SmallDisk
{
public:
    explicit SmallDisk(int kibibytes = 200);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }
    // Windows form with a trailing backslash, and natively (the folder itself without a slash).
    QString path(const QString &relative = {}) const;
    QString nativePath(const QString &relative = {}) const;

    // Writes a fixture file directly (not through the writer under test).
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    // Takes all free space, leaving the given number of bytes (rounded to whole pages by tmpfs).
    void fill(qint64 leaveFree = 0) const;
    // The names in the root folder other than the filler, sorted.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_skipReason;
};

// A small tmpfs mounted over an existing folder for its lifetime: the folder's files are hidden and
// its names lead into the new file system, as when a disk is mounted where a course lies. Mounting
// needs root; where it is refused, mounted() is false and skipReason() says why.
class TmpfsOver
{
public:
    explicit TmpfsOver(const QString &nativeFolder);
    ~TmpfsOver();
    TmpfsOver(const TmpfsOver &) = delete;
    TmpfsOver &operator=(const TmpfsOver &) = delete;

    bool mounted() const { return m_mounted; }
    QString skipReason() const { return m_skipReason; }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_skipReason;
};

// Makes one step of saves and appends fail with an error number for its lifetime; only files whose
// native path ends in the given name when one is given.
class ScopedWriteFault
{
public:
    ScopedWriteFault(files::WriteStep step, int error, QString fileName = {});
    ~ScopedWriteFault();
    int hits() const { return *m_hits; }

private:
    std::shared_ptr<int> m_hits = std::make_shared<int>(0);
};

} // namespace qor::test
