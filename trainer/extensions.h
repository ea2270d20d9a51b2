#pragma once

#include <QString>
#include <QStringList>

namespace qor {
class InstallMonitor;
}

// Add-on packages: files "f-*.qor" or "f_*.qor" anywhere below ProgramDir + "Erweiterungen\". At
// start-up the trainer offers those not yet listed in "Erweiterungen\Erweiterungen.txt" and unpacks
// each into the program folder, the course recordings folder (<WAVE>) or the add-on recordings folder
// (<WAVEX>); libraries are merged into the dictionary, and recordings go into WaveBase.

// The installed packages while the program runs, one "file name" TAB "date" line each; nullptr until
// start-up finds the folder "Erweiterungen\" (and for the whole run when there is none).
extern QStringList *InstalledExtensions;

namespace qor {

inline const QString ExtensionsFolderName = QStringLiteral(u"Erweiterungen\\");
inline const QString ExtensionsListName = QStringLiteral(u"Erweiterungen.txt");

// A package's file name: at least three characters, "f" then "-" or "_" (any case).
bool IsPackageName(const QString &FileName);
// The line of InstalledExtensions whose name (before the TAB) is the file name, ignoring case; -1.
int InstalledExtensionIndex(const QString &FileName);

} // namespace qor

// The start-up step: finds the packages not yet installed, asks once, installs each with a progress
// window and records those that were installed. Creates InstalledExtensions when the folder exists.
void InstallExtensions();
// Unpacks one package; false (after a message with the stop icon) when it is refused or fails part
// of the way. Every item is read and its target checked (where links really lead included) before
// anything is written, so a refused package writes nothing; a package that fails later is taken
// back: its files removed or put back as they were, the dictionary as it was. The message names the
// item and the reason.
bool InstallPackage(const QString &FileName, qor::InstallMonitor *Monitor = nullptr);
// InstalledExtensions from the list file (created empty when there is none); only lines of
// package names are kept.
void LoadInstalledExtensions();
// Writes the list file; false when it could not be written.
bool SaveInstalledExtensions();
// Space available on the drive of the path, in KB; 0 for an empty path.
qint64 FreeDiskKB(const QString &Path);
// The DOS time stamp of a file (0 when it does not exist); Text, when given, the time as people read it.
quint32 FileStamp(const QString &File, QString *Text = nullptr);
