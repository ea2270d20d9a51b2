#include "trainer/common/programsettings.h"

#include "engine/baseservices.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/userbase.h"

bool RegisterShortcuts = false;
int CardBackOffset = 0;

namespace qor {
namespace {

WindowSettingsHandler *windowSettings = nullptr;

const QString WaveDirKey = QStringLiteral("Wave-Verzeichnis");

IniFile programIni()
{
    return IniFile(ProgramDir + ProgramIniName);
}

// A missing or empty value gives the default.
QString readRegString(const QString &key, const QString &name, const QString &defaultValue = {})
{
    std::optional<QString> value = Registry::currentUser().readString(key, name);
    return value && !value->isEmpty() ? *value : defaultValue;
}

// A folder of qor.ini; one without a drive or network root lies in the program folder, so a
// course folder can be copied or moved with its folders.
QString iniFolder(IniFile &ini, const QString &section, const QString &key)
{
    return PathFromStore(ini.readString(section, key));
}

// A folder or file of the settings store, stored relative to the program folder when it lies inside.
QString readRegPath(const QString &key, const QString &name)
{
    return PathFromStore(readRegString(key, name));
}

// A configured folder of the RECHT or WIRTSCHAFT recordings: reported and marked "-" when missing.
QString readAddOnWaveDir(IniFile &ini, const QString &key, const QString &subject)
{
    QString folder = iniFolder(ini, IniCourseSection, key);
    if (!folder.isEmpty() && !path::folderExists(folder)) {
        ShowMessageBox(QStringLiteral(u"Das Verzeichnis für die %1-Sprachaufnahmen %2 wurde nicht gefunden!")
                           .arg(subject, path::display(folder)));
        folder = QStringLiteral("-");
    }
    return folder;
}

bool holdsCourseRecordings(const QString &folder)
{
    return !folder.isEmpty() && path::fileExists(folder + QStringLiteral("QOR_F"));
}

bool holdsMainPage(const QString &folder)
{
    return !folder.isEmpty() && path::fileExists(folder + QStringLiteral(u"hqor\\main.htx"));
}

QString existingFileOr(const QString &file, const QString &fallback)
{
    return !file.isEmpty() && path::fileExists(file) ? file : fallback;
}

void readFolderPart()
{
    const QString &key = FolderRegistryKey;

    PageBaseDir = readRegPath(key, QStringLiteral("HQOR"));
    if (!holdsMainPage(PageBaseDir))
        PageBaseDir = ProgramDir;
    if (!holdsMainPage(PageBaseDir))
        PageBaseDir.clear();

    if (WaveDir.isEmpty()) {
        WaveDir = readRegPath(key, QStringLiteral("Wave-Dateien"));
        if (holdsCourseRecordings(WaveDir)) {
            // qor.ini names it from now on; where qor.ini cannot be written the key still serves.
            try {
                WritePathSettings(PathWaveDir);
            } catch (const FileError &) {
            }
        } else {
            WaveDir.clear();
        }
    }
    if (WaveDir.isEmpty()) {
        WaveDir = readRegPath(key, QStringLiteral("CD-Laufwerk"));
        if (!WaveDir.isEmpty())
            WaveDir = path::withTrailingBackslash(WaveDir) + QStringLiteral(u"wave\\");
        if (!holdsCourseRecordings(WaveDir))
            WaveDir.clear();
    }
    // Where nothing names the course recordings, the course folder's own are taken, and named in
    // qor.ini as the store's were: a qor.ini lost or emptied must not silence the course. A value
    // that names none on purpose (an empty "Wave-Verzeichnis") is kept.
    if (WaveDir.isEmpty() && holdsCourseRecordings(ProgramDir + QStringLiteral(u"wave\\")) &&
        (IsNetworkPath(ProgramDir) || !programIni().valueExists(IniCourseSection, WaveDirKey))) {
        WaveDir = ProgramDir + QStringLiteral(u"wave\\");
        try {
            WritePathSettings(PathWaveDir);
        } catch (const FileError &) {
        }
    }

    const QString library = ProgramDir + QStringLiteral(u"Vokabeln (F)\\");
    LibraryDir = path::folderExists(library + QStringLiteral(u"Grundwortschatz\\")) ? library : QString();
    if (LibraryDir.isEmpty())
        return;

    DictionaryFile1 = existingFileOr(readRegPath(key, QStringLiteral("Datenbank1")), ProgramDir + "f_d.qor");
    DictionaryFile2 = existingFileOr(readRegPath(key, QStringLiteral("Datenbank2")), ProgramDir + "d_f.qor");
    WaveBaseFile = existingFileOr(readRegPath(key, QStringLiteral("Datenbank3")), ProgramDir + "F_wx.qor");
}

void readUserPart()
{
    const QString key = UserRegistryKey();
    if (windowSettings)
        windowSettings->readUserValues(Registry::currentUser(), key);
    OwnWaveDir = path::folderOf(readRegPath(key, QStringLiteral("Eigene Waves")));
    if (!OwnWaveDir.isEmpty() && !path::folderExists(OwnWaveDir))
        OwnWaveDir.clear();
}

} // namespace

QString userRegistryKeyOf(const QString &userName)
{
    return ProgramRegistryKey + u'\\' + (userName.isEmpty() ? AnonymousUserName : userName);
}

bool IsNetworkPath(const QString &path)
{
    return path.startsWith(QStringLiteral(u"\\\\"));
}

void setWindowSettingsHandler(WindowSettingsHandler *handler)
{
    windowSettings = handler;
}

} // namespace qor

using namespace qor;

QString UserRegistryKey()
{
    // Nobody is logged in while there is no user base.
    return userRegistryKeyOf(UserBase ? UserBase->UserName : QString());
}

void ReadProgramIni(bool TakeShortcutSwitch)
{
    IniFile ini = programIni();

    UserDir = iniFolder(ini, IniCommonSection, QStringLiteral("Benutzer-Verzeichnis"));
    if (!UserDir.isEmpty() && !path::folderExists(UserDir)) {
        ShowMessageBox(QStringLiteral(u"Das Benutzer-Verzeichnis %1 wurde nicht gefunden!\rFür die "
                                      u"Benutzerverwaltung wird auf das lokale Verzeichnis zurückgegriffen.")
                           .arg(path::display(UserDir)));
        UserDir.clear();
    }

    WaveDir = iniFolder(ini, IniCourseSection, WaveDirKey);
    if (!WaveDir.isEmpty() && !holdsCourseRecordings(WaveDir))
        WaveDir.clear();

    WaveExtDir = iniFolder(ini, IniCourseSection, QStringLiteral("Wave-Erweiterungen"));
    if (WaveExtDir.isEmpty() || !path::folderExists(WaveExtDir))
        WaveExtDir = ProgramDir + QStringLiteral(u"WaveX_F\\");

    RechtWaveDir = readAddOnWaveDir(ini, QStringLiteral("Aufnahmen Recht"), QStringLiteral("RECHT"));
    WirtschaftWaveDir =
        readAddOnWaveDir(ini, QStringLiteral("Aufnahmen Wirtschaft"), QStringLiteral("WIRTSCHAFT"));

    // An installation folder that cannot be written runs writable, without a message at every start.
    if (ini.valueExists(IniCommonSection, QStringLiteral("Schreibschutz"))) {
        ReadOnlyMode = ini.readInteger(IniCommonSection, QStringLiteral("Schreibschutz"), 0) == 1;
    } else {
        ini.writeInteger(IniCommonSection, QStringLiteral("Schreibschutz"), 0);
        ReadOnlyMode = false;
    }

    // A one-time switch: honoured only once it is reset, so that a qor.ini that cannot be written
    // does not offer the shortcuts at every start.
    if (TakeShortcutSwitch && !RegisterShortcuts &&
        ini.readInteger(IniCourseSection, QStringLiteral("Register"), 0) == 1 &&
        ini.writeInteger(IniCourseSection, QStringLiteral("Register"), 0))
        RegisterShortcuts = true;
}

void ReadRegistrySettings(int Part)
{
    if (Part == 1)
        readFolderPart();
    else if (Part == 0)
        readUserPart();
}

void WritePathSettings(int Flags)
{
    auto flagged = [Flags](int flag, const QString &value) { return (Flags & flag) && !value.isEmpty(); };
    const bool iniPart = flagged(PathUserDir, UserDir) || flagged(PathWaveDir, WaveDir) ||
                         flagged(PathWirtschaftWaveDir, WirtschaftWaveDir) ||
                         flagged(PathRechtWaveDir, RechtWaveDir);
    // From a network path start-up never reads qor.ini, so nothing is written there either.
    if (iniPart && !IsNetworkPath(ProgramDir)) {
        IniFile ini = programIni();
        bool written = true;
        // Folders inside the program folder go in relative to it, so the course folder can move.
        auto write = [&](const QString &section, const QString &key, const QString &value) {
            written = ini.writeString(section, key, StoredPath(value)) && written;
        };
        // Only the flagged values: another value written back here would overwrite what an
        // administrator set while this program ran.
        if (Flags & PathUserDir)
            write(IniCommonSection, QStringLiteral("Benutzer-Verzeichnis"), UserDir);
        if (Flags & PathWaveDir)
            write(IniCourseSection, WaveDirKey, WaveDir);
        // A folder marked "-" was reported missing; emptying it shows that message only once.
        auto addOnValue = [](const QString &folder) {
            return folder == QLatin1String("-") ? QString() : folder;
        };
        if (Flags & PathRechtWaveDir)
            write(IniCourseSection, QStringLiteral("Aufnahmen Recht"), addOnValue(RechtWaveDir));
        if (Flags & PathWirtschaftWaveDir)
            write(IniCourseSection, QStringLiteral("Aufnahmen Wirtschaft"), addOnValue(WirtschaftWaveDir));
        if (!written)
            throw FileError(ini.lastError());
    }
    // The callers tell a failure themselves.
    Registry &registry = Registry::currentUser();
    Registry::Batch batch(registry, Registry::Batch::Failure::ToCaller);
    // The log-in reads "Eigene Waves" from the per-user key, so that is where it is written.
    if (flagged(PathOwnWaveDir, OwnWaveDir))
        registry.writeString(UserRegistryKey(), QStringLiteral("Eigene Waves"), StoredPath(OwnWaveDir));
    // Stored as a DWORD; a negative offset comes back through its two's complement.
    if (Flags & PathCardBackOffset)
        registry.writeDword(FolderRegistryKey, QStringLiteral("Versatz"), quint32(CardBackOffset));
    if (!batch.end())
        throw FileError(SettingsNotStoredMessage());
}

QString SettingsNotStoredMessage()
{
    Registry &registry = Registry::currentUser();
    return QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden.\n")
               .arg(path::display(path::fromNative(registry.filePath()))) +
           registry.lastError();
}

void WriteUserSettings()
{
    Registry &registry = Registry::currentUser();
    const QString key = UserRegistryKey();
    Registry::Batch batch(registry); // one save, told once when it fails
    registry.createKey(key);
    if (windowSettings)
        windowSettings->writeUserValues(registry, key);
}

void DeleteProgramKey()
{
    Registry &registry = Registry::currentUser();
    if (!registry.keyExists(ProgramRegistryKey)) {
        ShowMessageBox(QStringLiteral(u"Der Schlüssel %1 existiert nicht (mehr).").arg(ProgramRegistryKey));
        return;
    }
    if (ShowMessageBox(
            QStringLiteral(u"Soll der Schlüssel %1 mit allen Benutzereinstellungen gelöscht werden?")
                .arg(ProgramRegistryKey),
            MB_YESNO) != IDYES)
        return;
    // Only the key asked about: its parent may hold other versions' settings.
    if (registry.deleteKey(ProgramRegistryKey))
        ShowMessageBox(QStringLiteral(u"Der Schlüssel %1 wurde gelöscht.").arg(ProgramRegistryKey),
                       MB_ICONINFORMATION);
    else
        ShowMessageBox(QStringLiteral("Fehler!"));
}
