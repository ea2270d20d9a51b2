/*
 * Checks how the training settings are loaded from an ini file, changed through setters, marked as
 * modified and written back, alone and inside a running program. A test builds a fixture first,
 * because it supplies the folder the settings read from and save to, and then compares the
 * object's fields or the bytes of the file. The later tests go through the library object, user
 * log-in and log-off, and program start and end, which trigger loading and saving by themselves.
 * The file in use depends on who is logged in: prefs.ini for nobody, otherwise one in the user's
 * folder.
 */
#include "platform/files.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/voceinstellungen.h"

#include <QDir>
#include <QFile>

using namespace qor;
using namespace qor::test;

namespace {

const QString Section = QStringLiteral("*qor");

// The file a settings object of a fixture reads and writes while nobody is logged in.
QString prefsFile()
{
    // Relative to the fixture's temporary folder; "prog" is the program folder there, so this is
    // the same file that FileName() gives as programDir() plus prefs.ini.
    return QStringLiteral("prog/prefs.ini");
}

// Puts the section header before the body and stores the text as the settings read it: CRLF line
// ends and code page 1252. The body is passed with plain \n, since an \r already in it would be
// doubled.
void writePrefs(const SettingsFixture &f, const QString &body)
{
    QString text = QStringLiteral("[*qor]\n") + body;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    f.tmp.write(prefsFile(), toCp1252(text));
}

// Every field that is stored, as one line, so that a failing row shows all of them.
QString fields(const TVocEinstellungen &s)
{
    // One digit for each level, level 0 first. The ini keys count from 1, so NichtZuSchwer1=1 and
    // NichtZuSchwer3=1 with the others 0 give 10100.
    QString difficulty;
    for (bool allowed : s.NichtZuSchwer)
        difficulty += allowed ? u'1' : u'0';
    // Each arg() fills the lowest placeholder still left, so the calls below must stay in the
    // order of the numbers. ProRunde is left out because it is not stored.
    return QStringLiteral("Selection=%1 Richtung=%2 Sprache=%3 Modus=%4 MC=%5 Kontext=%6 Wortarten=%7 "
                          "NichtZuSchwer=%8 Scores=%9..%10")
        .arg(s.Selection)
        .arg(int(s.Richtung))
        .arg(int(s.Sprache))
        .arg(int(s.Modus))
        .arg(s.MultipleChoice)
        .arg(int(s.Kontext))
        .arg(s.Wortarten)
        .arg(difficulty)
        .arg(s.MinScore)
        .arg(s.MaxScore);
}

// What Load() gives for keys that are missing or unreadable. 16777215 is 0xFFFFFF, the lowest 24
// word class bits set; 11111 allows all five difficulty levels.
const QString Defaults =
    QStringLiteral(u"Selection=Grundwortschatz\\ Richtung=2 Sprache=2 Modus=0 MC=50 Kontext=1 "
                   u"Wortarten=16777215 NichtZuSchwer=11111 Scores=-100..75");

} // namespace

TEST(TrainingSettings, ANewObjectIsEmptyUntilLoaded)
{
    // No fixture is needed here: nothing is loaded, and an unmodified object is not saved when it
    // is freed. The upper score bound already starts at 75, while the other fields are zero or
    // empty.
    TVocEinstellungen s;
    EXPECT_FALSE(s.Modified);
    EXPECT_TRUE(s.NotLoaded);
    EXPECT_EQ(fields(s), QStringLiteral("Selection= Richtung=0 Sprache=0 Modus=0 MC=0 Kontext=0 Wortarten=0 "
                                        "NichtZuSchwer=00000 Scores=0..75"));
    EXPECT_EQ(s.ProRunde, 0);
}

TEST(TrainingSettings, LoadReadsEachKeyWithItsDefault)
{
    struct Case
    {
        const char *name;
        // The null pointer and the empty string are different cases: the first leaves prefs.ini
        // out altogether, the second writes a file with only the section header.
        const char *ini; // body of section *qor; nullptr: no file
        QString expected;
    };
    const Case cases[] = {
        {"a fresh installation without prefs.ini", nullptr, Defaults},
        {"an empty section", "", Defaults},
        {"every key stored",
         "Modus=3\nSelection=Stadt\\\nRichtung=zurück\nSprache=F-D\nKontext=0\nWortarten=5\n"
         "Multiple "
         "Choice/Eintippen=20\nNichtZuSchwer1=1\nNichtZuSchwer2=0\nNichtZuSchwer3=1\nNichtZuSchwer4=0\n"
         "NichtZuSchwer5=0\nMaxScore=40\nMinScore=-20\n",
         u"Selection=Stadt\\ Richtung=1 Sprache=1 Modus=3 MC=20 Kontext=0 Wortarten=5 NichtZuSchwer=10100 "
         u"Scores=-20..40"_qs},
        {"forward and German first sides", "Richtung=vor\nSprache=D-F\n",
         u"Selection=Grundwortschatz\\ Richtung=0 Sprache=0 Modus=0 MC=50 Kontext=1 Wortarten=16777215 "
         u"NichtZuSchwer=11111 Scores=-100..75"_qs},
        // Only the stored words count; anything else is the random order and both languages.
        {"Vorwärts is no direction", "Richtung=Vorwärts\nSprache=Französisch\n", Defaults},
        {"words in another case", "Richtung=VOR\nSprache=d-f\n", Defaults},
        {"numbers that are no numbers", "Modus=drei\nMaxScore=viel\nKontext=ja\n", Defaults},
        // Values are taken as they are; the byte fields keep their low byte.
        {"values out of range", "Modus=300\nMultiple Choice/Eintippen=500\nMinScore=-1000\n",
         u"Selection=Grundwortschatz\\ Richtung=2 Sprache=2 Modus=44 MC=500 Kontext=1 Wortarten=16777215 "
         u"NichtZuSchwer=11111 Scores=-1000..75"_qs},
        // The learner's own list is stored as an empty selection and comes back as one.
        {"the own selection", "Selection=\n",
         u"Selection= Richtung=2 Sprache=2 Modus=0 MC=50 Kontext=1 Wortarten=16777215 NichtZuSchwer=11111 "
         u"Scores=-100..75"_qs},
    };
    // Every row gets its own folder and object, so no file or value carries over from the row
    // before. In the out-of-range row Modus=300 becomes 300 - 256 = 44, while the share of 500 and
    // the bound of -1000 stay whole.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        if (c.ini)
            writePrefs(f, QString::fromUtf8(c.ini));
        TVocEinstellungen s;
        // 9 differs from the initial 0 and so sets Modified. That makes the check after Load()
        // meaningful: both the value and the mark must be gone.
        s.SetModus(9); // changed before the load, which forgets it
        s.Load();
        EXPECT_EQ(fields(s), c.expected);
        EXPECT_FALSE(s.NotLoaded);
        EXPECT_FALSE(s.Modified);
    }
}

TEST(TrainingSettings, LoadPassesTheSelectionToTheLibraryOnce)
{
    SettingsFixture f;
    writePrefs(f, QStringLiteral(u"Selection=Stadt\\\n"));
    TVocEinstellungen s;
    QStringList loaded;
    // Stands in for the loader of the training rounds: it records each name it is asked for, and
    // its result must turn up in LibraryCount.
    s.LoadSelection = [&](const QString &name) {
        loaded.append(name);
        return 3;
    };
    s.Load();
    s.Load(); // the same selection again: the libraries stay
    EXPECT_EQ(loaded, QStringList{u"Stadt\\"_qs});
    EXPECT_EQ(s.LibraryCount, 3);

    // The own list is read again each time, since the selection file may have changed.
    s.SetSelection(QString());
    s.SetSelection(QString());
    EXPECT_EQ(loaded, (QStringList{u"Stadt\\"_qs, QString(), QString()}));
    EXPECT_TRUE(s.Modified);

    // Without the training rounds' loader nothing is loaded.
    TVocEinstellungen bare;
    bare.SetSelection(QStringLiteral(u"Familie\\"));
    EXPECT_EQ(bare.LibraryCount, 0);
    EXPECT_EQ(bare.Selection, QStringLiteral(u"Familie\\"));
}

TEST(TrainingSettings, SaveWritesEveryKeyInOrder)
{
    SettingsFixture f;
    TVocEinstellungen s;
    s.Load();
    // The object keeps 130, but the file gets 130 & 0x7F = 2.
    s.SetModus(130); // stored masked
    s.SetRichtung(0);
    s.SetSprache(1);
    s.SetKontext(false);
    // Clears bit 3, worth 8: 16777215 - 8 = 16777207 in the file.
    s.SetWortart(3, false);
    s.SetMultipleChoice(70);
    // Level 4 is the last one, stored under the key NichtZuSchwer5.
    s.SetNichtZuSchwer(4, false);
    s.SetMaxScore(100);
    s.SetMinScore(-50);
    s.SetProRunde(25); // memory only
    ASSERT_TRUE(s.Save());
    EXPECT_FALSE(s.Modified);
    // Compares the whole file byte for byte, so the order of the keys, the CRLF ends and the words
    // for direction and language are all fixed here. No file existed before, so every line comes
    // from Save().
    EXPECT_EQ(
        f.tmp.read(prefsFile()),
        toCp1252(u"[*qor]\r\nModus=2\r\nSelection=Grundwortschatz\\\r\nRichtung=vor\r\nSprache=F-D\r\n"
                 u"Kontext=0\r\nWortarten=16777207\r\nMultiple Choice/Eintippen=70\r\nNichtZuSchwer1=1\r\n"
                 u"NichtZuSchwer2=1\r\nNichtZuSchwer3=1\r\nNichtZuSchwer4=1\r\nNichtZuSchwer5=0\r\n"
                 u"MaxScore=100\r\nMinScore=-50\r\n"));

    TVocEinstellungen back;
    back.Load();
    // The one stored field that differs after the round trip is the mode: s still holds the
    // unmasked 130 in memory, whereas the file gave back 2.
    EXPECT_EQ(fields(back), fields(s).replace(QStringLiteral("Modus=130"), QStringLiteral("Modus=2")));
    EXPECT_EQ(back.ProRunde, 0);
}

TEST(TrainingSettings, SettersMarkOnlyChanges)
{
    struct Case
    {
        const char *name;
        std::function<void(TVocEinstellungen &)> change;
        bool modified;
    };
    const Case cases[] = {
        {"the same direction", [](TVocEinstellungen &s) { s.SetRichtung(2); }, false},
        {"another direction", [](TVocEinstellungen &s) { s.SetRichtung(1); }, true},
        {"the same language", [](TVocEinstellungen &s) { s.SetSprache(2); }, false},
        {"another mode", [](TVocEinstellungen &s) { s.SetModus(7); }, true},
        {"words per round", [](TVocEinstellungen &s) { s.SetProRunde(10); }, true},
        {"the same bounds", [](TVocEinstellungen &s) { s.SetMaxScore(75), s.SetMinScore(-100); }, false},
        {"another lower bound", [](TVocEinstellungen &s) { s.SetMinScore(0); }, true},
        {"the same share", [](TVocEinstellungen &s) { s.SetMultipleChoice(50); }, false},
        {"cloze tasks off", [](TVocEinstellungen &s) { s.SetKontext(false); }, true},
        {"a level already allowed", [](TVocEinstellungen &s) { s.SetNichtZuSchwer(0, true); }, false},
        {"a level taken away", [](TVocEinstellungen &s) { s.SetNichtZuSchwer(2, false); }, true},
        {"a level past 4", [](TVocEinstellungen &s) { s.SetNichtZuSchwer(5, false); }, false},
        {"a word class already allowed", [](TVocEinstellungen &s) { s.SetWortart(1, true); }, false},
        // A word class alone is a change too: otherwise it would be lost at the next log-off.
        {"a word class taken away", [](TVocEinstellungen &s) { s.SetWortart(1, false); }, true},
        {"the same selection", [](TVocEinstellungen &s) { s.SetSelection(u"Grundwortschatz\\"_qs); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        TVocEinstellungen s;
        // Without a file this sets the defaults, which the rows call "the same". On an object that
        // was not loaded, SetRichtung(2) would change 0 to 2 and count as a modification.
        s.Load();
        c.change(s);
        EXPECT_EQ(s.Modified, c.modified);
    }
}

TEST(TrainingSettings, WordClassesAndDifficultyLevels)
{
    SettingsFixture f; // the changed settings are saved when freed, into its program folder
    TVocEinstellungen s;
    s.SetWortart(2, true);
    s.SetWortart(34, true); // modulo 32: bit 2 again
    s.SetWortart(31, true);
    // Bits 31 and 2 are set. Bit 31 is the sign bit of the int, so the number is negative, and the
    // expected value needs the cast.
    EXPECT_EQ(s.GetWortarten(), int(0x80000004));
    EXPECT_TRUE(s.HasWortart(2));
    // 66 modulo 32 is 2, so this asks for the same bit as above.
    EXPECT_TRUE(s.HasWortart(66));
    EXPECT_FALSE(s.HasWortart(3));
    s.SetWortart(2, false);
    EXPECT_FALSE(s.HasWortart(34));

    s.SetNichtZuSchwer(1, true);
    EXPECT_TRUE(s.GetNichtZuSchwer(1));
    EXPECT_FALSE(s.GetNichtZuSchwer(0));
    EXPECT_TRUE(s.GetNichtZuSchwer(5)) << "a level the table does not have is allowed";
    EXPECT_TRUE(s.GetNichtZuSchwer(-1));
}

TEST(TrainingSettings, TheFileFollowsWhoIsLoggedIn)
{
    UserFixture f;
    TVocEinstellungen s;
    // Checked before makeUserBase(), because the path must also work while no user base exists.
    EXPECT_EQ(TVocEinstellungen::FileName(), f.programDir() + QStringLiteral("prefs.ini")) << "no user base";

    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
    ASSERT_TRUE(UserBase->IsLoggedIn());
    EXPECT_EQ(TVocEinstellungen::FileName(), f.programDir() + QStringLiteral(u"Benutzer\\Bob\\qor_F.ini"));
    s.Load();
    s.SetModus(4);
    ASSERT_TRUE(s.Save());
    // The path above is built with backslashes, yet the file has to arrive in the nested folder
    // that the fixture addresses with slashes.
    EXPECT_TRUE(
        f.tmp.read(QStringLiteral("prog/Benutzer/Bob/qor_F.ini")).startsWith("[*qor]\r\nModus=4\r\n"));
    EXPECT_FALSE(f.tmp.exists(prefsFile()));
}

TEST(TrainingSettings, ASaveThatCannotBeWrittenIsToldAndKeepsTheSettingsMarked)
{
    struct Case
    {
        const char *name;
        std::function<void(UserFixture &)> arrange;
        const char *file;  // that stays unwritten
        const char *named; // in the message
    };
    const Case cases[] = {
        // A file where the user's folder would go.
        {"the user's folder cannot be created",
         [](UserFixture &f) {
             f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
             f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
             // Done after the log-in, so that Bob stays logged in and the settings still point
             // into his folder, while a plain file now takes that folder's name.
             QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Bob"))).removeRecursively();
             f.tmp.write(QStringLiteral("prog/Benutzer/Bob"), "a file, not a folder");
         },
         "prog/Benutzer/Bob/qor_F.ini", "prog/Benutzer/Bob"},
        {"prefs.ini is read-only",
         [](UserFixture &f) {
             f.tmp.write(prefsFile(), "[*qor]\r\n");
             // Set last, because the fixture has to write the file itself first.
             files::setReadOnly(f.programDir() + QStringLiteral("prefs.ini"), true);
         },
         "prog/prefs.ini", "prog/prefs.ini"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        c.arrange(f);
        // In the first row this file cannot exist; the comparison after Save() then holds only if
        // reading it still gives the same result.
        const QByteArray before = f.tmp.read(QString::fromUtf8(c.file));
        TVocEinstellungen s;
        s.SetModus(5);
        EXPECT_FALSE(s.Save());
        // The mark must survive the failure, so that a later save tries again. The object does so
        // when it is freed at the end of the row, after the messages have been counted.
        EXPECT_TRUE(s.Modified);
        EXPECT_EQ(f.tmp.read(QString::fromUtf8(c.file)), before);
        // The change is lost unless saved later: told, naming what could not be written.
        ASSERT_EQ(f.ui.messages().size(), 1);
        const QString told = f.ui.messages()[0].text;
        EXPECT_TRUE(
            told.startsWith(QStringLiteral("Die Trainingseinstellungen konnten nicht gespeichert werden")));
        EXPECT_TRUE(told.contains(f.tmp.nativePath(QString::fromUtf8(c.named)))) << told.toStdString();
    }
}

TEST(TrainingSettings, ModeNames)
{
    struct Case
    {
        const char *name;
        QString text;
        int index;
    };
    const Case cases[] = {
        {"the first name", "abfragen", 0}, {"vegas in capitals", "VEGAS", 7},
        {"the last name", "b3", 9},        {"a name not in the table", "turbo", 0},
        {"an empty name", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lookup ignores case. An unknown or empty name gives 0, the same index as "abfragen",
        // so the result alone does not tell whether a name was found.
        EXPECT_EQ(ModusIndex(c.text), c.index);
    }
    EXPECT_EQ(ModusName(3), QStringLiteral("techno"));
    EXPECT_EQ(ModusName(130), QStringLiteral("abgedreht")) << "masked with 0x7F";
    // 44 is below 128 and so unchanged by the mask, but the last name has index 9. Such a mode can
    // come from a file, as Modus=300 loads as 44.
    EXPECT_EQ(ModusName(44), QString()) << "past the table";
}

TEST(TrainingSettings, TheLibraryOwnsThemAndSavesThemWhenFreed)
{
    SettingsFixture f;
    {
        TTrainerBibliothek library;
        Bibliothek = &library;
        ASSERT_EQ(trainingSettings(), library.Einstellungen.get());
        library.Einstellungen->Load();
        library.Einstellungen->SetRichtung(1);
        // Cleared while the library still exists, so the global pointer does not outlive it.
        // Freeing the library at the closing brace then writes the changed direction.
        Bibliothek = nullptr;
    }
    EXPECT_EQ(trainingSettings(), nullptr);
    EXPECT_TRUE(f.tmp.read(prefsFile()).contains(toCp1252(u"Richtung=zurück\r\n")));

    // Unchanged settings are not written.
    QFile::remove(f.tmp.nativePath(prefsFile()));
    {
        TTrainerBibliothek library;
        library.Einstellungen->Load();
    }
    EXPECT_FALSE(f.tmp.exists(prefsFile()));
}

TEST(TrainingSettings, LogInLoadsAndLogOffSavesTheUsersSettings)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    f.writeUser(QStringLiteral("Eva"), QStringLiteral("Eva:|!01:00:00|"));
    // Holds a single key on purpose: a save would write all the keys, so the byte comparison at
    // the end notices even one that changes no value.
    f.tmp.write(QStringLiteral("prog/Benutzer/Eva/qor_F.ini"), "[*qor]\r\nModus=6\r\n");
    TTrainerBibliothek library;
    TXUserBase &users = f.makeUserBase();

    users.LogIn(QStringLiteral("Bob"), QString());
    // Bob has no settings file yet, so his log-in gives the default mode and still counts as
    // loaded.
    EXPECT_EQ(library.Einstellungen->Modus, 0);
    EXPECT_FALSE(library.Einstellungen->NotLoaded);
    library.Einstellungen->SetModus(8);

    // Changing the user saves Bob's settings into his file before Eva's are loaded.
    users.LogIn(QStringLiteral("Eva"), QString());
    EXPECT_TRUE(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/qor_F.ini")).contains("Modus=8\r\n"));
    EXPECT_EQ(library.Einstellungen->Modus, 6);
    EXPECT_FALSE(library.Einstellungen->Modified);

    // Eva changes nothing: her file stays as it was.
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(f.tmp.read(QStringLiteral("prog/Benutzer/Eva/qor_F.ini")), QByteArray("[*qor]\r\nModus=6\r\n"));
    EXPECT_FALSE(f.tmp.exists(prefsFile()));
}

TEST(TrainingSettings, StartUpAndShutdownWithoutLogIn)
{
    UserFixture f;
    f.installCourse();
    // Written before the start, since the settings are loaded while the program starts. Mode 2
    // differs from the default 0 and so proves that the file was read.
    writePrefs(f, QStringLiteral("Modus=2\n"));
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    ASSERT_FALSE(UserBase->IsLoggedIn());
    TVocEinstellungen *settings = trainingSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->NotLoaded) << "loaded from prefs.ini after the log-in";
    EXPECT_EQ(settings->Modus, 2);

    // Changed while nobody is logged in: the library's end saves them to prefs.ini.
    settings->SetMultipleChoice(80);
    // Frees the library together with its settings, so the settings pointer must not be used after
    // this; the result is checked in the file.
    EndProgram();
    EXPECT_EQ(Bibliothek, nullptr);
    EXPECT_TRUE(f.tmp.read(prefsFile()).contains("Multiple Choice/Eintippen=80\r\n"));
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

TEST(TrainingSettings, StartUpWithALogInLoadsAndShutdownSavesTheUsersFile)
{
    UserFixture f;
    f.installCourse();
    // The two files hold different modes, 2 here and 5 for Bob, so the value after the start tells
    // which one was loaded.
    writePrefs(f, QStringLiteral("Modus=2\n"));
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    f.tmp.write(QStringLiteral("prog/Benutzer/Bob/qor_F.ini"), "[*qor]\r\nModus=5\r\n");
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    ASSERT_TRUE(UserBase->IsLoggedIn());
    EXPECT_EQ(trainingSettings()->Modus, 5) << "the user's file, not prefs.ini";

    trainingSettings()->SetSprache(0);
    EndProgram();
    EXPECT_TRUE(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/qor_F.ini")).contains("Sprache=D-F\r\n"));
    // The exact comparison also rules out a rewrite with the same mode, because a save would add
    // the other keys.
    EXPECT_EQ(f.tmp.read(prefsFile()), toCp1252(u"[*qor]\r\nModus=2\r\n")) << "prefs.ini untouched";
}
