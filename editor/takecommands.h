#pragma once

#include <QString>

class TBaseRec;
class TXWaveBase;

// What the recorder's tool-bar actions need of the main window.
class TakeView
{
public:
    virtual ~TakeView() = default;
    // Images of the tool bar: 13 record, 14 recording, 15 play, 16 playing.
    virtual void SetRecAction(const QString &Caption, bool Enabled, int Image) = 0;
    virtual void SetPlayAction(const QString &Caption, bool Enabled, int Image) = 0;
    virtual void SetSaveEnabled(bool Enabled) = 0;
    virtual void ProcessPendingMessages() = 0;
    // The record panel's word field.
    virtual QString CurrentWord() const = 0;
    // The recordings dialog on the current entry of the recordings database, modal.
    virtual void ShowRecordingsDialog(const QString &Text, const QString &File) = 0;
};

// Recording takes: "REC"/"STOP" and "PLAY"/"STOP" drive the editor's recorder, "SAVE" (F7) writes
// the take to a wave file and enters it into the recordings database.
class TakeCommands
{
public:
    // Recordings: the database new takes go into; may be missing.
    TakeCommands(TBaseRec &Recorder, TXWaveBase *Recordings, TakeView &View);

    // The actions follow the recorder's state.
    void RecStatusChange();
    void RecRecX();
    void RecPlayExecute();
    void RecSaveExecute();

    // The chosen name with the extension ".wav" (replacing another one).
    static QString WaveFileName(const QString &Chosen);

private:
    TBaseRec &m_rec;
    TXWaveBase *m_recordings;
    TakeView &m_view;
};
