#pragma once

#include "trainer/xverben.h"

// The verb trainer on the main form's page control: the verbs of the course's verb file with their
// compound tenses, and the learner's selection.
class TVerben : public TXVerben
{
public:
    // Reads ProgramDir + "Verben\FVerben.txt".
    TVerben();
    // Reads the verb file, builds the compound tenses, sets the pronouns and tense names, then loads
    // the stored selection. A file that cannot be read is told in a message; the trainer then has no
    // verbs, tense names or selection.
    explicit TVerben(const QString &FileName);

    std::array<QString, VerbPersons> Pronouns;

    // ProgramDir + "Verben\" + "F" + "Verben.txt".
    static QString VerbFileName();
};

// Created with the main form, freed first by EndProgram; nullptr before and after. The page commands
// are ignored while it does not exist.
extern TVerben *Verbs;
