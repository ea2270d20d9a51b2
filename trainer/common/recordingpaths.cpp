/*
 * Turns a stored recording reference into a file on disk, reading the folder globals and the two
 * recordings databases on each call and keeping no state of its own. A text goes through
 * FindRecording to its stored reference; ResolveWavePath then swaps a folder alias for the real
 * folder and tests that the file exists. Language-lab references skip the databases and try the
 * folders in a fixed order.
 */
#include "trainer/common/recordingpaths.h"

#include "coursedata/folders.h"
#include "coursedata/meanings.h"
#include "coursedata/xwavebase.h"
#include "platform/clock.h"
#include "platform/winpath.h"

#include <QStringList>

void ResolveWavePath(const QString &Stored, int &Code, QString &Path)
{
    // Both outputs are set before any return, so a caller never sees the values of an earlier
    // call.
    Path.clear();
    Code = WaveMissing;
    if (Stored.isEmpty())
        return;
    struct Alias
    {
        const char *name;
        const QString *folder;
        int unset;
    };
    static const Alias aliases[] = {
        {"SK:", &SkDir, WaveMissing},
        {"SX:", &SxDir, WaveMissing},
        {"XF:", &WaveDir, WaveMissing},
        {"XX:", &WaveExtDir, WaveFolderNotSet},
        {"XU:", &OwnWaveDir, WaveFolderNotSet},
        {"XR:", &RechtWaveDir, WaveFolderNotSet},
        {"XW:", &WirtschaftWaveDir, WaveFolderNotSet},
    };
    QString candidate = Stored;
    for (const Alias &a : aliases) {
        if (!Stored.startsWith(QLatin1String(a.name)))
            continue;
        if (a.folder->isEmpty()) {
            if (a.unset == WaveMissing)
                return;
            Code = WaveFolderNotSet; // the stored text itself is still tried as a path
        } else if (*a.folder == QLatin1String("-")) {
            return; // configured but missing
        } else {
            // The alias and the backslash after it are four characters, so the folder must bring
            // its own closing backslash: with WaveDir "C:\w\", "XF:\a.wav" becomes "C:\w\a.wav".
            candidate = *a.folder + Stored.mid(4);
        }
        break;
    }
    if (qor::path::fileExists(candidate)) {
        Code = WaveFound;
        Path = candidate;
    }
}

QString FindRecording(const QString &Text)
{
    QString path;
    for (const TXWaveBase *db : {WaveBase, WaveBase2}) {
        if (!db)
            continue;
        db->Lookup(Text, false, path);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

namespace {

QString resolved(const QString &stored)
{
    int code = 0;
    QString path;
    ResolveWavePath(stored, code, path);
    return path;
}

} // namespace

QString FindMeaningRecording(const QString &Meanings)
{
    // The whole text is looked up first, so an entry stored under a full list wins over its single
    // meanings.
    QString stored = FindRecording(Meanings);
    if (!stored.isEmpty())
        return resolved(stored);
    if (!Meanings.contains(u';')) {
        stored = FindRecording(StripComments(Meanings));
        return stored.isEmpty() ? QString() : resolved(stored);
    }
    QStringList found;
    for (const QString &item : Meanings.split(u';')) {
        stored = FindRecording(StripComments(item.trimmed()));
        if (!stored.isEmpty())
            found.append(stored);
    }
    if (found.isEmpty())
        return QString();
    return resolved(found[qor::random(int(found.size()))]);
}

QString LabRecordingPath(const QString &Reference, bool Normal)
{
    QString name = Reference.mid(4);
    QString result;
    if (!WaveDir.isEmpty() && qor::path::fileExists(WaveDir + name)) {
        result = WaveDir + name;
    } else {
        name = qor::path::changeExtension(name, QStringLiteral(".mp3"));
        if (!WaveExtDir.isEmpty() && qor::path::fileExists(WaveExtDir + name))
            result = WaveExtDir + name;
        else if (!SkDir.isEmpty() && qor::path::fileExists(SkDir + name))
            result = SkDir + name;
    }
    // Index size - 5 is the character before a three-letter extension: "xa.mp3" has six
    // characters, so index 1 changes and "xb.mp3" results. The size test keeps the index from
    // going below zero.
    if (Normal && result.size() > 4 && result[result.size() - 5] == u'a')
        result[result.size() - 5] = u'b';
    return result;
}
