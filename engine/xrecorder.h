#pragma once

#include "engine/baserec.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

// The recorder as a page shows it: a record and a play button drawn into the page's back buffer, in
// page coordinates. The page places it (RECORDER tag), hands it its buffer and a way to bring a
// rectangle of that buffer to the screen, and drives it with the links "§rec" and "§play".
class TXRecorder : public TBaseRec
{
public:
    TXRecorder();

    // Where the widget draws, and how a drawn rectangle reaches the screen (the page repaints it).
    void SetCanvas(QImage *Buffer, std::function<void(const QRect &)> CopyToScreen);
    void SetRects(const QRect &RecRect, const QRect &PlayRect);
    void SetColor(const QColor &Color) { m_color = Color; }
    // Loads "play0.bmp", "play1.bmp", "rec0.bmp" and "rec1.bmp" from a changed folder; the folder is
    // kept even when loading fails.
    void SetFolder(const QString &Folder);
    // Becoming shown draws the widget (without bringing it to the screen).
    void SetShown(bool Shown);
    void Draw(bool CopyToScreen);
    // Draws and brings the widget to the screen, then notifies.
    void Changed() override;

    bool Shown() const { return m_shown; }
    QString Folder() const { return m_folder; }
    QRect RecRect() const { return m_recRect; }
    QRect PlayRect() const { return m_playRect; }
    QColor Color() const { return m_color; }

private:
    bool m_shown = false;
    QString m_folder;
    QImage *m_buffer = nullptr;
    std::function<void(const QRect &)> m_copyToScreen;
    QRect m_recRect;
    QRect m_playRect;
    QColor m_color = Qt::white;
    QImage m_play0, m_play1, m_rec0, m_rec1;
};
