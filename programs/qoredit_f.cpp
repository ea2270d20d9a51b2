// The editor qoredit_f.
#include "coursedata/xdatabase.h"
#include "editor/startup.h"
#include "editor/veditor.h"
#include "editor/xwb.h"
#include "platform/fonts.h"
#include "platform/registry.h"
#include "platform/translations.h"
#include "platform/uiservices.h"
#include "programs/screenshot.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qor::installFontSubstitutes();
    qor::installQtTranslations();
    // The loop ends when the main window's close goes ahead, never because a window was hidden
    // (changing the window's size hides it for a moment).
    app.setQuitOnLastWindowClosed(false);

    // A settings change that cannot be stored is told; a full disk otherwise passes unnoticed.
    qor::Registry::setWriteFailureHandler(
        [](const QString &message) { qor::messageBox(message, QStringLiteral("*qor"), qor::MB_ICONSTOP); });

    // After the screenshot the program ends as if the author had closed the window. A screenshot of
    // a message box during start-up or while the window is built ends the run after that step.
    scheduleScreenshot([] {
        if (VEditor)
            VEditor->close();
    });

    if (!StartProgram())
        return 1;
    if (startUpInterrupted()) {
        EndProgram();
        return 0;
    }
    QCoreApplication::setApplicationName(QStringLiteral("*qor editor"));

    VEditor = new TVEditor;
    if (startUpInterrupted()) {
        delete VEditor; // writes its values and runs EndProgram
        return 0;
    }
    // The dictionary window, hidden until "Wörterbuch" shows it.
    if (Database)
        VEditor->SetDictionaryWindow(new TXWb(*Database));
    VEditor->show();

    screenshotMainLoopStarts();
    const int result = app.exec();
    // The dictionary window goes first (it frees the dictionaries, whose save question came while
    // the main window closed), then the main window, whose destruction writes its settings and
    // runs EndProgram.
    delete XWb;
    delete VEditor;
    return result;
}
