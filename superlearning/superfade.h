#pragma once

#include "superlearning/presentation.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

// The two presentation modes with a window of their own: mode 1 "klassisch", a text banner that
// cross-fades between random colours, and mode 2 "abgedreht", words written letter by letter with
// random typographic distortion. TSuperFade is the whole presentation without a window: it draws into
// its back buffer Screen, and a timer of its window calls Super every TimerInterval ms. Steps run
// nested message loops (fades, letter delays) through the host, so ticks arriving meanwhile find
// Ready false and do nothing.
namespace qor {

// What the presentation needs of its window.
class SuperFadeHost
{
public:
    virtual ~SuperFadeHost() = default;
    // The back buffer changed; the window shows it in its next paint event.
    virtual void Repaint() = 0;
    // Runs pending events (timer ticks, keys, clicks) while a step waits.
    virtual void ProcessMessages() = 0;
    virtual void EnableTimer(bool On) = 0;
    // Ends the modal window with the result cancel.
    virtual void CloseForm() = 0;
    // The main form's hot keys (music volume and next title); Key becomes 0 when one was used.
    virtual void HandleHotKeys(int &Key) = 0;
};

// Set when the first step of a fade presentation begins; clicks and keys end it only from then on.
// The starter clears it after the window is gone.
extern bool FadeStarted;

class TSuperFade;
// The fade presentation while its window is open, else nullptr; the main form's stop request
// reaches it here (the window's own keys and clicks end it otherwise).
extern TSuperFade *ActiveSuperFade;

class TSuperFade : public StoppableLoop
{
public:
    static constexpr int TimerInterval = 100;
    static constexpr int FadeMilliseconds = 1500;
    static constexpr int FrameMilliseconds = 10;
    static constexpr int SC_SCREENSAVE = 0xF140;

    // One letter as DrawLetters wrote it: the character, its top-left corner and its font.
    struct Letter
    {
        QChar Char;
        int X = 0;
        int Y = 0;
        QString Family;
        int Size = 0; // points
        bool Bold = false;
        bool Italic = false;
    };

    // FormCreate for mode 1 or 2 (any other value runs mode 2's steps).
    TSuperFade(int Mode, SuperFadeHost &Host, int ColourDepth = 32);
    // FormDestroy: drops a recording that was prepared and never started.
    ~TSuperFade() override;
    TSuperFade(const TSuperFade &) = delete;
    TSuperFade &operator=(const TSuperFade &) = delete;

    // The window's size; creates the back buffer and, in mode 1, sizes the banner and its font.
    void FormResize(int Width, int Height);
    // Resets the state machine, takes the settings, starts the timer and makes the first item a word.
    void FormShow();
    // The timer's tick: one step of the state machine, or the end once Stop is set.
    void Super();
    void KlassikStep();
    void AbgedrehtStep();
    // Cross-fades the banner to new colours of a kind (0 new colours, 1 and 2 text into background,
    // 3 black) over Milliseconds at 100 % "KlassikFaktor".
    void Fade(int Kind, int Milliseconds);
    void PaintBanner();
    void DrawLetters();

    // A click: ends the presentation once it began.
    void ShutDown();
    // A key: the main form's hot keys first; any other key ends the presentation once it began.
    void FormKeyDown(int &Key);
    void FormKeyPress();
    // A system command: true when it is refused (the screen saver while the window is open).
    bool WMSysCommand(int Command) const;
    // FormClose: the presentation may close now (it ended) or only asked to stop.
    bool Closing() const { return m_closing; }

    // StoppableLoop: the next tick after the running step closes the window.
    void Stop() override { StopRequested = true; }

    int Mode;
    // Fields of the form.
    bool Ready = false;
    bool StopRequested = false; // end the presentation
    bool NoBackground = false;
    bool BlackWhite = false;
    int Step = -1;
    int Wait = 0;
    int Faktor = 100;
    int Madness = 1;
    int BannerTop = 0;
    QImage Banner; // mode 1: the text strip, as wide as the window and a quarter of its height
    QFont BannerFont;
    int ColourDepth = 32;
    // Colours 0x00BBGGRR.
    int DrawnText = 0;
    int DrawnBack = 0;
    int CurrentText = 0;
    int CurrentBack = 0;
    int TargetText = 0;
    int TargetBack = 0;
    QString Text;
    QString Recording;

    // The window's back buffer; black except what the steps drew.
    QImage Screen;
    // The letters of the text DrawLetters wrote last.
    QList<Letter> Letters;

private:
    // The next item of the supply; ends the presentation when no entry is admitted, which would
    // otherwise show empty braces for ever.
    bool nextItem();
    void resizeBanner();
    int klassikFaktor() const;
    bool waitPumping(int Milliseconds);
    void closeForm();

    SuperFadeHost &m_host;
    PresentationSpeech m_speech;
    bool m_closing = false;
};

} // namespace qor
