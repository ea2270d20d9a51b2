#pragma once

#include <QTimer>
#include <functional>

// The voice recorder: records a short take from the sound card under the command-string alias "test"
// and plays it back. A small state machine driven by a polling timer, which ends a recording after
// the maximum number of seconds and notices when the device has stopped by itself.
class TBaseRec
{
public:
    enum State { Stopped = 0, Recording = 1, Playing = 2, Idle = 3 };

    // Opens the device and stands idle.
    TBaseRec();
    virtual ~TBaseRec();
    TBaseRec(const TBaseRec &) = delete;
    TBaseRec &operator=(const TBaseRec &) = delete;

    // Starts a new take; the device is opened anew, so the previous take is gone.
    void StartRecording();
    void StartPlaying();
    void Stop();
    void SetState(int State);
    // 1 to 20 seconds; anything else gives 4.
    void SetMaxSeconds(int Seconds);
    // The editor's additions: the take into a wave file (written whole or not at all); Reply is
    // empty on success, else "Error" and the code, which a message box has shown.
    void SaveTake(const QString &FileName, QString &Reply);
    // The take's length in milliseconds; 0 without a take or device.
    int TakeLength();
    // Raises OnStateChange; the page's recorder draws itself first.
    virtual void Changed();
    // One tick of the polling timer.
    void Poll();

    int State() const { return m_state; }
    int MaxSeconds() const { return m_maxSeconds; }
    // The polling timer's interval; 0 while it is off.
    int PollInterval() const { return m_timer.isActive() ? m_timer.interval() : 0; }

    std::function<void(TBaseRec *Sender)> OnStateChange;

    static constexpr int BitsPerSample = 16;
    static constexpr int SamplesPerSec = 44100;
    static constexpr int Channels = 1;

private:
    void SetPollInterval(int Interval);
    // A failed start leaves the recorder stopped, never in the state it could not enter.
    void Fail();

    int m_maxSeconds = 4;
    int m_state = Idle;
    QTimer m_timer;
};
