#pragma once

#include <QString>
#include <QTimer>

// Plays one recording at a time under the command-string alias "klang". A request while a sound is
// prepared or plays is ignored. A caller may prepare a sound (Play with Immediately false) and start
// it later with Resume, to speak in step with an animation, or drop it again with Cancel.
//
// The sound device plays on by itself, so no worker thread is needed: the player opens and starts the
// sound on the calling (user-interface) thread and a timer notices its end. Starting is a state of the
// player, not a wake-up of a thread, so a Resume can never arrive too early and be lost.
class TSamplePlayer
{
public:
    TSamplePlayer();
    // Stops and closes a prepared or playing sound; nothing of the player runs afterwards.
    ~TSamplePlayer();
    TSamplePlayer(const TSamplePlayer &) = delete;
    TSamplePlayer &operator=(const TSamplePlayer &) = delete;

    void Play(const QString &FileName, bool Immediately);
    // Starts a sound that Play prepared; nothing otherwise.
    void Resume();
    // Drops a prepared sound that has not started; a playing sound plays on.
    void Cancel();
    // Notices the end of the sound; the timer runs it every 50 ms while a sound plays.
    void Poll();

    // 1 while a sound is prepared or plays, else 0.
    int BusyCount() const { return m_busy; }
    bool Prepared() const { return m_stage == Stage::Prepared; }
    bool Playing() const { return m_stage == Stage::Playing; }
    // The last request accepted.
    QString FileName() const { return m_fileName; }

    static constexpr int PollInterval = 50;

private:
    enum class Stage { Idle, Prepared, Playing };
    void Start();
    void Finish();

    int m_busy = 0;
    Stage m_stage = Stage::Idle;
    QString m_fileName;
    QTimer m_timer;
};

// The program's one player; created last by the start-up and freed by the shutdown.
extern TSamplePlayer *SamplePlayer;
