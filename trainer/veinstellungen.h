#pragma once

#include "trainer/trainingsettingsmodel.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTreeView;
class VocListModel;

// The training settings dialog "*qor französisch - Einstellungen für den Vokabeltrainer": the
// library's entries with their scores and whether the settings admit them, the settings' controls
// and the logged-in user's score histogram. Made for one use; every control writes through
// TrainingSettingsModel at once. OK and the window's close button keep the changes, "Abbrechen"
// returns to the settings the dialog found.
class TVEinstellungen : public QDialog
{
public:
    explicit TVEinstellungen(TTrainerBibliothek &library, QWidget *parent = nullptr);
    ~TVEinstellungen() override;

    TrainingSettingsModel Model;

    QTreeView *Liste;
    QLabel *lInfo;
    QLabel *Maske0; // the settings are usable
    QLabel *Maske1; // they are not
    QLabel *lHistogram;
    QLabel *Histogram;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *Info;
    std::array<QCheckBox *, TrainingSettingsModel::WordClasses> Wortart{}; // Wortart1..Wortart8
    QSlider *TrackMultiple;
    QLabel *mPro;
    QLabel *ePro;
    QCheckBox *cKontext;
    std::array<QCheckBox *, 5> SG{}; // SG1..SG5
    QGroupBox *rRichtung;
    QButtonGroup *RichtungButtons;
    QGroupBox *rSprache;
    QButtonGroup *SpracheButtons;
    QSlider *TrackProRunde;
    QLabel *LProRunde;
    QGroupBox *Filter;
    QLineEdit *WertVon;
    QLineEdit *WertBis;
    QLabel *lScoreExpl;

    // Repaints the list, shows the admitted count and the usable state, draws the histogram.
    void ShowState();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CancelClick();
    void ShowProRundeSlider();
    void ScoreTextChanged();

    VocListModel *m_rows;
    bool m_updating = false;
};

// The page command "vocein": runs the dialog on the program's library; true when it closed with
// OK, so that the vocabulary start page is shown again. False without a trainer library.
bool ShowTrainingSettingsDialog(QWidget *parent);
