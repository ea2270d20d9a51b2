// The editor qoredit_f.
#include "editor/startup.h"
#include "editor/veditor.h"
#include "platform/fonts.h"
#include "platform/translations.h"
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

    // After the screenshot the program ends as if the author had closed the window. A screenshot of
    // a message box during start-up ends the run once start-up is through.
    bool shotDuringStartUp = false;
    scheduleScreenshot([&shotDuringStartUp] {
        if (VEditor) {
            VEditor->close();
        } else {
            shotDuringStartUp = true;
            QCoreApplication::exit(0);
        }
    });

    if (!StartProgram())
        return 1;
    if (shotDuringStartUp) {
        EndProgram();
        return 0;
    }
    QCoreApplication::setApplicationName(QStringLiteral("*qor editor"));

    VEditor = new TVEditor;
    // The dictionary window is created here, after the main window, once it exists.
    VEditor->show();

    const int result = app.exec();
    // The dictionary window goes first (it saves the dictionaries), then the main window, whose
    // destruction writes its settings and runs EndProgram.
    delete VEditor;
    return result;
}
