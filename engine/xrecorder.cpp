/*
 * Draws a record and a play button into a back buffer that the caller owns, and hands the drawn
 * rectangles to a callback that brings them to the screen. A state change arriving through Changed
 * redraws both buttons before the base class goes on with it. Nothing is drawn until the widget is
 * shown and has a buffer, and setting rectangles, colour or folder does not redraw by itself.
 */
#include "engine/xrecorder.h"

#include "platform/winpath.h"

#include <QPainter>

namespace {

QImage loadPicture(const QString &path)
{
    QString native = qor::path::toNative(path);
    return native.isEmpty() ? QImage() : QImage(native);
}

// Centred in the rectangle, as left = (left + right - width) div 2 with an exclusive right edge.
void drawCentred(QPainter &p, const QRect &r, const QImage &picture)
{
    if (picture.isNull())
        return;
    // A picture 20 wide in a rectangle at 10 with width 40 starts at (10 + 10 + 40 - 20) / 2 = 20.
    int left = (r.left() + r.left() + r.width() - picture.width()) / 2;
    int top = (r.top() + r.top() + r.height() - picture.height()) / 2;
    p.drawImage(left, top, picture);
}

} // namespace

TXRecorder::TXRecorder() = default;

void TXRecorder::SetCanvas(QImage *Buffer, std::function<void(const QRect &)> CopyToScreen)
{
    m_buffer = Buffer;
    m_copyToScreen = std::move(CopyToScreen);
}

void TXRecorder::SetRects(const QRect &RecRect, const QRect &PlayRect)
{
    m_recRect = RecRect;
    m_playRect = PlayRect;
}

void TXRecorder::SetFolder(const QString &Folder)
{
    if (Folder == m_folder)
        return;
    m_folder = Folder;
    const QString folder = qor::path::withTrailingBackslash(Folder);
    m_play0 = loadPicture(folder + QStringLiteral("play0.bmp"));
    m_play1 = loadPicture(folder + QStringLiteral("play1.bmp"));
    m_rec0 = loadPicture(folder + QStringLiteral("rec0.bmp"));
    m_rec1 = loadPicture(folder + QStringLiteral("rec1.bmp"));
}

void TXRecorder::SetShown(bool Shown)
{
    if (Shown == m_shown)
        return;
    m_shown = Shown;
    if (Shown)
        Draw(false);
}

void TXRecorder::Draw(bool CopyToScreen)
{
    if (!m_shown || !m_buffer || m_buffer->isNull())
        return;
    {
        // The painter lives in its own block so that it has ended before the callback uses the
        // buffer.
        QPainter p(m_buffer);
        p.fillRect(m_recRect, m_color);
        p.fillRect(m_playRect, m_color);
        drawCentred(p, m_recRect, State() == Recording ? m_rec1 : m_rec0);
        drawCentred(p, m_playRect, State() == Playing ? m_play1 : m_play0);
    }
    if (CopyToScreen && m_copyToScreen) {
        m_copyToScreen(m_recRect);
        m_copyToScreen(m_playRect);
    }
}

void TXRecorder::Changed()
{
    Draw(true);
    TBaseRec::Changed();
}
