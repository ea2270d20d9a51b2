/*
 * Exercises the whole way of a learner into and out of the program: log-in at the start, creating
 * and choosing users, changing the password, the dialogs themselves, and the wizard with its
 * pages. In the tests on top of UserFixture, answers for dialogs and message boxes are queued
 * first, then the code under test runs, and the recorded calls, messages and user files are
 * compared. The dialog and wizard tests work on the real widgets instead. The log-in state sits in
 * the global UserBase, which makeUserBase or startProgramFrom has to set up before anything reads
 * it.
 */
#include "engine/colorbutton.h"
#include "engine/pagewidgets.h"
#include "engine/xpage.h"
#include "platform/winpath.h"
#include "tests/trainer/user_fixture.h"
#include "trainer/common/login.h"
#include "trainer/common/logindialogs.h"
#include "trainer/common/loginwizard.h"
#include "trainer/startup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

namespace {

const QString FailedLogIn = QStringLiteral(u"Persönliche Daten für %1 konnten nicht geöffnet werden!");

// The texts come in the order in which findChildren walks the dialog, so a comparison with a fixed
// list also pins the order in which the labels were created.
QStringList labelsOf(const QDialog &dialog)
{
    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace

// With no user on the disk there is nobody to choose from, so LogInUser goes straight to the
// wizard. Its answer is enough to create the user, log in and write the user file, without any
// message.
TEST(LogInUser, NoUserRunsTheWizard)
{
    UserFixture f;
    f.makeUserBase();
    f.userDialogs.answerWizard(LogInAnswer{QStringLiteral("Anna"), QStringLiteral("pw")});
    LogInUser();
    EXPECT_EQ(f.userDialogs.wizardCalls, 1);
    EXPECT_EQ(UserBase->UserName, QStringLiteral("Anna"));
    EXPECT_TRUE(passwordMatches(UserBase->Credential, QStringLiteral("pw")));
    EXPECT_TRUE(f.tmp.exists(UserFixture::userFile(QStringLiteral("Anna"))));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());

    // Going on without log-in.
    UserFixture g;
    // No wizard answer is queued for this fixture, which counts as leaving the wizard without
    // log-in. The settings then belong to the key Anonym instead of a user's own.
    g.makeUserBase();
    LogInUser();
    EXPECT_EQ(g.userDialogs.wizardCalls, 1);
    EXPECT_FALSE(UserBase->IsLoggedIn());
    EXPECT_TRUE(g.registry().keyExists(QStringLiteral(u"Software\\qor\\qor französisch\\5\\Anonym")));
}

// A user file starts with the name, a colon, the password, and between bars the time spent so far.
// Nothing after the colon means no password, and a single user of that kind is logged in without
// any dialog.
TEST(LogInUser, OneUserIsLoggedInDirectly)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    f.makeUserBase();
    LogInUser();
    EXPECT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    EXPECT_TRUE(f.userDialogs.passwordCalls.isEmpty());

    // With a password the user is asked for it.
    UserFixture g;
    g.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:pw|!00:00:00|"));
    g.userDialogs.answerPassword(QStringLiteral("pw"));
    g.makeUserBase();
    LogInUser();
    EXPECT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    ASSERT_EQ(g.userDialogs.passwordCalls.size(), 1);
    // With one user there is no name to choose, so the dialog asks for the password alone.
    EXPECT_TRUE(g.userDialogs.passwordCalls[0].nameLocked);
}

// With two users the dialog appears even though Bob has no password, because the program cannot
// know who is sitting there. An empty name and a cancelled dialog both end with nobody logged in
// and without a message.
TEST(LogInUser, SeveralUsersGetThePasswordDialog)
{
    struct Case
    {
        const char *name;
        std::optional<LogInAnswer> answer;
        QString loggedIn;
    };
    const Case cases[] = {
        {"the first user", LogInAnswer{QStringLiteral("Anna"), QStringLiteral("a")}, QStringLiteral("Anna")},
        {"the second user", LogInAnswer{QStringLiteral("Bob"), QString()}, QStringLiteral("Bob")},
        {"no name", LogInAnswer{QString(), QStringLiteral("a")}, QString()},
        {"cancelled", std::nullopt, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:a|!00:00:00|"));
        f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
        // The optional without a value stands for a cancelled dialog; an answer with an empty name
        // is a different case, namely OK without a name.
        f.userDialogs.answerPassword(c.answer);
        f.makeUserBase();
        LogInUser();
        // The next line takes the first call by index, so the test must stop here if there was
        // none.
        ASSERT_EQ(f.userDialogs.passwordCalls.size(), 1);
        const auto &call = f.userDialogs.passwordCalls[0];
        EXPECT_EQ(call.caption, QStringLiteral(u"*qor französisch"));
        EXPECT_EQ(call.names, (QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")}));
        EXPECT_EQ(call.selected, 0);
        // Unlike with a single user, the name can be changed here.
        EXPECT_FALSE(call.nameLocked);
        EXPECT_EQ(UserBase->UserName, c.loggedIn);
        EXPECT_TRUE(f.ui.messageTexts().isEmpty());
    }
}

// Bob is logged in already when LogInUser runs. His open result must reach the file before the
// log-in reads that file again, or the record would be missing afterwards.
TEST(LogInUser, LogsOffWhoeverIsLoggedInFirst)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!00:00:00|"));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Bob"), QString());
    // The arguments come back in the file as >1chat|D|e|: false gives the sign >, 1 the digit
    // after it, 3 points the letter D (A + 3), and e the mode.
    users.RecordResult(QStringLiteral("chat"), false, 1, 3, u'e');
    LogInUser();
    EXPECT_EQ(f.readUser(QStringLiteral("Bob")), QStringLiteral("Bob:|!00:00:00|>1chat|D|e|"));
    EXPECT_EQ(users.UserName, QStringLiteral("Bob"));
    // Exactly one record: the result was neither lost by the log-off nor doubled by the new
    // log-in.
    EXPECT_EQ(users.Records.size(), 1);
}

// A refusal must leave no trace: one message, nobody logged in and no new folder. The reserved
// name and existing names are compared without regard to case, and the message repeats the name as
// it was typed, so ANNA is reported although the folder is called Anna.
TEST(NewUser, ChecksTheNameBeforeCreatingAnything)
{
    struct Case
    {
        const char *name;
        QString user;
        QString message; // empty: created and logged in
    };
    // The name becomes a folder, which is why characters such as the colon and the backslash and a
    // final dot are refused. The name .. consists of allowed characters and is caught by the rule
    // about the ending.
    const Case cases[] = {
        {"no name", QString(), QStringLiteral("Ein Benutzername ist erforderlich!")},
        {"a colon", QStringLiteral("a:b"),
         QStringLiteral("Der Name darf keines der folgenden Zeichen enthalten: /\\*:<>|?\"")},
        {"a backslash", QStringLiteral("a\\b"),
         QStringLiteral("Der Name darf keines der folgenden Zeichen enthalten: /\\*:<>|?\"")},
        {"dots only", QStringLiteral(".."),
         QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden!")},
        {"the anonymous name", QStringLiteral("anonym"),
         QStringLiteral(u"Der Name Anonym ist für die Einstellungen ohne Anmeldung reserviert!")},
        {"an existing user", QStringLiteral("Anna"), QStringLiteral("Anna existiert bereits!")},
        {"the same name in another case", QStringLiteral("ANNA"), QStringLiteral("ANNA existiert bereits!")},
        {"a new user", QStringLiteral("Bob"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        // Anna exists in each case: she is the duplicate for two of them and the only entry that
        // may be left in the folder after a refusal.
        f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
        f.userDialogs.answerNewUser(LogInAnswer{c.user, QStringLiteral("pw")});
        TXUserBase &users = f.makeUserBase();
        users.NewUser();
        EXPECT_EQ(f.userDialogs.newUserCalls, 1);
        if (c.message.isEmpty()) {
            // Others exist, but the learner asked for a new user: nothing is asked again.
            EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
            EXPECT_EQ(users.UserName, QStringLiteral("Bob"));
            EXPECT_TRUE(passwordMatches(users.Credential, QStringLiteral("pw")));
        } else {
            EXPECT_EQ(f.ui.messageTexts(), QStringList{c.message});
            EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONEXCLAMATION);
            EXPECT_FALSE(users.IsLoggedIn());
            // All kinds of entries are listed, so a stray file would be noticed as well as a
            // folder.
            EXPECT_EQ(QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer")))
                          .entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                      QStringList{QStringLiteral("Anna")});
        }
    }

    // Without a queued answer the dialog counts as cancelled, which is not an error and gives no
    // message.
    UserFixture cancelled;
    TXUserBase &users = cancelled.makeUserBase();
    users.NewUser();
    EXPECT_FALSE(users.IsLoggedIn());
    EXPECT_TRUE(cancelled.ui.messageTexts().isEmpty());
}

// The steps share one fixture and build on each other: the log-in goes from Anna to Bob to Carla,
// and each refused or cancelled step must leave the current user logged in. The recorded password
// calls pile up, while the messages are cleared between the steps so that index 0 is the current
// one.
TEST(ChooseUser, OffersTheOthersAndCreatesAfterAsking)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:b|!00:00:00|"));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());

    f.userDialogs.answerPassword(LogInAnswer{QStringLiteral("Bob"), QStringLiteral("b")});
    users.ChooseUser();
    ASSERT_EQ(f.userDialogs.passwordCalls.size(), 1);
    // The caption has no asterisk here, unlike the one LogInUser shows at the start.
    EXPECT_EQ(f.userDialogs.passwordCalls[0].caption, QStringLiteral(u"qor französisch"));
    EXPECT_EQ(f.userDialogs.passwordCalls[0].selected, 1) << "the logged-in first user is not preselected";
    EXPECT_EQ(users.UserName, QStringLiteral("Bob"));

    // Bob is logged in and not first: the first is preselected.
    f.userDialogs.answerPassword(std::nullopt);
    users.ChooseUser();
    EXPECT_EQ(f.userDialogs.passwordCalls[1].selected, 0);
    EXPECT_EQ(users.UserName, QStringLiteral("Bob"));

    // A name without a folder: asked once, created after OK.
    f.userDialogs.answerPassword(LogInAnswer{QStringLiteral("Carla"), QString()});
    // This answers the question about creating Carla, not the password dialog, which has already
    // been closed with OK. Cancelling here must create no folder and keep Bob.
    f.ui.answerMessage(IDCANCEL);
    users.ChooseUser();
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Carla existiert noch nicht! Neu anlegen?")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_OKCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(users.UserName, QStringLiteral("Bob"));
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer/Carla")));

    f.ui.clear();
    f.userDialogs.answerPassword(LogInAnswer{QStringLiteral("Carla"), QString()});
    // No answer is queued for the question this time; that Carla is logged in afterwards shows
    // that the box then counts as OK.
    users.ChooseUser();
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Carla existiert noch nicht! Neu anlegen?")});
    EXPECT_EQ(users.UserName, QStringLiteral("Carla"));

    // A name that cannot be a user's is refused before anything is asked.
    f.ui.clear();
    f.userDialogs.answerPassword(LogInAnswer{QStringLiteral("Anonym"), QString()});
    users.ChooseUser();
    // One message means that the refusal came instead of the question and not after it.
    EXPECT_EQ(f.ui.messageTexts().size(), 1);
    EXPECT_TRUE(f.ui.messageTexts()[0].contains(QStringLiteral("reserviert")));
    EXPECT_EQ(users.UserName, QStringLiteral("Carla"));
}

// Offering a choice makes sense only if there is somebody other than the current user. In both
// cases ChooseUser skips the password dialog and opens the one for a new user; as no answer is
// queued for that one, only the calls are checked.
TEST(ChooseUser, WithNobodyElseItCreatesAUser)
{
    struct Case
    {
        const char *name;
        QStringList users;
        bool logInFirst;
    };
    const Case cases[] = {
        {"no user at all", {}, false},
        {"the one user is logged in", {"Anna"}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        for (const QString &name : c.users)
            f.writeUser(name, name + QStringLiteral(":|!00:00:00|"));
        TXUserBase &users = f.makeUserBase();
        // first() needs a list that is not empty, so logInFirst may be true only in a case that
        // names a user.
        if (c.logInFirst)
            users.LogIn(c.users.first(), QString());
        users.ChooseUser();
        EXPECT_EQ(f.userDialogs.newUserCalls, 1);
        EXPECT_TRUE(f.userDialogs.passwordCalls.isEmpty());
    }
}

// Each case starts with Anna logged in with "alt" and compares four things: the messages, the
// number of presses, the password in memory and the password in the file. Memory and file must
// agree after each outcome, before and after log-off.
TEST(ChangePassword, Outcomes)
{
    // Each answer is one press of OK in the one dialog shown; a refusal keeps it open for the next.
    struct Case
    {
        const char *name;
        QList<std::optional<PasswordChangeAnswer>> presses; // none: cancelled at once
        QStringList messages;
        // The value 0 of the cancelled case is not compared, because that case has no message.
        int flags;        // of the last message
        QString password; // afterwards
    };
    const QString wrongOld = QStringLiteral("Das alte Passwort stimmt nicht!");
    const QString differs = QStringLiteral(u"Das neue Passwort und die Bestätigung stimmen nicht überein!");
    const QString changed = QStringLiteral(u"Das Passwort wurde geändert.");
    // Once the queued presses run out, the dialog counts as cancelled, so a case with a single
    // refused press ends with the old password. In the case with the unstorable letters both new
    // entries agree and the old password is right, so the characters are the only reason to
    // refuse.
    const Case cases[] = {
        {"wrong old password, then cancelled",
         {PasswordChangeAnswer{"falsch", "neu", "neu"}},
         {wrongOld},
         MB_ICONSTOP,
         "alt"},
        {"wrong old password, then the right one",
         {PasswordChangeAnswer{"falsch", "neu", "neu"}, PasswordChangeAnswer{"alt", "neu", "neu"}},
         {wrongOld, changed},
         MB_ICONINFORMATION,
         "neu"},
        {"confirmation differs, then cancelled",
         {PasswordChangeAnswer{"alt", "neu", "neu2"}},
         {differs},
         MB_ICONSTOP,
         "alt"},
        {"confirmation differs, then agrees",
         {PasswordChangeAnswer{"alt", "neu", "neu2"}, PasswordChangeAnswer{"alt", "neu", "neu"}},
         {differs, changed},
         MB_ICONINFORMATION,
         "neu"},
        {"a character the user file cannot keep",
         {PasswordChangeAnswer{"alt", QStringLiteral(u"Łódź"), QStringLiteral(u"Łódź")}},
         {QStringLiteral(u"Das Passwort enthält Zeichen, die nicht gespeichert werden können!")},
         MB_ICONSTOP,
         "alt"},
        {"unchanged",
         {PasswordChangeAnswer{"alt", "alt", "alt"}},
         {QStringLiteral(u"Das Passwort wurde nicht geändert.")},
         MB_ICONINFORMATION,
         "alt"},
        {"changed", {PasswordChangeAnswer{"alt", "neu", "neu"}}, {changed}, MB_ICONINFORMATION, "neu"},
        {"switched off",
         {PasswordChangeAnswer{"alt", "", ""}},
         {"Das Passwort wurde deaktiviert."},
         MB_ICONINFORMATION,
         ""},
        {"cancelled", {}, {}, 0, "alt"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:alt|!00:00:00|"));
        TXUserBase &users = f.makeUserBase();
        users.LogIn(QStringLiteral("Anna"), QStringLiteral("alt"));
        for (const std::optional<PasswordChangeAnswer> &press : c.presses)
            f.userDialogs.answerPasswordChange(press);
        users.ChangePassword();
        // One entry for the whole case, even with two presses: a refusal keeps the same dialog
        // open and does not show a second one.
        EXPECT_EQ(f.userDialogs.changeCalls,
                  QStringList{QStringLiteral(u"qor französisch - Passwort ändern | Anna")})
            << "the dialog is shown once";
        EXPECT_EQ(f.userDialogs.changePresses, c.presses.size());
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
        // last() must not be called on an empty list, which is what the cancelled case leaves.
        if (!c.messages.isEmpty()) {
            EXPECT_EQ(f.ui.messages().last().flags, c.flags);
        }
        EXPECT_TRUE(passwordMatches(users.Credential, c.password));
        // It is in the file at once, hashed, and stays there at log-off.
        const QString stored = c.password.isEmpty() ? QStringLiteral("Anna:|!00:00:00|")
                                                    : QStringLiteral("Anna:{%1}|!00:00:00|").arg(c.password);
        // The braces are the form in which readUser, given the password, is expected to show the
        // hash. Even the cancelled case expects {alt}, although the file was written with a plain
        // "alt" above: by this point the plain password has been replaced.
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), c.password), stored);
        ASSERT_TRUE(users.LogOff());
        EXPECT_EQ(f.readUser(QStringLiteral("Anna"), c.password), stored);
    }

    // A password the file cannot take is not taken in memory either.
    {
        UserFixture f;
        TXUserBase &users = f.makeUserBase();
        users.LogIn(QStringLiteral("Anna"), QStringLiteral("alt"));
        // A plain file takes the name of Anna's folder, so nothing can be written below it. The
        // answer itself is right in all three fields, which leaves the failed write as the only
        // thing that can go wrong.
        QDir(f.tmp.nativePath(QStringLiteral("prog/Benutzer/Anna"))).removeRecursively();
        f.tmp.write(QStringLiteral("prog/Benutzer/Anna"), "a file where the folder belongs");
        f.userDialogs.answerPasswordChange(PasswordChangeAnswer{"alt", "neu", "neu"});
        users.ChangePassword();
        ASSERT_EQ(f.ui.messages().size(), 1);
        // Only the beginning is compared; the text after the line break is left open.
        EXPECT_TRUE(f.ui.messages()[0].text.startsWith(
            QStringLiteral("Das Passwort konnte nicht gespeichert werden!\r")))
            << f.ui.messages()[0].text.toStdString();
        EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);
        EXPECT_TRUE(passwordMatches(users.Credential, QStringLiteral("alt")));
    }

    // Without a log-in there is no password to change, so the message comes instead of the dialog.
    UserFixture nobody;
    TXUserBase &users = nobody.makeUserBase();
    users.ChangePassword();
    EXPECT_EQ(nobody.ui.messageTexts(),
              QStringList{QStringLiteral(u"Nur angemeldete Benutzer können Passwörter ändern!")});
    EXPECT_TRUE(nobody.userDialogs.changeCalls.isEmpty());
}

// The dialogs are only constructed, not shown, so this pins what their constructors set up. The
// fields are reached directly as members, and the order of the labels is compared along with their
// texts.
TEST(LogInDialogs, CaptionsLabelsAndFields)
{
    TXPasswort password;
    EXPECT_EQ(password.windowTitle(), QStringLiteral("Passwort"));
    EXPECT_EQ(labelsOf(password), (QStringList{"Name:", "Passwort:"}));
    EXPECT_EQ(password.Password->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(password.Name->isEditable());
    // As the default button, OK is what Enter presses in this dialog.
    EXPECT_TRUE(password.OKBtn->isDefault());
    EXPECT_EQ(password.CancelBtn->text(), QStringLiteral("Abbrechen"));

    TXChangePW change;
    EXPECT_EQ(change.windowTitle(), QStringLiteral(u"Passwort ändern"));
    EXPECT_EQ(labelsOf(change),
              (QStringList{"Name:", "Altes Passwort:", "Neues Passwort:", QStringLiteral(u"Bestätigung:")}));
    EXPECT_EQ(change.oPassword->toolTip(), QStringLiteral("Bisheriges Passwort eingeben"));
    EXPECT_EQ(change.nPassword->toolTip(), QStringLiteral("Neues Passwort eingeben"));
    EXPECT_EQ(change.nPassword2->toolTip(), QStringLiteral(u"Neues Passwort zur Bestätigung eingeben"));
    for (QLineEdit *edit : {change.oPassword, change.nPassword, change.nPassword2})
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);

    TXNewUser newUser;
    EXPECT_EQ(newUser.windowTitle(), QStringLiteral("Neuen Benutzer anlegen"));
    EXPECT_EQ(labelsOf(newUser), (QStringList{"Name:", "Passwort:", QStringLiteral(u"Bestätigung:")}));
    EXPECT_EQ(newUser.Name->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(newUser.PW2->echoMode(), QLineEdit::Password);

    // Password fields show "*" for every letter.
    for (QLineEdit *edit : {password.Password, change.oPassword, change.nPassword, change.nPassword2,
                            newUser.Password, newUser.PW2}) {
        // Three letters, one of them outside ASCII, must give three asterisks. The style chooses
        // the mask character of a QLineEdit, and often takes a dot, so the echo mode alone would
        // not guarantee this text.
        edit->setText(QStringLiteral(u"gé1"));
        EXPECT_EQ(edit->displayText(), QStringLiteral("***"));
    }
}

// The dialog compares the two passwords itself before it accepts. A difference empties both
// password fields but keeps the name, so the learner has to repeat only what could not be read
// while typing.
TEST(LogInDialogs, NewUserStaysOpenWhileTheConfirmationDiffers)
{
    ScriptedUi ui;
    TXNewUser dialog;
    dialog.Name->setText(QStringLiteral("Anna"));
    dialog.Password->setText(QStringLiteral("eins"));
    dialog.PW2->setText(QStringLiteral("zwei"));
    dialog.OKBtn->click();
    EXPECT_EQ(ui.messageTexts(),
              QStringList{QStringLiteral(u"Passwort und Bestätigung stimmen nicht überein!")});
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
    // Rejected is also the result of a dialog that nobody has closed yet, so this says only that
    // OK did not accept it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.Password->text().isEmpty());
    EXPECT_TRUE(dialog.PW2->text().isEmpty());
    EXPECT_EQ(dialog.Name->text(), QStringLiteral("Anna"));

    dialog.Password->setText(QStringLiteral("drei"));
    dialog.PW2->setText(QStringLiteral("drei"));
    dialog.OKBtn->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still the one message from the first click: the second went through silently.
    EXPECT_EQ(ui.messages().size(), 1);
}

// The dialog does not judge the entries itself. It hands the three fields to Check and follows the
// verdict: Close accepts, RetypeOld empties the old password only, and RetypeNew empties the new
// one and its confirmation.
TEST(LogInDialogs, ChangePasswordStaysOpenForTheFieldThatWasWrong)
{
    struct Case
    {
        const char *name;
        PasswordChangeVerdict verdict;
        bool closes;
        QString old, fresh, confirmation; // the fields afterwards
    };
    // The fields are the same in all cases and "neu" never agrees with "neu2". That the first case
    // closes all the same shows that the verdict alone decides.
    const Case cases[] = {
        {"accepted", PasswordChangeVerdict::Close, true, "alt", "neu", "neu2"},
        {"the old password was wrong", PasswordChangeVerdict::RetypeOld, false, "", "neu", "neu2"},
        {"the confirmation differs", PasswordChangeVerdict::RetypeNew, false, "alt", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TXChangePW dialog;
        QList<PasswordChangeAnswer> judged;
        // The lambda keeps a copy of what it was given, because the fields may be emptied as soon
        // as it returns.
        dialog.Check = [&](const PasswordChangeAnswer &a) {
            judged.append(a);
            return c.verdict;
        };
        dialog.oPassword->setText(QStringLiteral("alt"));
        dialog.nPassword->setText(QStringLiteral("neu"));
        dialog.nPassword2->setText(QStringLiteral("neu2"));
        dialog.OKBtn->click();
        // One click must ask exactly once, and the lines below need the entry to exist.
        ASSERT_EQ(judged.size(), 1);
        EXPECT_EQ(judged[0].oldPassword, QStringLiteral("alt"));
        EXPECT_EQ(judged[0].newPassword, QStringLiteral("neu"));
        EXPECT_EQ(judged[0].confirmation, QStringLiteral("neu2"));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
        EXPECT_EQ(dialog.oPassword->text(), c.old);
        EXPECT_EQ(dialog.nPassword->text(), c.fresh);
        EXPECT_EQ(dialog.nPassword2->text(), c.confirmation);
    }
}

// Follows one session from start to end through the real entry points. The file begins with one
// hour; the clock moves on by 30 minutes, so the time in the file must be 01:30:00 at the end,
// next to the one result of the session.
TEST(StartAndEnd, StartUpLogsInAndShutdownLogsOff)
{
    UserFixture f;
    f.installCourse();
    f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
    // The name of the program file is part of the path, as the start gets the whole path and not
    // just the folder.
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    ASSERT_NE(UserBase, nullptr);
    EXPECT_EQ(UserBase->UserName, QStringLiteral("Bob"));
    EXPECT_EQ(BackdropColor, 0x808080u) << "the user's window values were read";
    // This must come before EndProgram, which clears UserBase. 25 points appear in the file as the
    // letter Z.
    UserBase->RecordResult(QStringLiteral("chat"), false, 1, 25, u'e');
    f.clock.advance(30 * 60 * 1000);

    EndProgram();
    EXPECT_EQ(UserBase, nullptr);
    EXPECT_EQ(currentUser(), nullptr);
    EXPECT_EQ(f.readUser(QStringLiteral("Bob")), QStringLiteral("Bob:|!01:30:00|>1chat|Z|e|"));
    // One session leaves one line in the log.
    EXPECT_EQ(f.readLog(QStringLiteral("Bob")).count(QStringLiteral("\r\n")), 1);
    EXPECT_TRUE(f.ui.messages().isEmpty());
}

// No user and no queued wizard answer: the program still starts, with nobody logged in. Such a
// session must not create the folder for users.
TEST(StartAndEnd, AFirstStartRunsTheWizard)
{
    UserFixture f;
    f.installCourse();
    ASSERT_TRUE(startProgramFrom(f.programDir() + QStringLiteral("qor_f")));
    EXPECT_EQ(f.userDialogs.wizardCalls, 1);
    ASSERT_NE(UserBase, nullptr);
    EXPECT_FALSE(UserBase->IsLoggedIn());
    EXPECT_EQ(BackdropColor, 0u) << "black until somebody logs in";
    EndProgram();
    EXPECT_EQ(UserBase, nullptr);
    EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/Benutzer")));
}

namespace {

// The wizard on the course's own pages.
struct WizardFixture : UserFixture
{
    // The member wizard is constructed before this body runs, so PageBaseDir only has to be set
    // before Start, which opens the first page from there. The signal is connected before Start
    // too, so that no early end could be missed.
    WizardFixture()
    {
        PageBaseDir = path::withTrailingBackslash(path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR")));
        QObject::connect(&wizard, &QDialog::finished, [this](int result) { finished = result; });
        wizard.Start();
    }
    // com is told only the name of the command, so the value must be in the page's variable of the
    // same name before the call.
    void command(const QString &name, const QString &value)
    {
        wizard.XP1->SetVariable(name, value);
        wizard.com(wizard.XP1, name);
    }

    TXLogInWizard wizard;
    // -1 means that the wizard is still open; QDialog itself ends with 0 for Rejected and 1 for
    // Accepted.
    int finished = -1;
};

} // namespace

TEST(LogInWizard, StartsOnTheNamePage)
{
    WizardFixture f;
    EXPECT_EQ(f.wizard.windowTitle(), QStringLiteral(u"*qor französisch"));
    EXPECT_EQ(f.wizard.XP1->size(), QSize(480, 300));
    EXPECT_TRUE(f.wizard.XP1->IsCondition(QStringLiteral("F")));
    EXPECT_EQ(f.wizard.XP1->XPath(), PageBaseDir + QStringLiteral(u"hqor\\"));
    EXPECT_EQ(f.wizard.XP1->XFile(), QStringLiteral("login1.htx"));
    EXPECT_EQ(f.wizard.XP1->Page().Title, QStringLiteral("Anmeldung"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// The name is checked as soon as it is given, while the learner can still correct it on the same
// page. A refusal shows one message and stays on login1.htx; a good name, even with a blank, a
// hyphen and an umlaut inside, leads on to login3.htx. Neither of them may close the wizard.
TEST(LogInWizard, TheNameIsCheckedBeforeThePasswordPage)
{
    struct Case
    {
        const char *name;
        QString typed;
        QString message; // empty: on to the password page
    };
    const Case cases[] = {
        {"a colon", QStringLiteral("a:b"), QStringLiteral(u"Der Benutzername enthält unzulässige Zeichen!")},
        {"a backslash", QStringLiteral("a\\b"),
         QStringLiteral(u"Der Benutzername enthält unzulässige Zeichen!")},
        {"a control character", QStringLiteral("a\x01"),
         QStringLiteral(u"Der Benutzername enthält unzulässige Zeichen!")},
        {"two dots", QStringLiteral(".."),
         QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden!")},
        {"a final blank", QStringLiteral("Anna "),
         QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden!")},
        {"the anonymous name", QStringLiteral("Anonym"),
         QStringLiteral(u"Der Name Anonym ist für die Einstellungen ohne Anmeldung reserviert!")},
        {"a good name", QStringLiteral(u"Anna-Lena Müller"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WizardFixture f;
        f.command(QStringLiteral("name"), c.typed);
        EXPECT_EQ(f.finished, -1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(f.ui.messageTexts().isEmpty());
            EXPECT_EQ(f.wizard.XP1->XFile(), QStringLiteral("login3.htx"));
            EXPECT_EQ(f.wizard.XP1->Page().Title, QStringLiteral("Passwort"));
        } else {
            EXPECT_EQ(f.ui.messageTexts(), QStringList{c.message});
            EXPECT_EQ(f.wizard.XP1->XFile(), QStringLiteral("login1.htx"));
        }
    }
}

// An empty name is not treated as a mistake but as a wish to go on without log-in, and that is
// asked first. No keeps the wizard open on the name page; Yes closes it as Rejected.
TEST(LogInWizard, AnEmptyNameAsksWhetherToGoOnWithoutLogIn)
{
    WizardFixture f;
    f.ui.answerMessage(IDNO);
    f.command(QStringLiteral("name"), QString());
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Wirklich ohne Anmeldung fortsetzen?")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(f.finished, -1);
    EXPECT_EQ(f.wizard.XP1->XFile(), QStringLiteral("login1.htx"));

    f.ui.answerMessage(IDYES);
    f.command(QStringLiteral("name"), QString());
    EXPECT_EQ(f.finished, QDialog::Rejected);
}

// The name comes from the earlier command and survives a refused password, so the second attempt
// does not have to send it again.
TEST(LogInWizard, ThePasswordCommandClosesWithTheAnswer)
{
    WizardFixture f;
    f.command(QStringLiteral("name"), QStringLiteral("Anna"));
    f.wizard.com(f.wizard.XP1, QStringLiteral("weiter")); // any other command does nothing
    EXPECT_EQ(f.finished, -1);
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());

    // A password the user file could not give back keeps the wizard on its page.
    f.command(QStringLiteral("password"), QStringLiteral(u"Łódź"));
    EXPECT_EQ(f.finished, -1);
    EXPECT_EQ(
        f.ui.messageTexts(),
        QStringList{QStringLiteral(u"Das Passwort enthält Zeichen, die nicht gespeichert werden können!")});
    EXPECT_EQ(f.ui.messages()[0].flags, MB_ICONSTOP);

    f.ui.clear();
    // The euro sign has a place in the code page of the user file, unlike two letters of the
    // refused password, so it must come back unchanged.
    f.command(QStringLiteral("password"), QStringLiteral(u"geheim€"));
    EXPECT_EQ(f.finished, QDialog::Accepted);
    EXPECT_EQ(f.wizard.Answer().name, QStringLiteral("Anna"));
    EXPECT_EQ(f.wizard.Answer().password, QStringLiteral(u"geheim€"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

namespace {

// The shown widget of a kind on the wizard's page (a page's old widgets linger, hidden, until the
// event loop frees them).
template<typename W> W *shownOn(TXPage *Page, const QString &Caption = {})
{
    for (W *w : Page->findChildren<W *>()) {
        // isHidden asks about the widget's own state. isVisible would also fail for widgets whose
        // window is not on the screen.
        if (w->isHidden())
            continue;
        // Only the colour button is asked for its caption, and the constexpr keeps the call from
        // being compiled for other kinds. For those Caption is ignored and the first shown widget
        // is taken.
        if constexpr (std::is_same_v<W, tXColorButton>) {
            if (w->Caption() != Caption)
                continue;
        }
        return w;
    }
    // The tests use nullptr to tell that a field or button is missing from the page.
    return nullptr;
}

// Each letter goes to the field as an event of its own. The key code is left unknown because the
// text of the event carries the letter, so umlauts need no keyboard layout. sendEvent delivers at
// once and does not depend on the focus.
void typeInto(QWidget *Field, const QString &Text)
{
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(Field, &press);
    }
}

void pressEnter(QWidget *Field)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(Field, &press);
    QCoreApplication::processEvents(); // the field's result comes as the page's message
}

// Press and release go to the same point inside the button, since a release elsewhere would not
// make a click. The release names no button as held, because the left one is up by then. The event
// loop runs at the end so that whatever the button has posted takes effect before the test goes
// on.
void click(QWidget *Button)
{
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, Button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(Button, &release);
    QCoreApplication::processEvents();
}

} // namespace

// Goes through the wizard as a learner would, with keys and clicks instead of direct calls of com.
// It thus also covers the course's pages: their fields, the captions of their buttons and the
// commands behind them.
TEST(LogInWizard, TheLearnerGoesThroughThePagesWithTheirFieldsAndButtons)
{
    WizardFixture f;
    TXPage *page = f.wizard.XP1;
    auto *name = shownOn<InputFieldWidget>(page);
    ASSERT_TRUE(name) << "login1.htx has its input field";
    EXPECT_TRUE(shownOn<tXColorButton>(page, QStringLiteral("Weiter")));
    typeInto(name, QStringLiteral("Anna"));
    pressEnter(name);
    // Enter has put the text of the field into the page's variable, from which the wizard takes
    // the name.
    EXPECT_EQ(page->GetVariable(QStringLiteral("name")), QStringLiteral("Anna"));
    ASSERT_EQ(page->XFile(), QStringLiteral("login3.htx"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'\n').toStdString();

    // Back to the name, which the field shows again, and on with the button.
    click(shownOn<tXColorButton>(page, QStringLiteral(u"Zurück")));
    ASSERT_EQ(page->XFile(), QStringLiteral("login1.htx"));
    // The field has to be looked up again: the pointer from before belongs to the old page, whose
    // widgets may have been freed by now.
    name = shownOn<InputFieldWidget>(page);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Anna"));
    // This time the button takes over the name, without Enter in the field.
    click(shownOn<tXColorButton>(page, QStringLiteral("Weiter")));
    ASSERT_EQ(page->XFile(), QStringLiteral("login3.htx"));

    auto *password = shownOn<InputFieldWidget>(page);
    ASSERT_TRUE(password);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    typeInto(password, QStringLiteral("geheim"));
    // Typing alone must not finish anything; only Enter or a button passes the text on.
    EXPECT_EQ(f.finished, -1);
    click(shownOn<tXColorButton>(page, QStringLiteral("Fertig")));
    EXPECT_EQ(f.finished, QDialog::Accepted);
    EXPECT_EQ(f.wizard.Answer().name, QStringLiteral("Anna"));
    EXPECT_EQ(f.wizard.Answer().password, QStringLiteral("geheim"));
    EXPECT_TRUE(f.ui.messageTexts().isEmpty());
}

// The answer is queued before Enter, as the question comes up while the key is still being
// handled. The way through the real field must end like the direct command with an empty name.
TEST(LogInWizard, EnterInAnEmptyNameFieldAsksAboutGoingOnWithoutLogIn)
{
    WizardFixture f;
    f.ui.answerMessage(IDYES);
    pressEnter(shownOn<InputFieldWidget>(f.wizard.XP1));
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Wirklich ohne Anmeldung fortsetzen?")});
    EXPECT_EQ(f.finished, QDialog::Rejected);
}
