#pragma once

#include "platform/uiservices.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace qor::fuzz {

// Message boxes are answered at once, and every dialog is cancelled.
class SilentUi : public UiServices
{
public:
    int messageBox(const QString &, const QString &, int) override { return IDOK; }
    QStringList openFiles(const FileDialogOptions &) override { return {}; }
    std::optional<QString> saveFile(const FileDialogOptions &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QString> inputText(const QString &, const QString &, const QString &, bool) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColor(quint32) override { return std::nullopt; }
};

// Fuzzers that lay out or draw need a GUI application; one on the offscreen platform, once.
inline void startOffscreenApplication(int *argc, char ***argv)
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
}

} // namespace qor::fuzz
