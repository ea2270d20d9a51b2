/*
 * Fills the dictionary and the recording databases from files named by the global path settings,
 * and writes the learner's own recordings back. Dictionary errors are shown in a message box here,
 * while errors thrown by the recording loads are left to the caller.
 */
#include "trainer/common/coursedataload.h"

#include "coursedata/folders.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"

#include <utility>

namespace qor {

void LoadDictionaryDirections(TXDatabase &Database)
{
    for (auto [direction, file] : {std::pair{true, &DictionaryFile2}, std::pair{false, &DictionaryFile1}}) {
        // The direction is set before each load, and the try block sits inside the loop so that a
        // failure in one direction does not skip the other.
        Database.SetDirection(direction);
        try {
            Database.LoadFromFile(*file);
        } catch (const Error &e) {
            ShowMessageBox(e.message(), MB_ICONSTOP);
        }
    }
}

void LoadOwnRecordings(TXWaveBase &WaveBase)
{
    if (path::fileExists(WaveBaseFile)) {
        WaveBase.LoadFromFile(WaveBaseFile);
        return;
    }
    // SaveOwnRecordings later writes to this name too.
    WaveBase.FileName = ProgramDir + QStringLiteral("F_wx.qor");
    if (!WaveBase.Save())
        ShowMessageBox(QStringLiteral(u"Verzeichnis der Sprachaufnahmen konnte nicht erzeugt werden"),
                       MB_ICONSTOP);
}

void SaveOwnRecordings(TXWaveBase &WaveBase)
{
    if (!WaveBase.Modified || ReadOnlyMode)
        return;
    WaveBase.Sort();
    try {
        WaveBase.WriteCompressed(WaveBase.FileName);
    } catch (const Error &e) {
        throw FileError(QStringLiteral(u"Die Datenbank für die Sprachaufnahmen konnte nicht gespeichert "
                                       u"werden.\r") +
                        e.message());
    }
    // Reached only after a successful write, so a failed save is tried again at the next call.
    WaveBase.Modified = false;
}

void LoadCourseRecordings(TXWaveBase &WaveBase2)
{
    const QString courseList = ProgramDir + QStringLiteral("f_w.qor");
    if ((!WaveDir.isEmpty() || !WirtschaftWaveDir.isEmpty() || !RechtWaveDir.isEmpty()) &&
        path::fileExists(courseList))
        WaveBase2.LoadFromFile(courseList);
    for (auto [folder, list] :
         {std::pair{&SkDir, QStringLiteral("F_sk.qor")}, std::pair{&SxDir, QStringLiteral("F_sx.qor")}}) {
        // The pair holds a pointer, so clear() below empties the global folder setting itself.
        if (!folder->isEmpty() && path::fileExists(*folder + list))
            WaveBase2.LoadFromFile(*folder + list);
        else
            folder->clear();
    }
}

} // namespace qor
