#pragma once

#include "trainer/xverben.h"

#include <QList>

// The verb trainer on the main form's page control: the verbs of the course's verb file with their
// compound tenses and the learner's selection (TXVerben), and what the page commands do with them:
// rounds of ten questions, typed or multiple choice; the solution page; a verb's table; the list of
// all verbs; printing verb tables (the selection page is TXVerben's). Everything is shown through
// page variables and conditions and a page file of the page control's folder; without a page control
// nothing is shown and no answer is counted. The trainer keeps no learning records.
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

    // --- round state -----------------------------------------------------------------------------
    static constexpr int MaxActiveVerbs = 200;
    QString QuestionText;    // the caption of the current question ("Aufgabe")
    QList<int> ActiveVerbs;  // active verbs in list order, at most MaxActiveVerbs
    QList<int> ActiveTenses; // active tenses in tense order
    int QuestionNo = 0;      // questions answered in the round
    int RoundLength = 10;
    int CurVerb = -1, CurTense = -1, CurPerson = -1; // the last draw
    int PrevPerson = -1; // the person of the draw before; -1 at the start of a round
    int AskedVerb = -1, AskedTense = -1, AskedPerson = -1; // the question being asked; -1: none
    std::array<QString, 6> Answers;                        // multiple-choice answers, 0 the right one
    int RightCount = 0;

    // --- rounds ----------------------------------------------------------------------------------
    // Collects the active verbs and tenses; false with a message when there is none of either, or
    // when none of the active verbs has a form in the active tenses.
    bool PrepareVerbSelection();
    // The next question, typed or multiple choice, on "verb_ein.htx" or "verb_mch.htx"; a new round
    // starts the counters from 0. Nothing without a page control or without a prepared selection.
    void NextVerbQuestion(bool NewRound);
    void TypingQuestion();
    void MultipleChoiceQuestion();
    // The answer to the question asked ("+", "[choice]-", "#attempts+" or "-": right unless it ends
    // in "-"): counts it, shows the solution on "verb_richtig.htx" and after the round's last
    // question offers another round. An answer counts once per question.
    void CheckVerbAnswer(const QString &Answer);

    // --- pages -----------------------------------------------------------------------------------
    // The table of one verb's forms in every tense on "verbtafel.htx".
    void ShowVerbTable(int Verb);
    // Every verb as a link to its table, 15 per list variable, on "verbliste.htx".
    void ShowVerbList();

    // --- printing --------------------------------------------------------------------------------
    // The dialog "Verbtafeln drucken": every verb or the chosen one goes to the printer.
    void PrintVerbTablesDialog();
    // Verb tables on the printer, two to a landscape page: First -1 prints every verb, Last -1 only
    // First. A printer that fails is told in a message.
    void PrintVerbTables(int First, int Last);

    // --- pieces of the questions -------------------------------------------------------------------
    // A form of CurVerb in an active tense (CurTense, CurPerson and PrevPerson set), asterisks
    // removed; empty when the verb has no form in the active tenses.
    QString PickRandomForm();
    // "je ", "tu " ... for a form of the verb; "j'" before a vowel; empty for the imperative, the
    // participles and empty forms.
    QString PronounFor(int Verb, int Tense, int Person) const;
    // "2. Person Singular ", "1. Person Plural ", or for the participles "Participe présent" and
    // "Participe passé".
    QString PersonCaption(int Tense, int Person) const;

private:
    // The caption of the question asked: person, tense name, "<br>von<br>" and the infinitive.
    QString QuestionCaption() const;
    void StoreAskedForm();
    bool HasForm(int Verb, int Tense) const;
    // The active verbs that have a form in an active tense.
    QList<int> AskableVerbs() const;
    void ShowPage(const QString &File);

    QString m_tenseName;    // of the last draw, for the caption
    bool m_answered = true; // the question asked has been answered (or none was asked)
};

// Created with the main form, freed first by EndProgram; nullptr before and after. The page commands
// are ignored while it does not exist.
extern TVerben *Verbs;

namespace qor {

// A form's main text and its alternative: "parl(e)" gives "parle" and "parl", "paie/paye" gives
// "paie" and "paye"; a form without either has no alternative.
struct FormAlternatives
{
    QString main;
    QString alternative;
};
FormAlternatives SplitAlternatives(const QString &Form);

// The form without any asterisk.
QString withoutAsterisks(const QString &Form);

// True when "je" before the form becomes "j'": the form (asterisks left out) begins with a vowel or
// with the mute h of a verb such as habiter or hésiter; an aspirated h (haïr, hurler) keeps "je".
bool ElidesJe(const QString &Form);

} // namespace qor
