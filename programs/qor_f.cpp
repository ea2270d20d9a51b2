// The trainer qor_f.
#include "platform/fonts.h"
#include "platform/translations.h"
#include "programs/screenshot.h"
#include "trainer/backdrop.h"
#include "trainer/main.h"
#include "trainer/startup.h"

#include <QApplication>
#include <QPointer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qor::installFontSubstitutes();
    qor::installQtTranslations();
    // The program ends through EndProgram only, never because a window went away.
    app.setQuitOnLastWindowClosed(false);

    // After the screenshot the program ends as if the learner had closed it. A first start shows
    // the log-in wizard before the main form exists; a screenshot of it, or of a message box while
    // the main form is built, ends the run after that step.
    scheduleScreenshot([] {
        if (Main) {
            // The learner's way out: a close request shows the farewell page, the second one ends.
            Main->close();
            if (Main && !qor::shutdownStarted())
                Main->close();
        }
    });

    ParseCommandLine();
    if (!StartProgram())
        return 1;
    if (startUpInterrupted()) {
        EndProgram();
        return 0;
    }
    PendingCommand.clear();

    Main = new TMain;
    if (startUpInterrupted()) {
        QPointer<TMain> mainForm = Main;
        EndProgram();
        delete mainForm.data();
        return 0;
    }
    Backdrop = new TBackdrop;
    QPointer<TMain> mainForm = Main;
    QPointer<TBackdrop> backdrop = Backdrop;
    Backdrop->SetColor(BackdropColor);
    Backdrop->ShowColor();
    SetWindowMode(WindowMode);

    screenshotMainLoopStarts();
    int result = app.exec();
    delete backdrop.data(); // the main form too while it sits inside
    delete mainForm.data();
    return result;
}
