#include "platform/errors.h"
#include "platform/files.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qor;

TEST(Files, ReadAndWriteAtomically)
{
    test::TempFolder tmp;
    QString file = tmp.path(QStringLiteral("data.qor"));
    files::writeAtomic(file, "first");
    EXPECT_EQ(files::read(file), "first");
    files::writeAtomic(tmp.path(QStringLiteral("DATA.QOR")), "second"); // found regardless of case
    EXPECT_EQ(tmp.read(QStringLiteral("data.qor")), "second");
    EXPECT_FALSE(tmp.exists(QStringLiteral("DATA.QOR")));
    EXPECT_THROW(files::read(tmp.path(QStringLiteral("missing"))), FileError);
    EXPECT_FALSE(files::tryRead(tmp.path(QStringLiteral("missing"))).has_value());
    EXPECT_FALSE(files::tryRead(tmp.path()).has_value()) << "a folder is no file";
}

TEST(Files, FailedWriteKeepsTheOldFile)
{
    test::TempFolder tmp;
    QString file = tmp.path(QStringLiteral("keep.txt"));
    files::writeAtomic(file, "old");
    ASSERT_TRUE(files::setReadOnly(file, true));
    EXPECT_TRUE(files::isReadOnly(file));
    EXPECT_THROW(files::writeAtomic(file, "new"), FileError);
    EXPECT_EQ(tmp.read(QStringLiteral("keep.txt")), "old");

    files::writeAtomic(file, "new", files::ReadOnly::Clear);
    EXPECT_EQ(tmp.read(QStringLiteral("keep.txt")), "new");

    // A folder that cannot be written: no temporary file, no rename, the old file stays.
    tmp.write(QStringLiteral("locked/f.txt"), "old");
    QFile::setPermissions(tmp.nativePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(tmp.nativePath(QStringLiteral("locked/probe"))).open(QIODevice::WriteOnly)) { // not as root
        EXPECT_THROW(files::writeAtomic(tmp.path(QStringLiteral("locked\\f.txt")), "new"), FileError);
        EXPECT_EQ(tmp.read(QStringLiteral("locked/f.txt")), "old");
    }
    QFile::setPermissions(tmp.nativePath(QStringLiteral("locked")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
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
    EXPECT_EQ(files::size(log), 10);
    EXPECT_TRUE(files::modified(log).has_value());
    EXPECT_TRUE(files::copy(log, tmp.path(QStringLiteral("copy.txt")), false));
    EXPECT_FALSE(files::copy(log, tmp.path(QStringLiteral("copy.txt")), false)) << "exists";
    EXPECT_EQ(tmp.read(QStringLiteral("copy.txt")), "one\r\ntwo\r\n");
}
