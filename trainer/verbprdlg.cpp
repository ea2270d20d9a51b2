/*
 * Builds a modal window around a combo box and hides it behind a service that can be swapped. A
 * caller asks verbPrintDialog() for the current service and calls choose() on it, which gives back
 * a position in the caller's own list. The pointer set through setVerbPrintDialog decides who
 * answers, with the Qt window as the fallback.
 */
#include "trainer/verbprdlg.h"

#include "platform/printtarget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TVerbPrDlg::TVerbPrDlg(const QStringList &Items, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Verbtafeln drucken"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    VL = new QComboBox(this);
    VL->addItems(Items);
    VL->setMinimumWidth(220);
    VL->setMaxVisibleItems(20);
    column->addWidget(VL);
    SetupBtn = new QPushButton(QStringLiteral("Einrichten..."), this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    OKBtn->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(SetupBtn);
    row->addStretch();
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    column->addLayout(row);
    // Connected neither to accept nor to reject, so the dialog stays open after the printer set-up
    // and the choice made so far is kept.
    connect(SetupBtn, &QPushButton::clicked, this, [] { qor::printer().setupDialog(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

namespace qor {
namespace {

// Not owned: nothing here deletes it, so whoever installs a dialog must keep it alive until it is
// replaced or reset.
VerbPrintDialog *installedDialog = nullptr;

} // namespace

std::optional<int> QtVerbPrintDialog::choose(const QStringList &items)
{
    TVerbPrDlg dialog(items);
    dialog.VL->setCurrentIndex(0);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Position 0 is the entry for all verbs, so a verb's place among the infinitives is one less:
    // result 3 means the infinitive at index 2.
    return dialog.VL->currentIndex();
}

VerbPrintDialog &verbPrintDialog()
{
    static QtVerbPrintDialog qtDialog;
    return installedDialog ? *installedDialog : qtDialog;
}

void setVerbPrintDialog(VerbPrintDialog *dialog)
{
    installedDialog = dialog;
}

} // namespace qor
