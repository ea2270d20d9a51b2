// The course's pronunciation list in (UTF-8 text): parsed, then its entries put into a text made of
// the input's first line as the recordings tool puts them into what the voice says. No crash, no
// hang, no leak; marking up a marked-up text changes nothing, and leaves nothing to find but the
// words the voice says as written.
#include "coursedata/pronunciations.h"

#include "fuzz/support.h"
#include "platform/errors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    qor::Pronunciations list;
    try {
        list = qor::Pronunciations::parse(source, QStringLiteral("fuzz"));
    } catch (const qor::FormatError &) {
        return 0;
    }
    // The entries' own texts, and the input's beginning, as sentences the voice would be given.
    QString sentence = source.left(256);
    for (qsizetype i = 0; i < list.entries().size() && i < 16; ++i)
        sentence += QStringLiteral(" - ") + list.entries()[i].text;
    const QString marked = list.markUp(sentence);
    qor::fuzz::check(list.markUp(marked) == marked);
    // What is left to find is only what the voice says as written.
    for (const qor::Pronunciations::Entry &e : list.foundIn(marked))
        qor::fuzz::check(e.spokenAsWritten);
    for (qsizetype i = 0; i < list.entries().size() && i < 16; ++i)
        qor::fuzz::check(!list.foundIn(list.entries()[i].text).isEmpty());
    return 0;
}
