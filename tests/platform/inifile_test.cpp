/*
 * Pins down how IniFile looks up values, which bytes it writes back, and what it does with damaged
 * files and different encodings. A test puts raw bytes into a folder of its own, opens an IniFile
 * on the path and calls its read and write methods. Results are checked in the bytes on disk or
 * through a second IniFile, which shows that they are in the file and not just in the memory of
 * the first object. Where the user may be told of a problem, a ScriptedUi collects the messages,
 * so it is set up before the first read.
 */
#include "platform/inifile.h"
#include "tests/support/past_read_bounds.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_bytes.h"

#include <QFile>
#include <gtest/gtest.h>
#include <optional>

using namespace qor;

TEST(IniFile, ReadsValuesAsWindowsDoes)
{
    test::TempFolder tmp;
    // The literal is split after \xE7 because a hex escape takes in all hex digits that follow:
    // with the "a" of "ais" it would become \xE7a, too large for a char. The byte E7 is ç in
    // Windows-1252, the encoding of this file.
    tmp.write(QStringLiteral("qor.ini"), "; comment\r\n"
                                         "[*qor]\r\n"
                                         "Benutzer-Verzeichnis = Z:\\Benutzer\\ \r\n"
                                         "Schreibschutz=1\r\n"
                                         "[qor fran\xE7"
                                         "ais]\r\n"
                                         "Wave-Verzeichnis=\"Z:\\cd\\wave\\\"\r\n"
                                         "Multiple Choice/Eintippen=30\r\n"
                                         "Hex=$1F\r\n"
                                         "Hex2=0x20\r\n"
                                         "Neg=-5\r\n"
                                         "NoNumber=abc\r\n"
                                         "Semicolon=a;b\r\n"
                                         "Equals=a=b\r\n"
                                         "[*QOR]\r\n"
                                         "Schreibschutz=0\r\n");
    IniFile ini(tmp.path(QStringLiteral("QOR.INI")));
    // Each lookup passes "dflt" as its default, so that answer means "not found", as opposed to a
    // value that is there but empty. The quoted path loses its quotes but keeps the backslash
    // before the closing one, which is not taken as an escape.
    struct Case
    {
        const char *name;
        QString section;
        QString key;
        QString value;
    } cases[] = {
        {"trimmed", QStringLiteral("*qor"), QStringLiteral("Benutzer-Verzeichnis"),
         QStringLiteral("Z:\\Benutzer\\")},
        {"first section of two wins", QStringLiteral("*QOR"), QStringLiteral("schreibschutz"),
         QStringLiteral("1")},
        {"quotes removed", QStringLiteral("QOR FRANÇAIS"), QStringLiteral("Wave-Verzeichnis"),
         QStringLiteral("Z:\\cd\\wave\\")},
        {"slash and blank in key", QStringLiteral("qor français"),
         QStringLiteral("multiple choice/eintippen"), QStringLiteral("30")},
        {"semicolon inside value", QStringLiteral("qor français"), QStringLiteral("Semicolon"),
         QStringLiteral("a;b")},
        {"equals inside value", QStringLiteral("qor français"), QStringLiteral("Equals"),
         QStringLiteral("a=b")},
        {"missing key", QStringLiteral("*qor"), QStringLiteral("Register"), QStringLiteral("dflt")},
        {"missing section", QStringLiteral("none"), QStringLiteral("x"), QStringLiteral("dflt")},
        {"comment is no key", QStringLiteral("*qor"), QStringLiteral("; comment"), QStringLiteral("dflt")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("dflt")), c.value);
    }
    const QString s = QStringLiteral("qor français");
    // Both the Pascal form $1F, 1 * 16 + 15 = 31, and the C form 0x20 = 32 are numbers. Text that
    // is no number, such as "abc", gives the default that was passed in, here 9.
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex2"), 0), 32);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Neg"), 0), -5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("NoNumber"), 9), 9);
    EXPECT_TRUE(ini.readBool(QStringLiteral("*qor"), QStringLiteral("Schreibschutz"), false));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("*Qor"), QStringLiteral("SCHREIBSCHUTZ")));
    // Keys come in the order and spelling of the file. The comment line is not among them, and the
    // second section of the same name adds nothing.
    EXPECT_EQ(ini.keys(QStringLiteral("*qor")), (QStringList{"Benutzer-Verzeichnis", "Schreibschutz"}));
}

TEST(IniFile, WritesThroughKeepingOtherLines)
{
    test::TempFolder tmp;
    tmp.write(QStringLiteral("qor.ini"), "; Kopf\r\n"
                                         "[*qor]\r\n"
                                         "Schreibschutz=1\r\n"
                                         "\r\n"
                                         "[qor fran\xE7"
                                         "ais]\r\n"
                                         "Register=1\r\n");
    IniFile ini(tmp.path(QStringLiteral("qor.ini")));
    // Section and key are found regardless of case, but the line keeps the spelling it has in the
    // file: "Register=0", not "register=0".
    EXPECT_TRUE(ini.writeInteger(QStringLiteral("QOR FRANÇAIS"), QStringLiteral("register"), 0));
    // A new key goes behind the last entry of its section and before the blank line, so the gap
    // between the sections stays where it was.
    EXPECT_TRUE(ini.writeString(QStringLiteral("*qor"), QStringLiteral("Benutzer-Verzeichnis"),
                                QStringLiteral("Z:\\B\\")));
    // A section that does not exist yet is added at the end. The file is in Windows-1252, so ä and
    // € are written as the single bytes E4 and 80.
    EXPECT_TRUE(ini.writeString(QStringLiteral("Neu"), QStringLiteral("Wert"), QStringLiteral("ä€")));
    EXPECT_EQ(tmp.read(QStringLiteral("qor.ini")), QByteArray("; Kopf\r\n"
                                                              "[*qor]\r\n"
                                                              "Schreibschutz=1\r\n"
                                                              "Benutzer-Verzeichnis=Z:\\B\\\r\n"
                                                              "\r\n"
                                                              "[qor fran\xE7"
                                                              "ais]\r\n"
                                                              "Register=0\r\n"
                                                              "[Neu]\r\n"
                                                              "Wert=\xE4\x80\r\n"));
    EXPECT_TRUE(ini.deleteKey(QStringLiteral("*qor"), QStringLiteral("schreibschutz")));
    EXPECT_TRUE(ini.eraseSection(QStringLiteral("neu")));
    // A new object reads the file afresh, which proves that both deletions reached the disk.
    EXPECT_EQ(IniFile(tmp.path(QStringLiteral("qor.ini"))).sections(), (QStringList{"*qor", "qor français"}));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("*qor"), QStringLiteral("Schreibschutz")));
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnWrite)
{
    test::TempFolder tmp;
    IniFile ini(tmp.path(QStringLiteral("prefs.ini")));
    // A missing file is no error for a reader: it counts as empty, and the default comes back.
    EXPECT_EQ(ini.readInteger(QStringLiteral("*qor"), QStringLiteral("Modus"), 4), 4);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("*qor")));
    EXPECT_TRUE(ini.writeBool(QStringLiteral("*qor"), QStringLiteral("Deutsch"), true));
    // true is stored as 1, which readBool accepts. The section header is written first, as the new
    // file has none.
    EXPECT_EQ(tmp.read(QStringLiteral("prefs.ini")), QByteArray("[*qor]\r\nDeutsch=1\r\n"));
}

TEST(IniFile, SeesChangesOfAnotherWriterAndReportsFailedWrites)
{
    test::TempFolder tmp;
    IniFile a(tmp.path(QStringLiteral("qor.ini")));
    IniFile b(tmp.path(QStringLiteral("qor.ini")));
    // This read lets a see that there is no file. The read after b's write has to notice that one
    // has appeared, although a was not opened again.
    EXPECT_EQ(a.readString(QStringLiteral("s"), QStringLiteral("k")), QString());
    b.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(a.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));

    IniFile nowhere(tmp.path(QStringLiteral("missing\\folder\\qor.ini")));
    // A failed write is told by the return value and not by an exception, so callers have to check
    // it.
    EXPECT_FALSE(nowhere.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    // The rejected value must not be readable from memory either, or the program would work with a
    // setting that is gone at the next start.
    EXPECT_EQ(nowhere.readString(QStringLiteral("s"), QStringLiteral("k")), QString())
        << "memory follows the file";
}

// A file that cannot be a settings file is told, set aside under a name of its own so that nothing
// of it is lost, and read as empty; the next write starts a new file. An empty file has nothing to
// keep and is only told.
TEST(IniFile, ADamagedFileIsToldSetAsideAndReadAsEmpty)
{
    const QByteArray good = "[s]\r\nk=v\r\n";
    struct Case
    {
        const char *name;
        QByteArray bytes;
        qint64 size;    // grown to this size with zeros; 0: as it stands
        QString reason; // what the message says; empty: a bound's message
        bool keptAside;
    };
    // Positions in the messages count bytes from 1: the good lines are 10 bytes long, so the first
    // zero stands at 11. Lengths are given explicitly where the bytes contain a zero, which would
    // end a C string. The UTF-16 row has 7 bytes, an odd number, so its last character is only
    // half there. A file of mere line ends is called empty too, but it has bytes to keep and is
    // set aside.
    QList<Case> cases = {
        {"empty", QByteArray(), 0, QStringLiteral("Sie ist leer."), false},
        {"only line ends", "\r\n\r\n", 0, QStringLiteral("Sie ist leer."), true},
        {"random bytes", QByteArray("\x8f\x02[s]\xff\x00k=\x1b\x7f", 11), 0,
         QStringLiteral(
             "Sie enthält Steuerzeichen (das erste an Stelle 2), wie sie in keiner Textdatei stehen."),
         true},
        {"a block of zeros amid good lines", good + QByteArray(512, '\0') + "x=1\r\n", 0,
         QStringLiteral("Sie enthält Steuerzeichen (das erste an Stelle 11), wie sie in keiner Textdatei "
                        "stehen."),
         true},
        {"UTF-16 cut in the middle of a character", QByteArray("\xFF\xFE[\0s\0]", 7), 0,
         QStringLiteral("Sie ist kein lesbarer Text."), true},
    };
    // These rows come with no reason, because the text depends on the bound that was passed. For
    // them the checks rest on the file's name, the hint at the default settings and the copy set
    // aside.
    for (const test::PastReadBound &b : test::pastReadBounds(good, "x="))
        cases.append({b.name, b.bytes, b.size, QString(), true});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        tmp.write(QStringLiteral("qor.ini"), c.bytes);
        // Growing the file on disk saves building a byte array of that size in memory; the added
        // part reads as zeros.
        if (c.size)
            QFile(tmp.nativePath(QStringLiteral("qor.ini"))).resize(c.size);
        const QString native = tmp.nativePath(QStringLiteral("qor.ini"));
        IniFile ini(tmp.path(QStringLiteral("qor.ini")));
        EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
                  QStringLiteral("-"));
        // Asserted, since the next line takes the first message and would reach past the end of an
        // empty list.
        ASSERT_EQ(ui.messages().size(), 1);
        const QString message = ui.messages()[0].text;
        // Without a reason, the message's own text up to the first carriage return is used, so the
        // comparison below then only demands that such a line end follows.
        const QString problem =
            c.reason.isEmpty() ? message.section(u'\r', 0, 0)
                               : QStringLiteral(u"Die Datei „%1“ ist beschädigt: %2").arg(native, c.reason);
        EXPECT_TRUE(message.startsWith(problem + u'\r')) << message.toStdString();
        EXPECT_TRUE(message.contains(native)) << "the file is named";
        EXPECT_TRUE(message.contains(QStringLiteral("Standardeinstellungen")));
        if (c.keptAside) {
            EXPECT_TRUE(message.contains(QStringLiteral(u"„qor.ini.defekt“"))) << message.toStdString();
            EXPECT_FALSE(tmp.exists(QStringLiteral("qor.ini")));
            QFile aside(tmp.nativePath(QStringLiteral("qor.ini.defekt")));
            EXPECT_EQ(aside.size(), c.size ? c.size : c.bytes.size()) << "kept as it was";
        }
        // A second object on the same path has to stay silent, so "told once" goes by the file and
        // not by the object.
        IniFile again(tmp.path(QStringLiteral("qor.ini")));
        again.readString(QStringLiteral("s"), QStringLiteral("k"));
        EXPECT_EQ(ui.messages().size(), 1) << "told once";
        // Written through the object that met the damaged file. It must start from nothing: were
        // "k=v" or other remains still in its memory, they would turn up in the new file.
        EXPECT_TRUE(ini.writeString(QStringLiteral("s"), QStringLiteral("neu"), QStringLiteral("1")));
        EXPECT_EQ(tmp.read(QStringLiteral("qor.ini")), QByteArray("[s]\r\nneu=1\r\n")) << "a new file";
        if (c.keptAside) {
            // Checked again after the write, which must leave the copy alone.
            EXPECT_EQ(QFile(tmp.nativePath(QStringLiteral("qor.ini.defekt"))).size(),
                      c.size ? c.size : c.bytes.size());
        }
    }
}

// Where the damaged file cannot be set aside, it stays as it is and is never written over.
TEST(IniFile, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver)
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    // The control character 01 is enough to make the file count as damaged.
    const QByteArray garbled("[s]\r\nk=\x01\r\n");
    tmp.write(QStringLiteral("qor.ini"), garbled);
    tmp.write(QStringLiteral("qor.ini.defekt"), "alt");
    // The plain name and the numbers 2 to 100 make 100 names, all taken now, so no free one is
    // left for setting the file aside. The copies already there must not be replaced to make room.
    for (int n = 2; n <= 100; ++n)
        tmp.write(QStringLiteral("qor.ini.defekt-%1").arg(n), "alt");
    IniFile ini(tmp.path(QStringLiteral("qor.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
              QStringLiteral("-"));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].text.contains(QStringLiteral("kann nicht beiseitegelegt werden")));
    // The object treats the file as empty, so a write would replace contents that exist nowhere
    // else. It has to fail for as long as the damaged file is in place.
    EXPECT_FALSE(ini.writeString(QStringLiteral("s"), QStringLiteral("neu"), QStringLiteral("1")));
    EXPECT_TRUE(ini.lastError().contains(tmp.nativePath(QStringLiteral("qor.ini"))));
    EXPECT_EQ(tmp.read(QStringLiteral("qor.ini")), garbled);
}

// What people and older programs save is read, and written back in the encoding it came in.
TEST(IniFile, OddButSoundFilesAreReadAndKeepTheirEncoding)
{
    const QString text = QStringLiteral(u"[qor französisch]\r\nWave-Verzeichnis=wave\\\r\n");
    // The rows hold the same section, key and value in different bytes. Without a mark the bytes
    // themselves decide: C3 B6 is ö in UTF-8, while F6 before an "s" is not valid there and is
    // read as Windows-1252. The 1A at the end of the last row is the old DOS end-of-file mark, a
    // control character that does not make the file damaged.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QByteArray start; // of the file written back
    } cases[] = {
        {"Windows-1252", "[qor franz\xF6sisch]\r\nWave-Verzeichnis=wave\\\r\n", "[qor franz\xF6sisch]"},
        {"UTF-8 from a Linux editor", text.toUtf8(), "[qor franz\xC3\xB6sisch]"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text.toUtf8(), "\xEF\xBB\xBF[qor franz\xC3\xB6sisch]"},
        {"UTF-16 little-endian", test::utf16WithMark(text), test::utf16WithMark(QStringLiteral(u"[qor"))},
        {"UTF-16 big-endian", test::utf16WithMark(text, false),
         test::utf16WithMark(QStringLiteral(u"[qor"), false)},
        {"no final line end, line feeds only", "[qor franz\xF6sisch]\nWave-Verzeichnis=wave\\", "[qor"},
        {"an end-of-file mark and notes",
         "Notiz ohne Gleichheitszeichen\r\n[qor franz\xF6sisch]\r\n"
         "\tWave-Verzeichnis = wave\\\r\n\x1A",
         "Notiz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        tmp.write(QStringLiteral("qor.ini"), c.bytes);
        IniFile ini(tmp.path(QStringLiteral("qor.ini")));
        EXPECT_EQ(ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")),
                  QStringLiteral("wave\\"));
        // The section *qor is in none of the files, so it has to be added, and the file is written
        // back with the old lines in it.
        EXPECT_TRUE(
            ini.writeString(QStringLiteral("*qor"), QStringLiteral("Schreibschutz"), QStringLiteral("0")));
        // No message means that no row was taken for a damaged file.
        EXPECT_TRUE(ui.messages().isEmpty());
        EXPECT_TRUE(tmp.read(QStringLiteral("qor.ini")).startsWith(c.start));
        IniFile again(tmp.path(QStringLiteral("qor.ini")));
        // The new object has to work out the encoding from the bytes written back, and finds the
        // section only if ö survived. In the row without a final line end, the value also shows
        // that the added section did not run into the last line.
        EXPECT_EQ(again.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")),
                  QStringLiteral("wave\\"));
        EXPECT_EQ(again.readString(QStringLiteral("*qor"), QStringLiteral("Schreibschutz")),
                  QStringLiteral("0"));
    }
}

// A value the file's encoding cannot hold turns the file into UTF-8 with its mark instead of into
// "?"; a file that can hold it keeps its encoding.
TEST(IniFile, AValueTheEncodingCannotHoldMakesTheFileUtf8WithItsMark)
{
    const QString text = QStringLiteral(u"[qor französisch]\r\nWave-Verzeichnis=wave\\\r\n");
    // Windows-1252 has no ł, so this path forces a decision about the encoding; the ü of the other
    // path is in it, as the byte FC.
    const QString polish = QStringLiteral(u"Z:\\home\\łukasz\\kurs\\");
    // The first three rows have to change to UTF-8 with its mark or begin with it, the last three
    // must stay as they are. UTF-8 without a mark can hold ł already and therefore gets no mark
    // added.
    struct Case
    {
        const char *name;
        std::optional<QByteArray> bytes; // nothing: no file yet
        QString value;
        QByteArray start; // of the file written back
    } cases[] = {
        {"ASCII", QByteArray("[qor]\r\nWave-Verzeichnis=wave\\\r\n"), polish, "\xEF\xBB\xBF[qor]"},
        {"Windows-1252", "[qor franz\xF6sisch]\r\nWave-Verzeichnis=wave\\\r\n", polish,
         "\xEF\xBB\xBF[qor franz\xC3\xB6sisch]"},
        {"a new file", std::nullopt, polish, "\xEF\xBB\xBF[Pfade]"},
        {"a value Windows-1252 holds", "[qor franz\xF6sisch]\r\nWave-Verzeichnis=wave\\\r\n",
         QStringLiteral(u"Z:\\home\\jürgen\\kurs\\"), "[qor franz\xF6sisch]"},
        {"UTF-8 without its mark holds it", text.toUtf8(), polish, "[qor franz\xC3\xB6sisch]"},
        {"UTF-16 holds it", test::utf16WithMark(text), polish, test::utf16WithMark(QStringLiteral(u"[qor"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        test::ScriptedUi ui;
        if (c.bytes)
            tmp.write(QStringLiteral("qor.ini"), *c.bytes);
        IniFile ini(tmp.path(QStringLiteral("qor.ini")));
        EXPECT_TRUE(ini.writeString(QStringLiteral("Pfade"), QStringLiteral("Eigene Waves"), c.value));
        // On failure the first 20 bytes are shown in hex, since a mark at the start would be
        // invisible as text.
        EXPECT_TRUE(tmp.read(QStringLiteral("qor.ini")).startsWith(c.start))
            << tmp.read(QStringLiteral("qor.ini")).left(20).toHex().toStdString();
        IniFile again(tmp.path(QStringLiteral("qor.ini")));
        EXPECT_EQ(again.readString(QStringLiteral("Pfade"), QStringLiteral("Eigene Waves")), c.value);
        if (c.bytes) {
            // The old section is named differently from row to row, so it is taken as the first
            // one in the file; Pfade was added behind it. Its value has to survive the change of
            // encoding. A new file has no such section and is left out.
            const QStringList sections = again.sections();
            EXPECT_EQ(again.readString(sections.first(), QStringLiteral("Wave-Verzeichnis")),
                      QStringLiteral("wave\\"));
        }
        // Once UTF-8 with its mark, it stays so for the next value too.
        EXPECT_TRUE(again.writeString(QStringLiteral("Pfade"), QStringLiteral("Ziel"), QStringLiteral("x")));
        // For the files that kept their encoding, this also shows that a plain value gives no
        // cause to change it.
        EXPECT_TRUE(tmp.read(QStringLiteral("qor.ini")).startsWith(c.start));
        EXPECT_TRUE(ui.messages().isEmpty());
    }
}
