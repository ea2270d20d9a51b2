#pragma once

#include <QString>

// Meaning lists as page text, with links to their recordings, and the file count of a folder.

// The meaning as a page link to its recording (FindMeaningRecording), or unchanged when it has
// none: <a href="file" >meaning</a>.
QString RecordingLink(const QString &meaning);
// Page text of a meaning list. Without Split the text unchanged; with it every meaning is linked
// to its recording, and a bracketed comment at its start or end goes before it, set in the
// comment style with Tags ("<+kommentar>...<+normal> ") or between blanks without.
QString FormatMeanings(const QString &Text, bool Split, bool Tags);
// The files with the extension (or the second one; both lower-case with the dot) in the folder
// and its subfolders; 0 for a missing folder.
int CountFilesIn(const QString &Folder, const QString &Extension, const QString &Extension2 = {});
