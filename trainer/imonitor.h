#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qor {

// What the add-on installer tells while it works: the package in hand and how far it has got.
class InstallMonitor
{
public:
    virtual ~InstallMonitor() = default;
    virtual void ShowText(const QString &Text) = 0;
    // 0..100.
    virtual void ShowProgress(int Percent) = 0;
};

} // namespace qor

// The small window "qor französisch" on top of everything while add-on packages are installed: the
// package's line and a progress bar. Shown without blocking; the installer pumps messages.
class TIMonitor : public QWidget, public qor::InstallMonitor
{
    Q_OBJECT

public:
    explicit TIMonitor(QWidget *Parent = nullptr);

    void ShowText(const QString &Text) override;
    void ShowProgress(int Percent) override;

    QLabel *L1;
    QProgressBar *PB;
};
