// qortool addon: a folder that mirrors the target folders becomes a package whose directives and
// items the installer's reader gets back; anything the layout does not provide for is refused.
#include "coursedata/addonpackage.h"
#include "platform/zlibstream.h"
#include "tests/support/temp_folder.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Runs the built tool as its own process and returns its exit code. A crash gives -1, which
// differs from both codes the tests expect, so it cannot pass for a refusal (1).
int qortool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// "name|folder|+" (compressed) or "-" (plain) per file item; directives as "text=value".
struct ReadBack
{
    QStringList directives;
    QStringList files;
    QMap<QString, QByteArray> bytes;
};

// Walks the package in its stored order and splits directives from files, so each list can be
// compared with its order. The bytes are keyed by the bare file name; a fixture with one name in
// two folders would keep the later file's bytes.
ReadBack readBack(const QByteArray &package)
{
    ReadBack out;
    AddonPackageReader reader(package);
    EXPECT_TRUE(reader.ReadHeader());
    while (!reader.AtEnd()) {
        const AddonPackageItem item = reader.Next();
        if (item.directive) {
            out.directives << QStringLiteral("%1=%2").arg(item.name).arg(item.value);
        } else {
            // For example "recht.htx|", the target folder with "hqor\" after it, then "|+".
            out.files << item.name + u'|' + item.folder + u'|' + (item.compressed ? u'+' : u'-');
            out.bytes.insert(item.name, AddonPackageReader::FileBytes(item));
        }
    }
    return out;
}

} // namespace

TEST(QortoolAddon, TheFolderLayoutBecomesTargetFoldersAndTheOptionsDirectives)
{
    struct Case
    {
        const char *name;
        QStringList options;
        QStringList directives; // "?FILESIZE=" is checked against the package's size apart
        QChar stored;
    };
    // The fixture below holds 20 + 4 + 100 + 100 + 14 = 238 bytes, and the default case expects
    // size 1: the unit is larger than a byte, and a small package does not come out as 0.
    const Case cases[] = {
        {"defaults: compressed, the unpacked size", {}, {"?#PRG=QOR_F=0", "?#SIZE=1=0"}, u'+'},
        {"every option",
         {"--id", "RECHT", "--autowave", "--ignore", "--size", "2048", "--plain"},
         {"?#PRG=QOR_F=0", "?#ID=RECHT=0", "?#AUTOWAVE=0", "?IGNORE=0", "?#SIZE=2048=0"},
         u'-'},
        {"a size beyond six digits is cut to what the installer reads",
         {"--size", "12345678"},
         {"?#PRG=QOR_F=0", "?#SIZE=999999=0"},
         u'+'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        tmp.write(QStringLiteral("src/PROGRAMM/hqor/recht.htx"), "<TITLE>Recht</TITLE>");
        tmp.write(QStringLiteral("src/PROGRAMM/top.txt"), "oben");
        tmp.write(QStringLiteral("src/WAVE/x.mp3"), QByteArray(100, 'w'));
        tmp.write(QStringLiteral("src/WAVEX/RECHT/avocat.mp3"), QByteArray(100, 'x'));
        tmp.write(QStringLiteral("src/db.txt"), "la loi=loi01\r\n");
        // Asserted, since after a failed run the package would read as empty bytes and the later
        // checks would only add noise.
        ASSERT_EQ(qortool(QStringList{QStringLiteral("addon"), tmp.nativePath(QStringLiteral("src")),
                                      tmp.nativePath(QStringLiteral("f_r.qor"))} +
                          c.options),
                  0);
        const QByteArray package = tmp.read(QStringLiteral("f_r.qor"));
        ReadBack back = readBack(package);
        // Takes the size directive off the list, so it has to run before the comparison of the
        // rest. It also pins that directive as the last one, and its value as the length of the
        // whole package, the directive included.
        EXPECT_EQ(back.directives.takeLast(), QStringLiteral("?FILESIZE=%1").arg(package.size()));
        EXPECT_EQ(back.directives, c.directives);
        const QString s(c.stored);
        EXPECT_EQ(back.files,
                  (QStringList{QStringLiteral("db.txt|<PROGRAMM>|") + s,
                               QStringLiteral("recht.htx|<PROGRAMM>hqor\\|") + s,
                               QStringLiteral("top.txt|<PROGRAMM>|") + s, QStringLiteral("x.mp3|<WAVE>|") + s,
                               QStringLiteral("avocat.mp3|<WAVEX>RECHT\\|") + s}));
        EXPECT_EQ(back.bytes.value(QStringLiteral("recht.htx")), QByteArray("<TITLE>Recht</TITLE>"));
        EXPECT_EQ(back.bytes.value(QStringLiteral("avocat.mp3")), QByteArray(100, 'x'));
        EXPECT_EQ(back.bytes.value(QStringLiteral("db.txt")), QByteArray("la loi=loi01\r\n"));
    }
}

TEST(QortoolAddon, SourcesArePackedAsTheCourseFolderHoldsThem)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("src/README.md"), "notes");
    tmp.write(QStringLiteral("src/PROGRAMM/hqor/recht.htx"),
              QStringLiteral(u"<TITLE>Grüße</TITLE>").toUtf8());
    tmp.write(QStringLiteral("src/PROGRAMM/hqor/README.md"), "notes");
    tmp.write(QStringLiteral("src/db.txt"), QStringLiteral(u"la loi=loi01\nl'été\n").toUtf8());
    ASSERT_EQ(qortool({QStringLiteral("addon"), tmp.nativePath(QStringLiteral("src")),
                       tmp.nativePath(QStringLiteral("f_r.qor")), QStringLiteral("--sources")}),
              0);
    const ReadBack back = readBack(tmp.read(QStringLiteral("f_r.qor")));
    EXPECT_EQ(back.files, (QStringList{QStringLiteral("db.txt|<PROGRAMM>|+"),
                                       QStringLiteral("recht.htx|<PROGRAMM>hqor\\|+")}))
        << "the notes stay out";
    // The file's content is itself deflated here, on top of what FileBytes undoes, hence the extra
    // inflate. The literal is broken after \xDF because the "e" that follows is a hex digit and
    // would be read as part of the escape.
    EXPECT_EQ(zlib::inflate(back.bytes.value(QStringLiteral("recht.htx"))), QByteArray("<TITLE>Gr\xFC\xDF"
                                                                                       "e</TITLE>"));
    EXPECT_EQ(back.bytes.value(QStringLiteral("db.txt")), QByteArray("la loi=loi01\r\nl'\xE9t\xE9\r\n"))
        << "the list in Windows-1252 with CR LF, the line ends the installer splits at";
}

TEST(QortoolAddon, RefusesWhatThePackageCannotCarry)
{
    struct Case
    {
        const char *name;
        QStringList files; // below the source folder
        QStringList options;
    };
    // Most cases put one offending thing beside a valid file, so the refusal can be laid to it.
    // The long folder is built from names of 200 and 100 characters: each fits the usual limit of
    // 255 for one name, so the fixture can be created, while the joined path exceeds it.
    const Case cases[] = {
        {"a file beside the target folders", {"src/PROGRAMM/a.htx", "src/stray.txt"}, {}},
        {"a folder that is no target", {"src/PROGRAMM/a.htx", "src/Bilder/b.png"}, {}},
        {"notes without --sources", {"src/PROGRAMM/a.htx", "src/README.md"}, {}},
        {"a target folder longer than a package string",
         {"src/PROGRAMM/" + QString(200, u'a') + "/" + QString(100, u'b') + "/c.htx"},
         {}},
        {"an unknown option", {"src/PROGRAMM/a.htx"}, {"--compress"}},
        {"no source folder", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        // With an empty list nothing is written, so "src" does not exist at all.
        for (const QString &file : c.files)
            tmp.write(file, "x");
        EXPECT_EQ(qortool(QStringList{QStringLiteral("addon"), tmp.nativePath(QStringLiteral("src")),
                                      tmp.nativePath(QStringLiteral("f_r.qor"))} +
                          c.options),
                  1);
        // Checked besides the exit code, as a tool that fails after opening its output would still
        // leave a file behind.
        EXPECT_FALSE(tmp.exists(QStringLiteral("f_r.qor"))) << "no package half written";
    }
}
