// The language lab's resource text in, read into topics as the trainer reads it: no crash, no hang,
// and every sentence comes out with its sentence and a hint mask.
#include "coursedata/labtopics.h"
#include "engine/baseservices.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TXStream text(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QList<TThema> topics = qor::readLabTopics([&text](QString &line) {
        if (text.AtEnd())
            return false;
        text.ReadLine(line);
        return true;
    });
    for (const TThema &topic : topics)
        for (const TSatz &satz : topic.Saetze)
            if (satz.Franzoesisch.isEmpty() || satz.HilfeMaske.isEmpty())
                std::abort();
    return 0;
}
