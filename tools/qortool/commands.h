#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// One subcommand of qortool: its name, a line of usage and the function that runs it with the
// arguments after the name. A command answers the process exit code.
struct QortoolCommand
{
    QString name;
    QString usage;
    std::function<int(const QStringList &args)> run;
};

// Each file of subcommands adds its own to the list; main() collects them.
QList<QortoolCommand> packCommands();

// Helpers shared by the subcommands: native command-line paths to the system's form, and errors.
QString internalPath(const QString &nativeArgument);
int fail(const QString &message);
