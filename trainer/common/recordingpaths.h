#pragma once

#include <QString>

// Recordings are stored as paths that may begin with a folder alias ("XF:\..."): these turn them
// into files that exist, using the folder globals of coursedata/folders.h and the recordings
// databases WaveBase and WaveBase2.

// Answer codes of ResolveWavePath.
enum : int { WaveFound = 0, WaveMissing = 4, WaveFolderNotSet = 5 };

// Code 0 with the file's full path; 4 for no text, a missing file or one of SK:, SX:, XF:
// without its folder; 5 for XX:, XU:, XR:, XW: without their folder. Aliases are case-sensitive.
void ResolveWavePath(const QString &Stored, int &Code, QString &Path);
// The stored path of a text's recording: WaveBase first, then WaveBase2, with their fallbacks.
QString FindRecording(const QString &Text);
// The file of a recording of a meaning or of one of a "; " list of meanings (chosen at random
// among those that have one); empty when none resolves.
QString FindMeaningRecording(const QString &Meanings);
// The file of a language-lab reference ("XF:\name"): the course recordings under the stored
// name, then the ".mp3" name in the add-on recordings and F_SK\. Normal asks for the
// normal-speed take, whose name has "b" where the slow one has "a" before the extension.
QString LabRecordingPath(const QString &Reference, bool Normal);
