/*
 * Converts whole byte buffers to and from zlib streams in one call, passing the output through a
 * fixed chunk on the stack that is appended to the growing result. Once zlib's state is
 * initialised, each throw and return written here is preceded by inflateEnd or deflateEnd, so a
 * new exit needs its own call.
 */
#include "platform/zlibstream.h"

#include "platform/errors.h"

#include <zlib.h>

namespace qor::zlib {
namespace {

constexpr int kChunk = 4096;

FormatError damaged(const char *why)
{
    return FormatError(
        QStringLiteral("Die komprimierten Daten sind beschädigt (%1).").arg(QString::fromUtf8(why)));
}

} // namespace

QByteArray inflate(QByteArrayView data, qsizetype maxOutput)
{
    // Zeroed fields make zlib use its own allocator and give inflateInit a defined, empty input.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw damaged("inflateInit");
    QByteArray out;
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    char chunk[kChunk];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = kChunk;
        rc = ::inflate(&zs, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            inflateEnd(&zs);
            throw damaged(rc == Z_MEM_ERROR ? "Speicher" : "ungültige Daten");
        }
        qsizetype produced = kChunk - zs.avail_out;
        // Tested before the append, so the result never passes the bound; output of exactly
        // maxOutput bytes is accepted.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&zs);
            throw TooLarge(QStringLiteral(u"Die komprimierten Daten sind zu groß."));
        }
        out.append(chunk, produced);
        // A stream cut right after its two header bytes first returns Z_OK with nothing produced,
        // which the second condition catches.
        if (rc == Z_BUF_ERROR || (produced == 0 && zs.avail_in == 0 && rc != Z_STREAM_END)) {
            // No progress possible: the input ended before the stream did.
            inflateEnd(&zs);
            throw damaged("unvollständig");
        }
    }
    inflateEnd(&zs);
    return out;
}

QByteArray deflate(QByteArrayView data, int level)
{
    z_stream zs{};
    if (deflateInit(&zs, level) != Z_OK)
        throw damaged("deflateInit");
    QByteArray out;
    out.reserve(qsizetype(deflateBound(&zs, uLong(data.size()))));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    zs.avail_in = uInt(data.size());
    char chunk[65536];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk);
        zs.avail_out = sizeof chunk;
        // All input is present from the start, so Z_FINISH is passed each time; Z_OK only means
        // the chunk filled up.
        rc = ::deflate(&zs, Z_FINISH);
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            throw damaged("deflate");
        }
        out.append(chunk, qsizetype(sizeof chunk - zs.avail_out));
    }
    deflateEnd(&zs);
    return out;
}

bool hasZlibHeader(QByteArrayView data)
{
    if (data.size() < 2)
        return false;
    // Without the unsigned cast, a byte from 0x80 up could turn negative and spoil the sum.
    unsigned cmf = static_cast<unsigned char>(data[0]);
    unsigned flg = static_cast<unsigned char>(data[1]);
    // The high four bits give the window size, 7 meaning 32 KiB. For 78 01 the sum is 120 * 256 +
    // 1 = 30721 = 31 * 991.
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (cmf * 256 + flg) % 31 == 0;
}

} // namespace qor::zlib
