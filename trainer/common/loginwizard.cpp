/*
 * Runs the first log-in as two pages shown one after the other in a single page control. Start
 * loads the name page and is needed after construction; from then on the pages drive the flow by
 * commands, which com answers by checking the page variable concerned before it changes the page
 * or closes the dialog. Answer reads the same variables back once the wizard was accepted.
 */
#include "trainer/common/loginwizard.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/uiservices.h"

TXLogInWizard::TXLogInWizard(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("XLogInWizard"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(480, 300);
    XP1 = new TXPage(this);
    XP1->setGeometry(0, 0, 480, 300);
    XP1->SetColorBGR(0xFFFFFF);
    XP1->SetColorTXT(0);
    XP1->OnCommand = [this](TXPage *Sender, const QString &Command) { com(Sender, Command); };
}

void TXLogInWizard::Start()
{
    setWindowTitle(QStringLiteral(u"*qor französisch"));
    XP1->SetCondition(QStringLiteral("f"), true);
    // The folder comes first, because the page is named without a path.
    XP1->SetXPath(PageBaseDir + QStringLiteral(u"hqor\\"));
    XP1->SetXFile(QStringLiteral("login1.htx"));
}

void TXLogInWizard::com(TXPage *, const QString &Command)
{
    if (Command == QLatin1String("name")) {
        const QString name = XP1->GetVariable(QStringLiteral("name"));
        if (name.isEmpty()) {
            // An empty name is handled before userNameError, which would refuse it with a message;
            // here it is the way to go on without log-in. Yes rejects the dialog, and
            // runLogInWizard then answers nullopt.
            if (ShowMessageBox(QStringLiteral("Wirklich ohne Anmeldung fortsetzen?"),
                               qor::MB_YESNO | qor::MB_ICONQUESTION) == qor::IDYES)
                reject();
            return;
        }
        if (HasForbiddenChars(name)) {
            ShowMessageBox(QStringLiteral(u"Der Benutzername enthält unzulässige Zeichen!"));
            return;
        }
        // The other names nobody could log in with are told here, before the password is asked.
        if (const QString problem = qor::userNameError(name); !problem.isEmpty()) {
            ShowMessageBox(problem);
            return;
        }
        // The name stays in the page control's variables over this change of page, where Answer
        // looks for it.
        XP1->SetXFile(QStringLiteral("login3.htx"));
    } else if (Command == QLatin1String("password")) {
        if (const QString problem = qor::passwordError(XP1->GetVariable(QStringLiteral("password")));
            !problem.isEmpty()) {
            ShowMessageBox(problem, qor::MB_ICONSTOP);
            return;
        }
        accept();
    }
}

qor::LogInAnswer TXLogInWizard::Answer() const
{
    return {XP1->GetVariable(QStringLiteral("name")), XP1->GetVariable(QStringLiteral("password"))};
}
