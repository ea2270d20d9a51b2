#pragma once

#include <QString>
#include <functional>

// Playing recordings of library and dictionary texts through the global SamplePlayer, which
// ignores a request while a sound plays. A text without a recording, or a recording whose file is
// gone, plays nothing and shows nothing.

// Plays the file when the path is not empty; always true.
bool PlayRecording(const QString &Path);
// A recording of one of the "; "-separated meanings, chosen at random.
void PlayMeaningRecording(const QString &Text);
// The recording of the phrase of a meaning list at the caret (Pos from 0) or of the selection
// (Len characters from Pos); a stored path is resolved before it is played.
void PlayPhraseRecording(const QString &Text, int Pos, int Len);
// The stored recording of the text itself, resolved and played.
void PlayTextRecording(const QString &Text);

namespace qor {

// The stored path PlayPhraseRecording plays, with find looking a phrase up: the phrase between
// the "; " around the caret, a leading "[comment]" left out; else the trimmed selection; else the
// selection without trailing blanks and dots and enclosing brackets when it starts the phrase.
// Positions and lengths outside the text are clamped to it.
QString findPhraseRecording(const QString &Text, int Pos, int Len,
                            const std::function<QString(const QString &)> &find);

} // namespace qor
