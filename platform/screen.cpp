/*
 * Answers the installed metrics when there are some; otherwise Qt is asked anew at each call, so a
 * changed screen shows at the next one.
 */
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace qor {
namespace {

std::optional<ScreenMetrics> installed;

} // namespace

ScreenMetrics screenMetrics()
{
    if (installed)
        return *installed;
    // Without a primary screen all three stay 0.
    ScreenMetrics m;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m.width = screen->geometry().width();
        m.height = screen->geometry().height();
        m.bitsPerPixel = screen->depth();
    }
    return m;
}

void setScreenMetrics(std::optional<ScreenMetrics> metrics)
{
    installed = metrics;
}

} // namespace qor
