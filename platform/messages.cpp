/*
 * Carries window messages through Qt's event queue under one event type registered at run time,
 * and holds the replaceable handler that ends the program.
 */
#include "platform/messages.h"

#include <QCoreApplication>

namespace qor {

QEvent::Type WindowMessageEvent::eventType()
{
    // Registered only once: a second number would keep windowMessageOf from recognising events
    // already posted.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void postWindowMessage(QObject *receiver, int message, qintptr wParam, qintptr lParam)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new WindowMessageEvent(message, wParam, lParam));
}

int windowMessageOf(const QEvent *event)
{
    // The type check is what makes the static_cast below valid.
    if (!event || event->type() != WindowMessageEvent::eventType())
        return 0;
    return static_cast<const WindowMessageEvent *>(event)->message();
}

void processPendingMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

std::function<void()> &terminateHandler()
{
    // Built on first call, so it exists even when a static initialiser elsewhere sets a handler.
    static std::function<void()> handler;
    return handler;
}

} // namespace

void terminateApplication()
{
    if (terminateHandler())
        terminateHandler()();
    else
        QCoreApplication::exit(0);
}

void setTerminateHandler(std::function<void()> handler)
{
    terminateHandler() = std::move(handler);
}

} // namespace qor
