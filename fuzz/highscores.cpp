// A highscore file in, read as the games read it, then written again: no crash, no hang, always ten
// results in order, and what the writer makes of them reads back the same (and sound, when the file
// was).
#include "superlearning/highscores.h"
#include "engine/pagedocument.h"

#include "platform/readlimits.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines;
    try {
        lines = qor::highscoreFileLines(bytes);
    } catch (const qor::limits::LimitExceeded &) {
        return 0;
    }
    const QStringList results = qor::highscoreResults(lines);
    if (results.size() != THighscores::Places)
        std::abort();
    int previous = INT_MIN;
    for (const QString &line : results) {
        int score = 0;
        if (!qor::highscoreLineScore(line, score) || score < previous)
            std::abort();
        previous = score;
    }
    if (qor::highscoreFileLines(qor::highscoreFileBytes(results)) != results)
        std::abort();
    if (qor::highscoreResults(results) != results)
        std::abort();
    // What the game writes of a sound file is never taken for damage at the next game.
    if (qor::highscoreFileDamage(bytes, lines).isEmpty()) {
        const QByteArray written = qor::highscoreFileBytes(results);
        if (!qor::highscoreFileDamage(written, qor::highscoreFileLines(written)).isEmpty())
            std::abort();
    }
    PageDocument page;
    qor::fillHighscoreVariables(results, page);
    return 0;
}
