/*
 * Fills one sentence buffer string by string and appends it to the latest topic after five fields,
 * or earlier when a new topic or the end of the text cuts it short.
 */
#include "coursedata/labtopics.h"

#include "coursedata/texthelpers.h"

namespace qor {

namespace {

constexpr int kFieldsPerSentence = 5;

void completeSentence(TSatz &satz)
{
    if (satz.Franzoesisch.isEmpty())
        satz.Franzoesisch = QStringLiteral("FEHLER!");
    // Comes after the replacement above, so an empty sentence gets the mask of "FEHLER!".
    if (satz.HilfeMaske.isEmpty() || satz.HilfeMaske == QLatin1String(" "))
        satz.HilfeMaske = MakeDotMask(satz.Franzoesisch);
}

} // namespace

QList<TThema> readLabTopics(const LabLineReader &ReadLine)
{
    QList<TThema> topics;
    TSatz satz;
    int field = 0;
    auto finishSentence = [&] {
        // At field 0 nothing is pending, so a topic ending on a full sentence gets no empty extra
        // one.
        if (field > 0) {
            completeSentence(satz);
            topics.last().Saetze.append(satz);
        }
        satz = TSatz();
        field = 0;
    };

    QString line;
    while (ReadLine(line)) {
        if (line.startsWith(QLatin1String("****"))) {
            // Must precede the append: finishSentence writes to topics.last(), still the old topic
            // here.
            if (!topics.isEmpty())
                finishSentence();
            topics.append({trimBlanks(QStringView(line).sliced(4)), {}});
            continue;
        }
        if (topics.isEmpty())
            continue;
        QString *const fields[kFieldsPerSentence] = {&satz.Franzoesisch, &satz.Alternative, &satz.HilfeMaske,
                                                     &satz.Uebersetzung, &satz.Aufnahme};
        *fields[field++] = line;
        if (field == kFieldsPerSentence)
            finishSentence();
    }
    if (!topics.isEmpty())
        finishSentence();
    return topics;
}

} // namespace qor
