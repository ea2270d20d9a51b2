#pragma once

#include "superlearning/presentation.h"

#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

class PageDocument;
class THighscores;

// Las Vegas, the reaction game over the selected vocabulary: a word and a meaning fade in, in a
// random font; about half of the pairs are right, the others show the meaning of a wrong
// alternative. A click or the space bar claims a pair as right: a right claim scores and gives
// energy, a wrong one costs energy, and every pair shown costs energy too. Rounds of 14 judged
// claims follow one another until the energy is used up or the learner leaves with Esc. TVegas is
// the whole game without a widget: it draws into its host's back buffer over the page "start.htx"
// and asks the host to show rectangles, pump events and record results.
namespace qor {

// One pair of the extra pairs file: word, meaning and the optional extra text (a false word after
// ".", else a false meaning).
struct TVegasItem
{
    QString Word;
    QString Meaning;
    QString Extra;
    quint8 Spare = 0;
};
using TVegasList = QList<TVegasItem>;

// The pairs of an extra pairs file (Windows-1252): word TAB meaning [TAB extra], one a line. Lines
// without a tab, or with an empty word or meaning, are skipped.
TVegasList readVegasPairs(QByteArrayView Bytes);
// "#" and six hexadecimal digits RRGGBB: a colour shown as a rectangle instead of text.
bool isColourClaim(const QString &Text);

// What the game needs of the main form and its page control.
class VegasHost
{
public:
    virtual ~VegasHost() = default;
    // The page control's document: its folder and variables.
    virtual PageDocument &Document() = 0;
    // Loads a page of the page control's folder.
    virtual void LoadPage(const QString &File) = 0;
    // The page control's back buffer, in page coordinates; the game draws into it.
    virtual QImage &BackBuffer() = 0;
    // Copies a rectangle of the back buffer to the screen.
    virtual void ShowRect(const QRect &Rect) = 0;
    // Runs pending events (clicks, keys, the music's notifications) while the game waits.
    virtual void ProcessMessages() = 0;
    virtual bool LoggedIn() = 0;
    // Records the entry of task slot 0 for the logged-in user with the mode letter "v".
    virtual void RecordResult(int Points) = 0;
    virtual bool FontInstalled(const QString &Name) = 0;
};

class TVegas : public StoppableLoop
{
public:
    static constexpr int SliceMs = 20;
    static constexpr int ClaimsPerRound = 14;
    static constexpr int RecentMax = 20;
    // FillChoices is tried this often for a word not shown lately before a repeat is accepted.
    static constexpr int MaxDraws = 100;
    static constexpr int FontPoints = 36;
    static constexpr int MinFontPoints = 6;
    static constexpr int TextMargin = 20;
    static inline const QRect WordRect = QRect(QPoint(0, 30), QPoint(799, 236));
    static inline const QRect MeaningRect = QRect(QPoint(0, 297), QPoint(799, 503));
    static inline const QRect ScoreRect = QRect(QPoint(20, 544), QPoint(199, 560));
    static inline const QRect EnergyRect = QRect(QPoint(640, 544), QPoint(799, 560));
    static inline const QColor WrongColour = QColor(204, 0, 0);
    static inline const QStringList FontNames = {
        QStringLiteral("Arial"),       QStringLiteral("times new roman"), QStringLiteral("Courier new"),
        QStringLiteral("Verdana"),     QStringLiteral("Impact"),          QStringLiteral("Georgia"),
        QStringLiteral("Arial Black"), QStringLiteral("Andale Mono"),     QStringLiteral("Lucida Console"),
        QStringLiteral("Garamond"),
    };
    static inline const QString StartPage = QStringLiteral("start.htx");
    static inline const QString HighscorePage = QStringLiteral("highscore.htx");
    static inline const QString AgainPage = QStringLiteral("again.htx");
    static inline const QString PairsFile = QStringLiteral("vegas_F.txt");
    static inline const QString HighscoreFile = QStringLiteral("LVF.x");
    // How messages about its highscore list name the game.
    static inline const QString GameName = QStringLiteral("Las Vegas");

    explicit TVegas(const QString &PlayerName);
    ~TVegas() override;
    TVegas(const TVegas &) = delete;
    TVegas &operator=(const TVegas &) = delete;

    // The whole game: rounds until the energy is used up or Stop, then the score into the
    // highscores (LVF.x of the page folder) and the page "highscore.htx" (left) or "again.htx"
    // (energy used up).
    void Run();
    // A click on the page or the space bar: the pair shown is claimed as right, when claims are
    // accepted.
    void Claim();
    // StoppableLoop: Esc, the page command "stop", closing the window.
    void Stop() override { StopRequested = true; }
    bool Running() const { return m_running; }

    // Not owned; set by the starter before Run.
    VegasHost *Page = nullptr;
    // A nominal time t lasts t * 100 / VegasFaktor ms; from the settings when they exist.
    int VegasFaktor = 100;

    // Fields of the game.
    bool Drawing = false;
    QFont ClaimFont;
    TVegasList ExtraPairs;
    QStringList Fonts; // during Run
    std::unique_ptr<THighscores> Highscores;
    QString PlayerName;
    QColor BaseColour = Qt::black;
    QColor TextColour = Qt::black;
    QColor ColourTint = Qt::black;
    int TintAlpha = 0;
    int Energy = 100;
    int Score = 0;
    int Choice = 0; // 0 the right meaning, 1..5 a wrong alternative's
    bool Claimed = false;
    bool ClaimAllowed = true;
    int WrongStreak = 0;
    QString Word;
    QString Meaning;
    QStringList Recent;
    bool StopRequested = false;
    // The pair shown came from the library (not from the extra pairs): only then is it recorded.
    bool FromLibrary = false;
    // Judged claims of the round so far, plus one.
    int ClaimNumber = 1;

    // Step 4 of the next pair: one meaning of a meaning list, without its bracketed comment.
    static QStringList MeaningParts(const QString &Meanings);
    // Each channel of Base moved towards white by F (0..255).
    static QColor BlendToWhite(const QColor &Base, int F);
    // Each channel of white moved towards Tint by Alpha (0..255).
    static QColor BlendFromWhite(const QColor &Tint, int Alpha);

private:
    void PlayRound();
    // False (and the game stopped) when no entry could be drawn.
    bool NextPair();
    bool DrawEntry();
    void PickExtraPair();
    void FadeIn(const QString *Upper, const QString *Lower, int Nominal);
    void FadeOut(int Nominal);
    void Fade(bool In, int Nominal);
    void Hold(int Nominal);
    void Drain();
    void Judge();
    // A screen of two texts: fade in, hold, fade out.
    void ShowTitle(const QString &Upper, const QString &Lower);
    void RandomFont();
    void DrawLine(const QRect &Rect, const QString &Text);
    void DrawStatusLine();
    void Wait(int Milliseconds);
    int Scaled(int Nominal) const;
    void LoadExtraPairs();

    bool m_running = false;
    bool m_pairShown = false;
    bool m_statusPending = false;
};

} // namespace qor
