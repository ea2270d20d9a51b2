// A user file's inflated text in, read and written again, so mutations reach the reader rather than
// dying in zlib: no crash, no hang, no leak, and what the writer makes of it reads back the same.
#include "fuzz/userfile_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        qor::fuzz::checkUserText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const qor::FormatError &) {
    }
    return 0;
}
