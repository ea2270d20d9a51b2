#pragma once

#include "superlearning/presentation.h"

#include <QString>
#include <memory>

class PageDocument;
class THighscores;

// Free Fall, the letter-guessing game over the selected vocabulary: the meaning is shown, the word
// is hidden letter by letter, and every wrong letter brings the falling figure one level lower; six
// wrong letters lose the word. The game runs on the trainer's page control with the page "hm.htx"
// of its page folder, keeps a score over all words and ends with the highscore page. TFreeFall is
// the whole game without a widget: it writes the page's variables and conditions and asks its host
// to load the page, pump events, play recordings and record results.
namespace qor {

// What the game needs of the main form and its page control.
class FreeFallHost
{
public:
    virtual ~FreeFallHost() = default;
    // The page control's document: its folder, variables and conditions.
    virtual PageDocument &Document() = 0;
    // Loads a page of the page control's folder (which substitutes the variables).
    virtual void LoadPage(const QString &File) = 0;
    // Gives the page control the input focus when it can take it.
    virtual void FocusPage() = 0;
    // Runs pending events (keys, clicks, page commands) while the game waits.
    virtual void ProcessMessages() = 0;
    // Plays a recording at once.
    virtual void PlayRecording(const QString &Recording) = 0;
    // Records the entry being played for the logged-in user with the mode letter "f".
    virtual void RecordResult(int Points) = 0;
    virtual bool LoggedIn() = 0;
};

class TFreeFall : public StoppableLoop
{
public:
    static constexpr int SliceMs = 20;
    static constexpr int FeedbackMs = 500;
    static constexpr int StartLevel = 6;
    static inline const QString AllLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Shown as they are: the learner never has to guess them.
    static inline const QString NeverHidden = QStringLiteral(u".,;-'!¡?¿[]()/ ");
    static const QString AccentGroups[7];
    static inline const QString GamePage = QStringLiteral("hm.htx");
    static inline const QString HighscorePage = QStringLiteral("highscore.htx");
    // How messages about its highscore list name the game.
    static inline const QString GameName = QStringLiteral("Free Fall");

    explicit TFreeFall(const QString &PlayerName);
    ~TFreeFall() override;
    TFreeFall(const TFreeFall &) = delete;
    TFreeFall &operator=(const TFreeFall &) = delete;

    // The game loop until Stop; afterwards the score goes into the highscores (FFF.x of the page
    // folder) and the highscore page's variables are set. The starter then loads the highscore page.
    void Run();
    // A letter link ("hm" + letter) or a key pressed on the page.
    void GuessLetter(QChar K);
    // "cont": the next word.
    void Continue();
    // "giveup": the solution is shown at a price.
    void GiveUp();
    // StoppableLoop: the loop returns at its next slice.
    void Stop() override { StopRequested = true; }
    bool Running() const { return m_running; }

    // Not owned; set by the starter before Run.
    FreeFallHost *Page = nullptr;

    // Fields of the game.
    bool StopRequested = false;
    QString Word; // empty between words
    QString Meaning;
    std::unique_ptr<THighscores> Highscores; // during Run
    QString Shown;
    QString Recording;
    int Level = StartLevel; // 0 lost, -1 or -2 solved
    bool Solved = false;
    bool Revealed = false;
    QString Letters;
    quint32 FeedbackClock = 0; // 0: no feedback shown
    int Score = 0;
    QString PlayerName;
    int Seconds = 0;

    // The word as shown at the start: every character the learner has to find becomes "_".
    static QString HiddenWord(const QString &Word);
    // The solution after a loss or give-up: found characters in the good style, hidden ones in the
    // bad style, switching only where the kind changes and ending in the good style.
    static QString SolutionMarkup(const QString &Word, const QString &Shown);
    // The letter links: a link per letter not yet guessed, " *" for a used one, two rows of 13.
    static QString LetterLinks(const QString &Letters);
    // "FreeFall" as the page shows it: a revealed word with a recording is a link that plays it.
    static QString WordMarkup(const QString &Shown, bool Revealed, const QString &Recording);

private:
    void NewWord();
    void ShowLevelPicture();
    void ShowPage();
    void Reveal();
    void FinishWord();
    // Starts the feedback picture of a hit or a miss.
    void Feedback(bool Hit);
    PageDocument &Document() { return Page->Document(); }

    quint32 m_wordStart = 0;
    bool m_running = false;
};

} // namespace qor
