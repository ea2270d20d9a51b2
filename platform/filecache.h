#pragma once

#include "platform/changewatch.h"
#include "platform/files.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <optional>

namespace qor::files {

// What was made from files (decoded pictures, page markup), kept by name with the stamp of the file
// it came from, so a caller can tell whether the file is still as it was. Bounded by a total cost:
// when a value would pass it, everything kept goes. Safe to share between threads.
template<typename Value> class FileCache
{
public:
    explicit FileCache(qint64 maxCost) : m_maxCost(maxCost) {}

    struct Kept
    {
        std::optional<FileStamp> stamp; // none: made from something that does not change
        Value value;
        bool exact = false; // the name is the file's absolute path in its own letter case
        // The change watch's epoch when the stamp was last found true; none: not watched.
        std::optional<quint64> epoch = {};
        // Whether the value came from the file the stamp describes, as it is now.
        bool describes(const FileStamp &now) const { return stamp == now && stamp->native == now.native; }
    };

    std::optional<Kept> find(const QString &name) const
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_kept.constFind(name);
        if (it == m_kept.constEnd())
            return std::nullopt;
        return it->kept;
    }

    // Whether the file the kept stamp found is as it was. While the change watch has seen nothing
    // change since the stamp was last found true, the file is not looked at: stamping a small page
    // file cost more than the rest of reading it from here.
    bool unchanged(const QString &name, const Kept &kept)
    {
        if (!kept.stamp)
            return false;
        if (kept.epoch && *kept.epoch == changes::epoch())
            return true;
        const std::optional<quint64> epoch = changes::watch(kept.stamp->native);
        if (restamp(*kept.stamp) != kept.stamp)
            return false;
        if (epoch) {
            QMutexLocker lock(&m_mutex);
            auto it = m_kept.find(name);
            if (it != m_kept.end() && it->kept.stamp == kept.stamp)
                it->kept.epoch = epoch;
        }
        return true;
    }

    // A value from a file changed just now is not kept: it may change again unseen.
    void keep(const QString &name, Kept kept, qint64 cost)
    {
        if (kept.stamp && !kept.stamp->settled())
            return;
        QMutexLocker lock(&m_mutex);
        if (auto old = m_kept.constFind(name); old != m_kept.constEnd())
            m_cost -= old->cost;
        m_kept.remove(name);
        if (m_cost + cost > m_maxCost) {
            m_kept.clear();
            m_cost = 0;
        }
        m_kept.insert(name, {std::move(kept), cost});
        m_cost += cost;
    }

private:
    struct Entry
    {
        Kept kept;
        qint64 cost = 0;
    };
    const qint64 m_maxCost;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_kept;
    qint64 m_cost = 0;
};

} // namespace qor::files
