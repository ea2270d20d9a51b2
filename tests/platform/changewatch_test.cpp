/*
 * Checks when the change epoch moves on for a watched file. Each test makes a file in a temporary
 * folder, takes the epoch that the watch returns, makes a change and compares the current epoch
 * with the one taken. The watch has to come before the change, or there is nothing to compare
 * with. Where no watch is possible on an ordinary path, the test is skipped, not failed.
 */
#include "platform/changewatch.h"
#include "platform/files.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qor;

// A kept page or picture is served without looking at its file while the epoch stays: every change
// that could make the file read differently must move it on.
TEST(ChangeWatch, EveryChangeOnTheWayToAFileMovesTheEpoch)
{
    struct Case
    {
        const char *name;
        std::function<void(const test::TempFolder &)> change;
        // Only the plain read expects false: if reading moved the epoch, serving a kept file could
        // itself make it look out of date.
        bool moves;
    } cases[] = {
        {"nothing; the file is read",
         [](const test::TempFolder &t) { t.read(QStringLiteral("a/b/seite.htx")); }, false},
        {"written in place",
         [](const test::TempFolder &t) {
             // The file object closes at the end of the lambda, so the buffered byte is written
             // out before the epoch is compared.
             QFile f(t.nativePath(QStringLiteral("a/b/seite.htx")));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("X");
         },
         true},
        {"saved as a new file in its place",
         [](const test::TempFolder &t) {
             files::writeAtomic(t.path(QStringLiteral("a\\b\\seite.htx")), "neu");
         },
         true},
        {"its time set",
         [](const test::TempFolder &t) {
             // The content stays as it was; a new modification time alone has to count as a
             // change.
             ASSERT_TRUE(files::setModified(t.path(QStringLiteral("a\\b\\seite.htx")),
                                            QDateTime::currentDateTime().addDays(-1)));
         },
         true},
        {"removed",
         [](const test::TempFolder &t) { QFile::remove(t.nativePath(QStringLiteral("a/b/seite.htx"))); },
         true},
        {"a folder on the way renamed and another made in its place",
         [](const test::TempFolder &t) {
             // The page itself is not touched here, only a folder two levels above it. Watching
             // just the file or its own folder would miss that another page now answers to the
             // same path.
             ASSERT_TRUE(
                 QDir().rename(t.nativePath(QStringLiteral("a")), t.nativePath(QStringLiteral("alt"))));
             t.write(QStringLiteral("a/b/seite.htx"), "anders");
         },
         true},
        {"written through a link in another folder",
         [](const test::TempFolder &t) {
             // A hard link is a second name for the same file, so this write changes the page
             // without any change in the page's own folder.
             const QByteArray other = QFile::encodeName(t.nativePath(QStringLiteral("anders.htx")));
             ASSERT_EQ(::link(QFile::encodeName(t.nativePath(QStringLiteral("a/b/seite.htx"))).constData(),
                              other.constData()),
                       0);
             QFile f(QString::fromLocal8Bit(other));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write("X");
         },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, since several of the changes remove, replace or move the
        // page.
        test::TempFolder tmp;
        tmp.write(QStringLiteral("a/b/seite.htx"), "<p>eins");
        const std::optional<quint64> since =
            files::changes::watch(QDir::cleanPath(tmp.nativePath(QStringLiteral("a/b/seite.htx"))));
        if (!since)
            GTEST_SKIP() << "the temporary folder lies on a file system without change reports";
        c.change(tmp);
        // Only a difference counts, not its size, as one change may be reported more than once.
        EXPECT_EQ(files::changes::epoch() != *since, c.moves);
    }
}

// A file system mounted on a folder on the way puts other files under the same names, and the kernel
// reports no change of any watched file or folder for it: the mount table's own report moves the
// epoch on, and so does the unmount.
TEST(ChangeWatch, AMountOrUnmountOnTheWayMovesTheEpoch)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("kurs/hqor/seite.htx"), "<p>eins");
    const QString file = QDir::cleanPath(tmp.nativePath(QStringLiteral("kurs/hqor/seite.htx")));
    const std::optional<quint64> since = files::changes::watch(file);
    if (!since)
        GTEST_SKIP() << "the temporary folder lies on a file system without change reports";
    // Declared outside the block because it is compared after the disk's destructor has unmounted
    // it.
    std::optional<quint64> mountedAt;
    {
        test::TmpfsOver disk(tmp.nativePath(QStringLiteral("kurs")));
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        mountedAt = files::changes::epoch();
        EXPECT_NE(*mountedAt, *since) << "mounted";
        // This page lands on the mounted disk and hides the first one. The path now means another
        // file, so it is watched anew.
        tmp.write(QStringLiteral("kurs/hqor/seite.htx"), "<p>zwei");
        ASSERT_TRUE(files::changes::watch(file));
        // Taken again after the write and the new watch, so that neither can pass for the unmount
        // checked below.
        mountedAt = files::changes::epoch();
    }
    EXPECT_NE(files::changes::epoch(), *mountedAt) << "unmounted";
    // The first text is back, which shows that the second was written to the mounted disk only.
    EXPECT_EQ(tmp.read(QStringLiteral("kurs/hqor/seite.htx")), "<p>eins");
}

TEST(ChangeWatch, APathThroughALinkIsNotWatched)
{
    // Unlike the hard link above, this is a symbolic link to a folder on the way. The watch is
    // refused with an empty result, so a caller gets no epoch to rely on.
    test::TempFolder tmp;
    tmp.write(QStringLiteral("echt/seite.htx"), "<p>eins");
    ASSERT_TRUE(QFile::link(tmp.nativePath(QStringLiteral("echt")), tmp.nativePath(QStringLiteral("link"))));
    EXPECT_FALSE(files::changes::watch(tmp.nativePath(QStringLiteral("link/seite.htx"))));
    EXPECT_FALSE(files::changes::watch(tmp.nativePath(QStringLiteral("fehlt.htx")))) << "no file, no watch";
}
