#pragma once

#include "platform/audio.h"

#include <QList>
#include <functional>

namespace qor::test {

// A virtual sound card on the test clock: the output takes the mix as time passes and keeps it, the
// microphone delivers a scripted signal. Time moves with advance() (which needs a FakeClock) or
// whenever the code under test sleeps. Installs itself; its end closes every command-string device.
class FakeAudio : public audio::Backend
{
public:
    FakeAudio();
    ~FakeAudio() override;

    void setOutputAvailable(bool available) { m_outputAvailable = available; }
    void setCaptureAvailable(bool available) { m_captureAvailable = available; }
    // The microphone's sample for a frame and channel; the default is a ramp, 1 + frame % 30000.
    void setCaptureSignal(std::function<qint16(qint64 frame, int channel)> signal)
    {
        m_signal = std::move(signal);
    }

    // Advances the clock and lets the devices catch up.
    void advance(int ms);

    bool outputOpen() const { return bool(m_render); }
    bool captureOpen() const { return bool(m_capture); }
    int outputOpenings() const { return m_outputOpenings; }
    // Everything the output took since the test began, in the mix format.
    const QList<qint16> &played() const { return m_played; }
    // The played samples with the silence before the first and after the last sound cut off.
    QList<qint16> playedSound() const;
    audio::Format captureFormat() const { return m_captureFormat; }

    bool openOutput(const audio::Format &format, audio::RenderFunction render) override;
    void closeOutput() override;
    bool openCapture(const audio::Format &format, audio::CaptureFunction capture) override;
    void closeCapture() override;
    void update() override;

private:
    bool m_outputAvailable = true;
    bool m_captureAvailable = true;
    std::function<qint16(qint64, int)> m_signal;
    audio::RenderFunction m_render;
    audio::Format m_outputFormat;
    quint32 m_outputSince = 0;
    qint64 m_rendered = 0;
    int m_outputOpenings = 0;
    QList<qint16> m_played;
    audio::CaptureFunction m_capture;
    audio::Format m_captureFormat;
    quint32 m_captureSince = 0;
    qint64 m_captured = 0;
};

} // namespace qor::test
