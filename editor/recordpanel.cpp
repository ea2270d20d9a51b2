/*
 * Shows the library's current entry in a set of input fields and writes each edit straight back to
 * it. ShowEntry carries values from the library into the widgets; the change signals carry them
 * the other way, so filling a field from code passes through the same handlers as typing.
 * Positions come from Arrange, which runs on each resize and each swap of the flags. The owner is
 * told of changes through optional callbacks, and other code addresses the inputs by Field values
 * that field() maps to widgets.
 */
#include "editor/recordpanel.h"

#include "coursedata/bibliothek.h"
#include "editor/editorlayout.h"
#include "editor/fieldmetrics.h"
#include "editor/flagpictures.h"
#include "editor/schemecommands.h"
#include "editor/toolpictures.h"
#include "trainer/common/accentkey.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <algorithm>
#include <array>

using namespace qor;

namespace {

const QSize FlagButtonSize(30, 24);
const QSize FlagSize(24, 18);
const QSize PlayButtonSize(12, 14);

QIcon flagIcon(FlagPicture which)
{
    return QIcon(QPixmap::fromImage(flagPicture(which, FlagSize)));
}

// Setting a line edit's text moves the caret to the end and drops the selection and undo history,
// so an unchanged text is left alone. This matters when the entry is shown again while the user is
// typing in it.
void setLineText(QLineEdit *edit, const QString &text)
{
    if (edit->text() != text)
        edit->setText(text);
}

// The same guard for memos: setPlainText would reset the caret and the undo history even for an
// equal text.
void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

} // namespace

// The position in this list is the number stored as the entry's word class: "Nomen" is 0, "Verb"
// is 1. Reordering or inserting names would give existing entries another class; a new name
// belongs at the end.
QStringList wordClassNames()
{
    return {QStringLiteral("Nomen"),        QStringLiteral("Verb"),         QStringLiteral("Adjektiv"),
            QStringLiteral("Kleines Wort"), QStringLiteral("Rw. mit Verb"), QStringLiteral("Rw. ohne Verb"),
            QStringLiteral("Adverb"),       QStringLiteral(u"Präposition")};
}

// Creates the child widgets first and connects their signals last. The panel also works with a
// null library: the handlers then store nothing.
RecordPanel::RecordPanel(TBibliothek *library, QWidget *parent) : QWidget(parent), m_lib(library)
{
    iFremd = new QToolButton(this);
    iFremd->setIcon(flagIcon(FlagPicture::Foreign));
    iDeutsch = new QToolButton(this);
    iDeutsch->setIcon(flagIcon(FlagPicture::German));
    for (QToolButton *flag : {iFremd, iDeutsch}) {
        flag->setIconSize(FlagSize);
        flag->setAutoRaise(true);
        // A click on a flag leaves the focus in the field being edited, so FocusedField still
        // reports that field afterwards.
        flag->setFocusPolicy(Qt::NoFocus);
        connect(flag, &QToolButton::clicked, this, [this] { ToggleFlag(); });
    }

    eVokabel = new QLineEdit(this);
    eVokabel->setObjectName(QStringLiteral("eVokabel"));
    vPlay = new QToolButton(this);
    vPlay->setObjectName(QStringLiteral("vPlay"));
    vPlay->setIcon(toolIcon(ToolPicture::Play));
    vPlay->setIconSize(PlayButtonSize);
    vPlay->setAutoRaise(true);
    // Stays hidden until SetRecording supplies a reference.
    vPlay->hide();
    vPlay->setFocusPolicy(Qt::NoFocus);
    Schwierigkeit = new QComboBox(this);
    // As with the word classes, the position is the stored value, here from 0 for "Baby" to 4.
    Schwierigkeit->addItems({QStringLiteral("Baby"), QStringLiteral("Leicht"), QStringLiteral("Mittel"),
                             QStringLiteral("Schwierig"), QStringLiteral(u"Tödlich")});
    Schwierigkeit->setToolTip(QStringLiteral("Schwierigkeitsgrad einstellen"));
    EWortart = new QComboBox(this);
    EWortart->addItems(wordClassNames());
    EWortart->setToolTip(QStringLiteral("Wortart einstellen"));
    eBedeutung0 = new QLineEdit(this);
    eBedeutung0->setToolTip(QStringLiteral("Bedeutung(en) mit Semikolon + Leerzeichen trennen!"));
    eBedeutung1 = new QPlainTextEdit(this);
    eBedeutung1->setToolTip(QStringLiteral(u"Platz für weitere Bedeutungen"));
    k1 = new QLabel(QStringLiteral("1. Kontext:"), this);
    Ktx_dazu1 = new QCheckBox(QStringLiteral("Bedeutung anzeigen"), this);
    eKontext0 = new QPlainTextEdit(this);
    k2 = new QLabel(QStringLiteral("2. Kontext:"), this);
    Ktx_dazu2 = new QCheckBox(QStringLiteral("Bedeutung anzeigen"), this);
    eKontext1 = new QPlainTextEdit(this);
    for (QPlainTextEdit *context : {eKontext0, eKontext1})
        context->setToolTip(QStringLiteral(u"Platz für einen Satzzusammenhang"));
    // Enter walks the text fields and lists only; the boxes are clicked.
    for (QCheckBox *box : {Ktx_dazu1, Ktx_dazu2})
        box->setFocusPolicy(Qt::ClickFocus);
    for (QPlainTextEdit *memo : {eBedeutung1, eKontext0, eKontext1})
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // Tab order: word, difficulty, word class, meanings, contexts.
    setTabOrder(eVokabel, Schwierigkeit);
    setTabOrder(Schwierigkeit, EWortart);
    setTabOrder(EWortart, eBedeutung0);
    setTabOrder(eBedeutung0, eBedeutung1);
    // The check boxes stand in the chain but accept focus by click only, so Tab goes from
    // eBedeutung1 on to eKontext0.
    setTabOrder(eBedeutung1, Ktx_dazu1);
    setTabOrder(Ktx_dazu1, eKontext0);
    setTabOrder(eKontext0, Ktx_dazu2);
    setTabOrder(Ktx_dazu2, eKontext1);

    // F1 cycles the accent of the character before the caret in every text field.
    auto *accents = new AccentKeyFilter(this);
    for (QWidget *w :
         std::initializer_list<QWidget *>{eVokabel, eBedeutung0, eBedeutung1, eKontext0, eKontext1})
        w->installEventFilter(accents);
    // Double clicks play the phrase under the caret.
    eVokabel->installEventFilter(this);
    eBedeutung0->installEventFilter(this);
    // A plain text edit receives its mouse events through its viewport, so a filter on the memo
    // itself would miss the double click.
    eBedeutung1->viewport()->installEventFilter(this);

    // Every change goes into the current entry at once; the library's setters count only real
    // changes.
    connect(eVokabel, &QLineEdit::textChanged, this, [this] { eVokabelChange(); });
    connect(eBedeutung0, &QLineEdit::textChanged, this, [this] {
        if (m_lib)
            m_lib->SetBedeutung(-1, 0, eBedeutung0->text());
    });
    connect(eBedeutung1, &QPlainTextEdit::textChanged, this, [this] {
        if (m_lib)
            m_lib->SetBedeutung(-1, 1, eBedeutung1->toPlainText());
    });
    connect(eKontext0, &QPlainTextEdit::textChanged, this, [this] {
        if (m_lib)
            m_lib->SetKontext(-1, 0, eKontext0->toPlainText());
    });
    connect(eKontext1, &QPlainTextEdit::textChanged, this, [this] {
        if (m_lib)
            m_lib->SetKontext(-1, 1, eKontext1->toPlainText());
    });
    // Connected only now because addItems has already moved the index from -1 to 0; an earlier
    // connection would have written that 0 into the entry.
    connect(Schwierigkeit, &QComboBox::currentIndexChanged, this, [this] {
        // An index of -1 means no selection and would turn into 255 as quint8.
        if (m_lib && Schwierigkeit->currentIndex() >= 0)
            m_lib->SetSchwierigkeit(-1, quint8(Schwierigkeit->currentIndex()));
    });
    connect(EWortart, &QComboBox::currentIndexChanged, this, [this] { eWortartChange(); });
    connect(Ktx_dazu1, &QCheckBox::toggled, this, [this] {
        if (m_lib)
            m_lib->SetBedeutungAnzeigen(-1, 0, Ktx_dazu1->isChecked());
    });
    connect(Ktx_dazu2, &QCheckBox::toggled, this, [this] {
        if (m_lib)
            m_lib->SetBedeutungAnzeigen(-1, 1, Ktx_dazu2->isChecked());
    });
    connect(vPlay, &QToolButton::clicked, this, [this] {
        if (OnPlay)
            OnPlay();
    });
}

// The library is written only when its word differs, but OnWordChanged runs in either case. When
// ShowEntry brings in another word, the library already holds it and the owner still has to learn
// of the change.
void RecordPanel::eVokabelChange()
{
    if (m_lib && m_lib->GetVokabel(-1) != eVokabel->text())
        m_lib->SetVokabel(-1, eVokabel->text());
    if (OnWordChanged)
        OnWordChanged();
}

// The class is stored before the callback, so the owner finds the new value in the library.
// ShowEntry also gets here when the next entry has another class.
void RecordPanel::eWortartChange()
{
    if (!m_lib || EWortart->currentIndex() < 0)
        return;
    m_lib->SetWortart(-1, quint8(EWortart->currentIndex()));
    if (OnWordClassChanged)
        OnWordClassChanged();
}

// Copies the entry into the widgets. Each widget that changes fires its handler, which writes the
// same value back to the same entry, so the library must already stand on the new entry when this
// is called.
void RecordPanel::ShowEntry()
{
    if (!m_lib)
        return;
    TBibliothek &b = *m_lib;
    setLineText(eVokabel, b.GetVokabel(-1));
    setLineText(eBedeutung0, b.GetBedeutung(-1, 0));
    setMemoText(eBedeutung1, b.GetBedeutung(-1, 1));
    if (EWortart->currentIndex() != b.GetWortart(-1))
        EWortart->setCurrentIndex(b.GetWortart(-1));
    Schwierigkeit->setCurrentIndex(b.GetSchwierigkeit(-1));
    // One toggle is enough to match a two-valued flag: with Deutsch true and m_germanAbove false
    // it flips to true and stores true again. OnFlagToggled therefore also runs when merely
    // another entry is shown.
    if (b.GetDeutsch(-1) != m_germanAbove)
        ToggleFlag();
    setMemoText(eKontext0, b.GetKontext(-1, 0));
    setMemoText(eKontext1, b.GetKontext(-1, 1));
    Ktx_dazu1->setChecked(b.GetBedeutungAnzeigen(-1, 0));
    Ktx_dazu2->setChecked(b.GetBedeutungAnzeigen(-1, 1));
}

// The flag is flipped first because Arrange reads it to place the buttons, and it is stored before
// OnFlagToggled so that the callback sees the new direction in the library.
void RecordPanel::ToggleFlag()
{
    m_germanAbove = !m_germanAbove;
    Arrange();
    if (m_lib)
        m_lib->SetDeutsch(-1, m_germanAbove);
    if (OnFlagToggled)
        OnFlagToggled();
}

// Measures the widgets, lets recordPanelLayout compute the rectangles and applies them. Sizes are
// taken anew on each call, so a changed font takes effect with the next one. When m_germanAbove is
// set, iDeutsch gets flagRow0 and iFremd flagRow2, otherwise the reverse.
void RecordPanel::Arrange()
{
    RecordPanelInput in;
    in.width = width();
    in.height = height();
    in.lineHeight = QFontMetrics(font()).boundingRect(QStringLiteral("AgJO")).height() + 1;
    in.listHeight = Schwierigkeit->sizeHint().height();
    in.fieldHeight = lineFieldHeight(eVokabel);
    in.checkBox = Ktx_dazu1->sizeHint();
    in.difficultyWidth = listWidth(Schwierigkeit);
    in.wordClassWidth = listWidth(EWortart);
    in.flagButton = FlagButtonSize;
    in.playButton = PlayButtonSize;
    const RecordPanelLayout l = recordPanelLayout(in);

    (m_germanAbove ? iDeutsch : iFremd)->setGeometry(l.flagRow0);
    (m_germanAbove ? iFremd : iDeutsch)->setGeometry(l.flagRow2);
    eVokabel->setGeometry(l.word);
    vPlay->setGeometry(l.play);
    Schwierigkeit->setGeometry(l.difficulty);
    EWortart->setGeometry(l.wordClass);
    eBedeutung0->setGeometry(l.meaning0);
    eBedeutung1->setGeometry(l.meaning1);
    const std::array<QLabel *, 2> labels = {k1, k2};
    const std::array<QCheckBox *, 2> boxes = {Ktx_dazu1, Ktx_dazu2};
    const std::array<QPlainTextEdit *, 2> contexts = {eKontext0, eKontext1};
    for (int k = 0; k < 2; ++k) {
        // The layout supplies only a position for the labels, so they take their size from their
        // own text.
        labels[k]->adjustSize();
        labels[k]->move(l.contextLabel[k]);
        boxes[k]->setGeometry(l.contextCheckBox[k]);
        contexts[k]->setGeometry(l.context[k]);
    }
    // Label, box and memo of the second context appear and vanish together. ContextShown and
    // IsLastField read this state from the memo.
    for (QWidget *w : std::initializer_list<QWidget *>{k2, Ktx_dazu2, eKontext1})
        w->setHidden(!l.secondContext);
}

// isHidden reports the memo's own state; isVisible would also be false while the whole panel is
// not on screen.
bool RecordPanel::ContextShown(int k) const
{
    return !(k == 0 ? eKontext0 : eKontext1)->isHidden();
}

// Returns null for NoField, which the callers below rely on as their sign to do nothing.
QWidget *RecordPanel::field(Field f) const
{
    switch (f) {
    case Word:
        return eVokabel;
    case DifficultyList:
        return Schwierigkeit;
    case WordClassList:
        return EWortart;
    case Meaning0:
        return eBedeutung0;
    case Meaning1:
        return eBedeutung1;
    case Context0:
        return eKontext0;
    case Context1:
        return eKontext1;
    case NoField:
        break;
    }
    return nullptr;
}

// The two lists are neither line edit nor memo and give an empty string, as does NoField, because
// qobject_cast passes null through.
QString RecordPanel::Text(Field f) const
{
    QWidget *w = field(f);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    return QString();
}

// A changed text reaches the current entry through textChanged, just as if it had been typed.
// Lists and NoField are ignored.
void RecordPanel::SetText(Field f, const QString &text)
{
    QWidget *w = field(f);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        setLineText(line, text);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        setMemoText(memo, text);
}

int RecordPanel::Difficulty() const
{
    return Schwierigkeit->currentIndex();
}

// The new index is stored by the change handler. -1 clears the selection and leaves the stored
// difficulty as it was.
void RecordPanel::SetDifficulty(int index)
{
    Schwierigkeit->setCurrentIndex(index);
}

int RecordPanel::WordClass() const
{
    return EWortart->currentIndex();
}

void RecordPanel::SetWordClass(int index)
{
    EWortart->setCurrentIndex(index);
}

bool RecordPanel::ShowMeaning(int k) const
{
    return (k == 0 ? Ktx_dazu1 : Ktx_dazu2)->isChecked();
}

// k is 0 for the first context; any other value means the second. A real change is stored through
// toggled.
void RecordPanel::SetShowMeaning(int k, bool on)
{
    (k == 0 ? Ktx_dazu1 : Ktx_dazu2)->setChecked(on);
}

void RecordPanel::Focus(Field f)
{
    if (QWidget *w = field(f))
        w->setFocus();
}

// The loop needs Word as the first and NoField as the last value of Field, without gaps, so a new
// field has to be placed before NoField. A focused check box counts as NoField.
RecordPanel::Field RecordPanel::FocusedField() const
{
    for (int f = Word; f < NoField; ++f)
        if (field(Field(f))->hasFocus())
            return Field(f);
    return NoField;
}

// The first context becomes the last field when the panel has no room for the second. Null,
// meaning nothing is focused, gives false.
bool RecordPanel::IsLastField(const QWidget *focused) const
{
    return focused && (focused == eKontext1 || (focused == eKontext0 && eKontext1->isHidden()));
}

void RecordPanel::SelectInField(Field f, int start, int length)
{
    QWidget *target = field(f);
    if (!target)
        return;
    // The selection is set even if the field cannot take the focus at the moment.
    if (target->isVisible() && target->isEnabled())
        target->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(target)) {
        line->setSelection(start, length);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(target)) {
        QTextCursor cursor = memo->textCursor();
        const int end = int(memo->toPlainText().size());
        // A text cursor refuses positions outside the text, so both ends are clamped. With 5
        // characters, start 3 and length 10 select from 3 to 5.
        cursor.setPosition(std::clamp(start, 0, end));
        cursor.setPosition(std::clamp(start + length, 0, end), QTextCursor::KeepAnchor);
        memo->setTextCursor(cursor);
    }
}

QString RecordPanel::SelectedText(Field f) const
{
    QWidget *w = field(f);
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->selectedText();
    // Qt separates lines in this result with the paragraph separator U+2029, not with a newline,
    // so a selection over several lines differs from the same piece of Text().
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->textCursor().selectedText();
    return QString();
}

// The tooltip also serves as the storage of the reference, and Recording reads it back from there.
// Changing the tooltip elsewhere would change the recording that is reported.
void RecordPanel::SetRecording(const QString &reference)
{
    vPlay->setToolTip(reference);
    vPlay->setVisible(!reference.isEmpty());
}

QString RecordPanel::Recording() const
{
    return vPlay->isHidden() ? QString() : vPlay->toolTip();
}

bool RecordPanel::PlayShown() const
{
    return !vPlay->isHidden();
}

// No Qt layout manages the children, so without this call they would keep their old places in a
// resized panel.
void RecordPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

bool RecordPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only this type check makes the cast to QMouseEvent valid.
    if (event->type() == QEvent::MouseButtonDblClick && OnPhraseDoubleClick) {
        // The position is relative to the watched widget. For the memo that is the viewport, whose
        // coordinates cursorForPosition expects. The length 0 passed on means a caret without a
        // selection.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (auto *line = qobject_cast<QLineEdit *>(watched))
            OnPhraseDoubleClick(line->text(), line->cursorPositionAt(at), 0);
        else if (watched == eBedeutung1->viewport())
            OnPhraseDoubleClick(eBedeutung1->toPlainText(), eBedeutung1->cursorForPosition(at).position(), 0);
    }
    // The event is not consumed, so the field still selects the double-clicked word and the accent
    // filter still gets its turn.
    return QWidget::eventFilter(watched, event);
}

// An input added to the panel must also join this list, or it is not passed on for the field
// colour.
void RecordPanel::SetColors(const QColor &panel, const QColor &fields, bool frames)
{
    qor::paintPanel(this, panel,
                    {eVokabel, EWortart, Schwierigkeit, eBedeutung0, eBedeutung1, eKontext0, eKontext1},
                    fields, frames);
}
