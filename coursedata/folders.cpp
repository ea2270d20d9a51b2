#include "coursedata/folders.h"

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
