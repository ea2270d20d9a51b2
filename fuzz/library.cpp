// Library file bytes in, read into a library and written back: no crash, no hang, no leak.
#include "coursedata/voclib.h"
#include "platform/errors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TVocLib lib;
    lib.ReadFromBytes(bytes, size % 2 == 0, QStringLiteral("Z:\\fuzz.asc"));
    try {
        QByteArray written = lib.FileBytes();
        TVocLib back;
        back.ReadFromBytes(written, true, QStringLiteral("Z:\\back.asc"));
    } catch (const qor::FormatError &) {
    }
    return 0;
}
