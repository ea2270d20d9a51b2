#include "platform/storedtext.h"

#include <gtest/gtest.h>

using namespace qor::text;

// What a settings file decodes to is written back as it came: the same text in the same encoding,
// a zero-width no-break space (U+FEFF) after the byte-order mark included.
TEST(StoredText, EveryEncodingWritesBackWhatItRead)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Encoding encoding;
        QString text;
    };
    const Case cases[] = {
        {"Windows-1252", QByteArray("[a]\r\nb=J\xFCrgen\r\n"), Encoding::Cp1252,
         QStringLiteral(u"[a]\r\nb=Jürgen\r\n")},
        {"UTF-8", QByteArray("b=J\xC3\xBCrgen"), Encoding::Utf8, QStringLiteral(u"b=Jürgen")},
        {"UTF-8 with its mark",
         QByteArray("\xEF\xBB\xBF"
                    "b=\xC5\x82"),
         Encoding::Utf8Bom, QStringLiteral(u"b=ł")},
        {"UTF-8, a second mark",
         QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                    "b"),
         Encoding::Utf8Bom, QStringLiteral(u"\uFEFFb")},
        {"UTF-16LE, a second mark", QByteArray("\xFF\xFE\xFF\xFE\x40\x40", 6), Encoding::Utf16LE,
         QStringLiteral(u"\uFEFF\u4040")},
        {"UTF-16BE, a second mark", QByteArray("\xFE\xFF\xFE\xFF\x00\x62", 6), Encoding::Utf16BE,
         QStringLiteral(u"\uFEFFb")},
        {"an end-of-file mark", QByteArray("b=1\x1A"), Encoding::Cp1252, QStringLiteral("b=1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Encoding found = Encoding::Cp1252;
        bool ok = false;
        const QString text = decode(c.bytes, found, ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(found, c.encoding);
        EXPECT_EQ(text, c.text);
        Encoding again = Encoding::Cp1252;
        EXPECT_EQ(decode(encode(text, found), again, ok), text);
        EXPECT_EQ(again, found);
    }
}
