#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QComboBox;
class QPushButton;

// The dialog "Verbtafeln drucken": which verb tables to print. It only collects the choice; printing
// is TVerben::PrintVerbTables.
class TVerbPrDlg : public QDialog
{
    Q_OBJECT

public:
    // Items: "<alle Verben>", then every infinitive.
    explicit TVerbPrDlg(const QStringList &Items, QWidget *parent = nullptr);

    QComboBox *VL;
    QPushButton *SetupBtn; // "Einrichten...": the printer set-up
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
};

namespace qor {

// The dialog as a replaceable service, so tests choose without a window.
class VerbPrintDialog
{
public:
    virtual ~VerbPrintDialog() = default;
    // The index of the item chosen with OK; nothing for "Abbrechen".
    virtual std::optional<int> choose(const QStringList &items) = 0;
};

// TVerbPrDlg, modal.
class QtVerbPrintDialog : public VerbPrintDialog
{
public:
    std::optional<int> choose(const QStringList &items) override;
};

VerbPrintDialog &verbPrintDialog();
void setVerbPrintDialog(VerbPrintDialog *dialog); // nullptr: back to the Qt dialog

} // namespace qor
