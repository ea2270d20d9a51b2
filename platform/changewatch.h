#pragma once

#include <QString>
#include <optional>

namespace qor::files {

// Tells without looking at a file whether it may have changed: the kernel queues a report of every
// change to a watched file and to the entries of the folders that lead to it (written, times or
// attributes set, created, removed, renamed) before the call that made the change returns, so an
// empty queue proves that nothing watched changed since the queue was last found empty. A look at
// the queue costs one small system call where a stamp costs a walk along the whole path.
//
// Only files on local file systems, reached without symbolic links, are watched: a network file
// system does not report what other machines change, and a link may lead through folders that are
// not watched. A mount or unmount anywhere (the mount table changed) counts as a change of every
// watched file: a file system mounted on a folder puts other files under the same names and reports
// nothing. Safe to share between threads.
namespace changes {

// Watches the file (a native path) and the folders that lead to it. Answers the epoch from which
// on changes to them are seen, or nothing when they cannot be; stamp the file only after this
// call, so that a change between the two is seen.
std::optional<quint64> watch(const QString &native);

// The current epoch: it moves on whenever something watched changed, or may have (the queue ran
// over). Every watch is dropped then and set up again by the next watch().
quint64 epoch();

} // namespace changes
} // namespace qor::files
