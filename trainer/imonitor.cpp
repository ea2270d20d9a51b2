/*
 * Builds a small fixed-size window with a text line above a progress bar, which the two Show
 * methods fill.
 */
#include "trainer/imonitor.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

// CustomizeWindowHint drops the default title-bar buttons, leaving only the title.
TIMonitor::TIMonitor(QWidget *Parent)
    : QWidget(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral(u"qor französisch"));
    setFixedSize(320, 120);
    auto *column = new QVBoxLayout(this);
    L1 = new QLabel(this);
    L1->setAlignment(Qt::AlignCenter);
    L1->setWordWrap(true);
    PB = new QProgressBar(this);
    PB->setRange(0, 100);
    PB->setValue(0);
    column->addWidget(L1, 1);
    column->addWidget(PB);
}

void TIMonitor::ShowText(const QString &Text)
{
    L1->setText(Text);
}

void TIMonitor::ShowProgress(int Percent)
{
    // Values outside the range are clamped: 130 shows as 100.
    PB->setValue(qBound(0, Percent, 100));
}
