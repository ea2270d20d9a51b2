#include "editor/usercommands.h"

#include "coursedata/bibliothek.h"
#include "trainer/common/login.h"
#include "trainer/common/userbase.h"

#include <QSet>

namespace {

bool loggedIn()
{
    return UserBase && UserBase->IsLoggedIn();
}

} // namespace

UserCommands::UserCommands(TBibliothek &Library, UserCommandsView &View) : m_lib(Library), m_view(View) {}

void UserCommands::UpdateUserActions()
{
    m_view.SetUserActions(loggedIn(), loggedIn() ? UserBase->UserName : QStringLiteral("(nicht angemeldet)"));
}

void UserCommands::Finish(bool NewScores)
{
    if (NewScores && loggedIn())
        m_lib.UpdateScores();
    m_view.RepaintScores();
    UpdateUserActions();
}

void UserCommands::LogonX()
{
    if (UserBase)
        LogInUser();
    Finish(true);
}

void UserCommands::UserLogoffExecute()
{
    if (loggedIn())
        UserBase->LogOff();
    Finish(false);
}

void UserCommands::UserChangeX()
{
    if (UserBase)
        UserBase->ChooseUser();
    Finish(true);
}

void UserCommands::UserNewX()
{
    if (UserBase)
        UserBase->NewUser();
    Finish(true);
}

void UserCommands::UserKillX()
{
    if (loggedIn()) {
        UserBase->DeleteUser();
        UserBase->ScanUsers();
    }
    Finish(false);
}

void UserCommands::UserChangePwX()
{
    if (loggedIn())
        UserBase->ChangePassword();
    Finish(false);
}

void UserCommands::ScoreResetX()
{
    if (loggedIn() && m_lib.Current >= 0 && m_lib.Current < m_lib.Items.size()) {
        TVokabel &v = m_lib.Items[m_lib.Current];
        v.Score = UserBase->ResetWord(v.Vokabel, v.Deutsch, v.Wortart, qor::MaxRecordedResults);
    }
    m_view.RepaintScores();
}

void UserCommands::ScoreResetAllX()
{
    if (!loggedIn())
        return;
    ScoreResetChoice choice;
    if (!m_view.AskScoreReset(UserBase->UserName, choice))
        return;
    ResetScores(choice);
    m_view.ProcessPendingMessages();
}

void UserCommands::ResetScores(const ScoreResetChoice &Choice)
{
    if (!loggedIn())
        return;
    if (Choice.WholeLibrary) {
        // A word the library holds twice has one record: it loses its answers once.
        QSet<int> done;
        for (TVokabel &v : m_lib.Items) {
            const int record = UserBase->FindRecord(v.Vokabel, v.Deutsch, v.Wortart);
            if (record >= 0 && done.contains(record)) {
                v.Score = UserBase->WordScore(v.Vokabel, v.Deutsch, v.Wortart);
                continue;
            }
            if (Choice.OnlyPositive && v.Score <= 0)
                continue;
            if (record >= 0)
                done.insert(record);
            v.Score = UserBase->ResetWord(v.Vokabel, v.Deutsch, v.Wortart, Choice.Count);
        }
    } else {
        UserBase->ResetAll(Choice.OnlyPositive, Choice.Count);
        m_lib.UpdateScores();
    }
    m_view.RepaintScores();
}
