// The trainer qor_f.
#include "platform/fonts.h"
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
    // The program ends through EndProgram only, never because a window went away.
    app.setQuitOnLastWindowClosed(false);

    ParseCommandLine();
    if (!StartProgram())
        return 1;
    PendingCommand.clear();

    Main = new TMain;
    Backdrop = new TBackdrop;
    QPointer<TMain> mainForm = Main;
    QPointer<TBackdrop> backdrop = Backdrop;
    Backdrop->SetColor(BackdropColor);
    Backdrop->ShowColor();
    SetWindowMode(WindowMode);

    // After the screenshot the program ends as if the learner had closed it.
    scheduleScreenshot([] {
        if (Main)
            Main->close();
        else
            QCoreApplication::exit(0);
    });
    int result = app.exec();
    delete backdrop.data(); // the main form too while it sits inside
    delete mainForm.data();
    return result;
}
