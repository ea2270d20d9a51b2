/*
 * Produces storage failures for tests: two classes mount a tmpfs over a folder and detach it at
 * the end, and a third hooks the write steps to return a chosen error. A refused mount does not
 * throw; it leaves a skip reason and m_mounted false, which also keeps the destructor from
 * unmounting anything.
 */
#include "tests/support/small_disk.h"

#include "platform/winpath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/mount.h>

namespace qor::test {

namespace {
const QString kFiller = QStringLiteral(".filler");
}

SmallDisk::SmallDisk(int kibibytes)
{
    if (!m_dir.isValid()) {
        m_skipReason = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_skipReason =
            QStringLiteral("a small tmpfs cannot be mounted here (%1); run as root to test a full disk")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

SmallDisk::~SmallDisk()
{
    // Runs before m_dir is destroyed, so the folder is no longer a mount point when it is removed.
    // MNT_DETACH works even while files on it are open.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString SmallDisk::path(const QString &relative) const
{
    return path::withTrailingBackslash(path::fromNative(m_dir.path())) + relative;
}

QString SmallDisk::nativePath(const QString &relative) const
{
    QString r = relative;
    r.replace(u'\\', u'/');
    return r.isEmpty() ? m_dir.path() : m_dir.path() + u'/' + r;
}

void SmallDisk::write(const QString &relative, const QByteArray &bytes) const
{
    QFile f(nativePath(relative));
    QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
    // The flush pushes buffered bytes out here, so a full disk throws instead of going unnoticed
    // at close.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush())
        throw std::runtime_error("cannot write fixture");
}

QByteArray SmallDisk::read(const QString &relative) const
{
    QFile f(nativePath(relative));
    // A missing file and an empty one give the same result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Call only when mounted() is true; otherwise this fills the disk that holds the temporary folder.
void SmallDisk::fill(qint64 leaveFree) const
{
    QFile filler(nativePath(kFiller));
    // Unbuffered, so a write reports the full disk at once and ends the loops below.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw std::runtime_error("cannot create the filler");
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    // Single bytes take what a page could not.
    while (filler.write("x", 1) == 1) {
    }
    // Only whole pages come free: with 4096-byte pages, cutting 5000 bytes from a 204800-byte
    // filler leaves 49 of 50 pages in use.
    if (leaveFree > 0)
        filler.resize(std::max<qint64>(0, filler.size() - leaveFree));
}

QStringList SmallDisk::files() const
{
    // Hidden includes names that start with a dot, so such leftovers are listed too.
    QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.removeAll(kFiller);
    return names;
}

TmpfsOver::TmpfsOver(const QString &nativeFolder) : m_folder(nativeFolder)
{
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", 0, "size=1024k") != 0) {
        m_skipReason = QStringLiteral("a tmpfs cannot be mounted here (%1); run as root to test a mount")
                           .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
}

TmpfsOver::~TmpfsOver()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

ScopedWriteFault::ScopedWriteFault(files::WriteStep step, int error, QString fileName)
{
    files::setWriteFault([step, error, fileName, hits = m_hits](files::WriteStep s, const QString &native) {
        // Matches by ending, so "a.txt" also hits "data.txt". Returning 0 lets the step go ahead.
        if (s != step || (!fileName.isEmpty() && !native.endsWith(fileName)))
            return 0;
        ++*hits;
        return error;
    });
}

ScopedWriteFault::~ScopedWriteFault()
{
    // Removes the hook without restoring an earlier one, so use one fault at a time.
    files::setWriteFault({});
}

} // namespace qor::test
