#pragma once

#include <QTimer>
#include <functional>

// A one-shot timer of the page control that runs on the project's clock: it fires once its interval
// has passed on the clock, so tests drive it with a virtual clock and Poll. A Qt timer wakes it.
class PageTimer
{
public:
    PageTimer();
    PageTimer(const PageTimer &) = delete;
    PageTimer &operator=(const PageTimer &) = delete;

    // Starts again with the interval in milliseconds; 0 or less stops.
    void Start(int Interval);
    void Stop();
    bool Active() const { return m_interval > 0; }
    int Interval() const { return m_interval; }
    // When the interval has passed since the start the timer stops and OnTimer runs; answers
    // whether it fired.
    bool Poll();

    std::function<void()> OnTimer;

private:
    void Wake(int Milliseconds);

    QTimer m_timer;
    quint32 m_started = 0;
    int m_interval = 0;
};
