/*
 * Checks the path functions that turn Windows-style paths with drive letters and backslashes into
 * native ones and back, and that list, create, delete and resolve what such paths name. The first
 * tests work mainly on strings; the later ones build real entries in a temporary folder, where
 * tmp.path() gives the form that path functions take and tmp.nativePath() the one that Qt and
 * system calls take. Drive Z: stands for the root of the file system. Drive mappings outlive a
 * single call, so the test that maps D: clears it again before it ends.
 */
#include "platform/winpath.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace qor;

TEST(WinPath, StringHelpers)
{
    // Folder plus name gives the path back in every row, because the folder keeps its separator:
    // "C:b.htx" splits after the colon into "C:" and "b.htx". The extension starts at the last dot
    // of the name alone, so "C:\a.b\c" has none, while "x." has the bare dot.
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
    // A backslash added to nothing would name the root of the current drive, so an empty path has
    // to stay empty.
    EXPECT_EQ(path::withTrailingBackslash(QString()), QString());
    EXPECT_EQ(path::withTrailingBackslash(QStringLiteral("Z:\\a")), QStringLiteral("Z:\\a\\"));
    // The new extension brings its own dot, and the old one goes together with its dot.
    EXPECT_EQ(path::changeExtension(QStringLiteral("Z:\\a\\b.asc"), QStringLiteral(".bak")),
              QStringLiteral("Z:\\a\\b.bak"));
}

TEST(WinPath, Normalize)
{
    // The relative rows depend on the folder the tests are started in, so their results are built
    // from it at run time. It ends with a backslash, which is why a name can be appended directly.
    QString cur = path::currentFolder();
    // A dot or a pair of dots counts only as a whole component: ".c" and "..d" are ordinary names
    // and stay. A closing backslash survives only where it was written, so "Z:\a\b\" keeps it but
    // "Z:\a\." becomes "Z:\a". For the parent of the current folder the closing backslash is taken
    // off first; otherwise folderOf() would give the same folder back.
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
        {"already tidy", QStringLiteral("Z:\\a.b\\.c\\..d\\e"), QStringLiteral("Z:\\a.b\\.c\\..d\\e")},
        {"the root", QStringLiteral("Z:\\"), QStringLiteral("Z:\\")},
        {"dot at the end", QStringLiteral("Z:\\a\\."), QStringLiteral("Z:\\a")},
        {"dot dot at the end", QStringLiteral("Z:\\a\\b\\.."), QStringLiteral("Z:\\a")},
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
    // These folders need not exist on the machine, since a component that is not found keeps its
    // name as written.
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
        // What display() shows may differ from the internal form, but reading it back must lead to
        // the same path, or a field left untouched would change its value.
        EXPECT_EQ(path::fromDisplay(path::display(c.internal)), c.internal) << "a shown path comes back";
    }
    // What a field shows and takes: typed Windows paths and relative ones stay as typed.
    for (const QString &typed : {QStringLiteral("Z:\\x\\"), QStringLiteral("C:\\x"), QStringLiteral("MP3\\"),
                                 QStringLiteral("-"), QString()})
        EXPECT_EQ(path::fromDisplay(typed), typed);
    // An empty result is the sign for a path without a native form; callers have to test for it
    // before they open anything.
    EXPECT_EQ(path::toNative(QStringLiteral("C:\\Windows")), QString()) << "another drive is unreachable";
    EXPECT_EQ(path::toNative(QStringLiteral("\\\\server\\share\\x")), QString()) << "no network paths";
    // Even the root of a drive that leads nowhere counts as missing.
    EXPECT_FALSE(path::exists(QStringLiteral("C:\\")));
    EXPECT_EQ(path::display(QStringLiteral("C:\\x")), QStringLiteral("C:\\x"));
}

TEST(WinPath, FindsComponentsRegardlessOfCase)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("Vokabeln (F)/Grundwortschatz/Familie.asc"), "x");
    tmp.write(QStringLiteral("hqor/Wörterbuch.htx"), "y");
    // Two names that differ in case alone. They need a case-sensitive file system; elsewhere the
    // second write would replace the first.
    tmp.write(QStringLiteral("both/abc"), "lower");
    tmp.write(QStringLiteral("both/ABC"), "upper");
    // The umlaut row needs case folding beyond ASCII, as "Ö" has to match "ö".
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
        // Components that are found take their spelling from the disk, and the rest is kept.
        // "HQOR\neu.htx" thus becomes "hqor/neu.htx", so a new file lands in the existing folder
        // and not in a second one named HQOR.
        EXPECT_EQ(path::toNative(tmp.path(c.relative)), tmp.nativePath(c.nativeRelative));
    }
    EXPECT_TRUE(path::fileExists(tmp.path(QStringLiteral("vokabeln (f)\\grundwortschatz\\FAMILIE.asc"))));
    EXPECT_TRUE(path::folderExists(tmp.path(QStringLiteral("VOKABELN (F)\\GRUNDWORTSCHATZ\\"))));
    // The kind of entry counts as well as the name: a folder is no file, and a file is no folder.
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("vokabeln (f)"))));
    EXPECT_FALSE(path::folderExists(tmp.path(QStringLiteral("hqor\\Wörterbuch.htx"))));
    // A closing backslash asks for a folder, so an existing file is not found under such a path.
    EXPECT_FALSE(path::fileExists(tmp.path(QStringLiteral("hqor\\Wörterbuch.htx\\"))));
}

TEST(WinPath, ListingIsSortedAndDescribesEntries)
{
    test::TempFolder tmp;
    for (const char *name : {"b.txt", "A.txt", "c", ".hidden", "a.TXT"})
        tmp.write(QString::fromUtf8(name), "1234");
    tmp.makeFolder(QStringLiteral("Sub"));
    QDir().mkpath(tmp.nativePath(QStringLiteral("target")));
    // The first argument is what the link points to, the second the link itself. The target is
    // made beforehand, so that the link can be reported as a folder below.
    ASSERT_TRUE(
        QFile::link(tmp.nativePath(QStringLiteral("target")), tmp.nativePath(QStringLiteral("link"))));

    QStringList names;
    for (const path::Entry &e : path::list(tmp.path()))
        names.append(e.name);
    // The order ignores case: by character codes "Sub" would come before "link". Folders, links
    // and hidden files stand among the others instead of in groups of their own.
    EXPECT_EQ(names, (QStringList{".hidden", "A.txt", "a.TXT", "b.txt", "c", "link", "Sub", "target"}));

    QList<path::Entry> entries = path::list(tmp.path());
    // A name that is not in the list gives a default Entry.
    auto find = [&](const char *n) {
        for (const path::Entry &e : entries)
            if (e.name == QLatin1String(n))
                return e;
        return path::Entry{};
    };
    EXPECT_TRUE(find(".hidden").hidden);
    EXPECT_TRUE(find("Sub").folder);
    // A link carries both marks: symlink for itself and folder for what it leads to.
    EXPECT_TRUE(find("link").symlink);
    EXPECT_TRUE(find("link").folder);
    EXPECT_FALSE(find("b.txt").folder);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(path::list(tmp.path(QStringLiteral("missing\\"))).isEmpty());
}

TEST(WinPath, CreateAndDelete)
{
    test::TempFolder tmp;
    // The steps of this test build on each other. Here "a" is still missing, so creating "a\b"
    // must fail and leave the work to createFolders().
    EXPECT_FALSE(path::createFolder(tmp.path(QStringLiteral("a\\b")))) << "one level only";
    EXPECT_TRUE(path::createFolders(tmp.path(QStringLiteral("a\\b\\"))));
    EXPECT_TRUE(path::folderExists(tmp.path(QStringLiteral("a\\b"))));
    EXPECT_FALSE(path::createFolder(tmp.path(QStringLiteral("a\\b")))) << "exists already";
    EXPECT_TRUE(path::createFolder(tmp.path(QStringLiteral("A\\c"))));
    EXPECT_TRUE(tmp.exists(QStringLiteral("a/c"))) << "the existing parent is found regardless of case";
    tmp.write(QStringLiteral("a/b/f.txt"), "x");
    // The refusal must leave f.txt in place, because the next step deletes it by a name in other
    // case.
    EXPECT_FALSE(path::removeFolder(tmp.path(QStringLiteral("a\\b")))) << "not empty";
    EXPECT_TRUE(path::removeFile(tmp.path(QStringLiteral("A\\B\\F.TXT"))));
    EXPECT_TRUE(path::removeFolder(tmp.path(QStringLiteral("a\\b"))));
    tmp.write(QStringLiteral("a/c/d/e.txt"), "x");
    // At this point "a" still holds c\d\e.txt, so only a removal that goes down through all levels
    // can succeed.
    EXPECT_TRUE(path::removeTree(tmp.path(QStringLiteral("a"))));
    EXPECT_FALSE(tmp.exists(QStringLiteral("a")));
}

TEST(WinPath, MappedDrive)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("wave/QOR_F"), "");
    // The letter is given in lower case and used in upper case below. The lookup regardless of
    // case works under a mapped drive too: "WAVE\qor_f" finds wave/QOR_F.
    path::setDriveRoot(u'd', tmp.nativePath());
    EXPECT_TRUE(path::fileExists(QStringLiteral("D:\\WAVE\\qor_f")));
    // Without this, D: would still point to the temporary folder after its deletion, and later
    // tests in the same process would see the mapping.
    path::clearDriveRoots();
    EXPECT_FALSE(path::fileExists(QStringLiteral("D:\\wave\\QOR_F")));
}

// A course folder with links of every kind beside a folder "outside": what canonical() makes of a
// path through them, and whether it stays inside the course.
TEST(WinPath, CanonicalFollowsEveryLinkOnTheWay)
{
    test::TempFolder tmp;
    tmp.makeFolder(QStringLiteral("course/hqor"));
    tmp.makeFolder(QStringLiteral("outside"));
    tmp.write(QStringLiteral("outside/file.htx"), "x");
    // symlink() stores the target text as given and does not ask whether it exists, which the
    // relative, dangling and circular links need. A failed assertion leaves only this lambda, not
    // the test.
    auto link = [&](const QString &target, const char *name) {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(tmp.nativePath(QString::fromLatin1(name))).constData()),
                  0)
            << name;
    };
    // A relative target counts from the folder that holds the link: one step up is enough here,
    // while the link in course/hqor needs two.
    link(QStringLiteral("../outside"), "course/linkdir");
    link(tmp.nativePath(QStringLiteral("outside")), "course/absolute");
    link(QStringLiteral("linkdir"), "course/chain");
    link(QStringLiteral("../../outside/deep"), "course/hqor/deep");
    link(QStringLiteral("hqor"), "course/inside");
    link(QStringLiteral("../outside/notyet"), "course/dangling");
    link(QStringLiteral("loop2"), "course/loop1");
    link(QStringLiteral("loop1"), "course/loop2");
    link(QStringLiteral("../outside/file.htx"), "course/file.htx");
    link(QStringLiteral("course"), "courselink");

    // The temporary folder may itself be reached through a link, so expected paths start from its
    // resolved form. That form ends with a backslash, as the parts below it are appended directly.
    const QString root = path::canonical(tmp.path());
    ASSERT_FALSE(root.isEmpty());
    // Links are replaced one after another and missing parts are kept: "course\linkdir\neu\x.htx"
    // becomes "outside\neu\x.htx". Double dots are taken out of the text before any link is
    // followed, so "course\linkdir\..\x" is "course\x", whereas the system would climb from
    // outside.
    struct Case
    {
        const char *name;
        const char *path;  // below the temporary folder
        const char *leads; // below the temporary folder as canonical() finds it; "" for none
        // A path without a canonical form, as in the circle, lies inside nothing. The comparison
        // has to end at a separator, or "course2" would pass as part of "course".
        bool inCourse;
    } cases[] = {
        {"no link", "course\\hqor\\x.htx", "course\\hqor\\x.htx", true},
        {"a relative link", "course\\linkdir\\", "outside\\", false},
        {"missing parts past a link", "course\\linkdir\\neu\\x.htx", "outside\\neu\\x.htx", false},
        {"an absolute link", "course\\absolute\\x", "outside\\x", false},
        {"a link to a link", "course\\chain\\x", "outside\\x", false},
        {"a link one level down that climbs", "course\\hqor\\deep\\x", "outside\\deep\\x", false},
        {"a link that stays inside", "course\\inside\\x", "course\\hqor\\x", true},
        {"a link to what is not there yet", "course\\dangling\\x", "outside\\notyet\\x", false},
        {"a link named in other case", "COURSE\\LinkDir\\x", "outside\\x", false},
        {"the file itself a link", "course\\file.htx", "outside\\file.htx", false},
        {"dots count as written, as the writers take them", "course\\linkdir\\..\\x", "course\\x", true},
        {"links in a circle", "course\\loop1\\x", "", false},
        {"the course folder reached through a link", "courselink\\hqor\\x", "course\\hqor\\x", true},
        {"a name that only begins like the course", "course2\\x", "course2\\x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString p = tmp.path(QString::fromLatin1(c.path));
        const QString leads = QString::fromLatin1(c.leads);
        // An empty entry has to be handled apart, since root plus nothing would expect the
        // temporary folder itself.
        EXPECT_EQ(path::canonical(p), leads.isEmpty() ? QString() : root + leads);
        // Both arguments go in unresolved, so liesInside() has to follow the links on either side.
        EXPECT_EQ(path::liesInside(p, tmp.path(QStringLiteral("course"))), c.inCourse);
    }
    EXPECT_TRUE(path::liesInside(tmp.path(QStringLiteral("courselink\\hqor\\x")),
                                 tmp.path(QStringLiteral("courselink\\"))))
        << "a folder reached through a link holds what lies below it";
    EXPECT_EQ(path::canonical(QStringLiteral("Q:\\unmapped\\x")), QString());
}
