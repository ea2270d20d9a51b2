/*
 * Packs data and unpacks it again, feeds damaged streams to inflate(), and checks how a zlib
 * header is recognised. The damaged samples are cut or altered copies of what deflate() made, so
 * they differ from a good stream only in the damage.
 */
#include "platform/errors.h"
#include "platform/zlibstream.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace qor;

namespace {

QByteArray bigText()
{
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += "Zeile " + QByteArray::number(i) + " mit Text\r\n";
    return text;
}

} // namespace

TEST(Zlib, RoundTripsAtLevelOne)
{
    for (const QByteArray &data : {QByteArray(), QByteArray("a"), bigText(), QByteArray(70000, '\0')}) {
        SCOPED_TRACE(data.size());
        QByteArray packed = zlib::deflate(data);
        EXPECT_TRUE(zlib::hasZlibHeader(packed));
        EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x01) << "level 1 sets FLEVEL 0";
        EXPECT_EQ(zlib::inflate(packed), data);
    }
}

TEST(Zlib, DamagedStreamsAreErrors)
{
    QByteArray packed = zlib::deflate(bigText());
    QByteArray flipped = packed;
    // Flips four bits in the middle, well away from the header and the checksum.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
    QByteArray badChecksum = packed;
    // The last byte belongs to the Adler-32 checksum, so the data itself still unpacks and only
    // the final comparison can notice.
    badChecksum[badChecksum.size() - 1] = char(badChecksum[badChecksum.size() - 1] ^ 1);
    struct Case
    {
        const char *name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", packed.left(2)},
        {"truncated in the middle", packed.left(packed.size() / 2)},
        {"last byte missing", packed.left(packed.size() - 1)},
        {"flipped bits", flipped},
        {"bad checksum", badChecksum},
        {"not zlib", QByteArray("plain text page")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(zlib::inflate(c.data), FormatError);
    }
}

TEST(Zlib, TrailingBytesAfterTheStreamAreIgnoredAndOutputIsCapped)
{
    QByteArray packed = zlib::deflate("text");
    EXPECT_EQ(zlib::inflate(packed + "garbage"), "text");
    // One repeated letter packs very small, so only the limit on the output can stop it.
    QByteArray bomb = zlib::deflate(QByteArray(1 << 20, 'x'));
    EXPECT_THROW(zlib::inflate(bomb, 1000), FormatError);
}

TEST(Zlib, HeaderCheck)
{
    // Both header bytes, read as one big-endian number, must be divisible by 31: 0x789c is 30876,
    // or 31 times 996, while 0x789d leaves 1.
    EXPECT_TRUE(zlib::hasZlibHeader(QByteArray("\x78\x9c")));
    EXPECT_TRUE(zlib::hasZlibHeader(QByteArray("\x78\x01")));
    EXPECT_TRUE(zlib::hasZlibHeader(QByteArray("\x78\xda")));
    EXPECT_FALSE(zlib::hasZlibHeader(QByteArray("\x78\x9d")));
    EXPECT_FALSE(zlib::hasZlibHeader(QByteArray("Ve")));
    EXPECT_FALSE(zlib::hasZlibHeader(QByteArray("x")));
}
