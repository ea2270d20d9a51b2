#pragma once

#include <QDateTime>
#include <QtGlobal>

// The clock and the random generator as replaceable services, so that tests run animations, waits
// and random choices on a virtual clock and a seeded source.
namespace qor {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a running counter that wraps at 2^32, like the platform's timeGetTime.
    virtual quint32 milliseconds() = 0;
    virtual QDateTime now() = 0;
    // Waits; a virtual clock advances instead.
    virtual void sleep(int ms) = 0;
};

class SystemClock : public Clock
{
public:
    quint32 milliseconds() override;
    QDateTime now() override;
    void sleep(int ms) override;
};

Clock &currentClock();
void setClock(Clock *clock); // nullptr: back to the system clock
inline quint32 timeGetTime()
{
    return currentClock().milliseconds();
}

class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void seed(quint32 seed) = 0;
    // A whole number from 0 to n - 1; 0 when n <= 0.
    virtual int next(int n) = 0;
    // A number in [0, 1).
    virtual double nextReal() = 0;
};

// The linear congruential generator the system's random numbers came from (seed * 134775813 + 1),
// so that a seed gives the same sequence on every machine.
class LcgRandom : public RandomSource
{
public:
    void seed(quint32 seed) override { m_seed = seed; }
    int next(int n) override;
    double nextReal() override;
    quint32 state() const { return m_seed; }

private:
    quint32 step();
    quint32 m_seed = 0;
};

RandomSource &randomSource();
void setRandomSource(RandomSource *source); // nullptr: back to the built-in generator
inline int random(int n)
{
    return randomSource().next(n);
}
inline double randomReal()
{
    return randomSource().nextReal();
}
// Seeds the generator from the clock.
void randomize();

} // namespace qor

// a * b / c with 64-bit intermediate, rounded half away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);
