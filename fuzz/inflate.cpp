// zlib data in, inflated and read line by line: no crash, no hang, no leak.
#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/zlibstream.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        TXStream stream(qor::zlib::inflate(bytes, 1 << 24));
        QString line;
        while (!stream.AtEnd())
            stream.ReadLine(line);
    } catch (const qor::FormatError &) {
    }
    return 0;
}
