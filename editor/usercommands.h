#pragma once

#include <QString>

class TBibliothek;

// What "A&lle Vokabeln..." asks in its dialog.
struct ScoreResetChoice
{
    bool WholeLibrary = true; // "Alle Vokabeln in dieser Bibliothek", else "Alle Vokabel insgesamt"
    int Count = 5;            // how many of the oldest answers go (5: all)
    bool OnlyPositive = false;
};

// What the user commands need of the main window.
class UserCommandsView
{
public:
    virtual ~UserCommandsView() = default;
    // The items of the menu "Benutzer" and status panel 2 follow the log-in state.
    virtual void SetUserActions(bool LoggedIn, const QString &Status) = 0;
    virtual void RepaintScores() = 0;
    // The reset dialog with the user's name as its caption; false when it was not confirmed.
    virtual bool AskScoreReset(const QString &UserName, ScoreResetChoice &Choice) = 0;
    virtual void ProcessPendingMessages() = 0;
};

// The menu "Benutzer": logging a learner in and off, new, changed and deleted users, the
// password, and resetting the learner's recorded answers. The list's score column shows the
// logged-in learner's scores. Works on the program's user base (UserBase), which may be missing.
class UserCommands
{
public:
    UserCommands(TBibliothek &Library, UserCommandsView &View);

    void UpdateUserActions();
    void LogonX();
    void UserLogoffExecute();
    void UserChangeX();
    void UserNewX();
    void UserKillX();
    void UserChangePwX();
    // The current entry loses all its recorded answers.
    void ScoreResetX();
    void ScoreResetAllX();
    // What the dialog's OK runs.
    void ResetScores(const ScoreResetChoice &Choice);

private:
    // After a user command: the scores of whoever is logged in now, the column, the menu.
    void Finish(bool NewScores);

    TBibliothek &m_lib;
    UserCommandsView &m_view;
};
