#pragma once

#include "tests/support/temp_folder.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace qor::test {

struct ProgramRun
{
    int exitCode = -1;
    QString errors; // stderr: the message boxes shown, as QOR_MESSAGES=stderr writes them
};

// A copy into "prog/", because the program's own folder is its course folder (a link would lead
// back to the build).
inline void installProgram(const TempFolder &tmp, const QString &built, const QString &name)
{
    const QString target = tmp.nativePath(QStringLiteral("prog/") + name);
    tmp.makeFolder(QStringLiteral("prog"));
    ASSERT_TRUE(QFile::copy(built, target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Offscreen, with its own settings store (in "config/" unless another folder is given), message
// boxes written to stderr and no sound.
inline QProcessEnvironment programEnvironment(const TempFolder &tmp, const QString &configHome = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QOR_CONFIG_HOME"),
               configHome.isEmpty() ? tmp.nativePath(QStringLiteral("config")) : configHome);
    env.insert(QStringLiteral("QOR_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    return env;
}

// Starts "prog/<name>" in that environment; nothing ends it but its own pages or the caller.
inline void launchProgram(QProcess &p, const TempFolder &tmp, const QString &name,
                          const QStringList &arguments = {})
{
    p.setProcessEnvironment(programEnvironment(tmp));
    p.start(tmp.nativePath(QStringLiteral("prog/") + name), arguments);
}

// Runs "prog/<name>"; the screenshot aid ends it like a person closing its window (or, during
// start-up, the message box or dialog on the screen).
inline ProgramRun runProgram(const TempFolder &tmp, const QString &name, const QStringList &arguments = {},
                             const QString &configHome = {})
{
    QProcessEnvironment env = programEnvironment(tmp, configHome);
    env.insert(QStringLiteral("QOR_SCREENSHOT"), tmp.nativePath(QStringLiteral("shot.png")));
    env.insert(QStringLiteral("QOR_SCREENSHOT_DELAY"), QStringLiteral("200"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tmp.nativePath(QStringLiteral("prog/") + name), arguments);
    ProgramRun run;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        run.errors = QStringLiteral("no end within 60 s\n") + QString::fromUtf8(p.readAllStandardError());
        return run;
    }
    run.errors = QString::fromUtf8(p.readAllStandardError());
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

} // namespace qor::test
