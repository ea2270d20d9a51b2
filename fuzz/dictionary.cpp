// Dictionary data in, both forms (inflated NUL fields and three text lines), then searched and
// browsed: no crash, no hang, no leak.
#include "coursedata/xdatabase.h"

#include "platform/readlimits.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TXDatabase db;
    try {
        db.ReadEntries(bytes);
        db.SetDirection(true);
        db.ReadTextEntries(bytes);
    } catch (const qor::limits::LimitExceeded &) {
        return 0;
    }
    db.BrowseTo(QStringLiteral("m"), 1);
    db.Search(QStringLiteral("a"), true, true, true);
    db.SetDirection(false);
    db.IndexOf(QStringLiteral("a"), 2);
    db.EntryData(0);
    return 0;
}
