#pragma once

#include <QString>
#include <QtGlobal>

// The command-string interface for sound devices the system speaks: "open ... alias welle",
// "play klang from 0 wait", "status test position" and the rest, carried out on platform/audio.
// Devices are a wave-audio take opened with "new" (recorded, played back, saved as WAV) or a sound
// file (WAV as waveaudio, MP3 as mpegvideo). Times are milliseconds. Thread-safe; a command with
// "wait" blocks its caller (never the other callers) until the device has finished.
namespace qor::mci {

// The interface's error numbers; replies of failed commands carry them.
enum Error : int {
    NoError = 0,
    UnrecognizedKeyword = 259,
    UnrecognizedCommand = 261,
    Hardware = 262,
    InvalidDeviceName = 263,
    MissingCommandString = 267,
    BadInteger = 270,
    MissingParameter = 273,
    UnsupportedFunction = 274,
    FileNotFound = 275,
    OutOfRange = 282,
    FlagsNotCompatible = 284,
    FileNotSaved = 286,
    DeviceTypeRequired = 287,
    DuplicateAlias = 289,
    BadConstant = 290,
    MissingDeviceName = 292,
    BadTimeFormat = 293,
    NoClosingQuote = 294,
    InvalidFile = 296,
    NewRequiresAlias = 299,
    NonapplicableFunction = 302,
    FilenameRequired = 304,
    ExtensionNotFound = 281,
    WaveInputsInUse = 322,
    WaveOutputsUnsuitable = 326,
    WaveInputsUnsuitable = 328,
};

// Runs one command; answers 0 or an error number. The reply (device id after "open", the value
// of "status", else empty) is cut to 255 characters as in a 256-character buffer.
int sendString(const QString &command, QString *reply = nullptr);

// Whether a device is open under the alias, in any letter case: asking costs less than a command
// that would fail.
bool isOpen(const QString &alias);

// The German text of an error number, for the message box.
QString errorText(int error);

} // namespace qor::mci

// The flags of PlaySoundA that the system uses.
constexpr quint32 SND_SYNC = 0x0000;
constexpr quint32 SND_ASYNC = 0x0001;
constexpr quint32 SND_NODEFAULT = 0x0002;
constexpr quint32 SND_FILENAME = 0x00020000;

// Plays a sound file; with SND_SYNC it returns when the sound has ended. A new call ends the sound
// of the previous one. False when the file cannot be played.
bool PlaySoundA(const QString &FileName, quint32 Flags);
