// Recordings data in (inflated NUL pairs), looked up and written back: no crash, no hang, no leak.
#include "coursedata/xwavebase.h"

#include "platform/readlimits.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TXWaveBase db;
    try {
        db.ReadPairs(bytes);
    } catch (const qor::limits::LimitExceeded &) {
        return 0;
    }
    QString path;
    db.Lookup(QStringLiteral("a"), false, path);
    db.Pairs();
    return 0;
}
