#pragma once

#include "platform/audio.h"

#include <QObject>
#include <QString>
#include <memory>

// Plays one music file on the sound device and reports its events: when one is waiting, the notify
// window gets the window message 0x42C and the host calls HandleEvents. The device plays on by itself;
// the player is used from the user-interface thread, and only the end notice comes from the device's
// thread (under a lock).
class TXPlayer
{
public:
    // Event codes.
    static constexpr int EC_COMPLETE = 1;
    static constexpr int EC_USERABORT = 2;
    static constexpr int EC_ERRORABORT = 3;

    TXPlayer();
    ~TXPlayer();
    TXPlayer(const TXPlayer &) = delete;
    TXPlayer &operator=(const TXPlayer &) = delete;

    // Plays FileName from its start; false when the file is missing, no sound or no device plays it.
    bool Play();
    void Stop();
    // Ends the title; events not yet handled are dropped.
    void Close();
    // Hundredths of a decibel, 0 = full volume; applied at once while playing.
    void SetVolume(int Volume);
    int Volume() const { return m_volume; }
    void SetNotifyWindow(QObject *Window);
    // Fetches every waiting event and answers the last code (0: none).
    int HandleEvents();
    bool Playing() const { return m_playing; }

    QString FileName;

private:
    struct Events;
    std::shared_ptr<Events> m_events;
    qor::audio::VoiceId m_voice = 0;
    int m_volume = -1200;
    bool m_playing = false;
};
