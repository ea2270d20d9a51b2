#pragma once

#include "editor/cardprinting.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QWidget;
class TBibliothek;

// "Karteikarten drucken": which entries (word classes, the logged-in user's scores), the title,
// the page range, cut lines, the back side's offset and the template; fronts and backs print as
// two documents, and two tabs preview them. The offset is kept when the dialog goes.
class TXPrintDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TXPrintDlg(TBibliothek &library, QWidget *parent = nullptr);
    ~TXPrintDlg() override;

    TDocument &Document() { return m_doc; }

    QTabWidget *Tabs;
    QLabel *lWordsAvailable;
    QLabel *lWordsSelected;
    std::array<QCheckBox *, 8> Wortart{};
    QGroupBox *Filter;
    QRadioButton *AllValues;
    QRadioButton *SValues;
    QLineEdit *FromV;
    QLabel *lVbis;
    QLineEdit *ToV;
    QLabel *lvProzente;
    QLineEdit *Name;
    QRadioButton *Alle;
    QRadioButton *Teil;
    QLineEdit *von;
    QLineEdit *bis;
    QCheckBox *Schnittlinien;
    QSlider *Versatz;
    QLabel *mm;
    QLabel *TemplateInfo;
    QPushButton *Button2; // "Vorlage laden"
    QPushButton *PrFront;
    QPushButton *Button1; // the backs
    QPushButton *CancelBtn;
    QWidget *FrontBox;
    QWidget *BackBox;

    void UpdateSelection();
    void VRangeChange(QLineEdit *changed);
    void FromToChange(QLineEdit *changed);
    void VersatzChange(int value);
    void LoadOtherTemplate();
    void PrintSide(bool Front);

private:
    void ShowPageCount();

    TDocument m_doc;
    TBibliothek &m_lib;
};
