// A user file in, inflated and read, then written again: no crash, no hang, no leak, and what the
// writer makes of it reads back the same.
#include "fuzz/userfile_check.h"
#include "platform/zlibstream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        qor::fuzz::checkUserText(bytes.isEmpty() ? QByteArray() : qor::zlib::inflate(bytes, 1 << 24));
    } catch (const qor::FormatError &) {
    }
    return 0;
}
