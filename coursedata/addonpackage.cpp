/*
 * Packs files into one add-on package, reads such a package back and settles where its files may
 * go. The reader walks over a view of the package with a single position: ReadHeader comes first
 * to step past the magic, then Next is called until AtEnd, and FileBytes turns an item's stored
 * bytes into the file's contents. ResolveAddonTarget maps an item's stored folder to a real one,
 * and CheckAddonFile then tests the single file in it. The writer appends fields in the order the
 * reader takes them and fills in the package size in Finish.
 */
#include "coursedata/addonpackage.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/readlimits.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"

#include <QtEndian>
#include <limits>

namespace qor {
namespace {

FormatError damaged()
{
    return FormatError(QStringLiteral(u"Die Erweiterung ist beschädigt."));
}

// Where a path that text alone puts inside its root really leads, as the end of a sentence.
QString leadsOut(const QString &path, const QString &root)
{
    const QString real = path::canonical(path);
    if (real.isEmpty())
        return QStringLiteral(u"lässt sich nicht auflösen: Seine Verknüpfungen führen im Kreis.");
    return QStringLiteral(u"führt über eine Verknüpfung nach %1 und damit aus %2 hinaus.")
        .arg(path::display(real), path::display(root));
}

} // namespace

// From the top the bits are 7 for the year since 1980, 4 month, 5 day, 5 hour, 6 minute and 5 for
// half the seconds. 15 March 2024, 14:30:10 gives 44<<9 | 3<<5 | 15 = 0x586F and 14<<11 | 30<<5 |
// 5 = 0x73C5, together 0x586F73C5.
quint32 dosStamp(const QDateTime &time)
{
    if (!time.isValid())
        return 0;
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    if (d.year() < 1980 || d.year() > 2107)
        return 0;
    const quint32 date = quint32(d.year() - 1980) << 9 | quint32(d.month()) << 5 | quint32(d.day());
    const quint32 clock = quint32(t.hour()) << 11 | quint32(t.minute()) << 5 | quint32(t.second() / 2);
    return date << 16 | clock;
}

AddonPackageTarget ResolveAddonTarget(const QString &storedFolder, const AddonPackageRoots &roots)
{
    AddonPackageTarget t;
    const QString stored = path::withTrailingBackslash(storedFolder);
    QString root = roots.program;
    QString rest = stored;
    // Takes off the prefix and one backslash after it: "<WAVEX>\Lektion1" leaves "Lektion1\". The
    // match is case-sensitive; a folder with no known prefix stays whole and is held against the
    // program folder.
    auto takePrefix = [&](QLatin1String prefix) {
        if (!stored.startsWith(prefix))
            return false;
        rest = stored.mid(prefix.size());
        if (rest.startsWith(u'\\'))
            rest.remove(0, 1);
        return true;
    };
    if (takePrefix(QLatin1String("<PROGRAMM>"))) {
        rest = roots.program + rest;
    } else if (takePrefix(QLatin1String("<WAVEX>"))) {
        t.wave = t.waveX = true;
        root = roots.waveExt;
        // Joined as plain text, so the root needs its own trailing backslash: "C:\W" and "A\"
        // would become "C:\WA\", which the check below refuses.
        rest = roots.waveExt + rest;
    } else if (takePrefix(QLatin1String("<WAVE>"))) {
        t.wave = true;
        // Without the folder a relative one would put the recordings wherever the program runs.
        if (roots.wave.isEmpty())
            return t;
        root = roots.wave;
        rest = roots.wave + rest;
    }
    // Root and folder go through the same steps, which makes them comparable as text. Both end in
    // a backslash, so "C:\qor2\" does not count as inside "C:\qor\".
    auto absolute = [&](const QString &folder) {
        return path::normalize(path::withTrailingBackslash(
            path::isAbsolute(folder) ? folder : path::withTrailingBackslash(roots.program) + folder));
    };
    const QString allowed = absolute(root);
    const QString folder = absolute(rest);
    // Exact case: a folder that climbs out and back in under another spelling may be another one.
    if (!folder.startsWith(allowed))
        throw FormatError(QStringLiteral(u"Der Zielordner „%1“ der Erweiterung liegt außerhalb von %2.")
                              .arg(storedFolder, path::display(allowed)));
    // The text stays inside, but a link on the way may lead anywhere.
    if (!path::liesInside(folder, allowed))
        throw FormatError(QStringLiteral(u"Der Zielordner „%1“ der Erweiterung %2")
                              .arg(storedFolder, leadsOut(folder, allowed)));
    t.folder = folder;
    t.root = allowed;
    // The rest keeps its trailing backslash and is empty when the item goes to the root itself.
    if (t.waveX)
        t.waveSub = folder.mid(allowed.size());
    return t;
}

void CheckAddonFile(const AddonPackageTarget &target, const QString &name)
{
    // The folder's own check says nothing about a link that bears the file's name, hence this
    // second one with the name appended.
    const QString file = target.folder + name;
    if (!path::liesInside(file, target.root))
        throw FormatError(
            QStringLiteral(u"Die Datei %1 %2").arg(path::display(file), leadsOut(file, target.root)));
}

QDateTime fromDosStamp(quint32 stamp)
{
    const quint32 date = stamp >> 16, clock = stamp & 0xFFFF;
    // The bit fields can hold values no calendar or clock has, such as month 0 or second 62; these
    // make the date or time invalid. The stamp 0 is one of them.
    const QDate d(int(date >> 9) + 1980, int(date >> 5 & 15), int(date & 31));
    const QTime t(int(clock >> 11), int(clock >> 5 & 63), int(clock & 31) * 2);
    if (!d.isValid() || !t.isValid())
        return {};
    return QDateTime(d, t);
}

// Only a view is kept, and the items' data point into it too, so the package's bytes must outlive
// the reader and its items.
AddonPackageReader::AddonPackageReader(QByteArrayView package) : m_data(package) {}

bool AddonPackageReader::ReadHeader()
{
    // The position moves even when the magic is wrong, and stops at the end of a package shorter
    // than three bytes. Without this call Next would take the "q" for a length of 113.
    m_position = qMin<qint64>(3, m_data.size());
    return m_data.startsWith(QByteArrayView(AddonPackageMagic));
}

QByteArrayView AddonPackageReader::take(qint64 n)
{
    // Compared with what is left rather than by adding n to the position, so a huge length cannot
    // overflow. Every read passes here, and a refused one leaves the position alone.
    if (n < 0 || n > m_data.size() - m_position)
        throw damaged();
    const QByteArrayView out = m_data.sliced(m_position, n);
    m_position += n;
    return out;
}

QString AddonPackageReader::readString()
{
    // The cast keeps lengths from 128 to 255 positive where char is signed.
    const quint8 n = quint8(take(1)[0]);
    const QByteArrayView bytes = take(n);
    // A NUL would cut the name short where the system's strings end.
    if (bytes.contains('\0'))
        throw damaged();
    return fromCp1252(bytes);
}

qint32 AddonPackageReader::readInt()
{
    return qFromLittleEndian<qint32>(take(4).data());
}

AddonPackageItem AddonPackageReader::Next()
{
    AddonPackageItem item;
    item.name = readString();
    // The leading "?" alone tells the two kinds apart, so a file whose name began with it would be
    // read as a directive.
    if (item.name.startsWith(u'?')) {
        item.directive = true;
        item.value = readInt();
        return item;
    }
    try {
        item.folder = readString();
        item.length = readInt();
        item.stamp = quint32(readInt());
        item.compressed = take(1)[0] == '+';
        if (item.length < 0)
            throw damaged();
        // A compressed item has the size of its stream right after the flag; take refuses a
        // negative one.
        item.data = take(item.compressed ? readInt() : item.length);
    } catch (const FormatError &) {
        // The item whose data end early or make no sense, so that people know where the damage is.
        throw FormatError(QStringLiteral(u"Die Erweiterung ist beschädigt: Die Datei „%1“ darin ist "
                                         u"unvollständig oder unlesbar.")
                              .arg(item.name));
    }
    return item;
}

QByteArray AddonPackageReader::FileBytes(const AddonPackageItem &item, const QString &package)
{
    if (!item.compressed)
        return item.data.toByteArray();
    // Tested before inflating, so that a stated length of gigabytes costs no memory.
    if (item.length > limits::inflatedBound())
        throw limits::LimitExceeded(limits::inflatesTooLarge(package));
    // At most the stated length: a stream that would give more is as damaged as one that gives less.
    QByteArray bytes = zlib::inflate(item.data, item.length);
    if (bytes.size() != item.length)
        throw damaged();
    return bytes;
}

AddonPackageWriter::AddonPackageWriter() : m_data(AddonPackageMagic) {}

void AddonPackageWriter::addString(const QString &text)
{
    // Once the text is known to fit Windows-1252 each character is one byte, so the character
    // count can serve as the length byte.
    if (text.size() > 255 || text.contains(QChar(0)) || !fitsCp1252(text))
        throw FormatError(QStringLiteral(u"„%1“ passt nicht in eine Erweiterung.").arg(text));
    m_data += char(quint8(text.size()));
    m_data += toCp1252(text);
}

void AddonPackageWriter::addInt(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_data.append(bytes, 4);
}

void AddonPackageWriter::AddDirective(const QString &text, qint32 value)
{
    addString(text);
    addInt(value);
}

void AddonPackageWriter::AddFileSizeDirective()
{
    addString(QStringLiteral("?FILESIZE"));
    // An offset, not a pointer, because later appends may move the buffer. The zero written next
    // holds the place.
    m_sizeSlots.append(m_data.size());
    addInt(0);
}

void AddonPackageWriter::AddFile(const QString &name, const QString &folder, QByteArrayView bytes,
                                 quint32 stamp, bool compress)
{
    if (bytes.size() > std::numeric_limits<qint32>::max())
        throw FormatError(QStringLiteral(u"„%1“ ist zu groß für eine Erweiterung.").arg(name));
    addString(name);
    addString(folder);
    // This is the size before compression, which FileBytes later checks the inflated bytes
    // against.
    addInt(qint32(bytes.size()));
    addInt(qint32(stamp));
    if (compress) {
        const QByteArray stream = zlib::deflate(bytes, 9);
        m_data += '+';
        addInt(qint32(stream.size()));
        m_data += stream;
    } else {
        m_data += '-';
        m_data += bytes;
    }
}

QByteArray AddonPackageWriter::Finish()
{
    // The slots are four bytes wide already, so filling them leaves the size unchanged. A package
    // of the size directive alone has 3 + 10 + 4 = 17 bytes.
    for (qsizetype at : m_sizeSlots)
        qToLittleEndian(qint32(m_data.size()), m_data.data() + at);
    return m_data;
}

} // namespace qor
