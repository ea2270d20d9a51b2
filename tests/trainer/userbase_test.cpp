/*
 * Drives TXUserBase through whole sessions (scan, log-in, answers, saves, log-off) against a
 * temporary program folder, a fixture registry, scripted dialogs and a clock that moves when a
 * test moves it. A typical test writes a user file as text, logs in, records results, advances the
 * clock and compares the inflated file, the log line and the messages shown. The user base lives
 * in the global UserBase, so makeUserBase ends the life of the one before and references to it.
 * Answers to password prompts and message boxes must be queued before the call that asks for them.
 * Durations in the expected texts come from clock.advance, which takes milliseconds, so a test
 * that leaves the clock alone expects unchanged learning times.
 */
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/passwordhash.h"
#include "platform/winpath.h"
#include "tests/support/small_disk.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/common/login.h"
#include "trainer/common/programsettings.h"

#include <QDir>
#include <QImage>

using namespace qor;
using namespace qor::test;

namespace {

// %1 takes the name as it was passed to LogIn, not as the user file spells it. Where a failed
// log-in shows this text along with others, the tests expect it last, or at the start of the
// message that also gives the reason.
const QString FailedLogIn = QStringLiteral(u"Persönliche Daten für %1 konnten nicht geöffnet werden!");

} // namespace

// Scanning goes by path, not content: files holding just "x" are listed. A name counts when its
// file is called name_F.qob with a capital F, at any depth tried here, so Eva is found two folders
// down although no folder bears her name. An empty name, a name ending in a dot and the reserved
// Anonym are left out.
TEST(UserBase, ScanUsersListsOnlyThisCoursesUserFiles)
{
    UserFixture f;
    // Each entry after the first two probes one rule: another course letter, a small f, an
    // unrelated file, the reserved name, a nested folder, no name before "_F", and a name ending
    // in a dot. Just Anna, Bob and Eva may remain.
    for (const char *file :
         {"Anna/Anna_F.qob", "Bob/Bob_F.qob", "Carl/Carl_E.qob", "Dora/Dora_f.qob", "Emil/readme.txt",
          "Anonym/Anonym_F.qob", "Gruppe/Klasse/Eva_F.qob", "x/_F.qob", "Punkt./Punkt._F.qob"})
        f.tmp.write(QStringLiteral("prog/Benutzer/") + QString::fromUtf8(file), "x");
    TXUserBase &users = f.makeUserBase();
    EXPECT_EQ(users.UserFolder, f.programDir() + QStringLiteral(u"Benutzer\\"));
    EXPECT_EQ(users.UserNames,
              (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Eva")}));

    // The folder from qor.ini is fixed when the user base is made.
    f.tmp.write(QStringLiteral("other/Zoe/Zoe_F.qob"), "x");
    // UserDir has to be set before makeUserBase, as the constructor takes the folder from it. From
    // here on the reference users is dangling, because makeUserBase deletes the object behind it.
    UserDir = f.otherDir();
    TXUserBase &other = f.makeUserBase();
    EXPECT_EQ(other.UserFolder, f.otherDir());
    EXPECT_EQ(other.UserNames, QStringList{QStringLiteral("Zoe")});
    // Clearing UserDir and scanning again must still find Zoe: ScanUsers reads the UserFolder kept
    // in the object and does not go back to the setting.
    UserDir.clear();
    other.ScanUsers();
    EXPECT_EQ(other.UserNames, QStringList{QStringLiteral("Zoe")});
}

// A log-in first tries the password passed in, then asks up to three times. An empty password that
// does not match leads straight to the first prompt without a notice, a typed one is announced as
// wrong before the next prompt. After the third wrong answer no further notice comes, just the
// message that the log-in failed.
TEST(UserBase, PasswordPrompts)
{
    struct Case
    {
        const char *name;
        // Also the single name each prompt must offer, locked against editing, and the name in the
        // failure message.
        QString logInAs;
        QString given;
        QStringList prompts; // "-" cancels
        bool loggedIn;
        int promptsShown;
        // "Das Passwort stimmt nicht!" before a prompt that follows a typed wrong password (an empty
        // given one was not asked for).
        int wrongNotices;
    };
    // Answers left over are deliberate: in "three wrong answers" and "cancel" the right password
    // is still queued, so asking once too often would log the user in and fail the case. Notices
    // follow from the typed passwords: "falsch" then "nein" gives 2, while an empty start with
    // "a", "b", "c" also gives 2, as the last answer has no prompt after it. The name is compared
    // with its case, so "anna" fails even with the right password, giving 3 notices for 3 prompts.
    const Case cases[] = {
        {"right at once", "Anna", "geheim", {}, true, 0, 0},
        {"right at the first prompt", "Anna", "", {"geheim"}, true, 1, 0},
        {"right at the second prompt", "Anna", "falsch", {"nein", "geheim"}, true, 2, 2},
        {"right at the third prompt", "Anna", "", {"a", "b", "geheim"}, true, 3, 2},
        {"three wrong answers", "Anna", "", {"a", "b", "c", "geheim"}, false, 3, 2},
        {"cancel", "Anna", "", {"-", "geheim"}, false, 1, 0},
        {"cancel after a wrong answer", "Anna", "", {"a", "-"}, false, 2, 1},
        {"the name in another case", "anna", "geheim", {"geheim", "geheim", "geheim"}, false, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        // The password stands here in plain text, as older files hold it. 01:00:00 becomes the
        // 3600 seconds checked below, and the one record makes Records.size() 1.
        f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:geheim|!01:00:00|<0chat|K|e|"));
        for (const QString &answer : c.prompts) {
            if (answer == QLatin1String("-"))
                f.userDialogs.answerPassword(std::nullopt);
            else
                f.userDialogs.answerPassword(answer);
        }
        TXUserBase &users = f.makeUserBase();
        users.LogIn(c.logInAs, c.given);

        EXPECT_EQ(users.IsLoggedIn(), c.loggedIn);
        ASSERT_EQ(f.userDialogs.passwordCalls.size(), c.promptsShown);
        for (const auto &call : f.userDialogs.passwordCalls) {
            EXPECT_EQ(call.caption, QStringLiteral("Passwort"));
            EXPECT_EQ(call.names, QStringList{c.logInAs});
            EXPECT_TRUE(call.nameLocked);
        }
        if (c.loggedIn) {
            EXPECT_EQ(users.UserName, QStringLiteral("Anna"));
            EXPECT_TRUE(passwordMatches(users.Credential, QStringLiteral("geheim")));
            EXPECT_EQ(users.LearningTime, 3600);
            EXPECT_EQ(users.Records.size(), 1);
        } else {
            // A failed log-in must leave nothing of the file in the object, or a later save could
            // write one user's data under another name.
            EXPECT_TRUE(users.UserName.isEmpty());
            EXPECT_TRUE(users.Credential.isEmpty());
            EXPECT_TRUE(users.Records.isEmpty());
        }
        // The whole list is compared, so the order counts too: first the notices, then the one
        // failure message.
        QStringList messages;
        for (int i = 0; i < c.wrongNotices; ++i)
            messages.append(QStringLiteral("Das Passwort stimmt nicht!"));
        if (!c.loggedIn)
            messages.append(FailedLogIn.arg(c.logInAs));
        EXPECT_EQ(f.ui.messageTexts(), messages);
    }
}

// Two log-ins that need no prompt: a user whose identity ends right after the colon, and a user
// file of no bytes. The second has no password to compare with, so the one given is taken as the
// user's password from then on.
TEST(UserBase, LogInWithoutPasswordAndWithAnEmptyFile)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:10:00|"));
    f.tmp.write(UserFixture::userFile(QStringLiteral("Neu")), QByteArray()); // created, never logged off
    TXUserBase &users = f.makeUserBase();

    users.LogIn(QStringLiteral("Bob"), QString());
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_TRUE(f.userDialogs.passwordCalls.isEmpty());

    // Logging in while Bob is still logged in makes LogIn log him off first, which writes his file
    // and his log line. The clock has not moved, hence his unchanged 00:10:00.
    users.LogIn(QStringLiteral("Neu"), QStringLiteral("pw"));
    EXPECT_EQ(users.UserName, QStringLiteral("Neu"));
    EXPECT_TRUE(passwordMatches(users.Credential, QStringLiteral("pw")));
    EXPECT_TRUE(users.Records.isEmpty());
    EXPECT_TRUE(f.userDialogs.passwordCalls.isEmpty());
    // Bob was logged off on the way: his learning time grew by nothing and his log has a line.
    EXPECT_EQ(f.readUser(QStringLiteral("Bob")), QStringLiteral("Bob:|!00:10:00|"));
    EXPECT_EQ(f.readLog(QStringLiteral("Bob")).count(QStringLiteral("\r\n")), 1);
}

// What a crash or kill leaves: the file written at log-in holds the password, and each saved round
// its records and the learning time up to then.
TEST(UserBase, TheUserFileIsOnDiskFromTheLogInAndAfterEachSave)
{
    // Both cases must end in the same file: a log-in that creates the file and one that finds it
    // empty each write the identity and a zero learning time at once.
    struct Case
    {
        const char *name;
        bool emptyFile; // created by an older run that never logged off
    };
    const Case cases[] = {{"a new user", false}, {"a user file of no bytes", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        if (c.emptyFile)
            f.tmp.write(UserFixture::userFile(QStringLiteral("Anna")), QByteArray());
        f.makeUserBase().LogIn(QStringLiteral("Anna"), QStringLiteral("geheim"));
        ASSERT_TRUE(UserBase->IsLoggedIn());
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")),
                  QStringLiteral("Anna:{geheim}|!00:00:00|"));

        // 3 points are stored as the letter D, counting from A for 0, and the mode e goes into the
        // field beside it. The key ">1chat" is built from the side (false gives ">"), the word
        // class 1 and the word.
        UserBase->RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
        f.clock.advance(600 * 1000);
        UserBase->SaveRecords();
        EXPECT_TRUE(UserBase->IsLoggedIn());
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")),
                  QStringLiteral("Anna:{geheim}|!00:10:00|>1chat|D|e|"));
        // SaveRecords writes the user file alone. The log is brought up to date by LogOff and by
        // saveLearningRecords.
        EXPECT_FALSE(f.tmp.exists(UserFixture::logFile(QStringLiteral("Anna")))) << "no log line yet";

        // The program ends without a log-off: the next start asks for the password and finds the
        // round.
        UserBase->RecordResult(QStringLiteral("chien"), false, 1, 3, u'e');
        f.userDialogs.answerPassword(std::nullopt);
        f.makeUserBase().LogIn(QStringLiteral("Anna"), QString());
        EXPECT_FALSE(UserBase->IsLoggedIn());
        EXPECT_EQ(f.userDialogs.passwordCalls.size(), 1);
        // The cancelled log-in has left its failure message. Without clearing it here the check
        // for an empty message list at the end of the loop would fail.
        f.ui.clear();
        UserBase->LogIn(QStringLiteral("Anna"), QStringLiteral("geheim"));
        ASSERT_TRUE(UserBase->IsLoggedIn());
        EXPECT_EQ(UserBase->Records,
                  (QList<TXUserVoc>{{QStringLiteral(">1chat"), QStringLiteral("D"), QStringLiteral("e")}}));

        // A log-off after saves counts the session once.
        f.clock.advance(300 * 1000);
        // The save in mid-session writes the time so far but must not make it the new starting
        // point while the session start stays the same. The file held 10 minutes and the session
        // lasts 5 + 5, so 00:20:00 is right; adding the first 5 minutes twice would give 00:25:00.
        UserBase->SaveRecords();
        f.clock.advance(300 * 1000);
        ASSERT_TRUE(UserBase->LogOff());
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")),
                  QStringLiteral("Anna:{geheim}|!00:20:00|>1chat|D|e|"));
        EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    }
}

// SaveRecords throws when the file cannot be written, while saveLearningRecords catches that and
// shows it as a message. Either way the user stays logged in with the records in memory, so a
// later save can still write them.
TEST(UserBase, ARoundThatCannotBeSavedIsToldAndKeptForTheLogOff)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    // Called before the log-in to show that it does nothing then: the message count further down
    // has room for just the one failure.
    saveLearningRecords();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    users.RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
    // A plain file with the folder's name makes any write below it fail. The folder must go first,
    // as both cannot bear the same name.
    QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna"))).removeRecursively();
    f.tmp.write(QStringLiteral("prog/Benutzer/Anna"), "a file where the folder belongs");

    EXPECT_THROW(users.SaveRecords(), FileError);
    saveLearningRecords();
    ASSERT_EQ(f.ui.messages().size(), 1);
    EXPECT_TRUE(f.ui.messages()[0].text.startsWith(
        QStringLiteral("Die Ergebnisse von Anna konnten nicht gespeichert werden!\r")))
        << f.ui.messages()[0].text.toStdString();
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_EQ(users.Records.size(), 1);

    // With the folder back, the same record is written without being recorded again. The message
    // count stays at 1, as a save that succeeds says nothing.
    QFile::remove(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna")));
    f.tmp.makeFolder(QStringLiteral("prog/Benutzer/Anna"));
    saveLearningRecords();
    EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("pw")),
              QStringLiteral("Anna:{pw}|!00:00:00|>1chat|D|e|"));
    EXPECT_EQ(f.ui.messages().size(), 1);

    // Nobody logged in, or no user base: nothing to save.
    ASSERT_TRUE(users.LogOff());
    // The file is removed so that its absence at the end proves something: a save that wrote in
    // spite of the log-off, or without a user base, would bring it back.
    QFile::remove(f.tmp.nativePath(UserFixture::userFile(QStringLiteral("Anna"))));
    saveLearningRecords();
    delete UserBase;
    UserBase = nullptr;
    saveLearningRecords();
    EXPECT_FALSE(f.tmp.exists(UserFixture::userFile(QStringLiteral("Anna"))));
    EXPECT_EQ(f.ui.messages().size(), 1);
}

// A session without answers or elapsed time must hand the user's data back as it read them. What
// may change is the form: a plain password becomes a hash, a missing learning time is added as
// zero, and a 12-hour time is rewritten, 2:30:00 PM as 14:30:00. Hours run past 24 instead of
// wrapping, so 26:00:05 stays as it is.
TEST(UserBase, AFileLoggedInAndOffKeepsItsBytes)
{
    struct Case
    {
        const char *name;
        QString stored;  // "|" stands for NUL; nothing: a file of no bytes
        QString written; // "{pw}": the hash of "pw"
    };
    const Case cases[] = {
        {"records, code page 1252 and over a day",
         QStringLiteral(u"Anna:pw|!26:00:05|>1maison|K2|vm|<3chat|ZZA|eem|<0für|€|e|"),
         QStringLiteral(u"Anna:{pw}|!26:00:05|>1maison|K2|vm|<3chat|ZZA|eem|<0für|€|e|")},
        {"an old file without learning time", QStringLiteral("Anna:pw|<0a|B|e|"),
         QStringLiteral("Anna:{pw}|!00:00:00|<0a|B|e|")},
        {"an old file from a 12-hour clock", QStringLiteral("Anna:pw|!2:30:00 PM|"),
         QStringLiteral("Anna:{pw}|!14:30:00|")},
        {"a file of no bytes", QString(), QStringLiteral("Anna:{pw}|!00:00:00|")},
        {"an empty stream", QStringLiteral(""), QStringLiteral("Anna:{pw}|!00:00:00|")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        // The null string and the empty one are different cases here. QString() is null and leaves
        // a file of no bytes, while QStringLiteral("") is empty but not null and goes through
        // writeUser, giving a valid zlib stream with nothing in it.
        if (c.stored.isNull())
            f.tmp.write(UserFixture::userFile(QStringLiteral("Anna")), QByteArray());
        else
            f.writeUser(QStringLiteral("Anna"), c.stored);
        TXUserBase &users = f.makeUserBase();
        users.LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
        ASSERT_TRUE(users.IsLoggedIn());
        ASSERT_TRUE(users.LogOff());

        const QByteArray stored = f.tmp.read(UserFixture::userFile(QStringLiteral("Anna")));
        EXPECT_EQ(stored.left(2), QByteArray("\x78\x01")) << "a zlib stream at level 1";
        // Inflating and deflating again at level 1 must give the same bytes, which pins the
        // compression of the whole stream and not just its two header bytes.
        EXPECT_EQ(stored, zlib::deflate(zlib::inflate(stored), 1));
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("pw")), c.written);
        EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    }
}

// What the file keeps of a password is a salted hash, the name still first; a user without a
// password keeps "name:" and logs in without a prompt.
TEST(UserBase, PasswordsAreStoredAsSaltedHashes)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    // Reads the first NUL-terminated field, the name and credential, straight from disk. readUser
    // would not do here, since it replaces the hash by a readable mark and these checks need the
    // hash itself.
    const auto identity = [&f](const QString &name) {
        return fromCp1252(zlib::inflate(f.tmp.read(UserFixture::userFile(name))).split('\0').first());
    };
    users.LogIn(QStringLiteral(u"Jürgen"), QStringLiteral("neu123"));
    ASSERT_TRUE(users.IsLoggedIn());
    const QString written = identity(QStringLiteral(u"Jürgen"));
    EXPECT_TRUE(written.startsWith(QStringLiteral(u"Jürgen:$argon2id$v=19$"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("neu123")));
    ASSERT_TRUE(users.LogOff());
    // Hashing anew would draw another salt and change the text, so equality shows that LogOff
    // writes the credential it already holds.
    EXPECT_EQ(identity(QStringLiteral(u"Jürgen")), written) << "the log-off keeps the hash";

    // The same password of another user: another salt, another hash.
    users.LogIn(QStringLiteral("Bea"), QStringLiteral("neu123"), true);
    ASSERT_TRUE(users.LogOff());
    // The two offsets skip the names and their colons, "Bea:" with 4 characters and "Jürgen:" with
    // 7, so that the bare hashes are compared and the differing names cannot make the check pass.
    EXPECT_NE(identity(QStringLiteral("Bea")).mid(4), written.mid(7));

    users.LogIn(QStringLiteral("Carla"), QString(), true);
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(identity(QStringLiteral("Carla")), QStringLiteral("Carla:"));
    users.LogIn(QStringLiteral("Carla"), QString());
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_TRUE(users.LogOff());

    // The right password logs in; neither a wrong one nor the hash read from the file does.
    users.LogIn(QStringLiteral(u"Jürgen"), QStringLiteral("neu123"));
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_TRUE(users.LogOff());
    // Typing the stored hash must fail although it equals the text in the file: once the
    // credential is a hash, it is verified as one and not compared as plain text. The second
    // answer differs from the password in one capital letter, and the third cancels.
    f.userDialogs.answerPassword(written.mid(7));
    f.userDialogs.answerPassword(QStringLiteral("Neu123"));
    f.userDialogs.answerPassword(std::nullopt);
    users.LogIn(QStringLiteral(u"Jürgen"), QString());
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_EQ(f.userDialogs.passwordCalls.size(), 3);
    ASSERT_FALSE(f.ui.messageTexts().isEmpty());
    EXPECT_EQ(f.ui.messageTexts().last(), FailedLogIn.arg(QStringLiteral(u"Jürgen")));
}

// A file of an older version holds the password itself; it still logs in, and the log-in writes it
// hashed at once. So does a hash of a lower cost than the program's now.
TEST(UserBase, AnOlderIdentityIsHashedAtTheLogIn)
{
    struct Case
    {
        const char *name;
        QString stored; // "{geheim}": a hash of "geheim" at the cost the test main sets
        QString given;
        QStringList prompts;
        password::Cost cost; // of the program at the log-in
        bool failingDisk;    // the file cannot be written at the log-in
    };
    // The hash for the third case is made before the dearer cost is set, which is what makes it
    // out of date at the log-in.
    const password::Cost cheap{1, 8 * 1024}, dearer{2, 16 * 1024};
    const Case cases[] = {
        {"plain, given",
         QStringLiteral("Anna:geheim|!01:00:00|<0chat|K|e|"),
         QStringLiteral("geheim"),
         {},
         cheap,
         false},
        {"plain, at a prompt",
         QStringLiteral("Anna:geheim|!01:00:00|<0chat|K|e|"),
         QString(),
         {QStringLiteral("falsch"), QStringLiteral("geheim")},
         cheap,
         false},
        {"a hash of a lower cost",
         QStringLiteral("Anna:{geheim}|!01:00:00|<0chat|K|e|"),
         QStringLiteral("geheim"),
         {},
         dearer,
         false},
        {"plain, on a disk that fails",
         QStringLiteral("Anna:geheim|!01:00:00|<0chat|K|e|"),
         QStringLiteral("geheim"),
         {},
         cheap,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        QString stored = c.stored;
        // Has an effect only in the case whose text contains "{geheim}"; the plain ones pass
        // through unchanged. It must come before setCost, or the hash would already have the cost
        // the log-in asks for.
        stored.replace(QStringLiteral("{geheim}"), password::hash(QStringLiteral("geheim")));
        f.writeUser(QStringLiteral("Anna"), stored);
        // Kept as raw bytes, since the failing case must prove that the file was not touched at
        // all, not merely that its text still reads the same.
        const QByteArray before = f.tmp.read(UserFixture::userFile(QStringLiteral("Anna")));
        for (const QString &answer : c.prompts)
            f.userDialogs.answerPassword(answer);
        password::setCost(c.cost);
        TXUserBase &users = f.makeUserBase();
        {
            // The fault lasts for this block alone and so covers just the write inside LogIn. Were
            // it still in force later, the SaveRecords that has to put things right would fail
            // too.
            std::optional<ScopedWriteFault> fault;
            if (c.failingDisk)
                fault.emplace(files::WriteStep::Write, ENOSPC);
            users.LogIn(QStringLiteral("Anna"), c.given);
        }
        ASSERT_TRUE(users.IsLoggedIn());
        EXPECT_EQ(users.Records.size(), 1);
        EXPECT_EQ(users.LearningTime, 3600);
        if (c.failingDisk) {
            // Nothing is told at the log-in; the file stays readable and the next save hashes it.
            EXPECT_EQ(f.tmp.read(UserFixture::userFile(QStringLiteral("Anna"))), before);
            EXPECT_EQ(f.ui.messageTexts(), QStringList{});
            users.SaveRecords();
        }
        const QString hashed = QStringLiteral("Anna:{geheim}|!01:00:00|<0chat|K|e|");
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")), hashed);
        // Checks the hash against the cost now set. In the dearer case this is what tells a new
        // hash from the old one, as both verify the same password and look alike in readUser.
        EXPECT_FALSE(password::needsRehash(users.Credential));
        ASSERT_TRUE(users.LogOff());
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")),
                  QStringLiteral("Anna:{geheim}|!01:00:00|<0chat|K|e|"));
        // The round trip closes here: the hash written in place of the old credential must itself
        // accept the password.
        users.LogIn(QStringLiteral("Anna"), QStringLiteral("geheim"));
        EXPECT_TRUE(users.IsLoggedIn());
        // The cost outlives the fixture, so it is put back for the next case and for the tests
        // that follow.
        password::setCost(cheap);
    }

    // A wrong password leaves the older file as it was.
    UserFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:geheim|!01:00:00|"));
    const QByteArray before = f.tmp.read(UserFixture::userFile(QStringLiteral("Anna")));
    // The password passed in is already wrong, so a prompt follows, and the cancel ends the
    // log-in. The identity may be hashed only after a match; the bytes are compared to show that
    // nothing was written.
    f.userDialogs.answerPassword(std::nullopt);
    f.makeUserBase().LogIn(QStringLiteral("Anna"), QStringLiteral("falsch"));
    EXPECT_FALSE(UserBase->IsLoggedIn());
    EXPECT_EQ(f.tmp.read(UserFixture::userFile(QStringLiteral("Anna"))), before);
}

// The user file is code page 1252, so a new password with a character outside it could not be kept
// as typed and is refused. Ł and ź have no byte there, whereas ó and € have one.
TEST(UserBase, ANewUsersPasswordMustSurviveTheUserFile)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral(u"Łódź"));
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_EQ(
        f.ui.messageTexts(),
        QStringList{QStringLiteral(u"Das Passwort enthält Zeichen, die nicht gespeichert werden können!")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
    // The refusal comes before anything is created, so not even the folder for users exists
    // afterwards.
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer")));

    f.ui.clear();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral(u"Lódz€"));
    EXPECT_TRUE(users.IsLoggedIn()) << "every character of this password has its byte";
    ASSERT_TRUE(users.LogOff());
    // The second log-in has to match what was written by the first. That it needs no prompt shows
    // that ó and € are treated alike when the password is set and when it is checked.
    users.LogIn(QStringLiteral("Anna"), QStringLiteral(u"Lódz€"));
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    EXPECT_TRUE(f.userDialogs.passwordCalls.isEmpty());
}

// Whatever cannot be inflated or parsed ends the log-in with one message that joins the general
// text and the reason. The file must keep its bytes, because overwriting it with an empty session
// would destroy data that might still be recovered.
TEST(UserBase, ADamagedUserFileIsRefusedAndLeftAlone)
{
    struct Case
    {
        const char *name;
        QByteArray stored;
        const char *reason;
    };
    // The lengths 16 and 15 are given because the texts contain NULs, at the first of which a
    // plain C string would end. The third case has a sound stream and identity and fails only at
    // the learning time, so the log-in must still be undone that late; its reason quotes the text
    // it could not read.
    const Case cases[] = {
        {"not a zlib stream", QByteArray("Anna:\0!00:00:00\0", 16), "ist beschädigt"},
        {"cut short", zlib::deflate(QByteArray(5000, 'x')).left(20), "ist beschädigt"},
        {"unreadable learning time", zlib::deflate(QByteArray("Anna:\0!gestern\0", 15)), "gestern"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        f.tmp.write(UserFixture::userFile(QStringLiteral("Anna")), c.stored);
        TXUserBase &users = f.makeUserBase();
        users.LogIn(QStringLiteral("Anna"), QString());
        EXPECT_FALSE(users.IsLoggedIn());
        ASSERT_EQ(f.ui.messages().size(), 1);
        const QString message = f.ui.messages()[0].text;
        EXPECT_TRUE(message.startsWith(FailedLogIn.arg(QStringLiteral("Anna")))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        // With nobody logged in LogOff returns false and writes neither the user file nor a log
        // line, which the two checks after it confirm.
        EXPECT_FALSE(users.LogOff());
        EXPECT_EQ(f.tmp.read(UserFixture::userFile(QStringLiteral("Anna"))), c.stored);
        EXPECT_FALSE(f.tmp.exists(UserFixture::logFile(QStringLiteral("Anna"))));
    }
}

// The first user of an empty folder is created without asking. Once others are known, a new name
// could be a typing error, so a question comes first, and No leaves no trace on disk and brings no
// failure message.
TEST(UserBase, NewUsersAreCreatedAfterTheQuestionWhenOthersExist)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Erste"), QStringLiteral("eins"));
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    EXPECT_EQ(f.readUser(QStringLiteral("Erste"), QStringLiteral("eins")),
              QStringLiteral("Erste:{eins}|!00:00:00|"));
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(f.readUser(QStringLiteral("Erste"), QStringLiteral("eins")),
              QStringLiteral("Erste:{eins}|!00:00:00|"));

    // Puts Erste, whose file now exists, into UserNames, so that the next log-in meets a list that
    // is not empty.
    users.ScanUsers();
    f.ui.answerMessage(IDNO);
    users.LogIn(QStringLiteral("Zweite"), QString());
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Zweite")));
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Neuen Benutzer Zweite anlegen?")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_YESNO | MB_ICONQUESTION);

    f.ui.clear();
    f.ui.answerMessage(IDYES);
    users.LogIn(QStringLiteral("Zweite"), QString());
    EXPECT_TRUE(users.IsLoggedIn());
    // Checked while the user is still logged in: the file is made by the log-in, not by the
    // log-off.
    EXPECT_TRUE(f.tmp.exists(UserFixture::userFile(QStringLiteral("Zweite"))));
}

// Two messages come in a fixed order, first the file that could not be made and then the general
// failure. The path is given as path::display shows it.
TEST(UserBase, AUserFileThatCannotBeCreatedIsTold)
{
    UserFixture f;
    f.tmp.write(QStringLiteral("prog/Benutzer/Anna"), "a file where the folder belongs");
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());
    EXPECT_FALSE(users.IsLoggedIn());
    const QString file = path::display(f.programDir() + QStringLiteral(u"Benutzer\\Anna\\Anna_F.qob"));
    EXPECT_EQ(f.ui.messageTexts(),
              (QStringList{QStringLiteral("Die Datei %1 konnte nicht erzeugt werden!").arg(file),
                           FailedLogIn.arg(QStringLiteral("Anna"))}));
}

// A name becomes a folder and a file name, so it must be one that Windows keeps as written: it
// drops dots and spaces at the end, and ":" or "\\" would change the meaning of the path. Inside a
// name a dot is fine, as in Anna.Lena. The reserved name is refused in any case, ANONYM included,
// but just as a whole, so Anonyma passes.
TEST(UserBase, NamesNobodyCouldUseAreRefusedOnLogIn)
{
    struct Case
    {
        QString name;
        const char *message; // empty: accepted
    };
    const Case cases[] = {
        {QStringLiteral("."), "Punkt"},
        {QStringLiteral(".."), "Punkt"},
        {QStringLiteral("Anna."), "Punkt"},
        {QStringLiteral("Anna "), "Leerzeichen"},
        {QStringLiteral("Anonym"), "reserviert"},
        {QStringLiteral("ANONYM"), "reserviert"},
        {QStringLiteral("a:b"), "folgenden Zeichen"},
        {QStringLiteral("a\\b"), "folgenden Zeichen"},
        {QStringLiteral("a\tb"), "unzulässige Zeichen"},
        {QStringLiteral(u"Łukasz"), "unzulässige Zeichen"},
        {QString(), "erforderlich"},
        {QStringLiteral(u"Jürgen-Sébastien"), ""},
        {QStringLiteral("Anna.Lena"), ""},
        {QStringLiteral("Anonyma"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        UserFixture f;
        TXUserBase &users = f.makeUserBase();
        users.LogIn(c.name, QString());
        const bool accepted = *c.message == 0;
        EXPECT_EQ(users.IsLoggedIn(), accepted);
        // LogIn and userNameError must agree on every name, so that a dialog asking the function
        // first cannot accept a name the log-in then refuses.
        EXPECT_EQ(userNameError(c.name).isEmpty(), accepted);
        if (!accepted) {
            ASSERT_EQ(f.ui.messages().size(), 1);
            EXPECT_TRUE(f.ui.messages()[0].text.contains(QString::fromUtf8(c.message)));
            // isEmpty also holds when the folder was never made, so this covers both outcomes;
            // what matters is that no user folder was created.
            EXPECT_TRUE(QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer"))).isEmpty());
        }
    }
}

// Three kinds of character are forbidden: those listed in ForbiddenNameChars, control characters
// such as \x01, and those without a byte in code page 1252. Accents, Œ and € do have one and pass.
// An empty string contains nothing forbidden; that a name is required is checked by userNameError
// instead.
TEST(UserBase, HasForbiddenChars)
{
    EXPECT_EQ(ForbiddenNameChars, QStringLiteral("/\\*:<>|?\""));
    // Each character is placed in the middle of a word, so a check of the first or last character
    // alone would not be enough.
    for (QChar ch : ForbiddenNameChars)
        EXPECT_TRUE(HasForbiddenChars(QStringLiteral("ab") + ch + QStringLiteral("c"))) << ch.toLatin1();
    EXPECT_TRUE(HasForbiddenChars(QStringLiteral("a\x01")));
    EXPECT_TRUE(HasForbiddenChars(QStringLiteral(u"日本")));
    EXPECT_FALSE(HasForbiddenChars(QStringLiteral(u"Renée Œuvre-€")));
    EXPECT_FALSE(HasForbiddenChars(QString()));
}

// Follows one session with all modes into the user file, the log and the registry. New results go
// to the front of a record: chat gets Z (25) and then A (0), which reads AZ. The record read from
// the file grows the same way, from K (10) to 2K after -15, a sum of -5.
TEST(UserBase, LogOffWritesTheUserFileAndOneLogLine)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:geheim|!23:00:00|<0le|K|e|"));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("geheim"));
    ASSERT_TRUE(users.IsLoggedIn());
    EXPECT_EQ(UserRegistryKey(), QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anna"));

    users.RecordResult(QStringLiteral("chat"), false, 1, 25, u'e');
    users.RecordResult(QStringLiteral("chat"), false, 1, 0, u'm');
    users.RecordResult(QStringLiteral("le"), true, 0, -15, u'v');
    users.RecordResult(QStringLiteral("pomme"), true, 1, 5, u'f');
    // The mode x is kept in the record, where pomme ends with the modes xf, but it has no column
    // in the log.
    users.RecordResult(QStringLiteral("pomme"), true, 1, 5, u'x');
    // 7290 seconds are 2:01:30, which added to the stored 23:00:00 makes 25:01:30.
    // LearningTimeText counts the running session as well and drops the seconds.
    f.clock.advance((2 * 3600 + 90) * 1000);
    EXPECT_EQ(users.LearningTimeText(), QStringLiteral("25 Stunden 1 Minute"));

    EXPECT_TRUE(users.LogOff());
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_TRUE(users.Records.isEmpty());
    // Over a day in all, and nothing lost of it.
    EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("geheim")),
              QStringLiteral("Anna:{geheim}|!25:01:30|>1chat|AZ|me|<0le|2K|ve|<1pomme|FF|xf|"));
    // Records: chat 25 (relative 78), le -5 (-18), pomme 10 (38).
    EXPECT_EQ(f.readLog(QStringLiteral("Anna")),
              QStringLiteral(
                  "15.01.2026 10:00:00 02:01:30 Eintippen:\t1\tMult. Ch.:\t1\tLas Vegas:\t1\tFree Fall:\t1\t"
                  "Performance Insgesamt: abs: 10% rel: 32% 3 verschiedene Vokabeln\r\n"));
    EXPECT_TRUE(f.registry().keyExists(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anna")));

    // A second log-off writes nothing.
    EXPECT_FALSE(users.LogOff());
    EXPECT_EQ(f.readLog(QStringLiteral("Anna")).count(QStringLiteral("\r\n")), 1);

    // The next session appends its own line.
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("geheim"));
    // 25:01:30 in seconds, read back from the file. Hours beyond a day survive the reading as well
    // as the writing.
    EXPECT_EQ(users.LearningTime, 25 * 3600 + 90);
    f.clock.advance(60 * 1000);
    EXPECT_TRUE(users.LogOff());
    EXPECT_EQ(f.readLog(QStringLiteral("Anna")).count(QStringLiteral("\r\n")), 2);
}

// The length is taken from full dates and times. From the times of day alone, 23:30 to 00:45 would
// come out negative instead of 1:15. The log line bears the date and time of the start, not those
// of the end.
TEST(UserBase, ASessionAcrossMidnightCountsItsLength)
{
    UserFixture f;
    f.clock.setNow(QDateTime(QDate(2026, 1, 15), QTime(23, 30)));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Nachteule"), QString());
    f.clock.setNow(QDateTime(QDate(2026, 1, 16), QTime(0, 45)));
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(f.readUser(QStringLiteral("Nachteule")), QStringLiteral("Nachteule:|!01:15:00|"));
    EXPECT_TRUE(
        f.readLog(QStringLiteral("Nachteule")).startsWith(QStringLiteral("15.01.2026 23:30:00 01:15:00 ")));
}

// LogOff returns false when nobody is logged in, but the trainer's build still stores its window
// values, under the key of the reserved name. The return value therefore tells whether a user was
// logged off, not whether anything was written.
TEST(UserBase, AnonymousLogOffWritesOnlyTheWindowValues)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    EXPECT_FALSE(users.LogOff());
    EXPECT_TRUE(f.registry().keyExists(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym")));
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer")));

    // The editor's build writes no window values at all.
    UserFixture g;
    // Deletes the user base made through f, so users must not be touched after this point. Both
    // fixtures share the one global, and g, destroyed first, sets it to null before f's destructor
    // deletes it again, which then does nothing.
    TXUserBase &editor = g.makeUserBase(TXUserBase::Build::Editor);
    EXPECT_FALSE(editor.LogOff());
    EXPECT_FALSE(g.registry().keyExists(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym")));
}

// The editor's build keeps records and learning time like the trainer's but leaves out what
// belongs to a training session: it neither reads the user's values from the registry nor writes a
// log.
TEST(UserBase, TheEditorBuildWritesTheUserFileWithoutLogLine)
{
    UserFixture f;
    f.tmp.write(QStringLiteral("other/eigene/x.wav"), "x");
    // The value is set before the log-in so that the empty OwnWaveDir below means it was not read,
    // rather than that there was nothing to read.
    f.registry().writeString(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anna"),
                             QStringLiteral("Eigene Waves"), f.otherDir() + QStringLiteral(u"eigene\\x.wav"));
    TXUserBase &users = f.makeUserBase(TXUserBase::Build::Editor);
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    EXPECT_TRUE(OwnWaveDir.isEmpty());
    users.RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
    f.clock.advance(61 * 1000);
    EXPECT_TRUE(users.LogOff());
    EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("pw")),
              QStringLiteral("Anna:{pw}|!00:01:01|>1chat|D|e|"));
    EXPECT_FALSE(f.tmp.exists(UserFixture::logFile(QStringLiteral("Anna"))));
}

// The counterpart with the same registry value: the trainer's build takes it up at the log-in. It
// names a wave file, and OwnWaveDir becomes the folder part with its closing backslash.
TEST(UserBase, TheTrainerReadsTheUsersValuesAtLogIn)
{
    UserFixture f;
    f.tmp.write(QStringLiteral("other/eigene/x.wav"), "x");
    f.registry().writeString(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anna"),
                             QStringLiteral("Eigene Waves"), f.otherDir() + QStringLiteral(u"eigene\\x.wav"));
    TXUserBase &users = f.makeUserBase();
    // Until somebody logs in the key ends in the reserved name, so values read or written before
    // that do not land under a user's key.
    EXPECT_EQ(UserRegistryKey(), QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym"));
    users.LogIn(QStringLiteral("Anna"), QString());
    EXPECT_EQ(UserRegistryKey(), QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anna"));
    EXPECT_EQ(OwnWaveDir, f.otherDir() + QStringLiteral(u"eigene\\"));
}

// A log-off is all or nothing as far as the user file goes: if writing fails, the exception
// reaches the caller and the session goes on with its records, so nothing learned is lost.
TEST(UserBase, AUserFileThatCannotBeWrittenKeepsTheUserLoggedIn)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    users.RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
    f.clock.advance(3600 * 1000);

    // The folder has gone and a file stands in its place.
    QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna"))).removeRecursively();
    f.tmp.write(QStringLiteral("prog/Benutzer/Anna"), "x");
    EXPECT_THROW(users.LogOff(), FileError);
    EXPECT_TRUE(users.IsLoggedIn());
    EXPECT_EQ(users.Records.size(), 1);
    // The session's hour must not have been added to LearningTime by the failed attempt. Otherwise
    // the second log-off would add it again and write 02:00:00 in place of 01:00:00.
    EXPECT_EQ(users.LearningTime, 0);

    // Once it can be written again the session counts once.
    QFile::remove(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna")));
    f.tmp.makeFolder(QStringLiteral("prog/Benutzer/Anna"));
    EXPECT_TRUE(users.LogOff());
    EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("pw")),
              QStringLiteral("Anna:{pw}|!01:00:00|>1chat|D|e|"));
}

// The user file is written before the log, and the user is logged off by the time the log fails.
// The exception therefore means something different from one for the user file: the data are
// stored, and repeating the log-off would find nobody logged in.
TEST(UserBase, ALogThatCannotBeAppendedIsToldAfterTheLogOff)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    f.tmp.makeFolder(UserFixture::logFile(QStringLiteral("Anna"))); // a folder where the log belongs
    EXPECT_THROW(users.LogOff(), FileError);
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_EQ(f.readUser(QStringLiteral("Anna"), QStringLiteral("pw")),
              QStringLiteral("Anna:{pw}|!00:00:00|"));
}

// Changing users goes ahead even if the first one cannot be saved. The unsaved records are then
// dropped, because kept in Records they would be written into the next user's file.
TEST(UserBase, AFailedLogOffKeepsItsRecordsOutOfTheNextUsersFile)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());
    users.RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
    QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna"))).removeRecursively();
    f.tmp.write(QStringLiteral("prog/Benutzer/Anna"), "x");

    // Answers are taken in the order they were queued: OK for the message that the first user
    // could not be saved, then Yes for creating the second.
    f.ui.answerMessage(IDOK);
    f.ui.answerMessage(IDYES);
    users.LogIn(QStringLiteral("Bob"), QString());
    ASSERT_GE(f.ui.messageTexts().size(), 1);
    EXPECT_TRUE(f.ui.messageTexts()[0].startsWith(QStringLiteral("Anna konnte nicht gespeichert werden!")));
    EXPECT_EQ(users.UserName, QStringLiteral("Bob"));
    EXPECT_TRUE(users.Records.isEmpty());
    ASSERT_TRUE(users.LogOff());
    EXPECT_EQ(f.readUser(QStringLiteral("Bob")), QStringLiteral("Bob:|!00:00:00|"));
}

// Covers the rules for a record: the order of new ones, the five results kept, how a word is
// matched, and what is counted. The arguments are the word, whether it is German, the word class,
// the points and the mode.
TEST(UserBase, RecordResult)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.RecordResult(QStringLiteral("chat"), false, 1, 5, u'e');
    EXPECT_TRUE(users.Records.isEmpty()) << "nothing is recorded while nobody is logged in";

    users.LogIn(QStringLiteral("Anna"), QString());
    users.RecordResult(QStringLiteral("a"), true, 0, 1, u'e');
    users.RecordResult(QStringLiteral("b"), false, 0, 1, u'm');
    users.RecordResult(QStringLiteral("c"), true, 0, 1, u'e');
    users.RecordResult(QStringLiteral("d"), false, 0, 1, u'm');
    // An empty word is ignored: no key appears for it, and the count of m further down is 3, not
    // 4.
    users.RecordResult(QString(), false, 0, 1, u'm');
    QStringList keys;
    for (const TXUserVoc &r : users.Records)
        keys.append(r.Key);
    // German entries at the back, foreign ones at the front.
    EXPECT_EQ(keys, (QStringList{">0d", ">0b", "<0a", "<0c"}));

    // Six results keep the five newest; the case of the word and blanks around it do not matter.
    for (int points = 0; points < 6; ++points)
        users.RecordResult(points % 2 ? QStringLiteral(" Chat ") : QStringLiteral("chat"), false, 1, points,
                           QChar(u"emvfex"[points]));
    const int index = users.FindRecord(QStringLiteral("CHAT"), false, 1);
    ASSERT_GE(index, 0);
    EXPECT_EQ(users.Records[index].Key, QStringLiteral(">1chat"));
    EXPECT_EQ(users.Records[index].Scores, QStringLiteral("FEDCB"));
    EXPECT_EQ(users.Records[index].Modes, QStringLiteral("xefvm"));
    // The score of a word is the sum of the results still kept, 15 here. A word without a record
    // scores 0, where FindRecord returns -1.
    EXPECT_EQ(users.WordScore(QStringLiteral("chat"), false, 1), 5 + 4 + 3 + 2 + 1);
    // The other side and another word class are other records.
    EXPECT_EQ(users.FindRecord(QStringLiteral("chat"), true, 1), -1);
    EXPECT_EQ(users.FindRecord(QStringLiteral("chat"), false, 2), -1);
    EXPECT_EQ(users.WordScore(QStringLiteral("chien"), false, 1), 0);
    // Accents still count.
    users.RecordResult(QStringLiteral("été"), false, 0, 2, u'e');
    EXPECT_EQ(users.FindRecord(QStringLiteral("ete"), false, 0), -1);
    EXPECT_GE(users.FindRecord(QStringLiteral("ÉTÉ"), false, 0), 0);

    // Counts go by answers given, not by what the records still hold. The 5 are a, c, two for chat
    // and été; the first of chat's two has already fallen out of its record. The mode x is not
    // counted, though the record keeps it.
    EXPECT_EQ(users.AnswerCount(u'e'), 5);
    EXPECT_EQ(users.AnswerCount(u'm'), 3);
    EXPECT_EQ(users.AnswerCount(u'v'), 1);
    EXPECT_EQ(users.AnswerCount(u'f'), 1);
    EXPECT_EQ(users.AnswerCount(u'x'), 0);

    // The course data ask through their interface.
    EXPECT_EQ(currentUser(), &users);
    EXPECT_TRUE(isLoggedIn());
    EXPECT_EQ(currentUser()->WordScore(QStringLiteral("Chat"), false, 1), 15);
}

// Checks the figures and single pixels of the chart, first without records, where nothing may be
// divided by their number, and then with one record on each side.
TEST(UserBase, StatisticsAndHistogramsOfTheLoggedInUser)
{
    UserFixture f;
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());
    users.ComputeStatistics();
    EXPECT_EQ(users.Statistics.pe, 0);
    // At 42 pixels wide each bar takes 2 columns, so bin 13 fills columns 26 and 27. The blue fill
    // shows that the drawing covers the background itself.
    QImage picture(42, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    users.DrawHistogram(picture, 0);
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0)) << "no records: the empty chart, no bar";
    EXPECT_EQ(picture.pixel(41, 19), qRgb(0x33, 0x33, 0x33));

    users.RecordResult(QStringLiteral("chat"), false, 1, 25, u'e');
    users.RecordResult(QStringLiteral("chien"), true, 1, -30, u'm');
    users.ComputeStatistics();
    // Integer division cuts toward zero, so -5 / 2 gives -2, not -3.
    EXPECT_EQ(users.Statistics.perfa, (25 - 30) / 2);
    EXPECT_EQ(users.Statistics.pe, 50);
    // One of two records is half, so the white bar takes the lower 10 of 20 rows, 10 to 19. Row 9
    // above it and column 28 beside it must show the background.
    users.DrawHistogram(picture, 3); // ">" records: chat in bin 13, half of all records
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(26, 19), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(27, 10), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(26, 9), qRgb(0x33, 0x33, 0x33));
    EXPECT_EQ(picture.pixel(28, 19), qRgb(0x33, 0x33, 0x33));
    // A deep copy is needed, since a plain QImage assignment shares the pixels until one side
    // changes. Chart number 4 must leave the picture exactly as it was.
    QImage untouched = picture.copy();
    users.DrawHistogram(picture, 4);
    EXPECT_EQ(picture, untouched);
}

// A delete does not clear the pointer it is given, so a null UserBase here means that the
// destructor resets the global. It also withdraws the object from currentUser, where a stale
// pointer would otherwise be used by the course data.
TEST(UserBase, FreeingItUninstallsItFromTheCourseData)
{
    UserFixture f;
    f.makeUserBase();
    EXPECT_NE(currentUser(), nullptr);
    delete UserBase;
    EXPECT_EQ(UserBase, nullptr);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_FALSE(isLoggedIn());
}

// saveLearningRecords writes the session's log line after each round, replacing the one from the
// round before, so the log stays at one line per session however it ends. Lines of earlier
// sessions must stay as they are.
TEST(UserBase, EachSavedRoundKeepsTheSessionsOneLogLineUpToDate)
{
    UserFixture f;
    f.makeUserBase().LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    ASSERT_TRUE(UserBase->IsLoggedIn());
    const QString head = QStringLiteral("15.01.2026 10:00:00 ");
    // Builds the start of a log line up to the Free Fall count. The performance figures after it
    // are left out, which is why the checks use startsWith.
    const auto line = [&head](const char *duration, int typed, int choice) {
        return head + QLatin1String(duration) +
               QStringLiteral(" Eintippen:\t%1\tMult. Ch.:\t%2\tLas Vegas:\t0\tFree Fall:\t0\t")
                   .arg(typed)
                   .arg(choice);
    };
    struct Round
    {
        const char *name;
        QChar mode;
        int seconds;
        QString expected;
    };
    // Seconds are those of the round, but the expected durations add up: 600 and then 300 more
    // give 00:15:00. The start time in the line stays at 10:00:00 through both.
    const Round rounds[] = {
        {"the first round appends the line", u'e', 600, line("00:10:00", 1, 0)},
        {"the next one replaces it", u'm', 300, line("00:15:00", 1, 1)},
    };
    for (const Round &r : rounds) {
        SCOPED_TRACE(r.name);
        UserBase->RecordResult(QStringLiteral("chat"), false, 1, 3, r.mode);
        f.clock.advance(r.seconds * 1000);
        saveLearningRecords();
        const QString log = f.readLog(QStringLiteral("Anna"));
        EXPECT_EQ(log.count(QStringLiteral("\r\n")), 1);
        EXPECT_TRUE(log.startsWith(r.expected)) << log.toStdString();
    }

    // Killed here, the program leaves the session in the log; a log-off puts its final line there.
    f.clock.advance(60 * 1000);
    ASSERT_TRUE(UserBase->LogOff());
    QString log = f.readLog(QStringLiteral("Anna"));
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(log.startsWith(line("00:16:00", 1, 1))) << log.toStdString();

    // The next session's lines come after it and leave it alone.
    UserBase->LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    // Two saves in the new session add one line between them, 2 in all: the first appends and the
    // second replaces that line, not the one before it.
    saveLearningRecords();
    saveLearningRecords();
    log = f.readLog(QStringLiteral("Anna"));
    EXPECT_EQ(log.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(log.startsWith(line("00:16:00", 1, 1))) << log.toStdString();
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());

    // A log that cannot be written is told after the round; the user file is saved all the same.
    ASSERT_TRUE(UserBase->LogOff());
    // The log is removed and a folder put in its place once the user is logged in, so that the log
    // alone fails. The user file beside it can still be written.
    QFile::remove(f.tmp.nativePath(UserFixture::logFile(QStringLiteral("Anna"))));
    UserBase->LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    f.tmp.makeFolder(UserFixture::logFile(QStringLiteral("Anna")));
    UserBase->RecordResult(QStringLiteral("chien"), false, 1, 3, u'e');
    saveLearningRecords();
    ASSERT_EQ(f.ui.messageTexts().size(), 1);
    EXPECT_TRUE(f.ui.messageTexts()[0].startsWith(
        QStringLiteral("Die Datei %1 kann nicht geschrieben werden: ")
            .arg(f.tmp.nativePath(UserFixture::logFile(QStringLiteral("Anna"))))))
        << f.ui.messageTexts()[0].toStdString();
    // Read without the password, the identity would show as "{?}", so the check looks for the new
    // word instead of comparing the whole text.
    EXPECT_TRUE(f.readUser(QStringLiteral("Anna")).contains(QStringLiteral("chien")));
}
