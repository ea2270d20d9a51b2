#pragma once

#include "platform/audio.h"

#include <QList>
#include <QString>
#include <memory>

// Sound files through libsndfile: reading WAV, MP3 and the other formats it knows, writing PCM WAV.
namespace qor::audio {

enum class FileProblem { None, NotFound, BadFormat };

// A file opened for streaming to a voice; nullptr with the problem when it cannot be played.
std::unique_ptr<Source> openSoundFile(const QString &path, FileProblem *problem = nullptr);

struct Sound
{
    Format format;
    QList<qint16> samples; // interleaved
    qint64 frames() const { return format.channels > 0 ? samples.size() / format.channels : 0; }
};

// The whole file; throws FileError for a missing file and FormatError for one that is no sound.
Sound readSoundFile(const QString &path);

// A PCM WAV file of 16 or 8 bits per sample, written atomically; throws FileError.
void writeWaveFile(const QString &path, const Sound &sound, int bitsPerSample = 16);

} // namespace qor::audio
