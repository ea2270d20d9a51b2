#include "trainer/common/login.h"

#include "engine/baseservices.h"
#include "platform/cp1252.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/logindialogs.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/userbase.h"
#include "trainer/common/userfile.h"

const QString ForbiddenNameChars = QStringLiteral("/\\*:<>|?\"");

using namespace qor;

namespace {

UserDialogs *installedDialogs = nullptr;

bool isControl(QChar ch)
{
    const char16_t c = ch.unicode();
    return c < 32 || c == 127 || (c >= 0x80 && c <= 0x9F);
}

// Tells why a name cannot be a user's; true when it cannot.
bool refusedName(const QString &name)
{
    const QString problem = qor::userNameError(name);
    if (!problem.isEmpty())
        ShowMessageBox(problem);
    return !problem.isEmpty();
}

} // namespace

bool HasForbiddenChars(const QString &Name)
{
    for (QChar ch : Name)
        if (ForbiddenNameChars.contains(ch) || isControl(ch))
            return true;
    return !fitsCp1252(Name);
}

namespace qor {

QString userNameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Ein Benutzername ist erforderlich!");
    for (QChar ch : name)
        if (ForbiddenNameChars.contains(ch))
            return QStringLiteral("Der Name darf keines der folgenden Zeichen enthalten: ") +
                   ForbiddenNameChars;
    if (HasForbiddenChars(name))
        return QStringLiteral(u"Der Name enthält unzulässige Zeichen!");
    // "." and ".." are folders already; some file systems drop a final dot or blank from a folder
    // name, and the user would no longer find the file.
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("Der Name darf nicht mit einem Punkt oder einem Leerzeichen enden!");
    // The settings of sessions without log-in live under this name.
    if (name.compare(AnonymousUserName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Der Name %1 ist für die Einstellungen ohne Anmeldung reserviert!")
            .arg(AnonymousUserName);
    return {};
}

QString passwordError(const QString &password)
{
    if (fitsCp1252(password) && !password.contains(QChar(0)))
        return {};
    return QStringLiteral(u"Das Passwort enthält Zeichen, die nicht gespeichert werden können!");
}

UserDialogs &userDialogs()
{
    static QtUserDialogs qtDialogs;
    return installedDialogs ? *installedDialogs : qtDialogs;
}

void setUserDialogs(UserDialogs *dialogs)
{
    installedDialogs = dialogs;
}

} // namespace qor

void LogInUser()
{
    if (!UserBase)
        return;
    // Also for nobody: the window values of the session without log-in are written.
    const QString previous = UserBase->UserName;
    try {
        UserBase->LogOff();
    } catch (const Error &e) {
        ShowMessageBox(QStringLiteral("%1 konnte nicht gespeichert werden!\r%2").arg(previous, e.message()));
        // Still logged in when the user file could not be written: nothing is lost.
        if (UserBase->IsLoggedIn())
            return;
    }
    UserBase->ScanUsers();

    if (UserBase->UserNames.isEmpty()) {
        if (std::optional<LogInAnswer> answer = userDialogs().runLogInWizard())
            UserBase->LogIn(answer->name, answer->password);
    } else if (UserBase->UserNames.size() == 1) {
        UserBase->LogIn(UserBase->UserNames.first(), QString());
    } else {
        std::optional<LogInAnswer> answer =
            userDialogs().askPassword(QStringLiteral(u"*qor französisch"), UserBase->UserNames, 0, false);
        if (answer && !answer->name.isEmpty())
            UserBase->LogIn(answer->name, answer->password);
    }
}

void TXUserBase::NewUser()
{
    std::optional<LogInAnswer> answer = userDialogs().askNewUser();
    if (!answer)
        return;
    const QString &name = answer->name;
    if (refusedName(name))
        return;
    if (path::fileExists(UserFileOf(name))) {
        ShowMessageBox(QStringLiteral("%1 existiert bereits!").arg(name));
        return;
    }
    // The learner asked for a new user: the log-in does not ask again.
    LogIn(name, answer->password, true);
}

void TXUserBase::ChooseUser()
{
    ScanUsers();
    if (UserNames.isEmpty() || (UserNames.size() == 1 && IsLoggedIn())) {
        NewUser();
        return;
    }
    // The logged-in user is not offered first: changing means choosing somebody else.
    const int selected = IsLoggedIn() && UserNames.first() == UserName ? 1 : 0;
    std::optional<LogInAnswer> answer =
        userDialogs().askPassword(QStringLiteral(u"qor französisch"), UserNames, selected, false);
    if (!answer)
        return;
    const QString &name = answer->name;
    if (refusedName(name))
        return;
    const bool unknown = !path::folderExists(UserFolder + name + u'\\');
    if (unknown && ShowMessageBox(QStringLiteral("%1 existiert noch nicht! Neu anlegen?").arg(name),
                                  MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // Asked once is enough: the log-in does not ask again.
    LogIn(name, answer->password, unknown);
}

void TXUserBase::ChangePassword()
{
    if (!IsLoggedIn()) {
        ShowMessageBox(QStringLiteral(u"Nur angemeldete Benutzer können Passwörter ändern!"), MB_ICONSTOP);
        return;
    }
    // A refusal keeps the dialog open: the learner corrects the field instead of starting again.
    const auto check = [this](const PasswordChangeAnswer &a) {
        if (!passwordMatches(Credential, a.oldPassword)) {
            ShowMessageBox(QStringLiteral("Das alte Passwort stimmt nicht!"), MB_ICONSTOP);
            return PasswordChangeVerdict::RetypeOld;
        }
        if (a.newPassword != a.confirmation) {
            ShowMessageBox(QStringLiteral(u"Das neue Passwort und die Bestätigung stimmen nicht überein!"),
                           MB_ICONSTOP);
            return PasswordChangeVerdict::RetypeNew;
        }
        if (const QString problem = passwordError(a.newPassword); !problem.isEmpty()) {
            ShowMessageBox(problem, MB_ICONSTOP);
            return PasswordChangeVerdict::RetypeNew;
        }
        return PasswordChangeVerdict::Close;
    };
    std::optional<PasswordChangeAnswer> answer = userDialogs().askPasswordChange(
        QStringLiteral(u"qor französisch - Passwort ändern"), UserName, check);
    // Judged once more: a dialog that closed without the check must not change anything it refuses.
    if (!answer || check(*answer) != PasswordChangeVerdict::Close)
        return;
    if (answer->oldPassword == answer->newPassword) {
        ShowMessageBox(QStringLiteral(u"Das Passwort wurde nicht geändert."), MB_ICONINFORMATION);
        return;
    }
    // Written at once: a crash before the log-off must not bring the old password back.
    const QString previous = Credential;
    try {
        Credential = credentialFor(answer->newPassword);
        SaveRecords();
    } catch (const Error &e) {
        Credential = previous;
        ShowMessageBox(QStringLiteral("Das Passwort konnte nicht gespeichert werden!\r") + e.message(),
                       MB_ICONSTOP);
        return;
    }
    ShowMessageBox(Credential.isEmpty() ? QStringLiteral("Das Passwort wurde deaktiviert.")
                                        : QStringLiteral(u"Das Passwort wurde geändert."),
                   MB_ICONINFORMATION);
}
