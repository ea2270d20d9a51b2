#include "platform/changewatch.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace qor::files::changes {

namespace {

// Beyond this many the files are stamped as before: the kernel's watches are shared by all programs.
constexpr qsizetype kMaxWatches = 1024;

constexpr quint32 kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr quint32 kFolderEvents =
    kFileEvents | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// File systems whose every change passes through this kernel.
bool isLocal(const QByteArray &path)
{
    struct statfs info
    {
    };
    if (::statfs(path.constData(), &info) != 0)
        return false;
    switch (quint32(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // XFS
    case 0x9123683E: // Btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // F2FS
        return true;
    default:
        return false;
    }
}

class Watch
{
public:
    ~Watch()
    {
        reset();
        if (m_mounts >= 0)
            ::close(m_mounts);
    }

    std::optional<quint64> add(const QString &native)
    {
        QMutexLocker lock(&m_mutex);
        // Without the mount table a file system mounted on the way would go unseen.
        if (m_mounts < 0)
            m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (m_mounts < 0)
            return std::nullopt;
        drain();
        if (m_watches.contains(native))
            return m_epoch;
        if (m_refused.contains(native) || !addAll(native)) {
            if (m_refused.size() < kMaxWatches)
                m_refused.insert(native);
            return std::nullopt;
        }
        return m_epoch;
    }

    quint64 epoch()
    {
        QMutexLocker lock(&m_mutex);
        drain();
        return m_epoch;
    }

private:
    // The folders from the root down to the file's, each with the name of the next step, then the
    // file: a file counts as watched only when the whole way to it is.
    bool addAll(const QString &native)
    {
        const QByteArray path = QFile::encodeName(native);
        char resolved[PATH_MAX];
        // A link or a "." or ".." on the way would lead through folders that are not watched.
        if (path.isEmpty() || !::realpath(path.constData(), resolved) || path != resolved)
            return false;
        if (m_fd < 0)
            m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return false;
        for (qsizetype slash = path.indexOf('/'); slash >= 0; slash = path.indexOf('/', slash + 1)) {
            const qsizetype next = path.indexOf('/', slash + 1);
            const int wd = watchOf(path.left(qMax<qsizetype>(slash, 1)), kFolderEvents);
            if (wd < 0)
                return false;
            m_onTheWay[wd].insert(path.mid(slash + 1, next < 0 ? -1 : next - slash - 1));
        }
        const int wd = watchOf(path, kFileEvents);
        if (wd < 0)
            return false;
        m_files.insert(wd);
        return true;
    }

    int watchOf(const QByteArray &path, quint32 events)
    {
        const QString name = QFile::decodeName(path);
        if (const auto it = m_watches.constFind(name); it != m_watches.constEnd())
            return *it;
        if (m_watches.size() >= kMaxWatches || !isLocal(path))
            return -1;
        const int wd = ::inotify_add_watch(m_fd, path.constData(), events);
        if (wd >= 0)
            m_watches.insert(name, wd);
        return wd;
    }

    // A report about a watched file, about a folder on the way itself, or about the entry of the
    // next step in a folder moves the epoch on, and so does a queue that ran over or cannot be read,
    // and any change of the mount table. The watches go with the queue: a folder moved away keeps
    // its watch, and its name may now lead to a folder without one.
    void drain()
    {
        if (m_fd < 0 && m_mounts < 0)
            return;
        // One look at both: the change queue, and the mount table, which reports a mount or an
        // unmount anywhere as a priority event once to each reader (the look takes it). A file
        // system mounted on a folder on the way puts other files under the same names without a
        // single change report, so it counts as a change of everything.
        pollfd looks[2] = {{m_fd, POLLIN, 0}, {m_mounts, POLLPRI, 0}};
        int ready = 0;
        do
            ready = ::poll(looks, 2, 0);
        while (ready < 0 && errno == EINTR);
        bool changed = ready < 0 || (looks[1].revents & (POLLPRI | POLLERR)) || (looks[0].revents & ~POLLIN);
        if (m_fd >= 0 && (looks[0].revents & POLLIN))
            changed = readReports() || changed;
        if (changed) {
            ++m_epoch;
            reset();
        }
    }

    // Reads the queue empty; true when a report counts, the queue ran over or cannot be read.
    bool readReports()
    {
        bool changed = false;
        alignas(inotify_event) char reports[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, reports, sizeof reports);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0)
                return true;
            for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
                const auto *report = reinterpret_cast<const inotify_event *>(reports + at);
                changed = changed || counts(*report);
                at += ssize_t(sizeof(inotify_event) + report->len);
            }
        }
        return changed;
    }

    bool counts(const inotify_event &report) const
    {
        if ((report.mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT | IN_DELETE_SELF | IN_MOVE_SELF)) ||
            m_files.contains(report.wd))
            return true;
        const auto names = m_onTheWay.constFind(report.wd);
        return report.len > 0 && names != m_onTheWay.constEnd() && names->contains(QByteArray(report.name));
    }

    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        m_watches.clear();
        m_onTheWay.clear();
        m_files.clear();
        m_refused.clear();
    }

    QMutex m_mutex;
    int m_fd = -1;
    int m_mounts = -1; // the mount table, open for as long as the watch lives
    quint64 m_epoch = 0;
    QHash<QString, int> m_watches;           // native path of a file or folder -> its watch
    QHash<int, QSet<QByteArray>> m_onTheWay; // a folder's watch -> its entries on the way to files
    QSet<int> m_files;                       // the watches of files
    QSet<QString> m_refused;                 // files that cannot be watched
};

Watch &theWatch()
{
    static Watch watch;
    return watch;
}

} // namespace

std::optional<quint64> watch(const QString &native)
{
    return theWatch().add(native);
}

quint64 epoch()
{
    return theWatch().epoch();
}

} // namespace qor::files::changes
