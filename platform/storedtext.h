#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <functional>

// Settings files that people may also write by hand (qor.ini, a user's qor_F.ini, the settings
// store): in which encoding they come, what marks one as damaged rather than merely odd, and how a
// damaged one is set aside so that nothing written later takes its place.
namespace qor::text {

enum class Encoding {
    Cp1252,  // the system's own
    Utf8,    // valid UTF-8 with characters past ASCII, as Linux editors save
    Utf8Bom, // as Windows editors save UTF-8
    Utf16LE, // with its byte-order mark, as Windows editors and registry exports save "Unicode"
    Utf16BE,
};

// The text and the encoding it came in: a byte-order mark decides; without one, bytes that are valid
// UTF-8 and not plain ASCII are UTF-8, anything else Windows-1252. An end-of-file mark (Ctrl-Z) at
// the end, which old editors add, is dropped. Ok is false for UTF-16 that does not decode (an odd
// length, a lone surrogate).
QString decode(QByteArrayView bytes, Encoding &found, bool &ok);
// The text in that encoding, with the byte-order mark it came with.
QByteArray encode(QStringView text, Encoding encoding);
// The encoding to write the text in, given the one its file came in: that one, unless the bytes would
// read back as other text ("ł" as "?" in Windows-1252, or Windows-1252 bytes that happen to be valid
// UTF-8 and would be read as such); then UTF-8 with its mark, which reads back as written.
Encoding encodingToWrite(QStringView text, Encoding cameIn);

// Empty when the text is one a person or a program could have saved; otherwise why not, as a
// German sentence: control characters other than tab, line ends and a closing end-of-file mark
// (Ctrl-Z, which old editors put at the end) come only from damage, never from typing.
QString controlCharacterDamage(QStringView text);

} // namespace qor::text

namespace qor::files {

// "Die Datei „…“ ist beschädigt: " followed by the reason, the file (native or in Windows form) as
// people see it.
QString damaged(const QString &file, const QString &reason);

// What a message about a damaged file says follows for the person at the screen; the defaults speak
// of settings, a file of another kind (a highscore list) says what happens to it.
struct AsideWords
{
    // After the file was set aside (or an empty one was told about).
    QString fresh = QStringLiteral("Bis auf Weiteres gelten die Standardeinstellungen.");
    // When it could not be set aside and stays where it is.
    QString kept = QStringLiteral(u"Bis du sie ersetzt oder löschst, werden Änderungen an diesen "
                                  u"Einstellungen nicht gespeichert.");
    // When it cannot be read at all.
    QString unreadable = QStringLiteral(u"Bis du das behebst, gelten die Standardeinstellungen, und "
                                        u"Änderungen an diesen Einstellungen werden nicht gespeichert.");
};

// A stored file that cannot be read as what it should be. It is renamed with the suffix ".defekt"
// (".defekt-2", ... when that is taken) so that nothing written later replaces it, and the person at
// the screen is told what was wrong (problem, a sentence that names the file), where the file now
// lies and what follows (words.fresh). False when it could not be renamed: the message then says so
// (words.kept), and the caller must not write over the file. An empty file is only told (it holds
// nothing to keep), and a file told about is not told again while it stays as it was.
bool setAsideDamaged(const QString &nativePath, const QString &problem, const AsideWords &words = {});

// The name setAsideDamaged would give the file now; empty when every name is taken.
QString setAsideName(const QString &nativePath);

// A stored file that exists but cannot be read (no permission, a disk error): the person is told
// once (problem names the file, words.unreadable what follows); the caller reads defaults and must
// not write over it.
void tellUnreadable(const QString &nativePath, const QString &problem, const AsideWords &words = {});

// A settings file read whole, as its readers take it.
struct SettingsText
{
    QString text; // empty for a missing or damaged file: the defaults apply
    text::Encoding encoding = text::Encoding::Cp1252;
    QString refused; // why the file may not be written over: it could not be read or set aside
};
// Reads the file (native path): past the read bounds of platform/readlimits, not decodable, empty,
// holding control characters or, by the format's own test (a reason, or empty), not what it should
// be, it is damaged and set aside (setAsideDamaged); one that cannot be read is told (tellUnreadable).
SettingsText readSettings(const QString &nativePath,
                          const std::function<QString(const QString &text)> &formatDamage = {});

} // namespace qor::files
