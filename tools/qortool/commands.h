#pragma once

#include "coursedata/voclib.h"
#include "platform/errors.h"

#include <QByteArray>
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
QList<QortoolCommand> dumpCommands();
QList<QortoolCommand> importCommands();
QList<QortoolCommand> renderCommands();
QList<QortoolCommand> recordingCommands();
QList<QortoolCommand> addonCommands();
QList<QortoolCommand> technoPictureCommands();
QList<QortoolCommand> printCommands();

// Helpers shared by the subcommands: native command-line paths to the system's form, and errors.
QString internalPath(const QString &nativeArgument);
int fail(const QString &message);
// A course source file as the course folder holds it: pages (.htx) packed, text files as
// Windows-1252 with CR LF, anything else unchanged. Throws FormatError for text the code page lacks.
QByteArray courseFileBytes(const QByteArray &source, const QString &relative);

// The course's sources as content/ holds them (UTF-8): a file's lines without CR, the entries of
// the built-in word list's source, and the entries of every library (*.asc) of a folder in the
// order of their names (with the number of libraries). Throw FileError or FormatError.
QStringList sourceLines(const QString &file);
QList<TVokabel> sourceWordList(const QString &file);
QList<TVokabel> sourceLibraries(const QString &folder, int *libraries = nullptr);

// A command whose errors end it with their message and exit code 1.
template<typename F> std::function<int(const QStringList &)> guardedCommand(F f)
{
    return [f](const QStringList &args) {
        try {
            return f(args);
        } catch (const qor::Error &e) {
            return fail(e.message());
        }
    };
}
