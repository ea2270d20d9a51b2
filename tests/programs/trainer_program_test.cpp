// The trainer run as people run it, from a copy of the program in a course folder of its own: a start
// that passes its checks shows the main form and saves the user's data when the window closes; a
// start from an incomplete installation says so and ends without a window.
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/passwordhash.h"
#include "platform/zlibstream.h"
#include "tests/programs/program_run.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

void installCourse(const qor::test::TempFolder &tmp, bool withUser = true)
{
    tmp.write(QStringLiteral("prog/hqor/main.htx"), qor::zlib::deflate("Bonjour"));
    tmp.write(QStringLiteral("prog/hqor/bye.htx"), qor::zlib::deflate("Au revoir"));
    // The main form reads the verb file when it is created; the course's own is at hand.
    tmp.makeFolder(QStringLiteral("prog/Verben"));
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QOR_COURSE_DIR") + QStringLiteral("/Verben/FVerben.txt"),
                            tmp.nativePath(QStringLiteral("prog/Verben/FVerben.txt"))));
    tmp.makeFolder(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz"));
    // The music folder: without it the music player tells at every start that it is missing.
    tmp.makeFolder(QStringLiteral("prog/MP3"));
    const QByteArray entry("mot\0"
                           "1\0Wort\0",
                           11);
    tmp.write(QStringLiteral("prog/f_d.qor"), qor::zlib::deflate(entry));
    tmp.write(QStringLiteral("prog/d_f.qor"), qor::zlib::deflate(entry));
    // One user without a password is logged in at once, so no dialog waits for an answer.
    if (withUser)
        tmp.write(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"),
                  qor::zlib::deflate(QByteArray("Bob:\0!01:00:00\0", 15)));
}

void installProgram(const qor::test::TempFolder &tmp)
{
    qor::test::installProgram(tmp, QStringLiteral(QOR_F_PATH), QStringLiteral("qor_f"));
}

qor::test::ProgramRun runTrainer(const qor::test::TempFolder &tmp, const QStringList &arguments = {})
{
    return qor::test::runProgram(tmp, QStringLiteral("qor_f"), arguments);
}

} // namespace

TEST(TrainerProgram, StartsShowsTheMainFormAndSavesAtTheEnd)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        QSize window; // what the screenshot shows
        const char *windowMode;
    } cases[] = {
        {"window mode: the main form alone", {QStringLiteral("WINDOW")}, QSize(800, 572), "dword:00000001"},
        // The backdrop covers the offscreen platform's screen of 800 x 800.
        {"full screen: the main form over the backdrop", {}, QSize(800, 800), "dword:00000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qor::test::TempFolder tmp;
        installProgram(tmp);
        installCourse(tmp);
        const qor::test::ProgramRun run = runTrainer(tmp, c.arguments);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.contains(QStringLiteral("[*qor]")))
            << "no message box: " << run.errors.toStdString();
        EXPECT_EQ(QImage(tmp.nativePath(QStringLiteral("shot.png"))).size(), c.window);

        // What start-up and EndProgram wrote: the read-only switch, the new recordings database, the
        // user's file and session line, the user's window values.
        EXPECT_TRUE(tmp.read(QStringLiteral("prog/qor.ini")).contains("Schreibschutz=0\r\n"));
        EXPECT_TRUE(tmp.exists(QStringLiteral("prog/F_wx.qor")));
        EXPECT_EQ(tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F_LOG.txt")).count("\r\n"), 1);
        EXPECT_TRUE(
            qor::zlib::inflate(tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"))).startsWith("Bob:"));
        const QString settings = QString::fromUtf8(tmp.read(QStringLiteral("config/registry.reg")));
        const QString userKey =
            QStringLiteral(u"[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\Bob]\n"
                           u"\"Fenster-Modus\"=%1\n"
                           u"\"Hintergrund\"=dword:00808080\n")
                .arg(QLatin1String(c.windowMode));
        EXPECT_TRUE(settings.contains(userKey)) << settings.toStdString();
    }
}

TEST(TrainerProgram, SettingsOnAFullDiskStayAsTheyWereAndTheFailureIsTold)
{
    qor::test::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    qor::test::TempFolder tmp;
    installProgram(tmp);
    installCourse(tmp);
    // A store as a learner's looks after a few runs; this one tells the trainer to start in window
    // mode with another backdrop, so each run writes it.
    QByteArray store =
        QStringLiteral(u"Windows Registry Editor Version 5.00\n\n"
                       u"[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\Bob]\n"
                       u"\"Fenster-Modus\"=dword:00000000\n"
                       u"\"Hintergrund\"=dword:00123456\n\n"
                       u"[HKEY_CURRENT_USER\\Software\\qor\\qor französisch\\5\\Verzeichnisse]\n")
            .toUtf8();
    for (int i = 0; store.size() < 581; ++i)
        store += "\"Notiz" + QByteArray::number(i) + "\"=\"" + QByteArray(20, 'a' + char(i % 26)) + "\"\n";
    store.truncate(580);
    store += '\n';
    ASSERT_EQ(store.size(), 581);
    disk.write(QStringLiteral("registry.reg"), store);
    disk.fill();

    const qor::test::ProgramRun run =
        qor::test::runProgram(tmp, QStringLiteral("qor_f"), {QStringLiteral("WINDOW")}, disk.nativePath());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(disk.read(QStringLiteral("registry.reg")), store);
    const QString told =
        QStringLiteral(u"Die Datei %1 kann nicht geschrieben werden: Der Datenträger ist voll.")
            .arg(disk.nativePath(QStringLiteral("registry.reg")));
    // Told when a change is lost, and listed once more in the one report of what was not saved at
    // the end.
    const QString report = QStringLiteral("Beim Beenden ist nicht alles gespeichert worden:\n\n");
    EXPECT_EQ(run.errors.count(QStringLiteral("(flags 16, answer 1) ") + told), 1)
        << run.errors.toStdString();
    EXPECT_EQ(run.errors.count(report + told), 1) << run.errors.toStdString();
}

TEST(TrainerProgram, AnIncompleteInstallationIsToldAndNothingStarts)
{
    struct Case
    {
        const char *name;
        const char *removed;
    } cases[] = {
        {"without hqor\\main.htx", "prog/hqor/main.htx"},
        {"without Vokabeln (F)\\Grundwortschatz\\", "prog/Vokabeln (F)/Grundwortschatz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qor::test::TempFolder tmp;
        installProgram(tmp);
        installCourse(tmp);
        const QString removed = tmp.nativePath(QString::fromUtf8(c.removed));
        ASSERT_TRUE(QFile::remove(removed) || QDir(removed).removeRecursively());
        const qor::test::ProgramRun run = runTrainer(tmp, {QStringLiteral("window")});
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        const QRegularExpression message(
            QRegularExpression::escape(QStringLiteral("[*qor] (flags 16, answer ")) + QStringLiteral("\\d+") +
            QRegularExpression::escape(QStringLiteral(u") *qor französisch kann nicht gestartet werden!\n"
                                                      u"Die Installation ist unvollständig.\n")));
        EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
        EXPECT_EQ(run.errors.count(QStringLiteral("[*qor]")), 1) << "one message, then the end";
        EXPECT_FALSE(tmp.exists(QStringLiteral("config/registry.reg"))) << "no settings written";
        EXPECT_EQ(tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F_LOG.txt")), QByteArray())
            << "nobody logged in";
    }
}

// A kill after a finished round (a crash, a power cut) loses nothing of it. The course's pages play
// the learner: the first-log-in wizard names "Anna" with a password, the first page goes on to the
// vocabulary start page, which starts a round, and every task page answers itself until the
// evaluation shows.
TEST(TrainerProgram, AKillAfterARoundKeepsThePasswordAndTheRound)
{
    qor::test::TempFolder tmp;
    installProgram(tmp);
    installCourse(tmp, false);
    ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QOR_COURSE_DIR") +
                                QStringLiteral("/Vokabeln (F)/Grundwortschatz/Familie.asc"),
                            tmp.nativePath(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz/Familie.asc"))));
    const struct
    {
        const char *page;
        const char *markup;
    } pages[] = {
        {"login1.htx", "<DEFINE $name=\"Anna\"><BODY WAIT=\"50,§name\">Name"},
        {"login3.htx", "<DEFINE $password=\"geheim\"><BODY WAIT=\"50,§password\">Passwort"},
        {"main.htx", "<BODY WAIT=\"50,§vstart\">Bonjour"},
        {"vokabeln.htx", "<BODY WAIT=\"50,§goabfrage\">Vokabeln"},
        {"va_ein.htx", "<BODY WAIT=\"50,§vokabel-\">Eintippen"},
        {"va_kontext.htx", "<BODY WAIT=\"50,§vokabel-\">Kontext"},
        {"va_mch.htx", "<BODY WAIT=\"50,§vokabel+\">Auswahl"},
        {"va_richtig.htx", "<BODY WAIT=\"50,§vokabelweiter\">Richtig"},
        {"va_falsch1.htx", "<BODY WAIT=\"50,§vokabelweiter\">Falsch"},
        {"va_falsch2.htx", "<BODY WAIT=\"50,§vokabelweiter\">Falsch"},
        {"v_auswertung.htx", "Auswertung"},
    };
    for (const auto &p : pages)
        tmp.write(QStringLiteral("prog/hqor/") + QLatin1String(p.page),
                  qor::zlib::deflate(qor::toCp1252(QString::fromUtf8(p.markup))));

    // The user file's strings (identity, learning time, then key, scores and modes per record);
    // none while it is missing or not whole.
    auto saved = [&tmp]() -> QList<QByteArray> {
        const QString file = QStringLiteral("prog/Benutzer/Anna/Anna_F.qob");
        if (!tmp.exists(file))
            return {};
        try {
            QList<QByteArray> strings = qor::zlib::inflate(tmp.read(file)).split('\0');
            strings.removeLast(); // after the last NUL
            return strings;
        } catch (const qor::Error &) {
            return {};
        }
    };
    auto records = [](const QList<QByteArray> &strings) {
        return std::max<qsizetype>(0, strings.size() - 2) / 3;
    };
    QProcess trainer;
    qor::test::launchProgram(trainer, tmp, QStringLiteral("qor_f"), {QStringLiteral("window")});
    ASSERT_TRUE(trainer.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    while (records(saved()) == 0 && trainer.state() == QProcess::Running && waited.elapsed() < 60000)
        trainer.waitForFinished(100);
    const bool running = trainer.state() == QProcess::Running;
    trainer.kill();
    trainer.waitForFinished();
    const QString errors = QString::fromUtf8(trainer.readAllStandardError());
    ASSERT_TRUE(running) << "the trainer ended by itself: " << errors.toStdString();
    const QList<QByteArray> afterKill = saved();
    ASSERT_FALSE(afterKill.isEmpty()) << errors.toStdString();
    // The password is kept as its hash, the name first.
    ASSERT_TRUE(afterKill[0].startsWith("Anna:$argon2id$")) << afterKill[0].toStdString();
    EXPECT_TRUE(qor::password::verify(QString::fromLatin1(afterKill[0].mid(5)), QStringLiteral("geheim")));
    EXPECT_FALSE(afterKill[0].contains("geheim"));
    EXPECT_GT(records(afterKill), 0) << errors.toStdString();

    // The next start asks for the password (the screenshot aid cancels the prompt) and leaves the
    // file as it is.
    const qor::test::ProgramRun next = runTrainer(tmp, {QStringLiteral("window")});
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
    EXPECT_TRUE(
        next.errors.contains(QStringLiteral(u"Persönliche Daten für Anna konnten nicht geöffnet werden!")))
        << next.errors.toStdString();
    EXPECT_EQ(saved(), afterKill);
}
