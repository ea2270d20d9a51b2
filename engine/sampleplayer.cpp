/*
 * Drives the sound through command strings to the Windows multimedia interface. m_stage goes from
 * Idle to Prepared to Playing, and Finish leads back to Idle whether the sound ends, is dropped or
 * fails to open or start.
 */
#include "engine/sampleplayer.h"

#include "engine/mcicommand.h"
#include "platform/winpath.h"

TSamplePlayer *SamplePlayer = nullptr;

TSamplePlayer::TSamplePlayer()
{
    m_timer.setInterval(PollInterval);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { Poll(); });
}

TSamplePlayer::~TSamplePlayer()
{
    if (m_busy)
        Finish();
}

void TSamplePlayer::Play(const QString &FileName, bool Immediately)
{
    if (m_busy != 0 || FileName.isEmpty() || !qor::path::fileExists(FileName))
        return;
    m_busy = 1;
    m_fileName = FileName;
    // Errors are not reported: a recording that cannot be played is simply not heard.
    if (SilentMci(QStringLiteral("open \"%1\" alias klang wait").arg(FileName)) != 0) {
        Finish();
        return;
    }
    m_stage = Stage::Prepared;
    if (Immediately)
        Start();
}

void TSamplePlayer::Resume()
{
    if (m_stage == Stage::Prepared)
        Start();
}

void TSamplePlayer::Cancel()
{
    if (m_stage == Stage::Prepared)
        Finish();
}

void TSamplePlayer::Start()
{
    if (SilentMci(QStringLiteral("play klang from 0")) != 0) {
        Finish();
        return;
    }
    m_stage = Stage::Playing;
    m_timer.start();
}

void TSamplePlayer::Poll()
{
    if (m_stage != Stage::Playing)
        return;
    // An answer other than "playing", such as stopped or paused, ends the sound and frees the
    // player for the next request.
    if (MciCommand(QStringLiteral("status klang mode"), true) != QLatin1String("playing"))
        Finish();
}

void TSamplePlayer::Finish()
{
    m_timer.stop();
    // The alias is closed here because the next Play opens the same name again.
    SilentMci(QStringLiteral("close klang"));
    m_stage = Stage::Idle;
    m_busy = 0;
}
