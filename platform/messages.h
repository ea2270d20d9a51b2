#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// The system's own window messages as posted Qt events. A posted event never reaches a receiver that
// was deleted meanwhile: Qt drops the events of a destroyed object.
namespace qor {

constexpr int WM_PAGE_RESULT = 0x42A; // a page field has a result; the host runs the pending command
constexpr int WM_MUSIC_EVENT = 0x42C; // the music graph has an event (end of a title)

class WindowMessageEvent : public QEvent
{
public:
    WindowMessageEvent(int message, qintptr wParam, qintptr lParam)
        : QEvent(eventType()), m_message(message), m_wParam(wParam), m_lParam(lParam)
    {
    }
    static QEvent::Type eventType();
    int message() const { return m_message; }
    qintptr wParam() const { return m_wParam; }
    qintptr lParam() const { return m_lParam; }

private:
    int m_message;
    qintptr m_wParam;
    qintptr m_lParam;
};

void postWindowMessage(QObject *receiver, int message, qintptr wParam = 0, qintptr lParam = 0);
// The message number when the event is one of ours, else 0.
int windowMessageOf(const QEvent *event);
// Runs what is pending in the event queue and returns ("process pending messages").
void processPendingMessages();

// Ends the program's main event loop: the program then shuts down as when its main window closes.
// Tests install a handler of their own (an empty one puts Qt's exit back).
void terminateApplication();
void setTerminateHandler(std::function<void()> handler);

} // namespace qor
