#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the one code page of every file the system reads and writes. All 256 byte values
// round-trip: the five bytes Windows leaves undefined map to the C1 controls of the same number.
namespace qor {

char16_t cp1252ToUnicode(unsigned char byte);
// The byte for a character, or -1 when the code page has none.
int unicodeToCp1252(char32_t ch);

QString fromCp1252(QByteArrayView bytes);
// Characters outside the code page become "?" (one per character, also outside the BMP).
QByteArray toCp1252(QStringView text);
// True when every character of the text has a byte in the code page.
bool fitsCp1252(QStringView text);

} // namespace qor
