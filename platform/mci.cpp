/*
 * Carries out MCI command strings such as "open a.wav alias x" and "play x wait" on the voices and
 * the capture of platform/audio. sendString() hands the text to one shared Interpreter, which
 * splits it into words, finds the device by its alias and runs the verb under a lock. A device is
 * either a sound file, with a voice from the start, or a take that is recorded into memory and
 * gets a voice when played. Waiting for the end of a sound happens after the lock is released.
 * PlaySoundA() goes past the devices and keeps one voice of its own.
 */
#include "platform/mci.h"

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"

#include <QList>
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace qor::mci {

namespace {

// A take never grows beyond ten minutes: a recording nobody stops must not eat the memory.
constexpr qint64 maximumTakeMs = 10 * 60 * 1000;
// A device whose position stands still this long while it should play is given up.
constexpr quint32 stallMs = 5000;
// The pause between two looks at a voice that is being waited for.
constexpr int waitSliceMs = 10;

// The quotes are gone from the text, but the flag stays: a quoted "wait" or "new" is a name, never
// a keyword.
struct Token
{
    QString text;
    bool quoted = false;
};

// Splits at white space; a quote at the start of a word holds everything up to the next quote
// together. A quote inside a word is an ordinary character, so a path with blanks must be quoted
// as a whole. There is no escape for a quote within quotes.
int tokenize(const QString &command, QList<Token> &tokens)
{
    qsizetype i = 0;
    const qsizetype n = command.size();
    while (i < n) {
        if (command[i].isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (command[i] == u'"') {
            // Searched from behind the opening quote. When there is no second one the command is
            // refused as a whole, though words before it are already in the list.
            qsizetype end = command.indexOf(u'"', i + 1);
            if (end < 0)
                return NoClosingQuote;
            t.text = command.mid(i + 1, end - i - 1);
            t.quoted = true;
            // The next word may follow without a blank: "a"b gives the two words a and b.
            i = end + 1;
        } else {
            qsizetype start = i;
            while (i < n && !command[i].isSpace())
                ++i;
            t.text = command.mid(start, i - start);
        }
        tokens.append(t);
    }
    return NoError;
}

// The words after the device name, read one by one; keywords ignore case.
class Arguments
{
public:
    explicit Arguments(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    bool atEnd() const { return m_index >= m_tokens.size(); }
    QString next() { return atEnd() ? QString() : m_tokens[m_index++].text; }
    // Moves on only when the word matches, so callers can try one keyword after the other on the
    // same word. A quoted word matches no keyword.
    bool take(QLatin1StringView word)
    {
        if (atEnd() || m_tokens[m_index].quoted ||
            m_tokens[m_index].text.compare(word, Qt::CaseInsensitive) != 0)
            return false;
        ++m_index;
        return true;
    }
    // The integer after a keyword; an error number when it is missing or no number.
    int integer(qint64 &value)
    {
        if (atEnd())
            return MissingParameter;
        bool ok = false;
        // The word is used up even when it is no number. Negative numbers are refused, which
        // leaves -1 free for callers to mean "not given".
        value = next().toLongLong(&ok);
        return ok && value >= 0 ? int(NoError) : int(BadInteger);
    }

private:
    QList<Token> m_tokens;
    qsizetype m_index = 0;
};

// The recorded samples, shared by the device and the capture callback; both hold a pointer to it,
// and samples, channels and capacity are used under its lock while a capture may run.
struct Take
{
    std::mutex lock;
    QList<qint16> samples;
    // The layout of the samples held here, set when a recording starts; the device's own count is
    // what the next recording will use.
    int channels = 1;
    qint64 capacity = 0; // samples
};

// The order is that of the names in status(), which uses the value as an index.
enum class Mode { Stopped, Playing, Recording, Paused };

// A file device has a voice from open() on and leaves the take fields alone. A take has none until
// it is played, and loses it again when a recording starts.
struct Device
{
    int id = 0;
    QString alias;
    bool isTake = false; // "open new type waveaudio": recorded, played, saved
    // Take format; the defaults are those of a new wave-audio device.
    int bits = 8;
    int channels = 1;
    int rate = 11025;
    std::shared_ptr<Take> take;
    bool recording = false;
    qint64 position = 0; // frames, while no voice stands for the take
    // 0 while there is none.
    audio::VoiceId voice = 0;
    // Set only by a pause that stopped a playing voice, so that resume has an effect after pause
    // but not after stop.
    bool paused = false;
};

// Waits until a voice stops playing; gives up when its position stands still.
int waitForVoice(audio::VoiceId voice)
{
    // No position seen yet: the first look differs from -1 and starts the stall time.
    qint64 lastPosition = -1;
    quint32 since = timeGetTime();
    for (;;) {
        audio::update();
        audio::VoiceStatus s = audio::voiceStatus(voice);
        // The wait holds no lock, so another thread may close the device meanwhile; a voice that
        // is gone ends the wait like one that has finished.
        if (!s.exists || !s.playing)
            return NoError;
        if (s.position != lastPosition) {
            lastPosition = s.position;
            since = timeGetTime();
        } else if (timeGetTime() - since > stallMs) {
            // Reached when the position has not moved for more than stallMs. The difference is
            // taken in unsigned arithmetic, so it stays right when the millisecond counter starts
            // over at 0.
            audio::pauseVoice(voice);
            return Hardware;
        }
        currentClock().sleep(waitSliceMs);
    }
}

// Owns the open devices. The two public methods take m_lock; the private ones expect it to be held
// and must not call back into the public ones, since the mutex cannot be locked twice by one
// thread.
class Interpreter
{
public:
    bool isOpen(const QString &name)
    {
        std::lock_guard lock(m_lock);
        return find(name) != nullptr;
    }

    ~Interpreter() = default;

    // Works from left to right: verb, device name, then the rest as arguments. The result is
    // NoError (0, hence the plain tests) or the number of the first problem found. The verb is
    // checked before the device, so an unknown verb is reported even when nothing follows it.
    int run(const QString &command, QString *reply)
    {
        QList<Token> tokens;
        if (int error = tokenize(command, tokens))
            return error;
        if (tokens.isEmpty())
            return MissingCommandString;
        const QString verb = tokens.takeFirst().text.toLower();
        static const QStringList verbs = {
            QStringLiteral("open"),   QStringLiteral("close"), QStringLiteral("play"),
            QStringLiteral("record"), QStringLiteral("stop"),  QStringLiteral("pause"),
            QStringLiteral("resume"), QStringLiteral("seek"),  QStringLiteral("set"),
            QStringLiteral("status"), QStringLiteral("save")};
        if (!verbs.contains(verb))
            return UnrecognizedCommand;
        if (tokens.isEmpty())
            return MissingDeviceName;
        // Taken before the search for "wait" and "notify", so a device may bear one of these
        // names.
        const Token device = tokens.takeFirst();
        // "wait" and "notify" may stand anywhere; notifications have no window here and are dropped.
        bool wait = false;
        // From the back, so that removing a word does not shift those still to be looked at. "play
        // x from 0 notify wait" leaves "from 0" and sets wait.
        for (qsizetype i = tokens.size() - 1; i >= 0; --i) {
            if (tokens[i].quoted)
                continue;
            QString word = tokens[i].text.toLower();
            if (word == QLatin1String("wait") || word == QLatin1String("notify")) {
                wait = wait || word == QLatin1String("wait");
                tokens.removeAt(i);
            }
        }
        Arguments args(tokens);

        audio::update();
        // Filled under the lock and waited on after it is released; otherwise no other thread
        // could stop or close the sound while this one waits.
        audio::VoiceId waitFor = 0;
        int error;
        {
            std::lock_guard lock(m_lock);
            if (verb == QLatin1String("open"))
                error = open(device, args, reply);
            else if (verb == QLatin1String("close"))
                error = close(device.text, args);
            else {
                Device *d = find(device.text);
                if (!d)
                    return InvalidDeviceName;
                // Only play hands out a voice to wait for. A recording has no end of its own, so
                // record refuses "wait"; for the other verbs the word changes nothing.
                if (verb == QLatin1String("play"))
                    error = play(*d, args, wait ? &waitFor : nullptr);
                else if (verb == QLatin1String("record"))
                    error = wait ? int(FlagsNotCompatible) : record(*d, args);
                else if (verb == QLatin1String("stop") || verb == QLatin1String("pause") ||
                         verb == QLatin1String("resume"))
                    error = args.atEnd() ? control(*d, verb) : int(UnrecognizedKeyword);
                else if (verb == QLatin1String("seek"))
                    error = seek(*d, args);
                else if (verb == QLatin1String("set"))
                    error = set(*d, args);
                else if (verb == QLatin1String("status"))
                    error = status(*d, args, reply);
                else
                    error = save(*d, args);
            }
        }
        if (!error && waitFor)
            error = waitForVoice(waitFor);
        return error;
    }

private:
    // The pointer belongs to m_devices and holds until close() erases the device. Growth of the
    // list does not move devices, as each is allocated on its own.
    Device *find(const QString &name)
    {
        for (const std::unique_ptr<Device> &d : m_devices)
            if (d->alias.compare(name, Qt::CaseInsensitive) == 0)
                return d.get();
        return nullptr;
    }

    // Checks type, alias and name before it creates anything, so a refused command leaves the list
    // as it was. The element is a sound file's path or the bare word "new" for an empty take.
    int open(const Token &element, Arguments &args, QString *reply)
    {
        QString type;
        QString alias;
        // The options may come in any order, and a repeated one replaces the earlier; "shareable"
        // is accepted and has no effect.
        while (!args.atEnd()) {
            if (args.take(QLatin1String("type"))) {
                if (args.atEnd())
                    return MissingParameter;
                type = args.next().toLower();
            } else if (args.take(QLatin1String("alias"))) {
                if (args.atEnd())
                    return MissingParameter;
                alias = args.next();
            } else if (!args.take(QLatin1String("shareable"))) {
                return UnrecognizedKeyword;
            }
        }
        // A quoted "new" is a file of that name.
        const bool isNew =
            !element.quoted && element.text.compare(QLatin1String("new"), Qt::CaseInsensitive) == 0;
        // The extension matters only when no type is given: "open song.mp3 alias s" becomes
        // mpegvideo, while a named type lets a file with any extension through to openSoundFile().
        if (type.isEmpty() && !isNew) {
            QString extension = path::extensionOf(element.text).toLower();
            if (extension == QLatin1String(".wav"))
                type = QStringLiteral("waveaudio");
            else if (extension == QLatin1String(".mp3") || extension == QLatin1String(".mp2") ||
                     extension == QLatin1String(".mpg") || extension == QLatin1String(".mpeg"))
                type = QStringLiteral("mpegvideo");
            else
                return ExtensionNotFound;
        }
        if (isNew && type.isEmpty())
            return DeviceTypeRequired;
        // The type is checked but not stored: files of both types are opened the same way below.
        if (type != QLatin1String("waveaudio") && type != QLatin1String("mpegvideo"))
            return InvalidDeviceName;
        if (isNew && type != QLatin1String("waveaudio"))
            return UnsupportedFunction;
        if (isNew && alias.isEmpty())
            return NewRequiresAlias;
        // Without an alias the path, as it was written, is the device's name in later commands.
        if (alias.isEmpty())
            alias = element.text;
        // Asked after the default is filled in, so opening the same path twice without an alias is
        // refused too.
        if (find(alias))
            return DuplicateAlias;

        auto d = std::make_unique<Device>();
        d->alias = alias;
        if (isNew) {
            d->isTake = true;
            d->take = std::make_shared<Take>();
        } else {
            audio::FileProblem problem;
            std::unique_ptr<audio::Source> source = audio::openSoundFile(element.text, &problem);
            if (!source)
                return problem == audio::FileProblem::NotFound ? FileNotFound : InvalidFile;
            d->voice = audio::createVoice(std::move(source));
        }
        // Given out only once the file is open, so a failed open uses up no number; numbers of
        // closed devices do not come back.
        d->id = m_nextId++;
        if (reply)
            *reply = QString::number(d->id);
        m_devices.push_back(std::move(d));
        return NoError;
    }

    int close(const QString &name, Arguments &args)
    {
        if (!args.atEnd())
            return UnrecognizedKeyword;
        // "close all" succeeds with no device open, while a name that is not open is an error.
        const bool all = name.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0;
        if (!all && !find(name))
            return InvalidDeviceName;
        for (auto it = m_devices.begin(); it != m_devices.end();) {
            Device &d = **it;
            if (all || d.alias.compare(name, Qt::CaseInsensitive) == 0) {
                // The capture ends before its device is erased; otherwise it would run on with no
                // device left to stop it.
                stopRecording(d);
                audio::destroyVoice(d.voice);
                // erase() gives the device after the removed one, so the loop moves on by itself
                // only in the other branch.
                it = m_devices.erase(it);
            } else {
                ++it;
            }
        }
        return NoError;
    }

    int rateOf(const Device &d) { return d.isTake ? d.rate : audio::voiceStatus(d.voice).format.rate; }

    // In frames, one sample per channel: 22050 samples in 2 channels are 11025 frames. It locks
    // the take, so it must not be called while the take's lock is held.
    qint64 lengthOf(const Device &d)
    {
        if (!d.isTake)
            return audio::voiceStatus(d.voice).frames;
        std::lock_guard lock(d.take->lock);
        return d.take->samples.size() / d.take->channels;
    }

    qint64 positionOf(const Device &d)
    {
        // A recording always stands at the end of what it has taken in so far; without recording
        // or voice the stored position counts.
        if (d.recording)
            return lengthOf(d);
        if (d.voice)
            return audio::voiceStatus(d.voice).position;
        return d.position;
    }

    Mode modeOf(const Device &d)
    {
        // Recording comes first, then what the voice reports; the paused flag is asked last. A
        // voice that has run to its end therefore reads as stopped.
        if (d.recording)
            return Mode::Recording;
        if (d.voice && audio::voiceStatus(d.voice).playing)
            return Mode::Playing;
        return d.paused ? Mode::Paused : Mode::Stopped;
    }

    // Does nothing when no recording runs, so callers need not ask first.
    void stopRecording(Device &d)
    {
        if (!d.recording)
            return;
        audio::stopCapture();
        d.recording = false;
        // Read after the capture is stopped. The take has no voice at this point, so its position
        // must be stored here.
        d.position = lengthOf(d);
    }

    // A take plays from a copy, so recording again cannot change what plays.
    void makeTakeVoice(Device &d)
    {
        std::shared_ptr<QList<qint16>> copy;
        {
            std::lock_guard lock(d.take->lock);
            // Copied under the lock, as a capture may append at the same time.
            copy = std::make_shared<QList<qint16>>(d.take->samples);
        }
        audio::VoiceId old = d.voice;
        d.voice = audio::createVoice(audio::memorySource(std::move(copy), {d.rate, d.channels}));
        // The old voice is destroyed only after its position is carried over, so playing a stopped
        // take again goes on where it stood.
        audio::seekVoice(d.voice, old ? audio::voiceStatus(old).position : d.position);
        audio::destroyVoice(old);
    }

    int play(Device &d, Arguments &args, audio::VoiceId *waitFor)
    {
        // -1 means no "from" was given: the sound then starts at its present position.
        qint64 from = -1;
        while (!args.atEnd()) {
            if (!args.take(QLatin1String("from")))
                return UnrecognizedKeyword;
            if (int error = args.integer(from))
                return error;
        }
        // Before the voice is made, so that the copy holds the whole recording.
        stopRecording(d);
        if (d.isTake)
            makeTakeVoice(d);
        if (from >= 0) {
            // Milliseconds become frames at the device's rate: 2000 at 11025 per second is frame
            // 22050. A start exactly at the end is allowed, beyond it is not.
            qint64 frame = audio::msToFrames(from, rateOf(d));
            if (frame > lengthOf(d))
                return OutOfRange;
            audio::seekVoice(d.voice, frame);
        }
        d.paused = false;
        if (!audio::startVoice(d.voice))
            return WaveOutputsUnsuitable;
        // Set only after a successful start, so run() does not wait for a sound that never began.
        if (waitFor)
            *waitFor = d.voice;
        return NoError;
    }

    // "insert" and "overwrite" are both accepted and do the same: what lies behind the position is
    // cut off and the new sound is appended.
    int record(Device &d, Arguments &args)
    {
        while (!args.atEnd())
            if (!args.take(QLatin1String("insert")) && !args.take(QLatin1String("overwrite")))
                return UnrecognizedKeyword;
        if (!d.isTake)
            return UnsupportedFunction;
        // A second record while one runs succeeds and leaves the recording alone.
        if (d.recording)
            return NoError;
        // Asked before the voice is destroyed, because the voice knows the position of a take that
        // was played.
        qint64 position = positionOf(d);
        audio::destroyVoice(d.voice);
        d.voice = 0;
        d.paused = false;
        // The callback below keeps this pointer, so the samples outlive the device if a last block
        // arrives late.
        std::shared_ptr<Take> take = d.take;
        {
            std::lock_guard lock(take->lock);
            // Recording replaces the take from the position on.
            take->samples.resize(std::min<qint64>(take->samples.size(), position * take->channels));
            // Only after the cut above, which counts in the layout of the old samples.
            take->channels = d.channels;
            // Counted in samples, not frames: ten minutes at 11025 in one channel are 6615000.
            take->capacity = audio::msToFrames(maximumTakeMs, d.rate) * d.channels;
        }
        audio::CaptureResult result =
            audio::startCapture({d.rate, d.channels}, [take](const qint16 *in, int frames) {
                std::lock_guard lock(take->lock);
                // What goes beyond the capacity is dropped: with room for 100 samples, a block of
                // 256 stereo frames (512 samples) adds 100. The device still counts as recording
                // until it is stopped.
                qint64 room = take->capacity - take->samples.size();
                qint64 n = std::clamp<qint64>(qint64(frames) * take->channels, 0, room);
                take->samples.append(QList<qint16>(in, in + n));
            });
        if (result == audio::CaptureResult::InUse)
            return WaveInputsInUse;
        if (result == audio::CaptureResult::NoDevice)
            return WaveInputsUnsuitable;
        // Set only when the capture has started; after a refusal the device is not recording.
        d.recording = true;
        return NoError;
    }

    int control(Device &d, const QString &verb)
    {
        if (verb == QLatin1String("stop")) {
            stopRecording(d);
            // The voice keeps its position: stop does not rewind, and a later play without "from"
            // goes on from there.
            audio::pauseVoice(d.voice);
            d.paused = false;
        } else if (verb == QLatin1String("pause")) {
            if (d.recording)
                return NonapplicableFunction;
            // Pausing a device that is not playing succeeds without setting the flag, so a resume
            // after it starts nothing.
            if (modeOf(d) == Mode::Playing) {
                audio::pauseVoice(d.voice);
                d.paused = true;
            }
        } else if (d.paused) {
            // Resume: without a pause before it, it succeeds and does nothing.
            d.paused = false;
            if (!audio::startVoice(d.voice))
                return WaveOutputsUnsuitable;
        }
        return NoError;
    }

    // Moves to a position and leaves the device stopped, even when it was playing. The whole
    // command is read before the device is touched.
    int seek(Device &d, Arguments &args)
    {
        if (!args.take(QLatin1String("to")))
            return args.atEnd() ? int(MissingParameter) : int(UnrecognizedKeyword);
        qint64 frame;
        if (args.take(QLatin1String("start"))) {
            frame = 0;
        } else if (args.take(QLatin1String("end"))) {
            // Stands for the end until the length is known; it can still grow while a recording
            // runs.
            frame = -1;
        } else {
            qint64 ms;
            if (int error = args.integer(ms))
                return error;
            // 500 ms at 22050 per second are frame 11025.
            frame = audio::msToFrames(ms, rateOf(d));
        }
        if (!args.atEnd())
            return UnrecognizedKeyword;
        // Before the length is taken, so that "end" is the end of the finished recording.
        stopRecording(d);
        const qint64 length = lengthOf(d);
        if (frame < 0)
            frame = length;
        if (frame > length)
            return OutOfRange;
        audio::pauseVoice(d.voice);
        audio::seekVoice(d.voice, frame);
        // Kept here as well as in the voice, as a take that has not been played has no voice to
        // remember it.
        d.position = frame;
        d.paused = false;
        return NoError;
    }

    int set(Device &d, Arguments &args)
    {
        if (args.atEnd())
            return MissingParameter;
        // The words change copies, and the device takes them over only at the end: an error in the
        // middle of the command leaves its format as it was.
        int bits = d.bits, channels = d.channels, rate = d.rate;
        qint64 alignment = -1, bytesPerSecond = -1;
        // Tells whether the wave format was named at all. A time format alone is fine for a file
        // device, a wave format is not.
        bool format = false;
        while (!args.atEnd()) {
            qint64 value = 0;
            int error = NoError;
            if (args.take(QLatin1String("time"))) {
                if (!args.take(QLatin1String("format")))
                    return MissingParameter;
                // Milliseconds are the one unit, so there is nothing to store.
                if (!args.take(QLatin1String("milliseconds")) && !args.take(QLatin1String("ms")))
                    return BadTimeFormat;
                continue;
            }
            if (args.take(QLatin1String("format"))) {
                if (!args.take(QLatin1String("tag")))
                    return MissingParameter;
                if (!args.take(QLatin1String("pcm")) && !args.take(QLatin1String("1")))
                    return BadConstant;
                format = true;
                continue;
            }
            int *target = nullptr;
            if (args.take(QLatin1String("bitspersample")))
                target = &bits;
            else if (args.take(QLatin1String("channels")))
                target = &channels;
            else if (args.take(QLatin1String("samplespersec")))
                target = &rate;
            else if (args.take(QLatin1String("alignment")))
                error = args.integer(alignment);
            else if (args.take(QLatin1String("bytespersec")))
                error = args.integer(bytesPerSecond);
            else
                return UnrecognizedKeyword;
            if (target) {
                // Held below 2^30 so that it fits an int: 5000000000 becomes 1073741824 and fails
                // the range check below instead of wrapping to some valid value.
                error = args.integer(value);
                *target = int(std::min<qint64>(value, 1 << 30));
            }
            if (error)
                return error;
            format = true;
        }
        if (!format)
            return NoError;
        if (!d.isTake)
            return UnsupportedFunction;
        if ((bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate < 1000 || rate > 192000)
            return OutOfRange;
        // Alignment and bytes per second follow from the other three and are only compared: 16
        // bits in 2 channels give 4 bytes a frame, at 44100 per second 176400 bytes.
        const int blockAlign = bits * channels / 8;
        if ((alignment >= 0 && alignment != blockAlign) ||
            (bytesPerSecond >= 0 && bytesPerSecond != qint64(rate) * blockAlign))
            return OutOfRange;
        // Samples already taken are counted and played in the present format, so it is fixed once
        // there are any. Naming the same values again is allowed.
        if ((bits != d.bits || channels != d.channels || rate != d.rate) && (d.recording || lengthOf(d) > 0))
            return NonapplicableFunction;
        // The bits matter only for save() and status(): a take holds 16-bit samples whatever
        // stands here.
        d.bits = bits;
        d.channels = channels;
        d.rate = rate;
        return NoError;
    }

    int status(Device &d, Arguments &args, QString *reply)
    {
        if (args.atEnd())
            return MissingParameter;
        // Handed to the caller only at the end, so a query with surplus words changes no reply.
        QString value;
        if (args.take(QLatin1String("mode"))) {
            static const char *const names[] = {"stopped", "playing", "recording", "paused"};
            value = QLatin1String(names[int(modeOf(d))]);
        } else if (args.take(QLatin1String("position"))) {
            value = QString::number(audio::framesToMs(positionOf(d), rateOf(d)));
        } else if (args.take(QLatin1String("length"))) {
            value = QString::number(audio::framesToMs(lengthOf(d), rateOf(d)));
        } else if (args.take(QLatin1String("ready"))) {
            // There is no state in which an open device is not ready.
            value = QStringLiteral("true");
        } else if (args.take(QLatin1String("time"))) {
            if (!args.take(QLatin1String("format")))
                return MissingParameter;
            value = QStringLiteral("milliseconds");
        } else if (args.take(QLatin1String("bitspersample"))) {
            // A file device answers 16 whatever its file holds.
            value = QString::number(d.isTake ? d.bits : 16);
        } else if (args.take(QLatin1String("channels"))) {
            value = QString::number(d.isTake ? d.channels : audio::voiceStatus(d.voice).format.channels);
        } else if (args.take(QLatin1String("samplespersec"))) {
            value = QString::number(rateOf(d));
        } else {
            return UnrecognizedKeyword;
        }
        if (!args.atEnd())
            return UnrecognizedKeyword;
        if (reply)
            *reply = value;
        return NoError;
    }

    int save(Device &d, Arguments &args)
    {
        if (args.atEnd())
            return FilenameRequired;
        const QString file = args.next();
        // A second word means a path with blanks that was not quoted; it is refused rather than
        // saved under half its name.
        if (!args.atEnd())
            return UnrecognizedKeyword;
        // A recording in progress is not stopped: the file gets what has been taken so far.
        if (!d.isTake)
            return UnsupportedFunction;
        audio::Sound sound;
        sound.format = {d.rate, d.channels};
        {
            std::lock_guard lock(d.take->lock);
            sound.samples = d.take->samples;
            // The samples' own layout, read under the same lock as the samples, so that the two
            // match.
            sound.format.channels = d.take->channels;
        }
        try {
            // Written without the take's lock, so a running capture need not wait for the disk;
            // other commands do wait, as run() holds m_lock. Errors become a number here, since
            // commands report no exceptions.
            audio::writeWaveFile(file, sound, d.bits);
        } catch (const qor::Error &) {
            return FileNotSaved;
        }
        return NoError;
    }

    // Guards the device list, the devices in it and the next number.
    std::mutex m_lock;
    std::vector<std::unique_ptr<Device>> m_devices;
    int m_nextId = 1;
};

// Made at the first command and shared by all callers; the language makes sure that two threads do
// not build it twice.
Interpreter &interpreter()
{
    static Interpreter instance;
    return instance;
}

} // namespace

int sendString(const QString &command, QString *reply)
{
    QString text;
    // The interpreter always gets a place for its answer, so the caller may pass no reply at all.
    int error = interpreter().run(command, &text);
    if (reply)
        *reply = error ? QString() : text.left(255);
    return error;
}

bool isOpen(const QString &alias)
{
    return interpreter().isOpen(alias);
}

QString errorText(int error)
{
    switch (error) {
    case NoError:
        return QStringLiteral("Der Befehl wurde ausgeführt.");
    case UnrecognizedKeyword:
        return QStringLiteral("Ein Parameter des Befehls ist diesem Gerät unbekannt.");
    case UnrecognizedCommand:
        return QStringLiteral("Der Befehl ist unbekannt.");
    case Hardware:
        return QStringLiteral(
            "Das Audiogerät antwortet nicht. Prüfe, ob es angeschlossen und eingeschaltet ist.");
    case InvalidDeviceName:
        return QStringLiteral("Das angegebene Gerät ist nicht geöffnet oder unbekannt.");
    case MissingCommandString:
        return QStringLiteral("Es wurde kein Befehl angegeben.");
    case BadInteger:
        return QStringLiteral("Eine Zahl in diesem Befehl ist ungültig oder fehlt.");
    case MissingParameter:
        return QStringLiteral("Dem Befehl fehlt eine notwendige Angabe.");
    case UnsupportedFunction:
        return QStringLiteral("Das Gerät kann diesen Befehl nicht ausführen.");
    case FileNotFound:
        return QStringLiteral("Die angegebene Datei wurde nicht gefunden. Prüfe Pfad und Dateinamen.");
    case ExtensionNotFound:
        return QStringLiteral("Zu dieser Dateiendung gibt es kein Gerät, das die Datei abspielen kann.");
    case OutOfRange:
        return QStringLiteral("Ein angegebener Wert liegt außerhalb des zulässigen Bereichs.");
    case FlagsNotCompatible:
        return QStringLiteral("Die angegebenen Parameter lassen sich nicht zusammen verwenden.");
    case FileNotSaved:
        return QStringLiteral("Die Datei wurde nicht gespeichert. Prüfe, ob der Ordner beschreibbar ist und "
                              "genügend Speicherplatz frei ist.");
    case DeviceTypeRequired:
        return QStringLiteral("Für diesen Befehl muss ein Gerätetyp angegeben werden.");
    case DuplicateAlias:
        return QStringLiteral("Der angegebene Alias wird bereits verwendet. Verwende einen anderen Alias.");
    case BadConstant:
        return QStringLiteral("Ein Wert in diesem Befehl ist unbekannt.");
    case MissingDeviceName:
        return QStringLiteral("Dem Befehl fehlt der Name des Geräts.");
    case BadTimeFormat:
        return QStringLiteral("Das angegebene Zeitformat wird nicht unterstützt.");
    case NoClosingQuote:
        return QStringLiteral("Einer Angabe in Anführungszeichen fehlt das schließende Anführungszeichen.");
    case InvalidFile:
        return QStringLiteral("Die Datei ist beschädigt oder hat ein nicht unterstütztes Format und kann "
                              "nicht abgespielt werden.");
    case NewRequiresAlias:
        return QStringLiteral("Ein neues Gerät braucht einen Alias.");
    case NonapplicableFunction:
        return QStringLiteral("Der Befehl ist im jetzigen Zustand des Geräts nicht möglich.");
    case FilenameRequired:
        return QStringLiteral("Der Befehl braucht einen Dateinamen.");
    case WaveInputsInUse:
        return QStringLiteral("Das Aufnahmegerät ist schon in Gebrauch. Beende die andere Aufnahme und "
                              "versuche es erneut.");
    case WaveOutputsUnsuitable:
        return QStringLiteral("Es ist kein Wiedergabegerät vorhanden, das diese Datei abspielen kann. Prüfe "
                              "die Audioeinstellungen.");
    case WaveInputsUnsuitable:
        return QStringLiteral("Es ist kein Aufnahmegerät vorhanden. Prüfe die Audioeinstellungen und ob ein "
                              "Mikrofon angeschlossen ist.");
    // A number without a text of its own is named in the message, so it can still be looked up.
    default:
        return QStringLiteral("Unbekannter Fehler des Audiosystems (Nummer %1).").arg(error);
    }
}

} // namespace qor::mci

bool PlaySoundA(const QString &FileName, quint32 Flags)
{
    using namespace qor;
    // One sound at a time, as the platform's call does.
    static std::mutex lock;
    // The voice of the latest call, 0 after a sound that was waited for; read and changed under
    // the lock.
    static audio::VoiceId current = 0;
    std::unique_ptr<audio::Source> source = audio::openSoundFile(FileName);
    audio::VoiceId voice = audio::createVoice(std::move(source));
    audio::VoiceId previous;
    {
        // Only the exchange is locked. The earlier sound is then ended outside the lock, and
        // before the new voice is checked, so it falls silent even when the new one cannot be
        // played.
        std::lock_guard guard(lock);
        previous = current;
        current = voice;
    }
    audio::destroyVoice(previous);
    if (!voice)
        return false;
    if (!audio::startVoice(voice)) {
        audio::destroyVoice(voice);
        return false;
    }
    // The voice stays in current, where the next call finds and destroys it.
    if (Flags & SND_ASYNC)
        return true;
    // Without the lock, so another call can cut this sound short. A sound that stalls still counts
    // as played.
    mci::waitForVoice(voice);
    std::lock_guard guard(lock);
    // While this call waited, another may have put its own voice in place and destroyed this one;
    // then there is nothing left to release.
    if (current == voice) {
        current = 0;
        audio::destroyVoice(voice);
    }
    return true;
}
