#include "engine/widgetdisposal.h"

#include <QHash>
#include <QWidget>

namespace qor {
namespace {

// How many events each widget is handling (nested ones count); only the user-interface thread
// makes and frees page widgets.
QHash<const QObject *, int> &depths()
{
    static QHash<const QObject *, int> map;
    return map;
}

} // namespace

EventScope::EventScope(const QObject *widget) : m_widget(widget)
{
    ++depths()[widget];
}

EventScope::~EventScope()
{
    auto it = depths().find(m_widget);
    if (it != depths().end() && --it.value() <= 0)
        depths().erase(it);
}

bool handlingEvent(const QObject *widget)
{
    return depths().contains(widget);
}

void disposeWidget(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    if (handlingEvent(widget))
        widget->deleteLater();
    else
        delete widget;
}

} // namespace qor
