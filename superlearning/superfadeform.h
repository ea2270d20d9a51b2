#pragma once

#include "superlearning/superfade.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QEventLoop;

namespace qor {

// The fade presentation's window: borderless, as large as the screen, black, no mouse pointer. It
// turns the timer, clicks and keys into calls of its TSuperFade and shows the back buffer in paint
// events. Closing it asks the presentation to stop; the presentation closes it after its step.
class SuperFadeForm : public QWidget, private SuperFadeHost
{
    Q_OBJECT

public:
    // HotKeys: the main form's keys (music volume and next title); empty: none.
    SuperFadeForm(int Mode, std::function<void(int &)> HotKeys, QWidget *parent = nullptr);
    ~SuperFadeForm() override;

    TSuperFade &Fade() { return m_fade; }
    QTimer &tmrSpeed() { return m_timer; }
    // Shows the window and runs until the presentation closes it.
    void RunModal();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Repaint() override;
    void ProcessMessages() override;
    void EnableTimer(bool On) override;
    void CloseForm() override;
    void HandleHotKeys(int &Key) override;

    std::function<void(int &)> m_hotKeys;
    QTimer m_timer;
    TSuperFade m_fade;
    QEventLoop *m_loop = nullptr;
};

// Mode 1 "klassisch" or 2 "abgedreht": shows the fade presentation modally over the host's screen
// until a key or click ends it, then clears FadeStarted and runs what is pending. ActiveSuperFade
// points to it meanwhile. HotKeys: the main form's hot keys. Other modes do nothing.
void RunSuperFade(int Mode, QWidget *host, std::function<void(int &)> HotKeys);

} // namespace qor
