// The editor's start-up over a course folder and its shutdown: what refuses a start, which global
// objects a start leaves behind, and that the shutdown saves what they hold and frees them all even
// when one step fails.
#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/res.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "editor/xwb.h"
#include "engine/baserec.h"
#include "engine/sampleplayer.h"
#include "platform/files.h"
#include "platform/inifile.h"
#include "tests/editor/editor_fixture.h"
#include "trainer/common/userbase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace qor;
using namespace qor::test;

namespace {

// A user without a password, so that the log-in asks nothing.
void installUser(const EditorFixture &f, const char *name)
{
    // Entries in the user file end with NUL. The zeros are appended as single characters because a
    // C string would stop at the first one. Nothing follows the colon after the name, which leaves
    // the password empty.
    const QByteArray user(name);
    QByteArray file = user + ":";
    file.append('\0');
    file.append("!01:00:00");
    file.append('\0');
    // A single arg() call replaces each %1, so Bob gives prog/Benutzer/Bob/Bob_F.qob. The content
    // is stored deflated.
    f.tmp.write(QStringLiteral("prog/Benutzer/%1/%1_F.qob").arg(QString::fromLatin1(user)),
                zlib::deflate(file));
}

bool globalsAllFree()
{
    // The pointers themselves are tested, so the shutdown has to set them to null and not merely
    // delete the objects. Res is not included and is checked separately.
    return !Bibliothek && !Database && !UserBase && !WaveBase && !WaveBase2 && !SamplePlayer &&
           !EditorRecorder;
}

} // namespace

TEST(EditorStartProgram, AnIncompleteInstallationIsToldAndNothingIsCreated)
{
    struct Case
    {
        const char *name;
        const char *removed; // below the fixture root; nullptr: nothing installed at all
    };
    const Case cases[] = {
        {"no course at all", nullptr},
        {"without hqor\\main.htx", "prog/hqor/main.htx"},
        {"without Vokabeln (F)\\Grundwortschatz\\", "prog/Vokabeln (F)/Grundwortschatz"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        // A null entry leaves the bare fixture without a course; the others install a full course
        // and take away one part.
        if (c.removed) {
            f.installCourse();
            const QString removed = f.tmp.nativePath(QString::fromLatin1(c.removed));
            // QFile::remove deletes the file case and fails on a folder, and only then does the
            // recursive removal run, so one line serves both kinds of entry.
            ASSERT_TRUE(QFile::remove(removed) || QDir(removed).removeRecursively());
        }
        EXPECT_FALSE(f.start());
        ASSERT_EQ(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text,
                  QStringLiteral(
                      u"*qor französisch kann nicht gestartet werden!\nDie Installation ist unvollständig."));
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        EXPECT_TRUE(globalsAllFree());
        // A successful start saves a new recordings database at once, so a missing F_wx.qor shows
        // that the check comes before that step.
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/F_wx.qor"))) << "nothing written";
    }
}

TEST(EditorStartProgram, CreatesTheGlobalsWithNobodyLoggedIn)
{
    struct Case
    {
        const char *name;
        // The kept flags tell whether SkDir and SxDir stay set after the start. The number of
        // recordings follows from the lists: with one recording in each list, two lists give 2,
        // one gives 1 and none gives 0.
        QStringList extra; // files and folders ("/" at the end) besides the course
        bool skKept, sxKept;
        int courseRecordings;
        int messages;
    };
    const Case cases[] = {
        {"the course alone", {}, false, false, 0, 0},
        {"script folders with their lists", {"prog/F_SK/F_sk.qor", "prog/F_SX/F_sx.qor"}, true, true, 2, 0},
        {"a script folder without its list is cleared",
         {"prog/F_SK/", "prog/F_SX/F_sx.qor"},
         false,
         true,
         1,
         0},
        {"a recordings database that cannot be made: told, start-up goes on",
         {"prog/F_wx.qor/"},
         false,
         false,
         0,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        f.installCourse();
        // In the last case the slash makes F_wx.qor a folder, which stands where the database file
        // has to go. Creating the file fails, yet the start must still succeed with one message.
        for (const QString &extra : c.extra) {
            if (extra.endsWith(u'/')) {
                f.tmp.makeFolder(extra);
            } else {
                // One recording per list, each of its own text: text, NUL, file, NUL.
                QByteArray pair = toCp1252(QFileInfo(extra).baseName());
                // The text is the base name of the list, F_sk or F_sx. Two lists with the same
                // text could not show both a count of 2 and no duplicates.
                pair.append('\0');
                pair.append("C:\\take.wav");
                pair.append('\0');
                f.tmp.write(extra, zlib::deflate(pair));
            }
        }
        ASSERT_TRUE(f.start()) << f.ui.messageTexts().join(u'\n').toStdString();
        ASSERT_EQ(f.ui.messages().size(), c.messages) << f.ui.messageTexts().join(u'\n').toStdString();
        if (c.messages) {
            EXPECT_EQ(f.ui.messages()[0].text,
                      QStringLiteral("Verzeichnis der Sprachaufnahmen konnte nicht erzeugt werden"));
            EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        } else {
            EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/F_wx.qor"))) << "a new database is saved at once";
        }

        EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral(u"qor französisch"));
        EXPECT_EQ(PageBaseDir, f.programDir());
        EXPECT_EQ(LibraryDir, f.libraryDir());
        // An empty folder variable is how the start marks a script folder it does not use, whether
        // the folder is absent or only its list is.
        EXPECT_EQ(SkDir.isEmpty(), !c.skKept);
        EXPECT_EQ(SxDir.isEmpty(), !c.sxKept);
        ASSERT_NE(Bibliothek, nullptr);
        EXPECT_EQ(Bibliothek->VocCount(true), 1) << "an empty library with its trailing entry";
        ASSERT_NE(Database, nullptr);
        EXPECT_EQ(Database->Entries[0].size(), 1u);
        EXPECT_EQ(Database->Entries[1].size(), 1u);
        EXPECT_EQ(Database->Direction, 0) << "direction 0 is loaded last";
        ASSERT_NE(UserBase, nullptr);
        EXPECT_FALSE(UserBase->IsLoggedIn());
        ASSERT_NE(WaveBase, nullptr);
        EXPECT_EQ(WaveBase->Duplicates, 0);
        ASSERT_NE(WaveBase2, nullptr);
        EXPECT_EQ(WaveBase2->Duplicates, 0);
        // Only WaveBase2 takes the recordings of the script folders; WaveBase belongs to the
        // database F_wx.qor.
        EXPECT_EQ(WaveBase2->Count(), c.courseRecordings);
        EXPECT_NE(SamplePlayer, nullptr);
        EXPECT_EQ(EditorRecorder, nullptr) << "the main window makes the recorder";
    }
}

TEST(EditorStartProgram, ReadsTheOwnRecordingsFolderOfTheAnonymousKey)
{
    EditorFixture f;
    f.installCourse();
    f.tmp.makeFolder(QStringLiteral("eigene"));
    // Nobody is logged in during the editor's start, so the setting comes from the key Anonym and
    // not from one named after a user.
    const QString anonymous = ProgramRegistryKey + QStringLiteral(u"\\Anonym");
    f.registry().writeString(anonymous, QStringLiteral("Eigene Waves"),
                             f.tmp.path(QStringLiteral("eigene\\take.wav")));
    ASSERT_TRUE(f.start());
    EXPECT_EQ(OwnWaveDir, f.tmp.path(QStringLiteral("eigene\\")));
}

TEST(EditorEndProgram, SavesLogsOffFreesEverythingAndEndsTheLoop)
{
    struct Case
    {
        const char *name;
        bool loggedIn;
        // 0 can stand for no question because IDYES and IDNO are both nonzero.
        int recordingsAnswer; // 0: the recordings database is not modified
        bool recordingsSaved;
    };
    const Case cases[] = {
        {"nobody logged in, nothing changed", false, 0, false},
        {"a user logged in: the user file is written, no log line", true, 0, false},
        {"changed recordings kept", false, IDYES, true},
        {"changed recordings given up", true, IDNO, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        f.installCourse();
        installUser(f, "Bob");
        // Both folders are missing, so the start replaces them with "-" in the variables. That
        // mark has to last until the shutdown, which then clears the two entries in qor.ini.
        f.tmp.write(QStringLiteral("prog/qor.ini"),
                    toCp1252(QStringLiteral(u"[qor französisch]\r\nAufnahmen Recht=Z:\\weg\\re\\\r\n"
                                            u"Aufnahmen Wirtschaft=Z:\\weg\\wi\\\r\n")));
        ASSERT_TRUE(f.start());
        ASSERT_EQ(RechtWaveDir, QStringLiteral("-"));
        ASSERT_EQ(WirtschaftWaveDir, QStringLiteral("-"));
        if (c.loggedIn) {
            UserBase->LogIn(QStringLiteral("Bob"), QString());
            ASSERT_TRUE(UserBase->IsLoggedIn()) << f.ui.messageTexts().join(u'\n').toStdString();
            // The word chat serves as a marker: it can be in the user file at the end only if the
            // log-off really wrote this result.
            UserBase->RecordResult(QStringLiteral("chat"), false, 0, 10, u'e');
        }
        // Read after the start, which has already created the database, so that a later difference
        // can come only from the shutdown.
        const QByteArray recordingsBefore = f.tmp.read(QStringLiteral("prog/F_wx.qor"));
        if (c.recordingsAnswer) {
            TXWave take;
            take.Text = QStringLiteral("chat");
            take.Datei = QStringLiteral(u"C:\\chat.wav");
            WaveBase->Items.append(take);
            // The item goes straight into the list, so the flag is set by hand; it is what makes
            // the shutdown ask.
            WaveBase->Modified = true;
            // The answer is queued before the messages are cleared below, so clear() may drop only
            // what was already shown.
            f.ui.answerMessage(c.recordingsAnswer);
        }
        // The recorder passes to the global pointer, and EndProgram has to free it. A start alone
        // leaves this pointer null, so without this line the release would go untested.
        EditorRecorder = new TBaseRec;
        // At the end the dictionary window goes first and frees the dictionary.
        delete new TXWb(*Database);
        f.ui.clear();

        EndProgram();
        EXPECT_TRUE(globalsAllFree());
        EXPECT_EQ(Res, nullptr);
        EXPECT_EQ(f.terminations, 1);
        EXPECT_TRUE(editorShutdownStarted());
        // The question, and after a save its report.
        EXPECT_EQ(f.ui.messages().size(), c.recordingsAnswer ? (c.recordingsSaved ? 2 : 1) : 0)
            << f.ui.messageTexts().join(u'\n').toStdString();
        if (c.recordingsAnswer) {
            EXPECT_TRUE(f.ui.messages()[0].text.startsWith(
                QStringLiteral(u"Die Datenbank für die Sprachaufnahmen wurde verändert.")));
        }
        // Both sides are truth values: the bytes must differ when the answer was yes, and stay
        // identical when it was no or when nothing was asked.
        EXPECT_EQ(f.tmp.read(QStringLiteral("prog/F_wx.qor")) != recordingsBefore, c.recordingsSaved);
        // The add-on recordings folders that were gone are cleared in qor.ini.
        IniFile ini(f.programDir() + QStringLiteral("qor.ini"));
        EXPECT_EQ(ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Aufnahmen Recht")),
                  QString());
        EXPECT_EQ(ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Aufnahmen Wirtschaft")),
                  QString());
        // The editor's log-off writes the user file anew, and nothing else of the user's.
        EXPECT_EQ(zlib::inflate(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"))).contains("chat"),
                  c.loggedIn);
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob/Bob_F_LOG.txt")));
        EXPECT_FALSE(f.registry().keyExists(ProgramRegistryKey + QStringLiteral(u"\\Bob")));

        // The globals are null by now, so a second run must neither touch them nor end the event
        // loop again.
        EndProgram(); // a second close runs nothing twice
        EXPECT_EQ(f.terminations, 1);
    }
}

TEST(EditorEndProgram, AFailedStepIsReportedAndTheLaterStepsStillRun)
{
    EditorFixture f;
    f.installCourse();
    installUser(f, "Bob");
    // One missing folder is enough to give the shutdown an entry to clear, and so a reason to
    // write qor.ini.
    f.tmp.write(QStringLiteral("prog/qor.ini"),
                toCp1252(QStringLiteral(u"[qor französisch]\r\nAufnahmen Recht=Z:\\weg\\re\\\r\n")));
    ASSERT_TRUE(f.start());
    UserBase->LogIn(QStringLiteral("Bob"), QString());
    ASSERT_TRUE(UserBase->IsLoggedIn());
    UserBase->RecordResult(QStringLiteral("chat"), false, 0, 10, u'e');
    // The file is locked only after the start and the log-in, so the failure falls in the shutdown
    // step that clears the folder entry.
    ASSERT_TRUE(files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), true));
    delete new TXWb(*Database);
    f.ui.clear();

    EndProgram();
    EXPECT_TRUE(globalsAllFree());
    // The user file is written after the step that fails, so finding the word here proves that the
    // shutdown went on.
    EXPECT_TRUE(zlib::inflate(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"))).contains("chat"))
        << "the user file is written after the failed step";
    EXPECT_EQ(f.terminations, 1);
    ASSERT_EQ(f.ui.messages().size(), 1);
    // Failures are gathered into one message, a heading followed by the names of the steps
    // concerned, and the start of the text is compared up to the first step.
    EXPECT_TRUE(f.ui.messages()[0].text.startsWith(QStringLiteral(
        "Beim Beenden ist nicht alles gespeichert worden:\r\rVerzeichnisse der Sprachaufnahmen")))
        << f.ui.messages()[0].text.toStdString();
    // The write protection is lifted again because Windows refuses to delete a read-only file, and
    // the fixture's folder is temporary.
    files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), false);
}
