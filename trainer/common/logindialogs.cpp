/*
 * Builds the password, new-user and change-password dialogs from one shared row layout and runs
 * them, like the first-log-in wizard, as modal windows centred on the primary screen. Every
 * QtUserDialogs call makes a fresh dialog on the stack, fills it, runs it through runCentred and
 * reads the fields only after it was accepted, so cancelling yields nullopt. The OK handlers
 * decide whether a dialog may close: the new-user dialog compares its two password fields itself,
 * the change-password dialog asks the check its caller handed in.
 */
#include "trainer/common/logindialogs.h"

#include "engine/baseservices.h"
#include "platform/uiservices.h"
#include "trainer/common/loginwizard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// A fixed-size dialog with rows of a label and a field, and OK and "Abbrechen" at the bottom.
class DialogRows
{
public:
    // The grid becomes the dialog's layout and belongs to it, as the widgets do, so a DialogRows
    // can be a local of the dialog's constructor and go out of scope while everything it built
    // lives on.
    explicit DialogRows(QDialog *dialog) : m_dialog(dialog), m_grid(new QGridLayout(dialog))
    {
        // CustomizeWindowHint drops the default title bar hints, so just the title and the close
        // button named here remain.
        dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
        dialog->setModal(true);
        // The layout now dictates the dialog's size from its rows, and the user cannot resize it.
        m_grid->setSizeConstraint(QLayout::SetFixedSize);
    }

    // Gives the field back in its own type, so a combo box or a line edit can be stored without a
    // cast. The order of the calls is the order of the rows on the screen.
    template<class Field> Field *add(const QString &label, Field *field)
    {
        auto *text = new QLabel(label, m_dialog);
        text->setBuddy(field);
        m_grid->addWidget(text, m_row, 0);
        m_grid->addWidget(field, m_row, 1);
        field->setMinimumWidth(180);
        ++m_row;
        return field;
    }

    QLineEdit *addPassword(const QString &label, const QString &hint = {})
    {
        auto *edit = add(label, new QLineEdit(m_dialog));
        edit->setEchoMode(QLineEdit::Password);
        // Every letter typed shows as "*", whatever mask the style would choose.
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        edit->setToolTip(hint);
        return edit;
    }

    // OK is the default button; "Abbrechen" rejects.
    void addButtons(QPushButton *&ok, QPushButton *&cancel)
    {
        ok = new QPushButton(QStringLiteral("OK"), m_dialog);
        cancel = new QPushButton(QStringLiteral("Abbrechen"), m_dialog);
        ok->setDefault(true);
        // Cancelling means the same in every dialog and is wired here; OK is left unconnected,
        // because each constructor attaches its own handler.
        QObject::connect(cancel, &QPushButton::clicked, m_dialog, &QDialog::reject);
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(ok);
        row->addWidget(cancel);
        // Call this after the last row: with three fields in rows 0 to 2, m_row is 3 and the
        // buttons span both columns of row 3. m_row is not advanced, so a field added later would
        // land in the same row.
        m_grid->addLayout(row, m_row, 0, 1, 2);
    }

private:
    QDialog *m_dialog;
    QGridLayout *m_grid;
    int m_row = 0;
};

QComboBox *nameBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    // Without this, Enter in the name box would append the typed text to the list of names.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Runs the dialog modally in the middle of the screen.
bool runCentred(QDialog &dialog)
{
    // The size must be settled before the position is computed from it. On a 1920 x 1080 screen at
    // the origin a 300 x 200 dialog moves to (959 - 149, 539 - 99) = (810, 440).
    dialog.adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dialog.move(screen->geometry().center() - dialog.rect().center());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

TXPasswort::TXPasswort(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Passwort"));
    DialogRows rows(this);
    Name = rows.add(QStringLiteral("Name:"), nameBox(this));
    Password = rows.addPassword(QStringLiteral("Passwort:"));
    rows.addButtons(OKBtn, CancelBtn);
    // OK accepts whatever was typed, an empty name included; judging it is left to the receiver of
    // the answer.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
}

TXChangePW::TXChangePW(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"Passwort ändern"));
    DialogRows rows(this);
    Name = rows.add(QStringLiteral("Name:"), nameBox(this));
    oPassword =
        rows.addPassword(QStringLiteral("Altes Passwort:"), QStringLiteral("Bisheriges Passwort eingeben"));
    nPassword =
        rows.addPassword(QStringLiteral("Neues Passwort:"), QStringLiteral("Neues Passwort eingeben"));
    nPassword2 = rows.addPassword(QStringLiteral(u"Bestätigung:"),
                                  QStringLiteral(u"Neues Passwort zur Bestätigung eingeben"));
    rows.addButtons(OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TXChangePW::OKBtnClick);
}

void TXChangePW::OKBtnClick()
{
    using qor::PasswordChangeVerdict;
    // An empty std::function would throw when called, so the check is tested first. It gets copies
    // of the three texts and may run several times while the dialog stays open.
    const PasswordChangeVerdict verdict =
        Check ? Check({oPassword->text(), nPassword->text(), nPassword2->text()})
              : PasswordChangeVerdict::Close;
    switch (verdict) {
    case PasswordChangeVerdict::Close:
        accept();
        break;
    case PasswordChangeVerdict::RetypeOld:
        oPassword->clear();
        oPassword->setFocus();
        break;
    // Both fields go, since the masked text does not show which of the two was mistyped; the old
    // password stays.
    case PasswordChangeVerdict::RetypeNew:
        nPassword->clear();
        nPassword2->clear();
        nPassword->setFocus();
        break;
    }
}

TXNewUser::TXNewUser(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Neuen Benutzer anlegen"));
    DialogRows rows(this);
    Name = rows.add(QStringLiteral("Name:"), new QLineEdit(this));
    Password = rows.addPassword(QStringLiteral("Passwort:"));
    PW2 = rows.addPassword(QStringLiteral(u"Bestätigung:"));
    rows.addButtons(OKBtn, CancelBtn);
    connect(OKBtn, &QPushButton::clicked, this, &TXNewUser::OKBtnClick);
}

void TXNewUser::OKBtnClick()
{
    // The comparison is exact, upper and lower case included. Two empty fields agree, so a user
    // without a password gets through here.
    if (Password->text() != PW2->text()) {
        ShowMessageBox(QStringLiteral(u"Passwort und Bestätigung stimmen nicht überein!"), qor::MB_ICONSTOP);
        Password->clear();
        PW2->clear();
        Password->setFocus();
        return;
    }
    accept();
}

namespace qor {

std::optional<LogInAnswer> QtUserDialogs::askPassword(const QString &caption, const QStringList &names,
                                                      int selected, bool nameLocked)
{
    TXPasswort dialog;
    dialog.setWindowTitle(caption);
    dialog.Name->addItems(names);
    // The index counts in names as passed, because addItems keeps their order; -1 selects none and
    // leaves the name box empty.
    dialog.Name->setCurrentIndex(selected);
    // A disabled box still shows its name, and currentText below still returns it.
    dialog.Name->setEnabled(!nameLocked);
    dialog.Password->setFocus();
    if (!runCentred(dialog))
        return std::nullopt;
    // The text is read, not the index, because a typed name need not be in the list.
    return LogInAnswer{dialog.Name->currentText(), dialog.Password->text()};
}

std::optional<LogInAnswer> QtUserDialogs::askNewUser()
{
    TXNewUser dialog;
    if (!runCentred(dialog))
        return std::nullopt;
    return LogInAnswer{dialog.Name->text(), dialog.Password->text()};
}

std::optional<PasswordChangeAnswer> QtUserDialogs::askPasswordChange(const QString &caption,
                                                                     const QString &name,
                                                                     const PasswordChangeCheck &check)
{
    TXChangePW dialog;
    dialog.setWindowTitle(caption);
    // Set before the dialog runs; without a check the first OK would close it unjudged.
    dialog.Check = check;
    dialog.Name->addItem(name);
    dialog.Name->setEnabled(false);
    dialog.oPassword->setFocus();
    if (!runCentred(dialog))
        return std::nullopt;
    // Closing clears nothing, so these are the very texts that the last check saw.
    return PasswordChangeAnswer{dialog.oPassword->text(), dialog.nPassword->text(),
                                dialog.nPassword2->text()};
}

std::optional<LogInAnswer> QtUserDialogs::runLogInWizard()
{
    TXLogInWizard wizard;
    // The constructor loads no page; Start has to come before the dialog is run.
    wizard.Start();
    if (!runCentred(wizard))
        return std::nullopt;
    // Answer reads the variables of the wizard's own page control, so it is taken while the wizard
    // still exists.
    return wizard.Answer();
}

} // namespace qor
