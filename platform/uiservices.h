#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Message boxes, file dialogs, folder and colour choosers and the input prompt: everything that asks
// the person at the screen goes through one replaceable service, so that tests script the answers.
namespace qor {

// Message-box flags and answers, with the platform's values that the stored texts and callers use.
enum MessageBoxFlag : int {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_ABORTRETRYIGNORE = 2,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_RETRYCANCEL = 5,
    MB_ICONSTOP = 16,
    MB_ICONQUESTION = 32,
    MB_ICONEXCLAMATION = 48,
    MB_ICONINFORMATION = 64,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};
enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7
};

struct FileDialogOptions
{
    QString title;
    // The platform's filter form: "Bibliotheken (*.asc)|*.asc|Alle Dateien|*.*".
    QString filter;
    int filterIndex = 1;
    QString initialFolder;    // Windows form
    QString fileName;         // Windows form, or a bare name
    QString defaultExtension; // without the dot, added when the name has none
    bool mustExist = false;
    bool overwritePrompt = false;
    bool multiSelect = false;
};

class UiServices
{
public:
    virtual ~UiServices() = default;
    // Answers one of MessageBoxAnswer.
    virtual int messageBox(const QString &text, const QString &caption, int flags) = 0;
    // Windows-form paths; empty when cancelled.
    virtual QStringList openFiles(const FileDialogOptions &options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions &options) = 0;
    // A Windows-form folder with a trailing backslash.
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) = 0;
    virtual std::optional<QString> inputText(const QString &caption, const QString &prompt,
                                             const QString &value, bool password = false) = 0;
    // Colours in the platform order 0x00BBGGRR.
    virtual std::optional<quint32> chooseColor(quint32 initial) = 0;
};

// The service in use: the Qt dialogs unless another one is installed.
UiServices &ui();
void setUi(UiServices *services); // nullptr: back to the Qt dialogs

// Every message box passes here: with QOR_MESSAGES=stderr it is also written to stderr, so a run
// without a screen can be read.
int messageBox(const QString &text, const QString &caption, int flags);

// Qt dialogs on the active window.
class QtUiServices : public UiServices
{
public:
    int messageBox(const QString &text, const QString &caption, int flags) override;
    QStringList openFiles(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value,
                                     bool password) override;
    std::optional<quint32> chooseColor(quint32 initial) override;
};

// For command-line programs, which nobody answers: each message is written to stderr and answered
// with its cautious button (Cancel, No, Abort; OK where that is the only one); dialogs and prompts
// are cancelled. failures() counts the messages that were not mere information, so the program can
// end with an error.
class ConsoleUiServices : public UiServices
{
public:
    explicit ConsoleUiServices(QString program) : m_program(std::move(program)) {}
    int failures() const { return m_failures; }

    int messageBox(const QString &text, const QString &caption, int flags) override;
    QStringList openFiles(const FileDialogOptions &options) override;
    std::optional<QString> saveFile(const FileDialogOptions &options) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &initialFolder) override;
    std::optional<QString> inputText(const QString &caption, const QString &prompt, const QString &value,
                                     bool password) override;
    std::optional<quint32> chooseColor(quint32 initial) override;

private:
    QString m_program;
    int m_failures = 0;
};

// "Text (*.txt)|*.txt|Alle|*.*" as Qt's "Text (*.txt);;Alle (*.*)".
QString qtFilterFromWindows(const QString &filter);

} // namespace qor
