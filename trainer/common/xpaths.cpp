/*
 * Shows the program's folders in two tabs and passes them between the line edits and m_model. The
 * rules sit in the model: a button handler first collects the fields with toModel(), then calls
 * the model, and the browse handlers show the outcome with fromModel(). The course recordings
 * field is the exception, since it also reaches the model at each change, to be coloured by
 * whether its folder exists. The dialog closes with acceptance only when the model's OK() agrees.
 */
#include "trainer/common/xpaths.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPushButton *browseButton(QWidget *parent)
{
    return new QPushButton(QStringLiteral("durchsuchen..."), parent);
}

} // namespace

TXPaths::TXPaths(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"*qor französisch Verzeichnisse"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(371, 303);

    // The two pages are made without a parent; addTab() further down gives them to the tab widget,
    // which deletes them with the dialog.
    PageControl1 = new QTabWidget(this);

    auto *program = new QWidget;
    auto *programGrid = new QGridLayout(program);
    programGrid->addWidget(new QLabel(QStringLiteral("Installationsverzeichnis:"), program), 0, 0, 1, 2);
    eInstall = new QLineEdit(program);
    // The installation folder is only shown: the field takes no input, and toModel() does not read
    // it.
    eInstall->setEnabled(false);
    programGrid->addWidget(eInstall, 1, 0);
    EXEsuchen = browseButton(program);
    EXEsuchen->hide();
    programGrid->addWidget(EXEsuchen, 1, 1);
    programGrid->addWidget(new QLabel(QStringLiteral("Benutzerverzeichnis:"), program), 2, 0, 1, 2);
    eBenutzer = new QLineEdit(program);
    eBenutzer->setToolTip(
        QStringLiteral("Verzeichnis, in dem sich die Daten der Benutzerverwaltung befinden"));
    programGrid->addWidget(eBenutzer, 3, 0);
    BenSuchen = browseButton(program);
    programGrid->addWidget(BenSuchen, 3, 1);
    // The empty row 4 takes all spare height, so the fields stay together at the top of the page.
    programGrid->setRowStretch(4, 1);

    // The recordings tab names each folder by what lies in it; the aliases behind the folders are
    // the recordings database's business, not the learner's.
    auto *recordings = new QWidget;
    auto *grid = new QGridLayout(recordings);
    grid->setVerticalSpacing(2);
    XE = new QLabel(QStringLiteral("Sprachaufnahmen des Kurses:"), recordings);
    grid->addWidget(XE, 0, 0, 1, 2);
    eWave = new QLineEdit(recordings);
    eWave->setToolTip(QStringLiteral("Der Ordner mit den Sprachaufnahmen, die zum Kurs gehören "
                                     "(in ihm liegt die Datei QOR_F)"));
    grid->addWidget(eWave, 1, 0);
    WAVsuchen = browseButton(recordings);
    grid->addWidget(WAVsuchen, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Deine eigenen Sprachaufnahmen:"), recordings), 2, 0, 1, 2);
    eUser = new QLineEdit(recordings);
    eUser->setToolTip(QStringLiteral("Der Ordner, in dem deine eigenen Sprachaufnahmen liegen"));
    grid->addWidget(eUser, 3, 0);
    USRsuchen = browseButton(recordings);
    grid->addWidget(USRsuchen, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Erweiterung Wirtschaft:"), recordings), 4, 0, 1, 2);
    // This folder and the one for Recht have no browse button; their paths are typed.
    eWi = new QLineEdit(recordings);
    eWi->setToolTip(QStringLiteral("Der Ordner mit den Sprachaufnahmen der Erweiterung Wirtschaft"));
    grid->addWidget(eWi, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Erweiterung Recht:"), recordings), 6, 0, 1, 2);
    eRE = new QLineEdit(recordings);
    eRE->setToolTip(QStringLiteral("Der Ordner mit den Sprachaufnahmen der Erweiterung Recht"));
    grid->addWidget(eRE, 7, 0);
    grid->setRowStretch(8, 1);

    PageControl1->addTab(program, QStringLiteral("Programm"));
    PageControl1->addTab(recordings, QStringLiteral("Sprachaufnahmen"));
    // The dialog opens on the second tab, not on the first.
    PageControl1->setCurrentWidget(recordings);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *column = new QVBoxLayout(this);
    column->addWidget(PageControl1);
    column->addLayout(buttons);

    // Nothing is connected yet, so filling eWave does not trigger its colouring; the direct call
    // of eWaveChange() makes up for that.
    fromModel();
    eWaveChange();

    connect(OKBtn, &QPushButton::clicked, this, &TXPaths::OKClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WAVsuchen, &QPushButton::clicked, this, &TXPaths::WAVsuchenClick);
    connect(USRsuchen, &QPushButton::clicked, this, &TXPaths::USRsuchenClick);
    connect(BenSuchen, &QPushButton::clicked, this, &TXPaths::BenSuchenClick);
    connect(eWave, &QLineEdit::textChanged, this, &TXPaths::eWaveChange);
}

void TXPaths::toModel()
{
    m_model.Benutzer = eBenutzer->text();
    m_model.Wave = eWave->text();
    m_model.User = eUser->text();
    m_model.Wi = eWi->text();
    m_model.Re = eRE->text();
}

// Once the dialog is connected, a new text in eWave also runs eWaveChange(), so a folder chosen by
// browsing gets its colour without a further call.
void TXPaths::fromModel()
{
    eInstall->setText(m_model.Install);
    eBenutzer->setText(m_model.Benutzer);
    eWave->setText(m_model.Wave);
    eUser->setText(m_model.User);
    eWi->setText(m_model.Wi);
    eRE->setText(m_model.Re);
}

// When OK() answers false the dialog stays open with the entries as typed, since the fields are
// not filled again here.
void TXPaths::OKClick()
{
    toModel();
    if (m_model.OK())
        accept();
}

// All fields are collected, not just this one: fromModel() rewrites every field, and a path typed
// elsewhere but not yet in the model would be lost. The other two browse handlers keep the same
// order.
void TXPaths::WAVsuchenClick()
{
    toModel();
    m_model.WAVsuchen();
    fromModel();
}

void TXPaths::USRsuchenClick()
{
    toModel();
    m_model.USRsuchen();
    fromModel();
}

void TXPaths::BenSuchenClick()
{
    toModel();
    m_model.BenSuchen();
    fromModel();
}

void TXPaths::eWaveChange()
{
    // WaveFolderExists() is given no path, so the typed text has to be in the model before the
    // question is put.
    m_model.Wave = eWave->text();
    QPalette p = eWave->palette();
    p.setColor(QPalette::Text, m_model.WaveFolderExists() ? Qt::black : Qt::red);
    eWave->setPalette(p);
}
