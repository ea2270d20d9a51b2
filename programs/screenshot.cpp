#include "programs/screenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <cstdio>

void scheduleScreenshot(std::function<void()> done)
{
    const QString file = qEnvironmentVariable("QOR_SCREENSHOT");
    if (file.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("QOR_SCREENSHOT_DELAY", &ok);
    QTimer::singleShot(ok ? delay : 1500, qApp, [file, done] {
        QWidget *target = QApplication::activeModalWidget();
        if (!target)
            target = QApplication::activeWindow();
        if (!target) {
            // The largest visible top-level window.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && (!target || w->width() * w->height() > target->width() * target->height()))
                    target = w;
        }
        if (target && target->grab().save(file))
            std::fprintf(stderr, "screenshot saved to %s\n", qUtf8Printable(file));
        else
            std::fprintf(stderr, "no window to take a screenshot of\n");
        done();
    });
}
