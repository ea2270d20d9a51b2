#include "editor/startup.h"

#include "coursedata/bibliothek.h"
#include "coursedata/res.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "editor/scheme.h"
#include "engine/baserec.h"
#include "engine/baseservices.h"
#include "engine/sampleplayer.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/coursedataload.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/shutdownsteps.h"
#include "trainer/common/userbase.h"

#include <QCoreApplication>
#include <cstdio>
#include <utility>

TBaseRec *EditorRecorder = nullptr;

namespace qor {
namespace {

bool shutdownRunning = false;
bool recordingsAsked = false;

const QString InstallationMessage =
    QStringLiteral(u"*qor französisch kann nicht gestartet werden!\nDie Installation ist unvollständig.");

// A folder below the program folder, or empty when it is not there.
QString programSubfolder(const QString &name)
{
    QString folder = ProgramDir + name;
    return path::folderExists(folder) ? folder : QString();
}

template<typename T> void freeGlobal(T *&global)
{
    delete std::exchange(global, nullptr);
}

void freeCourseData()
{
    freeGlobal(EditorRecorder);
    freeGlobal(Res);
    freeGlobal(SamplePlayer);
    freeGlobal(WaveBase2);
    freeGlobal(WaveBase);
    freeGlobal(Database);
    freeGlobal(Bibliothek);
}

bool startEditor(const QString &programFile)
{
    // The title people see is the main window's caption; the application's name carries the title
    // for the desktop (its window class), so the captions stay as they are.
    QCoreApplication::setApplicationName(QStringLiteral(u"qor französisch"));
    randomize();
    // Nothing of the trainer's per-user window values: the per-user part reads "Eigene Waves" only.
    setWindowSettingsHandler(nullptr);

    ProgramDir = path::folderOf(programFile);

    // The one-time shortcut switch stays for the trainer, which is the one that offers them.
    if (!IsNetworkPath(programFile))
        ReadProgramIni(false);
    ReadRegistrySettings(1);
    if (PageBaseDir.isEmpty() || LibraryDir.isEmpty()) {
        ShowMessageBox(InstallationMessage, MB_ICONSTOP);
        return false;
    }
    SkDir = programSubfolder(QStringLiteral(u"F_SK\\"));
    SxDir = programSubfolder(QStringLiteral(u"F_SX\\"));

    // The long-lived objects, in this order (each in its global until EndProgram frees it):
    //  - Bibliothek
    Bibliothek = new TBibliothek;
    //  - Database: direction 1 loads DictionaryFile2, then direction 0 loads DictionaryFile1
    Database = new TXDatabase;
    LoadDictionaryDirections(*Database);
    //  - UserBase with nobody logged in, and the per-user values of "Anonym"
    UserBase = new TXUserBase(TXUserBase::Build::Editor);
    ReadRegistrySettings(0);
    //  - WaveBase: WaveBaseFile, or a new ProgramDir + "F_wx.qor" saved at once (start-up goes on
    //    when that fails); a database saved elsewhere in this run is the next run's
    WaveBase = new TXWaveBase;
    WaveBase->Duplicates = 0;
    WaveBase->RememberSavedName = true;
    LoadOwnRecordings(*WaveBase);
    //  - WaveBase2 from f_w.qor (when a course recordings folder is set), SkDir + "F_sk.qor" and
    //    SxDir + "F_sx.qor" (each folder cleared when its list is missing)
    WaveBase2 = new TXWaveBase;
    WaveBase2->Duplicates = 0;
    LoadCourseRecordings(*WaveBase2);
    //  - SamplePlayer
    SamplePlayer = new TSamplePlayer;
    return true;
}

} // namespace

bool startEditorFrom(const QString &programFile)
{
    try {
        return startEditor(programFile);
    } catch (const Error &e) {
        ShowMessageBox(e.message(), MB_ICONSTOP);
        return false;
    }
}

bool editorShutdownStarted()
{
    return shutdownRunning;
}

void saveRecordingsIfModified()
{
    if (std::exchange(recordingsAsked, true) || !WaveBase)
        return;
    WaveBase->SaveIfModified();
}

void resetEditorState()
{
    shutdownRunning = false;
    recordingsAsked = false;
    delete std::exchange(UserBase, nullptr);
    ResetFolderGlobals();
    CardBackOffset = 0;
    Scheme = TElemente();
    SchemeName = DefaultSchemeName;
    freeCourseData();
}

} // namespace qor

using namespace qor;

bool StartProgram()
{
    return startEditorFrom(path::programFile());
}

void EndProgram()
{
    if (shutdownRunning)
        return;
    shutdownRunning = true;
    ShutdownSteps steps;

    steps.run(QStringLiteral(u"Wortliste"), [] { freeGlobal(Res); });
    steps.run(QStringLiteral(u"Klangwiedergabe"), [] { freeGlobal(SamplePlayer); });
    // Asks before it saves, unless the main window's close asked already; nothing in read-only mode.
    steps.run(QStringLiteral(u"Sprachaufnahmen"), [] { saveRecordingsIfModified(); });
    steps.run(QStringLiteral(u"Verzeichnisse der Sprachaufnahmen in qor.ini"), [] {
        if (WirtschaftWaveDir == QLatin1String("-"))
            WritePathSettings(PathWirtschaftWaveDir);
        if (RechtWaveDir == QLatin1String("-"))
            WritePathSettings(PathRechtWaveDir);
    });
    // Freeing WaveBase stores the file it was saved to in this run as the next run's database.
    steps.run(QStringLiteral(u"Sprachaufnahmen"), [] { freeGlobal(WaveBase); });
    steps.run(QStringLiteral(u"Sprachaufnahmen der Lektionen"), [] { freeGlobal(WaveBase2); });
    // The editor's log-off writes the user file only: no log line, no statistics, no window values.
    steps.run(QStringLiteral(u"Benutzerdaten"), [] {
        if (UserBase)
            UserBase->LogOff();
    });
    steps.run(QStringLiteral(u"Benutzerverwaltung"), [] { freeGlobal(UserBase); });
    steps.run(QStringLiteral(u"Bibliothek"), [] { freeGlobal(Bibliothek); });
    steps.run(QStringLiteral(u"Aufnahmegerät"), [] { freeGlobal(EditorRecorder); });

    steps.report();
    terminateApplication();
}
