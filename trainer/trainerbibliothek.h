#pragma once

#include "coursedata/bibliothek.h"
#include "coursedata/superlearningsupply.h"
#include "trainer/common/userbase.h"
#include "trainer/voceinstellungen.h"

#include <QList>
#include <QStringList>
#include <array>
#include <memory>

// The trainer's build of the library: the common library with the training settings it owns, the
// vocabulary training rounds and their evaluation on the main form's page control (Page), and the
// word supply of the Superlearning presentations and games. The settings follow the logged-in
// user through the user base's log-in and log-off; a selection of the settings loads its
// libraries here (LoadSelection).
//
// A round: PrepareRound fills the task slots (random order: RoundSize entries drawn at random;
// forward and backward: a short queue that walks the library), ShowTask asks the current task as
// multiple choice, as a cloze task or typed; the page answers with a "vokabel" command, which
// EvaluateAnswer scores, records and shows; NextQuestion moves on, and ShowEvaluation fills the
// evaluation page after a sub-round, a round or a section. Without a page control nothing is shown
// and no answer is counted.
class TTrainerBibliothek : public TBibliothek,
                           public qor::SuperlearningSupply,
                           private qor::UserSettingsHandler
{
public:
    static constexpr int SubRoundCells = 20;
    static constexpr int ChoiceCount = 6;

    TTrainerBibliothek();
    // Clears the entries, then frees the settings, which save themselves when modified.
    ~TTrainerBibliothek() override;

    std::unique_ptr<TVocEinstellungen> Einstellungen;

    // --- selection ---------------------------------------------------------------------------------
    // The library files of a selection: every ".asc" below LibraryDir + Name when that folder
    // exists; for an empty name the lines of the selection file, each below LibraryDir; else none.
    static QStringList SelectionFiles(const QString &Name);
    // Loads a selection's files in random order (messages for files that could not be read) and
    // answers how many files the selection named. The settings' LoadSelection hook.
    int LoadSelection(const QString &Name);

    // --- admission and the start check -------------------------------------------------------------
    // Complete, of an admitted word class, side and difficulty, within the presentation mode's
    // length limits and, while somebody is logged in, within the score bounds.
    bool IsEligible(int Index) const override;
    int EligibleCount() const override;
    // False without entries or without an admitted one. Words per round 0 become 10; in the random
    // order a round needs that many admitted entries (more than 5 make a smaller round), else the
    // message "Nicht genug Vokabeln pro Runde vorhanden!!!".
    bool CanStartRound();
    // Why no entry is admitted, as the learner reads it on the start page; empty while one is.
    QString NoneAdmittedReason() const;

    // --- a round -----------------------------------------------------------------------------------
    // Fills the task slots for a new round in the order of the settings.
    void PrepareRound();
    // Fills the answer choices 1..5 of a slot from entries of the asked entry's kind that clash with
    // no choice so far: the library first, then the built-in word list. With PickEntry an admitted
    // entry is first drawn into the slot, preferably one no lower slot asks.
    bool FillChoices(int Slot, bool PickEntry) override;
    const TVocAufgabe *Task(int Slot) const override;
    // The forward and backward walk: Start, Step, End and Slot replace the walk's values when they
    // are 0 or more (Step: not 0); the next admitted entry of the walk goes into the slot. False at
    // the end of the walk.
    bool FillNextTask(int Start, int Step, int End, int Slot);
    // The entry is asked by a slot below Slot: the same word and word class or, unless WordOnly,
    // first meanings of which one contains the other (case ignored).
    bool UsedByOtherTask(int Slot, int Index, bool WordOnly) const;
    // Shows the current task (NewRound 0: a new round with its counters from 0; -1: the round goes
    // on); a Size above 0 becomes the round size.
    void ShowTask(int NewRound, int Size);
    // The page variables of the typing, multiple-choice and cloze tasks of the current slot.
    void BuildTypingTask();
    void BuildChoiceTask();
    // False, with nothing set, when neither context sentence offers a gap.
    bool BuildContextTask();

    // --- answers and evaluation --------------------------------------------------------------------
    // The answer to the task shown: "+" (right choice), "[meaning]-" (wrong choice), "#n+" (typed
    // right after n attempts) or "-" (given up). Counted once per task shown, recorded while
    // somebody is logged in, and shown on the answer page.
    void EvaluateAnswer(const QString &Text);
    // The first choice of the current slot whose first meaning equals the text, case ignored; -1.
    int FindChoiceIndex(const QString &Text) const;
    // The page text of an entry: the word (linked to its recording), its word class and meanings.
    QString AnswerText(const TVokabel &Entry) const;
    // The next question, or the evaluation at the end of a sub-round, round or section.
    void NextQuestion();
    // The next task of the current sub-round of the random order.
    void ContinueRound();
    // The evaluation page: 0 asked for, 1 a sub-round ended, 2 a round solved, 3 a section done.
    void ShowEvaluation(int Kind);
    // The scores of every entry with their histogram and average; only while somebody is logged in.
    void UpdateScores() override;

    // --- Superlearning supply ----------------------------------------------------------------------
    void StartSuperlearningOrder() override;
    // Moves on to the next admitted entry of the order; its index, or -1 when none is admitted.
    int NextEligible();
    // The recording of the current Superlearning entry's word (or its first meaning) when speech is
    // on and that side is French; else empty.
    QString SuperlearningRecording(bool WantWord) const;
    bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording) override;
    bool NextSuperlearningItem(QString &Text, QString &Recording) override;

    // --- state -------------------------------------------------------------------------------------
    // The walk of the forward and backward orders.
    int QueueNext = 0;
    int QueueStep = 1;
    int QueueSlot = 0;
    int QueueEnd = 0;
    // The Superlearning order.
    QList<int> SuperRecent; // random order: the entries given last
    int SuperIndex = -1;
    int SuperEligible = 0; // random order: admitted entries when the order started
    // Round counters.
    int Asked = 0;       // questions stepped (one per NextQuestion)
    int Answered = 0;    // answers in the round
    int SubAnswered = 0; // answers in the sub-round
    int SubRight = 0;    // right answers in the sub-round
    int RoundSize = 0;
    int Right = 0; // right answers in the round
    int SubRound = 0;
    QString LastAnswer;
    // Tasks asked in each sub-round; sub-rounds past the last cell share it.
    std::array<int, SubRoundCells> SubRoundSizes{};
    // How many entries have each score: the cell of score s is s + 100.
    std::array<int, 201> Histogram{};

private:
    void loadUserSettings() override;
    void saveUserSettings() override;

    // The counter of the task shown, which its answer page shows too: the random order counts the
    // tasks of the sub-round (a word answered wrong comes back in the next sub-round, which has its
    // own size), the queue orders count the words of the section met so far (a word asked again
    // takes no new number). So the number never passes the total beside it.
    void countQuestion();
    // "Zähler" ("question / total") and, for pages that label them, "Frage" and "Vokabeln".
    void writeCounter();
    // The slot of a task index, or nullptr out of range.
    TVocAufgabe *task(int Slot);
    // Tasks below RoundSize (and the slot count) whose Fehler is the value.
    int CountTasksWithFehler(int Fehler) const;
    int RoundSlots() const;
    void ShowPage(const QString &File);
    // The sub-round's cell of SubRoundSizes.
    static int SubRoundCell(int Round);

    // A task page waits for its answer; an answer page waits for the next question. Each command
    // counts once, however often it arrives.
    bool m_awaitingAnswer = false;
    bool m_awaitingNext = false;
    int m_counterQuestion = 1;
    int m_counterWords = 0;
};

// The user's selection file: UserFolder + UserName + "\F_Bibliotheken.txt" while somebody is logged
// in, else ProgramDir + "F_Bibliotheken.txt".
QString SelectionFileName();

namespace qor {

// The lines of a selection file (CR LF, CR or LF), each taken as it is. Throws LimitExceeded
// (platform/readlimits) naming the file for a file past the bounds.
QStringList selectionFileLines(QByteArrayView data, const QString &file);

// The training settings of the program's library; nullptr while there is no trainer library.
TVocEinstellungen *trainingSettings();
// Saves the training settings at once when they are modified, for choices that must survive a
// crash (a new selection); otherwise they are saved at log-off.
void saveTrainingSettings();

} // namespace qor
