#pragma once

#include "engine/xplayer.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Background music: every .mp3 file below a folder, in random order without repeating the more recent
// half of the titles, at a volume in 1 dB steps from -24 dB to 0. When a title ends the host gets the
// window message 0x42C and calls HandleNotify, which starts the next title.
class TMusic
{
public:
    // An empty folder means "MP3\" below the program's folder; a missing one is reported.
    explicit TMusic(const QString &Folder = {});

    void SetFolder(const QString &Folder);
    int TitleCount() const { return int(m_titles.size()); }
    void NextTitle(QString &Title);
    // Plays the current title, or with NewTitle the next one; nothing without titles.
    void Play(bool NewTitle);
    void PlayNextDirect();
    // Stops a playing title or starts the next one; true when music now plays.
    bool TogglePlay();
    void Stop();
    bool IsPlaying() const { return m_player.Playing(); }
    // Level in dB; levels above 0 are ignored.
    void SetVolume(int Level);
    int GetVolume() const { return m_player.Volume() / 100; }
    void ChangeVolume(int Steps);
    void SetNotifyWindow(QObject *Window) { m_player.SetNotifyWindow(Window); }
    // For message 0x42C: after a finished or aborted title the next one plays.
    void HandleNotify();

    bool Enabled() const { return m_enabled; }
    QString Folder() const { return m_folder; }
    QString CurrentTitle() const { return m_current; }
    const QStringList &Titles() const { return m_titles; }
    const QList<int> &RecentTitles() const { return m_recent; }

private:
    bool m_enabled = false;
    TXPlayer m_player;
    QString m_folder;
    QStringList m_titles;
    QList<int> m_recent; // indexes into m_titles, oldest first
    QString m_current;
};

// The trainer's one music player; the Superlearning settings create it, the shutdown frees it.
extern TMusic *Music;
