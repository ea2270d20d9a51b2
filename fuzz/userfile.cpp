// A user file in, inflated and read, then written again: no crash, no hang, no leak, and what the
// writer makes of it reads back the same.
#include "trainer/common/userfile.h"
#include "platform/errors.h"
#include "platform/zlibstream.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const QByteArray text = bytes.isEmpty() ? QByteArray() : qor::zlib::inflate(bytes, 1 << 24);
        const qor::UserFileContent content = qor::parseUserFile(text);
        if (content.identity.contains(QChar(0)))
            std::abort();
        const QByteArray written = qor::buildUserFile(content);
        qor::UserFileContent again = qor::parseUserFile(written);
        qor::UserFileContent expected = content;
        expected.records.removeIf([](const TXUserVoc &r) { return r.Key.isEmpty(); });
        if (!(again == expected))
            std::abort();
    } catch (const qor::FormatError &) {
    }
    return 0;
}
