#pragma once

#include "trainer/common/login.h"

#include <QList>
#include <deque>

namespace qor::test {

// Records every user dialog shown and answers from a script; an unscripted dialog is cancelled.
// Installs itself for its lifetime.
class ScriptedUserDialogs : public UserDialogs
{
public:
    struct PasswordCall
    {
        QString caption;
        QStringList names;
        int selected = 0;
        bool nameLocked = false;
    };

    ScriptedUserDialogs() { setUserDialogs(this); }
    ~ScriptedUserDialogs() override { setUserDialogs(nullptr); }

    void answerPassword(std::optional<LogInAnswer> answer) { m_password.push_back(std::move(answer)); }
    // A password prompt answered with just a password.
    void answerPassword(const QString &password) { answerPassword(LogInAnswer{QString(), password}); }
    void answerNewUser(std::optional<LogInAnswer> answer) { m_newUser.push_back(std::move(answer)); }
    void answerPasswordChange(std::optional<PasswordChangeAnswer> answer)
    {
        m_change.push_back(std::move(answer));
    }
    void answerWizard(std::optional<LogInAnswer> answer) { m_wizard.push_back(std::move(answer)); }

    QList<PasswordCall> passwordCalls;
    int newUserCalls = 0;
    QStringList changeCalls; // "caption | name"
    int changePresses = 0;   // OK pressed in the change-password dialog
    int wizardCalls = 0;

    std::optional<LogInAnswer> askPassword(const QString &caption, const QStringList &names, int selected,
                                           bool nameLocked) override
    {
        passwordCalls.append({caption, names, selected, nameLocked});
        std::optional<LogInAnswer> answer = next(m_password);
        // A prompt whose name cannot be changed answers with the name it showed.
        if (answer && nameLocked && selected >= 0 && selected < names.size())
            answer->name = names[selected];
        return answer;
    }
    std::optional<LogInAnswer> askNewUser() override
    {
        ++newUserCalls;
        return next(m_newUser);
    }
    // Each scripted answer is one press of OK: the dialog stays open while the check refuses, and
    // is cancelled when the script runs out meanwhile.
    std::optional<PasswordChangeAnswer> askPasswordChange(const QString &caption, const QString &name,
                                                          const PasswordChangeCheck &check) override
    {
        changeCalls.append(caption + QStringLiteral(" | ") + name);
        while (std::optional<PasswordChangeAnswer> answer = next(m_change)) {
            ++changePresses;
            if (check(*answer) == PasswordChangeVerdict::Close)
                return answer;
        }
        return std::nullopt;
    }
    std::optional<LogInAnswer> runLogInWizard() override
    {
        ++wizardCalls;
        return next(m_wizard);
    }

private:
    template<class T> static std::optional<T> next(std::deque<std::optional<T>> &queue)
    {
        if (queue.empty())
            return std::nullopt;
        std::optional<T> answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

    std::deque<std::optional<LogInAnswer>> m_password;
    std::deque<std::optional<LogInAnswer>> m_newUser;
    std::deque<std::optional<PasswordChangeAnswer>> m_change;
    std::deque<std::optional<LogInAnswer>> m_wizard;
};

} // namespace qor::test
