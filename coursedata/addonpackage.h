#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>

// Add-on packages: one file that carries course pages, libraries, recordings and a list of
// recordings to the program folder. After the three bytes "qor" come items to the end of the file:
// a directive (a string beginning with "?" and an int32) or a file (name, target folder, int32
// length, int32 DOS time stamp, a flag byte "+" for compressed, then either int32 Z and Z bytes of
// one zlib stream, or the length's bytes). Integers are 32-bit little-endian; a string is a length
// byte and that many Windows-1252 bytes.
namespace qor {

inline constexpr char AddonPackageMagic[] = "qor";

// DOS date and time as one number, date in the high half: the form the package's stamps take.
// Seconds count in steps of two; times outside 1980..2107 give 0.
quint32 dosStamp(const QDateTime &time);
// Local time of a stamp; an invalid QDateTime for a stamp that names no real date.
QDateTime fromDosStamp(quint32 stamp);

struct AddonPackageItem
{
    bool directive = false;
    QString name;      // the directive as stored, or the file's name
    qint32 value = 0;  // directive
    QString folder;    // file: the target folder as stored
    qint32 length = 0; // file: its size when written
    quint32 stamp = 0; // file: DOS time stamp
    bool compressed = false;
    QByteArrayView data; // file: the stored bytes (the zlib stream when compressed), inside the package
};

// The folders a package's items may be written to: the program folder, the course recordings
// folder ("<WAVE>"; empty when it is not set) and the add-on recordings folder ("<WAVEX>").
struct AddonPackageRoots
{
    QString program;
    QString wave;
    QString waveExt;
};

// Where a file item goes.
struct AddonPackageTarget
{
    QString folder;    // normalized, with a trailing "\"; empty: "<WAVE>" while that folder is not set
    QString root;      // the folder of roots it must stay in, normalized, with a trailing "\"
    bool wave = false; // "<WAVE>" or "<WAVEX>"
    bool waveX = false;
    QString waveSub; // "<WAVEX>": the folder below the add-on recordings folder
};

// The folder of a file item: "<PROGRAMM>", "<WAVE>" and "<WAVEX>" name their roots, and any other
// folder counts from the program folder. ".." and "." are resolved; a folder that then lies outside
// its root (climbing out, another drive, a network path), or leads out of it through a symbolic
// link at any level on the disk as it is now, throws FormatError with a message naming it.
AddonPackageTarget ResolveAddonTarget(const QString &storedFolder, const AddonPackageRoots &roots);
// Throws FormatError, naming the file, when the item's file in its target folder is a link that leads
// out of the target's root: whatever reads the file later would read what the link leads to.
void CheckAddonFile(const AddonPackageTarget &target, const QString &name);

// Reads a package held in memory item by item. Every length and count is checked against what is
// left, so damaged data end in FormatError, never in a read beyond the package.
class AddonPackageReader
{
public:
    explicit AddonPackageReader(QByteArrayView package);

    // Reads the first three bytes: true when they are "qor". Items follow them.
    bool ReadHeader();
    bool AtEnd() const { return m_position >= m_data.size(); }
    qint64 Position() const { return m_position; }
    qint64 Size() const { return m_data.size(); }
    // The next item, the position then after it (after its data for a file). Throws FormatError.
    AddonPackageItem Next();
    // A file item's bytes: exactly its length, inflated when compressed. Throws FormatError when the
    // stream is damaged or inflates to another length, and LimitExceeded naming the package when
    // the length passes the bound of platform/readlimits.
    static QByteArray FileBytes(const AddonPackageItem &item, const QString &package = {});

private:
    QString readString();
    qint32 readInt();
    QByteArrayView take(qint64 n);

    QByteArrayView m_data;
    qint64 m_position = 0;
};

// Builds a package in memory (the qortool command and tests).
class AddonPackageWriter
{
public:
    AddonPackageWriter();
    // Throws FormatError for a text longer than 255 bytes, with a NUL or outside Windows-1252.
    void AddDirective(const QString &text, qint32 value = 0);
    // "?FILESIZE" with the size of the finished package.
    void AddFileSizeDirective();
    void AddFile(const QString &name, const QString &folder, QByteArrayView bytes, quint32 stamp,
                 bool compress);
    // Items written raw, for packages that are damaged on purpose.
    void AddRaw(QByteArrayView bytes) { m_data += bytes; }
    QByteArray Finish();

private:
    void addString(const QString &text);
    void addInt(qint32 value);

    QByteArray m_data;
    QList<qsizetype> m_sizeSlots;
};

} // namespace qor
