/*
 * Tests reading, replacing, appending to, copying and stamping files, and the German sentences
 * that a FileError carries. A test drives a function with the program's own form of a path from
 * tmp.path, then mostly checks the disk through the helper's read and nativePath, so that a wrong
 * result cannot hide behind the function under test. Failures come from real causes, such as
 * permissions and a small disk filled up, or from a ScopedWriteFault that makes one step of a save
 * fail with a chosen errno. The tables for full disks and failing steps make their folder or disk
 * inside the loop, so that no case inherits files from the one before.
 */
#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/fake_clock.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qor;

TEST(Files, ReadAndWriteAtomically)
{
    test::TempFolder tmp;
    QString file = tmp.path(QStringLiteral("data.qor"));
    files::writeAtomic(file, "first");
    EXPECT_EQ(files::read(file), "first");
    files::writeAtomic(tmp.path(QStringLiteral("DATA.QOR")), "second"); // found regardless of case
    // The new content shows that the existing file was replaced, and the absent DATA.QOR that no
    // second file was made beside it, which a case-sensitive file system would allow.
    EXPECT_EQ(tmp.read(QStringLiteral("data.qor")), "second");
    EXPECT_FALSE(tmp.exists(QStringLiteral("DATA.QOR")));
    EXPECT_THROW(files::read(tmp.path(QStringLiteral("missing"))), FileError);
    // A missing file makes read throw but gives an empty optional here, so a caller for whom
    // absence is normal needs no catch.
    EXPECT_FALSE(files::tryRead(tmp.path(QStringLiteral("missing"))).has_value());
    EXPECT_FALSE(files::tryRead(tmp.path()).has_value()) << "a folder is no file";
}

TEST(Files, FailedWriteKeepsTheOldFile)
{
    test::TempFolder tmp;
    QString file = tmp.path(QStringLiteral("keep.txt"));
    files::writeAtomic(file, "old");
    // Asserted, because without the write protection the checks that follow would say nothing.
    ASSERT_TRUE(files::setReadOnly(file, true));
    EXPECT_TRUE(files::isReadOnly(file));
    // The rename cannot be relied on for this refusal: POSIX asks for write permission on the
    // folder, not on the file that is replaced.
    EXPECT_THROW(files::writeAtomic(file, "new"), FileError);
    EXPECT_EQ(tmp.read(QStringLiteral("keep.txt")), "old");

    // The file is still read-only from above; ReadOnly::Clear is what lets the same write through.
    files::writeAtomic(file, "new", files::ReadOnly::Clear);
    EXPECT_EQ(tmp.read(QStringLiteral("keep.txt")), "new");

    // A folder that cannot be written: no temporary file, no rename, the old file stays.
    tmp.write(QStringLiteral("locked/f.txt"), "old");
    // Read and execute without write: files inside can still be reached, but no new entry can be
    // made, and a save needs one for its temporary file.
    QFile::setPermissions(tmp.nativePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    // Root passes permission checks, so a probe that opens shows that the folder is not really
    // locked, and the checks would fail for no good reason.
    if (!QFile(tmp.nativePath(QStringLiteral("locked/probe"))).open(QIODevice::WriteOnly)) { // not as root
        EXPECT_THROW(files::writeAtomic(tmp.path(QStringLiteral("locked\\f.txt")), "new"), FileError);
        EXPECT_EQ(tmp.read(QStringLiteral("locked/f.txt")), "old");
    }
    // Write permission has to come back before the test ends, since f.txt cannot be deleted from a
    // folder without it.
    QFile::setPermissions(tmp.nativePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A save does not create missing parent folders, and a drive that cannot be reached on this
    // system ends in the same exception type.
    EXPECT_THROW(files::writeAtomic(tmp.path(QStringLiteral("no\\such\\folder\\f.txt")), "x"), FileError);
    EXPECT_THROW(files::writeAtomic(QStringLiteral("C:\\x.txt"), "x"), FileError);
}

TEST(Files, AppendCreatesAndExtends)
{
    test::TempFolder tmp;
    QString log = tmp.path(QStringLiteral("anna_F_LOG.txt"));
    files::append(log, "one\r\n");
    files::append(log, "two\r\n");
    EXPECT_EQ(files::read(log), "one\r\ntwo\r\n");
    // Two lines of three letters plus CR LF make 2 * 5 = 10 bytes; converted line ends would give
    // 8.
    EXPECT_EQ(files::size(log), 10);
    EXPECT_TRUE(files::modified(log).has_value());
    EXPECT_TRUE(files::copy(log, tmp.path(QStringLiteral("copy.txt")), false));
    // With false as its last argument, copy answers an existing target with false instead of an
    // exception, so the caller has to look at the result.
    EXPECT_FALSE(files::copy(log, tmp.path(QStringLiteral("copy.txt")), false)) << "exists";
    EXPECT_EQ(tmp.read(QStringLiteral("copy.txt")), "one\r\ntwo\r\n");
}

TEST(Files, AFullDiskKeepsTheOldFileAndSaysSo)
{
    // Small saves fit into a write buffer and used to fail only at the rename, after the old file
    // was already replaced by an empty one.
    struct Case
    {
        const char *name;
        qsizetype size;
        // Bytes that fill leaves unused. With 4096 free, the save of 10000 bytes needs three
        // pages, so it can begin and then fails midway, unlike the rows where nothing is free at
        // all.
        qint64 leaveFree;
    } cases[] = {
        {"small save, no space", 12, 0},
        {"save larger than the one free page", 10000, 4096},
        {"save larger than any buffer", 100000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::SmallDisk disk;
        // Without a mounted disk there is nothing that can really be full. GTEST_SKIP returns from
        // the function, so it ends the whole test and not just this case.
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        // The old file has to be written before the disk is filled, as there is no room for it
        // afterwards.
        disk.write(QStringLiteral("data.qor"), "old contents");
        disk.fill(c.leaveFree);
        try {
            files::writeAtomic(disk.path(QStringLiteral("data.qor")), QByteArray(c.size, 'n'));
            // Reached only if nothing was thrown. ADD_FAILURE does not leave the function, so the
            // state of the disk is still checked below.
            ADD_FAILURE() << "a save on a full disk reported success";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral(u"Die Datei %1 kann nicht geschrieben werden: Der Datenträger "
                                     u"ist voll.")
                          .arg(disk.nativePath(QStringLiteral("data.qor"))));
        }
        EXPECT_EQ(disk.read(QStringLiteral("data.qor")), "old contents");
        EXPECT_EQ(disk.files(), QStringList{QStringLiteral("data.qor")}) << "no temporary file is left";
    }
}

TEST(Files, EveryFailingStepOfASaveKeepsTheOldFile)
{
    // The rows follow a save from making its temporary file to the rename, each with a different
    // errno, so the message also proves that the error of the failing step reached the caller.
    // EDQUOT, a used-up quota, is told in the same words as ENOSPC.
    struct Case
    {
        const char *name;
        files::WriteStep step;
        int error;
        const char *reason;
    } cases[] = {
        {"create", files::WriteStep::Create, EACCES, "Zugriff verweigert"},
        {"write", files::WriteStep::Write, ENOSPC, "Der Datenträger ist voll"},
        {"sync", files::WriteStep::Sync, EIO, "Der Datenträger meldet einen Ein-/Ausgabefehler"},
        {"close", files::WriteStep::Close, EDQUOT, "Der Datenträger ist voll"},
        {"rename", files::WriteStep::Rename, EROFS, "Der Datenträger ist schreibgeschützt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        tmp.write(QStringLiteral("keep.qor"), "old");
        // Set only after keep.qor has been prepared. It has to outlive the save and, as a local of
        // the loop body, is gone before the next row sets its own.
        test::ScopedWriteFault fault(c.step, c.error);
        try {
            files::writeAtomic(tmp.path(QStringLiteral("keep.qor")), "new");
            ADD_FAILURE() << "the failure was not reported";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2.")
                          .arg(tmp.nativePath(QStringLiteral("keep.qor")), QString::fromUtf8(c.reason)));
        }
        // One hit shows that the failure came from the intended step and that the save did not try
        // this step again.
        EXPECT_EQ(fault.hits(), 1);
        EXPECT_EQ(tmp.read(QStringLiteral("keep.qor")), "old");
        // Hidden files are listed too, because the name of a temporary file begins with a dot and
        // a leftover would otherwise go unnoticed.
        EXPECT_EQ(QDir(tmp.nativePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.qor"});
    }

    // After the rename the new data are in place; a folder that cannot be synced is still told.
    test::TempFolder tmp;
    tmp.write(QStringLiteral("keep.qor"), "old");
    test::ScopedWriteFault fault(files::WriteStep::SyncFolder, EIO);
    // Here the exception does not mean that the old content is still there. A caller that catches
    // FileError must not conclude from it that the file is unchanged.
    EXPECT_THROW(files::writeAtomic(tmp.path(QStringLiteral("keep.qor")), "new"), FileError);
    EXPECT_EQ(tmp.read(QStringLiteral("keep.qor")), "new");
}

TEST(Files, ASaveKeepsPermissionsAndWritesThroughALink)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("data.qor"), "old");
    // This is mode 0640. Under the common umask 022 a newly made file gets 0644, so a save that
    // did not carry the permissions over to its temporary file would show.
    const QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(tmp.nativePath(QStringLiteral("data.qor")), perms);
    ASSERT_TRUE(
        QFile::link(tmp.nativePath(QStringLiteral("data.qor")), tmp.nativePath(QStringLiteral("link.qor"))));
    // The link has to be resolved before the rename: renaming onto link.qor itself would turn the
    // link into a plain file and leave "old" in data.qor.
    files::writeAtomic(tmp.path(QStringLiteral("link.qor")), "new");
    EXPECT_EQ(tmp.read(QStringLiteral("data.qor")), "new");
    EXPECT_TRUE(QFileInfo(tmp.nativePath(QStringLiteral("link.qor"))).isSymLink());
    // Qt also reports the rights of the current user, in the bits 0x0700. The mask drops them,
    // because perms, which is 0x6040, names only owner and group.
    EXPECT_EQ(QFile::permissions(tmp.nativePath(QStringLiteral("data.qor"))) & 0x7077, perms)
        << "owner, group, others";
}

// A save killed before its rename leaves its temporary file, as large as the target. The next save
// of that target removes such files of processes that are gone, and nothing else.
TEST(Files, ASaveRemovesTemporaryFilesThatKilledSavesOfItsTargetLeft)
{
    // A process that has ended: its number is free.
    const pid_t gone = ::fork();
    // The child leaves by _exit, since exit would run the test program's handlers and flush its
    // copied output buffers a second time.
    if (gone == 0)
        ::_exit(0);
    // A failed fork gives -1, with which waitpid would wait for any child. The wait itself is
    // needed too: until it is reaped, an ended child keeps its process number in use.
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const QString dead = QString::number(gone);
    struct Case
    {
        const char *name;
        // A temporary name is a dot, the target's name, ".tmp-", the process number, a dash and
        // one more number. All parts must match: ".Gross.asc.bak.tmp-" belongs to Gross.asc.bak,
        // not to Gross.asc. Process 1 stands for a running process other than this one.
        QString file;
        bool removed;
    } cases[] = {
        {"of a process that is gone", QStringLiteral(".Gross.asc.tmp-%1-0").arg(dead), true},
        {"another of it", QStringLiteral(".Gross.asc.tmp-%1-17").arg(dead), true},
        {"of this process, which may be saving on another thread",
         QStringLiteral(".Gross.asc.tmp-%1-99").arg(::getpid()), false},
        {"of a process that runs", QStringLiteral(".Gross.asc.tmp-1-0"), false},
        {"of another target", QStringLiteral(".Gross.asc.bak.tmp-%1-0").arg(dead), false},
        {"of a target whose name ends like it", QStringLiteral(".Das Gross.asc.tmp-%1-0").arg(dead), false},
        {"no number of a process", QStringLiteral(".Gross.asc.tmp-x%1-0").arg(dead), false},
        {"more after the number", QStringLiteral(".Gross.asc.tmp-%1-0.alt").arg(dead), false},
        {"the target's own kept copy", QStringLiteral("Gross.asc.defekt"), false},
    };
    // One folder holds the files of all rows at once, so the single save below has to tell them
    // apart by their names.
    test::TempFolder tmp;
    for (const Case &c : cases)
        tmp.write(c.file, QByteArray(4096, 'x'));
    // Gross.asc does not exist yet, so the clean-up must also happen when a save creates its
    // target.
    files::writeAtomic(tmp.path(QStringLiteral("Gross.asc")), "neu");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tmp.exists(c.file), !c.removed);
    }
    EXPECT_EQ(tmp.read(QStringLiteral("Gross.asc")), "neu");
}

TEST(Files, AFailedAppendLeavesTheLogAsItWas)
{
    {
        test::SmallDisk disk;
        // The skip leaves the whole test, so the fault cases further down run only where the small
        // disk can be mounted.
        if (!disk.mounted())
            GTEST_SKIP() << disk.skipReason().toStdString();
        disk.write(QStringLiteral("anna_F_LOG.txt"), "one\r\n");
        disk.fill();
        // More than the rest of the log's page: a part would fit, the rest not.
        const QByteArray line = "02.01.2026\tEintippen:\t0\tMult. Choice:\t3\r\n" + QByteArray(5000, ' ');
        try {
            files::append(disk.path(QStringLiteral("anna_F_LOG.txt")), line);
            ADD_FAILURE() << "an append on a full disk reported success";
        } catch (const FileError &e) {
            // Only the reason at the end and the native path are checked; the wording around them
            // is left open.
            EXPECT_TRUE(e.message().endsWith(QStringLiteral(u": Der Datenträger ist voll."))) << e.what();
            EXPECT_TRUE(e.message().contains(disk.nativePath(QStringLiteral("anna_F_LOG.txt")))) << e.what();
        }
        // Behind the five bytes of the log, 4091 more fit into its page of 4096. An append that
        // just stopped there would leave a torn line, so nothing of the part may remain.
        EXPECT_EQ(disk.read(QStringLiteral("anna_F_LOG.txt")), "one\r\n");
    }
    struct Case
    {
        const char *name;
        files::WriteStep step;
        // Whether the log was there before. If so, the failed append must bring back its five
        // bytes; if not, the file it created has to go, or an empty or partial log would remain.
        bool existed;
    } cases[] = {
        {"write to a log", files::WriteStep::Write, true},
        {"sync a log", files::WriteStep::Sync, true},
        {"close a log", files::WriteStep::Close, true},
        {"write to a new log", files::WriteStep::Write, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        if (c.existed)
            tmp.write(QStringLiteral("log.txt"), "one\r\n");
        // By the time a sync or close fails, the line has already been written, so it is not
        // enough for append to stop: it has to undo its own write.
        test::ScopedWriteFault fault(c.step, ENOSPC);
        EXPECT_THROW(files::append(tmp.path(QStringLiteral("log.txt")), "two\r\n"), FileError);
        EXPECT_EQ(tmp.exists(QStringLiteral("log.txt")), c.existed) << "a new log that failed is not left";
        if (c.existed) {
            EXPECT_EQ(tmp.read(QStringLiteral("log.txt")), "one\r\n");
        }
    }
}

TEST(Files, ReasonsAreShortGermanSentences)
{
    // The last row shows the fallback for a number without a sentence of its own: the number
    // itself is put into the text, so that it is not lost.
    struct Case
    {
        int error;
        const char *reason;
    } cases[] = {
        {ENOSPC, "Der Datenträger ist voll"}, {EDQUOT, "Der Datenträger ist voll"},
        {EACCES, "Zugriff verweigert"},       {ENOENT, "Die Datei existiert nicht"},
        {EISDIR, "Das ist ein Ordner"},       {EROFS, "Der Datenträger ist schreibgeschützt"},
        {12345, "Systemfehler 12345"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(files::reason(c.error), QString::fromUtf8(c.reason)) << c.error;
    // reason also takes Qt's error codes, so failures met through QFile read the same as those
    // that come with an errno.
    EXPECT_EQ(files::reason(QFileDevice::ResourceError), QStringLiteral(u"Der Datenträger ist voll"));
    EXPECT_EQ(files::reason(QFileDevice::PermissionsError), QStringLiteral("Zugriff verweigert"));

    // Reading names the file and why it failed.
    test::TempFolder tmp;
    struct ReadCase
    {
        const char *name;
        QString path;
        // The message names the native path, except for C:\x.qor, which has none on this system
        // and is shown as it was passed in.
        QString message;
    } reads[] = {
        {"missing", tmp.path(QStringLiteral("fehlt.qor")),
         QStringLiteral("Die Datei %1 kann nicht gelesen werden: Die Datei existiert nicht.")
             .arg(tmp.nativePath(QStringLiteral("fehlt.qor")))},
        {"folder", tmp.path(),
         QStringLiteral("Die Datei %1 kann nicht gelesen werden: Das ist ein Ordner.").arg(tmp.nativePath())},
        {"other drive", QStringLiteral("C:\\x.qor"),
         QStringLiteral("Die Datei C:\\x.qor kann nicht gelesen werden: Der Pfad ist auf diesem System nicht "
                        "erreichbar.")},
    };
    for (const ReadCase &c : reads) {
        SCOPED_TRACE(c.name);
        try {
            files::read(c.path);
            ADD_FAILURE() << "read";
        } catch (const FileError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// A stamp taken in the clock tick of the file's last change could miss a second change in that tick:
// caches keep only files whose last change lies two seconds back.
TEST(Files, StampsOfRecentChangesAreNotSettled)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("a.txt"), "abc");
    // Found regardless of case. The stamp keeps the real native path, a.txt and not A.TXT, so
    // restamp needs nothing but the stamp to look at the file again.
    const std::optional<files::FileStamp> stamp = files::stamp(tmp.path(QStringLiteral("A.TXT")));
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->size, 3);
    EXPECT_EQ(stamp->native, tmp.nativePath(QStringLiteral("a.txt")));
    EXPECT_EQ(files::restamp(*stamp), stamp);
    EXPECT_FALSE(stamp->settled()) << "just written";
    // Only the program's clock moves, not the time of the file, which is now three seconds old and
    // past the two it needs. The stamp is not taken anew: settled judges by the clock at the
    // moment of the call.
    test::FakeClock clock(1000, QDateTime::currentDateTime().addSecs(3));
    EXPECT_TRUE(stamp->settled()) << "three seconds later";
    tmp.write(QStringLiteral("a.txt"), "abcd");
    // The size grows from 3 to 4, so the stamps differ even if both writes fall into one tick of
    // the file's clock.
    EXPECT_NE(files::restamp(*stamp), stamp);
    EXPECT_FALSE(files::stamp(tmp.path(QStringLiteral("fehlt.txt"))));
}
