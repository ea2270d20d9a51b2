// The two import files of one dictionary direction in, separated by the first NUL: imported, then
// checked for faulty meanings and cleared of doubles as the dictionary window does: no crash, no
// hang, no leak.
#include "coursedata/xdatabase.h"
#include "fuzz/support.h"
#include "platform/cp1252.h"
#include "platform/uiservices.h"

#include <cstdint>

namespace {

using qor::fuzz::SilentUi;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static SilentUi ui;
    qor::setUi(&ui);
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype nul = bytes.indexOf('\0');
    const QString a = qor::fromCp1252(nul < 0 ? bytes : bytes.first(nul));
    const QString b = qor::fromCp1252(nul < 0 ? QByteArrayView() : bytes.sliced(nul + 1));
    TXDatabase db;
    db.ImportPair(a, b);
    db.Sort();
    // From each fault on to the next, as a user correcting them would.
    while (db.CheckMeanings() && db.Current[db.Direction] + 1 < db.Count())
        db.Next();
    db.First();
    db.FindDoubles();
    db.EntryData(0);
    return 0;
}
