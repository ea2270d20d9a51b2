#pragma once

#include <QString>

// The trainer's page commands: the pages raise the text of a "§" link, the main form hands it to
// PageCommandDispatcher, which splits it into pieces and runs each through an ordered table of
// tests. What a piece does is done by MainFormActions: the main form does it on its page control and
// the program's objects, tests record it.
namespace qor {

class MainFormActions
{
public:
    virtual ~MainFormActions() = default;

    // --- what the rows test ----------------------------------------------------------------------
    // The verb trainer exists: without it every command is ignored.
    virtual bool VerbsExist() = 0;
    virtual bool LoggedIn() = 0;
    virtual void ProcessMessages() = 0;

    // --- language lab: the piece as it came ----------------------------------------------------
    virtual void LabCommand(const QString &Piece) = 0;

    // --- verb trainer ----------------------------------------------------------------------------
    virtual void SetVerbActive(int Index, bool Active) = 0;
    virtual void SetTenseActive(int Index, bool Active) = 0;
    // Empty: all; "#": none (verbs only).
    virtual void SetVerbMask(const QString &Mask) = 0;
    virtual void SetTenseMask(const QString &Mask) = 0;
    // -1: the start of the last selection page.
    virtual void ShowVerbSelection(int Start) = 0;
    virtual void SaveVerbSelection() = 0;
    virtual void LoadVerbSelection() = 0;
    virtual void PrintVerbTablesDialog() = 0;
    virtual void ShowVerbList() = 0;
    virtual void ShowVerbTable(int Verb) = 0;
    virtual bool PrepareVerbSelection() = 0;
    virtual void NextVerbQuestion(bool NewRound) = 0;
    virtual void CheckVerbAnswer(const QString &Answer) = 0;

    // --- vocabulary rounds -----------------------------------------------------------------------
    // A new query round in the words per round of the training settings.
    virtual void StartQuery() = 0;
    // A presentation in the mode of the training settings; afterwards the vocabulary start page.
    virtual void StartSuperlearning() = 0;
    // The answer to the task shown, as the task page raises it ("+", "[meaning]-", "#n+", "-").
    virtual void EvaluateAnswer(const QString &Answer) = 0;
    virtual void NextVocabularyQuestion() = 0;
    virtual void ContinueRound() = 0;
    // The evaluation page of the round so far.
    virtual void ShowEvaluation() = 0;

    // --- dictionary ------------------------------------------------------------------------------
    // Searches for what the search page holds and shows the first result page.
    virtual void ShowSearchPage() = 0;
    // The result page Index (from 0) of the last search.
    virtual void ShowSearchResult(int Index) = 0;

    // --- presentations, dialogs, vocabulary ------------------------------------------------------
    virtual void StopPresentation() = 0;
    // Free Fall: a game with the user's name unless one exists, run on the page, then its
    // highscore page; the game stays until FreeFreeFall. The others do nothing without a game.
    virtual void StartFreeFall() = 0;
    virtual void FreeFreeFall() = 0;
    virtual void ContinueFreeFall() = 0;
    virtual void GuessFreeFallLetter(QChar Letter) = 0;
    virtual void GiveUpFreeFall() = 0;
    // Las Vegas: a game with the user's name, run on the page and freed when it ends (on its
    // highscore page or its "again" page).
    virtual void StartVegas() = 0;
    // The Superlearning settings dialog; when its speech switch changed, the vocabulary start page
    // again.
    virtual void ShowSuperSettings() = 0;
    virtual void ShowRecordingsDialog() = 0;
    // The training settings dialog; OK shows the vocabulary start page again.
    virtual void goVocEin() = 0;
    // The library tree; OK shows the vocabulary start page again.
    virtual void ShowLibraryTree() = 0;
    virtual void SetSelection(const QString &Name) = 0;
    virtual void SetModus(int Modus) = 0;
    virtual void ShowVocabularyStart() = 0;
    // Through the shell, in the default browser.
    virtual void OpenWebAddress(const QString &Address) = 0;
    virtual void ShowPathsDialog() = 0;

    // --- users -----------------------------------------------------------------------------------
    virtual void ChangePassword() = 0;
    virtual void ComputeStatistics() = 0;
    virtual void LogIn() = 0;
    virtual void NewUser() = 0;
    virtual void ChooseUser() = 0;
    // After a log-in, a new user or another user: the condition "login" anew and the shown page
    // loaded again.
    virtual void RefreshLogin() = 0;

    // --- the program -----------------------------------------------------------------------------
    virtual void RemoveShortcuts() = 0;
    virtual void DeleteProgramKey() = 0;
    // A close request to the main form (which leads to the farewell page first).
    virtual void Close() = 0;
};

// The page opened by "www".
inline const QString MakerHomePage = QStringLiteral("http://www.example.com/");

class PageCommandDispatcher
{
public:
    explicit PageCommandDispatcher(MainFormActions &Actions) : m_actions(Actions) {}

    // Lower-cases the text and runs its comma-separated pieces left to right; empty pieces and
    // pieces beginning with "#" are skipped, a piece no test matches does nothing. An exception of
    // a piece ends the command: it reaches the caller, and the pieces after it do not run.
    void Run(const QString &Command);
    // One lower-cased piece: the first row whose test matches runs. False when none matched.
    bool RunPiece(const QString &Piece);
    // Whether a row would take the lower-cased piece; nothing runs.
    bool Handles(const QString &Piece);

    // The verb of the last "showverb", shown again by "vtafel"; 0 at the start.
    int ShowVerbIndex = 0;

    MainFormActions &Actions() { return m_actions; }

private:
    MainFormActions &m_actions;
};

// The number a text gives as an integer: leading blanks, an optional sign and decimal digits, or
// "$" and hexadecimal digits; anything else throws qor::Error ("'x' ist kein gültiger
// Integerwert").
int StrToInt(const QString &Text);

} // namespace qor
