/*
 * Links the page's wrappers to the Qt widgets that show a typed-answer field, its verdict label
 * and the INPUT field, and passes shown state on to the recorder. For an answer field, keys,
 * pasted text and clicks go from the widget into the TXRichEdit it holds weakly, and Invalidate()
 * on the wrapper brings size, tooltip, drawing and verdict up to date from that object. The INPUT
 * field keeps its own text and reports it through two callbacks. Wrappers hold their widgets
 * through QPointer, because a Qt parent may delete them first, and test it before use. On
 * destruction they first cut the widget off from its field or callbacks, then dispose of it.
 */
#include "engine/pagewidgets.h"

#include "engine/accents.h"
#include "engine/font.h"
#include "engine/widgetdisposal.h"
#include "engine/xrecorder.h"
#include "platform/messages.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QValidator>

namespace {

// paintEvent() draws the sunken edge as two one-pixel lines on each side, so text origin, clip
// rectangle and needed height all count this width once per side.
constexpr int kBorder = 2; // the sunken single border

// A field's rectangle grown about its middle to the height its font and frame need.
QRect atLeastAsHigh(const QRect &rect, int height)
{
    // With a height of 15 and 20 needed, 5 pixels are missing: the top goes up by 2 and the bottom
    // down by 3, so the odd pixel is not lost. A needed height of 0 leaves the rectangle as it is.
    const int missing = height - rect.height();
    return missing <= 0 ? rect : rect.adjusted(0, -missing / 2, 0, missing - missing / 2);
}

// UPPER and LOWER: what the learner types is turned as it comes in.
class CaseValidator : public QValidator
{
public:
    CaseValidator(InputSettings::Case Case, QObject *Parent) : QValidator(Parent), m_case(Case) {}
    // Nothing is refused: the text is rewritten in place and the line edit takes over the result.
    // Every case other than Upper is turned to lower, so the validator must not be installed for
    // AsTyped.
    State validate(QString &Input, int &) const override
    {
        Input = m_case == InputSettings::Upper ? Input.toUpper() : Input.toLower();
        return Acceptable;
    }

private:
    InputSettings::Case m_case;
};

} // namespace

// --- the answer field ----------------------------------------------------------------------------

RichEditWidget::RichEditWidget(QWidget *Parent) : QWidget(Parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // A plain QWidget gets no input method events without this attribute, and inputMethodEvent()
    // would not be called.
    setAttribute(Qt::WA_InputMethodEnabled);
    setCursor(Qt::IBeamCursor);
    hide();
}

bool RichEditWidget::event(QEvent *Event)
{
    // The scope spans the whole dispatch: a key handled here can clear the page, and the widget
    // must then outlive its own event handler.
    const qor::EventScope scope(this);
    return QWidget::event(Event);
}

void RichEditWidget::SetEdit(const std::weak_ptr<TXRichEdit> &Edit)
{
    // Only a weak reference is kept, so the field can go before its widget. Each handler locks it
    // anew and does without a field when that gives null.
    m_edit = Edit;
    Refresh();
}

void RichEditWidget::Refresh()
{
    const auto edit = m_edit.lock();
    const QString tip = edit && edit->ShowHint ? edit->Hint : QString();
    // Setting a tooltip sends a change event even for the same text, so an unchanged hint is left
    // alone.
    if (toolTip() != tip)
        setToolTip(tip);
    update();
}

QPoint RichEditWidget::TextOrigin(const TXRichEdit &Edit) const
{
    const int border = Edit.Border ? kBorder : 0;
    const QRect format = Edit.FormatRect().translated(border, border);
    int x = format.left();
    // A text 60 wide in a format 100 wide starts 20 pixels in. A text wider than the format gets a
    // negative shift, and the clip in paintEvent() cuts it on both sides.
    if (Edit.Centered)
        x += (format.width() - QFontMetrics(Edit.Font).horizontalAdvance(Edit.Text())) / 2;
    // The line sits in the middle of the field, which is at least as high as the font needs.
    const int y = border + qMax(0, (height() - 2 * border - QFontMetrics(Edit.Font).height()) / 2);
    return QPoint(x, y);
}

int RichEditWidget::NeededHeight() const
{
    const auto edit = m_edit.lock();
    if (!edit)
        return 0;
    return QFontMetrics(edit->Font).height() + 2 * (edit->Border ? kBorder : 0);
}

int RichEditWidget::PositionAt(const QPoint &Point) const
{
    const auto edit = m_edit.lock();
    if (!edit)
        return 0;
    const QFontMetrics metrics(edit->Font);
    const QString text = edit->Text();
    const int x = Point.x() - TextOrigin(*edit).x();
    // A click counts for the nearer edge of a character: for one reaching from 10 to 18 the middle
    // is 14, so x = 13 gives the position before it and x = 14 the one after. Points left of the
    // text give 0, points past its end give the text's size.
    for (int i = 0; i < text.size(); ++i) {
        const int left = metrics.horizontalAdvance(text.left(i));
        const int right = metrics.horizontalAdvance(text.left(i + 1));
        if (x < (left + right) / 2)
            return i;
    }
    return int(text.size());
}

void RichEditWidget::paintEvent(QPaintEvent *)
{
    const auto edit = m_edit.lock();
    if (!edit)
        return;
    QPainter p(this);
    p.fillRect(rect(), ColorFromBGR(edit->Color));
    if (!edit->Border && edit->Frame) {
        p.setPen(QColor(128, 128, 128));
        // drawRect() with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so right and bottom are drawn in to stay inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (edit->Border) {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(Qt::black);
        p.drawLine(1, 1, width() - 2, 1);
        p.drawLine(1, 1, 1, height() - 2);
        p.setPen(Qt::white);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        // The sunken edge's inner light line: without it a white field on a white page shows only
        // its top and left edges, a stray corner rather than a field.
        p.setPen(QColor(192, 192, 192));
        p.drawLine(1, height() - 2, width() - 2, height() - 2);
        p.drawLine(width() - 2, 1, width() - 2, height() - 2);
    }
    const int border = edit->Border ? kBorder : 0;
    // The margins narrow the text sideways; upwards and downwards only the border limits it.
    const QRect format = edit->FormatRect();
    p.setClipRect(QRect(format.left() + border, border, format.width(), height() - 2 * border));
    p.setFont(edit->Font);
    const QFontMetrics metrics(edit->Font);
    const QString text = edit->Text();
    const QPoint origin = TextOrigin(*edit);
    // drawText() with a point takes the baseline, while the origin is the top of the line.
    const int baseline = origin.y() + metrics.ascent();
    const int selStart = edit->SelStart();
    const int selEnd = selStart + edit->SelLength();
    int x = origin.x();
    for (int i = 0; i < text.size(); ++i) {
        const int w = metrics.horizontalAdvance(text[i]);
        // The selection runs from selStart up to but not including selEnd. It shows only with the
        // focus, and its colours win over the red of a wrong character.
        const bool selected = hasFocus() && i >= selStart && i < selEnd;
        if (selected)
            p.fillRect(QRect(x, origin.y(), w, metrics.height()), palette().highlight());
        else if (edit->IsRed(i) && text[i].isSpace())
            // A red blank would show nothing: a stray blank gets a red box of its own.
            p.fillRect(QRect(x, origin.y(), qMax(w, 3), metrics.height()), ColorFromBGR(TXRichEdit::kRed));
        p.setPen(selected         ? palette().highlightedText().color()
                 : edit->IsRed(i) ? ColorFromBGR(TXRichEdit::kRed)
                                  : ColorFromBGR(edit->FontColor));
        p.drawText(QPoint(x, baseline), QString(text[i]));
        x += w;
    }
    if (edit->MissingAt() >= 0) {
        // Nothing typed is wrong, something is left out: a red mark where it belongs.
        const int missingX = origin.x() + metrics.horizontalAdvance(text.left(edit->MissingAt()));
        p.fillRect(QRect(missingX - 1, origin.y(), 3, metrics.height()), ColorFromBGR(TXRichEdit::kRed));
    }
    if (hasFocus()) {
        const int caretX = origin.x() + metrics.horizontalAdvance(text.left(edit->Caret()));
        p.setPen(ColorFromBGR(edit->FontColor));
        p.drawLine(caretX, origin.y(), caretX, origin.y() + metrics.height() - 1);
    }
}

void RichEditWidget::keyPressEvent(QKeyEvent *Event)
{
    // The field stays while its key is handled, even when the page lets it go meanwhile.
    const auto edit = m_edit.lock();
    if (!edit) {
        QWidget::keyPressEvent(Event);
        return;
    }
    const bool shift = Event->modifiers() & Qt::ShiftModifier;
    if (Event->matches(QKeySequence::Paste)) {
        if (!edit->ReadOnly) {
            edit->Paste(QApplication::clipboard()->text());
            qor::processPendingMessages();
        }
        return;
    }
    if (Event->matches(QKeySequence::Copy) || Event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(edit->Text().mid(edit->SelStart(), edit->SelLength()));
        // Without this test, a cut with nothing selected would act as a plain Backspace.
        if (Event->matches(QKeySequence::Cut) && edit->SelLength() > 0)
            edit->Backspace();
        return;
    }
    if (Event->matches(QKeySequence::SelectAll)) {
        edit->SetSel(0, int(edit->Text().size()));
        return;
    }
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        edit->KeyDown(TXRichEdit::kKeyReturn);
        return;
    case Qt::Key_F1:
        edit->KeyDown(TXRichEdit::kKeyF1);
        return;
    case Qt::Key_F2:
        edit->KeyDown(TXRichEdit::kKeyF2);
        return;
    case Qt::Key_F12:
        edit->KeyDown(TXRichEdit::kKeyF12);
        return;
    case Qt::Key_Backspace:
        edit->Backspace();
        return;
    case Qt::Key_Delete:
        edit->DeleteForward();
        return;
    case Qt::Key_Left:
        // The position is passed on unbounded: at the start of the text Left asks for -1, and at
        // its end Right asks for one more than the size.
        edit->MoveCaret(edit->Caret() - 1, shift);
        return;
    case Qt::Key_Right:
        edit->MoveCaret(edit->Caret() + 1, shift);
        return;
    case Qt::Key_Home:
        edit->MoveCaret(0, shift);
        return;
    case Qt::Key_End:
        edit->MoveCaret(int(edit->Text().size()), shift);
        return;
    // Tab and Escape carry a control character as their text, so without these cases they would
    // fall through to KeyPress() below and be typed.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        QWidget::keyPressEvent(Event);
        return;
    default:
        break;
    }
    const QString text = Event->text();
    // Keys without text, such as Shift alone, and combinations with Ctrl, Alt or Meta are not
    // typing; the base class ignores them, so the parent gets its chance.
    if (text.isEmpty() || (Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(Event);
        return;
    }
    for (QChar c : text)
        edit->KeyPress(c);
}

void RichEditWidget::inputMethodEvent(QInputMethodEvent *Event)
{
    // Only committed text reaches the field, one character at a time through the same KeyPress()
    // as typed keys.
    const auto edit = m_edit.lock();
    if (edit)
        for (QChar c : Event->commitString())
            edit->KeyPress(c);
    Event->accept();
}

void RichEditWidget::mousePressEvent(QMouseEvent *Event)
{
    setFocus(Qt::MouseFocusReason);
    if (const auto edit = m_edit.lock())
        edit->MoveCaret(PositionAt(Event->position().toPoint()), Event->modifiers() & Qt::ShiftModifier);
}

void RichEditWidget::mouseMoveEvent(QMouseEvent *Event)
{
    // Moves arrive while any button is held, but only a drag with the left one extends the
    // selection.
    if (!(Event->buttons() & Qt::LeftButton))
        return;
    if (const auto edit = m_edit.lock())
        edit->MoveCaret(PositionAt(Event->position().toPoint()), true);
}

void RichEditWidget::focusInEvent(QFocusEvent *Event)
{
    QWidget::focusInEvent(Event);
    // Caret and selection are drawn only while the widget has the focus, so gaining or losing it
    // calls for a new drawing.
    update();
}

void RichEditWidget::focusOutEvent(QFocusEvent *Event)
{
    QWidget::focusOutEvent(Event);
    update();
}

VerdictWidget::VerdictWidget(QWidget *Parent) : QWidget(Parent)
{
    // The label can lie over other parts of the page; clicks on it must reach what is underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void VerdictWidget::ShowFor(const QString &Text, bool NearMiss, const QFont &FieldFont, const QRect &Field)
{
    // The text is stored before the early return, so Text() is current even when nothing is shown.
    m_text = Text;
    m_nearMiss = NearMiss;
    if (Text.isEmpty() || !parentWidget()) {
        hide();
        return;
    }
    QFont font = FieldFont;
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    // QFontInfo gives a pixel size even for a font set in points, where QFont::pixelSize() answers
    // -1. A 10 pixel field font gives 13, 16 stays 16, and 30 gives 18.
    font.setPixelSize(qBound(kMinPixels, QFontInfo(FieldFont).pixelSize(), kMaxPixels));
    setFont(font);
    const QFontMetrics metrics(font);
    const QSize size(metrics.horizontalAdvance(Text) + 12, metrics.height() + 6);
    const QSize room = parentWidget()->size();
    // In a parent 400 wide, a label of 120 for a field at 350 moves left to 280. The inner qMax
    // keeps the upper bound from going negative, so a label wider than the parent starts at 0.
    int x = qBound(0, Field.left(), qMax(0, room.width() - size.width()));
    int y = Field.bottom() + 4;
    // For a field from 100 to 119 and a label 24 high, y is 123; in a parent 140 high that would
    // end at 147, so the label goes above, to 72.
    if (y + size.height() > room.height())
        y = qMax(0, Field.top() - size.height() - 4);
    setGeometry(QRect(QPoint(x, y), size));
    show();
    raise();
    update();
}

void VerdictWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(255, 246, 213));
    p.setPen(QColor(192, 128, 0));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(m_nearMiss ? QColor(138, 80, 0) : QColor(176, 0, 0));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

RichEditPageWidget::RichEditPageWidget(RichEditWidget *Widget) : m_widget(Widget)
{
    // The label is a sibling of the field, not its child: a child would be clipped to the narrow
    // gap. ShowFor() can therefore use the field's geometry directly, as both share the parent's
    // coordinates.
    if (Widget)
        m_verdict = new VerdictWidget(Widget->parentWidget());
}

RichEditPageWidget::~RichEditPageWidget()
{
    qor::disposeWidget(m_verdict);
    if (!m_widget)
        return;
    // Disposal may be put off until the widget's current event ends; detached, it no longer draws
    // or changes the field in the meantime.
    m_widget->SetEdit({});
    qor::disposeWidget(m_widget);
}

void RichEditPageWidget::Attach(const std::shared_ptr<TXRichEdit> &Edit)
{
    if (m_widget)
        m_widget->SetEdit(Edit);
}

void RichEditPageWidget::Invalidate()
{
    if (!m_widget)
        return;
    // The field's font may have changed, so the height is fitted first. The verdict comes last
    // because it is placed by the widget's new geometry.
    fit();
    m_widget->Refresh();
    showVerdict();
}

void RichEditPageWidget::place(const QRect &rect)
{
    // The page's own rectangle is kept ungrown, so each fit() starts from it and repeated calls do
    // not add up.
    m_rect = rect;
    fit();
    showVerdict();
}

void RichEditPageWidget::showVerdict()
{
    if (!m_verdict)
        return;
    const auto edit = m_widget ? m_widget->Edit() : nullptr;
    // isHidden() tells whether the field itself was hidden, whatever its parents' state, so the
    // verdict is also prepared on a page not yet visible.
    if (!edit || m_widget->isHidden())
        m_verdict->hide();
    else
        m_verdict->ShowFor(edit->Verdict(), edit->NearMiss(), edit->Font, m_widget->geometry());
}

void RichEditPageWidget::fit()
{
    // Until the first place() the rectangle is default-made and thus invalid, and the widget stays
    // where it is.
    if (m_widget && m_rect.isValid())
        m_widget->setGeometry(atLeastAsHigh(m_rect, m_widget->NeededHeight()));
}

void RichEditPageWidget::setShown(bool shown)
{
    if (!m_widget)
        return;
    if (shown)
        m_widget->Refresh();
    m_widget->setVisible(shown);
    // Draws at once instead of waiting for the event loop to deliver the update.
    if (shown)
        m_widget->repaint();
    showVerdict();
}

bool RichEditPageWidget::isShown() const
{
    return m_widget && !m_widget->isHidden();
}

bool RichEditPageWidget::takeFocus()
{
    // isVisible() also needs every parent to be shown, so this can answer false while isShown() is
    // true.
    if (!m_widget || !m_widget->isVisible() || !m_widget->isEnabled())
        return false;
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- the INPUT field -----------------------------------------------------------------------------

bool InputFieldWidget::event(QEvent *Event)
{
    const qor::EventScope scope(this);
    return QLineEdit::event(Event);
}

InputFieldWidget::InputFieldWidget(QWidget *Parent) : QLineEdit(Parent)
{
    hide();
    // textChanged also fires for setText(), so a new text from Setup() or from accent cycling is
    // reported like typing.
    connect(this, &QLineEdit::textChanged, this, [this](const QString &Text) {
        if (OnChanged)
            OnChanged(Text);
    });
}

void InputFieldWidget::Setup(const InputSettings &Settings)
{
    setFont(Settings.Font);
    QPalette colours = palette();
    colours.setColor(QPalette::Text, ColorFromBGR(Settings.FontColor));
    // A colour of -1 keeps the palette's own background.
    if (Settings.Color != -1)
        colours.setColor(QPalette::Base, ColorFromBGR(Settings.Color));
    setPalette(colours);
    setFrame(Settings.Border);
    if (Settings.Password) {
        setEchoMode(QLineEdit::Password);
        setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    // Without a limit of its own the field gets 32767, the usual maximum of a QLineEdit.
    setMaxLength(Settings.MaxLength > 0 ? Settings.MaxLength : 32767);
    m_case = Settings.CharCase;
    if (m_case != InputSettings::AsTyped)
        setValidator(new CaseValidator(m_case, this));
    // The text goes in last, when length limit and validator are already in place.
    setText(Settings.Text);
}

void InputFieldWidget::keyPressEvent(QKeyEvent *Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter belongs to the field: the page hears of it through its result message.
        if (OnReturn)
            OnReturn(text());
        Event->accept();
        return;
    case Qt::Key_F1: {
        QString value = text();
        int caret = cursorPosition();
        // The text and caret are changed in place and written back only when an accent was cycled.
        // setText() moves the cursor to the end, so the caret is set after it.
        if (CycleAccentBeforeCaret(value, caret, selectionStart(), int(selectedText().size()),
                                   InputAccentGroups())) {
            setText(value);
            setCursorPosition(caret);
        }
        // F1 is consumed even when nothing was cycled, so it does not travel on to the parent.
        Event->accept();
        return;
    }
    default:
        QLineEdit::keyPressEvent(Event);
    }
}

InputPageWidget::InputPageWidget(InputFieldWidget *Widget) : m_widget(Widget) {}

InputPageWidget::~InputPageWidget()
{
    if (!m_widget)
        return;
    // The widget may outlive this wrapper until its event is done; without its callbacks it can no
    // longer report to a page that let it go.
    m_widget->OnChanged = nullptr;
    m_widget->OnReturn = nullptr;
    qor::disposeWidget(m_widget);
}

void InputPageWidget::Setup(const InputSettings &Settings)
{
    if (m_widget)
        m_widget->Setup(Settings);
}

void InputPageWidget::place(const QRect &rect)
{
    // The page gives the text's height; the line edit's frame needs more, or it clips descenders
    // and the dots of umlauts.
    if (m_widget)
        m_widget->setGeometry(atLeastAsHigh(rect, m_widget->sizeHint().height()));
}

void InputPageWidget::setShown(bool shown)
{
    if (m_widget)
        m_widget->setVisible(shown);
}

bool InputPageWidget::isShown() const
{
    return m_widget && !m_widget->isHidden();
}

bool InputPageWidget::takeFocus()
{
    if (!m_widget || !m_widget->isVisible() || !m_widget->isEnabled())
        return false;
    m_widget->setFocus(Qt::OtherFocusReason);
    return true;
}

// --- the recorder --------------------------------------------------------------------------------

RecorderPageWidget::RecorderPageWidget(std::unique_ptr<TXRecorder> Recorder) : m_recorder(std::move(Recorder))
{
}

// Defined here because the header only declares TXRecorder, and unique_ptr needs the complete type
// to delete it.
RecorderPageWidget::~RecorderPageWidget() = default;

void RecorderPageWidget::setShown(bool shown)
{
    // The pointer is used unchecked here and in isShown(), so the constructor must be given a
    // recorder.
    m_recorder->SetShown(shown);
}

bool RecorderPageWidget::isShown() const
{
    return m_recorder->Shown();
}
