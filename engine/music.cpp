/*
 * Plays the .mp3 titles found below one folder through a single player. Setting the folder fills
 * the title list and decides whether playing is enabled. Play hands the chosen title to the
 * player, and HandleNotify reacts to the player's end events by drawing the next one. The history
 * of drawn titles holds indexes into the title list, so both are cleared together.
 */
#include "engine/music.h"

#include "engine/baseservices.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <algorithm>

TMusic *Music = nullptr;

TMusic::TMusic(const QString &Folder)
{
    SetFolder(Folder.isEmpty() ? qor::path::folderOf(qor::path::programFile()) + QStringLiteral("MP3\\")
                               : Folder);
}

void TMusic::SetFolder(const QString &Folder)
{
    // A missing folder returns before anything changes: the previous folder and its titles stay in
    // use.
    if (!qor::path::folderExists(Folder)) {
        ShowMessageBox(
            QStringLiteral("Das MP3-Verzeichnis %1 existiert nicht!").arg(qor::path::display(Folder)),
            qor::MB_ICONSTOP);
        return;
    }
    const QString folder = qor::path::withTrailingBackslash(Folder);
    if (folder == m_folder)
        return;
    m_folder = folder;
    m_titles.clear();
    m_recent.clear();
    FindFiles(m_folder, &m_titles, QStringLiteral(".mp3"));
    m_enabled = !m_titles.isEmpty();
}

void TMusic::NextTitle(QString &Title)
{
    const int n = TitleCount();
    if (n == 0) {
        Title.clear();
        return;
    }
    if (n == 1) {
        m_current = m_titles.first();
        Title = m_current;
        return;
    }
    int index;
    // The loop ends because the history never blocks every title. With 5 titles the third entry
    // exceeds 5 / 2 = 2 and the oldest is dropped, so 3 titles stay free.
    do
        index = qor::random(n);
    while (m_recent.contains(index));
    m_current = m_titles[index];
    Title = m_current;
    m_recent.append(index);
    if (m_recent.size() >= n || m_recent.size() > n / 2)
        m_recent.removeFirst();
}

void TMusic::Play(bool NewTitle)
{
    if (!m_enabled)
        return;
    if (NewTitle)
        NextTitle(m_current);
    m_player.FileName = m_current;
    m_player.Play();
}

void TMusic::PlayNextDirect()
{
    Play(true);
}

bool TMusic::TogglePlay()
{
    if (IsPlaying()) {
        Stop();
        return false;
    }
    Play(true);
    // The player is asked, since Play does nothing without titles.
    return IsPlaying();
}

void TMusic::Stop()
{
    m_player.Close();
}

void TMusic::SetVolume(int Level)
{
    // The player counts in hundredths of a decibel: level -5 becomes -500.
    const int volume = Level * 100;
    if (volume != m_player.Volume() && volume <= 0)
        m_player.SetVolume(volume);
}

void TMusic::ChangeVolume(int Steps)
{
    // At -2300, three steps down would give -2600 and are held at -2400.
    m_player.SetVolume(std::clamp(m_player.Volume() + Steps * 100, -2400, 0));
}

void TMusic::HandleNotify()
{
    const int code = m_player.HandleEvents();
    if (code == TXPlayer::EC_COMPLETE || code == TXPlayer::EC_USERABORT)
        Play(true);
    else if (code == TXPlayer::EC_ERRORABORT)
        qor::processPendingMessages();
}
