/*
 * Reads sound files through libsndfile as 16-bit samples and writes WAV files. Reading has two
 * levels: openSoundFile checks the file and hands out a stream, and readSoundFile drains such a
 * stream into a Sound. Writing lets libsndfile build the whole WAV in a MemoryFile and only then
 * puts the bytes on disk, so a failed encoding leaves an existing file untouched. Lengths and
 * positions count frames, one sample per channel, while the buffers count single samples.
 */
#include "platform/soundfile.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/winpath.h"

#include <sndfile.h>

#include <QFile>
#include <QFileInfo>
#include <cstring>

namespace qor::audio {

namespace {

// Owns the libsndfile handle from construction on and closes it in the destructor.
class SndFileSource : public Source
{
public:
    SndFileSource(SNDFILE *file, const SF_INFO &info) : m_file(file), m_info(info) {}
    ~SndFileSource() override { sf_close(m_file); }

    Format format() const override { return {m_info.samplerate, m_info.channels}; }
    qint64 frames() const override { return m_info.frames; }
    qint64 read(qint16 *out, qint64 count) override
    {
        // Counts frames, so out needs room for count times channels samples. When an error cuts
        // the read short, the frames that did arrive are still handed over; -1 is answered only
        // when there were none.
        sf_count_t n = sf_readf_short(m_file, out, count);
        if (n < count && sf_error(m_file) != SF_ERR_NO_ERROR)
            return n > 0 ? n : -1;
        return n;
    }
    bool seek(qint64 frame) override { return sf_seek(m_file, frame, SEEK_SET) >= 0; }

private:
    SNDFILE *m_file;
    SF_INFO m_info;
};

// libsndfile writes into memory, so the file itself can be written atomically.
struct MemoryFile
{
    QByteArray data;
    sf_count_t position = 0;

    static MemoryFile &of(void *user) { return *static_cast<MemoryFile *>(user); }
    static sf_count_t length(void *user) { return of(user).data.size(); }
    static sf_count_t tell(void *user) { return of(user).position; }
    static sf_count_t seek(sf_count_t offset, int whence, void *user)
    {
        MemoryFile &f = of(user);
        sf_count_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? f.data.size() : 0;
        // A target before the start is refused and the position stays. One past the end is
        // accepted; read then answers 0, thanks to its lower bound.
        if (base + offset < 0)
            return -1;
        f.position = base + offset;
        return f.position;
    }
    static sf_count_t read(void *ptr, sf_count_t count, void *user)
    {
        MemoryFile &f = of(user);
        sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, f.data.size() - f.position));
        std::memcpy(ptr, f.data.constData() + f.position, size_t(n));
        f.position += n;
        return n;
    }
    static sf_count_t write(const void *ptr, sf_count_t count, void *user)
    {
        MemoryFile &f = of(user);
        // Grows the data only when the write reaches past the end, so going back to fill in the
        // header overwrites in place. With 100 bytes, 10 written at 40 leave the size at 100; 10
        // written at 96 make it 106.
        if (f.position + count > f.data.size())
            f.data.resize(qsizetype(f.position + count));
        std::memcpy(f.data.data() + f.position, ptr, size_t(count));
        f.position += count;
        return count;
    }
};

} // namespace

std::unique_ptr<Source> openSoundFile(const QString &path, FileProblem *problem)
{
    FileProblem dummy;
    FileProblem &result = problem ? *problem : dummy;
    // The problem is set ahead of each stage, so every early return already carries the right one:
    // NotFound until the file is seen, BadFormat until its header passes, then None.
    result = FileProblem::NotFound;
    QString native = path::toNative(path);
    if (native.isEmpty() || !QFileInfo(native).isFile())
        return nullptr;
    result = FileProblem::BadFormat;
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(native).constData(), SFM_READ, &info);
    if (!file)
        return nullptr;
    // Stored data are not trusted: a header with absurd values is no sound to play.
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1000 || info.samplerate > 384000 ||
        info.frames < 0) {
        // No Source owns the handle yet, so it has to be closed by hand here.
        sf_close(file);
        return nullptr;
    }
    result = FileProblem::None;
    return std::make_unique<SndFileSource>(file, info);
}

Sound readSoundFile(const QString &path)
{
    FileProblem problem;
    std::unique_ptr<Source> source = openSoundFile(path, &problem);
    // Tested before the null source, because a missing file gives a null source too and would be
    // reported as unreadable audio.
    if (problem == FileProblem::NotFound)
        throw FileError(QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(path::display(path)));
    if (!source)
        throw FormatError(
            QStringLiteral("Die Datei %1 ist keine lesbare Audiodatei.").arg(path::display(path)));
    Sound sound;
    sound.format = source->format();
    const int channels = sound.format.channels;
    // Room for 4096 frames: 8192 samples in stereo. Only the n * channels samples really read are
    // appended, so a short block brings no leftovers.
    QList<qint16> block(4096 * channels);
    for (;;) {
        qint64 n = source->read(block.data(), 4096);
        if (n < 0)
            throw FormatError(QStringLiteral("Die Datei %1 ist beschädigt.").arg(path::display(path)));
        if (n == 0)
            break;
        sound.samples.append(block.first(n * channels));
    }
    return sound;
}

void writeWaveFile(const QString &path, const Sound &sound, int bitsPerSample)
{
    const QString cannot =
        QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(path::display(path));
    SF_VIRTUAL_IO io{&MemoryFile::length, &MemoryFile::seek, &MemoryFile::read, &MemoryFile::write,
                     &MemoryFile::tell};
    MemoryFile memory;
    SF_INFO info{};
    info.samplerate = sound.format.rate;
    info.channels = sound.format.channels;
    // Every depth other than 8 is written as 16 bits.
    info.format = SF_FORMAT_WAV | (bitsPerSample == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    SNDFILE *file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file)
        throw FileError(cannot);
    sf_count_t frames = sound.frames();
    // A sound without frames skips the call and gives a WAV without samples. Samples that fill no
    // whole frame are not written: 5 samples in stereo are 2 frames.
    sf_count_t written = frames ? sf_writef_short(file, sound.samples.constData(), frames) : 0;
    // Closing finishes the header in memory, so memory.data may be used only after it, and memory
    // must live until then.
    sf_close(file);
    if (written != frames)
        throw FileError(cannot);
    files::writeAtomic(path, memory.data);
}

} // namespace qor::audio
