#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TXPage;

// The editor's small modal dialogs. Each only collects input: the main window's commands read the
// controls after the dialog closed with OK.

namespace qor {

// Every one of these dialogs is shown through this function, so tests can fill in the controls
// and answer in place of the author. Without a runner the dialog runs modally.
using DialogRunner = std::function<int(QDialog &dialog)>;
void setDialogRunner(DialogRunner runner); // empty: back to exec()
int runDialog(QDialog &dialog);

// The random library dialog's answer.
struct RandomLibraryChoice
{
    int Size = 40;    // entries to draw, 40..800
    int Percent = 50; // share of French-German entries
    bool Idioms = true;
    bool Sorted = true;
};

} // namespace qor

// "In Bibliothek suchen": the search text and whether case counts.
class TEdSuchen : public QDialog
{
    Q_OBJECT

public:
    explicit TEdSuchen(QWidget *parent = nullptr);
    QLineEdit *Begriff;
    QCheckBox *CaseBox;
    QPushButton *OK;
    QPushButton *Abbrechen;

protected:
    // The last search text stands selected in the focused field, so what is typed replaces it.
    void showEvent(QShowEvent *event) override;
};

// The go-to dialog: the text is an entry number or a word; the main window interprets it.
class TEdGoTo : public QDialog
{
    Q_OBJECT

public:
    explicit TEdGoTo(QWidget *parent = nullptr);
    QLineEdit *Begriff;
    QPushButton *OK;
    QPushButton *Abbrechen;
};

// "Import-Assistent": the help page above, the column structure and the separator below.
class TImport : public QDialog
{
    Q_OBJECT

public:
    explicit TImport(QWidget *parent = nullptr);
    TXPage *XPage;
    QComboBox *Struktur;
    QComboBox *Separator;
    QPushButton *Button1;
    QPushButton *Abbrechen;

    static QStringList StructureItems();
    static QStringList SeparatorItems();
};

// Resetting scores: of the open library or of every word, how many answers, only positive scores.
class TXReset : public QDialog
{
    Q_OBJECT

public:
    explicit TXReset(QWidget *parent = nullptr);
    QRadioButton *Bibliothek;
    QRadioButton *Datenbank;
    QSlider *Versuche;
    QLabel *lVersuche;
    QCheckBox *nurPositiv;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void UpdateAnswerLabel();
};

// "Zufällig erzeugen": size, share of French-German entries, idioms, sorting.
class TZufall : public QDialog
{
    Q_OBJECT

public:
    explicit TZufall(QWidget *parent = nullptr);
    QLabel *lSize;
    QSlider *cSize;
    QLabel *lFremd;
    QLabel *fProzent;
    QLabel *dProzent;
    QSlider *cProzent;
    QCheckBox *cRedewendungen;
    QCheckBox *cAlphabetisch;
    QPushButton *Button1;
    QPushButton *Button2;

    void cSizeChange();
    void cProzentChange();
};

// Shows TZufall modally; the values are those of its controls whatever the result, for the caller
// to use only after OK.
int RunRandomDialog(qor::RandomLibraryChoice &choice);
