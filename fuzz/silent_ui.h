/*
 * Answers the UiServices calls with fixed values and keeps no state, so code that asks the user
 * something goes on without waiting.
 */
#pragma once

#include "platform/uiservices.h"

namespace qor::fuzz {

// Message boxes are answered at once, and every dialog is cancelled.
class SilentUi : public UiServices
{
public:
    int messageBox(const QString &, const QString &, int) override { return IDOK; }
    // An empty list is the cancelled answer here; the dialogs for a single value return nullopt.
    QStringList openFiles(const FileDialogOptions &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
};

} // namespace qor::fuzz
