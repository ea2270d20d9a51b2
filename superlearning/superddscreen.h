#pragma once

#include "superlearning/presentation.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class TXPage;

// What the typewriter (mode 4) and the split-flap board (mode 5) share: a background page shown in
// the page control, a work bitmap of the control's size the texts are drawn on, and the way both
// wait and change their background. The page control is reached through BackgroundScreen, so the
// presentations run headless in tests.
namespace qor {

// How the background page styles the texts: the font and brush its canvas holds after drawing.
struct CanvasStyle
{
    QFont Font;
    QColor Text = Qt::black;
    bool Transparent = true;
    QColor Back = Qt::white;
};

// The page control as the presentations see it.
class BackgroundScreen
{
public:
    virtual ~BackgroundScreen() = default;
    virtual QString PageFolder() const = 0;
    virtual void SetPageFolder(const QString &Folder) = 0;
    // Loads and shows a page file by its full path (this changes the page folder).
    virtual void LoadPage(const QString &File) = 0;
    virtual QSize ClientSize() const = 0;
    // The page as drawn, without the presentation's texts.
    virtual const QImage &BackBuffer() const = 0;
    // The page's DEST box; empty when it has none.
    virtual QRect DestArea() const = 0;
    virtual CanvasStyle Style() const = 0;
    // Shows the rectangle of the work bitmap on the screen.
    virtual void ShowWork(const QImage &Work, const QRect &Rect) = 0;
    virtual void ProcessMessages() = 0;
    virtual void HideCursor(bool Hidden) = 0;
};

class TBackgroundPresentation : public StoppableLoop
{
public:
    static constexpr int FontPoints = 24;

    explicit TBackgroundPresentation(bool Airport);
    ~TBackgroundPresentation() override;
    TBackgroundPresentation(const TBackgroundPresentation &) = delete;
    TBackgroundPresentation &operator=(const TBackgroundPresentation &) = delete;

    // The presentation loop until the stop flag is set.
    virtual void Run() = 0;
    // Sets the stop flag and gives the page control its page folder back.
    void Stop() override;

    QString SavedPath;
    bool StopFlag = false;
    QString Word;
    QString Meaning;
    quint32 BackgroundClock = 0;
    int CharDelay = 0;
    QImage Work;
    BackgroundScreen *Page = nullptr; // not owned
    // Called with the shown text after every frame of a line was drawn.
    std::function<void(const QString &Shown)> OnFrame;

    // Seeds the generator, loads the next background page, sizes Work and takes the page's style.
    void BackgroundChange();
    // Waits, pumping events, until the time is up or the stop flag is set.
    bool Pause(int Milliseconds);
    // DestArea, or the whole client area when the page has no DEST box.
    QRect Area() const;
    QFont WorkFont() const { return m_style.Font; }

protected:
    // The next word and meaning with their recordings prepared; false (and the stop flag set) when
    // no entry is admitted: the presentation would otherwise show nothing for ever.
    bool NextPair();
    // The word's recording starts once the word is complete; the meaning's is prepared then (the
    // player takes one sound at a time, so it is dropped while the word still speaks).
    void StartWordSpeech();
    void StartMeaningSpeech();
    // A stopped presentation drops what it prepared and did not start.
    void DropSpeech();
    // Changes the background when BGRDelay seconds (0: never) have passed since the last change.
    void BackgroundDue(int BGRDelay);
    // Copies the rectangle of the page's back buffer onto Work.
    void EraseRect(const QRect &Rect);
    void DrawText(QPainter &Painter, int X, int Y, const QString &Text) const;
    void BeginRun();
    void EndRun();

    PresentationSpeech m_wordSpeech;
    PresentationSpeech m_meaningSpeech;

private:
    QString m_pendingMeaningRecording;
    bool m_airport;
    CanvasStyle m_style;
};

// The page control as a BackgroundScreen: the work bitmap is shown by a child window over the
// page, which paints it in its paint events; the page itself keeps its own back buffer.
class TXPageScreen : public BackgroundScreen
{
public:
    explicit TXPageScreen(TXPage *Page);
    ~TXPageScreen() override;

    QString PageFolder() const override;
    void SetPageFolder(const QString &Folder) override;
    void LoadPage(const QString &File) override;
    QSize ClientSize() const override;
    const QImage &BackBuffer() const override;
    QRect DestArea() const override;
    CanvasStyle Style() const override;
    void ShowWork(const QImage &Work, const QRect &Rect) override;
    void ProcessMessages() override;
    void HideCursor(bool Hidden) override;

private:
    class Overlay;
    TXPage *m_page;
    std::unique_ptr<Overlay> m_overlay;
};

} // namespace qor
