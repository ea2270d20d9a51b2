#pragma once

#include "tests/support/temp_folder.h"

#include <QFile>
#include <QProcess>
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

// Runs "prog/<name>" offscreen with its own settings store (in "config/" unless another folder is
// given) and no sound; the screenshot aid ends it like a person closing its window (or, during
// start-up, the message box on the screen).
inline ProgramRun runProgram(const TempFolder &tmp, const QString &name, const QStringList &arguments = {},
                             const QString &configHome = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QOR_CONFIG_HOME"),
               configHome.isEmpty() ? tmp.nativePath(QStringLiteral("config")) : configHome);
    env.insert(QStringLiteral("QOR_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("QOR_SCREENSHOT"), tmp.nativePath(QStringLiteral("shot.png")));
    env.insert(QStringLiteral("QOR_SCREENSHOT_DELAY"), QStringLiteral("200"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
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
