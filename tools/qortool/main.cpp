// qortool: course-content and data-file tools (packing pages, dumping data files, and more).
#include "tools/qortool/commands.h"

#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

QString internalPath(const QString &nativeArgument)
{
    return qor::path::fromNative(QFileInfo(nativeArgument).absoluteFilePath());
}

int fail(const QString &message)
{
    std::fprintf(stderr, "qortool: %s\n", message.toUtf8().constData());
    return 1;
}

static QList<QortoolCommand> allCommands()
{
    QList<QortoolCommand> commands;
    commands += packCommands();
    commands += dumpCommands();
    commands += importCommands();
    commands += renderCommands();
    commands += recordingCommands();
    commands += addonCommands();
    commands += technoPictureCommands();
    commands += printCommands();
    return commands;
}

static void usage(const QList<QortoolCommand> &commands)
{
    std::fprintf(stderr, "usage: qortool COMMAND [ARGS]\n");
    for (const QortoolCommand &c : commands)
        std::fprintf(stderr, "  %s\n", c.usage.toUtf8().constData());
}

int main(int argc, char **argv)
{
    // Rendering needs fonts and a paint engine but no screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // render shows pages through the page control, a widget
    QStringList args = app.arguments().mid(1);
    const QList<QortoolCommand> commands = allCommands();
    if (args.isEmpty() || args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help")) {
        usage(commands);
        return args.isEmpty() ? 2 : 0;
    }
    // The readers tell damaged files in message boxes; here they go to stderr, and the run fails.
    qor::ConsoleUiServices console(QStringLiteral("qortool"));
    qor::setUi(&console);
    QString name = args.takeFirst();
    for (const QortoolCommand &c : commands)
        if (c.name == name) {
            const int result = c.run(args);
            qor::setUi(nullptr);
            return result == 0 && console.failures() > 0 ? 1 : result;
        }
    qor::setUi(nullptr);
    std::fprintf(stderr, "qortool: unknown command %s\n", name.toUtf8().constData());
    usage(commands);
    return 2;
}
