#pragma once

#include <QList>
#include <QString>
#include <functional>

// The language lab's sentences, grouped by topic. The trainer reads them from its resource 1 and
// the build reads the same strings from their source to speak the recordings, so both go through
// one reader; the strings come in through a reader function, as the engine's resource reader or a
// source file gives them.

// One sentence of the lab.
struct TSatz
{
    QString Franzoesisch; // the French sentence
    QString Alternative;  // a second accepted spelling of it; may be empty
    QString HilfeMaske;   // the dictation's hint mask
    QString Uebersetzung; // the German translation
    // The recording: an alias with its backslash ("XF:\") and a name that ends in "a" before the
    // extension for the slow take; the normal-speed take has "b" there.
    QString Aufnahme;
};

using TSatzListe = QList<TSatz>;

struct TThema
{
    QString Titel;
    TSatzListe Saetze;
};

namespace qor {

// Answers false at the end of the text.
using LabLineReader = std::function<bool(QString &Line)>;

// A string beginning with "****" starts a topic named by the rest, trimmed; every other string is
// the next field of the topic's sentences, five per sentence (French, alternative, hint mask,
// translation, recording). An empty French sentence is kept as "FEHLER!" and an empty or blank
// hint mask is made from the sentence. Strings before the first topic belong to none and are
// skipped; a sentence cut short by the next topic or the end keeps its missing fields empty.
QList<TThema> readLabTopics(const LabLineReader &ReadLine);

} // namespace qor
