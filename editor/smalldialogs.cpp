/*
 * Builds the editor's small input dialogs in code and runs them through one replaceable gate. The
 * constructors create the controls as children of the dialog, which owns them, and a helper wires
 * the buttons to accept or reject. Nothing is evaluated here: the controls are public and keep
 * their values after closing, so they can be read as long as the dialog object lives.
 * RunRandomDialog shows the whole path, from construction through runDialog to the copied values.
 */
#include "editor/smalldialogs.h"

#include "editor/fieldmetrics.h"
#include "engine/xpage.h"
#include "trainer/common/accentkey.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>
#include <vector>

namespace qor {

namespace {

// A local static is constructed at the first call, so setDialogRunner works even during static
// initialisation. It and runDialog share this one object.
DialogRunner &runnerSlot()
{
    static DialogRunner runner;
    return runner;
}

} // namespace

void setDialogRunner(DialogRunner runner)
{
    runnerSlot() = std::move(runner);
}

int runDialog(QDialog &dialog)
{
    // An empty std::function tests false and leads to exec(); calling it would throw
    // std::bad_function_call. A runner's return value takes the place of exec()'s result code.
    if (const DialogRunner &runner = runnerSlot())
        return runner(dialog);
    return dialog.exec();
}

} // namespace qor

namespace {

// The accepting button is also the default, so Enter in a line edit presses it. The other kind
// closes the dialog with Rejected, as Escape does.
QPushButton *button(QDialog *dialog, const QString &caption, const QRect &geometry, bool accepts)
{
    auto *b = new QPushButton(caption, dialog);
    b->setGeometry(geometry);
    if (accepts) {
        b->setDefault(true);
        QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::accept);
    } else {
        QObject::connect(b, &QPushButton::clicked, dialog, &QDialog::reject);
    }
    return b;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// The search and go-to dialogs: a label and its field on the first row; on the second an optional
// check box on the left and the buttons on the right. 300 x 80, wider only when the texts in the
// dialog's font need more room, so no text is cut.
void placeFieldRows(QDialog *dialog, QLabel *caption, QLineEdit *field, QCheckBox *option,
                    std::initializer_list<QPushButton *> buttons)
{
    constexpr int margin = 8, gap = 3, buttonsTop = 46, buttonHeight = 25, leastFieldWidth = 100;
    const int rowHeight = std::max(21, qor::lineFieldHeight(field));
    const int captionWidth = caption->sizeHint().width();
    std::vector<int> widths;
    int buttonsWidth = 0;
    for (QPushButton *b : buttons) {
        widths.push_back(std::max(75, b->sizeHint().width()));
        // Every button brings a gap with it, so the sum holds one too many: two buttons of 75 give
        // 156, not 153. The dialog's width and the first button's position allow for that.
        buttonsWidth += widths.back() + gap;
    }
    const int optionWidth = option ? option->sizeHint().width() : 0;
    // The largest need wins. With an option of 150, two buttons of 75 and a caption of 80, the
    // second row needs 8 + 150 + 8 + 156 + 8 - 3 = 327 and the first 198, so the dialog becomes
    // 327 wide.
    const int width = std::max({300, margin + optionWidth + margin + buttonsWidth + margin - gap,
                                margin + captionWidth + 2 + leastFieldWidth + margin});
    dialog->setFixedSize(width, 80);
    caption->setGeometry(margin, margin, captionWidth, rowHeight);
    field->setGeometry(margin + captionWidth + 2, margin, width - 2 * margin - captionWidth - 2, rowHeight);
    if (option) {
        const int height = std::max(21, option->sizeHint().height());
        // Centred on the buttons: a box 21 high starts at 46 + 2 = 48.
        option->setGeometry(margin, buttonsTop + (buttonHeight - height) / 2, optionWidth, height);
    }
    // The last button ends at the right margin: at width 300, two buttons of 75 start at 300 - 8 +
    // 3 - 156 = 139 and at 217, ending at 292.
    int left = width - margin + gap - buttonsWidth;
    size_t i = 0;
    for (QPushButton *b : buttons) {
        b->setGeometry(left, buttonsTop, widths[i], buttonHeight);
        left += widths[i++] + gap;
    }
}

QComboBox *editableCombo(QWidget *parent, const QStringList &items, const QRect &geometry)
{
    auto *c = new QComboBox(parent);
    // The items are suggestions: another text can be typed, so currentText() need not be one of
    // them.
    c->setEditable(true);
    c->addItems(items);
    c->setCurrentIndex(0);
    c->setGeometry(geometry);
    return c;
}

} // namespace

// The controls start with empty rectangles because placeFieldRows sizes them. It has to come last,
// since it measures the finished texts through their size hints.
TEdSuchen::TEdSuchen(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("In Bibliothek suchen"));
    QLabel *caption = label(this, QStringLiteral("Suchen nach:"), {});
    Begriff = new QLineEdit(this);
    // F1 cycles the accent of the character before the caret.
    Begriff->installEventFilter(new AccentKeyFilter(this));
    CaseBox = new QCheckBox(QStringLiteral("&Groß-/Kleinschreibung"), this);
    OK = button(this, QStringLiteral("&Suchen"), {}, true);
    Abbrechen = button(this, QStringLiteral("Abbrechen"), {}, false);
    placeFieldRows(this, caption, Begriff, CaseBox, {OK, Abbrechen});
}

void TEdSuchen::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus that comes with the window selects nothing by itself.
    Begriff->selectAll();
    Begriff->setFocus();
}

TEdGoTo::TEdGoTo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("*qor editor"));
    QLabel *caption = label(this, QStringLiteral("Gehe zu Vokabel:"), {});
    Begriff = new QLineEdit(this);
    Begriff->setToolTip(QStringLiteral("Nummer oder Vokabel eingeben"));
    OK = button(this, QStringLiteral("&OK"), {}, true);
    Abbrechen = button(this, QStringLiteral("Abbrechen"), {}, false);
    placeFieldRows(this, caption, Begriff, nullptr, {OK, Abbrechen});
}

QStringList TImport::StructureItems()
{
    return {QStringLiteral("Vokabel, Bedeutung"),
            QStringLiteral("Vokabel, Bedeutung, Bedeutung"),
            QStringLiteral("Vokabel, Bedeutung, Bedeutung, Bedeutung"),
            QStringLiteral("Vokabel, Bedeutung, Wortart"),
            QStringLiteral("Vokabel, Bedeutung, Bedeutung, Kontext, Kontext"),
            QStringLiteral("Vokabel, Bedeutung, Schwierigkeit"),
            QStringLiteral("Vokabel, Bedeutung, Sonstwas, Kontext")};
}

QStringList TImport::SeparatorItems()
{
    return {QStringLiteral("Tabulator [TAB]"), QStringLiteral("Doppelpunkt [:]"),
            QStringLiteral("Bindestrich [-]"), QStringLiteral("Semikolon [;]"),
            QStringLiteral("Komma [,]"),       QStringLiteral(u"Schrägstrich [/]")};
}

TImport::TImport(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import-Assistent"));
    setFixedSize(401, 296);
    XPage = new TXPage(this);
    XPage->setGeometry(0, 0, 401, 166);
    // A child widget lets its parent's background show through unless it fills its own, so the
    // white set below depends on this.
    XPage->setAutoFillBackground(true);
    QPalette palette = XPage->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Fixed together with the background: under a dark desktop theme, inherited light text would
    // be hard to read on white.
    palette.setColor(QPalette::WindowText, Qt::black);
    XPage->setPalette(palette);
    label(this, QStringLiteral("Eine Zeile der Datei hat folgende Struktur:"), {8, 172, 385, 16});
    Struktur = editableCombo(this, StructureItems(), {8, 190, 385, 21});
    label(this, QStringLiteral("Die einzelnen Werte sind getrennt durch:"), {8, 218, 385, 16});
    Separator = editableCombo(this, SeparatorItems(), {8, 236, 200, 21});
    Button1 = button(this, QStringLiteral("OK"), {238, 264, 75, 25}, true);
    Abbrechen = button(this, QStringLiteral("Abbrechen"), {318, 264, 75, 25}, false);
}

TXReset::TXReset(QWidget *parent) : QDialog(parent)
{
    setFixedSize(301, 349);
    auto *group = new QGroupBox(QStringLiteral(u" Auswertung zurücksetzen "), this);
    group->setGeometry(8, 8, 285, 80);
    // Radio buttons with the same parent exclude each other, so both must stay children of the
    // group box. Their positions count from its corner.
    Bibliothek = new QRadioButton(QStringLiteral("Alle Vokabeln in dieser Bibliothek"), group);
    Bibliothek->setGeometry(12, 22, 260, 20);
    Bibliothek->setChecked(true);
    Datenbank = new QRadioButton(QStringLiteral("Alle Vokabel insgesamt"), group);
    Datenbank->setGeometry(12, 48, 260, 20);
    auto *question =
        label(this, QStringLiteral(u"Wieviele der (ältesten) Antworten sollen gelöscht werden (5 = alle)?"),
              {8, 100, 285, 40});
    question->setWordWrap(true);
    Versuche = new QSlider(Qt::Horizontal, this);
    Versuche->setGeometry(8, 150, 285, 30);
    Versuche->setRange(1, 5);
    Versuche->setPageStep(1);
    Versuche->setValue(5);
    lVersuche = label(this, QString(), {8, 186, 285, 16});
    // Connected once lVersuche exists, because the handler writes to it. The setValue above went
    // unheard, so the constructor's last line fills the label.
    connect(Versuche, &QSlider::valueChanged, this, [this] { UpdateAnswerLabel(); });
    nurPositiv = new QCheckBox(QStringLiteral("Nur positive Werte"), this);
    nurPositiv->setGeometry(8, 220, 285, 20);
    OKBtn = button(this, QStringLiteral("OK"), {138, 316, 75, 25}, true);
    CancelBtn = button(this, QStringLiteral("Abbrechen"), {218, 316, 75, 25}, false);
    UpdateAnswerLabel();
}

void TXReset::UpdateAnswerLabel()
{
    lVersuche->setText(QString::number(Versuche->value()) + QStringLiteral(" Antworten"));
}

// CustomizeWindowHint turns off the default title bar hints, leaving those named here: a title and
// a close button.
TZufall::TZufall(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral(u"Zufällig erzeugen"));
    setFixedSize(281, 225);
    label(this, QStringLiteral(u"Größe der Bibliothek"), {8, 8, 200, 16});
    lSize = label(this, QString(), {220, 8, 53, 16});
    cSize = new QSlider(Qt::Horizontal, this);
    cSize->setGeometry(8, 28, 265, 30);
    cSize->setRange(40, 800);
    cSize->setTickInterval(40);
    cSize->setTickPosition(QSlider::TicksBelow);
    // Key steps from 40 stay on multiples of 40, up to 800. Dragging can stop in between, say at
    // 130, and that value is passed on unrounded.
    cSize->setSingleStep(40);
    cSize->setPageStep(40);
    cSize->setValue(40);
    connect(cSize, &QSlider::valueChanged, this, [this] { cSizeChange(); });

    lFremd = label(this, QString(), {8, 70, 100, 16});
    fProzent = label(this, QString(), {110, 70, 30, 16});
    label(this, QStringLiteral("Deutsch"), {170, 70, 60, 16});
    dProzent = label(this, QString(), {235, 70, 38, 16});
    cProzent = new QSlider(Qt::Horizontal, this);
    cProzent->setGeometry(8, 90, 265, 30);
    cProzent->setRange(0, 100);
    cProzent->setTickInterval(10);
    cProzent->setTickPosition(QSlider::TicksBelow);
    cProzent->setValue(50);
    connect(cProzent, &QSlider::valueChanged, this, [this] { cProzentChange(); });

    cRedewendungen = new QCheckBox(QStringLiteral("Redewendungen"), this);
    cRedewendungen->setGeometry(8, 130, 200, 20);
    cRedewendungen->setChecked(true);
    cAlphabetisch = new QCheckBox(QStringLiteral("Alphabetisch sortieren"), this);
    cAlphabetisch->setGeometry(8, 154, 200, 20);
    cAlphabetisch->setChecked(true);
    Button1 = button(this, QStringLiteral("&OK"), {118, 192, 75, 25}, true);
    Button2 = button(this, QStringLiteral("&Abbrechen"), {198, 192, 75, 25}, false);

    // FormCreate.
    lFremd->setText(QStringLiteral(u"Französisch"));
    cSizeChange();
    cProzentChange();
}

void TZufall::cSizeChange()
{
    lSize->setText(QString::number(cSize->value()));
}

// The German share is the complement of the slider's value: 65 shows as 65 and 35. The range 0 to
// 100 keeps both from going negative.
void TZufall::cProzentChange()
{
    fProzent->setText(QString::number(cProzent->value()));
    dProzent->setText(QString::number(100 - cProzent->value()));
}

// The choice passed in is output only: the dialog starts from its constructor's values (40, 50,
// both boxes checked). activeWindow() may be null, which leaves the dialog without a parent.
int RunRandomDialog(qor::RandomLibraryChoice &choice)
{
    TZufall dialog(QApplication::activeWindow());
    const int result = qor::runDialog(dialog);
    // Closing only hides the dialog, so its controls can still be read until this function
    // returns.
    choice.Size = dialog.cSize->value();
    choice.Percent = dialog.cProzent->value();
    choice.Idioms = dialog.cRedewendungen->isChecked();
    choice.Sorted = dialog.cAlphabetisch->isChecked();
    return result;
}
