/*
 * Turns the bytes of settings files into text and back, and deals with files that are damaged or
 * cannot be read. readSettings is the way in: it checks the size, reads, decodes and tests the
 * text, then answers either text, an empty start after the bad file was put out of the way, or a
 * reason in refused that forbids writing. The encoding found by decode travels with the text, so
 * that encodingToWrite and encode can save it the same way. A shared table of files already told
 * about keeps the same damage from being shown at every read.
 */
#include "platform/storedtext.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/readlimits.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace qor::text {
namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
const QByteArray kUtf16LEBom("\xFF\xFE");
const QByteArray kUtf16BEBom("\xFE\xFF");

bool plainAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// Decodes strictly; ok is false when the bytes are not that encoding.
QString strictly(QByteArrayView bytes, QStringConverter::Encoding encoding, bool &ok)
{
    // The byte-order mark was taken off before: a second one is text, kept as it was written.
    QStringDecoder decoder(encoding,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    // Being stateless, the decoder also counts a character cut off at the end as an error.
    ok = !decoder.hasError();
    return text;
}

} // namespace

// Byte-order marks decide first. Without one, bytes beyond ASCII are tried as strict UTF-8, and
// what fails is Windows-1252, which therefore has to come last: C3 A4 reads as UTF-8 ä, a lone E4
// as Windows-1252 ä. Pure ASCII is reported as Cp1252.
QString decode(QByteArrayView bytes, Encoding &found, bool &ok)
{
    ok = true;
    // The end-of-file mark old editors put at the end is no part of the text.
    while (bytes.endsWith('\x1A'))
        bytes.chop(1);
    if (bytes.startsWith(kUtf8Bom)) {
        found = Encoding::Utf8Bom;
        // As leniently as before, but a second mark after the first is text, kept as written.
        QStringDecoder decoder(QStringConverter::Utf8,
                               QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes.sliced(kUtf8Bom.size()));
    }
    if (bytes.startsWith(kUtf16LEBom) || bytes.startsWith(kUtf16BEBom)) {
        const bool little = bytes.startsWith(kUtf16LEBom);
        found = little ? Encoding::Utf16LE : Encoding::Utf16BE;
        const QByteArrayView body = bytes.sliced(2);
        // UTF-16 units take two bytes, so an odd count means the text was cut off.
        if (body.size() % 2 != 0) {
            ok = false;
            return {};
        }
        return strictly(body, little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, ok);
    }
    if (!plainAscii(bytes)) {
        bool utf8 = false;
        QString text = strictly(bytes, QStringConverter::Utf8, utf8);
        if (utf8) {
            found = Encoding::Utf8;
            return text;
        }
    }
    found = Encoding::Cp1252;
    return fromCp1252(bytes);
}

QByteArray encode(QStringView text, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp1252:
        break;
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return kUtf8Bom + text.toUtf8();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        const bool little = encoding == Encoding::Utf16LE;
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        // The encoder is not asked to write a mark, so it is put in front here.
        return (little ? kUtf16LEBom : kUtf16BEBom) + QByteArray(encoder(text));
    }
    }
    return toCp1252(text);
}

// Tests by a round trip whether the text would read back unchanged, which covers more than
// characters the encoding lacks: the two characters Ã¤ become C3 A4 in Windows-1252, and decode
// would take those for a UTF-8 ä. Such a text goes over to UTF-8 with its mark, which settles the
// encoding.
Encoding encodingToWrite(QStringView text, Encoding cameIn)
{
    if (cameIn == Encoding::Utf8Bom)
        return cameIn;
    Encoding found = cameIn;
    bool ok = true;
    const QString back = decode(encode(text, cameIn), found, ok);
    return ok && back == text ? cameIn : Encoding::Utf8Bom;
}

QString controlCharacterDamage(QStringView text)
{
    qsizetype end = text.size();
    // End-of-file marks at the end are tolerated here as well: in little-endian UTF-16 a zero byte
    // follows the mark, so the bytewise trimming in decode leaves it in.
    while (end > 0 && text[end - 1] == QChar(0x1A))
        --end;
    for (qsizetype i = 0; i < end; ++i) {
        const char16_t c = text[i].unicode();
        // Tab and line ends are allowed. The place told counts from 1 in UTF-16 units, so a NUL
        // after "ab" is at 3.
        if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0x7F)
            return QStringLiteral(u"Sie enthält Steuerzeichen (das erste an Stelle %1), wie sie in keiner "
                                  u"Textdatei stehen.")
                .arg(i + 1);
    }
    return {};
}

} // namespace qor::text

namespace qor::files {

using path::fromNative;

// A native path, known by its leading slash, is shown in Windows form; other names are passed on
// as they are.
QString damaged(const QString &file, const QString &reason)
{
    const QString shown = path::display(file.startsWith(u'/') ? fromNative(file) : file);
    return QStringLiteral(u"Die Datei „%1“ ist beschädigt: %2").arg(shown, reason);
}

QString setAsideName(const QString &nativePath)
{
    const QString base = nativePath + QStringLiteral(".defekt");
    for (int n = 1; n <= 100; ++n) {
        const QString name = n == 1 ? base : base + QStringLiteral("-%1").arg(n);
        // exists() follows links and answers false for a dangling one, which the rename would then
        // replace; hence the second test. The names tried are .defekt, .defekt-2 and so on up to
        // .defekt-100, and an empty answer means all are taken.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
    return {};
}

namespace {

// Files told about, as they were then: the readers of one file are many (each settings object makes
// its own), and a file that stays damaged must not be told at every read.
struct ToldState
{
    std::optional<FileStamp> stamp;
    bool keptAside = false;
};

// Guards the table during lookups and inserts. It is released before a message box opens, so a
// read made meanwhile does not block on it.
QMutex toldMutex;
QHash<QString, ToldState> &told()
{
    static QHash<QString, ToldState> states;
    return states;
}

// True when the file was told about as it is now; answers what was done then.
bool toldBefore(const QString &nativePath, bool &keptAside)
{
    QMutexLocker lock(&toldMutex);
    const auto it = told().constFind(nativePath);
    // A changed stamp makes the entry worthless: the file is another one now and may be told
    // again.
    if (it == told().constEnd() || it->stamp != stamp(fromNative(nativePath)))
        return false;
    keptAside = it->keptAside;
    return true;
}

void remember(const QString &nativePath, bool keptAside)
{
    QMutexLocker lock(&toldMutex);
    told().insert(nativePath, {stamp(fromNative(nativePath)), keptAside});
}

void tell(const QString &message)
{
    messageBox(message, QStringLiteral("*qor"), MB_ICONEXCLAMATION);
}

} // namespace

void tellUnreadable(const QString &nativePath, const QString &problem, const AsideWords &words)
{
    bool unused = false;
    if (toldBefore(nativePath, unused))
        return;
    // Noted before the box opens, so that another read of the unchanged file while it is up stays
    // silent.
    remember(nativePath, false);
    tell(problem + u'\r' + words.unreadable);
}

bool setAsideDamaged(const QString &nativePath, const QString &problem, const AsideWords &words)
{
    bool keptAside = false;
    // A repeated call for the same state gives the first outcome again without a message, so
    // callers go on refusing or starting fresh as before.
    if (toldBefore(nativePath, keptAside))
        return keptAside;
    // An empty file holds nothing to keep.
    if (QFileInfo(nativePath).size() == 0) {
        // The empty file stays where it is but counts as set aside, which lets the caller write
        // over it.
        remember(nativePath, true);
        tell(problem + u'\r' + words.fresh);
        return true;
    }
    const QString aside = setAsideName(nativePath);
    // Stands when no free name was found, so that case takes the same path as a failed rename.
    int error = EEXIST;
    if (!aside.isEmpty())
        error =
            std::rename(QFile::encodeName(nativePath).constData(), QFile::encodeName(aside).constData()) == 0
                ? 0
                : errno;
    if (error != 0) {
        remember(nativePath, false);
        tell(problem + u'\r' +
             QStringLiteral(u"Sie kann nicht beiseitegelegt werden (%1) und bleibt, wie sie ist. ")
                 .arg(reason(error)) +
             words.kept);
        return false;
    }
    // Nothing is remembered here: the damaged file has left its name, and a new one appearing
    // there deserves its own message.
    tell(problem + u'\r' +
         QStringLiteral(u"Damit nichts verloren geht, liegt sie jetzt unter dem Namen „%1“ daneben, "
                        u"falls du etwas daraus brauchst. ")
             .arg(QFileInfo(aside).fileName()) +
         words.fresh);
    return true;
}

SettingsText readSettings(const QString &nativePath,
                          const std::function<QString(const QString &text)> &formatDamage)
{
    SettingsText result;
    QString problem;
    try {
        // Comes before the read, so that an oversized file is not loaded into memory first.
        limits::checkFileSize(QFileInfo(nativePath).size(), nativePath);
        const QByteArray data = readNative(nativePath);
        bool decoded = true;
        result.text = text::decode(data, result.encoding, decoded);
        // Nothing of ours writes an empty settings file: it is what a cut save or a full disk leaves.
        QString reason;
        // The first reason found wins, and formatDamage runs only on text that decoded, is not
        // blank and has no stray control characters, so it need not expect those.
        if (!decoded)
            reason = QStringLiteral("Sie ist kein lesbarer Text.");
        else if (data.trimmed().isEmpty())
            reason = QStringLiteral("Sie ist leer.");
        else if (reason = text::controlCharacterDamage(result.text); reason.isEmpty() && formatDamage)
            reason = formatDamage(result.text);
        if (!reason.isEmpty())
            problem = damaged(nativePath, reason);
        else
            limits::checkText(result.text, nativePath);
    } catch (const limits::LimitExceeded &e) {
        problem = e.message();
    } catch (const FileError &e) {
        // What cannot be read is not written over: its values would be lost.
        result = SettingsText{};
        result.refused = e.message();
        tellUnreadable(nativePath, result.refused);
        return result;
    }
    if (!problem.isEmpty()) {
        // Drops the text and the encoding of the damaged file. With the file set aside, refused
        // stays empty and the caller starts from nothing; otherwise refused carries the problem
        // and the file must not be written.
        result = SettingsText{};
        if (!setAsideDamaged(nativePath, problem))
            result.refused = problem;
    }
    return result;
}

} // namespace qor::files
