/*
 * Holds the paths dialog's fields as display text and carries them to and from the folder globals.
 * The constructor fills the fields through shown, the browse methods replace one when the chosen
 * file passes their test, and OK turns all editable ones back with stored, compares them with the
 * globals and takes over those that differ. Each difference sets a flag, and the collected flags
 * tell WritePathSettings what to save. Until OK the globals stay untouched.
 */
#include "trainer/common/pathsdialogmodel.h"

#include "coursedata/folders.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"

using namespace qor;

namespace {

// "-" marks an add-on folder that was reported missing; it is no path.
bool isFolderPath(const QString &text)
{
    return !text.isEmpty() && text != QLatin1String("-");
}

} // namespace

PathsDialogModel::PathsDialogModel()
    : Install(shown(ProgramDir)), Benutzer(shown(UserDir)), Wave(shown(WaveDir)), User(shown(OwnWaveDir)),
      Wi(shown(WirtschaftWaveDir)), Re(shown(RechtWaveDir))
{
}

QString PathsDialogModel::shown(const QString &folder)
{
    return isFolderPath(folder) ? path::display(folder) : folder;
}

QString PathsDialogModel::stored(const QString &text)
{
    // Trimmed first, so that a field of blanks counts as empty.
    const QString t = text.trimmed();
    if (!isFolderPath(t))
        return t;
    // Folders end with a backslash: the recordings database's paths are matched against them, and a
    // folder without it would also match its longer namesakes and leave a letter behind the alias.
    return path::withTrailingBackslash(path::fromDisplay(t));
}

bool PathsDialogModel::WaveFolderExists() const
{
    // Tested in stored form, so the field may lack its trailing backslash; empty and "-" give
    // false without a look at the disk.
    const QString folder = stored(Wave);
    return isFolderPath(folder) && path::folderExists(folder);
}

QString PathsDialogModel::Durchsuchen(const QString &Sample)
{
    FileDialogOptions options;
    options.initialFolder = path::folderOf(Sample);
    options.fileName = Sample;
    // The sample's extension picks the filter: "*.wav" gets the wave filter, while "QOR_F" and
    // "*.txt" match neither case and leave it unset.
    const QString extension = path::extensionOf(Sample).toLower();
    if (extension == QLatin1String(".wav"))
        options.filter = QStringLiteral("Wav-Dateien (*.wav)|*.WAV");
    else if (extension == QLatin1String(".exe"))
        options.filter = QStringLiteral("Programme  (*.exe)|*.exe");
    const QStringList chosen = ui().openFiles(options);
    return chosen.isEmpty() ? QString() : chosen.first();
}

void PathsDialogModel::WAVsuchen()
{
    // stored comes before folderOf because of the trailing backslash: without it the last folder
    // name would be taken for a file name and the dialog would start one level too high.
    const QString chosen = Durchsuchen(path::folderOf(stored(Wave)) + QStringLiteral("QOR_F"));
    if (chosen.isEmpty() || shown(chosen) == Wave)
        return;
    const QString folder = path::folderOf(chosen);
    // The folder is tested, not the chosen file, so picking another file beside "QOR_F" works too.
    if (path::fileExists(folder + QStringLiteral("QOR_F")))
        Wave = shown(folder);
}

void PathsDialogModel::USRsuchen()
{
    const QString chosen = Durchsuchen(path::folderOf(stored(User)) + QStringLiteral("*.wav"));
    if (chosen.isEmpty() || shown(chosen) == User)
        return;
    if (path::fileExists(chosen) && path::extensionOf(chosen).toLower() == QLatin1String(".wav"))
        User = shown(path::folderOf(chosen));
}

void PathsDialogModel::BenSuchen()
{
    const QString chosen = Durchsuchen(path::folderOf(stored(Benutzer)) + QStringLiteral("*.txt"));
    if (chosen.isEmpty() || shown(chosen) == Benutzer)
        return;
    // Only the folder has to exist; the chosen file merely points to it.
    const QString folder = path::folderOf(chosen);
    if (path::folderExists(folder))
        Benutzer = shown(folder);
}

bool PathsDialogModel::OK()
{
    // The globals hold stored forms, so the fields are converted before comparing; otherwise
    // native notation or a blank at the end would look like a change.
    const QString user = stored(User), wave = stored(Wave), wi = stored(Wi), re = stored(Re),
                  benutzer = stored(Benutzer);
    // Checked before anything is taken over: a refused OK must not leave half of the fields in the
    // globals (the own-recordings folder in memory, its database paths rewritten) and the rest
    // unstored.
    if (wave != WaveDir && !wave.isEmpty() && !path::folderExists(wave)) {
        // Reached only for a changed folder: an unchanged one is not tested again, and an emptied
        // field is accepted as no folder.
        ShowMessageBox(QStringLiteral("Verzeichnis %1 existiert nicht!").arg(shown(wave)));
        return false;
    }

    int flags = 0;
    if (user != OwnWaveDir) {
        OwnWaveDir = user;
        flags = PathOwnWaveDir;
        // The question comes only when the recordings database is loaded and holds paths under the
        // new folder. Any answer but OK leaves the entries as they are; the new folder is taken
        // over either way.
        if (WaveBase && WaveBase->HasPathPrefix(OwnWaveDir) &&
            ShowMessageBox(QStringLiteral(u"Sollen in der Verwaltung der Sprachaufnahmen alle Verknüpfungen\r"
                                          u"mit Dateien in dem Verzeichnis %1 durch den Alias \"XU:\"\r"
                                          u"ersetzt werden (empfohlen)?")
                               .arg(shown(OwnWaveDir)),
                           MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            const int changed = WaveBase->ReplaceByUserAlias(OwnWaveDir);
            ShowMessageBox(QStringLiteral(u"%1 Einträge wurden geändert.").arg(changed));
        }
    }
    if (wave != WaveDir) {
        WaveDir = wave;
        // The flags add up bit by bit, so that WritePathSettings leaves the values of unchanged
        // fields alone.
        flags |= PathWaveDir;
    }
    if (wi != WirtschaftWaveDir) {
        WirtschaftWaveDir = wi;
        flags |= PathWirtschaftWaveDir;
    }
    if (re != RechtWaveDir) {
        RechtWaveDir = re;
        flags |= PathRechtWaveDir;
    }
    if (benutzer != UserDir) {
        UserDir = benutzer;
        ShowMessageBox(QStringLiteral(u"Achtung: Das neue Benutzer-Verzeichnis ist erst ab dem nächsten "
                                      u"Programmstart aktiv!"));
        flags |= PathUserDir;
    }
    // Without a change nothing is written, and OK simply closes the dialog.
    if (flags != 0) {
        try {
            WritePathSettings(flags);
        } catch (const Error &e) {
            // The globals are already changed at this point, so after a failed save the new
            // folders still hold for this run. The failure is told, and the dialog closes all the
            // same.
            ShowMessageBox(e.message(), MB_ICONSTOP);
        }
    }
    return true;
}
