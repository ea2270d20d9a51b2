#pragma once

#include "superlearning/supersettings.h"

#include <QDialog>
#include <QList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class TXPage;
class tXColorButton;

// The window of the Superlearning settings: nine tabs of controls bound to a SuperSettingsModel on
// the global SuperOptions. Every change goes to the model, which the controls then show again.
class TSuperSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TSuperSettingsDialog(QWidget *Parent = nullptr);
    // Stops a test title and saves modified settings.
    ~TSuperSettingsDialog() override;

    SuperSettingsModel &Model() { return m_model; }
    QTabWidget *PC = nullptr;

    void accept() override;
    void reject() override;

private:
    QWidget *addTab(const QString &Caption);
    QSlider *slider(QWidget *Tab, const QString &Caption, SuperSettingsModel::Range R,
                    int SuperSettingsModel::*Field, QLabel **Label);
    QComboBox *fontList(QWidget *Tab, const QString &Caption, QString SuperSettingsModel::*Field);
    tXColorButton *colourField(QWidget *Tab, const QString &Caption, int SuperSettingsModel::*Field);
    QCheckBox *checkBox(QWidget *Tab, const QString &Caption, bool SuperSettingsModel::*Field);
    // The model's state into the controls, without echoing their signals.
    void ShowModel();
    void ShowPreview();

    SuperSettingsModel m_model;
    // Each control's way of showing the model again.
    QList<std::function<void()>> m_showers;
    bool m_showing = false;
    TXPage *XPreview = nullptr;
    QWidget *m_technoTab = nullptr;
};

namespace qor {
// "superopts": the dialog, modal; true when the speech switch changed.
bool RunSuperSettingsDialog(QWidget *Owner);
} // namespace qor
