#pragma once

#include "platform/cp1252.h"
#include "platform/inifile.h"
#include "platform/registry.h"
#include "platform/zlibstream.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "tests/trainer/scripted_user_dialogs.h"
#include "trainer/startup.h"

#include <QCoreApplication>
#include <QMap>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace qor::test {

// A program folder "prog\" and a folder "other\" for everything elsewhere, a settings store of its
// own and scripted message boxes; the globals start as before start-up.
class SettingsFixture
{
public:
    SettingsFixture()
    {
        resetStartupState();
        setWindowSettingsHandler(nullptr);
        tmp.makeFolder(QStringLiteral("prog"));
        tmp.makeFolder(QStringLiteral("other"));
        ProgramDir = programDir();
    }
    ~SettingsFixture()
    {
        // The program's end asks the application to quit; until its event loop has run once, every
        // nested loop (a later test's dialog) would return at once.
        if (shutdownStarted()) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        resetStartupState();
        setWindowSettingsHandler(nullptr);
    }

    QString programDir() const { return tmp.path(QStringLiteral("prog\\")); }
    QString otherDir() const { return tmp.path(QStringLiteral("other\\")); }
    // "<P>" and "<O>" stand for the program folder and the other folder.
    QString expand(QString text) const
    {
        text.replace(QStringLiteral("<P>"), programDir());
        text.replace(QStringLiteral("<O>"), otherDir());
        return text;
    }
    // Relative to the fixture root ("prog/hqor/main.htx"); a name ending in "/" makes a folder.
    void make(const QString &relative) const
    {
        if (relative.endsWith(u'/'))
            tmp.makeFolder(relative);
        else
            tmp.write(relative, "x");
    }
    void installCourse() const
    {
        make(QStringLiteral("prog/hqor/main.htx"));
        make(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz/"));
        // The music folder: without it the music player tells at every start that it is missing.
        make(QStringLiteral("prog/MP3/"));
        // Start-up loads both dictionary directions.
        const QByteArray entry("mot\0"
                               "1\0Wort\0",
                               11);
        tmp.write(QStringLiteral("prog/f_d.qor"), zlib::deflate(entry));
        tmp.write(QStringLiteral("prog/d_f.qor"), zlib::deflate(entry));
    }
    void writeIni(const QString &text) const
    {
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        tmp.write(QStringLiteral("prog/qor.ini"), toCp1252(crlf));
    }
    IniFile ini() const { return IniFile(programDir() + QStringLiteral("qor.ini")); }
    Registry &registry() { return store.registry(); }

    // Every ini value and every value of the settings store, by "ini [section] key" and
    // "reg key name", to compare what a writer changed.
    QMap<QString, QString> settings()
    {
        QMap<QString, QString> out;
        IniFile file = ini();
        for (const QString &section : file.sections())
            for (const QString &key : file.keys(section))
                out[QStringLiteral("ini [%1] %2").arg(section, key)] = file.readString(section, key);
        std::function<void(const QString &)> walk = [&](const QString &key) {
            for (const QString &name : registry().valueNames(key)) {
                std::optional<QString> s = registry().readString(key, name);
                QString value = s ? *s : QString::number(registry().readDword(key, name).value_or(0));
                out[QStringLiteral("reg %1 %2").arg(key, name)] = value;
            }
            for (const QString &sub : registry().subkeys(key))
                walk(key + u'\\' + sub);
        };
        walk(QStringLiteral("Software"));
        return out;
    }
    static QMap<QString, QString> changes(const QMap<QString, QString> &before,
                                          const QMap<QString, QString> &after)
    {
        QMap<QString, QString> out;
        for (auto it = after.begin(); it != after.end(); ++it)
            if (!before.contains(it.key()) || before[it.key()] != it.value())
                out[it.key()] = it.value();
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!after.contains(it.key()))
                out[it.key()] = QStringLiteral("<deleted>");
        return out;
    }

    TempFolder tmp;
    ScopedRegistry store;
    ScriptedUi ui;
    ScriptedUserDialogs userDialogs; // start-up's log-in never waits for a dialog
};

// "key = value" lines, for comparisons that print readably.
inline QStringList lines(const QMap<QString, QString> &map)
{
    QStringList out;
    for (auto it = map.begin(); it != map.end(); ++it)
        out.append(it.key() + QStringLiteral(" = ") + it.value());
    return out;
}

} // namespace qor::test
