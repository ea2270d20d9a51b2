#pragma once

#include "editor/startup.h"
#include "platform/cp1252.h"
#include "platform/messages.h"
#include "platform/registry.h"
#include "platform/screen.h"
#include "platform/zlibstream.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "trainer/common/programsettings.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace qor::test {

// An editor installation in a temporary folder: the program folder "prog\" with or without its
// course, a settings store of its own, scripted message boxes and dialogs, a screen of 1024 x 768
// and a counter in place of the end of the event loop. The globals start and end as before start-up.
class EditorFixture
{
public:
    EditorFixture()
    {
        resetEditorState();
        setWindowSettingsHandler(nullptr);
        setScreenMetrics(ScreenMetrics{1024, 768, 32});
        setTerminateHandler([this] { ++terminations; });
        tmp.makeFolder(QStringLiteral("prog"));
        ProgramDir = programDir();
    }
    ~EditorFixture()
    {
        resetEditorState();
        setTerminateHandler({});
        setScreenMetrics(std::nullopt);
    }

    QString programDir() const { return tmp.path(QStringLiteral("prog\\")); }
    QString programFile() const { return programDir() + QStringLiteral("qoredit_f"); }
    QString libraryDir() const { return programDir() + QStringLiteral(u"Vokabeln (F)\\"); }

    // The least a start needs: the start page, the vocabulary folder and both dictionaries.
    void installCourse() const
    {
        tmp.write(QStringLiteral("prog/hqor/main.htx"), "x");
        tmp.makeFolder(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz"));
        const QByteArray entry("mot\0"
                               "1\0Wort\0",
                               11);
        tmp.write(QStringLiteral("prog/f_d.qor"), zlib::deflate(entry));
        tmp.write(QStringLiteral("prog/d_f.qor"), zlib::deflate(entry));
    }
    bool start() const { return startEditorFrom(programFile()); }

    // A library file of complete entries "word=meaning" (the first side foreign), with comments.
    void writeLibrary(const QString &relative, const QStringList &entries,
                      const QStringList &comments = {}) const
    {
        QString text;
        for (const QString &c : comments)
            text += QStringLiteral("// ") + c + QStringLiteral("\r\n");
        for (const QString &e : entries) {
            const QString word = e.section(u'=', 0, 0);
            const QString meaning = e.section(u'=', 1);
            text += word + QStringLiteral("\r\n") + meaning +
                    QStringLiteral("\r\n\r\n\r\n0\r\n\r\n0\r\n0\r\n0\r\n1\r\n");
        }
        tmp.write(relative, toCp1252(text));
    }

    // The values below the key "Software\qor\qor französisch\5\<user>\Editor".
    static QString editorKey(const QString &user = QStringLiteral("Anonym"))
    {
        return ProgramRegistryKey + u'\\' + user + QStringLiteral(u"\\Editor");
    }
    Registry &registry() { return store.registry(); }

    TempFolder tmp;
    ScopedRegistry store;
    ScriptedUi ui;
    int terminations = 0;
};

} // namespace qor::test
