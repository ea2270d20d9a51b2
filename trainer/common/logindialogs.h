#pragma once

#include "trainer/common/login.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The dialogs of the user functions. They only collect what is typed; the rules (passwords, names,
// files) live in the user base and the log-in flow.

// Name and password; the name box lists the users and takes a new name as well.
class TXPasswort : public QDialog
{
    Q_OBJECT

public:
    explicit TXPasswort(QWidget *parent = nullptr);

    QComboBox *Name;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

// The logged-in user's old password, the new one and its confirmation.
class TXChangePW : public QDialog
{
    Q_OBJECT

public:
    explicit TXChangePW(QWidget *parent = nullptr);

    QComboBox *Name;
    QLineEdit *oPassword;
    QLineEdit *nPassword;
    QLineEdit *nPassword2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    // Judges the fields on OK; without one OK always closes.
    qor::PasswordChangeCheck Check;

    // Closes with OK when the check lets it; otherwise empties the fields to type again, keeping
    // the others, and stays open.
    void OKBtnClick();
};

// Name, password and confirmation of a new user.
class TXNewUser : public QDialog
{
    Q_OBJECT

public:
    explicit TXNewUser(QWidget *parent = nullptr);

    QLineEdit *Name;
    QLineEdit *Password;
    QLineEdit *PW2;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Closes with OK only when password and confirmation agree; otherwise says so and empties both.
    void OKBtnClick();
};

namespace qor {

// The user dialogs as modal Qt dialogs centred on the screen.
class QtUserDialogs : public UserDialogs
{
public:
    std::optional<LogInAnswer> askPassword(const QString &caption, const QStringList &names, int selected,
                                           bool nameLocked) override;
    std::optional<LogInAnswer> askNewUser() override;
    std::optional<PasswordChangeAnswer> askPasswordChange(const QString &caption, const QString &name,
                                                          const PasswordChangeCheck &check) override;
    std::optional<LogInAnswer> runLogInWizard() override;
};

} // namespace qor
