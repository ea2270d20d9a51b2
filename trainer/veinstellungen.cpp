/*
 * Builds the settings dialog for the vocabulary trainer at fixed pixel positions and runs it
 * modally. The constructor first creates Model, then fills the controls from it and connects them.
 * A control's handler writes the new value to Model and then redraws what depends on it, for most
 * controls through ShowState. The word list keeps no rows of its own: VocListModel asks Model for
 * word, score, picture and font while painting. The shared flag m_updating makes the handlers
 * return while code, not the user, moves a control. Both the cancel button and Escape go through
 * CancelClick, which restores the settings before closing.
 */
#include "trainer/veinstellungen.h"

#include "coursedata/bibliothek.h"
#include "platform/fonts.h"
#include "trainer/common/binfo.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/voceinstellungen.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeView>

namespace {

constexpr int ClientWidth = 792;
constexpr int ClientHeight = 573;
constexpr int Margin = 8;
constexpr int ListWidth = 330;
// With a histogram the list ends at 8 + 412 = 420, the caption starts at 428 and the picture at
// 450. The picture's 100 rows and the scale labels below it end at 568, inside the client height
// of 573. Changing one of these numbers means checking the others.
constexpr int ListHeightWithHistogram = 412;
constexpr int HistogramLeft = 40;
constexpr int HistogramTop = 450;
constexpr int Right = 350;
// 792 - 350 - 8 gives 434, the width shared by the group boxes on the right; their inner layouts
// are computed from it.
constexpr int RightWidth = ClientWidth - Right - Margin;

// The row pictures: a German or a French flag, greyed when the entry is not admitted.
QIcon rowPicture(int picture)
{
    QImage image(16, 11, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const bool admitted = picture % 2 == 1;
    if (picture < 2) {
        const QColor stripes[3] = {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)};
        // The stripes start at 0, 4 and 8; the last is 3 high instead of 4, so that they fill the
        // 11 rows exactly.
        for (int i = 0; i < 3; ++i)
            p.fillRect(0, i * 4, 16, i == 2 ? 3 : 4, stripes[i]);
    } else {
        const QColor stripes[3] = {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)};
        // The first stripe is 6 wide and the others 5, starting at 0, 6 and 11, which adds up to
        // the 16 columns.
        for (int i = 0; i < 3; ++i)
            p.fillRect(i * 5 + (i > 0 ? 1 : 0), 0, i == 0 ? 6 : 5, 11, stripes[i]);
    }
    // Painting has to be finished before the image is converted and assigned over.
    p.end();
    // The grey format has no alpha channel, which costs nothing here because the stripes cover the
    // whole picture.
    if (!admitted)
        image = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_ARGB32);
    return QIcon(QPixmap::fromImage(image));
}

// The two state pictures: a green tick for usable settings, a red cross for the others.
QPixmap statePicture(bool usable)
{
    // The size matches the 24 x 24 geometry of the two labels that show this picture, so it is
    // neither cut nor padded.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(usable ? QColor(0, 150, 0) : QColor(210, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    if (usable) {
        p.drawLine(4, 13, 10, 19);
        p.drawLine(10, 19, 20, 5);
    } else {
        p.drawLine(5, 5, 19, 19);
        p.drawLine(19, 5, 5, 19);
    }
    p.end();
    return QPixmap::fromImage(image);
}

QFont dialogFont(bool bold = false)
{
    // Verdana is used where it is installed, with Arial as the fallback; the layout's fixed sizes
    // have to hold the texts in either font.
    const QString family =
        qor::FontAvailable(QStringLiteral("Verdana")) ? QStringLiteral("Verdana") : QStringLiteral("Arial");
    return qor::pointFont(family, 8, bold);
}

} // namespace

// The list's rows, asked of the model whenever they are painted.
class VocListModel : public QAbstractTableModel
{
public:
    explicit VocListModel(TrainingSettingsModel &model, QObject *parent)
        : QAbstractTableModel(parent), m_model(model)
    {
        // Pictures and the bold font are made once here, because data() runs for each visible cell
        // at each repaint. The array index is the number RowPicture answers, 0 to 3.
        for (int i = 0; i < 4; ++i)
            m_pictures[size_t(i)] = rowPicture(i);
        m_bold = dialogFont(true);
    }
    int rowCount(const QModelIndex &parent) const override
    {
        // A tree view also asks for the children of a row. Answering 0 for a valid parent keeps
        // the list flat; otherwise each entry would seem to contain the whole list again.
        return parent.isValid() ? 0 : m_model.EntryCount;
    }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == 0 ? m_model.RowWord(row) : m_model.RowScore(row);
        case Qt::DecorationRole:
            return index.column() == 0 ? QVariant(m_pictures[size_t(m_model.RowPicture(row))]) : QVariant();
        case Qt::FontRole:
            // Admitted entries are bold as well as coloured; an empty answer leaves the view's own
            // font.
            return m_model.RowAdmitted(row) ? QVariant(m_bold) : QVariant();
        case Qt::TextAlignmentRole:
            return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default:
            return {};
        }
    }
    void repaint()
    {
        // Announces changed contents for all cells, not a changed number of rows, so it relies on
        // EntryCount staying as it was. With an empty list the last index would be row -1, hence
        // the check.
        if (m_model.EntryCount > 0)
            Q_EMIT dataChanged(index(0, 0), index(m_model.EntryCount - 1, 1));
    }

private:
    TrainingSettingsModel &m_model;
    std::array<QIcon, 4> m_pictures;
    QFont m_bold;
};

TVEinstellungen::TVEinstellungen(TTrainerBibliothek &library, QWidget *parent)
    : QDialog(parent), Model(library)
{
    // From here until the flag is cleared at the end, the handlers connected below return at once,
    // so building the dialog cannot write a setting back.
    m_updating = true;
    setWindowTitle(Model.Title());
    // CustomizeWindowHint drops the default title bar parts, so the title and the close button
    // have to be asked for explicitly.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(true);
    setFixedSize(ClientWidth, ClientHeight);
    setFont(dialogFont());

    // --- the list and the histogram ---
    m_rows = new VocListModel(Model, this);
    Liste = new QTreeView(this);
    // The model must be attached before the header is set up, because the header's sections come
    // from the model's columns.
    Liste->setModel(m_rows);
    Liste->setRootIsDecorated(false);
    Liste->setUniformRowHeights(true);
    Liste->header()->hide();
    // Without this the last column, the score, would take the spare width; it keeps 60 pixels and
    // the word column stretches.
    Liste->header()->setStretchLastSection(false);
    Liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Liste->header()->resizeSection(1, 60);
    Liste->setSelectionMode(QAbstractItemView::NoSelection);
    // Without a logged-in user there is no histogram below, and the list takes the full height of
    // 573 - 16 = 557.
    Liste->setGeometry(Margin, Margin, ListWidth,
                       Model.LoggedIn ? ListHeightWithHistogram : ClientHeight - 2 * Margin);

    lHistogram = new QLabel(Model.HistogramCaption(), this);
    lHistogram->setGeometry(HistogramLeft, HistogramTop - 22, ListWidth - HistogramLeft, 18);
    Histogram = new QLabel(this);
    Histogram->setGeometry(HistogramLeft, HistogramTop, TrainingSettingsModel::HistogramWidth,
                           TrainingSettingsModel::HistogramHeight);
    Label3 = new QLabel(QStringLiteral("-100%"), this);
    Label3->setGeometry(HistogramLeft, HistogramTop + TrainingSettingsModel::HistogramHeight + 2, 60, 16);
    Label4 = new QLabel(QStringLiteral("100%"), this);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The label's right edge falls on the picture's right edge: 40 + 201 - 60 = 181, plus 60 is
    // 241.
    Label4->setGeometry(HistogramLeft + TrainingSettingsModel::HistogramWidth - 60,
                        HistogramTop + TrainingSettingsModel::HistogramHeight + 2, 60, 16);
    for (QWidget *w : {static_cast<QWidget *>(lHistogram), static_cast<QWidget *>(Histogram),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4)})
        w->setVisible(Model.LoggedIn);

    // --- the state ---
    lInfo = new QLabel(this);
    lInfo->setFont(dialogFont(true));
    lInfo->setGeometry(Right, Margin, RightWidth - 40, 20);
    Maske0 = new QLabel(this);
    Maske0->setPixmap(statePicture(true));
    Maske0->setToolTip(QStringLiteral("Einstellungen sind OK!"));
    Maske0->setGeometry(ClientWidth - Margin - 24, 4, 24, 24);
    Maske1 = new QLabel(this);
    Maske1->setPixmap(statePicture(false));
    Maske1->setToolTip(QStringLiteral("Einstellungen sind NICHT OK!"));
    // Both state pictures lie on the same spot; ShowState shows exactly one of them.
    Maske1->setGeometry(Maske0->geometry());

    TVocEinstellungen &s = Model.Settings;

    // --- word classes ---
    auto *wortarten = new QGroupBox(QStringLiteral("Wortarten"), this);
    wortarten->setGeometry(Right, 34, RightWidth, 104);
    for (int tag = 0; tag < TrainingSettingsModel::WordClasses; ++tag) {
        QCheckBox *box = new QCheckBox(Model.WortartCaption(tag), wortarten);
        // Two columns of four boxes: tag 5 goes to column 1, row 1, at x = 10 + 217 = 227 and y =
        // 40.
        box->setGeometry(10 + (tag / 4) * (RightWidth / 2), 20 + (tag % 4) * 20, RightWidth / 2 - 20, 20);
        box->setChecked(s.HasWortart(tag));
        // The tag is captured by value because the loop variable is gone by the time the box is
        // clicked.
        connect(box, &QCheckBox::toggled, this, [this, tag](bool on) {
            if (m_updating)
                return;
            Model.SetWortart(tag, on);
            ShowState();
        });
        Wortart[size_t(tag)] = box;
    }

    // --- difficulty levels ---
    auto *grade = new QGroupBox(QStringLiteral("Schwierigkeitsgrade"), this);
    grade->setGeometry(Right, 144, RightWidth, 48);
    static const char16_t *const levels[5] = {u"Baby", u"Leicht", u"Mittel", u"Schwierig", u"Tödlich"};
    for (int tag = 0; tag < 5; ++tag) {
        QCheckBox *box = new QCheckBox(QString::fromUtf16(levels[tag]), grade);
        box->setGeometry(10 + tag * ((RightWidth - 20) / 5), 20, (RightWidth - 20) / 5, 20);
        box->setChecked(s.GetNichtZuSchwer(tag));
        connect(box, &QCheckBox::toggled, this, [this, tag](bool on) {
            if (m_updating)
                return;
            Model.SetNichtZuSchwer(tag, on);
            ShowState();
        });
        SG[size_t(tag)] = box;
    }

    // --- order and language side ---
    auto radioGroup = [this](const QString &caption, const QStringList &items, int left,
                             QButtonGroup *&buttons) {
        auto *box = new QGroupBox(caption, this);
        box->setGeometry(left, 198, RightWidth / 2 - 5, 84);
        buttons = new QButtonGroup(box);
        for (int i = 0; i < items.size(); ++i) {
            auto *radio = new QRadioButton(items[i], box);
            radio->setGeometry(10, 20 + i * 20, RightWidth / 2 - 25, 20);
            // The button's id is its position in the item list, and this id is what the handlers
            // pass to SetRichtung and SetSprache. Reordering the texts would therefore change
            // their meaning.
            buttons->addButton(radio, i);
        }
        return box;
    };
    rRichtung = radioGroup(
        QStringLiteral(" Richtung "),
        {QStringLiteral(u"Vorwärts"), QStringLiteral(u"Rückwärts"), QStringLiteral("Kreuz-und-quer")}, Right,
        RichtungButtons);
    rSprache = radioGroup(QStringLiteral(" Sprache "),
                          {QStringLiteral(u"Deutsch - Französisch"), QStringLiteral(u"Französisch - Deutsch"),
                           QStringLiteral("Beides")},
                          Right + RightWidth / 2 + 5, SpracheButtons);
    // A stored value above 2 is shown as the third choice; the setting itself stays untouched
    // until the user picks something. For an id without a button, button() answers null and
    // nothing is checked.
    if (QAbstractButton *b = SpracheButtons->button(std::min<int>(s.Sprache, 2)))
        b->setChecked(true);
    if (QAbstractButton *b = RichtungButtons->button(std::min<int>(s.Richtung, 2)))
        b->setChecked(true);
    // A change toggles two buttons, the released one and the new one. Skipping the released one
    // handles the change once. The slider is refreshed before the state because the order decides
    // its range and whether it is in use.
    connect(RichtungButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (m_updating || !on)
            return;
        Model.SetRichtung(id);
        ShowProRundeSlider();
        ShowState();
    });
    connect(SpracheButtons, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (m_updating || !on)
            return;
        Model.SetSprache(id);
        ShowState();
    });

    // --- multiple choice and cloze tasks ---
    auto *abfrage = new QGroupBox(QStringLiteral(" Abfrage "), this);
    abfrage->setGeometry(Right, 288, RightWidth, 98);
    TrackMultiple = new QSlider(Qt::Horizontal, abfrage);
    TrackMultiple->setRange(0, 100);
    TrackMultiple->setTickInterval(10);
    TrackMultiple->setTickPosition(QSlider::TicksBelow);
    TrackMultiple->setGeometry(10, 16, RightWidth - 20, 26);
    // The clamp affects only what the slider shows; the setting is not written here.
    TrackMultiple->setValue(std::clamp(s.MultipleChoice, 0, 100));
    mPro = new QLabel(Model.MultipleChoiceText(), abfrage);
    mPro->setGeometry(10, 42, RightWidth / 2 - 10, 18);
    ePro = new QLabel(Model.TypingText(), abfrage);
    ePro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ePro->setGeometry(RightWidth / 2, 42, RightWidth / 2 - 10, 18);
    // Only the two captions follow this slider. Neither the admitted entries nor the usable state
    // depend on it, so ShowState is not needed.
    connect(TrackMultiple, &QSlider::valueChanged, this, [this](int position) {
        if (m_updating)
            return;
        Model.SetMultipleChoice(position);
        mPro->setText(Model.MultipleChoiceText());
        ePro->setText(Model.TypingText());
    });
    // Two lines: in one the text does not fit beside its box.
    cKontext = new QCheckBox(
        QStringLiteral(u"Aufgaben zum Eintippen als Lückentext abfragen\n(wenn Kontext vorhanden)"), abfrage);
    cKontext->setGeometry(10, 60, RightWidth - 20, 34);
    cKontext->setChecked(s.Kontext);
    connect(cKontext, &QCheckBox::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        Model.SetKontext(on);
        ShowState();
    });

    // --- words per round ---
    auto *proRunde = new QGroupBox(QStringLiteral(" Vokabeln pro Runde (nur bei Kreuz-und-quer) "), this);
    proRunde->setGeometry(Right, 392, RightWidth, 52);
    TrackProRunde = new QSlider(Qt::Horizontal, proRunde);
    TrackProRunde->setGeometry(10, 20, RightWidth - 80, 24);
    LProRunde = new QLabel(proRunde);
    LProRunde->setGeometry(RightWidth - 60, 22, 50, 20);
    connect(TrackProRunde, &QSlider::valueChanged, this, [this](int position) {
        if (m_updating)
            return;
        Model.SetProRundePosition(position);
        // The label takes the position the model holds after the call, not the raw slider value.
        // ShowState must follow, since a larger round can make the settings unusable.
        LProRunde->setText(QString::number(Model.ProRunde.Position));
        ShowState();
    });

    // --- score bounds ---
    Filter = new QGroupBox(QStringLiteral(u" Benutzerabhängiger Filter"), this);
    Filter->setGeometry(Right, 450, RightWidth, 82);
    auto *zwischen = new QLabel(QStringLiteral("Nur Werte zwischen"), Filter);
    zwischen->setGeometry(10, 22, 120, 20);
    WertVon = new QLineEdit(Model.WertVon, Filter);
    // Four characters are enough for the longest bound, -100.
    WertVon->setMaxLength(4);
    WertVon->setGeometry(130, 20, 44, 22);
    auto *und = new QLabel(QStringLiteral("und"), Filter);
    und->setGeometry(182, 22, 30, 20);
    WertBis = new QLineEdit(Model.WertBis, Filter);
    WertBis->setMaxLength(4);
    WertBis->setGeometry(214, 20, 44, 22);
    auto *percent = new QLabel(QStringLiteral("%"), Filter);
    percent->setGeometry(264, 22, 20, 20);
    lScoreExpl = new QLabel(Filter);
    lScoreExpl->setWordWrap(true);
    lScoreExpl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lScoreExpl->setGeometry(10, 46, RightWidth - 20, 32);
    // textEdited fires for the user's typing but not for setText. ScoreTextChanged can therefore
    // rewrite the fields without calling itself again.
    connect(WertVon, &QLineEdit::textEdited, this, [this] { ScoreTextChanged(); });
    connect(WertBis, &QLineEdit::textEdited, this, [this] { ScoreTextChanged(); });
    Filter->setEnabled(Model.LoggedIn);

    // --- buttons ---
    Info = new QPushButton(QStringLiteral("Info"), this);
    Info->setGeometry(Right, ClientHeight - Margin - 26, 80, 26);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    OK->setGeometry(ClientWidth - Margin - 2 * 90, ClientHeight - Margin - 26, 84, 26);
    Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    Cancel->setGeometry(ClientWidth - Margin - 90 + 6, ClientHeight - Margin - 26, 84, 26);
    // Accepting only closes the dialog; the handlers have already written the changes.
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(Info, &QPushButton::clicked, this, [this] { ShowLibraryInfo(this); });

    m_updating = false;
    ShowProRundeSlider();
    ShowState();
}

// Nothing to delete by hand: the widgets, the button groups and the row model have the dialog or
// one of its boxes as parent, and Qt deletes children with their parent.
TVEinstellungen::~TVEinstellungen() = default;

void TVEinstellungen::ShowProRundeSlider()
{
    const TrainingSettingsModel::Slider &slider = Model.ProRunde;
    // The old value is put back afterwards instead of plain false, so a call made while the flag
    // is already set does not clear it too early.
    const bool updating = m_updating;
    m_updating = true;
    // setRange can move the value by itself: a slider at 50 given the range 5 to 20 jumps to 20
    // and emits valueChanged. Without the flag the handler would write that in-between position to
    // the model before setValue sets the intended one.
    TrackProRunde->setRange(slider.Min, slider.Max);
    TrackProRunde->setValue(slider.Position);
    m_updating = updating;
    TrackProRunde->setEnabled(slider.Enabled);
    LProRunde->setEnabled(slider.Enabled);
    LProRunde->setText(slider.Enabled ? QString::number(slider.Position) : QString());
}

void TVEinstellungen::ShowState()
{
    m_rows->repaint();
    const bool usable = Model.Usable();
    lInfo->setText(Model.InfoText());
    QPalette palette = lInfo->palette();
    palette.setColor(QPalette::WindowText, usable ? Qt::black : Qt::red);
    lInfo->setPalette(palette);
    Maske0->setVisible(usable);
    Maske1->setVisible(!usable);
    // Without a user the model's picture is empty and the label is hidden.
    if (Model.LoggedIn)
        Histogram->setPixmap(QPixmap::fromImage(Model.Histogram()));
}

void TVEinstellungen::ScoreTextChanged()
{
    if (Model.SetScoreTexts(WertVon->text(), WertBis->text())) {
        lScoreExpl->setText(Model.ScoreExplanation);
        ShowState();
    }
    // This runs even when the bounds did not change, so rejected input is corrected too. The
    // comparison matters: setText moves the cursor to the end and drops the undo history, which
    // would disturb typing if done for each key.
    for (auto [field, text] : {std::pair{WertVon, Model.WertVon}, std::pair{WertBis, Model.WertBis}})
        if (field->text() != text)
            field->setText(text);
}

void TVEinstellungen::CancelClick()
{
    // The settings must be restored before reject ends the dialog; reject alone would leave the
    // changes in place.
    Model.Cancel();
    reject();
}

void TVEinstellungen::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button, with its return to the settings found.
    if (event->key() == Qt::Key_Escape) {
        CancelClick();
        // Passing Escape on would let QDialog close with its own reject, bypassing the restore.
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShowTrainingSettingsDialog(QWidget *parent)
{
    // The cast gives null both when no library is loaded and when it is of another kind. The
    // settings are checked as well because the model holds them by reference.
    auto *library = dynamic_cast<TTrainerBibliothek *>(Bibliothek);
    if (!library || !library->Einstellungen)
        return false;
    TVEinstellungen dialog(*library, parent);
    return dialog.exec() == QDialog::Accepted;
}
