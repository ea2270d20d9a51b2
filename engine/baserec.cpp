/*
 * Drives one wave-audio device with textual MCI commands addressed to the alias "test" and tracks
 * its activity in m_state. A successful start turns on the polling timer and then announces the
 * new state; the ticks read position and mode back and move the recorder to Stopped at the time
 * limit or when the device has ended by itself. After construction, state changes go through
 * SetState, which notifies listeners synchronously.
 */
#include "engine/baserec.h"

#include "engine/mcicommand.h"

namespace {

// Failure is recognised by the reply text alone: the match is case-sensitive, and an empty reply
// counts as success.
bool failed(const QString &reply)
{
    return reply.startsWith(QLatin1String("Error"));
}

} // namespace

TBaseRec::TBaseRec()
{
    // The member timer is also the connection's context, so the connection ends with it and the
    // captured this stays valid.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Poll(); });
    MciCommand(QStringLiteral("open new type waveaudio alias test"), false);
    m_state = Idle;
}

TBaseRec::~TBaseRec()
{
    m_timer.stop();
    MciCommand(QStringLiteral("close test"), true);
}

void TBaseRec::StartRecording()
{
    MciCommand(QStringLiteral("close test"), true);
    if (failed(MciCommand(QStringLiteral("open new type waveaudio alias test"), false))) {
        Fail();
        return;
    }
    // Bytes per sample frame: 16 * 1 / 8 = 2, which gives a byte rate of 44100 * 2 = 88200.
    const int align = BitsPerSample * Channels / 8;
    MciCommand(
        QStringLiteral("set test bitspersample %1 channels %2 alignment %3 samplespersec %4 bytespersec %5")
            .arg(BitsPerSample)
            .arg(Channels)
            .arg(align)
            .arg(SamplesPerSec)
            .arg(SamplesPerSec * align),
        false);
    MciCommand(QStringLiteral("seek test to start"), false);
    if (failed(MciCommand(QStringLiteral("record test"), false))) {
        Fail();
        return;
    }
    SetPollInterval(100);
    SetState(Recording);
    MciCommand(QStringLiteral("status test mode"), false);
}

void TBaseRec::StartPlaying()
{
    MciCommand(QStringLiteral("seek test to start"), false);
    if (failed(MciCommand(QStringLiteral("play test"), false))) {
        Fail();
        return;
    }
    SetPollInterval(50);
    SetState(Playing);
}

void TBaseRec::Stop()
{
    // The timer is left running here; a later tick that reads a stopped mode turns it off.
    MciCommand(QStringLiteral("stop test"), false);
    SetState(Stopped);
}

void TBaseRec::SaveTake(const QString &FileName, QString &Reply)
{
    Reply = MciCommand(QStringLiteral("save test \"%1\"").arg(FileName), false);
}

int TBaseRec::TakeLength()
{
    bool ok = false;
    // An error text does not parse as a number, so it yields 0 without a separate check.
    const int length = MciCommand(QStringLiteral("status test length"), true).toInt(&ok);
    return ok ? length : 0;
}

void TBaseRec::Fail()
{
    SetPollInterval(0);
    SetState(Stopped);
}

void TBaseRec::SetState(int State)
{
    // Stop and the following mode check can both report Stopped; this makes the second report
    // silent.
    if (State == m_state)
        return;
    m_state = State;
    Changed();
}

void TBaseRec::SetMaxSeconds(int Seconds)
{
    m_maxSeconds = Seconds < 1 || Seconds > 20 ? 4 : Seconds;
}

void TBaseRec::Changed()
{
    if (OnStateChange)
        OnStateChange(this);
}

void TBaseRec::SetPollInterval(int Interval)
{
    if (Interval <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.start(Interval);
}

void TBaseRec::Poll()
{
    QString reply = MciCommand(QStringLiteral("status test position"), true);
    if (failed(reply)) {
        SetPollInterval(0);
        return;
    }
    // With the default of 4 the limit is 4000. The state is not consulted, so playback is cut off
    // there too.
    if (reply.toInt() >= m_maxSeconds * 1000) {
        Stop();
        SetPollInterval(0);
    }
    // The stopped mode as German ("beendet") and English systems name it.
    reply = MciCommand(QStringLiteral("status test mode"), false);
    if (reply.startsWith(QLatin1String("been")) || reply.startsWith(QLatin1String("stop"))) {
        SetPollInterval(0);
        SetState(Stopped);
    }
}
