#pragma once

#include <QList>
#include <QtGlobal>
#include <functional>
#include <memory>

// Sound output and capture. Playback is a set of voices mixed into one output device; capture hands
// a device's samples to one sink. The devices are a replaceable backend: SDL2 in the programs, a
// virtual one on the test clock in tests. Every function here may be called from any thread.
namespace qor::audio {

// Samples are 16-bit signed, channels interleaved.
struct Format
{
    int rate = 44100;
    int channels = 2;
    bool operator==(const Format &) const = default;
};

// What the voices are mixed into.
constexpr Format mixFormat{44100, 2};

using RenderFunction = std::function<void(qint16 *out, int frames)>;
using CaptureFunction = std::function<void(const qint16 *in, int frames)>;

class Backend
{
public:
    virtual ~Backend() = default;
    // Opens the output device, which from then on asks render for its samples (on a thread of its
    // own). False when there is no usable device.
    virtual bool openOutput(const Format &format, RenderFunction render) = 0;
    // Returns once render is no longer called.
    virtual void closeOutput() = 0;
    virtual bool openCapture(const Format &format, CaptureFunction capture) = 0;
    virtual void closeCapture() = 0;
    // A virtual backend brings its devices up to the clock's present here; a real one has nothing to do.
    virtual void update() {}
};

// Installs a backend (nullptr: SDL2). Whatever plays or records on the old one ends without notice.
void setBackend(Backend *backend);

// A stream of samples for a voice.
class Source
{
public:
    virtual ~Source() = default;
    virtual Format format() const = 0;
    // Frames in all.
    virtual qint64 frames() const = 0;
    // Up to count frames into out; 0 at the end, -1 when the data cannot be read on.
    virtual qint64 read(qint16 *out, qint64 count) = 0;
    virtual bool seek(qint64 frame) = 0;
};

// A source over samples in memory; the samples are shared, not copied.
std::unique_ptr<Source> memorySource(std::shared_ptr<const QList<qint16>> samples, Format format);

// --- voices ---------------------------------------------------------------------------------------

using VoiceId = quint32;

struct VoiceStatus
{
    bool exists = false;
    bool playing = false;
    bool ended = false;  // played to the end of its source
    bool failed = false; // its source could not be read on
    qint64 position = 0; // frames of the source played
    qint64 frames = 0;   // frames of the source in all
    Format format;       // the source's
};

// Runs once when a voice ends or fails, on the thread that renders the output and while the mixer
// is locked: it may only note the fact or post an event, never call back into this interface.
using EndHandler = std::function<void(bool failed)>;

// A new voice stands paused at its start.
VoiceId createVoice(std::unique_ptr<Source> source);
// Plays on from the voice's position, opening the output device first when needed. False when
// there is no output device (the voice stays paused).
bool startVoice(VoiceId id);
void pauseVoice(VoiceId id);
// Also makes an ended voice playable again.
void seekVoice(VoiceId id, qint64 frame);
void setVoiceGain(VoiceId id, double gain);
void setVoiceEndHandler(VoiceId id, EndHandler handler);
VoiceStatus voiceStatus(VoiceId id);
// The output device closes with the last voice.
void destroyVoice(VoiceId id);

// --- capture --------------------------------------------------------------------------------------

enum class CaptureResult { Started, NoDevice, InUse };
// One sink at a time; it is called on the capture device's thread.
CaptureResult startCapture(const Format &format, CaptureFunction sink);
void stopCapture();

// Lets a virtual backend catch up with the clock; callers run it before they look at a voice.
void update();

// The linear gain of a level in hundredths of a decibel (0 is full volume).
double gainOfCentibels(int centibels);
// Whole milliseconds of a number of frames at a rate; frames of a time, rounded.
qint64 framesToMs(qint64 frames, int rate);
qint64 msToFrames(qint64 ms, int rate);

} // namespace qor::audio
