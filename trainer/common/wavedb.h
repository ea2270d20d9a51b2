#pragma once

#include "trainer/common/recordingsdialogmodel.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class tXColorButton;

// The recordings dialog "Verwaltung der Sprachaufnahmen" of both programs: one entry of WaveBase
// with its text and file, a search field and the colour buttons for moving, adding, deleting,
// choosing a file, playing and sorting. A thin
// form over RecordingsDialogModel: the fields' changes go into the entry, and every change of the
// database refreshes the form. Made for one use: TWaveDB d(parent); d.exec();
class TWaveDB : public QDialog
{
public:
    explicit TWaveDB(QWidget *parent = nullptr);
    ~TWaveDB() override;

    QLineEdit *Suchen;
    QLineEdit *eText;
    QLineEdit *eDatei;
    tXColorButton *dFirst;
    tXColorButton *dPrevious;
    tXColorButton *dNext;
    tXColorButton *dLast;
    tXColorButton *dAdd;
    tXColorButton *dDelete;
    tXColorButton *Durchsuchen;
    tXColorButton *bPlay;
    tXColorButton *sort;
    QLabel *Counter;

    // The form takes the current entry.
    void Refresh();

    void dFirstClick();
    void dPreviousClick();
    void dNextClick();
    void dLastClick();
    void dAddClick();
    void dDeleteClick();
    void DurchsuchenClick();
    void bPlayClick();
    void sortClick();

private:
    RecordingsDialogModel m_model;
};
