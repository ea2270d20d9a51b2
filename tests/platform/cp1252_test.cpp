/*
 * Checks the conversion between code page 1252 and Unicode in both directions, for whole texts and
 * for single characters. Bytes survive the way to Unicode and back, while characters without a
 * byte are lost as question marks, which the separate fit check can tell beforehand.
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

using namespace qor;

TEST(Cp1252, EveryByteRoundTrips)
{
    QByteArray all;
    // The counter is an int, as an 8-bit one would never reach 256. The first byte is NUL, so the
    // size check below also shows that the text does not end there.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    QString text = fromCp1252(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), all);
}

TEST(Cp1252, MapsBytesAsWindowsDoes)
{
    // Bytes without a character in the code page, such as 0x81, map to the control character of
    // the same number; this keeps the round trip free of loss.
    struct Case
    {
        const char *name;
        unsigned char byte;
        char16_t unicode;
    } cases[] = {
        {"euro", 0x80, 0x20AC},
        {"undefined 81", 0x81, 0x0081},
        {"low quote", 0x82, 0x201A},
        {"ellipsis", 0x85, 0x2026},
        {"OE ligature", 0x8C, 0x0152},
        {"undefined 8D", 0x8D, 0x008D},
        {"undefined 8F", 0x8F, 0x008F},
        {"undefined 90", 0x90, 0x0090},
        {"en dash", 0x96, 0x2013},
        {"oe ligature", 0x9C, 0x0153},
        {"undefined 9D", 0x9D, 0x009D},
        {"Y diaeresis", 0x9F, 0x0178},
        {"no-break space", 0xA0, 0x00A0},
        {"section", 0xA7, 0x00A7},
        {"degree", 0xB0, 0x00B0},
        {"a umlaut", 0xE4, 0x00E4},
        {"sharp s", 0xDF, 0x00DF},
        {"y diaeresis", 0xFF, 0x00FF},
        {"NUL", 0x00, 0x0000},
        {"tab", 0x09, 0x0009},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cp1252ToUnicode(c.byte), c.unicode);
        EXPECT_EQ(unicodeToCp1252(c.unicode), c.byte);
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    struct Case
    {
        const char *name;
        QString text;
        QByteArray bytes;
    } cases[] = {
        {"Greek", QStringLiteral("a\u03B1b"), "a?b"},
        {"Cyrillic word", QStringLiteral("\u043C\u0438\u0440"), "???"},
        {"emoji is one character", QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y"},
        {"lone surrogate", QString(QChar(0xD800)), "?"},
        {"mixed", QStringLiteral("\u20AC\u2603\u0153"), QByteArray("\x80?\x9C")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCp1252(c.text), c.bytes);
        EXPECT_FALSE(fitsCp1252(c.text));
    }
    // The euro sign and the oe ligature lie above U+00FF and still fit, so comparing with 255
    // would not do.
    EXPECT_TRUE(fitsCp1252(QStringLiteral("Grüße § 20° œ €")));
}
