/*
 * Finds the stored recording for a word, a meaning or the phrase at the caret and hands its file
 * to the global player. findPhraseRecording only cuts candidate phrases out of the text and asks
 * the lookup function it is given, so it touches neither files nor sound. Phrase and text requests
 * then go through playStored, which resolves the stored path, and end in PlayRecording.
 */
#include "editor/playrecordings.h"

#include "engine/sampleplayer.h"
#include "platform/winpath.h"
#include "trainer/common/recordingpaths.h"

#include <algorithm>

bool PlayRecording(const QString &Path)
{
    // Both a missing recording (empty path) and a missing player end here silently, so callers
    // need no check of their own.
    if (!Path.isEmpty() && SamplePlayer)
        SamplePlayer->Play(Path, true);
    return true;
}

void PlayMeaningRecording(const QString &Text)
{
    PlayRecording(FindMeaningRecording(Text));
}

namespace {

void playStored(const QString &stored)
{
    if (stored.isEmpty())
        return;
    int code = WaveMissing;
    QString file;
    ResolveWavePath(stored, code, file);
    // The resolver's code alone does not start playback: the file must also exist at this moment.
    if (code == WaveFound && qor::path::fileExists(file))
        PlayRecording(file);
}

} // namespace

void PlayPhraseRecording(const QString &Text, int Pos, int Len)
{
    playStored(qor::findPhraseRecording(Text, Pos, Len, FindRecording));
}

void PlayTextRecording(const QString &Text)
{
    if (!Text.isEmpty())
        playStored(FindRecording(Text));
}

namespace qor {

QString findPhraseRecording(const QString &Text, int Pos, int Len,
                            const std::function<QString(const QString &)> &find)
{
    const int n = int(Text.size());
    if (n == 0)
        return QString();
    Pos = std::clamp(Pos, 0, n);
    Len = std::clamp(Len, 0, n - Pos);
    // Positions from here on count from 0.
    int start = std::max(Pos - 1, 0);
    if (start >= n)
        return QString();
    const qsizetype semicolon = Text.indexOf(u';', start);
    const int end = semicolon < 0 ? n : int(semicolon); // one past the phrase
    const qsizetype before = Text.lastIndexOf(u';', start);
    // The 2 skips "; ". In "Haus; Heim" with the caret at 8 the search runs from 7, finds the
    // semicolon at 4 and yields start 6, end 10: "Heim".
    start = before < 0 ? 0 : int(before) + 2;
    if (start < n && Text[start] == u'[') {
        const qsizetype close = Text.indexOf(u']', start);
        if (close >= 0) {
            start = int(close) + 1;
            while (start < n && Text[start] == u' ')
                ++start;
        }
    }
    QString path;
    // With the caret directly behind a semicolon both searches hit that same one, so start lies
    // past end and nothing is looked up.
    if (start < end)
        path = find(Text.mid(start, end - start));
    if (!path.isEmpty() || Len == 0)
        return path;
    const QString selection = Text.mid(Pos, Len).trimmed();
    if (!selection.isEmpty())
        path = find(selection);
    // Goes on only if trimming removed nothing and the selection begins exactly where the phrase
    // does, after any bracketed comment.
    if (!path.isEmpty() || selection.size() < Len || start != Pos)
        return path;
    QString part = Text.mid(start, Len);
    while (!part.isEmpty() && (part.endsWith(u' ') || part.endsWith(u'.')))
        part.chop(1);
    // Dots go first so that the closing bracket is last: "(Haus)." becomes "(Haus)" and then
    // "Haus".
    if (part.size() >= 2 && part.startsWith(u'(') && part.endsWith(u')'))
        part = part.mid(1, part.size() - 2);
    return part.isEmpty() ? QString() : find(part);
}

} // namespace qor
