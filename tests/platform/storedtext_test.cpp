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

// A file is written back in the encoding it came in only where its bytes read back as the same text;
// otherwise it goes over to UTF-8 with its mark.
TEST(StoredText, TheEncodingToWriteReadsBackAsWritten)
{
    struct Case
    {
        const char *name;
        QString text;
        Encoding cameIn;
        Encoding written;
    };
    const Case cases[] = {
        {"Windows-1252 holds it", QStringLiteral(u"b=Jürgen"), Encoding::Cp1252, Encoding::Cp1252},
        {"Windows-1252 cannot hold it", QStringLiteral(u"b=łukasz"), Encoding::Cp1252, Encoding::Utf8Bom},
        // "Ã¶" in Windows-1252 are the bytes of "ö" in UTF-8, which a reader would take.
        {"Windows-1252 bytes that read as UTF-8", QStringLiteral(u"b=franzÃ¶sisch"), Encoding::Cp1252,
         Encoding::Utf8Bom},
        {"ASCII", QStringLiteral("b=1"), Encoding::Cp1252, Encoding::Cp1252},
        {"UTF-8", QStringLiteral(u"b=łukasz"), Encoding::Utf8, Encoding::Utf8},
        {"UTF-8 whose text begins with a mark", QStringLiteral(u"\uFEFFb"), Encoding::Utf8,
         Encoding::Utf8Bom},
        {"UTF-16", QStringLiteral(u"b=łukasz"), Encoding::Utf16LE, Encoding::Utf16LE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Encoding written = encodingToWrite(c.text, c.cameIn);
        EXPECT_EQ(written, c.written);
        Encoding found = Encoding::Cp1252;
        bool ok = false;
        EXPECT_EQ(decode(encode(c.text, written), found, ok), c.text);
    }
}
