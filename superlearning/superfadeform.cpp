/*
 * Connects a borderless Qt window to the presentation object. Timer ticks, clicks, keys and size
 * changes go into it, and its requests to repaint, to switch the timer or to close come back
 * through the private host interface. RunModal holds the caller in a local event loop, which an
 * accepted closeEvent quits.
 */
#include "superlearning/superfadeform.h"

#include "platform/messages.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

namespace qor {

SuperFadeForm::SuperFadeForm(int Mode, std::function<void(int &)> HotKeys, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_hotKeys(std::move(HotKeys)),
      m_fade(Mode, *this, screenMetrics().bitsPerPixel)
{
    // paintEvent fills the whole rectangle itself, so Qt does not have to erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    m_timer.setInterval(TSuperFade::TimerInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_fade.Super(); });
}

SuperFadeForm::~SuperFadeForm()
{
    m_timer.stop();
}

void SuperFadeForm::RunModal()
{
    setWindowModality(Qt::ApplicationModal);
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    showMaximized();
    activateWindow();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void SuperFadeForm::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(0, 0, m_fade.Screen);
}

void SuperFadeForm::resizeEvent(QResizeEvent *)
{
    m_fade.FormResize(width(), height());
}

void SuperFadeForm::showEvent(QShowEvent *)
{
    // Sizes the back buffer if no resize event has done so yet, before FormShow starts the timer
    // whose steps draw into it.
    if (m_fade.Screen.size() != size())
        m_fade.FormResize(width(), height());
    m_fade.FormShow();
}

void SuperFadeForm::closeEvent(QCloseEvent *event)
{
    if (!m_fade.Closing()) {
        // A step may be running in a nested loop: the presentation closes after it.
        m_fade.Stop();
        event->ignore();
        return;
    }
    m_timer.stop();
    unsetCursor();
    event->accept();
    // An ignored close returns above without reaching this, so RunModal goes on waiting until the
    // presentation itself closes the window.
    if (m_loop)
        m_loop->quit();
}

void SuperFadeForm::mouseReleaseEvent(QMouseEvent *)
{
    m_fade.ShutDown();
}

void SuperFadeForm::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    m_fade.FormKeyDown(key);
    // A key used as a hot key arrives here as 0; keys without text, such as the arrows, stop at
    // FormKeyDown.
    if (key != 0 && !event->text().isEmpty())
        m_fade.FormKeyPress();
}

void SuperFadeForm::Repaint()
{
    update();
}

void SuperFadeForm::ProcessMessages()
{
    processPendingMessages();
}

void SuperFadeForm::EnableTimer(bool On)
{
    if (On)
        m_timer.start();
    else
        m_timer.stop();
}

void SuperFadeForm::CloseForm()
{
    close();
}

void SuperFadeForm::HandleHotKeys(int &Key)
{
    if (m_hotKeys)
        m_hotKeys(Key);
}

void RunSuperFade(int Mode, QWidget *host, std::function<void(int &)> HotKeys)
{
    if (Mode != 1 && Mode != 2)
        return;
    {
        SuperFadeForm form(Mode, std::move(HotKeys), host);
        // The pointer is valid only while form lives, so it is cleared before the inner block
        // destroys the window.
        ActiveSuperFade = &form.Fade();
        form.RunModal();
        ActiveSuperFade = nullptr;
    }
    FadeStarted = false;
    processPendingMessages();
}

} // namespace qor
