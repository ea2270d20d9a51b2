#include "platform/inifile.h"
#include "tests/support/past_read_bounds.h"
#include "tests/support/temp_folder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace qor;

TEST(IniFile, ReadsValuesAsWindowsDoes)
{
    test::TempFolder tmp;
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
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex"), 0), 31);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Hex2"), 0), 32);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("Neg"), 0), -5);
    EXPECT_EQ(ini.readInteger(s, QStringLiteral("NoNumber"), 9), 9);
    EXPECT_TRUE(ini.readBool(QStringLiteral("*qor"), QStringLiteral("Schreibschutz"), false));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("*Qor"), QStringLiteral("SCHREIBSCHUTZ")));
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
    EXPECT_TRUE(ini.writeInteger(QStringLiteral("QOR FRANÇAIS"), QStringLiteral("register"), 0));
    EXPECT_TRUE(ini.writeString(QStringLiteral("*qor"), QStringLiteral("Benutzer-Verzeichnis"),
                                QStringLiteral("Z:\\B\\")));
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
    EXPECT_EQ(IniFile(tmp.path(QStringLiteral("qor.ini"))).sections(), (QStringList{"*qor", "qor français"}));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("*qor"), QStringLiteral("Schreibschutz")));
}

TEST(IniFile, MissingFileReadsEmptyAndIsCreatedOnWrite)
{
    test::TempFolder tmp;
    IniFile ini(tmp.path(QStringLiteral("prefs.ini")));
    EXPECT_EQ(ini.readInteger(QStringLiteral("*qor"), QStringLiteral("Modus"), 4), 4);
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("*qor")));
    EXPECT_TRUE(ini.writeBool(QStringLiteral("*qor"), QStringLiteral("Deutsch"), true));
    EXPECT_EQ(tmp.read(QStringLiteral("prefs.ini")), QByteArray("[*qor]\r\nDeutsch=1\r\n"));
}

TEST(IniFile, SeesChangesOfAnotherWriterAndReportsFailedWrites)
{
    test::TempFolder tmp;
    IniFile a(tmp.path(QStringLiteral("qor.ini")));
    IniFile b(tmp.path(QStringLiteral("qor.ini")));
    EXPECT_EQ(a.readString(QStringLiteral("s"), QStringLiteral("k")), QString());
    b.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(a.readString(QStringLiteral("s"), QStringLiteral("k")), QStringLiteral("v"));

    IniFile nowhere(tmp.path(QStringLiteral("missing\\folder\\qor.ini")));
    EXPECT_FALSE(nowhere.writeString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(nowhere.readString(QStringLiteral("s"), QStringLiteral("k")), QString())
        << "memory follows the file";
}

TEST(IniFile, AFilePastTheReadBoundsReadsEmptyAndIsNeverWrittenOver)
{
    const QByteArray good = "[s]\r\nk=v\r\n";
    for (const test::PastReadBound &c : test::pastReadBounds(good, "x=")) {
        SCOPED_TRACE(c.name);
        test::TempFolder tmp;
        c.writeTo(tmp, QStringLiteral("qor.ini"));
        QFile file(tmp.nativePath(QStringLiteral("qor.ini")));
        const qint64 size = file.size();
        IniFile ini(tmp.path(QStringLiteral("qor.ini")));
        EXPECT_EQ(ini.readString(QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("-")),
                  QStringLiteral("-"));
        EXPECT_FALSE(ini.writeString(QStringLiteral("s"), QStringLiteral("neu"), QStringLiteral("1")));
        EXPECT_EQ(ini.lastError(), c.message(ini.path()));
        EXPECT_EQ(file.size(), size) << "the file stays as it was";
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.read(good.size()), good);
    }
}
