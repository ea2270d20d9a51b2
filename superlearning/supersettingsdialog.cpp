/*
 * Builds the window for the Superlearning settings and keeps its controls in step with one
 * SuperSettingsModel. The constructor lays out the tabs; its helpers add a row, connect the
 * control's signal to a model field and append a closure to m_showers that copies the field back
 * into the control. A change by the learner goes from the signal to the model, then on to
 * ShowModel or ShowPreview where other parts of the window depend on it. ShowModel raises
 * m_showing while the closures run, and handlers whose signals also fire on programmatic changes
 * test it, so a refresh is not taken for input. Closing goes through accept or reject to the
 * model, whose FormDestroy then runs in the destructor.
 */
#include "superlearning/supersettingsdialog.h"

#include "engine/colorbutton.h"
#include "engine/xpage.h"
#include "platform/fonts.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Pixels. The height also reaches the model, since ShowPreview passes XPreview->height() to
// PreviewMarkup.
constexpr int kPreviewWidth = 160;
constexpr int kPreviewHeight = 100;

namespace path = qor::path;

// The cast is unchecked, so Tab must be a page made by addTab, which gives each page a
// QFormLayout. Another kind of layout here would be undefined behaviour.
QFormLayout *form(QWidget *Tab)
{
    return static_cast<QFormLayout *>(Tab->layout());
}

// A folder field shows the native path; text typed there that already means the folder stays as
// typed, so the caret does not jump while the learner types.
void showFolder(QLineEdit *Field, const QString &Folder)
{
    // setText moves the caret to the end, hence the comparison by meaning. It does not emit
    // textEdited, so the handlers of the folder fields need no m_showing test.
    if (path::fromDisplay(Field->text()) != Folder)
        Field->setText(path::display(Folder));
}

} // namespace

// Dereferences the global SuperOptions, which must therefore exist before a dialog is constructed.
// RunSuperSettingsDialog checks this for its callers.
TSuperSettingsDialog::TSuperSettingsDialog(QWidget *Parent)
    : QDialog(Parent), m_model(*SuperOptions, qor::screenFontNames(), QLocale::system().decimalPoint().at(0))
{
    setWindowTitle(QStringLiteral("QOR Superlearning - Einstellungen"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SuperSettingsModel &m = m_model;
    // Comes before any control is built: the rows below copy Fonts, DDFileItems and AirFileItems
    // into their lists once, and ShowModel does not refill them.
    m.FormCreate();

    auto *layout = new QVBoxLayout(this);
    PC = new QTabWidget(this);
    // Nine tabs: every one stays in sight, and the window takes the width they need.
    PC->setUsesScrollButtons(false);
    PC->tabBar()->setElideMode(Qt::ElideNone);
    layout->addWidget(PC);

    // Receives the value label of the latest slider() call. The next call overwrites it, so a
    // closure that needs the label captures it by value directly after its own slider.
    QLabel *label = nullptr;
    // "klassisch"
    QWidget *tab = addTab(QStringLiteral("klassisch"));
    slider(tab, QStringLiteral("Geschwindigkeit:"), m.kKlassik, &SuperSettingsModel::TrackBar, &label);
    fontList(tab, QStringLiteral("Schrift:"), &SuperSettingsModel::Schriften);
    checkBox(tab, QStringLiteral(u"Schwarz-Weiß"), &SuperSettingsModel::cKlassikBW);
    checkBox(tab, QStringLiteral("ohne Hintergrund"), &SuperSettingsModel::cKlassikNoBGR);

    // "abgedreht"
    tab = addTab(QStringLiteral("abgedreht"));
    slider(tab, QStringLiteral("Pause:"), m.kPause, &SuperSettingsModel::trPause, &label);
    slider(tab, QStringLiteral(u"Textverzögerung:"), m.kTextDelay, &SuperSettingsModel::trTextDelay, &label);
    slider(tab, QStringLiteral("Wahnsinn:"), m.kMadness, &SuperSettingsModel::trMadness, &label);
    colourField(tab, QStringLiteral("Hintergrund:"), &SuperSettingsModel::TarvikBGR);
    colourField(tab, QStringLiteral("Text:"), &SuperSettingsModel::TarvikTXT);

    // "techno - optik"
    tab = m_technoTab = addTab(QStringLiteral("techno - optik"));
    {
        auto *row = new QWidget(tab);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *eTechnoDir = new QLineEdit(row);
        eTechnoDir->setObjectName(QStringLiteral("eTechnoDir"));
        auto *Button5 = new QPushButton(QStringLiteral("Durchsuchen..."), row);
        h->addWidget(eTechnoDir);
        h->addWidget(Button5);
        form(tab)->addRow(QStringLiteral("Bilder:"), row);
        // Folders show as people know them; the settings keep the Windows form.
        connect(eTechnoDir, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_model.eTechnoDir = path::fromDisplay(t);
            ShowPreview();
        });
        connect(Button5, &QPushButton::clicked, this, [this] {
            m_model.Button5Click();
            ShowModel();
        });
        m_showers.append([this, eTechnoDir] { showFolder(eTechnoDir, m_model.eTechnoDir); });
    }
    slider(tab, QStringLiteral("Transparenz:"), m.kTransparenz, &SuperSettingsModel::trTransparenz, &label);
    slider(tab, QStringLiteral("Rand:"), m.kRand, &SuperSettingsModel::trRand, &label);
    fontList(tab, QStringLiteral("Schrift:"), &SuperSettingsModel::TechnoSchriften);
    {
        auto *TransparenzModus = new QComboBox(tab);
        TransparenzModus->addItems(SuperSettingsModel::TransparenzModusItems);
        form(tab)->addRow(QStringLiteral("Effekt:"), TransparenzModus);
        connect(TransparenzModus, &QComboBox::currentIndexChanged, this, [this](int i) {
            // An index of -1 means that nothing is selected; it is kept out of the model, which
            // holds a position in the list.
            if (m_showing || i < 0)
                return;
            m_model.TransparenzModus = i;
            ShowPreview();
        });
        m_showers.append(
            [this, TransparenzModus] { TransparenzModus->setCurrentIndex(m_model.TransparenzModus); });
    }
    colourField(tab, QStringLiteral("Hintergrund:"), &SuperSettingsModel::colorBGR);
    colourField(tab, QStringLiteral("Text:"), &SuperSettingsModel::colorText);
    colourField(tab, QStringLiteral("Bild:"), &SuperSettingsModel::colorBMP);
    XPreview = new TXPage(tab);
    XPreview->setFixedSize(kPreviewWidth, kPreviewHeight);
    form(tab)->addRow(QStringLiteral("Vorschau:"), XPreview);
    // ShowPreview draws only while the techno tab is in front, so changes made elsewhere become
    // visible when the learner switches to it. The signal comes for each tab; ShowPreview itself
    // sorts out the others.
    connect(PC, &QTabWidget::currentChanged, this, [this] { ShowPreview(); });

    // "techno - animation"
    tab = addTab(QStringLiteral("techno - animation"));
    {
        // Both buttons have the tab as parent and so exclude each other by themselves. Choosing
        // the hard cut switches cFading off, which is why one connection on cFading covers both
        // choices.
        auto *cHardCut = new QRadioButton(QStringLiteral("harter Schnitt"), tab);
        auto *cFading = new QRadioButton(QStringLiteral(u"Überblendung"), tab);
        form(tab)->addRow(cHardCut);
        form(tab)->addRow(cFading);
        connect(cFading, &QRadioButton::toggled, this, [this](bool on) {
            if (!m_showing)
                m_model.cFading = on;
        });
        // Checks the button that applies instead of unchecking the other, because Qt ignores
        // setChecked(false) on the checked button of an exclusive group.
        m_showers.append(
            [this, cHardCut, cFading] { (m_model.cFading ? cFading : cHardCut)->setChecked(true); });
    }
    QSlider *trFrameDelay =
        slider(tab, QStringLiteral("Bildwechsel:"), m.kFrameDelay, &SuperSettingsModel::trFrameDelay, &label);
    // Second handler on this slider. Qt calls handlers in the order they were connected, so
    // slider()'s own has already stored the position when trFrameDelayChange gets it. ShowModel
    // runs again to show whatever that call altered in the model.
    connect(trFrameDelay, &QSlider::valueChanged, this, [this](int p) {
        if (m_showing)
            return;
        m_model.trFrameDelayChange(p);
        ShowModel();
    });
    m_showers.append([this, label] { label->setText(m_model.lblFrameDelay()); });
    QSlider *trSpeed = slider(tab, QStringLiteral("Tempo:"), m.kSpeed, &SuperSettingsModel::trSpeed, &label);
    // Hides the plain number beside the slider; the slider's shower goes on writing to the hidden
    // label.
    label->hide();
    connect(trSpeed, &QSlider::valueChanged, this, [this](int p) {
        if (m_showing)
            return;
        m_model.trSpeedChange(p);
        ShowModel();
    });
    {
        auto *cTechnoScroll = new QRadioButton(QStringLiteral("bewegt"), tab);
        auto *cTechnoFix = new QRadioButton(QStringLiteral("statisch"), tab);
        // The pair gets a parent of its own because radio buttons exclude each other per parent.
        // Directly on the tab they would join cHardCut and cFading, and only one of the four could
        // be checked.
        auto *group = new QWidget(tab);
        auto *h = new QHBoxLayout(group);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(cTechnoScroll);
        h->addWidget(cTechnoFix);
        form(tab)->addRow(QStringLiteral("Text:"), group);
        connect(cTechnoScroll, &QRadioButton::toggled, this, [this](bool on) {
            if (!m_showing)
                m_model.cTechnoScroll = on;
        });
        m_showers.append([this, cTechnoScroll, cTechnoFix] {
            (m_model.cTechnoScroll ? cTechnoScroll : cTechnoFix)->setChecked(true);
        });
        auto *cTextDelay = new QComboBox(tab);
        cTextDelay->setEditable(true);
        cTextDelay->addItems(SuperSettingsModel::TextDelayItems);
        form(tab)->addRow(QStringLiteral("Textdauer (s):"), cTextDelay);
        // Fires for a chosen entry as well as for each typed character. The text is stored as it
        // stands and the controls are not refreshed, so typing is not disturbed.
        connect(cTextDelay, &QComboBox::currentTextChanged, this, [this](const QString &t) {
            if (!m_showing)
                m_model.cTextDelay = t;
        });
        m_showers.append([this, cTextDelay] {
            const int i = cTextDelay->findText(m_model.cTextDelay);
            // For a value that is not in the list i is -1, which empties the edit line. The text
            // is therefore put back afterwards; the other order would lose it.
            cTextDelay->setCurrentIndex(i);
            if (i < 0)
                cTextDelay->setEditText(m_model.cTextDelay);
        });
    }

    // "DD" and "airport": a page list and the "automatisch abwechseln:" pair
    auto pageRow = [this](QWidget *Tab, const QStringList &Items, int SuperSettingsModel::*File,
                          bool Airport) {
        // One closure serves both tabs: File selects the model's page index, while Airport selects
        // between the cAir and cDD fields of the automatic pair.
        auto *list = new QComboBox(Tab);
        list->addItems(Items);
        form(Tab)->addRow(QStringLiteral("Hintergrund:"), list);
        connect(list, &QComboBox::currentIndexChanged, this, [this, File](int i) {
            if (!m_showing && i >= 0)
                m_model.*File = i;
        });
        auto *automatic = new QCheckBox(QStringLiteral("automatisch abwechseln:"), Tab);
        auto *interval = new QComboBox(Tab);
        interval->addItems(SuperSettingsModel::IntervalItems);
        form(Tab)->addRow(automatic, interval);
        // Goes through the model's click method and then refreshes everything, because the
        // interval list is enabled only while the switch is on.
        connect(automatic, &QCheckBox::toggled, this, [this, Airport](bool on) {
            if (m_showing)
                return;
            m_model.cDDAutomaticClick(Airport, on);
            ShowModel();
        });
        connect(interval, &QComboBox::currentIndexChanged, this, [this, Airport](int i) {
            if (!m_showing)
                (Airport ? m_model.cAirBGRDelay : m_model.cDDBGRDelay) = i;
        });
        m_showers.append([this, list, File, automatic, interval, Airport] {
            list->setCurrentIndex(m_model.*File);
            const bool on = Airport ? m_model.cAirAutomatic : m_model.cDDAutomatic;
            automatic->setChecked(on);
            interval->setEnabled(on);
            interval->setCurrentIndex(Airport ? m_model.cAirBGRDelay : m_model.cDDBGRDelay);
        });
    };
    tab = addTab(QStringLiteral("DD"));
    slider(tab, QStringLiteral("Textdauer:"), m.kDDText, &SuperSettingsModel::trDDTextDelay, &label);
    m_showers.append([this, label] { label->setText(m_model.lDDText()); });
    slider(tab, QStringLiteral(u"Zeichenverzögerung:"), m.kDDChar, &SuperSettingsModel::trDDCharDelay,
           &label);
    m_showers.append([this, label] { label->setText(m_model.lDDChar()); });
    pageRow(tab, m.DDFileItems, &SuperSettingsModel::cDDFile, false);

    // "las vegas"
    tab = addTab(QStringLiteral("las vegas"));
    slider(tab, QStringLiteral("Tempo:"), m.kVegas, &SuperSettingsModel::tVegasFaktor, &label);
    m_showers.append([this, label] { label->setText(m_model.lVegasFaktor()); });

    // "airport"
    tab = addTab(QStringLiteral("airport"));
    slider(tab, QStringLiteral(u"Zeichenverzögerung:"), m.kAirChar, &SuperSettingsModel::trAirCharDelay,
           &label);
    m_showers.append([this, label] { label->setText(m_model.lAirCharDelay()); });
    slider(tab, QStringLiteral(u"Zeilenverzögerung:"), m.kAirB, &SuperSettingsModel::trAirBDelay, &label);
    m_showers.append([this, label] { label->setText(m_model.lAirBDelay()); });
    slider(tab, QStringLiteral("Pause:"), m.kAirPause, &SuperSettingsModel::trAirPause, &label);
    m_showers.append([this, label] { label->setText(m_model.lAirPause()); });
    pageRow(tab, m.AirFileItems, &SuperSettingsModel::cAirFile, true);

    // "audio"
    QWidget *audio = tab = addTab(QStringLiteral("audio"));
    checkBox(tab, QStringLiteral("Sprachausgabe (soweit vorhanden)"), &SuperSettingsModel::bSpeech);
    checkBox(tab, QStringLiteral("Musik (MP3)"), &SuperSettingsModel::cMusic);
    {
        auto *row = new QWidget(tab);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        auto *MP3Dir = new QLineEdit(row);
        MP3Dir->setObjectName(QStringLiteral("MP3Dir"));
        auto *Choose = new QPushButton(QStringLiteral("Durchsuchen..."), row);
        auto *MP3Test = new QPushButton(QStringLiteral("Testen"), row);
        h->addWidget(MP3Dir);
        h->addWidget(Choose);
        h->addWidget(MP3Test);
        form(tab)->addRow(QStringLiteral("Verzeichnis:"), row);
        auto *MP3Info = new QLabel(tab);
        form(tab)->addRow(QString(), MP3Info);
        // Every edit runs a full refresh, so the test button's caption and state and the info line
        // follow the folder while it is typed. showFolder leaves the field alone as long as its
        // text still means the stored folder.
        connect(MP3Dir, &QLineEdit::textEdited, this, [this](const QString &t) {
            m_model.MP3DirChange(path::fromDisplay(t));
            ShowModel();
        });
        connect(Choose, &QPushButton::clicked, this, [this] {
            m_model.ChooseMP3();
            ShowModel();
        });
        connect(MP3Test, &QPushButton::clicked, this, [this] {
            m_model.MP3TestClick();
            ShowModel();
        });
        m_showers.append([this, MP3Dir, MP3Test, MP3Info] {
            showFolder(MP3Dir, m_model.MP3Dir);
            MP3Test->setText(m_model.MP3TestCaption);
            MP3Test->setEnabled(m_model.MP3TestEnabled);
            MP3Info->setText(m_model.MP3Info);
        });
    }
    QSlider *Volume =
        slider(tab, QStringLiteral(u"Lautstärke:"), m.kVolume, &SuperSettingsModel::Volume, &label);
    label->hide();
    // Called after slider()'s own handler has stored the position and refreshed the window, so
    // VolumeChange comes last and no second refresh follows.
    connect(Volume, &QSlider::valueChanged, this, [this](int p) {
        if (!m_showing)
            m_model.VolumeChange(p);
    });

    // "Super3D"
    tab = addTab(QStringLiteral("Super3D"));
    fontList(tab, QStringLiteral("Schrift vorne:"), &SuperSettingsModel::S3DVSchrift);
    fontList(tab, QStringLiteral("Schrift hinten:"), &SuperSettingsModel::S3DBSchrift);
    colourField(tab, QStringLiteral("Hintergrund:"), &SuperSettingsModel::S3DB);
    colourField(tab, QStringLiteral("Text:"), &SuperSettingsModel::S3DT);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Abbrechen"), QDialogButtonBox::RejectRole);
    QPushButton *btnDefault =
        buttons->addButton(QStringLiteral(u"&Zurücksetzen"), QDialogButtonBox::ResetRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A button with ResetRole triggers neither accepted nor rejected, so it needs its own
    // connection. The dialog stays open and shows the values the model now holds.
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        m_model.btnDefaultClick();
        ShowModel();
    });

    // First fill of all controls, possible only now that every shower has been appended. The
    // showers run in the order they were added, which lets the special label texts replace the
    // plain numbers.
    ShowModel();
    // The window opens on the audio tab; without this the first tab added would be in front.
    PC->setCurrentWidget(audio);
    // Ties the window to the layout's size hint: the learner cannot resize it, and it follows when
    // the contents need more room.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Reached however the dialog ends, so the model's closing work does not depend on accept or reject
// having run.
TSuperSettingsDialog::~TSuperSettingsDialog()
{
    m_model.FormDestroy();
}

QWidget *TSuperSettingsDialog::addTab(const QString &Caption)
{
    auto *tab = new QWidget(PC);
    new QFormLayout(tab);
    PC->addTab(tab, Caption);
    return tab;
}

// Adds a row with a slider and a value label, bound to the int field Field. Label must not be
// null, for it is written unconditionally. Callers may connect further handlers to the returned
// slider; these run after the one connected here and find the field already stored.
QSlider *TSuperSettingsDialog::slider(QWidget *Tab, const QString &Caption, SuperSettingsModel::Range R,
                                      int SuperSettingsModel::*Field, QLabel **Label)
{
    auto *row = new QWidget(Tab);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto *s = new QSlider(Qt::Horizontal, row);
    s->setRange(R.min, R.max);
    auto *label = new QLabel(row);
    label->setMinimumWidth(70);
    h->addWidget(s);
    h->addWidget(label);
    form(Tab)->addRow(Caption, row);
    connect(s, &QSlider::valueChanged, this, [this, Field, R](int p) {
        if (m_showing)
            return;
        // std::clamp requires R.min not to exceed R.max.
        m_model.*Field = std::clamp(p, R.min, R.max);
        ShowModel();
    });
    // The plain labels show the position; the others are set by their own showers after this one.
    m_showers.append([this, s, Field, label] {
        // The slider limits what it is given, the model's field stays untouched. With a range of 0
        // to 10 and a stored 12 the handle would stand at 10 and the label read 12, and m_showing
        // would keep the 10 out of the model until the learner moves the slider.
        s->setValue(m_model.*Field);
        label->setText(QString::number(m_model.*Field));
    });
    *Label = label;
    return s;
}

// Binds a list of font names to a string field. The model stores the name and not the position, so
// the setting does not depend on the order of Fonts.
QComboBox *TSuperSettingsDialog::fontList(QWidget *Tab, const QString &Caption,
                                          QString SuperSettingsModel::*Field)
{
    auto *list = new QComboBox(Tab);
    list->addItems(m_model.Fonts);
    form(Tab)->addRow(Caption, list);
    connect(list, &QComboBox::currentTextChanged, this, [this, Field](const QString &t) {
        if (m_showing)
            return;
        m_model.*Field = t;
        ShowPreview();
    });
    // A stored font missing from the list gives -1 and an empty selection. Since m_showing is set,
    // the empty text does not reach the model and the stored name survives until another font is
    // picked.
    m_showers.append([this, list, Field] { list->setCurrentIndex(list->findText(m_model.*Field)); });
    return list;
}

tXColorButton *TSuperSettingsDialog::colourField(QWidget *Tab, const QString &Caption,
                                                 int SuperSettingsModel::*Field)
{
    auto *button = new tXColorButton(Tab);
    button->resize(60, 20);
    button->setFixedSize(60, 20);
    button->SetDDD(true);
    form(Tab)->addRow(Caption, button);
    // OnClick is a plain callback, not a Qt signal. The window is refreshed, preview included,
    // only when SelectColor returns true.
    button->OnClick = [this, Field](ColorButtonModel *) {
        if (SuperSettingsModel::SelectColor(m_model.*Field))
            ShowModel();
    };
    m_showers.append([this, button, Field] { button->SetColor(m_model.*Field); });
    return button;
}

// Stores the switch without refreshing the window. A switch on which other controls depend needs
// its own handler ending in ShowModel, as the automatic one in pageRow has.
QCheckBox *TSuperSettingsDialog::checkBox(QWidget *Tab, const QString &Caption,
                                          bool SuperSettingsModel::*Field)
{
    auto *box = new QCheckBox(Caption, Tab);
    form(Tab)->addRow(box);
    connect(box, &QCheckBox::toggled, this, [this, Field](bool on) {
        if (!m_showing)
            m_model.*Field = on;
    });
    m_showers.append([this, box, Field] { box->setChecked(m_model.*Field); });
    return box;
}

// Runs every shower with m_showing set; without the flag each setValue or setChecked would come
// back as a change and start another refresh. The flag must be down again before ShowPreview,
// which returns at once while it is set.
void TSuperSettingsDialog::ShowModel()
{
    m_showing = true;
    for (const std::function<void()> &show : m_showers)
        show();
    m_showing = false;
    ShowPreview();
}

// Does nothing during a refresh, before XPreview exists or while another tab is in front. Callers
// may therefore call it after any change without checking first.
void TSuperSettingsDialog::ShowPreview()
{
    if (m_showing || !XPreview || PC->currentWidget() != m_technoTab)
        return;
    XPreview->ShowText(m_model.PreviewMarkup(XPreview->height()));
}

// The dialog closes only if the model's OK() returns true; otherwise it stays open with the input
// intact.
void TSuperSettingsDialog::accept()
{
    if (m_model.OK())
        QDialog::accept();
}

// Also reached by the Escape key and the window's close button, which Qt routes here, so the
// model's Cancel runs for these as well.
void TSuperSettingsDialog::reject()
{
    m_model.Cancel();
    QDialog::reject();
}

namespace qor {

// Without SuperOptions no dialog appears and the result is false; the constructor would
// dereference the null pointer.
bool RunSuperSettingsDialog(QWidget *Owner)
{
    if (!SuperOptions)
        return false;
    const bool speech = SuperOptions->Sprachausgabe;
    {
        // The inner block destroys the dialog before the comparison below, so whatever FormDestroy
        // does to the settings is already included.
        TSuperSettingsDialog dialog(Owner);
        dialog.exec();
    }
    // Compares the setting itself, not how the dialog was closed: switching speech off and on
    // again counts as unchanged.
    return SuperOptions->Sprachausgabe != speech;
}

} // namespace qor
