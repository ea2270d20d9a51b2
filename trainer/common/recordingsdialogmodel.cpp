/*
 * Carries out the commands of a recordings dialog on a database that keeps the current entry
 * itself; the model holds just a pointer to it and the change handler it displaced. Edits and
 * moves go to the database, whose change event comes back as OnRefresh, so that the form can read
 * the entry again. Browse shortens a chosen path with StoredPath and stores it through EditDatei;
 * Play later resolves that stored form.
 */
#include "trainer/common/recordingsdialogmodel.h"

#include "coursedata/collation.h"
#include "coursedata/folders.h"
#include "coursedata/texthelpers.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "engine/sampleplayer.h"
#include "platform/errors.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/recordingpaths.h"

using namespace qor;

// The destructor touches the database again, so the database must outlive the model. The handler
// found here is kept until then, and the replacement does not pass events on to it. OnRefresh is
// tested when the event fires, so it may be set after construction.
RecordingsDialogModel::RecordingsDialogModel(TXWaveBase *Base) : m_base(Base)
{
    if (!m_base)
        return;
    m_previousOnChange = m_base->OnChange;
    m_base->OnChange = [this](TXWaveBase *) {
        if (OnRefresh)
            OnRefresh();
    };
}

RecordingsDialogModel::~RecordingsDialogModel()
{
    if (m_base)
        m_base->OnChange = m_previousOnChange;
}

bool RecordingsDialogModel::hasEntry() const
{
    return m_base && m_base->Current >= 0 && m_base->Current < m_base->Count();
}

QString RecordingsDialogModel::Text() const
{
    return m_base ? m_base->GetText() : QString();
}

QString RecordingsDialogModel::Datei() const
{
    return m_base ? m_base->GetDatei() : QString();
}

bool RecordingsDialogModel::PlayVisible() const
{
    int code = WaveMissing;
    QString path;
    ResolveWavePath(Datei(), code, path);
    return code == WaveFound;
}

QString RecordingsDialogModel::Counter() const
{
    return qor::countedNoun(m_base ? m_base->Count() : 0, u"Eintrag", u"Einträge");
}

void RecordingsDialogModel::EditText(const QString &Value)
{
    // Without an entry there is nothing to write into; the database would only be marked changed.
    if (hasEntry() && Value != m_base->GetText())
        m_base->SetText(Value);
}

void RecordingsDialogModel::EditDatei(const QString &Value)
{
    // Equal text is dropped, which also ends the round if a refresh puts the stored value back
    // into the field and the form reports that as an edit.
    if (hasEntry() && Value != m_base->GetDatei())
        m_base->SetDatei(Value);
}

// Stepping away from an unfinished entry is refused by asking CurrentComplete first; Previous,
// Next and Last have the same gate, while Search, Sort and Delete do not.
void RecordingsDialogModel::First()
{
    if (m_base && m_base->CurrentComplete())
        m_base->First();
}

void RecordingsDialogModel::Previous()
{
    if (m_base && m_base->CurrentComplete())
        m_base->Prior();
}

void RecordingsDialogModel::Next()
{
    if (m_base && m_base->CurrentComplete())
        m_base->Next();
}

void RecordingsDialogModel::Last()
{
    if (m_base && m_base->CurrentComplete())
        m_base->Last();
}

bool RecordingsDialogModel::Add()
{
    if (!m_base)
        return false;
    // An empty database has no entry to complete first; without this the first entry could never
    // be made here (the trainer creates its database empty).
    if (m_base->Count() > 0 && !m_base->CurrentComplete())
        return false;
    m_base->InsertNew();
    return true;
}

void RecordingsDialogModel::Delete()
{
    if (!m_base || m_base->Count() == 0)
        return;
    if (ShowMessageBox(QStringLiteral(u"Diesen Eintrag wirklich löschen?"), MB_YESNO) == IDNO)
        return;
    m_base->DeleteCurrent();
}

void RecordingsDialogModel::Search(const QString &Typed)
{
    if (m_base)
        m_base->SeekText(Typed);
}

void RecordingsDialogModel::Sort()
{
    if (m_base)
        m_base->Sort();
}

void RecordingsDialogModel::Play()
{
    const QString stored = Datei();
    if (stored.isEmpty())
        return;
    int code = WaveMissing;
    QString path;
    ResolveWavePath(stored, code, path);
    if (code != WaveFound) {
        // The course has no CD: its recordings lie in folders that the paths dialog names.
        ShowMessageBox(stored + QStringLiteral(u" konnte nicht gefunden werden.\n"
                                               u"Prüfe unter \"Verzeichnisse\", ob der Ordner der "
                                               u"Sprachaufnahmen richtig eingestellt ist."));
        return;
    }
    if (SamplePlayer)
        SamplePlayer->Play(path, true);
}

// For OwnWaveDir "D:\own\" the folder text has 7 characters, so "D:\own\a.wav" is cut at index 6
// and becomes "XU:\a.wav", which ResolveWavePath turns back into the full path. While the folder
// is empty or "-", the path is stored unchanged.
QString RecordingsDialogModel::StoredPath(const QString &File)
{
    if (OwnWaveDir.isEmpty() || OwnWaveDir == QLatin1String("-"))
        return File;
    // Matched with its closing backslash, so that a folder never claims its longer namesakes.
    const QString folder = path::withTrailingBackslash(OwnWaveDir);
    if (!startsWithText(File, folder))
        return File;
    // From the folder's closing backslash on, whole: a shortened rest would name another file.
    return QStringLiteral("XU:") + File.mid(folder.size() - 1);
}

QString RecordingsDialogModel::Browse()
{
    FileDialogOptions options;
    options.filter = QStringLiteral("Wave (*.wav)|*.wav");
    options.fileName = QStringLiteral("*.wav");
    if (!OwnWaveDir.isEmpty() && OwnWaveDir != QLatin1String("-"))
        options.initialFolder = OwnWaveDir;
    const QStringList chosen = ui().openFiles(options);
    if (chosen.isEmpty() || !path::fileExists(chosen.first()))
        return QString();
    const QString file = chosen.first();

    // A folder that is configured but missing holds "-", not an empty text, so the offer is not
    // made for it.
    if (OwnWaveDir.isEmpty()) {
        const QString folder = path::folderOf(file);
        if (ShowMessageBox(
                QStringLiteral(u"Soll das Verzeichnis %1 als Verzeichnis für eigene Sprachaufnahmen\n"
                               u"definiert werden (empfohlen)? Bei einer späteren Änderung des "
                               u"Verzeichnisses muß\n"
                               u"dann nicht jede einzelne Verknüpfung von Hand angepaßt werden.")
                    .arg(path::display(folder)),
                MB_OKCANCEL | MB_ICONQUESTION) == IDOK) {
            // Set before the write because WritePathSettings stores the current globals. If the
            // write fails, the message appears and the folder still applies to this run.
            OwnWaveDir = folder;
            try {
                WritePathSettings(PathOwnWaveDir);
            } catch (const Error &e) {
                ShowMessageBox(e.message(), MB_ICONSTOP);
            }
        }
    }

    // Comes after the offer, so that a folder accepted just now counts for this path too.
    // EditDatei drops the path when there is no current entry, yet the caller still receives it.
    const QString stored = StoredPath(file);
    EditDatei(stored);
    return stored;
}
