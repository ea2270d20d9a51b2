// Bytes of a settings file in (qor.ini, a user's settings, the settings store): decoded as the
// readers decode them, judged for damage, and written back in the encoding they came in. No crash,
// no hang, no leak, and what is written decodes again to the same text in the same encoding.
#include "platform/storedtext.h"

#include "fuzz/support.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace qor::text;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    Encoding found = Encoding::Cp1252;
    bool ok = false;
    const QString text = decode(bytes, found, ok);
    if (!ok)
        return 0;
    (void)controlCharacterDamage(text);
    Encoding again = Encoding::Cp1252;
    bool okAgain = false;
    const QString back = decode(encode(text, found), again, okAgain);
    qor::fuzz::check(okAgain && again == found && back == text);
    return 0;
}
