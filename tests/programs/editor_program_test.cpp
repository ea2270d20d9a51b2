// The editor run as people run it, from a copy of the program in a course folder of its own: a start
// that passes its checks shows the main window and writes the window's values when it closes; a start
// from an incomplete installation says so and ends without a window.
#include "platform/registry.h"
#include "platform/zlibstream.h"
#include "tests/programs/program_run.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

void installCourse(const qor::test::TempFolder &tmp)
{
    tmp.write(QStringLiteral("prog/hqor/main.htx"), qor::zlib::deflate("Bonjour"));
    tmp.makeFolder(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz"));
    const QByteArray entry("mot\0"
                           "1\0Wort\0",
                           11);
    tmp.write(QStringLiteral("prog/f_d.qor"), qor::zlib::deflate(entry));
    tmp.write(QStringLiteral("prog/d_f.qor"), qor::zlib::deflate(entry));
}

void installEditor(const qor::test::TempFolder &tmp)
{
    qor::test::installProgram(tmp, QStringLiteral(QOREDIT_F_PATH), QStringLiteral("qoredit_f"));
}

qor::test::ProgramRun runEditor(const qor::test::TempFolder &tmp, const QStringList &arguments = {})
{
    return qor::test::runProgram(tmp, QStringLiteral("qoredit_f"), arguments);
}

} // namespace

TEST(EditorProgram, StartsShowsTheMainWindowAndKeepsItsValues)
{
    qor::test::TempFolder tmp;
    installEditor(tmp);
    installCourse(tmp);
    const qor::test::ProgramRun run = runEditor(tmp);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("[*qor]")))
        << "no message box: " << run.errors.toStdString();
    EXPECT_EQ(QImage(tmp.nativePath(QStringLiteral("shot.png"))).size(), QSize(640, 480));

    // Start-up made the recordings database; the window's destruction wrote its values for nobody.
    EXPECT_TRUE(tmp.exists(QStringLiteral("prog/F_wx.qor")));
    const QString settings = QString::fromUtf8(tmp.read(QStringLiteral("config/registry.reg")));
    EXPECT_TRUE(settings.contains(
        QStringLiteral(u"[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\Anonym\\Editor]\n")))
        << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("\"W\"=dword:00000280\n"))) << settings.toStdString();
    EXPECT_TRUE(settings.contains(QStringLiteral("\"Editor-Schema\"=\"default\"\n")))
        << settings.toStdString();
}

TEST(EditorProgram, AnIncompleteInstallationIsToldAndNothingStarts)
{
    qor::test::TempFolder tmp;
    installEditor(tmp);
    installCourse(tmp);
    ASSERT_TRUE(QFile::remove(tmp.nativePath(QStringLiteral("prog/hqor/main.htx"))));
    const qor::test::ProgramRun run = runEditor(tmp);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral(u") *qor französisch kann nicht gestartet werden!\n"
                                                   u"Die Installation ist unvollständig.\n")))
        << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(QStringLiteral("[*qor]")), 1) << "one message, then the end";
    EXPECT_FALSE(tmp.exists(QStringLiteral("config/registry.reg"))) << "no settings written";
    EXPECT_FALSE(tmp.exists(QStringLiteral("prog/F_wx.qor")));
}

TEST(EditorProgram, AMessageWhileTheWindowIsBuiltEndsTheHeadlessRun)
{
    // The last library is damaged: building the main window tells so in a message box. The
    // screenshot aid must end the run there rather than leave a box nobody answers.
    qor::test::TempFolder tmp;
    installEditor(tmp);
    installCourse(tmp);
    tmp.write(QStringLiteral("prog/kaputt.asc"), "mot\r\nWort\r\n\r\n\r\n0\r\n\r\n0\r\nkeine Zahl\r\n");
    QString library = tmp.path(QStringLiteral("prog\\kaputt.asc"));
    library.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    tmp.write(QStringLiteral("config/registry.reg"),
              QStringLiteral(u"Windows Registry Editor Version 5.00\n\n"
                             u"[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\Anonym\\Editor]\n"
                             u"\"LetzteBibliothek\"=\"%1\"\n")
                  .arg(library)
                  .toUtf8());
    const qor::test::ProgramRun run = runEditor(tmp);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("konnte nicht automatisch geladen werden!")))
        << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(QStringLiteral("[*qor]")), 1) << run.errors.toStdString();
    // It ended as if closed: the window's values were written.
    EXPECT_TRUE(tmp.read(QStringLiteral("config/registry.reg")).contains("\"Statusleiste\"="));
}

TEST(EditorProgram, TheDictionaryPanelShowsTheEntryForTheFirstWord)
{
    qor::test::TempFolder tmp;
    installEditor(tmp);
    installCourse(tmp);
    static const char entries[] = "ami\0"
                                  "1\0Freund\0mot\0"
                                  "1\0Wort\0";
    const QByteArray dictionary(entries, sizeof entries - 1);
    tmp.write(QStringLiteral("prog/f_d.qor"), qor::zlib::deflate(dictionary));
    tmp.write(QStringLiteral("prog/Vokabeln (F)/erste.asc"),
              "mot\r\nWort\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\n");
    // The library is the one the last run opened.
    tmp.makeFolder(QStringLiteral("config"));
    qor::Registry settings(tmp.nativePath(QStringLiteral("config/registry.reg")));
    settings.writeString(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym\\Editor"),
                         QStringLiteral("LetzteBibliothek"),
                         tmp.path(QStringLiteral(u"prog\\Vokabeln (F)\\erste.asc")));

    const qor::test::ProgramRun run = runEditor(tmp);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains(QStringLiteral("[*qor]")))
        << "no message box: " << run.errors.toStdString();
    const QString fields = QString::fromUtf8(tmp.read(QStringLiteral("shot.png.txt")));
    EXPECT_TRUE(fields.contains(QStringLiteral("eVokabel=mot\n"))) << fields.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("dbVokabel=mot\n"))) << fields.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("dbBedeutung=Wort\n"))) << fields.toStdString();
    EXPECT_TRUE(fields.contains(QStringLiteral("DBWortart=Nomen\n"))) << fields.toStdString();
}
