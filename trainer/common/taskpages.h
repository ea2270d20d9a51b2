#pragma once

#include "coursedata/bibliothek.h"

#include <QString>
#include <array>

class TXPage;

// The page variables of one vocabulary task, for the trainer's rounds and the editor's preview
// alike: the typing, multiple-choice and context task of a task slot, and the texts of the answer
// pages. Each builder writes into the page it is given and answers the texts the answer pages
// show later.
namespace qor {

constexpr int TaskChoiceCount = 6;

// "sample", "Aufgabe" (linked to its recording), "Wortart", "lsg" and "help" of a typed answer.
// Answers the asked text (prefix and word).
QString buildTypingTask(TXPage &Page, const TVokabel &Entry);
// "sample", "Aufgabe", "Wortart" and the six answer links "MCH0".."MCH5" in a shuffled order (the
// digits 1..6 choose them). Answers the asked text; Order, when given, receives which choice of
// the task each link shows (0 the right one).
QString buildChoiceTask(TXPage &Page, const TVocAufgabe &Task,
                        std::array<int, TaskChoiceCount> *Order = nullptr);
// "Aufgabe" (the sentence with an answer field in its gap, or the sentence's own exercise) and
// "Wortart" (the meaning as a tip when the sentence shows it). False, with nothing set, when
// neither context sentence offers a gap; else the asked text and the sentence for the answer
// pages (its gap underlined) are filled in.
bool buildContextTask(TXPage &Page, const TVokabel &Entry, QString &AufgabeText, QString &KontextText);

// The page text of an entry: the word (linked to its recording), its word class and meanings.
QString answerText(const TVokabel &Entry);
// The first choice of the task whose first meaning equals the text, case ignored; -1, also for an
// empty text.
int findChoiceIndex(const TVocAufgabe &Task, const QString &Text);
// "-" (given up) or "#" and a first digit of at least 1 (the attempts of a right answer).
bool isTypedAnswer(const QString &Text);

} // namespace qor
