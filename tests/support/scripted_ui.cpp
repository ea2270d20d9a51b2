/*
 * Stands in for the user: each dialog takes the front answer from the queue of its own kind, so
 * the order matters within a kind but not between kinds. An empty queue falls back to a default
 * instead of failing.
 */
#include "tests/support/scripted_ui.h"

namespace qor::test {

QStringList ScriptedUi::messageTexts() const
{
    QStringList texts;
    for (const Message &m : m_messages)
        texts.append(m.text);
    return texts;
}

void ScriptedUi::clear()
{
    // Only the records go; answers still queued and onMessage stay in force.
    m_messages.clear();
    m_fileDialogs.clear();
    m_inputPrompts.clear();
}

int ScriptedUi::messageBox(const QString &text, const QString &caption, int flags)
{
    m_messages.append({text, caption, flags});
    // Runs after the box is recorded and before the queue is read, so the callback can still
    // script this box's answer.
    if (onMessage)
        onMessage(m_messages.last());
    if (!m_messageAnswers.empty()) {
        int answer = m_messageAnswers.front();
        m_messageAnswers.pop_front();
        return answer;
    }
    // The low four bits hold the button set; icon and other flags are masked off, so 0x24 is
    // handled as MB_YESNO.
    switch (flags & 0x0F) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}

QStringList ScriptedUi::openFiles(const FileDialogOptions &options)
{
    m_fileDialogs.append(options);
    if (m_openAnswers.empty())
        return {};
    QStringList files = m_openAnswers.front();
    m_openAnswers.pop_front();
    return files;
}

std::optional<QString> ScriptedUi::saveFile(const FileDialogOptions &options)
{
    m_fileDialogs.append(options);
    if (m_saveAnswers.empty())
        return std::nullopt;
    // A queued nullopt is used up like any answer, so a test can cancel once and then give a name.
    std::optional<QString> file = m_saveAnswers.front();
    m_saveAnswers.pop_front();
    return file;
}

std::optional<QString> ScriptedUi::chooseFolder(const QString &, const QString &)
{
    // Folder and colour dialogs leave no record, unlike the others.
    if (m_folderAnswers.empty())
        return std::nullopt;
    std::optional<QString> folder = m_folderAnswers.front();
    m_folderAnswers.pop_front();
    return folder;
}

std::optional<QString> ScriptedUi::inputText(const QString &, const QString &prompt, const QString &, bool)
{
    m_inputPrompts.append(prompt);
    if (m_inputAnswers.empty())
        return std::nullopt;
    std::optional<QString> text = m_inputAnswers.front();
    m_inputAnswers.pop_front();
    return text;
}

std::optional<quint32> ScriptedUi::chooseColor(quint32)
{
    if (m_colorAnswers.empty())
        return std::nullopt;
    std::optional<quint32> color = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    return color;
}

} // namespace qor::test
