#pragma once

#include "coursedata/folders.h"

#include <QString>

namespace qor {
class Registry;
}

// The program settings both programs start from: the folder globals (coursedata/folders.h) filled
// from qor.ini in the program folder and from the settings store's key "Verzeichnisse", and the
// per-user key with the values that follow a user from one run to the next.

namespace qor {

// Below HKEY_CURRENT_USER.
inline const QString ProgramRegistryKey = QStringLiteral(u"Software\\qor\\qor französisch\\5");
inline const QString FolderRegistryKey = ProgramRegistryKey + QStringLiteral(u"\\Verzeichnisse");
inline const QString AnonymousUserName = QStringLiteral(u"Anonym");
inline const QString ProgramIniName = QStringLiteral(u"qor.ini");
inline const QString IniCommonSection = QStringLiteral(u"*qor");
inline const QString IniCourseSection = QStringLiteral(u"qor französisch");

// The per-user key of a user; "Anonym" for an empty name.
QString userRegistryKeyOf(const QString &userName);

// Started from a network path ("\\server\..."): qor.ini is then neither read nor written. Never
// the case on Linux, where every program file lies on a drive.
bool IsNetworkPath(const QString &path);

// The per-user values of the trainer's windows ("Hintergrund", "Fenster-Modus"). The per-user part
// of ReadRegistrySettings and WriteUserSettings hand the per-user key to the handler the trainer
// installs; without one (the editor) the per-user part deals only with "Eigene Waves".
class WindowSettingsHandler
{
public:
    virtual ~WindowSettingsHandler() = default;
    virtual void readUserValues(Registry &registry, const QString &key) = 0;
    virtual void writeUserValues(Registry &registry, const QString &key) = 0;
};
void setWindowSettingsHandler(WindowSettingsHandler *handler); // nullptr: none

} // namespace qor

// Offer shortcuts during start-up: the switch "register" or the one-time ini switch "Register".
extern bool RegisterShortcuts;

// Flags of WritePathSettings.
enum : int {
    PathWaveDir = 0x01,
    PathOwnWaveDir = 0x02,
    PathUserDir = 0x10,
    PathWirtschaftWaveDir = 0x20,
    PathRechtWaveDir = 0x40,
    PathCardBackOffset = 0x80, // the editor's "Versatz" in the key "Verzeichnisse"
};

// The back side's offset of the editor's index cards in tenths of a millimetre (-40..40): the editor
// reads it with its window settings and writes it with WritePathSettings(PathCardBackOffset).
extern int CardBackOffset;

// The per-user key: ProgramRegistryKey + "\" + the logged-in user's name, or "\Anonym".
QString UserRegistryKey();

// Reads ProgramDir + "qor.ini" into the folder globals (ProgramDir must be set). Configured folders
// that are missing are reported or fall back; the switches "Schreibschutz" and "Register" are
// written back as described at each step. Without TakeShortcutSwitch (the editor, which offers no
// shortcuts) the one-time "Register" is left for the trainer.
void ReadProgramIni(bool TakeShortcutSwitch = true);

// With 1 the folders and data files from the key "Verzeichnisse" (start-up); with 0 the per-user
// values (after each log-in).
void ReadRegistrySettings(int Part);

// Writes the folder values whose flags are set: the ini values to qor.ini, "Eigene Waves" to the
// per-user key, "Versatz" to the key "Verzeichnisse". Throws qor::FileError when a value cannot be
// stored.
void WritePathSettings(int Flags);
// The message for settings that did not reach the store: its file, and why.
QString SettingsNotStoredMessage();

// Writes the per-user window values to the per-user key (created when missing).
void WriteUserSettings();

// Asks, then deletes the program's whole key with every user's settings.
void DeleteProgramKey();
