#pragma once

#include "platform/uiservices.h"

#include <QList>
#include <deque>
#include <functional>

namespace qor::test {

// Records every dialog shown and answers from a script. An unscripted message box answers its
// first button (OK or Yes); an unscripted file or input dialog is cancelled. Installs itself for
// its lifetime.
class ScriptedUi : public UiServices
{
public:
    struct Message
    {
        QString text;
        QString caption;
        int flags;
    };

    ScriptedUi() { setUi(this); }
    ~ScriptedUi() override { setUi(nullptr); }

    // Script the next answers, in order.
    void answerMessage(int answer) { m_messageAnswers.push_back(answer); }
    void answerOpen(QStringList files) { m_openAnswers.push_back(std::move(files)); }
    void answerSave(std::optional<QString> file) { m_saveAnswers.push_back(std::move(file)); }
    void answerFolder(std::optional<QString> folder) { m_folderAnswers.push_back(std::move(folder)); }
    void answerInput(std::optional<QString> text) { m_inputAnswers.push_back(std::move(text)); }
    void answerColor(std::optional<quint32> color) { m_colorAnswers.push_back(color); }

    // Runs while a message box is up, before it answers: what a person could do meanwhile.
    std::function<void(const Message &)> onMessage;

    const QList<Message> &messages() const { return m_messages; }
    QStringList messageTexts() const;
    const QList<FileDialogOptions> &fileDialogs() const { return m_fileDialogs; }
    const QStringList &inputPrompts() const { return m_inputPrompts; }
    void clear();

    int messageBox(const QString &text, const QString &caption, int flags) override;
    QStringList openFiles(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value,
                                     bool password) override;
    std::optional<quint32> chooseColor(quint32 initial) override;

private:
    QList<Message> m_messages;
    QList<FileDialogOptions> m_fileDialogs;
    QStringList m_inputPrompts;
    std::deque<int> m_messageAnswers;
    std::deque<QStringList> m_openAnswers;
    std::deque<std::optional<QString>> m_saveAnswers;
    std::deque<std::optional<QString>> m_folderAnswers;
    std::deque<std::optional<QString>> m_inputAnswers;
    std::deque<std::optional<quint32>> m_colorAnswers;
};

} // namespace qor::test
