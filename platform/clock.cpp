/*
 * Looks up the installed clock or random source anew on each call, so a replacement takes effect
 * at once; without one, a function-local default serves. Installed objects are not owned and must
 * stay alive until they are replaced.
 */
#include "platform/clock.h"

#include <QThread>
#include <chrono>
#include <cstdlib>

namespace qor {
namespace {

Clock *installedClock = nullptr;
RandomSource *installedRandom = nullptr;

} // namespace

quint32 SystemClock::milliseconds()
{
    using namespace std::chrono;
    return quint32(duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QDateTime SystemClock::now()
{
    return QDateTime::currentDateTime();
}

void SystemClock::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

Clock &currentClock()
{
    if (installedClock)
        return *installedClock;
    static SystemClock systemClock;
    return systemClock;
}

void setClock(Clock *c)
{
    installedClock = c;
}

quint32 LcgRandom::step()
{
    m_seed = m_seed * 134775813u + 1u;
    return m_seed;
}

int LcgRandom::next(int n)
{
    if (n <= 0)
        return 0;
    // The upper half of the 64-bit product scales the step to 0..n-1: with n = 6, a step of
    // 0x80000000 gives 3.
    return int((quint64(step()) * quint64(n)) >> 32);
}

double LcgRandom::nextReal()
{
    return double(step()) / 4294967296.0;
}

RandomSource &randomSource()
{
    if (installedRandom)
        return *installedRandom;
    static LcgRandom builtIn;
    return builtIn;
}

void setRandomSource(RandomSource *source)
{
    installedRandom = source;
}

void randomize()
{
    randomSource().seed(quint32(currentClock().now().toMSecsSinceEpoch()) ^ currentClock().milliseconds());
}

} // namespace qor

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    qint64 num = qint64(a) * qint64(b);
    // Division truncates toward zero and the remainder takes the sign of num: -7 * 1 / 2 gives q =
    // -3 and r = -1, then rounds to -4.
    qint64 q = num / c;
    qint64 r = num % c;
    // Half away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(r) >= std::llabs(qint64(c)))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    // A quotient outside int also answers -1, which callers cannot tell from a true -1.
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return int(q);
}
