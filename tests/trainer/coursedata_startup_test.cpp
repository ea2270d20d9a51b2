/*
 * Drives the trainer's start and end against a course folder that the settings fixture lays out on
 * disk. startProgramFrom fills global pointers such as Bibliothek and WaveBase, TMain fills Res,
 * and trainerDatabase() loads the dictionary on demand, so the tests check after each stage which
 * globals are set. Files must be written or removed before the start, and the global Database has
 * to be inspected before trainerDatabase() is called, since that call can itself load it. The last
 * test needs no fixture and reads the built-in word list directly.
 */
#include "coursedata/bibliothek.h"
#include "coursedata/res.h"
#include "coursedata/xdatabase.h"
#include "coursedata/xwavebase.h"
#include "engine/sampleplayer.h"
#include "engine/xpage.h"
#include "platform/screen.h"
#include "platform/zlibstream.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/dictionaryonfirstuse.h"
#include "trainer/main.h"
#include "trainer/trainerdatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Builds one record of two NUL-terminated strings. The NULs are added by hand because
// QByteArray(const char *) stops at the terminator and leaves it out, so records can be joined
// with + and still be told apart.
QByteArray pair(const char *text, const char *path)
{
    return QByteArray(text) + '\0' + QByteArray(path) + '\0';
}

} // namespace

TEST(StartProgram, LoadsTheCourseDataAndEndProgramFreesIt)
{
    SettingsFixture f;
    // The metrics are a process-wide override: they must be set before the start and are dropped
    // again with nullopt, so later tests don't inherit them.
    setScreenMetrics(ScreenMetrics{1024, 768, 32});
    f.installCourse();
    // The literals are split because "\0" followed directly by the digit 1 would be read as the
    // single octal escape \01.
    f.tmp.write(QStringLiteral("prog/d_f.qor"), zlib::deflate(QByteArray("Katze\0"
                                                                         "1\0chat\0Hund\0"
                                                                         "1\0chien\0",
                                                                         22)));
    f.tmp.write(QStringLiteral("wave/QOR_F"), "x");
    f.writeIni(QStringLiteral("[qor französisch]\nWave-Verzeichnis=") + f.tmp.path(QStringLiteral("wave\\")) +
               "\n");
    f.tmp.write(QStringLiteral("prog/f_w.qor"), zlib::deflate(pair("chat", "XF:\\chat.mp3")));
    // With f_w.qor this makes three records but only two texts: chat occurs in both files, so the
    // merged count is 2 and chat keeps the XF: path.
    f.tmp.write(QStringLiteral("prog/F_SX/F_sx.qor"),
                zlib::deflate(pair("chat", "SX:\\autre.mp3") + pair("chien", "SX:\\chien.mp3")));

    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    setScreenMetrics(std::nullopt);
    EXPECT_TRUE(f.ui.messages().isEmpty());
    ASSERT_TRUE(Bibliothek);
    EXPECT_EQ(Bibliothek->VocCount(true), 1);
    EXPECT_FALSE(Database) << "the dictionary waits for its first use";
    ASSERT_TRUE(WaveBase);
    EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/F_wx.qor"))) << "a missing recordings database is created";
    EXPECT_EQ(WaveBase->FileName, f.programDir() + QStringLiteral("F_wx.qor"));
    ASSERT_TRUE(WaveBase2);
    EXPECT_EQ(WaveBase2->Count(), 2) << "f_w.qor and F_sx.qor merged; the first recording of a text wins";
    EXPECT_EQ(WaveBase2->Items[0].Datei, QStringLiteral("XF:\\chat.mp3"));
    EXPECT_EQ(SxDir, f.programDir() + QStringLiteral("F_SX\\"));
    EXPECT_TRUE(SamplePlayer) << "created last";

    {
        // The inner block destroys the form before EndProgram frees the global objects.
        TMain form;
        ASSERT_TRUE(Res);
        EXPECT_GT(Res->Count, 0) << "the main form reads the built-in word list";
        EXPECT_FALSE(Database) << "nor does the first page need the dictionary";
        // The search page is its first use: both directions are there when it searches.
        form.XPage->SetVariable(QStringLiteral("Suchen"), QStringLiteral("chat"));
        form.PageCommand(QStringLiteral("suchen"));
        // Checked through the global first; calling trainerDatabase() here would load the
        // dictionary itself and hide a search that didn't.
        ASSERT_TRUE(Database);
        EXPECT_EQ(static_cast<TXDatabase *>(trainerDatabase()), Database);
        EXPECT_EQ(Database->Direction, 0);
        EXPECT_EQ(Database->Entries[0].size(), 1u);
        EXPECT_EQ(Database->Entries[1].size(), 2u);
        EXPECT_EQ(Database->FileName[1], f.programDir() + QStringLiteral("d_f.qor"));
        EXPECT_EQ(Database->Results.size(), 1) << "Katze = chat";
    }
    EndProgram();
    EXPECT_FALSE(Bibliothek);
    EXPECT_FALSE(Database);
    EXPECT_FALSE(trainerDatabase()) << "not loaded again after the end";
    EXPECT_FALSE(WaveBase);
    EXPECT_FALSE(WaveBase2);
    EXPECT_FALSE(Res);
    EXPECT_FALSE(SamplePlayer);
}

// The dictionary is loaded at its first use: a file that cannot be read is told then, once, and the
// trainer goes on with the other direction.
TEST(StartProgram, AMissingDictionaryIsReportedAtItsFirstUseAndTheProgramGoesOn)
{
    SettingsFixture f;
    setScreenMetrics(ScreenMetrics{1024, 768, 32});
    f.installCourse();
    QFile::remove(f.tmp.nativePath(QStringLiteral("prog/f_d.qor")));
    EXPECT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    setScreenMetrics(std::nullopt);
    EXPECT_TRUE(f.ui.messages().isEmpty());
    // This call triggers the load, so the message appears only now and not at the start.
    ASSERT_TRUE(trainerDatabase());
    EXPECT_EQ(
        f.ui.messageTexts(),
        QStringList{QStringLiteral("Fehler beim Laden des Wörterbuchs!\nDie Datei %1 kann nicht gelesen "
                                   "werden: Die Datei existiert nicht.")
                        .arg(f.tmp.nativePath(QStringLiteral("prog/f_d.qor")))});
    EXPECT_TRUE(Database->FileName[0].isEmpty());
    EXPECT_EQ(Database->Entries[1].size(), 1u) << "the other direction is there";
    trainerDatabase();
    // Messages accumulate in the fixture, so a size still at 1 shows the second call added none.
    EXPECT_EQ(f.ui.messages().size(), 1) << "told once";
}

TEST(BuiltInWordList, ResourceTwoReadsCompletely)
{
    std::unique_ptr<TRes> res = readBuiltInWordList();
    ASSERT_EQ(res->Count, 599);
    // Items holds at least one slot beyond Count, and the slot at index 599 stays blank.
    EXPECT_TRUE(res->Items[599].Vokabel.isEmpty());
    int german = 0;
    QSet<int> classes;
    for (int i = 0; i < res->Count; ++i) {
        SCOPED_TRACE(i);
        const TVokabel &v = res->Items[size_t(i)];
        EXPECT_FALSE(v.Vokabel.isEmpty());
        EXPECT_FALSE(v.Bedeutung[0].isEmpty());
        EXPECT_LT(v.Wortart, 8);
        EXPECT_EQ(v.Schwierigkeit, 0);
        german += v.Deutsch ? 1 : 0;
        classes.insert(v.Wortart);
    }
    EXPECT_GT(german, 100) << "both sides";
    // Together with the bound below 8 in the loop, eight distinct values leave no class out.
    EXPECT_EQ(classes.size(), 8) << "every word class";
}
