/*
 * Holds what the background-page presentations share: a page behind the texts, a work bitmap,
 * pairs of word and meaning with their recordings, and an adapter to the page control. A derived
 * Run calls BeginRun, then for each pair NextPair, the drawing, ShowWork and the two speech
 * starts, and finally EndRun. Work is the full picture on the screen, while the page's back buffer
 * stays free of these texts and serves to erase them. Stop raises a flag that waits and loops look
 * at.
 */
#include "superlearning/superddscreen.h"

#include "engine/font.h"
#include "engine/pagedocument.h"
#include "engine/render.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "superlearning/superoptions.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

namespace qor {

TBackgroundPresentation::TBackgroundPresentation(bool Airport) : m_airport(Airport)
{
    // A new presentation may begin with any page, the one the last one ended with too.
    if (SuperOptions)
        SuperOptions->LastBackgroundPage.clear();
}

TBackgroundPresentation::~TBackgroundPresentation() = default;

void TBackgroundPresentation::Stop()
{
    StopFlag = true;
    // Loading a background page by its full path moved the page folder.
    if (Page)
        Page->SetPageFolder(SavedPath);
}

void TBackgroundPresentation::BackgroundChange()
{
    randomize();
    const QString file = SuperOptions ? SuperOptions->PickBackgroundPage(m_airport) : QString();
    // Without a background page the shown page stays and the texts go over it.
    if (!file.isEmpty())
        Page->LoadPage(file);
    const QSize size = Page->ClientSize();
    // At least 1 by 1 pixel, because a QImage without size is null and cannot be painted on.
    if (Work.width() != size.width() || Work.isNull())
        Work = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // The work bitmap is what the screen shows: it takes the new page as a whole.
    Work.fill(Qt::black);
    {
        QPainter painter(&Work);
        painter.drawImage(0, 0, Page->BackBuffer());
    }
    Page->ShowWork(Work, Work.rect());
    // Read after the load, since it depends on the page's text runs. The page gives family and
    // colours; the size is fixed at FontPoints.
    m_style = Page->Style();
    m_style.Font.setPointSize(FontPoints);
}

bool TBackgroundPresentation::Pause(int Milliseconds)
{
    return PresentationWait(Milliseconds, StopFlag, [this] { Page->ProcessMessages(); });
}

QRect TBackgroundPresentation::Area() const
{
    const QRect dest = Page->DestArea();
    if (dest.width() > 0 && dest.height() > 0)
        return dest;
    return QRect(QPoint(0, 0), Page->ClientSize());
}

bool TBackgroundPresentation::NextPair()
{
    QString wordRecording;
    QString meaningRecording;
    const bool word = NextPresentationItem(Word, wordRecording);
    const bool meaning = word && NextPresentationItem(Meaning, meaningRecording);
    if (!word || !meaning) {
        Stop();
        return false;
    }
    m_wordSpeech.Prepare(wordRecording);
    // The player takes one sound at a time; the meaning's is prepared once the word's was started.
    m_pendingMeaningRecording = meaningRecording;
    return true;
}

void TBackgroundPresentation::StartWordSpeech()
{
    m_wordSpeech.Start();
    m_meaningSpeech.Prepare(m_pendingMeaningRecording);
}

void TBackgroundPresentation::StartMeaningSpeech()
{
    m_meaningSpeech.Start();
}

void TBackgroundPresentation::DropSpeech()
{
    m_wordSpeech.Drop();
    m_meaningSpeech.Drop();
}

void TBackgroundPresentation::BackgroundDue(int BGRDelay)
{
    // The clock restarts after the load, so loading time does not shorten the next interval. A
    // BGRDelay of 30 means 30000 ms, and the unsigned difference holds across a counter wrap.
    if (BGRDelay != 0 && timeGetTime() - BackgroundClock >= quint32(BGRDelay) * 1000u) {
        BackgroundChange();
        BackgroundClock = timeGetTime();
    }
}

void TBackgroundPresentation::EraseRect(const QRect &Rect)
{
    QPainter painter(&Work);
    // Source and target are the same place, so the page shows again exactly where text stood. Only
    // Work changes; ShowWork brings it to the screen.
    painter.drawImage(Rect.topLeft(), Page->BackBuffer(), Rect);
}

void TBackgroundPresentation::DrawText(QPainter &Painter, int X, int Y, const QString &Text) const
{
    Painter.setFont(m_style.Font);
    const QFontMetrics metrics(m_style.Font);
    if (!m_style.Transparent)
        Painter.fillRect(QRect(X, Y, metrics.horizontalAdvance(Text), metrics.height()), m_style.Back);
    Painter.setPen(m_style.Text);
    // Y is the top of the text cell, but Qt places text by its baseline, hence the ascent.
    Painter.drawText(X, Y + metrics.ascent(), Text);
}

void TBackgroundPresentation::BeginRun()
{
    // Taken before BackgroundChange, whose LoadPage moves the folder that Stop puts back.
    SavedPath = Page->PageFolder();
    BackgroundChange();
    BackgroundClock = timeGetTime();
}

void TBackgroundPresentation::EndRun()
{
    DropSpeech();
    Page->HideCursor(false);
}

// --- the page control ------------------------------------------------------------------------------

class TXPageScreen::Overlay : public QWidget
{
public:
    explicit Overlay(QWidget *Parent) : QWidget(Parent)
    {
        // The picture covers the exposed area, so Qt need not clear it first, which could flicker.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(Parent->rect());
        show();
        raise();
    }
    QImage Shown;

protected:
    void paintEvent(QPaintEvent *Event) override
    {
        QPainter painter(this);
        if (!Shown.isNull())
            painter.drawImage(Event->rect(), Shown, Event->rect());
    }
};

TXPageScreen::TXPageScreen(TXPage *Page) : m_page(Page) {}

TXPageScreen::~TXPageScreen() = default;

QString TXPageScreen::PageFolder() const
{
    return m_page->XPath();
}

void TXPageScreen::SetPageFolder(const QString &Folder)
{
    m_page->SetXPath(Folder);
}

void TXPageScreen::LoadPage(const QString &File)
{
    m_page->SetXFile(File);
}

QSize TXPageScreen::ClientSize() const
{
    return m_page->size();
}

const QImage &TXPageScreen::BackBuffer() const
{
    return m_page->Buffer();
}

QRect TXPageScreen::DestArea() const
{
    return m_page->Page().DestArea;
}

CanvasStyle TXPageScreen::Style() const
{
    // The canvas keeps the font of the last text drawn on it.
    const PageDocument &page = m_page->Page();
    FontPart font = page.CurrentFormat.Font;
    // Walks back to the last text run; stepping down before the read keeps end() from being
    // dereferenced. Without a text run the font of CurrentFormat stays.
    for (auto run = page.LaidOut.end(); run != page.LaidOut.begin();) {
        --run;
        if (run->Kind == rkText) {
            font = run->Format.Font;
            break;
        }
    }
    CanvasStyle style;
    style.Font = FontOf(font);
    style.Text = PageColor(page, font.Color);
    style.Transparent = font.Transparent;
    style.Back = PageColor(page, font.BkColor);
    return style;
}

void TXPageScreen::ShowWork(const QImage &Work, const QRect &Rect)
{
    // The overlay is made at the first frame; until then the page itself is visible. It is also a
    // Qt child of the page, so this object has to be destroyed before the page, which would
    // otherwise delete it too.
    if (!m_overlay)
        m_overlay = std::make_unique<Overlay>(m_page);
    // The assignment shares the pixels; the next painter on Work detaches them, so the overlay
    // keeps this frame unchanged.
    m_overlay->Shown = Work;
    m_overlay->update(Rect);
}

void TXPageScreen::ProcessMessages()
{
    processPendingMessages();
}

void TXPageScreen::HideCursor(bool Hidden)
{
    if (Hidden)
        m_page->setCursor(Qt::BlankCursor);
    else
        m_page->setCursor(Qt::ArrowCursor);
}

} // namespace qor
