#include "programs/screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

// Start-up may still be busy when the time is up (no window shown yet): the shot waits for one.
void takeScreenshot(const QString &file, int delay, int triesLeft, std::function<void()> done)
{
    QTimer::singleShot(delay, qApp, [file, delay, triesLeft, done] {
        QWidget *target = QApplication::activeModalWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target) {
            // The largest visible top-level window.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() &&
                    (!target || w->width() * w->height() > target->width() * target->height()))
                    target = w;
        }
        if (!target && triesLeft > 0) {
            takeScreenshot(file, delay, triesLeft - 1, done);
            return;
        }
        if (target && target->grab().save(file))
            std::fprintf(stderr, "screenshot saved to %s\n", qUtf8Printable(file));
        else
            std::fprintf(stderr, "no window to take a screenshot of\n");
        done();
    });
}

} // namespace

void scheduleScreenshot(std::function<void()> done)
{
    const QString file = qEnvironmentVariable("QOR_SCREENSHOT");
    if (file.isEmpty())
        return;
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QOR_SCREENSHOT_DELAY", &ok);
    takeScreenshot(file, ok ? delay : 1500, 50, std::move(done));
}
