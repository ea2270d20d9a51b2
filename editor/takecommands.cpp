#include "editor/takecommands.h"

#include "coursedata/xwavebase.h"
#include "engine/baserec.h"
#include "engine/baseservices.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/recordingsdialogmodel.h"

namespace {

constexpr int ImageRecord = 13;
constexpr int ImageRecording = 14;
constexpr int ImagePlay = 15;
constexpr int ImagePlaying = 16;

} // namespace

TakeCommands::TakeCommands(TBaseRec &Recorder, TXWaveBase *Recordings, TakeView &View)
    : m_rec(Recorder), m_recordings(Recordings), m_view(View)
{
}

void TakeCommands::RecStatusChange()
{
    switch (m_rec.State()) {
    case TBaseRec::Stopped: {
        const bool take = m_rec.TakeLength() >= 1;
        m_view.SetRecAction(QStringLiteral("REC"), true, ImageRecord);
        m_view.SetPlayAction(QStringLiteral("PLAY"), take, ImagePlay);
        m_view.SetSaveEnabled(take);
        break;
    }
    // Saving while the take is still being made or played would write half of it.
    case TBaseRec::Recording:
        m_view.SetRecAction(QStringLiteral("STOP"), true, ImageRecording);
        m_view.SetPlayAction(QStringLiteral("PLAY"), false, ImagePlay);
        m_view.SetSaveEnabled(false);
        break;
    case TBaseRec::Playing:
        m_view.SetRecAction(QStringLiteral("REC"), false, ImageRecord);
        m_view.SetPlayAction(QStringLiteral("STOP"), true, ImagePlaying);
        m_view.SetSaveEnabled(false);
        break;
    default:
        break;
    }
    m_view.ProcessPendingMessages();
}

void TakeCommands::RecRecX()
{
    if (m_rec.State() == TBaseRec::Recording)
        m_rec.Stop();
    else
        m_rec.StartRecording();
}

void TakeCommands::RecPlayExecute()
{
    if (m_rec.State() == TBaseRec::Playing)
        m_rec.Stop();
    else
        m_rec.StartPlaying();
}

QString TakeCommands::WaveFileName(const QString &Chosen)
{
    const QString extension = qor::path::extensionOf(Chosen);
    return Chosen.left(Chosen.size() - extension.size()) + QStringLiteral(".wav");
}

void TakeCommands::RecSaveExecute()
{
    if (m_rec.State() == TBaseRec::Recording || m_rec.State() == TBaseRec::Playing)
        return;
    qor::FileDialogOptions options;
    options.filter = QStringLiteral("Audiodateien (*.wav)|*.wav");
    options.defaultExtension = QStringLiteral("wav");
    options.overwritePrompt = true;
    const std::optional<QString> chosen = qor::ui().saveFile(options);
    if (!chosen || chosen->isEmpty())
        return;
    // An existing file is not deleted first: the take replaces it whole once it is written, so a
    // failed save keeps the old recording.
    const QString file = WaveFileName(*chosen);
    QString reply;
    m_rec.SaveTake(file, reply);
    if (!reply.isEmpty()) {
        ShowMessageBox(QStringLiteral("Sprachaufnahme konnte nicht gespeichert werden.."), qor::MB_ICONSTOP);
        return;
    }
    if (!m_recordings)
        return;
    // In its sorted place with its text and file: the database stays searchable by halves even
    // when the dialog is closed at once.
    const QString word = m_view.CurrentWord();
    const QString stored = RecordingsDialogModel::StoredPath(file);
    m_recordings->InsertNew();
    m_recordings->SetText(word);
    m_recordings->SetDatei(stored);
    m_view.ShowRecordingsDialog(word, stored);
}
