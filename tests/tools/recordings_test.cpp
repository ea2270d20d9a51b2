// qortool course-recordings on a small word list and library: what each recording says, which
// texts find it in f_w.qor, and the recordings folder in qor.ini.
#include "platform/cp1252.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "platform/zlibstream.h"
#include "tests/support/temp_folder.h"

#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

int qortool(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(QORTOOL_PATH), args);
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One entry in the ten-line layout of the word list and the libraries.
QString entry(const QString &word, const QString &meaning, const QString &context, const QString &german)
{
    // Word, two meanings, two context sentences with their flags, word class, German side, difficulty.
    const QStringList lines = {word, meaning, {}, context, "0", {}, "0", "0", german, "0"};
    return lines.join(u'\n') + u'\n';
}

} // namespace

TEST(Qortool, CourseRecordingsSayTheFrenchTextsAndListWhereTheyLie)
{
    qor::test::TempFolder tmp;
    tmp.write(QStringLiteral("wordlist.txt"),
              (entry(QStringLiteral("(s') appeler"), QStringLiteral("heißen"), {}, "0") +
               entry(QStringLiteral("das Fenster"), QStringLiteral("fenêtre (f)"), {}, "-1") +
               entry(QStringLiteral("feu (m) [rouge]"), QStringLiteral("Ampel"), {}, "0"))
                  .toUtf8());
    tmp.write(QStringLiteral("lib/Test.asc"),
              (QStringLiteral("// Test\n") +
               entry(QStringLiteral("(l')eau"), QStringLiteral("das Wasser"),
                     QStringLiteral("Je bois de l'[eau]."), "0") +
               entry(QStringLiteral("der Zug"), QStringLiteral("(le) train; rame (f) [de métro]"),
                     QStringLiteral("Der [Zug] fährt."), "1"))
                  .toUtf8());
    ASSERT_EQ(
        qortool({QStringLiteral("course-recordings"), tmp.nativePath(QStringLiteral("wordlist.txt")),
                 tmp.nativePath(QStringLiteral("lib")), tmp.nativePath(QStringLiteral("course")),
                 tmp.nativePath(QStringLiteral("course/wave")), tmp.nativePath(QStringLiteral("list.txt"))}),
        0);

    // What each recording says, by its file.
    QMap<QString, QString> spoken;
    for (const QString &line :
         QString::fromUtf8(tmp.read(QStringLiteral("list.txt"))).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        EXPECT_TRUE(parts[0].startsWith(QStringLiteral("vokabeln/")) &&
                    parts[0].endsWith(QStringLiteral(".wav")));
        spoken.insert(parts[0], parts[1]);
    }
    // Which texts find which recording.
    QMap<QString, QString> listed;
    const QList<QByteArray> fields =
        qor::zlib::inflate(tmp.read(QStringLiteral("course/f_w.qor"))).split('\0');
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QString file = qor::fromCp1252(fields[i + 1]);
        ASSERT_TRUE(file.startsWith(QStringLiteral("XF:\\"))) << file.toStdString();
        listed.insert(qor::fromCp1252(fields[i]),
                      spoken.value(file.mid(4).replace(u'\\', u'/'), QStringLiteral("?")));
    }
    const QMap<QString, QString> expected = {
        {QStringLiteral("(s') appeler"), QStringLiteral("s'appeler")},
        {QStringLiteral("fenêtre (f)"), QStringLiteral("fenêtre")},
        {QStringLiteral("feu (m) [rouge]"), QStringLiteral("feu")},
        {QStringLiteral("feu (m)"), QStringLiteral("feu")},
        {QStringLiteral("(l')eau"), QStringLiteral("l'eau")},
        {QStringLiteral("Je bois de l'eau."), QStringLiteral("Je bois de l'eau.")},
        {QStringLiteral("(le) train"), QStringLiteral("le train")},
        {QStringLiteral("rame (f) [de métro]"), QStringLiteral("rame")},
        {QStringLiteral("rame (f)"), QStringLiteral("rame")},
    };
    EXPECT_EQ(listed, expected) << "German words, meanings and sentences have no recording";
    EXPECT_EQ(spoken.size(), 7) << "a text spoken once, whatever finds it";

    qor::IniFile ini(qor::path::fromNative(tmp.nativePath(QStringLiteral("course/qor.ini"))));
    EXPECT_EQ(ini.readString(QStringLiteral(u"qor französisch"), QStringLiteral("Wave-Verzeichnis")),
              qor::path::fromNative(tmp.nativePath(QStringLiteral("course/wave"))) + u'\\');
}
