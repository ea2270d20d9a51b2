#pragma once

#include "trainer/common/pathsdialogmodel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The paths dialog "*qor französisch Verzeichnisse" of both programs: the installation folder, the
// user folder and the recording folders, on the tabs "Programm" and "Sprachaufnahmen". A thin form
// over PathsDialogModel: the fields are copied into the model before each button's rule runs and
// back after it.
class TXPaths : public QDialog
{
public:
    explicit TXPaths(QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QLineEdit *eInstall;
    QLineEdit *eBenutzer;
    QPushButton *BenSuchen;
    QPushButton *EXEsuchen; // hidden, without action
    QLabel *XE;             // the heading of the course recordings' folder
    QLineEdit *eWave;
    QPushButton *WAVsuchen;
    QLineEdit *eUser;
    QPushButton *USRsuchen;
    QLineEdit *eWi;
    QLineEdit *eRE;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    void OKClick();
    void WAVsuchenClick();
    void USRsuchenClick();
    void BenSuchenClick();
    // Black for an existing folder, red otherwise.
    void eWaveChange();

private:
    void toModel();
    void fromModel();

    PathsDialogModel m_model;
};
