// The menu "Benutzer" over a started installation with one learner: the menu follows the log-in,
// resets drop the oldest answers, and deleting a user says what stayed.
#include "coursedata/bibliothek.h"
#include "editor/usercommands.h"
#include "platform/winpath.h"
#include "tests/editor/editor_fixture.h"
#include "trainer/common/userbase.h"

#include <QList>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// Stands in for the menu, the status text and the reset dialog. A test sets answer and confirm
// beforehand and reads the other fields afterwards.
class FakeUserView : public UserCommandsView
{
public:
    void SetUserActions(bool LoggedIn, const QString &Status) override
    {
        loggedIn = LoggedIn;
        status = Status;
    }
    void RepaintScores() override { ++repaints; }
    bool AskScoreReset(const QString &UserName, ScoreResetChoice &Choice) override
    {
        asked = UserName;
        // Filled in even when confirm is false, so the command has to go by the return value.
        Choice = answer;
        return confirm;
    }
    void ProcessPendingMessages() override {}

    bool loggedIn = false;
    QString status;
    int repaints = 0;
    QString asked;
    ScoreResetChoice answer;
    bool confirm = true;
};

// A minimal entry, for example "chat" with the meaning "chat-de".
TVokabel word(const QString &text)
{
    TVokabel v;
    v.Vokabel = text;
    v.Bedeutung[0] = text + QStringLiteral("-de");
    return v;
}

// Bob is logged in with records of "chat" (25, 10, 0: newest first), "chien" (-15) and "loup" (5),
// all French nouns; the library holds the words named.
struct LoggedInEditor : EditorFixture
{
    explicit LoggedInEditor(const QStringList &words)
    {
        installCourse();
        // A user file without records: two strings, each ended by a NUL, packed with deflate. It
        // is written before start(), so the user is on disk during start-up.
        QByteArray file("Bob:");
        // The NULs are appended one by one, because a QByteArray built from a C string stops at
        // the first NUL.
        file.append('\0');
        file.append("!01:00:00");
        file.append('\0');
        tmp.write(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"), zlib::deflate(file));
        // EXPECT and not ASSERT, since the fatal macros of GoogleTest return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(start());
        UserBase->LogIn(QStringLiteral("Bob"), QString());
        EXPECT_TRUE(UserBase->IsLoggedIn()) << ui.messageTexts().join(u'\n').toStdString();
        // One character per answer, the newest first, in both strings: the score is the
        // character's code minus that of "A", so Z is 25, K is 10, F is 5 and "2" (50 - 65) is
        // -15. The second string holds the mode of the same answer, so both must keep equal
        // lengths.
        UserBase->Records = {{QStringLiteral(">0chat"), QStringLiteral("ZKA"), QStringLiteral("emf")},
                             {QStringLiteral(">0chien"), QStringLiteral("2"), QStringLiteral("e")},
                             {QStringLiteral(">0loup"), QStringLiteral("F"), QStringLiteral("m")}};
        Bibliothek->Items.clear();
        for (const QString &w : words)
            Bibliothek->Items.append(word(w));
        // The empty entry that ends the library's list; code walking over the words has to skip
        // it.
        Bibliothek->Items.append(TVokabel());
        // Comes after the records are set, so that the entries start with matching scores, such as
        // 35 for "chat".
        Bibliothek->UpdateScores();
        commands = std::make_unique<UserCommands>(*Bibliothek, view);
        // Tests count messages from the command they run, not from start-up.
        ui.clear();
    }
    // Looks on the French side only and does not check the index found, so the key must be one of
    // the three words set above.
    const TXUserVoc &record(const char *key) const
    {
        return UserBase->Records[UserBase->FindRecord(QString::fromLatin1(key), false, 0)];
    }

    FakeUserView view;
    // Declared after the view it refers to, so it is destroyed first.
    std::unique_ptr<UserCommands> commands; // once start-up made the library
};

} // namespace

// A reset cuts characters off the end of both strings. From "ZKA" one answer leaves 25 + 10 = 35
// and two leave 25; a count beyond the length empties the record, and zero changes nothing.
TEST(UserCommands, AResetDropsTheOldestAnswers)
{
    struct Case
    {
        int count;
        QString scores;
        QString modes;
        int score;
    } cases[] = {
        {1, "ZK", "em", 35}, {2, "Z", "e", 25}, {3, "", "", 0}, {5, "", "", 0}, {0, "ZKA", "emf", 35}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        LoggedInEditor f({});
        // The return value is the word's score after the reset.
        EXPECT_EQ(UserBase->ResetWord(QStringLiteral("chat"), false, 0, c.count), c.score);
        EXPECT_EQ(f.record("chat").Scores, c.scores);
        EXPECT_EQ(f.record("chat").Modes, c.modes);
        EXPECT_EQ(UserBase->ResetWord(QStringLiteral("chat"), true, 0, c.count), 0)
            << "the German side has none";
    }
}

TEST(UserCommands, ResetsOfTheLibraryAndOfEveryRecord)
{
    struct Case
    {
        const char *name;
        QStringList library;
        // In the order the cases fill it: the library's words only, the number of answers to drop,
        // positive records only.
        ScoreResetChoice choice;
        QString chat, chien, loup; // the records' scores afterwards
    } cases[] = {
        // Two entries of one word share their record: it loses one answer, not two.
        {"a doubled word once", {"chat", "chat"}, {true, 1, false}, "ZK", "2", "F"},
        {"only the library's words", {"chat", "chien"}, {true, 5, false}, "", "", "F"},
        {"only positive in the library", {"chat", "chien"}, {true, 5, true}, "", "2", "F"},
        {"every record", {"chat"}, {false, 5, false}, "", "", ""},
        {"every positive record", {"chat"}, {false, 2, true}, "Z", "2", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoggedInEditor f(c.library);
        f.view.answer = c.choice;
        // The whole choice comes from the view's dialog. In the last case "chat" (35) loses two
        // answers and keeps "Z", "loup" (5) loses its only one, and "chien" (-15) is passed over.
        f.commands->ScoreResetAllX();
        EXPECT_EQ(f.view.asked, QStringLiteral("Bob")) << "the dialog's caption";
        EXPECT_EQ(f.record("chat").Scores, c.chat);
        EXPECT_EQ(f.record("chien").Scores, c.chien);
        EXPECT_EQ(f.record("loup").Scores, c.loup);
        // Entries carry their own copy of the score, which has to follow the records after each
        // kind of reset. The empty last entry has no word to look up.
        for (const TVokabel &v : Bibliothek->Items) {
            if (!v.Vokabel.isEmpty()) {
                EXPECT_EQ(v.Score, UserBase->WordScore(v.Vokabel, false, 0)) << v.Vokabel.toStdString();
            }
        }
        EXPECT_GE(f.view.repaints, 1);
    }
    LoggedInEditor f({"chat"});
    f.view.confirm = false;
    f.commands->ScoreResetAllX();
    EXPECT_EQ(f.record("chat").Scores, QStringLiteral("ZKA")) << "cancelled";
    // confirm is still false here, so this command does not depend on the dialog's answer.
    f.commands->ScoreResetX();
    EXPECT_EQ(f.record("chat").Scores, QString()) << "the current entry loses every answer";
    EXPECT_EQ(Bibliothek->Items[0].Score, 0);
}

TEST(UserCommands, TheMenuAndTheScoresFollowTheLogIn)
{
    LoggedInEditor f({"chat"});
    f.commands->UpdateUserActions();
    EXPECT_TRUE(f.view.loggedIn);
    EXPECT_EQ(f.view.status, QStringLiteral("Bob"));
    EXPECT_EQ(Bibliothek->Items[0].Score, 35);

    f.commands->UserLogoffExecute();
    EXPECT_FALSE(f.view.loggedIn);
    EXPECT_EQ(f.view.status, QStringLiteral("(nicht angemeldet)"));
    // The records existed only in memory until now, so finding "chat" in the unpacked file proves
    // that it was written.
    EXPECT_TRUE(zlib::inflate(f.tmp.read(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob"))).contains("chat"))
        << "the log-off wrote the user file";

    // Zeroed by hand, so the 35 below can only come from a new calculation at log-in.
    Bibliothek->Items[0].Score = 0;
    f.commands->LogonX();
    EXPECT_TRUE(f.view.loggedIn) << f.ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(Bibliothek->Items[0].Score, 35) << "the scores are back";
}

TEST(UserCommands, DeletingAUserSaysWhatStayed)
{
    struct Case
    {
        const char *name;
        int answer;
        bool strayFile;
        bool folderGone;
        // A part of the second message; the comparison looks for it anywhere in the text.
        QString message;
    } cases[] = {
        {"cancelled", IDCANCEL, false, false, {}},
        {"deleted", IDOK, false, true, QStringLiteral(u"Benutzer \"Bob\" wurde gelöscht.")},
        {"a file of another program in the folder", IDOK, true, false,
         QStringLiteral(u"konnte nicht gelöscht werden!")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoggedInEditor f({"chat"});
        // The log lies beside the user file and must go with it, also when the folder itself has
        // to stay.
        f.tmp.write(QStringLiteral("prog/Benutzer/Bob/Bob_F_LOG.txt"), "log");
        // A file the deletion does not own: it must neither be removed nor keep the user's own
        // files from being deleted.
        if (c.strayFile)
            f.tmp.write(QStringLiteral("prog/Benutzer/Bob/notizen.txt"), "x");
        f.ui.answerMessage(c.answer);
        f.commands->UserKillX();
        ASSERT_GE(f.ui.messages().size(), 1);
        EXPECT_EQ(f.ui.messages()[0].text, QStringLiteral(u"Benutzer \"Bob\" wirklich löschen?"));
        EXPECT_EQ(f.ui.messages()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
        // Only a confirmed deletion ends the log-in, and it does so even if the folder stays
        // behind.
        EXPECT_EQ(f.view.loggedIn, c.answer == IDCANCEL);
        EXPECT_EQ(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob")), !c.folderGone);
        if (c.answer == IDCANCEL) {
            EXPECT_EQ(f.ui.messages().size(), 1);
            EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob")));
            continue;
        }
        // From here on both confirmed cases agree: the user's files are gone, and only the closing
        // message and the folder differ.
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob/Bob_F.qob")));
        EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Bob/Bob_F_LOG.txt")));
        ASSERT_EQ(f.ui.messages().size(), 2);
        EXPECT_TRUE(f.ui.messages()[1].text.contains(c.message)) << f.ui.messages()[1].text.toStdString();
        EXPECT_EQ(f.ui.messages()[1].flags, c.strayFile ? MB_ICONSTOP : MB_ICONINFORMATION);
        if (c.strayFile) {
            EXPECT_TRUE(f.ui.messages()[1].text.contains(QStringLiteral("Bob\"")))
                << "names the folder that stayed";
        }
        EXPECT_TRUE(UserBase->UserNames.isEmpty()) << "the list of users follows";
        EXPECT_TRUE(UserBase->Records.isEmpty());
    }
}
