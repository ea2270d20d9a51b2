// The trainer qor_f.
#include "engine/baseservices.h"
#include "platform/fonts.h"
#include "programs/screenshot.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qor::installFontSubstitutes();
    QString version;
    GetVersionString(version);
    QLabel window(QStringLiteral("qor französisch %1").arg(version));
    window.setAlignment(Qt::AlignCenter);
    window.setFixedSize(800, 572);
    window.show();
    scheduleScreenshot([] { QApplication::quit(); });
    return app.exec();
}
