#pragma once

#include "trainer/common/login.h"

#include <QDialog>

class TXPage;

// The first-log-in wizard: a small dialog around one page control that shows the pages
// "login1.htx" (the name) and "login3.htx" (the password) of the page folder. The pages write the
// page variables "name" and "password" and give the commands "name" and "password".
class TXLogInWizard : public QDialog
{
    Q_OBJECT

public:
    explicit TXLogInWizard(QWidget *parent = nullptr);

    // Caption "*qor französisch", the course letter as a condition, the first page from
    // PageBaseDir + "hqor\".
    void Start();
    // The page commands: "name" checks the name and goes on to the password page (or, for no name,
    // asks whether to go on without log-in); "password" closes the wizard with OK once the password
    // can be kept in the user file.
    void com(TXPage *Sender, const QString &Command);
    // Name and password as the pages left them.
    qor::LogInAnswer Answer() const;

    TXPage *XP1;
};
