#pragma once

class TXDatabase;
class TXWaveBase;

namespace qor {

// The loads both programs run at start-up, in the same order, and the trainer's save of its own
// recordings.

// Direction 1 from DictionaryFile2, then direction 0 from DictionaryFile1. A text-form file that
// cannot be read is told, and the program goes on with that direction empty.
void LoadDictionaryDirections(TXDatabase &Database);

// WaveBaseFile, or a new ProgramDir + "F_wx.qor" saved at once (start-up goes on when that fails).
void LoadOwnRecordings(TXWaveBase &WaveBase);

// The trainer's save of WaveBase after the recordings or paths dialog and at shutdown: written to
// its file, sorted, when it is modified and the program is not read-only. Throws FileError naming
// the database and the reason; the changes then stay in memory, still marked as modified.
void SaveOwnRecordings(TXWaveBase &WaveBase);

// f_w.qor (when a course recordings folder is set), SkDir + "F_sk.qor" and SxDir + "F_sx.qor"; a
// folder whose list is missing is cleared. Each load adds to the database.
void LoadCourseRecordings(TXWaveBase &WaveBase2);

} // namespace qor
