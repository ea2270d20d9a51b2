#include "engine/pagetimer.h"

#include "platform/clock.h"

PageTimer::PageTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (!Poll() && Active()) {
            // Woken before the clock got there (a coarse wake-up, a virtual clock): sleep on.
            const quint32 elapsed = qor::timeGetTime() - m_started;
            Wake(int(qMax<qint64>(1, qint64(m_interval) - qint64(elapsed))));
        }
    });
}

void PageTimer::Start(int Interval)
{
    if (Interval <= 0) {
        Stop();
        return;
    }
    m_interval = Interval;
    m_started = qor::timeGetTime();
    Wake(Interval);
}

void PageTimer::Stop()
{
    m_interval = 0;
    m_timer.stop();
}

bool PageTimer::Poll()
{
    if (!Active())
        return false;
    // The clock wraps at 2^32 milliseconds: the difference stays right across the wrap.
    const quint32 elapsed = qor::timeGetTime() - m_started;
    if (elapsed < quint32(m_interval))
        return false;
    Stop();
    if (OnTimer)
        OnTimer();
    return true;
}

void PageTimer::Wake(int Milliseconds)
{
    m_timer.start(Milliseconds);
}
