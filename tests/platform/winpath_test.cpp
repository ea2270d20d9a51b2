#include "platform/winpath.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace qor;

TEST(WinPath, StringHelpers)
{
    struct Case
    {
        const char *path;
        const char *folder;
        const char *name;
        const char *ext;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "b.txt", ".txt"}, {"C:\\a.b\\c", "C:\\a.b\\", "c", ""},
        {"C:b.htx", "C:", "b.htx", ".htx"},           {"name.tar.gz", "", "name.tar.gz", ".gz"},
        {"..\\up\\x.", "..\\up\\", "x.", "."},        {"folder\\", "folder\\", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(path::folderOf(p), QString::fromUtf8(c.folder));
        EXPECT_EQ(path::fileNameOf(p), QString::fromUtf8(c.name));
        EXPECT_EQ(path::extensionOf(p), QString::fromUtf8(c.ext));
    }
    EXPECT_EQ(path::withTrailingBackslash(QString()), QString());
    EXPECT_EQ(path::withTrailingBackslash(QStringLiteral("Z:\\a")), QStringLiteral("Z:\\a\\"));
    EXPECT_EQ(path::changeExtension(QStringLiteral("Z:\\a\\b.asc"), QStringLiteral(".bak")),
              QStringLiteral("Z:\\a\\b.bak"));
}

TEST(WinPath, Normalize)
{
    QString cur = path::currentFolder();
    struct Case
    {
        const char *name;
        QString in;
        QString out;
    } cases[] = {
        {"slashes", QStringLiteral("Z:/a/b"), QStringLiteral("Z:\\a\\b")},
        {"dot dot in the middle", QStringLiteral("Z:\\a\\b\\..\\c"), QStringLiteral("Z:\\a\\c")},
        {"chain of dot dot", QStringLiteral("Z:\\a\\b\\c\\..\\..\\d"), QStringLiteral("Z:\\a\\d")},
        {"dot dot above the root", QStringLiteral("Z:\\..\\..\\x"), QStringLiteral("Z:\\x")},
        {"single dot and doubled separators", QStringLiteral("Z:\\a\\.\\\\b"), QStringLiteral("Z:\\a\\b")},
        {"trailing backslash kept", QStringLiteral("Z:\\a\\b\\"), QStringLiteral("Z:\\a\\b\\")},
        {"lower drive letter", QStringLiteral("z:\\a"), QStringLiteral("Z:\\a")},
        {"relative", QStringLiteral("sub\\x.htx"), cur + QStringLiteral("sub\\x.htx")},
        {"relative with dot dot", QStringLiteral("..\\x"),
         path::folderOf(path::withoutTrailingBackslash(cur)) + QStringLiteral("x")},
        {"root of the current drive", QStringLiteral("\\top"), QStringLiteral("Z:\\top")},
        {"network share", QStringLiteral("\\\\srv\\share\\a\\..\\b"), QStringLiteral("\\\\srv\\share\\b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path::normalize(c.in), c.out);
    }
}

TEST(WinPath, NativeAndBack)
{
    struct Case
    {
        const char *name;
        QString internal;
        QString native;
    } cases[] = {
        {"root", QStringLiteral("Z:\\"), QStringLiteral("/")},
        {"home", QStringLiteral("Z:\\home\\anna\\"), QStringLiteral("/home/anna/")},
        {"file", QStringLiteral("Z:\\home\\anna\\x.htx"), QStringLiteral("/home/anna/x.htx")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path::toNative(c.internal), c.native);
        EXPECT_EQ(path::fromNative(c.native), c.internal);
        EXPECT_EQ(path::fromDisplay(path::display(c.internal)), c.internal) << "a shown path comes back";
    }
    // What a field shows and takes: typed Windows paths and relative ones stay as typed.
    for (const QString &typed : {QStringLiteral("Z:\\x\\"), QStringLiteral("C:\\x"), QStringLiteral("MP3\\"),
                                 QStringLiteral("-"), QString()})
        EXPECT_EQ(path::fromDisplay(typed), typed);
    EXPECT_EQ(path::toNative(QStringLiteral("C:\\Windows")), QString()) << "another drive is unreachable";
    EXPECT_EQ(path::toNative(QStringLiteral("\\\\server\\share\\x")), QString()) << "no network paths";
    EXPECT_FALSE(path::exists(QStringLiteral("C:\\")));
    EXPECT_EQ(path::display(QStringLiteral("C:\\x")), QStringLiteral("C:\\x"));
}

TEST(WinPath, FindsComponentsRegardlessOfCase)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("Vokabeln (F)/Grundwortschatz/Familie.asc"), "x");
    tmp.write(QStringLiteral("hqor/Wörterbuch.htx"), "y");
    tmp.write(QStringLiteral("both/abc"), "lower");
    tmp.write(QStringLiteral("both/ABC"), "upper");
    struct Case
    {
        const char *name;
        QString relative;
        QString nativeRelative; // empty: not found
    } cases[] = {
        {"exact", QStringLiteral("hqor\\Wörterbuch.htx"), QStringLiteral("hqor/Wörterbuch.htx")},
        {"other case every level", QStringLiteral("VOKABELN (f)\\grundWORTSCHATZ\\familie.ASC"),
         QStringLiteral("Vokabeln (F)/Grundwortschatz/Familie.asc")},
        {"umlaut in other case", QStringLiteral("HQOR\\WÖRTERBUCH.HTX"),
         QStringLiteral("hqor/Wörterbuch.htx")},
        {"exact name wins over other case", QStringLiteral("both\\ABC"), QStringLiteral("both/ABC")},
        {"missing file keeps its name", QStringLiteral("HQOR\\neu.htx"), QStringLiteral("hqor/neu.htx")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path::toNative(tmp.path(c.relative)), tmp.nativePath(c.nativeRelative));
    }
    EXPECT_TRUE(path::fileExists(tmp.path(QStringLiteral("vokabeln (f)\\grundwortschatz\\FAMILIE.asc"))));
    EXPECT_TRUE(path::folderExists(tmp.path(QStringLiteral("VOKABELN (F)\\GRUNDWORTSCHATZ\\"))));
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("vokabeln (f)"))));
    EXPECT_FALSE(path::folderExists(tmp.path(QStringLiteral("hqor\\Wörterbuch.htx"))));
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("hqor\\Wörterbuch.htx\\"))));
}

TEST(WinPath, ListingIsSortedAndDescribesEntries)
{
    test::TempFolder tmp;
    for (const char *name : {"b.txt", "A.txt", "c", ".hidden", "a.TXT"})
        tmp.write(QString::fromUtf8(name), "1234");
    tmp.makeFolder(QStringLiteral("Sub"));
    QDir().mkpath(tmp.nativePath(QStringLiteral("target")));
    ASSERT_TRUE(
        QFile::link(tmp.nativePath(QStringLiteral("target")), tmp.nativePath(QStringLiteral("link"))));

    QStringList names;
    for (const path::Entry &e : path::list(tmp.path()))
        names.append(e.name);
    EXPECT_EQ(names, (QStringList{".hidden", "A.txt", "a.TXT", "b.txt", "c", "link", "Sub", "target"}));

    QList<path::Entry> entries = path::list(tmp.path());
    auto find = [&](const char *n) {
        for (const path::Entry &e : entries)
            if (e.name == QLatin1String(n))
                return e;
        return path::Entry{};
    };
    EXPECT_TRUE(find(".hidden").hidden);
    EXPECT_TRUE(find("Sub").folder);
    EXPECT_TRUE(find("link").symlink);
    EXPECT_EQ(find("b.txt").size, 4);
    EXPECT_TRUE(path::list(tmp.path(QStringLiteral("missing\\"))).isEmpty());
}

TEST(WinPath, CreateAndDelete)
{
    test::TempFolder tmp;
    EXPECT_FALSE(path::createFolder(tmp.path(QStringLiteral("a\\b")))) << "one level only";
    EXPECT_TRUE(path::createFolders(tmp.path(QStringLiteral("a\\b\\"))));
    EXPECT_TRUE(path::folderExists(tmp.path(QStringLiteral("a\\b"))));
    EXPECT_FALSE(path::createFolder(tmp.path(QStringLiteral("a\\b")))) << "exists already";
    EXPECT_TRUE(path::createFolder(tmp.path(QStringLiteral("A\\c"))));
    EXPECT_TRUE(tmp.exists(QStringLiteral("a/c"))) << "the existing parent is found regardless of case";
    tmp.write(QStringLiteral("a/b/f.txt"), "x");
    EXPECT_FALSE(path::removeFolder(tmp.path(QStringLiteral("a\\b")))) << "not empty";
    EXPECT_TRUE(path::removeFile(tmp.path(QStringLiteral("A\\B\\F.TXT"))));
    EXPECT_TRUE(path::removeFolder(tmp.path(QStringLiteral("a\\b"))));
    tmp.write(QStringLiteral("a/c/d/e.txt"), "x");
    EXPECT_TRUE(path::removeTree(tmp.path(QStringLiteral("a"))));
    EXPECT_FALSE(tmp.exists(QStringLiteral("a")));
}

TEST(WinPath, MappedDrive)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("wave/QOR_F"), "");
    path::setDriveRoot(u'd', tmp.nativePath());
    EXPECT_TRUE(path::fileExists(QStringLiteral("D:\\WAVE\\qor_f")));
    path::clearDriveRoots();
    EXPECT_FALSE(path::fileExists(QStringLiteral("D:\\wave\\QOR_F")));
}
