#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The log-in flow and the rules for user names. The dialogs are reached through one replaceable
// service (qor::userDialogs()), so the flow runs headless in tests with scripted answers.

// The characters a user name may not hold: the name becomes a folder and file names.
extern const QString ForbiddenNameChars;

// True when the name holds one of ForbiddenNameChars, a control character or a character that
// the user file's code page cannot store.
bool HasForbiddenChars(const QString &Name);

// The log-in at start-up and on the page command "login": whoever is logged in is logged off;
// then without users the first-log-in wizard runs, a single user is logged in directly (asked for
// a password only when there is one), several users get the password dialog with their names.
void LogInUser();

namespace qor {

// Why a name cannot be a user's name, as a message; empty when it can. Besides the forbidden
// characters: an empty name, "." and "..", a name ending in a dot or a blank (the folder would
// lose them) and "Anonym" (the settings key of sessions without log-in).
QString userNameError(const QString &name);
// Why a password cannot be kept, as a message; empty when it can. The user file stores it in code
// page 1252: a character without a byte there (or a NUL) would come back changed and lock the user
// out of the file.
QString passwordError(const QString &password);

struct LogInAnswer
{
    QString name;
    QString password;
};

struct PasswordChangeAnswer
{
    QString oldPassword;
    QString newPassword;
    QString confirmation;
};

// What the change-password dialog does after OK: close, or stay open for another try with the old
// password, or the new one and its confirmation, emptied. A learner who mistyped one field keeps
// what was right in the others.
enum class PasswordChangeVerdict { Close, RetypeOld, RetypeNew };
// Judges the fields when OK is pressed and tells the learner what is wrong.
using PasswordChangeCheck = std::function<PasswordChangeVerdict(const PasswordChangeAnswer &)>;

// The dialogs of the user functions; each answers nothing when it was cancelled.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;
    // The password dialog (TXPasswort): the names in the name box, one selected; a locked name
    // cannot be changed.
    virtual std::optional<LogInAnswer> askPassword(const QString &caption, const QStringList &names,
                                                   int selected, bool nameLocked) = 0;
    // The new-user dialog (TXNewUser); it does not close while password and confirmation differ.
    virtual std::optional<LogInAnswer> askNewUser() = 0;
    // The change-password dialog (TXChangePW) for the logged-in user; it closes with OK only when
    // the check lets it.
    virtual std::optional<PasswordChangeAnswer> askPasswordChange(const QString &caption, const QString &name,
                                                                  const PasswordChangeCheck &check) = 0;
    // The first-log-in wizard: name and password, or nothing to go on without log-in.
    virtual std::optional<LogInAnswer> runLogInWizard() = 0;
};

// The Qt dialogs unless another service is installed.
UserDialogs &userDialogs();
void setUserDialogs(UserDialogs *dialogs); // nullptr: back to the Qt dialogs

} // namespace qor
