#pragma once

#include <QString>

struct TVocAufgabe;

// What the Superlearning presentations and games take from the training library: entries in the
// order of the training settings, admitted by the same rule as a training round, and the answer
// choices of a task slot (Bibliothek->Aufgaben). The trainer's library implements it and installs
// itself while it exists; with nothing installed there are no words.
namespace qor {

class SuperlearningSupply
{
public:
    virtual ~SuperlearningSupply() = default;
    // Starts the order anew (forward, backward or random, as the training settings say).
    virtual void StartSuperlearningOrder() = 0;
    // The next admitted entry's word, first meaning and the word's recording (a file, or empty).
    // False, with every text empty, when no entry is admitted.
    virtual bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording) = 0;
    // Alternately the next admitted entry's word and the same entry's first meaning, each with its
    // recording. False, with both texts empty, when no entry is admitted.
    virtual bool NextSuperlearningItem(QString &Text, QString &Recording) = 0;
    // Fills the answer choices of a task slot; with PickEntry it first draws an admitted entry into
    // it. False when no entry could be drawn (the slot is then cleared).
    virtual bool FillChoices(int Slot, bool PickEntry) = 0;
    // The task of a slot as FillChoices left it: the entry and its answer choices (choice 0 the
    // entry itself); nullptr out of range or without task slots.
    virtual const TVocAufgabe *Task(int Slot) const
    {
        (void)Slot;
        return nullptr;
    }
    virtual bool IsEligible(int Index) const = 0;
    virtual int EligibleCount() const = 0;
};

// The installed supply, or nullptr.
SuperlearningSupply *superlearningSupply();
void setSuperlearningSupply(SuperlearningSupply *supply);

} // namespace qor

// The installed supply's next pair or item; false with empty texts when nothing is installed.
bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording);
bool NextSuperlearningItem(QString &Text, QString &Recording);
