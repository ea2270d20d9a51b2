/*
 * Draws a popup label and keeps its size fitted to its text. Changes of caption, wrapping,
 * auto-size or font lead to AdjustBounds, which measures with the same TextFlags that painting
 * uses, so the two must stay in agreement. ShowAt first resets the label through HidePopup, then
 * sets the text, fits the size and only then corrects the place, because that depends on the size.
 * Caption, focus control and the accelerator switch also feed UpdateShortcut, whose shortcut ends
 * in DialogChar.
 */
#include "engine/xlabel.h"

#include "engine/font.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>

namespace {

// The character after the first single "&", lower-cased; none when the text has no accelerator.
QChar accelerator(const QString &text)
{
    // Stops one short of the end, so a lone trailing "&" names nothing; "A && &Cut" skips the pair
    // and gives "c".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

} // namespace

TXLabel::TXLabel(QWidget *Parent, const QImage *Buffer) : QWidget(Parent), m_buffer(Buffer)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(65, 17);
}

void TXLabel::ShowAt(const QRect &Rect, const QString &Text)
{
    const int rectBottom = Rect.top() + Rect.height();
    move(Rect.left() + 8, rectBottom + 8);
    HidePopup();
    SetCaption(Text);
    // AdjustBounds wraps at the current width, so it is set to 200 after SetCaption has fitted the
    // label to the unwrapped text.
    resize(200, height());
    m_wordWrap = true;
    raise();
    AdjustBounds();
    const int pageWidth = parentWidget() ? parentWidget()->width() : 0;
    const int pageHeight = parentWidget() ? parentWidget()->height() : 0;
    const int bufferWidth = m_buffer ? m_buffer->width() : pageWidth;
    // With a buffer 600 wide and a label 196 wide the label moves to 380, 24 pixels short of the
    // buffer's edge.
    if (x() + width() > pageWidth - 8)
        move(bufferWidth - width() - 24, y());
    if (y() + height() > pageHeight - 24)
        move(x(), Rect.top() - height() - 8);
    show();
}

void TXLabel::HidePopup()
{
    hide();
    SetCaption(QStringLiteral("x"));
    SetWordWrap(false);
}

void TXLabel::SetCaption(const QString &Value)
{
    if (Value == m_caption)
        return;
    m_caption = Value;
    UpdateShortcut();
    AdjustBounds();
    update();
}

void TXLabel::SetColor(int Value)
{
    m_color = Value;
    update();
}

void TXLabel::SetAlignment(Qt::Alignment Value)
{
    if (Value == m_alignment)
        return;
    m_alignment = Value;
    update();
}

void TXLabel::SetAutoSize(bool Value)
{
    if (Value == m_autoSize)
        return;
    m_autoSize = Value;
    AdjustBounds();
}

void TXLabel::SetWordWrap(bool Value)
{
    if (Value == m_wordWrap)
        return;
    m_wordWrap = Value;
    AdjustBounds();
    update();
}

void TXLabel::SetShowAccelChar(bool Value)
{
    if (Value == m_showAccelChar)
        return;
    m_showAccelChar = Value;
    UpdateShortcut();
    update();
}

void TXLabel::SetFocusControl(QWidget *Value)
{
    m_focusControl = Value;
    UpdateShortcut();
}

int TXLabel::TextFlags() const
{
    int flags = Qt::TextExpandTabs | int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    return flags;
}

void TXLabel::AdjustBounds()
{
    if (!m_autoSize)
        return;
    QString text = GetLabelText();
    // An empty text, or a lone accelerator sign, still gets the height of a line.
    if (text.isEmpty() || (m_showAccelChar && text == QLatin1String("&")))
        text += u' ';
    const QRect measured =
        QFontMetrics(font()).boundingRect(QRect(0, 0, width(), height()), TextFlags(), text);
    // The right edge is noted before the resize, so a right-aligned label grows to the left: one
    // from 100 to 200 that becomes 140 wide starts at 60.
    const int right = x() + width();
    resize(measured.width() + 2 * kMargin, measured.height() + 2 * kMargin);
    if (m_alignment & Qt::AlignRight)
        move(right - width(), y());
}

bool TXLabel::DialogChar(QChar Key)
{
    if (!m_focusControl || !isEnabled() || !m_showAccelChar)
        return false;
    const QChar accel = accelerator(GetLabelText());
    if (accel.isNull() || accel != Key.toLower())
        return false;
    if (m_focusControl->isEnabled() && m_focusControl->isVisible() &&
        m_focusControl->focusPolicy() != Qt::NoFocus)
        m_focusControl->setFocus();
    // True even when the control could not take the focus: the key was this label's.
    return true;
}

void TXLabel::UpdateShortcut()
{
    // The old shortcut goes first, so at most one exists and none remains once the text or control
    // offers no key.
    delete m_shortcut;
    m_shortcut = nullptr;
    if (!m_focusControl || !m_showAccelChar)
        return;
    const QChar accel = accelerator(GetLabelText());
    if (accel.isNull())
        return;
    m_shortcut = new QShortcut(QKeySequence(Qt::ALT | QKeySequence(QString(accel))[0].key()), this);
    // Fires with the focus anywhere in the window, not just in the label.
    m_shortcut->setContext(Qt::WindowShortcut);
    connect(m_shortcut, &QShortcut::activated, this, [this, accel] { DialogChar(accel); });
}

void TXLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ColorFromBGR(m_color));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // A one-pixel frame is drawn one pixel past the rectangle's size, hence the shorter sides.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(isEnabled() ? QColor(Qt::black) : palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), TextFlags(), GetLabelText());
}

void TXLabel::mousePressEvent(QMouseEvent *Event)
{
    if (Event->button() == Qt::LeftButton)
        HidePopup();
    // The inherited handler leaves the press unaccepted, so it goes on to the parent.
    QWidget::mousePressEvent(Event);
}

void TXLabel::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange)
        AdjustBounds();
}
