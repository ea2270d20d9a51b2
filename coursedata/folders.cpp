/*
 * Holds the folder globals and turns paths into their stored form and back. Both conversions read
 * ProgramDir, so it must be set first; while it is empty they return their argument unchanged.
 */
#include "coursedata/folders.h"

#include "platform/winpath.h"

QString ProgramDir;
QString UserDir;
QString PageBaseDir;
QString WaveDir;
QString WaveExtDir;
QString OwnWaveDir;
QString RechtWaveDir;
QString WirtschaftWaveDir;
QString SkDir;
QString SxDir;
QString LibraryDir;
QString WaveBaseFile;
QString DictionaryFile1;
QString DictionaryFile2;
bool ReadOnlyMode = false;

void ResetFolderGlobals()
{
    for (QString *s :
         {&ProgramDir, &UserDir, &PageBaseDir, &WaveDir, &WaveExtDir, &OwnWaveDir, &RechtWaveDir,
          &WirtschaftWaveDir, &SkDir, &SxDir, &LibraryDir, &WaveBaseFile, &DictionaryFile1, &DictionaryFile2})
        s->clear();
    ReadOnlyMode = false;
}

QString StoredPath(const QString &Path)
{
    if (ProgramDir.isEmpty() || Path.isEmpty() || !qor::path::isAbsolute(Path))
        return Path;
    const QString normalized = qor::path::normalize(Path);
    // ProgramDir's closing backslash keeps sibling folders out: with "C:\Kurs\", "C:\Kurs2\a"
    // stays absolute, while "C:\Kurs\F_SK\" becomes "F_SK\".
    if (!normalized.startsWith(ProgramDir, Qt::CaseInsensitive))
        return Path;
    const QString relative = normalized.mid(ProgramDir.size());
    // An empty string would read back as no folder at all, hence ".\".
    return relative.isEmpty() ? QStringLiteral(".\\") : relative;
}

QString PathFromStore(const QString &Stored)
{
    if (ProgramDir.isEmpty() || Stored.isEmpty() || Stored == QLatin1String("-") ||
        qor::path::isAbsolute(Stored))
        return Stored;
    return qor::path::normalize(ProgramDir + Stored);
}
