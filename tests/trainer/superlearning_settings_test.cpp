/*
 * Follows the superlearning settings through whole program runs: each test fills a settings store,
 * starts the program, changes a setting or the user, and ends the program with EndProgram. The
 * start creates the globals SuperOptions, Music and UserBase and the end sets them back to null,
 * so a test reads the objects before the end and the store after it. Settings changed by a setter
 * are written under the key of the user logged in at that time, at the end of the program as at a
 * change of user.
 */
#include "engine/music.h"
#include "superlearning/superoptions.h"
#include "tests/trainer/user_fixture.h"

using namespace qor;
using namespace qor::test;

TEST(SuperlearningSettings, WithNobodyLoggedInTheyComeFromAnonymAndAreSavedOnlyWhenChanged)
{
    StartFixture f;
    // 4 differs from the default 9, so the value read later can only come from the store.
    f.registry().writeDword(StartFixture::superKey({}), QStringLiteral("Madness"), 4);
    ASSERT_TRUE(f.start());
    ASSERT_FALSE(UserBase->IsLoggedIn());
    ASSERT_NE(SuperOptions, nullptr);
    ASSERT_NE(Music, nullptr) << "the settings created the music player";
    EXPECT_EQ(Music->Folder(), f.programDir() + QStringLiteral("MP3\\"));
    EXPECT_EQ(SuperOptions->Madness, 4) << "loaded from the key Anonym";
    EXPECT_FALSE(SuperOptions->Modified);

    // Taken after the start, so that the comparison below shows what the end alone wrote.
    const auto before = f.settings();
    EndProgram();
    EXPECT_EQ(SuperOptions, nullptr);
    EXPECT_EQ(Music, nullptr);
    const auto written = SettingsFixture::changes(before, f.settings());
    for (auto it = written.begin(); it != written.end(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("\\Super ")))
            << qPrintable(it.key()) << " written unchanged";
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

TEST(SuperlearningSettings, ALoggedInUserHasTheirOwnAndShutdownSavesThemBeforeTheLogOff)
{
    StartFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    f.registry().writeDword(StartFixture::superKey(QStringLiteral("Bob")), QStringLiteral("Faktor"), 300);
    // The anonymous key holds another value: 70 would show that start-up loaded the wrong key or
    // replaced Bob's settings after his log-in.
    f.registry().writeDword(StartFixture::superKey({}), QStringLiteral("Faktor"), 70);
    ASSERT_TRUE(f.start());
    ASSERT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    EXPECT_EQ(SuperOptions->Faktor, 300) << "the log-in loaded Bob's settings, start-up left them";
    EXPECT_FALSE(SuperOptions->Modified);

    SuperOptions->SetTextDelay(12);
    EndProgram();
    EXPECT_EQ(
        f.registry().readDword(StartFixture::superKey(QStringLiteral("Bob")), QStringLiteral("TextDelay")),
        12u);
    EXPECT_FALSE(f.registry().valueExists(StartFixture::superKey({}), QStringLiteral("TextDelay")));
    EXPECT_EQ(f.readUser(QStringLiteral("Bob")), QStringLiteral("Bob:|!00:00:00|"))
        << "the log-off still ran";
    EXPECT_EQ(UserBase, nullptr);
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

TEST(SuperlearningSettings, AChangeOfUserSavesTheOldUsersAndLoadsTheNewUsers)
{
    StartFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    f.registry().writeDword(StartFixture::superKey(QStringLiteral("Bob")), QStringLiteral("VegasFaktor"),
                            150);
    // Two users are on file, so the log-in dialog gets a scripted answer: Anna with an empty
    // password.
    f.userDialogs.answerPassword(LogInAnswer{QStringLiteral("Anna"), QString()});
    ASSERT_TRUE(f.start());
    ASSERT_EQ(UserBase->UserName, QStringLiteral("Anna"));
    SuperOptions->SetVegasFaktor(40);

    UserBase->LogIn(QStringLiteral("Bob"), QString());
    ASSERT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    EXPECT_EQ(
        f.registry().readDword(StartFixture::superKey(QStringLiteral("Anna")), QStringLiteral("VegasFaktor")),
        40u);
    EXPECT_EQ(SuperOptions->VegasFaktor, 150);
    EXPECT_FALSE(SuperOptions->Modified);

    // Without the settings object the log-off leaves them alone.
    delete SuperOptions;
    // The global must not keep pointing at the deleted object, because the log-off and the end
    // still run after this.
    SuperOptions = nullptr;
    EXPECT_TRUE(UserBase->LogOff());
    EndProgram();
}

TEST(SuperlearningSettings, ASaveThatFailsAtShutdownIsToldAndTheLogOffStillRuns)
{
    StartFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    ASSERT_TRUE(f.start());
    SuperOptions->SetMadness(2);

    // The store's file now lies below a file: no value can be written.
    f.tmp.write(QStringLiteral("blockiert"), "x");
    Registry blocked(f.tmp.nativePath(QStringLiteral("blockiert/registry.reg")));
    // From here the settings go to the blocked store. The good one is put back before blocked goes
    // out of scope, so that no pointer to a dead object stays behind.
    Registry::setCurrentUser(&blocked);
    EndProgram();
    Registry::setCurrentUser(&f.registry());

    EXPECT_EQ(SuperOptions, nullptr);
    EXPECT_EQ(Music, nullptr);
    EXPECT_EQ(UserBase, nullptr);
    EXPECT_TRUE(f.tmp.exists(StartFixture::logFile(QStringLiteral("Bob"))))
        << "the log-off ran after the failed step";
    // Told once, in the report at the end, naming the store.
    ASSERT_EQ(f.ui.messages().size(), 1);
    EXPECT_EQ(f.ui.messages()[0].text,
              QStringLiteral(u"Beim Beenden ist nicht alles gespeichert worden:\r\rDie Datei %1 kann nicht "
                             u"geschrieben werden: Ein Teil des Pfades ist kein Ordner.")
                  .arg(blocked.filePath()));
}
