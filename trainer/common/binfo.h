#pragma once

#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QTabWidget;

// The library information dialog "Infos zur Bibliothek": the counts of qor::countLibrary for the
// program's library Bibliothek, by word class and by difficulty, one column per first side.
class TBInfo : public QDialog
{
public:
    explicit TBInfo(QWidget *parent = nullptr);

    QTabWidget *PageControl;
    // "Wortarten": French first, German first.
    QGroupBox *GB1;
    QGroupBox *GB2;
    std::array<QLabel *, 6> ED; // ED1..ED6
    QLabel *FGesamt;
    QLabel *KF;
    std::array<QLabel *, 6> DE; // DE1..DE6
    QLabel *DGesamt;
    QLabel *KD;
    // "Schwierigkeitsgrade": French first, German first.
    QGroupBox *GB3;
    QGroupBox *GB4;
    std::array<QLabel *, 5> SF; // SF1..SF5
    QLabel *FGesamt2;
    std::array<QLabel *, 5> SD; // SD1..SD5
    QLabel *DGesamt2;
};

// Shows the dialog modally; both programs' "Info" commands.
void ShowLibraryInfo(QWidget *parent = nullptr);
