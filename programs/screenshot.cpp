#include "programs/screenshot.h"

#include "platform/errors.h"
#include "platform/files.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

bool mainLoopRunning = false;
bool interrupted = false;

void savePicture(const QPixmap &picture, const QString &file)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    const QByteArray format = QFileInfo(file).suffix().toLatin1();
    try {
        if (!picture.save(&bytes, format.isEmpty() ? "PNG" : format.constData()))
            throw qor::FileError(QStringLiteral("unknown picture format"));
        qor::files::writeAtomicNative(file, bytes.data());
        std::fprintf(stderr, "screenshot saved to %s\n", qUtf8Printable(file));
    } catch (const qor::Error &e) {
        std::fprintf(stderr, "screenshot not saved: %s\n", e.what());
    }
}

// Beside the picture, FILE.txt holds "name=text" for every named text field and list of the window,
// so that a test reads what the window showed without reading pixels.
void saveFieldTexts(const QWidget *target, const QString &file)
{
    QString text;
    for (const QWidget *w : target->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty())
            continue;
        if (auto *line = qobject_cast<const QLineEdit *>(w))
            text += w->objectName() + u'=' + line->text() + u'\n';
        else if (auto *memo = qobject_cast<const QPlainTextEdit *>(w))
            text += w->objectName() + u'=' + memo->toPlainText() + u'\n';
        else if (auto *list = qobject_cast<const QComboBox *>(w))
            text += w->objectName() + u'=' + list->currentText() + u'\n';
    }
    try {
        qor::files::writeAtomicNative(file + QStringLiteral(".txt"), text.toUtf8());
    } catch (const qor::Error &e) {
        std::fprintf(stderr, "field texts not saved: %s\n", e.what());
    }
}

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
        if (target) {
            savePicture(target->grab(), file);
            saveFieldTexts(target, file);
        } else
            std::fprintf(stderr, "no window to take a screenshot of\n");
        done();
    });
}

} // namespace

void scheduleScreenshot(std::function<void()> closeMain)
{
    const QString file = qEnvironmentVariable("QOR_SCREENSHOT");
    if (file.isEmpty())
        return;
    bool ok = false;
    const int delay = qEnvironmentVariableIntValue("QOR_SCREENSHOT_DELAY", &ok);
    takeScreenshot(file, ok ? delay : 1500, 50, [closeMain = std::move(closeMain)] {
        if (mainLoopRunning) {
            closeMain();
            return;
        }
        // No main loop yet: a message box's loop is what runs. Leaving every loop also makes each
        // later box return at once, until the main loop would start.
        interrupted = true;
        QCoreApplication::exit(0);
    });
}

void screenshotMainLoopStarts()
{
    mainLoopRunning = true;
}

bool startUpInterrupted()
{
    return interrupted;
}
