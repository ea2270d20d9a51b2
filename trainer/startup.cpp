#include "trainer/startup.h"

#include "coursedata/bibliothek.h"
#include "coursedata/res.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "engine/music.h"
#include "engine/sampleplayer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "trainer/backdrop.h"
#include "trainer/common/coursedataload.h"
#include "trainer/common/login.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/shutdownsteps.h"
#include "trainer/common/userbase.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/extensions.h"
#include "trainer/main.h"
#include "trainer/shortcut.h"
#include "trainer/themenliste.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/verben.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <utility>

bool WindowMode = false;
quint32 BackdropColor = 0;
QString PendingCommand;

namespace qor {
namespace {

bool shutdownRunning = false;

// The trainer speaks to the learner as "du"; the tip names no control panel of one system.
const QString MessageTip = QStringLiteral(u"Tipp:\rAuflösung und Farbtiefe stellst du in den\r"
                                          u"Bildschirmeinstellungen deines Systems ein.");

const QString ColorMessage =
    QStringLiteral(u"Nicht genug Farben!\r\r"
                   u"*qor französisch benötigt mehr als 256 Farben bei einer Auflösung\r"
                   u"von (mindestens) 800 x 600 Pixel. Bitte stell die Farbtiefe\r"
                   u"auf High Color (16 Bit) oder True Color (24 bzw. 32 Bit) um.\r\r") +
    MessageTip;

const QString ResolutionMessage =
    QStringLiteral(u"Zu geringe Auflösung!\r\r"
                   u"*qor französisch benötigt eine Auflösung von 800 x 600 Pixel\r"
                   u"bei mehr als 256 Farben (High Color oder True Color).\r"
                   u"Bitte stell die Auflösung auf (mindestens) 800 x 600 Pixel um.\r\r") +
    MessageTip;

const QString InstallationMessage =
    QStringLiteral(u"*qor französisch kann nicht gestartet werden!\nDie Installation ist unvollständig.");

// The backdrop colour and the window mode follow the user from one run to the next.
class TrainerWindowSettings final : public WindowSettingsHandler
{
public:
    void readUserValues(Registry &registry, const QString &key) override
    {
        BackdropColor = registry.readDword(key, QStringLiteral("Hintergrund")).value_or(0x808080);
        // Only "on" is taken over; off or unreadable leaves the mode as it is.
        if (registry.readDword(key, QStringLiteral("Fenster-Modus")).value_or(0) != 0) {
            if (Main)
                ApplyWindowMode(true);
            else
                WindowMode = true;
        }
    }

    void writeUserValues(Registry &registry, const QString &key) override
    {
        if (Backdrop)
            registry.writeDword(key, QStringLiteral("Hintergrund"), Backdrop->Color());
        registry.writeDword(key, QStringLiteral("Fenster-Modus"), WindowMode ? 1 : 0);
    }
};

TrainerWindowSettings trainerWindowSettings;

// The log-in loads the user's Superlearning settings and the log-off saves them, while they exist:
// the shutdown frees them (saving) before it logs the user off.
class TrainerSuperlearningSettings final : public UserSettingsHandler
{
public:
    void loadUserSettings() override
    {
        if (SuperOptions)
            SuperOptions->Load();
    }
    // Settings the store did not take stay modified, so that a later save tries again.
    void saveUserSettings() override
    {
        if (SuperOptions)
            SuperOptions->SaveIfModified();
    }
};

TrainerSuperlearningSettings trainerSuperlearningSettings;

// A folder below the program folder, or empty when it is not there.
QString programSubfolder(const QString &name)
{
    QString folder = ProgramDir + name;
    return path::folderExists(folder) ? folder : QString();
}

QRect primaryScreenGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, MainClientWidth, 600);
}

// Back to no course data, as before start-up.
void freeCourseData()
{
    delete Verbs;
    Verbs = nullptr;
    delete ThemenListe;
    ThemenListe = nullptr;
    delete SuperOptions;
    SuperOptions = nullptr;
    delete Music;
    Music = nullptr;
    delete Res;
    Res = nullptr;
    delete SamplePlayer;
    SamplePlayer = nullptr;
    delete WaveBase2;
    WaveBase2 = nullptr;
    delete InstalledExtensions;
    InstalledExtensions = nullptr;
    delete WaveBase;
    WaveBase = nullptr;
    ForgetDictionaryLoad();
    delete Database;
    Database = nullptr;
    delete Bibliothek;
    Bibliothek = nullptr;
}

bool startProgram(const QString &programFile)
{
    // The program's title is its main form's caption: task bars here show the windows' own captions,
    // and an application display name would be appended to every caption, "*qor" of the messages too.
    randomize();
    installTrainerWindowSettings();
    setSuperlearningSettingsHandler(&trainerSuperlearningSettings);
    // A settings change that cannot be stored is told, each time (at the end, in the one report of
    // what was not saved); a full disk otherwise passes unnoticed.
    Registry::setWriteFailureHandler([](const QString &message) { TellSaveFailure(message); });

    ProgramDir = path::folderOf(programFile);

    const ScreenMetrics screen = screenMetrics();
    if (screen.bitsPerPixel <= 8) {
        ShowMessageBox(ColorMessage, MB_ICONSTOP);
        return false;
    }
    if (screen.width < 800 || screen.height < 600) {
        ShowMessageBox(ResolutionMessage, MB_ICONSTOP);
        return false;
    }

    if (!IsNetworkPath(programFile))
        ReadProgramIni();
    ReadRegistrySettings(1);
    if (PageBaseDir.isEmpty() || LibraryDir.isEmpty()) {
        ShowMessageBox(InstallationMessage, MB_ICONSTOP);
        return false;
    }
    SkDir = programSubfolder(QStringLiteral(u"F_SK\\"));
    SxDir = programSubfolder(QStringLiteral(u"F_SX\\"));

    if (RegisterShortcuts)
        offerShortcuts(programFile);

    // The long-lived objects, in this order (each in its global until EndProgram frees it):
    //  - Bibliothek (trainer build, with its training settings)
    Bibliothek = new TTrainerBibliothek;
    //  - Database: made at its first use (direction 1 loads DictionaryFile2, then direction 0
    //    DictionaryFile1), so that the first window does not wait for the largest file of the course
    LoadDictionaryOnFirstUse();
    //  - SuperOptions (creates Music); a log-in loads the user's settings into it
    SuperOptions = new TSuperOptions;
    UserBase = new TXUserBase;
    LogInUser();
    //  - ThemenListe, with the lab settings of whoever is logged in now
    ThemenListe = new TThemenListe;
    //  - with nobody logged in: the training settings from prefs.ini and SuperOptions from "Anonym"
    if (TVocEinstellungen *settings = trainingSettings(); settings && settings->NotLoaded)
        settings->Load();
    if (!UserBase->IsLoggedIn())
        SuperOptions->Load();
    //  - WaveBase: WaveBaseFile, or a new ProgramDir + "F_wx.qor" saved at once (start-up goes on
    //    when that fails)
    WaveBase = new TXWaveBase;
    WaveBase->Duplicates = 0; // a text entered twice keeps its first recording
    LoadOwnRecordings(*WaveBase);
    //  - the add-on installation, which creates InstalledExtensions
    InstallExtensions();
    //  - WaveBase2 from f_w.qor (when a course recordings folder is set), SkDir + "F_sk.qor" and
    //    SxDir + "F_sx.qor" (each folder cleared when its list is missing); each load adds to it
    WaveBase2 = new TXWaveBase;
    WaveBase2->Duplicates = 0;
    LoadCourseRecordings(*WaveBase2);
    SamplePlayer = new TSamplePlayer;
    return true;
}

void freeVisibleBackdrop()
{
    if (!Backdrop || !Backdrop->isVisible())
        return;
    // The main form is closing inside its own handler: it leaves the backdrop first, and the
    // backdrop goes once no handler of it can still be running.
    if (Main && Main->parentWidget() == Backdrop) {
        Main->hide();
        Main->setParent(nullptr);
    }
    TBackdrop *backdrop = Backdrop;
    Backdrop = nullptr;
    backdrop->hide();
    backdrop->deleteLater();
}

} // namespace

bool startProgramFrom(const QString &programFile)
{
    try {
        return startProgram(programFile);
    } catch (const Error &e) {
        ShowMessageBox(e.message(), MB_ICONSTOP);
        return false;
    }
}

void installTrainerWindowSettings()
{
    setWindowSettingsHandler(&trainerWindowSettings);
}

bool shutdownStarted()
{
    return shutdownRunning;
}

void resetStartupState()
{
    shutdownRunning = false;
    Registry::setWriteFailureHandler({});
    files::clearFailedSaves();
    delete UserBase;
    UserBase = nullptr;
    WindowMode = false;
    RegisterShortcuts = false;
    BackdropColor = 0;
    PendingCommand.clear();
    ResetFolderGlobals();
    freeCourseData();
}

} // namespace qor

using namespace qor;

void ParseCommandLine(const QStringList &Arguments)
{
    for (const QString &argument : Arguments) {
        const QString word = argument.toLower();
        if (word == QLatin1String("window"))
            WindowMode = true;
        else if (word == QLatin1String("register"))
            RegisterShortcuts = true;
    }
}

void ParseCommandLine()
{
    ParseCommandLine(QCoreApplication::arguments().mid(1));
}

bool StartProgram()
{
    return startProgramFrom(path::programFile());
}

void EndProgram()
{
    if (shutdownRunning)
        return;
    shutdownRunning = true;
    ShutdownSteps steps;

    // Each object below is freed in its own step and its global set to nil, in this order; the
    // settings objects save themselves here, so this is also the order in which they reach the disk:
    //  - Verbs, ThemenListe (saves the language-lab options), Res, SamplePlayer
    steps.run(QStringLiteral(u"Verbtrainer"), [] {
        delete Verbs;
        Verbs = nullptr;
    });
    steps.run(QStringLiteral(u"Sprachlabor"), [] {
        delete ThemenListe;
        ThemenListe = nullptr;
    });
    steps.run(QStringLiteral(u"Wortliste"), [] {
        delete Res;
        Res = nullptr;
    });
    steps.run(QStringLiteral(u"Klangwiedergabe"), [] {
        delete SamplePlayer;
        SamplePlayer = nullptr;
    });

    steps.run(QStringLiteral(u"Verzeichnisse der Sprachaufnahmen in qor.ini"), [] {
        if (WirtschaftWaveDir == QLatin1String("-"))
            WritePathSettings(PathWirtschaftWaveDir);
        if (RechtWaveDir == QLatin1String("-"))
            WritePathSettings(PathRechtWaveDir);
    });

    //  - InstalledExtensions
    steps.run(QStringLiteral(u"Erweiterungen"), [] {
        delete InstalledExtensions;
        InstalledExtensions = nullptr;
    });
    //  - WaveBase, saved first when the learner's changes are not on disk yet
    steps.run(QStringLiteral(u"Sprachaufnahmen"), [] {
        std::unique_ptr<TXWaveBase> base(std::exchange(WaveBase, nullptr));
        if (base)
            SaveOwnRecordings(*base);
    });
    steps.run(QStringLiteral(u"Sprachaufnahmen der Lektionen"), [] {
        delete WaveBase2;
        WaveBase2 = nullptr;
    });
    // The Superlearning settings go to the current user's key before the log-off; from here on the
    // log-off leaves them alone. A save that fails is listed in the report by the store.
    steps.run(QStringLiteral(u"Superlearning-Einstellungen"), [] {
        std::unique_ptr<TSuperOptions> options(std::exchange(SuperOptions, nullptr));
        if (options)
            options->SaveIfModified();
    });
    steps.run(QStringLiteral(u"Musik"), [] {
        delete Music;
        Music = nullptr;
    });

    // The log-off writes the window values, the user file and the session log; from the user base's
    // end on nobody counts as logged in.
    steps.run(QStringLiteral("Benutzerdaten"), [] {
        if (UserBase)
            UserBase->LogOff();
    });
    steps.run(QStringLiteral("Benutzerverwaltung"), [] {
        delete UserBase;
        UserBase = nullptr;
    });

    //  - Bibliothek (its training settings go to the file they came from when still modified: prefs.ini
    //    after a session without log-in, and the user's own after a log-off whose save failed)
    steps.run(QStringLiteral(u"Bibliothek"), [] {
        delete Bibliothek;
        Bibliothek = nullptr;
    });
    // The dictionary's changes were saved by the commands that made them.
    steps.run(QStringLiteral(u"Wörterbuch"), [] {
        ForgetDictionaryLoad();
        delete Database;
        Database = nullptr;
    });

    steps.run(QStringLiteral(u"Hintergrund"), freeVisibleBackdrop);

    steps.report();
    QCoreApplication::exit(0);
}

void SetWindowMode(bool On)
{
    const QRect screen = primaryScreenGeometry();
    const QSize size(MainClientWidth, MainClientHeight);
    const QPoint centred =
        screen.topLeft() + QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    if (!On && Backdrop) {
        Backdrop->setGeometry(screen);
        Backdrop->showFullScreen();
    }
    if (Main) {
        if (On) {
            // An ordinary window with a title bar, minimise and close.
            Main->setParent(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                         Qt::WindowCloseButtonHint);
            Main->move(centred);
        } else if (Backdrop) {
            Main->setParent(Backdrop);
            Main->move(centred - screen.topLeft());
        } else {
            Main->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
            Main->move(centred);
        }
        Main->setFixedSize(size);
        Main->show();
        Main->activateWindow();
        Main->setFocus();
    }
    // Hidden only once the main form shows on its own, so that some window is always there.
    if (On && Backdrop)
        Backdrop->hide();
    WindowMode = On;
}

void ApplyWindowMode(bool On)
{
    if (On != WindowMode)
        SetWindowMode(On);
}

int ScreenBitsPerPixel()
{
    return screenMetrics().bitsPerPixel;
}
