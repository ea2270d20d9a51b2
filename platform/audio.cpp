/*
 * Mixes voices into one output device and passes recorded samples to one sink. The free functions
 * at the end forward to a single Mixer, which keeps the voices by id and opens and closes devices
 * through a Backend, SdlBackend unless another is installed. Sound is pulled: the device's thread
 * calls render, which has mix step through each playing voice, and fill reads from the voice's
 * Source when the buffer runs short. The voice lock guards what callers and that thread share, so
 * sources are read and end handlers run with it held.
 */
#include "platform/audio.h"

#include <SDL2/SDL.h>

#include <QByteArray>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace qor::audio {

namespace {

// SDL2's audio devices. SDL is started on first use and only its audio part; a failed start is
// tried again next time, so a sound server that comes up later is found.
class SdlBackend : public Backend
{
public:
    ~SdlBackend() override
    {
        closeOutput();
        closeCapture();
    }

    bool openOutput(const Format &format, RenderFunction render) override
    {
        if (!start())
            return false;
        // Set before the device opens, because open also unpauses it and the callback may run
        // before this function returns.
        m_render = std::move(render);
        m_outputChannels = format.channels;
        m_output = open(format, false, &SdlBackend::outputCallback);
        return m_output != 0;
    }

    void closeOutput() override
    {
        // Closing waits for a callback in progress, so the function is cleared only afterwards; a
        // callback could otherwise call an empty one.
        if (m_output)
            SDL_CloseAudioDevice(m_output);
        m_output = 0;
        m_render = nullptr;
    }

    bool openCapture(const Format &format, CaptureFunction capture) override
    {
        if (!start())
            return false;
        m_capture = std::move(capture);
        m_captureChannels = format.channels;
        m_input = open(format, true, &SdlBackend::captureCallback);
        return m_input != 0;
    }

    void closeCapture() override
    {
        if (m_input)
            SDL_CloseAudioDevice(m_input);
        m_input = 0;
        m_capture = nullptr;
    }

private:
    bool start()
    {
        if (SDL_WasInit(SDL_INIT_AUDIO))
            return true;
        // The programs handle their own signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "qor");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
            return true;
        warnOnce(SDL_GetError());
        return false;
    }

    SDL_AudioDeviceID open(const Format &format, bool capture, SDL_AudioCallback callback)
    {
        SDL_AudioSpec want{};
        want.freq = format.rate;
        want.format = AUDIO_S16SYS;
        want.channels = Uint8(format.channels);
        want.samples = 1024;
        want.callback = callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to what the hardware wants.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
        if (!id) {
            warnOnce(SDL_GetError());
            return 0;
        }
        SDL_PauseAudioDevice(id, 0);
        return id;
    }

    // Without a sound device every attempt fails the same way; saying it once is enough.
    void warnOnce(const char *error)
    {
        QByteArray text(error);
        if (text == m_lastWarning)
            return;
        m_lastWarning = text;
        qWarning("qor: no sound device: %s", error);
    }

    static void SDLCALL outputCallback(void *user, Uint8 *stream, int length)
    {
        auto *self = static_cast<SdlBackend *>(user);
        // SDL gives the length in bytes: 4096 bytes of 16-bit stereo are 4096 / 2 / 2 = 1024
        // frames.
        self->m_render(reinterpret_cast<qint16 *>(stream),
                       length / int(sizeof(qint16)) / self->m_outputChannels);
    }

    static void SDLCALL captureCallback(void *user, Uint8 *stream, int length)
    {
        auto *self = static_cast<SdlBackend *>(user);
        self->m_capture(reinterpret_cast<const qint16 *>(stream),
                        length / int(sizeof(qint16)) / self->m_captureChannels);
    }

    SDL_AudioDeviceID m_output = 0;
    SDL_AudioDeviceID m_input = 0;
    RenderFunction m_render;
    CaptureFunction m_capture;
    int m_outputChannels = 2;
    int m_captureChannels = 1;
    QByteArray m_lastWarning;
};

class MemorySource : public Source
{
public:
    MemorySource(std::shared_ptr<const QList<qint16>> samples, Format format)
        : m_samples(std::move(samples)), m_format(format)
    {
    }
    Format format() const override { return m_format; }
    // Samples short of a whole frame at the end are left out: 7 stereo samples make 3 frames.
    qint64 frames() const override { return m_samples->size() / m_format.channels; }
    qint64 read(qint16 *out, qint64 count) override
    {
        qint64 n = std::min(count, frames() - m_position);
        if (n <= 0)
            return 0;
        std::memcpy(out, m_samples->constData() + m_position * m_format.channels,
                    size_t(n * m_format.channels) * sizeof(qint16));
        m_position += n;
        return n;
    }
    bool seek(qint64 frame) override
    {
        if (frame < 0 || frame > frames())
            return false;
        m_position = frame;
        return true;
    }

private:
    std::shared_ptr<const QList<qint16>> m_samples;
    Format m_format;
    qint64 m_position = 0;
};

// A sound with the part of its source already read. The buffer holds bufferFrames frames in the
// source's own channel count, the first being source frame bufferStart. The position counts source
// frames too and keeps its fraction from one callback to the next.
struct Voice
{
    std::unique_ptr<Source> source;
    Format format;
    qint64 frames = 0;
    double step = 1.0; // source frames per output frame
    double gain = 1.0;
    bool playing = false;
    bool ended = false;
    bool failed = false;
    EndHandler onEnd;
    // Source frames from bufferStart on, interleaved; position runs through them.
    std::vector<qint16> buffer;
    qint64 bufferStart = 0;
    qint64 bufferFrames = 0;
    bool sourceDone = false;
    double position = 0;
};

constexpr qint64 readBlock = 4096;

// The voices and the devices. Locks are taken in the order device lock, voice lock; the render
// and capture threads take only the voice or the sink lock, so closing a device (which waits for
// its thread) is safe while holding the device lock.
class Mixer
{
public:
    explicit Mixer(Backend *fallback) : m_fallback(fallback) {}
    ~Mixer() { closeDevices(); }

    void setBackend(Backend *backend)
    {
        std::lock_guard device(m_deviceLock);
        // The old backend must still be the current one here, since it opened the devices. Once
        // they are closed, no render thread touches the voices.
        closeDevices();
        // The voices are moved here so that their sources are destroyed after the voice lock is
        // released.
        std::map<VoiceId, Voice> dead;
        {
            std::lock_guard voices(m_voiceLock);
            dead.swap(m_voices);
        }
        m_backend = backend;
    }

    VoiceId create(std::unique_ptr<Source> source)
    {
        Voice v;
        v.format = source->format();
        // A source without a usable rate or channel count is taken as 44100 Hz stereo, so step
        // stays above 0 and a frame has at least one channel.
        if (v.format.channels < 1 || v.format.rate < 1)
            v.format = mixFormat;
        v.frames = std::max<qint64>(0, source->frames());
        // A 22050 Hz source gets 22050 / 44100 = 0.5, so each of its frames lasts two output
        // frames.
        v.step = double(v.format.rate) / mixFormat.rate;
        v.source = std::move(source);
        std::lock_guard voices(m_voiceLock);
        VoiceId id = m_nextId++;
        m_voices.emplace(id, std::move(v));
        return id;
    }

    bool start(VoiceId id)
    {
        std::lock_guard device(m_deviceLock);
        {
            std::lock_guard voices(m_voiceLock);
            auto it = m_voices.find(id);
            if (it == m_voices.end())
                return false;
            if (it->second.ended || it->second.failed)
                return true; // nothing left to play
            // Marked before the device opens, so that the first callback already finds the voice
            // playing.
            it->second.playing = true;
        }
        // The voice lock is free again here, because render takes it and may run before openOutput
        // returns.
        if (!m_outputOpen)
            m_outputOpen =
                backend().openOutput(mixFormat, [this](qint16 *out, int frames) { render(out, frames); });
        if (!m_outputOpen) {
            std::lock_guard voices(m_voiceLock);
            if (auto it = m_voices.find(id); it != m_voices.end())
                it->second.playing = false;
        }
        return m_outputOpen;
    }

    // Runs f on the voice under the voice lock, so render never sees a half-made change. An
    // unknown id is passed over silently. The lock is not recursive, so f must not call anything
    // that takes it.
    template<typename F> void withVoice(VoiceId id, F f)
    {
        std::lock_guard voices(m_voiceLock);
        if (auto it = m_voices.find(id); it != m_voices.end())
            f(it->second);
    }

    // Needs the voice lock held, as render works on the same fields. The buffer is dropped even
    // when the target lies inside it, so the next fill reads from the new frame. The playing flag
    // stays as it is: a playing voice goes on from there, an ended one still needs a start.
    void seek(Voice &v, qint64 frame)
    {
        frame = std::clamp<qint64>(frame, 0, v.frames);
        v.buffer.clear();
        v.bufferFrames = 0;
        // A source that cannot move counts as failed: start leaves the voice alone, and if it was
        // playing, the next render finishes it as failed.
        v.sourceDone = !v.source->seek(frame);
        v.failed = v.sourceDone;
        v.bufferStart = frame;
        v.position = double(frame);
        v.ended = false;
    }

    VoiceStatus status(VoiceId id)
    {
        VoiceStatus s;
        withVoice(id, [&](const Voice &v) {
            s.exists = true;
            s.playing = v.playing;
            s.ended = v.ended;
            s.failed = v.failed;
            s.frames = v.frames;
            s.format = v.format;
            // Resampling may step a little past the last frame before it notices the end.
            s.position = v.ended ? v.bufferStart + v.bufferFrames : std::min(qint64(v.position), v.frames);
        });
        return s;
    }

    void destroy(VoiceId id)
    {
        std::lock_guard device(m_deviceLock);
        Voice dead;
        bool last = false;
        {
            std::lock_guard voices(m_voiceLock);
            auto it = m_voices.find(id);
            if (it == m_voices.end())
                return;
            dead = std::move(it->second);
            m_voices.erase(it);
            last = m_voices.empty();
        }
        // The voice lock must be free by now: closing waits for the render thread, which may
        // itself be waiting for that lock.
        if (last && m_outputOpen) {
            backend().closeOutput();
            m_outputOpen = false;
        }
    }

    CaptureResult startCapture(const Format &format, CaptureFunction sink)
    {
        std::lock_guard device(m_deviceLock);
        if (m_captureOpen)
            return CaptureResult::InUse;
        {
            std::lock_guard lock(m_sinkLock);
            m_sink = std::move(sink);
        }
        // The sink runs with its lock held and on the thread that closing waits for, so it must
        // not start or stop capture itself.
        m_captureOpen = backend().openCapture(format, [this](const qint16 *in, int frames) {
            std::lock_guard lock(m_sinkLock);
            if (m_sink)
                m_sink(in, frames);
        });
        if (m_captureOpen)
            return CaptureResult::Started;
        std::lock_guard lock(m_sinkLock);
        m_sink = nullptr;
        return CaptureResult::NoDevice;
    }

    void stopCapture()
    {
        std::lock_guard device(m_deviceLock);
        if (m_captureOpen)
            backend().closeCapture();
        m_captureOpen = false;
        std::lock_guard lock(m_sinkLock);
        m_sink = nullptr;
    }

    void update()
    {
        // The device lock keeps the backend from being replaced or closed during its update; a
        // render called from there can still take the voice lock.
        std::lock_guard device(m_deviceLock);
        backend().update();
    }

private:
    Backend &backend() { return m_backend ? *m_backend : *m_fallback; }

    void closeDevices()
    {
        if (m_outputOpen)
            backend().closeOutput();
        if (m_captureOpen)
            backend().closeCapture();
        m_outputOpen = m_captureOpen = false;
        std::lock_guard lock(m_sinkLock);
        m_sink = nullptr;
    }

    void render(qint16 *out, int frames)
    {
        const int channels = mixFormat.channels;
        std::lock_guard voices(m_voiceLock);
        // Sums are kept in int and clamped once at the end: 30000 + 10000 - 15000 gives 25000,
        // where clamping after each voice would give 17767.
        m_mix.assign(size_t(frames) * channels, 0);
        for (auto &entry : m_voices)
            if (entry.second.playing)
                mix(entry.second, frames);
        for (size_t i = 0; i < m_mix.size(); ++i)
            out[i] = qint16(std::clamp(m_mix[i], -32768, 32767));
    }

    // Makes the source frame available in the buffer; false past the end or on a read error.
    static bool fill(Voice &v, qint64 frame)
    {
        const int channels = v.format.channels;
        while (frame >= v.bufferStart + v.bufferFrames) {
            if (v.sourceDone)
                return false;
            // Keep the frame the position stands on (interpolation needs it); drop what lies before.
            qint64 keepFrom = std::min(frame, qint64(v.position));
            // With frames 0 to 4095 buffered, position 4095.5 and frame 4096 wanted, 4095 frames
            // are dropped and bufferStart becomes 4095. A full read then extends the buffer to
            // frame 8190.
            if (qint64 drop = keepFrom - v.bufferStart; drop > 0) {
                drop = std::min(drop, v.bufferFrames);
                v.buffer.erase(v.buffer.begin(), v.buffer.begin() + drop * channels);
                v.bufferStart += drop;
                v.bufferFrames -= drop;
            }
            v.buffer.resize(size_t((v.bufferFrames + readBlock) * channels));
            qint64 n = v.source->read(v.buffer.data() + v.bufferFrames * channels, readBlock);
            if (n <= 0) {
                // Frames read earlier still play after an error; a playing voice finishes once the
                // position has used them up.
                v.sourceDone = true;
                v.failed = n < 0;
                n = 0;
            }
            v.bufferFrames += n;
            v.buffer.resize(size_t(v.bufferFrames * channels));
        }
        return frame >= v.bufferStart;
    }

    void mix(Voice &v, int frames)
    {
        const int inChannels = v.format.channels;
        const int outChannels = mixFormat.channels;
        for (int i = 0; i < frames; ++i) {
            qint64 index = qint64(v.position);
            double fraction = v.position - double(index);
            if (!fill(v, index)) {
                // The rest of the output keeps what the other voices add, or silence.
                finish(v);
                return;
            }
            // The following frame is fetched only when the position lies between two. At the very
            // end there is none, and the last frame is used as it stands.
            bool next = fraction > 0 && fill(v, index + 1);
            // Taken after both fills, because they may shift or reallocate the buffer.
            const qint16 *a = v.buffer.data() + (index - v.bufferStart) * inChannels;
            for (int c = 0; c < outChannels; ++c) {
                int source = std::min(c, inChannels - 1); // mono to both sides; beyond two: the first two
                double value = a[source];
                // Linear interpolation: samples 100 and 200 at fraction 0.5 give 150.
                if (next)
                    value += (a[inChannels + source] - value) * fraction;
                if (v.gain != 1.0)
                    value *= v.gain;
                m_mix[size_t(i) * outChannels + c] += int(std::lround(value));
            }
            v.position += v.step;
        }
    }

    static void finish(Voice &v)
    {
        v.playing = false;
        v.ended = !v.failed;
        // The frames really read count here, not the length the source announced, which may
        // differ.
        v.position = double(v.bufferStart + v.bufferFrames);
        if (v.onEnd)
            v.onEnd(v.failed);
    }

    Backend *m_fallback;
    Backend *m_backend = nullptr;
    std::mutex m_deviceLock;
    bool m_outputOpen = false;
    bool m_captureOpen = false;
    std::mutex m_voiceLock;
    std::map<VoiceId, Voice> m_voices;
    VoiceId m_nextId = 1;
    std::vector<int> m_mix;
    std::mutex m_sinkLock;
    CaptureFunction m_sink;
};

// The mixer is destroyed first, so its devices are closed while the SDL backend still exists.
struct AudioSystem
{
    SdlBackend sdl;
    Mixer mixer{&sdl};
};

Mixer &mixer()
{
    static AudioSystem system;
    return system.mixer;
}

} // namespace

void setBackend(Backend *backend)
{
    mixer().setBackend(backend);
}

std::unique_ptr<Source> memorySource(std::shared_ptr<const QList<qint16>> samples, Format format)
{
    return std::make_unique<MemorySource>(std::move(samples), format);
}

VoiceId createVoice(std::unique_ptr<Source> source)
{
    // A null source gives 0, which is no voice's id at the start, as the mixer counts from 1.
    return source ? mixer().create(std::move(source)) : 0;
}

bool startVoice(VoiceId id)
{
    return mixer().start(id);
}

void pauseVoice(VoiceId id)
{
    mixer().withVoice(id, [](Voice &v) { v.playing = false; });
}

void seekVoice(VoiceId id, qint64 frame)
{
    Mixer &m = mixer();
    m.withVoice(id, [&](Voice &v) { m.seek(v, frame); });
}

void setVoiceGain(VoiceId id, double gain)
{
    mixer().withVoice(id, [gain](Voice &v) { v.gain = gain; });
}

void setVoiceEndHandler(VoiceId id, EndHandler handler)
{
    // Only finish calls the handler, so one set after the voice has ended waits until the voice is
    // moved, started and ends again.
    mixer().withVoice(id, [&](Voice &v) { v.onEnd = std::move(handler); });
}

VoiceStatus voiceStatus(VoiceId id)
{
    return mixer().status(id);
}

void destroyVoice(VoiceId id)
{
    mixer().destroy(id);
}

CaptureResult startCapture(const Format &format, CaptureFunction sink)
{
    return mixer().startCapture(format, std::move(sink));
}

void stopCapture()
{
    mixer().stopCapture();
}

void update()
{
    mixer().update();
}

double gainOfCentibels(int centibels)
{
    // Dividing by 100 gives decibels and by another 20 the exponent for an amplitude: -600 is -6
    // dB, or 10 to the power -0.3, about 0.501.
    return std::pow(10.0, centibels / 2000.0);
}

qint64 framesToMs(qint64 frames, int rate)
{
    // The division drops the fraction: 100 frames at 44100 Hz are 100000 / 44100 = 2 ms. A rate of
    // 0 or less gives 0.
    return rate > 0 ? frames * 1000 / rate : 0;
}

qint64 msToFrames(qint64 ms, int rate)
{
    // Adding 500 rounds times from 0 up to the nearest frame: 15 ms at 44100 Hz are 661.5 frames,
    // and (661500 + 500) / 1000 = 662.
    return (ms * rate + 500) / 1000;
}

} // namespace qor::audio
