/*
 * Drives the trainer through start-up, window switching and shutdown and checks the globals, files
 * and message boxes left behind. Start-up tests install a course in the temporary program folder
 * and call startProgramFrom(); tests that need the forms build them with Windows instead, without
 * going through start-up. Much of the state is global (Main, Backdrop, WindowMode, WaveBase and
 * others), so SettingsFixture is declared ahead of Windows or ScopedScreen: it resets the state
 * first and is destroyed last. EndProgram() can do its work once per fixture, since the shutdown
 * stays marked as started until the state is reset.
 */
#include "coursedata/xwavebase.h"
#include "engine/sampleplayer.h"
#include "engine/xpage.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/backdrop.h"
#include "trainer/common/shutdownsteps.h"
#include "trainer/main.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// Installs screen metrics for its lifetime.
class ScopedScreen
{
public:
    // The metrics apply to the whole process, so an object of this class has to exist before the
    // start-up call whose checks it should steer.
    ScopedScreen(int width, int height, int bits) { setScreenMetrics(ScreenMetrics{width, height, bits}); }
    ~ScopedScreen() { setScreenMetrics(std::nullopt); }
};

// The tests compare whole message texts, so the \r line breaks and the wording here must match the
// program's exactly.
const QString Tip = QStringLiteral(u"Tipp:\rAuflösung und Farbtiefe stellst du in den\r"
                                   u"Bildschirmeinstellungen deines Systems ein.");
const QString ColorMessage =
    QStringLiteral(u"Nicht genug Farben!\r\r"
                   u"*qor französisch benötigt mehr als 256 Farben bei einer Auflösung\r"
                   u"von (mindestens) 800 x 600 Pixel. Bitte stell die Farbtiefe\r"
                   u"auf High Color (16 Bit) oder True Color (24 bzw. 32 Bit) um.\r\r") +
    Tip;
const QString ResolutionMessage =
    QStringLiteral(u"Zu geringe Auflösung!\r\r"
                   u"*qor französisch benötigt eine Auflösung von 800 x 600 Pixel\r"
                   u"bei mehr als 256 Farben (High Color oder True Color).\r"
                   u"Bitte stell die Auflösung auf (mindestens) 800 x 600 Pixel um.\r\r") +
    Tip;
// This text breaks its line with \n, whereas the two screen messages use \r.
const QString InstallationMessage =
    QStringLiteral(u"*qor französisch kann nicht gestartet werden!\nDie Installation ist unvollständig.");

// The main form and the backdrop as the program block makes them.
struct Windows
{
    // The main form shows its first page and reads the verb file when it is made.
    explicit Windows(const SettingsFixture &f)
    {
        f.tmp.write(QStringLiteral("prog/hqor/main.htx"), zlib::deflate("Bonjour"));
        f.tmp.write(QStringLiteral("prog/hqor/bye.htx"), zlib::deflate("Au revoir"));
        f.tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
        // Start-up would set this folder; the form needs it to find its pages, so it is set before
        // the form is made.
        PageBaseDir = f.programDir();
        Main = new TMain;
        Backdrop = new TBackdrop;
        // The globals and the unique_ptrs point to the same objects. The program may delete a form
        // through its global or through its Qt parent, so a test has to release the pointer here
        // when that happens.
        main.reset(Main);
        backdrop.reset(Backdrop);
    }
    ~Windows()
    {
        // The backdrop may own the main form, or be gone already.
        backdrop.reset();
        // A null Main means that the form was deleted together with the backdrop, its parent. The
        // pointer is then only let go, since a reset would delete the form a second time.
        if (Main)
            main.reset();
        else
            (void)main.release();
        Main = nullptr;
        Backdrop = nullptr;
    }
    std::unique_ptr<TMain> main;
    std::unique_ptr<TBackdrop> backdrop;
};

} // namespace

TEST(StartProgram, GatesShowTheirMessageAndRefuse)
{
    struct Case
    {
        const char *name;
        int width, height, bits;
        const char *missing; // left out of the installed course
        QString message;     // empty: start-up passes
    };
    // The limits are tried one step below and exactly on the edge: 799 and 599 are refused, 800 x
    // 600 at 16 bits passes. The 640 x 480 case at 4 bits fails both checks and expects the colour
    // message, which fixes the order of the two.
    const Case cases[] = {
        {"8 bits", 1024, 768, 8, "", ColorMessage},
        {"4 bits on a small screen: the colours are told first", 640, 480, 4, "", ColorMessage},
        {"799 x 600", 799, 600, 16, "", ResolutionMessage},
        {"800 x 599", 800, 599, 32, "", ResolutionMessage},
        {"exactly 800 x 600 at 16 bits", 800, 600, 16, "", ""},
        {"missing hqor\\main.htx", 1024, 768, 32, "prog/hqor/main.htx", InstallationMessage},
        {"missing Grundwortschatz\\", 1024, 768, 32, "prog/Vokabeln (F)/Grundwortschatz",
         InstallationMessage},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        ScopedScreen screen(c.width, c.height, c.bits);
        f.installCourse();
        // An empty string means that nothing is taken away from the course.
        if (*c.missing) {
            const QString native = f.tmp.nativePath(QString::fromUtf8(c.missing));
            // QFile::remove() fails on a folder, so one table column serves for a file and a
            // folder alike.
            if (!QFile::remove(native))
                QDir(native).removeRecursively();
        }
        // No file qor_f is made in this test; start-up gets along with the path alone.
        const bool started = startProgramFrom(f.programDir() + QStringLiteral("qor_f"));
        // The message column is also the expected result: start-up succeeds exactly when no
        // message is listed.
        EXPECT_EQ(started, c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(f.ui.messages().size(), 0);
            EXPECT_EQ(PageBaseDir, f.programDir());
        } else {
            ASSERT_EQ(f.ui.messages().size(), 1);
            EXPECT_EQ(f.ui.messages()[0].text, c.message);
            EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
            EXPECT_EQ(f.ui.messages()[0].caption, QStringLiteral("*qor"));
        }
        // The fixture had set this folder beforehand, so the check says that a refused start
        // leaves it correct as well.
        EXPECT_EQ(ProgramDir, f.programDir());
    }
}

TEST(StartProgram, ScreenChecksComeBeforeAnySettingIsRead)
{
    SettingsFixture f;
    ScopedScreen screen(799, 600, 32);
    // With a complete course the width of 799 is the one thing that can refuse the start.
    // installCourse() writes no ini file, so one found afterwards would have come from start-up.
    f.installCourse();
    EXPECT_FALSE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/qor.ini"))) << "a refused start writes no settings";
}

TEST(StartProgram, KeepsScriptFoldersOnlyWithTheirRecordingsLists)
{
    SettingsFixture f;
    ScopedScreen screen(1024, 768, 32);
    f.installCourse();
    // An empty list is enough: what counts is that the file is there. F_SX gets the folder without
    // a list, and its setting must therefore end up empty.
    f.tmp.write(QStringLiteral("prog/F_SK/F_sk.qor"), zlib::deflate(QByteArray()));
    f.make(QStringLiteral("prog/F_SX/"));
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    EXPECT_EQ(SkDir, f.programDir() + QStringLiteral("F_SK\\"));
    EXPECT_EQ(SxDir, QString());
}

TEST(StartProgram, LoadsTheCourseRecordingsListOnlyWithARecordingsFolder)
{
    struct Case
    {
        const char *name;
        QString ini;
        int records; // in WaveBase2 from f_w.qor
        int messages;
    };
    // The list f_w.qor is present in all three cases, so the count of 0 in the first shows that it
    // was passed over, not that it was missing. In the last case the folder is reported as
    // missing, hence one message, and the list is loaded all the same.
    const Case cases[] = {
        {"no recordings folder", "", 0, 0},
        {"the course recordings folder", "[qor französisch]\nWave-Verzeichnis=<O>cd\\\n", 1, 0},
        // A configured add-on folder that was not found stays "-", which counts as set.
        {"a missing RECHT folder", "[qor französisch]\nAufnahmen Recht=<O>weg\\\n", 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        ScopedScreen screen(1024, 768, 32);
        f.installCourse();
        f.make(QStringLiteral("other/cd/QOR_F"));
        // The length is given because the data contains zero bytes: "chat" and its zero make 5,
        // the path and its zero 13, together 18. The two strings form one record.
        f.tmp.write(QStringLiteral("prog/f_w.qor"), zlib::deflate(QByteArray("chat\0XF:\\chat.mp3\0", 18)));
        if (!c.ini.isEmpty())
            f.writeIni(f.expand(c.ini));
        ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
        // The object must exist even when nothing was loaded into it; without the ASSERT the next
        // line would read through a null pointer.
        ASSERT_NE(WaveBase2, nullptr);
        EXPECT_EQ(WaveBase2->Count(), c.records);
        EXPECT_EQ(f.ui.messages().size(), c.messages);
    }
}

TEST(StartProgram, ARecordingsDatabaseThatCannotBeMadeIsToldAndStartUpGoesOn)
{
    SettingsFixture f;
    ScopedScreen screen(1024, 768, 32);
    f.installCourse();
    // The slash at the end makes make() create a folder, which takes the name the database file
    // needs.
    f.make(QStringLiteral("prog/F_wx.qor/")); // a folder where the new file would go
    EXPECT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    ASSERT_EQ(f.ui.messages().size(), 1);
    EXPECT_EQ(f.ui.messages()[0].text,
              QStringLiteral("Verzeichnis der Sprachaufnahmen konnte nicht erzeugt werden"));
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
    EXPECT_NE(SamplePlayer, nullptr) << "start-up went on to its end";
}

TEST(ParseCommandLine, WordsCountInAnyCase)
{
    struct Case
    {
        const char *name;
        QStringList arguments;
        bool windowMode, registerShortcuts;
    };
    const Case cases[] = {
        {"none", {}, false, false},
        {"window", {"window"}, true, false},
        {"WINDOW", {"WINDOW"}, true, false},
        {"Register", {"Register"}, false, true},
        {"both among others", {"x", "wInDoW", "REGISTER"}, true, true},
        {"a leading dash is another word", {"-window", "/register"}, false, false},
        {"only whole words", {"windows", "register2"}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Flags set by one case would otherwise still be set in the next, for instance after "both
        // among others".
        resetStartupState();
        ParseCommandLine(c.arguments);
        EXPECT_EQ(WindowMode, c.windowMode);
        EXPECT_EQ(RegisterShortcuts, c.registerShortcuts);
    }
    // No fixture is used here, so the flags have to be put back by hand for the tests that follow.
    resetStartupState();
}

TEST(ShutdownSteps, AFailingStepDoesNotStopTheLaterOnes)
{
    ScriptedUi ui;
    // The list of failed saves is shared by the whole process, and entries from an earlier test
    // would show up in this report.
    files::clearFailedSaves();
    ShutdownSteps steps;
    QStringList ran;
    // Each step notes its number before it throws, so the list proves that it was entered. Steps 1
    // and 3 throw different exception types, and neither may get out of run().
    steps.run(QStringLiteral("Eins"), [&] {
        ran << "1";
        throw FileError(QStringLiteral("Die Datei x kann nicht geschrieben werden."));
    });
    steps.run(QStringLiteral("Zwei"), [&] { ran << "2"; });
    steps.run(QStringLiteral("Drei"), [&] {
        ran << "3";
        throw std::runtime_error("kaputt");
    });
    steps.run(QStringLiteral("Vier"), [&] { ran << "4"; });
    EXPECT_EQ(ran, (QStringList{"1", "2", "3", "4"}));
    // The failures were only collected until now; this shows them in a single box, one line per
    // failed step, made of the step's name and the exception's text.
    steps.report();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Beim Beenden ist nicht alles gespeichert worden:\r\r"
                                                    "Eins: Die Datei x kann nicht geschrieben werden.\r"
                                                    "Drei: kaputt"));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
}

// A save that failed earlier and was not done again (a selection file, a highscore list) is lost
// as well: the report lists every file whose last save failed, each once, besides the failed steps.
TEST(ShutdownSteps, TheReportListsEveryFileWhoseLastSaveFailed)
{
    ScriptedUi ui;
    files::clearFailedSaves();
    test::TempFolder tmp;
    const QString full = QStringLiteral(u"Der Datenträger ist voll");
    // The exception is swallowed on purpose: the test is about the failure that stays on record
    // after the caller has gone on.
    auto save = [&](const QString &name) {
        try {
            files::writeAtomic(tmp.path(name), "x");
        } catch (const FileError &) {
        }
    };
    {
        // The fault lasts until the end of this block, so three saves fail inside it and the one
        // after it goes through.
        test::ScopedWriteFault fault(files::WriteStep::Write, ENOSPC);
        for (const char *name : {"F_Bibliotheken.txt", "highscore.txt", "qor_F.ini"})
            save(QString::fromLatin1(name));
    }
    save(QStringLiteral("highscore.txt")); // saved after all
    ShutdownSteps steps;
    // The same ini file already failed above. The step's text names it again, and the summary must
    // show it once, with the step's name in front.
    steps.run(QStringLiteral("Trainingseinstellungen"), [&] {
        throw FileError(QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2.")
                            .arg(tmp.nativePath(QStringLiteral("qor_F.ini")), full));
    });
    // Told twice with the same text to show that the summary keeps one copy.
    TellSaveFailure(QStringLiteral("Die Einstellungen sind nicht gespeichert."));
    TellSaveFailure(QStringLiteral("Die Einstellungen sind nicht gespeichert."));
    EXPECT_TRUE(ui.messages().isEmpty()) << "gathered for the report";
    // Failed steps come first, then the told failures, then the files still unsaved. Of the three
    // failed files highscore.txt was saved later and qor_F.ini is covered by the step, which
    // leaves F_Bibliotheken.txt.
    EXPECT_EQ(
        steps.summary(),
        (QStringList{QStringLiteral("Trainingseinstellungen: Die Datei %1 kann nicht geschrieben werden: %2.")
                         .arg(tmp.nativePath(QStringLiteral("qor_F.ini")), full),
                     QStringLiteral("Die Einstellungen sind nicht gespeichert."),
                     QStringLiteral("Die Datei %1 kann nicht geschrieben werden: %2.")
                         .arg(tmp.nativePath(QStringLiteral("F_Bibliotheken.txt")), full)}));
    // One failed save is still on record here and would otherwise turn up in the report of a later
    // test.
    files::clearFailedSaves();
}

TEST(EndProgram, EmptiesMissingAddOnFoldersAndFreesTheBackdrop)
{
    SettingsFixture f;
    f.writeIni(QStringLiteral(
        "[qor französisch]\nAufnahmen Recht=Z:\\weg\\re\\\nAufnahmen Wirtschaft=Z:\\weg\\wi\\\n"));
    // "-" marks a folder that is configured but was not found at start-up. Start-up does not run
    // here, so the marks are set by hand to match the ini file.
    RechtWaveDir = QStringLiteral("-");
    WirtschaftWaveDir = QStringLiteral("-");
    Windows w(f);
    // Makes the backdrop the parent of the main form. The shutdown must undo this, or the form
    // would be deleted along with the backdrop.
    SetWindowMode(false);
    ASSERT_TRUE(Backdrop->isVisible());
    EndProgram();
    // Qt treats a null and an empty string as equal, so this asks that no folder is left, not
    // whether the key itself is still there.
    EXPECT_EQ(f.ini().readString(QStringLiteral(u"qor französisch"), QStringLiteral("Aufnahmen Recht")),
              QString());
    EXPECT_EQ(f.ini().readString(QStringLiteral(u"qor französisch"), QStringLiteral("Aufnahmen Wirtschaft")),
              QString());
    // The global is cleared at once while the widget is still waiting to be deleted, which is why
    // the test gives up its own pointer at the end.
    EXPECT_EQ(Backdrop, nullptr);
    ASSERT_NE(Main, nullptr) << "the main form outlives its own close handler";
    // Without a parent the form no longer depends on the backdrop, so the test can delete it
    // itself.
    EXPECT_EQ(Main->parentWidget(), nullptr);
    EXPECT_EQ(f.ui.messages().size(), 0) << f.ui.messageTexts().join(u'\n').toStdString();
    EXPECT_TRUE(shutdownStarted());
    (void)w.backdrop.release(); // deleted later by the shutdown
}

TEST(EndProgram, AFailedSaveIsReportedAndTheLaterStepsStillRun)
{
    SettingsFixture f;
    f.writeIni(QStringLiteral("[qor französisch]\nAufnahmen Recht=Z:\\weg\\re\\\n"));
    // Emptying the missing folder's entry has to write this file, so the read-only flag makes that
    // step fail. The flag is set after writeIni(), which needs to write the file too.
    ASSERT_TRUE(files::setReadOnly(f.programDir() + QStringLiteral("qor.ini"), true));
    RechtWaveDir = QStringLiteral("-");
    Windows w(f);
    SetWindowMode(false);
    EndProgram();
    EXPECT_EQ(Backdrop, nullptr) << "the backdrop step ran after the failed one";
    ASSERT_EQ(f.ui.messages().size(), 1);
    // Just the beginning is compared, up to the name of the failed step; the reason after it is
    // left open.
    EXPECT_TRUE(f.ui.messages()[0].text.startsWith(QStringLiteral(
        "Beim Beenden ist nicht alles gespeichert worden:\r\rVerzeichnisse der Sprachaufnahmen")))
        << f.ui.messages()[0].text.toStdString();
    (void)w.backdrop.release();

    EndProgram(); // a second close runs nothing twice
    // The count is still 1 from the first close: the failed step was neither repeated nor reported
    // again.
    EXPECT_EQ(f.ui.messages().size(), 1);
}

// The learner's own recordings database reaches its file before it is freed, when it changed.
TEST(EndProgram, SavesTheOwnRecordingsWhenTheyChanged)
{
    struct Case
    {
        const char *name;
        bool modified;
        bool readOnlyMode;
        const char *file; // below the program folder
        bool saved;
        QString failure = {}; // the shutdown's message, empty: none
    };
    // Saving needs both a change and an installation that may be written. The last case points
    // into a folder "weg" that was not made, so the save fails and the message must name the
    // database.
    const Case cases[] = {
        {"changed: written", true, false, "F_wx.qor", true},
        {"unchanged: left alone", false, false, "F_wx.qor", false},
        {"read-only installation: left alone", true, true, "F_wx.qor", false},
        {"a file that cannot be written: told", true, false, "weg\\F_wx.qor", false,
         QStringLiteral(u"Beim Beenden ist nicht alles gespeichert worden:\r\rSprachaufnahmen: Die "
                        u"Datenbank für die Sprachaufnahmen konnte nicht gespeichert werden. Die Datei ")},
    };
    // Of the 16 bytes "alt" and its zero take 4, the path and its zero 12. None of the words added
    // below occurs in it, so old and new content cannot be confused.
    const QByteArray old("alt\0XU:\\alt.wav\0", 16);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        f.tmp.write(QStringLiteral("prog/F_wx.qor"), zlib::deflate(old, 1));
        ReadOnlyMode = c.readOnlyMode;
        WaveBase = new TXWaveBase;
        WaveBase->FileName = f.programDir() + QString::fromLatin1(c.file);
        // Added in the order moi, chat, while the saved file is expected to hold chat first: the
        // records are written in sorted order.
        WaveBase->Add(QStringLiteral("moi"), QStringLiteral("XU:\\moi.wav"));
        WaveBase->Add(QStringLiteral("chat"), QStringLiteral("XU:\\chat.wav"));
        // Set after the two Add() calls so that the case decides the flag, whatever the calls did
        // to it.
        WaveBase->Modified = c.modified;
        EndProgram();
        // Holds for the failed save as well: the database is freed in all four cases.
        EXPECT_EQ(WaveBase, nullptr);
        // Read from the usual place even when the case saves elsewhere, so a failed save must also
        // leave the old file as it was. The new content is 18 bytes for chat and 16 for moi, 34 in
        // all.
        EXPECT_EQ(zlib::inflate(f.tmp.read(QStringLiteral("prog/F_wx.qor"))),
                  c.saved ? QByteArray("chat\0XU:\\chat.wav\0moi\0XU:\\moi.wav\0", 34) : old);
        if (c.failure.isEmpty()) {
            EXPECT_TRUE(f.ui.messages().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();
        } else {
            ASSERT_EQ(f.ui.messages().size(), 1);
            EXPECT_TRUE(f.ui.messages()[0].text.startsWith(c.failure))
                << f.ui.messages()[0].text.toStdString();
        }
    }
}

TEST(EndProgram, TheFirstCloseShowsTheFarewellPageAndWithoutItEndsAtOnce)
{
    struct Case
    {
        const char *name;
        bool farewellPage;
        bool endedByFirstClose;
    } cases[] = {
        {"the farewell page comes first, the second close ends", true, false},
        // Otherwise the learner could never close the program.
        {"without the farewell page the first close ends", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        Windows w(f);
        // Windows has just written the farewell page, so it can be removed only after the forms
        // are made.
        if (!c.farewellPage)
            QFile::remove(f.tmp.nativePath(QStringLiteral("prog/hqor/bye.htx")));
        SetWindowMode(true);
        // Goes through the form's close handler, as the learner's click would, instead of calling
        // EndProgram() directly.
        Main->close();
        EXPECT_EQ(shutdownStarted(), c.endedByFirstClose);
        if (!c.endedByFirstClose) {
            // The first close was turned into a page change, so the form must still be alive to
            // take the second one.
            EXPECT_EQ(Main->XPage->XFile(), QStringLiteral("bye.htx"));
            Main->close();
            EXPECT_TRUE(shutdownStarted());
        }
        // The missing page costs one message but does not keep the program open.
        EXPECT_EQ(f.ui.messages().size(), c.farewellPage ? 0 : 1)
            << f.ui.messageTexts().join(u'\n').toStdString();
    }
}

TEST(WindowMode, SwitchesBetweenBackdropAndOrdinaryWindow)
{
    SettingsFixture f;
    Windows w(f);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    SetWindowMode(false);
    EXPECT_FALSE(WindowMode);
    EXPECT_TRUE(Backdrop->isVisible());
    EXPECT_EQ(Main->parentWidget(), Backdrop);
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Main->size(), QSize(800, 572));
    // On a screen of 1024 x 768 this gives (112, 98).
    const QPoint centred((screen.width() - 800) / 2, (screen.height() - 572) / 2);
    EXPECT_EQ(Main->pos(), centred) << "centred over the backdrop";

    // Asking for the mode that is already on must leave the form where it is, as a child of the
    // backdrop.
    ApplyWindowMode(false); // no change
    EXPECT_EQ(Main->parentWidget(), Backdrop);

    // F5 on the main form, as the learner presses it.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // sendEvent() returns after the key has been handled, so the new mode can be checked at once.
    QApplication::sendEvent(Main, &f5);
    EXPECT_TRUE(WindowMode);
    EXPECT_FALSE(Backdrop->isVisible());
    EXPECT_TRUE(Main->isWindow());
    EXPECT_TRUE(Main->isVisible());
    EXPECT_EQ(Main->size(), QSize(800, 572));
    // As a window of its own the form has its position in desktop coordinates, so the screen's
    // corner is added; above, as a child, it was relative to the backdrop.
    EXPECT_EQ(Main->pos(), screen.topLeft() + centred);

    ApplyWindowMode(false);
    EXPECT_FALSE(WindowMode);
    EXPECT_EQ(Main->parentWidget(), Backdrop);
}

TEST(WindowMode, PerUserValuesRoundTrip)
{
    SettingsFixture f;
    // Has to follow the fixture, whose constructor sets the window settings handler to null.
    installTrainerWindowSettings();
    Windows w(f);
    SetWindowMode(false);
    Backdrop->NeueFarbe(Backdrop->Farbe2);
    // Sets the flag without SetWindowMode(): the value to be written changes while the form stays
    // a child of the backdrop.
    WindowMode = true;
    WriteUserSettings();
    const QString key = userRegistryKeyOf({});
    EXPECT_EQ(f.registry().readDword(key, QStringLiteral("Hintergrund")), 0xC0C0C0u);
    EXPECT_EQ(f.registry().readDword(key, QStringLiteral("Fenster-Modus")), 1u);

    // Read back at a log-in while the main form shows: the mode is applied at once.
    WindowMode = false;
    // With the flag cleared and the form still on the backdrop, the checks below can pass only if
    // reading both restores the flag and moves the form.
    ReadRegistrySettings(0);
    EXPECT_EQ(BackdropColor, 0xC0C0C0u);
    EXPECT_TRUE(WindowMode);
    EXPECT_TRUE(Main->isWindow());
}

TEST(Backdrop, MenuItemsAndColours)
{
    SettingsFixture f;
    Windows w(f);
    QStringList captions;
    // Hidden entries are still part of actions(), so they are marked, not skipped; the comparison
    // covers order, separators and visibility together.
    for (QAction *a : Backdrop->PopupMenu()->actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text()) +
                        (a->isVisible() ? "" : " (hidden)");
    EXPECT_EQ(captions, (QStringList{"&Minimieren", "-", "&Fenster-Modus", "- (hidden)", u"&Weiß"_qs,
                                     "&Hellgrau", "&Dunkelgrau", "&Schwarz"}));
    EXPECT_EQ(Backdrop->keinHintergrund1->shortcut(), QKeySequence(Qt::Key_F5));

    struct Case
    {
        const char *name;
        quint32 color;
        // A pointer to a member, so the table can name a menu item without tying it to one
        // backdrop object.
        QAction *TBackdrop::*checked; // nullptr: none
    };
    const Case cases[] = {
        {"white", 0xFFFFFF, &TBackdrop::Farbe1},     {"light grey", 0xC0C0C0, &TBackdrop::Farbe2},
        {"dark grey", 0x808080, &TBackdrop::Farbe3}, {"black", 0, &TBackdrop::Farbe4},
        {"any other colour", 0x123456, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Backdrop->SetColor(c.color);
        Backdrop->ShowColor();
        // All four items are checked each time, so a tick left over from the previous colour is
        // caught. With nullptr the first operand is false and no item may be ticked.
        for (QAction *item : {Backdrop->Farbe1, Backdrop->Farbe2, Backdrop->Farbe3, Backdrop->Farbe4})
            EXPECT_EQ(item->isChecked(), c.checked && item == Backdrop->*c.checked)
                << item->text().toStdString();
    }

    // Starts from a colour that has no menu item, so the values checked next must come from the
    // click on Farbe3.
    Backdrop->SetColor(0x123456);
    Backdrop->Farbe3->trigger();
    EXPECT_EQ(Backdrop->Color(), 0x808080u);
    EXPECT_TRUE(Backdrop->Farbe3->isChecked());
    // Red, green and blue are equal in this grey, so the check says nothing about their order
    // within the number.
    EXPECT_EQ(Backdrop->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));

    SetWindowMode(false);
    Backdrop->keinHintergrund1->trigger();
    EXPECT_TRUE(WindowMode);
}

TEST(Backdrop, RightClickOutsideTheMainFormOpensTheMenu)
{
    SettingsFixture f;
    Windows w(f);
    SetWindowMode(false);
    struct Case
    {
        const char *name;
        QPoint pos;
        bool opens;
    };
    // The backdrop is the form's parent in this mode, so geometry() is already in the backdrop's
    // coordinates, the same ones the event position uses.
    const QPoint inside = Main->geometry().center();
    // The second point lies a single pixel above the form's upper left corner, the closest spot
    // that counts as outside.
    const Case cases[] = {
        {"inside the main form", inside, false},
        {"outside the main form", QPoint(Main->geometry().left(), Main->geometry().top() - 1), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sent straight to the backdrop in both cases, so its handler has to tell from the
        // position whether the main form was hit.
        QContextMenuEvent e(QContextMenuEvent::Mouse, c.pos, Backdrop->mapToGlobal(c.pos));
        QApplication::sendEvent(Backdrop, &e);
        // Checked right after the event returns, so the menu has to open without waiting for a
        // choice; a blocking menu would hang the test here.
        EXPECT_EQ(Backdrop->PopupMenu()->isVisible(), c.opens);
        Backdrop->PopupMenu()->hide();
    }
}
