#pragma once

#include "superlearning/presentation.h"
#include "trainer/pagecommands.h"

#include <QWidget>

class QImage;
class TXPage;

namespace qor {

// A game or presentation whose loop runs inside a page command (Superlearning). While it runs, the
// main form reaches it through its global: a stop request only sets the loop's stop flag.
using RunningLoop = StoppableLoop;

} // namespace qor

// The trainer's main form: 800 x 572, black, holding the one page control XPage everything of the
// course appears on. The page's "§" commands come to PageCommand; the form answers the page's
// special codes and pictures, handles the music's notifications and hot keys, and turns a close
// request into the farewell page "bye.htx", from which a second close ends the program.
class TMain : public QWidget, private qor::MainFormActions
{
    Q_OBJECT

public:
    // The page control, the word list and the verb trainer when they are missing, the start
    // conditions, then the start page hqor\main.htx.
    explicit TMain(QWidget *parent = nullptr);
    // Detaches the page control from the objects that outlive the form, and the music from it.
    ~TMain() override;

    TXPage *XPage = nullptr;

    // Runs a page command: the text's comma-separated pieces, left to right. A failure ends the
    // command and reaches the caller.
    void PageCommand(const QString &Command);
    // The page's "$[code]", "#" values and "<IF ?code>".
    void XPageSpecialCode(QString &Code);
    void XPagePictureRequest(const QString &Code, QImage &Bmp);

    // Stops the first running game or presentation found.
    void StopPresentation();
    // Free Fall (page commands "freefall", "hmfree", "cont", "hm" + letter, "giveup").
    void StartFreeFall() override;
    void FreeFreeFall() override;
    void ContinueFreeFall() override;
    void GuessFreeFallLetter(QChar Letter) override;
    void GiveUpFreeFall() override;
    // Las Vegas (page command "vegas"): runs on the page until it ends and is freed then.
    void StartVegas() override;
    // "superopts": the Superlearning settings dialog.
    void ShowSuperSettings() override;
    // Fills the vocabulary start page and shows it.
    void ShowVocabularyStart();
    // A new query round of the trainer's library, in the words per round of the training settings.
    void StartQuery() override;
    void StartSuperlearning() override;
    // Ends the program: runs what is pending, then EndProgram.
    void Beenden();
    // Keys the form answers wherever the focus is (Qt key codes); Key becomes 0 when used: the music
    // (Up, Down: volume; Right: next title) while it plays, F5 the window mode.
    void HandleHotKeys(int &Key);
    // A close request: from the farewell page it ends the program (true: the window may close);
    // from any other page it stops what runs and shows the farewell page instead.
    bool FormClose();
    // A system command: true when it is dropped. The screen saver waits while a presentation runs.
    bool WMSysCommand(int Command);
    // Window message 0x42A: PendingCommand runs from the page folder.
    void RunPendingCommand();
    // Window message 0x42C: the music goes on with its next title, shown in the caption.
    void MusicNotification();
    // The caption: the playing title as a native path, or the program's own caption when no music
    // plays.
    void UpdateCaption();

    static inline const QString ProgramCaption = QStringLiteral(u"qor französisch");

    static constexpr int SC_SCREENSAVE = 0xF140;

    qor::PageCommandDispatcher &Dispatcher() { return m_dispatcher; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void XPageKeyDown(int &Key);
    // A key typed while a 3D scene runs: the hot keys, Esc (stops the scene), then the scene's
    // characters.
    void Scene3DKey(QKeyEvent *event);
    // A click on the page claims the pair Las Vegas shows.
    void XPageClick();
    // PageCommand, with a failure shown as a message instead of thrown.
    void RunCommandShowingFailure(const QString &Command);
    void ShowPage(const QString &File);

    // MainFormActions: what the page commands do.
    bool VerbsExist() override;
    bool LoggedIn() override;
    void ProcessMessages() override;
    void LabCommand(const QString &Piece) override;
    void SetVerbActive(int Index, bool Active) override;
    void SetTenseActive(int Index, bool Active) override;
    void SetVerbMask(const QString &Mask) override;
    void SetTenseMask(const QString &Mask) override;
    void ShowVerbSelection(int Start) override;
    void SaveVerbSelection() override;
    void LoadVerbSelection() override;
    void PrintVerbTablesDialog() override;
    void ShowVerbList() override;
    void ShowVerbTable(int Verb) override;
    bool PrepareVerbSelection() override;
    void NextVerbQuestion(bool NewRound) override;
    void CheckVerbAnswer(const QString &Answer) override;
    void EvaluateAnswer(const QString &Answer) override;
    void NextVocabularyQuestion() override;
    void ContinueRound() override;
    void ShowEvaluation() override;
    void ShowSearchPage() override;
    void ShowSearchResult(int Index) override;
    void ShowRecordingsDialog() override;
    void goVocEin() override;
    void ShowLibraryTree() override;
    void SetSelection(const QString &Name) override;
    void SetModus(int Modus) override;
    void OpenWebAddress(const QString &Address) override;
    void ShowPathsDialog() override;
    void ChangePassword() override;
    void ComputeStatistics() override;
    void LogIn() override;
    void NewUser() override;
    void ChooseUser() override;
    void RefreshLogin() override;
    void RemoveShortcuts() override;
    void DeleteProgramKey() override;
    void Close() override;

    qor::PageCommandDispatcher m_dispatcher{*this};
    // "hmfree" came while the game ran: the game is freed when its loop returns.
    bool m_freeFallFreed = false;
};

// Created by the program block; nil before and after.
extern TMain *Main;

// True exactly while a game or presentation loop runs (the screen saver waits meanwhile).
extern bool PresentationRunning;

// The running game or presentation, or nullptr; at most one is set at a time. Free Fall stays from
// its start until "hmfree", so that its highscore page still reaches it.
extern qor::RunningLoop *ActiveAir;
extern qor::RunningLoop *ActiveFreeFall;
extern qor::RunningLoop *ActiveTechno;
extern qor::RunningLoop *ActiveSuperDD;
extern qor::RunningLoop *ActiveVegas;
extern qor::RunningLoop *ActiveHighway3D;
extern qor::RunningLoop *ActiveSuper3D;
