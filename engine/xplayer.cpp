#include "engine/xplayer.h"

#include "platform/messages.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"

#include <deque>
#include <mutex>

// Shared with the device's end notice, which may still run while the player closes.
struct TXPlayer::Events
{
    std::mutex lock;
    QObject *window = nullptr;
    std::deque<int> codes;
    quint64 title = 0; // notices of earlier titles are dropped
};

TXPlayer::TXPlayer() : m_events(std::make_shared<Events>()) {}

TXPlayer::~TXPlayer()
{
    // Pending 0x42C messages are not processed here: their handler would reach the music player
    // while it is being destroyed. They find no events afterwards and do nothing.
    Close();
}

bool TXPlayer::Play()
{
    if (m_voice)
        Close();
    if (!qor::path::fileExists(FileName))
        return false;
    std::unique_ptr<qor::audio::Source> source = qor::audio::openSoundFile(FileName);
    if (!source)
        return false;
    m_voice = qor::audio::createVoice(std::move(source));
    quint64 title;
    {
        std::lock_guard lock(m_events->lock);
        title = ++m_events->title;
    }
    std::weak_ptr<Events> events = m_events;
    qor::audio::setVoiceEndHandler(m_voice, [events, title](bool failed) {
        std::shared_ptr<Events> e = events.lock();
        if (!e)
            return;
        std::lock_guard lock(e->lock);
        if (e->title != title)
            return;
        e->codes.push_back(failed ? EC_ERRORABORT : EC_COMPLETE);
        qor::postWindowMessage(e->window, qor::WM_MUSIC_EVENT);
    });
    // The volume is set before the first sample, so a quiet title never starts loud.
    qor::audio::setVoiceGain(m_voice, qor::audio::gainOfCentibels(m_volume));
    if (!qor::audio::startVoice(m_voice))
        return false;
    m_playing = true;
    return true;
}

void TXPlayer::Stop()
{
    qor::audio::pauseVoice(m_voice);
    m_playing = false;
}

void TXPlayer::Close()
{
    {
        std::lock_guard lock(m_events->lock);
        ++m_events->title;
        m_events->codes.clear();
    }
    qor::audio::destroyVoice(m_voice);
    m_voice = 0;
    m_playing = false;
}

void TXPlayer::SetVolume(int Volume)
{
    if (Volume == m_volume)
        return;
    m_volume = Volume;
    if (m_voice)
        qor::audio::setVoiceGain(m_voice, qor::audio::gainOfCentibels(m_volume));
}

void TXPlayer::SetNotifyWindow(QObject *Window)
{
    std::lock_guard lock(m_events->lock);
    m_events->window = Window;
}

int TXPlayer::HandleEvents()
{
    if (!m_voice)
        return 0;
    int last = 0;
    for (;;) {
        {
            std::lock_guard lock(m_events->lock);
            if (m_events->codes.empty())
                break;
            last = m_events->codes.front();
            m_events->codes.pop_front();
        }
        if (last == EC_COMPLETE || last == EC_USERABORT)
            m_playing = false;
        if (last == EC_ERRORABORT) {
            m_playing = false;
            Close();
            break;
        }
    }
    return last;
}
