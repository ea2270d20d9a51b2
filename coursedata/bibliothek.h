#pragma once

#include "coursedata/voclib.h"

#include <array>

class TXPage;

// One training task slot: the asked entry, its answer choices (0 is the entry itself) and the
// wrong answers given so far (-1 once solved).
struct TVocAufgabe
{
    TVokabel Vokabel;
    std::array<TVokabel, 6> Auswahl;
    int Spare = 0;
    int Fehler = 0;
};

// The library both programs work on, with the task slots of a training round.
class TBibliothek : public TVocLib
{
public:
    static constexpr int TaskSlots = 200;

    TBibliothek();
    ~TBibliothek() override;

    QString AufgabeText; // page variable "Aufgabe" of the current task
    QString KontextText; // page variable "Kontext" of the current task
    TVokabel Vorlage2;   // the entry InsertBefore inserts
    int CurrentTask = 0;
    TXPage *Page = nullptr; // not owned: where task pages and page variables go
    int AverageScore = 0;
    std::array<TVocAufgabe, TaskSlots> Aufgaben;

    // The text before an entry's word on task pages, answers and cards.
    static QString WordPrefix(const TVokabel &v);
    // Every entry gets the logged-in user's score (qor::currentUser()) and AverageScore their
    // average, rounded half away from zero; while nobody is logged in the scores stay and the
    // average is 0.
    void UpdateScores();
};

// The program's library (nullptr before start-up and after shutdown).
extern TBibliothek *Bibliothek;
