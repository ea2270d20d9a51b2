#pragma once

#include <QString>

// The folder and file globals both programs find their data through. Start-up fills them from
// qor.ini and the settings store; folders end with a backslash, empty means "not there". They live
// at the course-data level because the data files below use them too.
extern QString ProgramDir;        // folder of the running program file
extern QString UserDir;           // users' data; empty: ProgramDir + "Benutzer\"
extern QString PageBaseDir;       // holds "hqor\"
extern QString WaveDir;           // course recordings, alias XF:
extern QString WaveExtDir;        // add-on recordings, alias XX:
extern QString OwnWaveDir;        // the user's own recordings, alias XU:
extern QString RechtWaveDir;      // add-on RECHT, alias XR: ("-" after a failed check)
extern QString WirtschaftWaveDir; // add-on WIRTSCHAFT, alias XW: (likewise)
extern QString SkDir;             // ProgramDir + "F_SK\", alias SK:
extern QString SxDir;             // ProgramDir + "F_SX\", alias SX:
extern QString LibraryDir;        // "Vokabeln (F)\" when it holds "Grundwortschatz\"
extern QString WaveBaseFile;      // recordings database
extern QString DictionaryFile1;   // French-German dictionary
extern QString DictionaryFile2;   // German-French dictionary
extern bool ReadOnlyMode;         // "Schreibschutz": nothing is saved

// Back to the state before start-up (tests).
void ResetFolderGlobals();

// Folders and files inside the program folder are stored relative to it (in qor.ini and in the
// settings store), so that a course folder moved or copied with its settings keeps working; any
// other path, and the "-" of a missing add-on folder, is stored as it is. The program folder itself
// is stored as ".\".
QString StoredPath(const QString &Path);
// A stored path as it is used: one without a drive or network root lies in the program folder.
QString PathFromStore(const QString &Stored);
