#pragma once

class QObject;
class QWidget;

// A page's widgets go with the page. One that is handling an event when its page is cleared (the
// button whose click, or the field whose Enter, loads the next page) goes once that event is over;
// every other goes at once. Left to deleteLater, the widgets of pages shown from inside a handler
// that does not return to the event loop (a game's or a presentation's loop, a modal dialog, pages
// shown one after another by a command or a tool) would wait for a turn of the loop that does not
// come, and pile up page after page.
namespace qor {

// Held by a page widget's event() while it runs: the widget is handling an event.
class EventScope
{
public:
    explicit EventScope(const QObject *widget);
    ~EventScope();
    EventScope(const EventScope &) = delete;
    EventScope &operator=(const EventScope &) = delete;

private:
    const QObject *m_widget;
};

bool handlingEvent(const QObject *widget);

// Hides the widget and frees it: at once, or when the event it is handling is over.
void disposeWidget(QWidget *widget);

} // namespace qor
