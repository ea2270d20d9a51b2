/*
 * Shows message boxes, file and folder choosers, text prompts and the colour picker through
 * whichever service ui() returns, either as Qt dialogs or as fixed answers with text on stderr.
 * Callers speak in Windows terms (backslash paths, "|" filters, numeric flags and answers); the Qt
 * service translates these on the way into a dialog and translates the result back. The free
 * messageBox wraps the service's own, so a call made directly on ui() leaves no log line. The one
 * shared state is the installed pointer, which is looked up afresh on each call.
 */
#include "platform/uiservices.h"

#include "platform/winpath.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace qor {
namespace {

// Not owned: nothing here deletes it, so whoever installs a service keeps it alive until setUi is
// given another one or nullptr.
UiServices *installed = nullptr;

QString plainLines(QString text)
{
    // Pairs go first; replacing lone returns first would turn "\r\n" into two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// The start path for a file dialog. With initialFolder "Z:\home\texte" and fileName "a.asc" it
// gives "/home/texte/a.asc": the added backslash survives display as the closing "/", so the bare
// name can simply be appended.
QString nativeStart(const FileDialogOptions &o)
{
    QString folder =
        o.initialFolder.isEmpty() ? QString() : path::display(path::withTrailingBackslash(o.initialFolder));
    if (o.fileName.isEmpty())
        return folder;
    if (path::folderOf(o.fileName).isEmpty())
        return folder + o.fileName;
    // A name that brings its own folder wins over initialFolder.
    return path::display(o.fileName);
}

// filterIndex counts from 1. An index outside the list gives an empty string, and the callers then
// leave the dialog's own choice of filter. The entry must match the dialog's filter text, hence
// the same conversion here.
QString selectedFilter(const FileDialogOptions &o)
{
    QStringList filters = qtFilterFromWindows(o.filter).split(QStringLiteral(";;"));
    int i = o.filterIndex - 1;
    return i >= 0 && i < filters.size() ? filters[i] : QString();
}

} // namespace

UiServices &ui()
{
    if (installed)
        return *installed;
    // Built on the first call that finds no replacement, and kept until the program ends.
    static QtUiServices qtServices;
    return qtServices;
}

void setUi(UiServices *services)
{
    installed = services;
}

int messageBox(const QString &text, const QString &caption, int flags)
{
    // Read once, at the first message; changing the variable later has no effect.
    static const bool toStderr = qEnvironmentVariable("QOR_MESSAGES") == QLatin1String("stderr");
    int answer = ui().messageBox(text, caption, flags);
    if (toStderr)
        std::fprintf(stderr, "[%s] (flags %d, answer %d) %s\n", caption.toUtf8().constData(), flags, answer,
                     plainLines(text).toUtf8().constData());
    return answer;
}

// A box without any icon counts as a failure too. Flags 52 (MB_YESNO with MB_ICONEXCLAMATION)
// split into 48, which is counted, and 4, which answers IDNO. The program's name is printed in
// place of the caption.
int ConsoleUiServices::messageBox(const QString &text, const QString &, int flags)
{
    if ((flags & 0xF0) != MB_ICONINFORMATION)
        ++m_failures;
    std::fprintf(stderr, "%s: %s\n", m_program.toUtf8().constData(), plainLines(text).toUtf8().constData());
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    default:
        return IDOK;
    }
}

QStringList ConsoleUiServices::openFiles(const FileDialogOptions &)
{
    return {};
}

std::optional<QString> ConsoleUiServices::saveFile(const FileDialogOptions &)
{
    return std::nullopt;
}

std::optional<QString> ConsoleUiServices::chooseFolder(const QString &, const QString &)
{
    return std::nullopt;
}

std::optional<QString> ConsoleUiServices::inputText(const QString &, const QString &, const QString &, bool)
{
    return std::nullopt;
}

std::optional<quint32> ConsoleUiServices::chooseColor(quint32)
{
    return std::nullopt;
}

QString qtFilterFromWindows(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are taken in pairs, so a last description without patterns is dropped. "Bilder
    // (*.bmp;*.png)|*.bmp;*.png" becomes "Bilder (*.bmp *.png)", as Qt separates patterns by
    // spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // Qt reads the patterns from the last parentheses: drop the description's own.
        if (description.endsWith(u')')) {
            qsizetype open = description.lastIndexOf(u'(');
            // A description that is nothing but its parentheses is kept, or no text would be left
            // to show.
            if (open > 0)
                description = description.left(open).trimmed();
        }
        out.append(QStringLiteral("%1 (%2)").arg(description, patterns.simplified()));
    }
    return out.join(QStringLiteral(";;"));
}

int QtUiServices::messageBox(const QString &text, const QString &caption, int flags)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(plainLines(text));
    switch (flags & 0xF0) {
    case MB_ICONSTOP:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
    }
    struct Button
    {
        const char *label;
        QMessageBox::ButtonRole role;
        int answer;
    };
    // The style may arrange buttons on screen by role, so the answer is found through the position
    // in this list, never through the place on screen.
    QList<Button> buttons;
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        buttons = {{"OK", QMessageBox::AcceptRole, IDOK}, {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
        break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{"Abbrechen", QMessageBox::RejectRole, IDABORT},
                   {"Wiederholen", QMessageBox::AcceptRole, IDRETRY},
                   {"Ignorieren", QMessageBox::AcceptRole, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{"Ja", QMessageBox::YesRole, IDYES},
                   {"Nein", QMessageBox::NoRole, IDNO},
                   {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
        break;
    case MB_YESNO:
        buttons = {{"Ja", QMessageBox::YesRole, IDYES}, {"Nein", QMessageBox::NoRole, IDNO}};
        break;
    case MB_RETRYCANCEL:
        buttons = {{"Wiederholen", QMessageBox::AcceptRole, IDRETRY},
                   {"Abbrechen", QMessageBox::RejectRole, IDCANCEL}};
        break;
    default:
        buttons = {{"OK", QMessageBox::AcceptRole, IDOK}};
    }
    // Runs parallel to buttons: made[i] answers buttons[i].answer. The box owns the buttons.
    QList<QPushButton *> made;
    for (const Button &b : buttons)
        made.append(box.addButton(QString::fromUtf8(b.label), b.role));
    // A third default on a box with two buttons sets none and leaves the choice to Qt.
    int defaultIndex = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
    if (defaultIndex < made.size())
        box.setDefaultButton(made[defaultIndex]);
    box.exec();
    for (qsizetype i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return buttons[i].answer;
    // Closed without a button: the answer of the cancel button, or OK for a lone OK button.
    for (const Button &b : buttons)
        if (b.answer == IDCANCEL || b.answer == IDNO)
            return b.answer;
    // Reached by sets without Cancel or No: the first entry is then Abort or the lone OK.
    return buttons.first().answer;
}

QStringList QtUiServices::openFiles(const FileDialogOptions &options)
{
    QFileDialog dialog(QApplication::activeWindow(), options.title, nativeStart(options),
                       qtFilterFromWindows(options.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // multiSelect goes before mustExist, since ExistingFiles already demands files that exist.
    dialog.setFileMode(options.multiSelect ? QFileDialog::ExistingFiles
                       : options.mustExist ? QFileDialog::ExistingFile
                                           : QFileDialog::AnyFile);
    if (QString f = selectedFilter(options); !f.isEmpty())
        dialog.selectNameFilter(f);
    if (!options.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(options.defaultExtension);
    QStringList result;
    if (dialog.exec() == QDialog::Accepted)
        for (const QString &f : dialog.selectedFiles())
            result.append(path::fromNative(f));
    return result;
}

std::optional<QString> QtUiServices::saveFile(const FileDialogOptions &options)
{
    QFileDialog dialog(QApplication::activeWindow(), options.title, nativeStart(options),
                       qtFilterFromWindows(options.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting unless told not to.
    if (!options.overwritePrompt)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (QString f = selectedFilter(options); !f.isEmpty())
        dialog.selectNameFilter(f);
    if (!options.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(options.defaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return path::fromNative(dialog.selectedFiles().first());
}

std::optional<QString> QtUiServices::chooseFolder(const QString &title, const QString &initialFolder)
{
    QString folder =
        QFileDialog::getExistingDirectory(QApplication::activeWindow(), title,
                                          initialFolder.isEmpty() ? QString() : path::display(initialFolder));
    if (folder.isEmpty())
        return std::nullopt;
    // The result is in "Z:\" form even when the folder lies under another mapped drive.
    return path::withTrailingBackslash(path::fromNative(folder));
}

std::optional<QString> QtUiServices::inputText(const QString &caption, const QString &prompt,
                                               const QString &value, bool password)
{
    // Tells an empty text that was confirmed from a cancelled prompt.
    bool ok = false;
    QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                         password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Red sits in the lowest byte: 0x00FF8000 opens with red 0, green 128, blue 255. The top byte is
// ignored and comes back as 0.
std::optional<quint32> QtUiServices::chooseColor(quint32 initial)
{
    QColor start(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF));
    QColor c = QColorDialog::getColor(start, QApplication::activeWindow());
    // Qt returns an invalid colour when the dialog is cancelled.
    if (!c.isValid())
        return std::nullopt;
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace qor
