// Verb file bytes in, read into verbs with their compound tenses and a selection mask applied: no
// crash, no hang, no leak.
#include "trainer/xverben.h"

#include "platform/readlimits.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TXVerben verbs;
    try {
        verbs.VerbList = qor::parseVerbFile(bytes);
    } catch (const qor::limits::LimitExceeded &) {
        return 0;
    }
    qor::buildCompoundTenses(verbs.VerbList);
    // The first line doubles as a selection as the registry would give it.
    const qsizetype lineEnd = bytes.indexOf('\n');
    const QString mask = QString::fromLatin1(lineEnd < 0 ? bytes : bytes.first(lineEnd));
    verbs.SetVerbMask(mask);
    verbs.SetTenseMask(mask);
    verbs.SetTenseActive(int(size % 40) - 10, true);
    (void)verbs.VerbMaskText();
    (void)verbs.ActiveVerbCount();
    return 0;
}
