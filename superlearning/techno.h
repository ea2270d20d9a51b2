#pragma once

#include "engine/blendbitmap.h"
#include "superlearning/presentation.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

// Presentation mode 3 "techno": a strip of pictures, prepared once with a colour effect, changing by
// hard cuts or by a continuous cross-fade while the words and meanings are written over it, standing
// or scrolling upwards, and spoken. TTechnoStyle is the whole show without a window: it draws into
// Target (a copy of the page control's picture) and hands every changed frame to its host, which
// shows it in its paint events. Frames follow each other without a wait; the clock decides when
// pictures and texts change.
namespace qor {

// What the show needs of the page it runs on.
class TechnoHost
{
public:
    virtual ~TechnoHost() = default;
    // Target changed; the page shows it in its next paint event.
    virtual void ShowTarget(const QImage &Target) = 0;
    // Runs pending events (the stop command, keys, the music's notifications).
    virtual void ProcessMessages() = 0;
    virtual void HideCursor(bool Hidden) = 0;
};

class TTechnoStyle : public StoppableLoop
{
public:
    static constexpr int StripWidth = 800;
    static constexpr int StripTop = 19; // below the strip's margin Rand
    static constexpr int ScreenHeight = 534;
    static constexpr int FontPoints = 36;
    static constexpr int TextMargin = 20;
    static constexpr int ProgressGrey = 153;

    // Create: takes the settings and lists the picture files; Canvas is the page's picture.
    TTechnoStyle(TechnoHost &Host, const QImage &Canvas);
    // Drops a recording that was prepared and never started.
    ~TTechnoStyle() override;
    TTechnoStyle(const TTechnoStyle &) = delete;
    TTechnoStyle &operator=(const TTechnoStyle &) = delete;

    // Every file found, before any is loaded.
    int PictureCount() const { return int(Files.size()); }
    // The page's picture again, once the starter has shown the loading page.
    void SetTarget(const QImage &Canvas) { Target = Canvas.convertToFormat(QImage::Format_RGB32); }
    // Loads every picture and prepares it with the colour effect, with a progress bar on Target.
    void ComposePictures();
    // Frames until Stop; returns at once when no picture could be composed.
    void Run();
    // Run's start: clocks, hidden cursor, the first item a word, opaque cross-fades.
    void StartShow();
    // One frame (Run's loop body).
    void Frame();
    // StoppableLoop: the running frame ends the show.
    void Stop() override { StopRequested = true; }

    int StripHeight() const { return Strip.height(); }
    // The strip's text font at Points.
    QFont TextFont(int Points) const;
    // The point size a text is written at: 36, less 2 at a time until it keeps the margin.
    int FittingPoints(const QString &Text) const;

    // Fields of the show.
    QString WordRecording;
    QString MeaningRecording;
    QStringList Files;
    TXBitmapList Frames;
    TXBitmap Blend;
    QImage Strip;
    QString Word;
    QString Meaning;
    int Rand = 0;
    int BackColour = 0; // 0xRRGGBB
    int TextColour = 0; // 0xRRGGBB
    int Tint = 0;       // 0x00BBGGRR
    bool Scrolling = false;
    bool Fading = false;
    bool StopRequested = false;
    int FrameDelay = 0;
    int TextDelay = 0;
    int Mode = 0;
    int FadeSteps = 1;
    int Alpha = 0;
    int FadeLength = 1;
    int FadePos = 0;
    quint32 FadeClock = 0;
    int StepDelay = 0;
    int Previous = 0;
    int Current = 0;
    int TextY = -1000;
    int LineGap = 0;
    quint32 PictureClock = 0;
    quint32 TextClock = 0;
    int TotalFrames = 0;
    QImage Target;
    QString FontFamily;

private:
    void choosePicture();
    void nextItem(QString &Text, QString &Recording);
    int textHeight(const QString &Text) const;
    void writeCentred(QPainter &Painter, const QString &Text, int Y) const;
    void pictureStep(quint32 Now);
    void textStep(quint32 Now);
    void showStrip();

    TechnoHost &m_host;
    PresentationSpeech m_speech;
};

} // namespace qor
