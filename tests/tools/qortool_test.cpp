// qortool run as people run it: pack and unpack round-trip pages byte for byte.
#include "platform/zlibstream.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

namespace {

// Runs the tool as a child process and hands back its exit code, with -1 for a crash, so a crash
// can't pass for one of the codes 0, 1 and 2 that the tests expect. Output and error text are
// collected only where the caller gives a place for them, and replace what was there.
int qortool(const QStringList &args, QByteArray *out = nullptr, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    // Qt defines the exit code only after a normal exit, so the status has to be looked at first.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

TEST(Qortool, PackAndUnpackRoundTripPagesByteForByte)
{
    qor::test::TempFolder tmp;
    // The page mixes a CRLF with a bare LF, and characters found in Latin-1 (Ü, §, °) with ones
    // that Windows-1252 keeps between 0x80 and 0x9F (—, œ, €). Both line ends and both ranges have
    // to survive the round trip.
    const QByteArray page =
        QStringLiteral("<TITLE>Übung</TITLE>\r\n§ 3: 20° — Grüße, œuvre €\n<A HREF=\"§go\">x</A>").toUtf8();
    tmp.write(QStringLiteral("src.htx"), page);
    ASSERT_EQ(qortool({QStringLiteral("pack"), tmp.nativePath(QStringLiteral("src.htx")),
                       tmp.nativePath(QStringLiteral("page.htx"))}),
              0);
    QByteArray packed = tmp.read(QStringLiteral("page.htx"));
    QByteArray inflated(4096, '\0');
    // For uncompress this is the room available on the way in and the true length on the way out.
    uLongf size = uLongf(inflated.size());
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(inflated.data()), &size,
                         reinterpret_cast<const Bytef *>(packed.constData()), uLong(packed.size())),
              Z_OK);
    // Cuts off the unused zero bytes; the comparison with the zdump output below takes in the
    // whole array.
    inflated.resize(qsizetype(size));
    // The literal is split after \xDF because a hex escape runs on over every hex digit: the "e"
    // of "Grüße" would otherwise become part of it.
    EXPECT_TRUE(inflated.contains("\xA7 3: 20\xB0 \x97 Gr\xFC\xDF"
                                  "e, \x9Cuvre \x80"))
        << "Windows-1252 inside";

    ASSERT_EQ(qortool({QStringLiteral("unpack"), tmp.nativePath(QStringLiteral("page.htx")),
                       tmp.nativePath(QStringLiteral("back.htx"))}),
              0);
    EXPECT_EQ(tmp.read(QStringLiteral("back.htx")), page);

    QByteArray dumped;
    ASSERT_EQ(qortool({QStringLiteral("zdump"), tmp.nativePath(QStringLiteral("page.htx"))}, &dumped), 0);
    // zdump gives the bytes as they lie in the stream, still in Windows-1252, not turned back into
    // UTF-8 as unpack does.
    EXPECT_EQ(dumped, inflated);
}

TEST(Qortool, RefusesTextOutsideTheCodePageAndDamagedInput)
{
    qor::test::TempFolder tmp;
    // The Greek letter has no place in Windows-1252. It stands on the second line, after text that
    // could be packed, and still no output file may appear.
    tmp.write(QStringLiteral("greek.htx"), QStringLiteral("line\nα").toUtf8());
    EXPECT_EQ(qortool({QStringLiteral("pack"), tmp.nativePath(QStringLiteral("greek.htx")),
                       tmp.nativePath(QStringLiteral("out.htx"))}),
              1);
    EXPECT_FALSE(tmp.exists(QStringLiteral("out.htx")));
    // A zlib header and two more bytes: too short for a whole stream, whose closing checksum alone
    // takes four.
    tmp.write(QStringLiteral("bad.qor"), "\x78\x9c\x01\x02");
    EXPECT_EQ(qortool({QStringLiteral("zdump"), tmp.nativePath(QStringLiteral("bad.qor"))}), 1);
    // An unknown command has its own exit code, 2, apart from the 1 of a known command that fails.
    EXPECT_EQ(qortool({QStringLiteral("nosuchcommand")}), 2);
}

TEST(Qortool, AssemblesTheCourseFolder)
{
    qor::test::TempFolder src;
    qor::test::TempFolder dest;
    src.write(QStringLiteral("hqor/main.htx"), QStringLiteral("Grüße").toUtf8());
    src.write(QStringLiteral("Vokabeln (F)/Grundwortschatz/Familie.asc"),
              QStringLiteral("la mère\nMutter\n").toUtf8());
    // The length is given because the array holds a zero byte, at which a plain C string would
    // end. The LF in it must not grow into a CRLF.
    src.write(QStringLiteral("hqor/bild.gif"), QByteArray("GIF89a\n\x00\xFF", 9));
    src.write(QStringLiteral("Leer/README.md"), "a folder of its own");
    // An exercise set is markup read as it lies; any other ".qor" is binary.
    src.write(QStringLiteral("hqor/satz.qor"), QStringLiteral("QOR!10<EX>à\n</EX>").toUtf8());
    // 0xC3 0xA0 would read as "à" in UTF-8 and the last byte is an LF, so treating this file as
    // text would change it visibly.
    src.write(QStringLiteral("f_w.qor"), QByteArray("\x78\xda\xc3\xa0\n", 5));
    ASSERT_EQ(qortool({QStringLiteral("assemble"), src.nativePath(), dest.nativePath()}), 0);
    // Vocabulary text changes in two ways: è goes from two UTF-8 bytes to the single 0xE8, and
    // each LF becomes CRLF.
    EXPECT_EQ(dest.read(QStringLiteral("Vokabeln (F)/Grundwortschatz/Familie.asc")),
              QByteArray("la m\xE8re\r\nMutter\r\n"));
    EXPECT_EQ(dest.read(QStringLiteral("hqor/bild.gif")), QByteArray("GIF89a\n\x00\xFF", 9));
    EXPECT_TRUE(dest.read(QStringLiteral("hqor/main.htx")).startsWith("\x78\xda"));
    // The folder arrives although its only file, the README, is left out.
    EXPECT_TRUE(dest.exists(QStringLiteral("Leer")));
    EXPECT_FALSE(dest.exists(QStringLiteral("Leer/README.md")));
    EXPECT_EQ(dest.read(QStringLiteral("hqor/satz.qor")), QByteArray("QOR!10<EX>\xE0\r\n</EX>"));
    EXPECT_EQ(dest.read(QStringLiteral("f_w.qor")), QByteArray("\x78\xda\xc3\xa0\n", 5));
}

TEST(Qortool, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    qor::test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    qor::test::TempFolder tmp;
    // The input lies on another disk and is a valid page, so only the saving can fail.
    tmp.write(QStringLiteral("page.htx"), qor::zlib::deflate("<b>Bonjour</b>"));
    disk.write(QStringLiteral("out.txt"), "old contents");
    // The disk is filled after the old file is written; the other way round there would be no room
    // for it.
    disk.fill();
    QByteArray err;
    EXPECT_EQ(qortool({QStringLiteral("unpack"), tmp.nativePath(QStringLiteral("page.htx")),
                       disk.nativePath(QStringLiteral("out.txt"))},
                      nullptr, &err),
              1);
    EXPECT_EQ(disk.read(QStringLiteral("out.txt")), "old contents");
    EXPECT_TRUE(QString::fromUtf8(err).contains(QStringLiteral(u"Der Datenträger ist voll")))
        << err.toStdString();
}

TEST(Qortool, PrintsCardsAndListsOfALibraryIntoPdfFiles)
{
    qor::test::TempFolder tmp;
    // A course folder: the card template in Editor\, the library two folders below.
    tmp.write(
        QStringLiteral("kurs/editor/Karteikarten.txt"),
        "CW=85\r\nCH=54\r\nCX=2\r\nCY=5\r\nID=w\r\nTEXT=$VOKABEL\r\nID=b\r\nBACK\r\nTEXT=$BEDEUTUNGEN\r\n");
    tmp.write(QStringLiteral("kurs/Vokabeln/Tiere/tiere.asc"),
              "chat\r\nKatze\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\n");
    // The template is found by going up from the library: from kurs/Vokabeln/Tiere to kurs, and
    // there in the folder editor.
    const QString library = tmp.nativePath(QStringLiteral("kurs/Vokabeln/Tiere/tiere.asc"));
    QByteArray out;
    ASSERT_EQ(qortool({QStringLiteral("print-cards"), library, QStringLiteral("-o"),
                       tmp.nativePath(QStringLiteral("karten.pdf"))},
                      &out),
              0);
    EXPECT_TRUE(tmp.read(QStringLiteral("karten.pdf")).startsWith("%PDF"));
    // Nobody names this second file: its name comes from the -o path, karten.pdf giving
    // karten-rueckseiten.pdf.
    EXPECT_TRUE(tmp.read(QStringLiteral("karten-rueckseiten.pdf")).startsWith("%PDF")) << "the backs";
    ASSERT_EQ(qortool({QStringLiteral("print-list"), library, QStringLiteral("-o"),
                       tmp.nativePath(QStringLiteral("liste.pdf"))}),
              0);
    EXPECT_TRUE(tmp.read(QStringLiteral("liste.pdf")).startsWith("%PDF"));

    // Without -o, and without a template anywhere above the library: told, nothing written.
    QByteArray err;
    EXPECT_EQ(qortool({QStringLiteral("print-list"), library}, nullptr, &err), 1);
    EXPECT_TRUE(err.contains("usage: print-list"));
    // The same library that printed above, so that the missing template is the only difference.
    tmp.write(QStringLiteral("lose/tiere.asc"), tmp.read(QStringLiteral("kurs/Vokabeln/Tiere/tiere.asc")));
    EXPECT_EQ(qortool({QStringLiteral("print-cards"), tmp.nativePath(QStringLiteral("lose/tiere.asc")),
                       QStringLiteral("-o"), tmp.nativePath(QStringLiteral("lose.pdf"))},
                      nullptr, &err),
              1);
    EXPECT_TRUE(err.contains("no card template"));
    EXPECT_FALSE(tmp.exists(QStringLiteral("lose.pdf")));
}

TEST(Qortool, PrintsNothingOfALibraryThatIsMissingUnreadableOrEmpty)
{
    qor::test::TempFolder tmp;
    // A template is in place, so print-cards has nothing but the library to complain of.
    tmp.write(QStringLiteral("kurs/editor/Karteikarten.txt"), "CW=85\r\nCH=54\r\nID=w\r\nTEXT=$VOKABEL\r\n");
    tmp.write(QStringLiteral("kurs/Vokabeln/leer.asc"), "");
    tmp.write(QStringLiteral("kurs/Vokabeln/kommentar.asc"), "// nur ein Kommentar\r\n");
    // The same entry as a good one, but with an "x" in the eighth line, where a number belongs.
    tmp.write(QStringLiteral("kurs/Vokabeln/kaputt.asc"),
              "chat\r\nKatze\r\n\r\n\r\n0\r\n\r\n0\r\nx\r\n0\r\n1\r\n");
    // A folder where the library should be: there, but not to be read as a file.
    tmp.makeFolder(QStringLiteral("kurs/Vokabeln/ordner.asc"));
    struct Case
    {
        const char *name;
        const char *library;
        const char *reason; // in the message, after the library's name
    } cases[] = {
        {"missing", "fehlt.asc", "kann nicht gelesen werden"},
        {"a folder, not a file", "ordner.asc", "kann nicht gelesen werden"},
        {"damaged", "kaputt.asc", "beschädigt"},
        {"empty", "leer.asc", "enthält keine Vokabeln"},
        {"comments only", "kommentar.asc", "enthält keine Vokabeln"},
    };
    for (const Case &c : cases) {
        const QString library =
            tmp.nativePath(QStringLiteral("kurs/Vokabeln/") + QString::fromLatin1(c.library));
        for (const char *command : {"print-cards", "print-list"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + command);
            QByteArray out, err;
            EXPECT_EQ(qortool({QString::fromLatin1(command), library, QStringLiteral("-o"),
                               tmp.nativePath(QStringLiteral("aus.pdf"))},
                              &out, &err),
                      1);
            const QString message = QString::fromUtf8(err);
            EXPECT_TRUE(message.contains(library)) << "names the file: " << message.toStdString();
            // The reasons hold umlauts and are read as UTF-8; the command and file names are plain
            // ASCII, for which Latin-1 does.
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
            EXPECT_TRUE(out.isEmpty()) << "no output named: " << out.toStdString();
            EXPECT_FALSE(tmp.exists(QStringLiteral("aus.pdf")));
            // print-cards writes two files, so the backs are looked for as well.
            EXPECT_FALSE(tmp.exists(QStringLiteral("aus-rueckseiten.pdf")));
        }
    }
}
