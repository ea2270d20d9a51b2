/*
 * Runs audio streams against the clock instead of a sound card. update() compares the frames due
 * since a stream was opened with those already handled, and passes the difference through the
 * render or capture callback. Since the due count comes from the total elapsed time, rounding does
 * not build up over many small steps.
 */
#include "tests/support/fake_audio.h"

#include "platform/clock.h"
#include "platform/mci.h"

#include <algorithm>

namespace qor::test {

FakeAudio::FakeAudio()
{
    // Stays within 1 to 30000, so it fits qint16 and is never silence: frame 29999 gives 30000,
    // frame 30000 gives 1 again.
    m_signal = [](qint64 frame, int) { return qint16(1 + frame % 30000); };
    audio::setBackend(this);
}

FakeAudio::~FakeAudio()
{
    // Must come first, while this backend is still installed.
    mci::sendString(QStringLiteral("close all"));
    audio::setBackend(nullptr);
}

void FakeAudio::advance(int ms)
{
    currentClock().sleep(ms);
    audio::update();
}

QList<qint16> FakeAudio::playedSound() const
{
    auto first = std::find_if(m_played.begin(), m_played.end(), [](qint16 s) { return s != 0; });
    auto last = std::find_if(m_played.rbegin(), m_played.rend(), [](qint16 s) { return s != 0; }).base();
    if (first >= last)
        return {};
    // Whole frames: start at a frame boundary.
    qsizetype start = (first - m_played.begin()) / 2 * 2;
    // Rounds up to a whole frame of two samples: with sound at indexes 3 to 6, start is 2 and end
    // is 8.
    qsizetype end = ((last - m_played.begin()) + 1) / 2 * 2;
    return m_played.mid(start, end - start);
}

bool FakeAudio::openOutput(const audio::Format &format, audio::RenderFunction render)
{
    if (!m_outputAvailable)
        return false;
    m_render = std::move(render);
    m_outputFormat = format;
    m_outputSince = timeGetTime();
    // Restarts the count together with the start time; m_played is kept, so a reopened output
    // appends to it.
    m_rendered = 0;
    ++m_outputOpenings;
    return true;
}

void FakeAudio::closeOutput()
{
    m_render = nullptr;
}

bool FakeAudio::openCapture(const audio::Format &format, audio::CaptureFunction capture)
{
    if (!m_captureAvailable)
        return false;
    m_capture = std::move(capture);
    m_captureFormat = format;
    m_captureSince = timeGetTime();
    m_captured = 0;
    return true;
}

void FakeAudio::closeCapture()
{
    m_capture = nullptr;
}

void FakeAudio::update()
{
    const quint32 now = timeGetTime();
    if (m_render) {
        const int channels = m_outputFormat.channels;
        // The unsigned difference stays right when the millisecond counter wraps. At 8000 frames a
        // second, 250 ms after opening with 1500 rendered, 500 are due.
        qint64 due = audio::msToFrames(now - m_outputSince, m_outputFormat.rate) - m_rendered;
        QList<qint16> block;
        while (due > 0) {
            int n = int(std::min<qint64>(due, 1024));
            block.resize(n * channels);
            m_render(block.data(), n);
            m_played += block;
            m_rendered += n;
            due -= n;
        }
    }
    if (m_capture) {
        const int channels = m_captureFormat.channels;
        qint64 due = audio::msToFrames(now - m_captureSince, m_captureFormat.rate) - m_captured;
        QList<qint16> block;
        while (due > 0) {
            int n = int(std::min<qint64>(due, 1024));
            block.resize(n * channels);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    block[i * channels + c] = m_signal(m_captured + i, c);
            m_capture(block.constData(), n);
            m_captured += n;
            due -= n;
        }
    }
}

} // namespace qor::test
