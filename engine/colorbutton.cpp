/*
 * Draws an owner-drawn button into an image and turns mouse input into hover, press, toggle and
 * click. The model holds the state. Its setters store a value and most then ask the host for a
 * repaint, while those that affect size or coverage go through RefreshLayout first. The widget is
 * its own host: it passes Qt's mouse, resize, font and enable events to the model and copies the
 * image from Paint to the screen. A release runs in a fixed order: toggle handler, repaint,
 * pending events, then action or click handler. As any of these may destroy the button, a shared
 * flag tells the release code whether to go on.
 */
#include "engine/colorbutton.h"

#include "engine/widgetdisposal.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

int SwapRedBlue(int Value)
{
    // Only the two bytes trade places; a fourth byte stays where it is rather than spilling into
    // green, so that swapping twice gives the colour back.
    const quint32 v = quint32(Value);
    // For 0x00112233 the mask keeps 0x00002200, the low byte moves up as 0x00330000 and the third
    // comes down as 0x11, which gives 0x00332211.
    return int((v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu));
}

namespace {

QColor colorOf(int Color)
{
    // Red sits in the lowest byte, so 0x0000FF is pure red. A fourth byte is ignored and the
    // result is opaque.
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

// Shared by measuring and drawing, so that the caption breaks into the same lines in both. Without
// a vertical flag the text starts at the top of its rectangle. An ampersand underlines the next
// letter instead of being drawn.
constexpr int kTextFlags = Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

// Lines of the platform's line drawing: the end point is not drawn.
void hLine(QPainter &P, int X1, int X2, int Y, int Color)
{
    // Covers X1 to X2 - 1. On a very small button the ends can meet or cross, and then nothing is
    // drawn.
    if (X2 > X1)
        P.fillRect(X1, Y, X2 - X1, 1, colorOf(Color));
}

void vLine(QPainter &P, int X, int Y1, int Y2, int Color)
{
    if (Y2 > Y1)
        P.fillRect(X, Y1, 1, Y2 - Y1, colorOf(Color));
}

// Pictures are stretched as the platform stretches bitmaps: nearest pixel, no smoothing.
void stretch(QPainter &P, const QRect &Rect, const QImage &Picture)
{
    if (!Picture.isNull() && !Rect.isEmpty())
        P.drawImage(Rect, Picture);
}

} // namespace

// --- ColorButtonModel ----------------------------------------------------------------------------

ColorButtonModel::ColorButtonModel(ColorButtonHost *Host) : m_host(Host) {}

// MouseUp may still be on the stack with its own reference to the flag, so the flag outlives the
// model and can be read after this.
ColorButtonModel::~ColorButtonModel()
{
    *m_alive = false;
}

void ColorButtonModel::Repaint()
{
    // Without a host the model still works: it keeps its state and Paint can be called directly.
    if (m_host)
        m_host->Invalidate();
}

void ColorButtonModel::SetCaption(const QString &Value)
{
    if (Value == m_caption)
        return;
    m_caption = Value;
    Repaint();
}

void ColorButtonModel::SetColor(int Value)
{
    if (Value == m_color)
        return;
    m_color = Value;
    Repaint();
}

void ColorButtonModel::SetFont(const QFont &Value)
{
    m_font = Value;
    Repaint();
}

void ColorButtonModel::SetFontColor(int Value)
{
    if (Value == m_fontColor)
        return;
    m_fontColor = Value;
    Repaint();
}

void ColorButtonModel::SetIsOn(bool Value)
{
    // A button that is not a toggle keeps its state untouched. Setting the state here calls
    // neither OnTurnOn nor OnTurnOff; MouseUp does that.
    if (!OnOff)
        return;
    m_isOn = Value;
    RefreshLayout();
}

void ColorButtonModel::SetAbstand(int Value)
{
    if (Value == m_abstand)
        return;
    m_abstand = Value;
    Repaint();
}

void ColorButtonModel::SetDDD(bool Value)
{
    if (Value == m_ddd)
        return;
    m_ddd = Value;
    Repaint();
}

void ColorButtonModel::SetPicture1(const QImage &Value, bool IsIcon)
{
    m_picture1Icon = IsIcon;
    if (IsIcon) {
        m_picture1 = Value;
    } else {
        // The caption goes off even when a null picture is passed to clear the old one. A caller
        // that wants both must set ShowCaption again afterwards.
        m_picture1 = Value.isNull() ? QImage() : TXBitmap(Value).Image();
        ShowCaption = false;
    }
    RefreshLayout();
}

void ColorButtonModel::SetPicture2(const QImage &Value)
{
    m_picture2 = Value;
}

void ColorButtonModel::SetAutoSize(bool Value)
{
    if (Value == m_autoSize)
        return;
    // Switching this off leaves the button at the size the picture last gave it.
    m_autoSize = Value;
    RefreshLayout();
}

void ColorButtonModel::SetStretch(bool Value)
{
    if (Value == m_stretch)
        return;
    m_stretch = Value;
    RefreshLayout();
}

void ColorButtonModel::SetCenter(bool Value)
{
    if (Value == m_center)
        return;
    m_center = Value;
    RefreshLayout();
}

void ColorButtonModel::SetMode(TTransitionMode Value)
{
    if (Value == m_mode)
        return;
    m_mode = Value;
    Repaint();
}

void ColorButtonModel::SetRadius(int Value)
{
    if (Value == m_radius)
        return;
    m_radius = Value;
    Repaint();
}

void ColorButtonModel::SetHintergrund(const QImage &Value)
{
    m_hintergrund = Value;
    Repaint();
}

void ColorButtonModel::RefreshLayout()
{
    // The new size is stored before the host is told, so the resize event that comes back through
    // Resized finds nothing changed and stops there.
    if (m_autoSize && m_picture1.width() > 0 && m_picture1.height() > 0) {
        m_width = m_picture1.width();
        m_height = m_picture1.height();
        if (m_host)
            m_host->SetButtonSize(m_width, m_height);
    }
    // Judged after the size is settled, since AutoSize may just have changed it. An icon never
    // counts as covering the button, whatever its size.
    m_opaque = !m_picture1Icon && !m_picture1.isNull() && m_picture1.width() >= m_width &&
               m_picture1.height() >= m_height;
    if (m_host)
        m_host->SetOpaque(m_opaque);
    Repaint();
}

// --- mouse -----------------------------------------------------------------------------------------

void ColorButtonModel::MouseDown(Qt::MouseButton Button, int, int)
{
    if (Button != Qt::LeftButton)
        return;
    // The pressed face is drawn at once rather than at the next turn of the event loop.
    m_pressed = true;
    if (m_host)
        m_host->Refresh();
}

void ColorButtonModel::MouseMove(int X, int Y)
{
    // The far edges are outside: a button 105 wide hovers for X from 0 to 104. Moves that do not
    // cross the border cost no repaint.
    const bool inside = X >= 0 && X < m_width && Y >= 0 && Y < m_height;
    if (inside == m_mouseInside)
        return;
    m_mouseInside = inside;
    Repaint();
}

void ColorButtonModel::MouseLeave()
{
    m_mouseInside = false;
    if (MouseOver)
        Repaint();
}

void ColorButtonModel::MouseUp(Qt::MouseButton, int X, int Y)
{
    // Cleared before the handlers and the repaint below, so both meet a released button.
    m_pressed = false;
    // The edges count here, unlike for hovering.
    const bool inside = X >= 0 && X <= m_width && Y >= 0 && Y <= m_height;
    // Any handler, and the messages processed below, may free the button: after each, it is only
    // touched while it is still there.
    const std::shared_ptr<bool> alive = m_alive;
    // The state flips before the handler runs, so a handler that asks IsOn gets the new state.
    if (inside && OnOff) {
        m_isOn = !m_isOn;
        // Copies: a handler that frees the button frees its own function object too.
        const auto handler = m_isOn ? OnTurnOn : OnTurnOff;
        if (handler)
            handler(this);
        if (!*alive)
            return;
    }
    // The released face is on the screen before the click's work begins, however long that takes.
    // A release outside the button also gets this repaint, but ends after it.
    if (m_host) {
        m_host->Refresh();
        m_host->ProcessMessages();
        if (!*alive)
            return;
    }
    if (!inside)
        return;
    // The action pointer turns null when its action is deleted, and OnClick then takes over again.
    // Nothing of the button is touched after either call.
    if (Action) {
        Action->trigger();
    } else if (OnClick) {
        const auto handler = OnClick;
        handler(this);
    }
}

void ColorButtonModel::EnabledChanged(bool Enabled)
{
    m_enabled = Enabled;
    Repaint();
}

void ColorButtonModel::VisibleChanged(bool Visible)
{
    m_visible = Visible;
}

void ColorButtonModel::Resized(int Width, int Height)
{
    // Also stops the echo of a size the model set itself, and the second report when a page both
    // sets the geometry and calls this directly.
    if (Width == m_width && Height == m_height)
        return;
    m_width = Width;
    m_height = Height;
    Repaint();
}

// --- painting --------------------------------------------------------------------------------------

int ColorButtonModel::CaptionHeight() const
{
    const int inset = kCaptionInset;
    // Nothing is drawn here; the one-pixel image only gives the painter a device to measure text
    // with. The width limits the wrapping, 97 pixels for a button of 105, while the height found
    // may exceed the button.
    QImage device(1, 1, QImage::Format_RGB888);
    QPainter p(&device);
    p.setFont(m_font);
    return p
        .boundingRect(QRect(inset, inset, m_width - 2 * inset, m_height - 2 * inset), kTextFlags, m_caption)
        .height();
}

int ColorButtonModel::PairTop(int CaptionHeight) const
{
    if (!m_center || m_picture1.height() >= m_height)
        return -1;
    // With a button 105 high, a picture of 40, a gap of 5 and a caption of 16, the pair starts at
    // (105 - 61) / 2 = 22 and the caption at 67. A pair too tall for the button can give a
    // negative top, which callers treat like -1 and centre each part by itself.
    return (m_height - (m_picture1.height() + m_abstand + CaptionHeight)) / 2;
}

QRect ColorButtonModel::PictureRect() const
{
    // Stretching wins over centring, and a stretched picture does not move when pressed.
    if (m_stretch)
        return QRect(0, 0, m_width, m_height);
    const int w = m_picture1.width();
    const int h = m_picture1.height();
    if (!m_center)
        return QRect(0, 0, w, h);
    const int pairTop = CaptionShows() ? PairTop(CaptionHeight()) : -1;
    QRect rect((m_width - w) / 2, pairTop >= 0 ? pairTop : (m_height - h) / 2, w, h);
    // Picture and caption shift by the same pixel under the same condition, so a centred pair
    // moves as one. Dragging off the button while holding it down moves them back.
    if (m_pressed && m_mouseInside)
        rect.translate(1, 1);
    return rect;
}

QPoint ColorButtonModel::CaptionPos() const
{
    const int height = CaptionHeight();
    const int pairTop = PairTop(height);
    QPoint pos(kCaptionInset,
               pairTop >= 0 ? pairTop + m_picture1.height() + m_abstand : (m_height - height) / 2);
    if (m_pressed && m_mouseInside)
        pos += QPoint(1, 1);
    return pos;
}

QImage ColorButtonModel::Paint() const
{
    const int w = m_width;
    const int h = m_height;
    // Callers must expect a null image here and draw nothing.
    if (!m_visible || w <= 0 || h <= 0)
        return {};
    TXBitmap buffer(w, h);
    if (buffer.Empty())
        return {};

    // 1. The face and where the background comes from: the source is one pixel further in while the
    // button is up, so the background moves one pixel when it is pressed.
    QRect face, source;
    if (m_ddd) {
        face = QRect(QPoint(2, 2), QPoint(w - 3, h - 3));
        source = m_pressed ? face : QRect(QPoint(3, 3), QPoint(w - 2, h - 2));
    } else {
        face = QRect(0, 0, w, h);
        source = m_pressed ? face : QRect(QPoint(1, 1), QPoint(w - 1, h - 1));
    }

    // 2. The caption's colour.
    const int fontColor = Hovered() ? FlashColor : m_fontColor;

    // 3. Frame colours; a grey face needs the stronger contrast.
    int light, shadow;
    // On a white face a white highlight would vanish, so silver replaces it; on the grey face the
    // usual grey shadow would vanish, so black does.
    if (m_color == kGrey) {
        light = kWhite;
        shadow = 0;
    } else {
        light = m_color == kWhite ? kSilver : kWhite;
        shadow = kGrey;
    }
    buffer.Brush.Color = m_color;
    // Without the 3D frame the outline takes the face colour and disappears. With it, the outline
    // is the outer bottom and right line of the frame, which step 5 does not draw: its lines there
    // lie one pixel further in.
    buffer.Pen.Color = !m_ddd ? m_color : m_pressed ? light : shadow;

    // 4. Background.
    if (!Image.isNull()) {
        // The framed face begins two pixels in, so the rim needs filling first; the unframed face
        // spans the whole button.
        if (m_ddd)
            buffer.Rectangle(0, 0, w, h);
        QPainter p(&buffer.Image());
        p.drawImage(face, Image, source);
    } else {
        buffer.Rectangle(0, 0, w, h);
    }

    {
        // The block ends this painter before the picture steps open their own or write to the
        // buffer directly; an image takes one painter at a time.
        QPainter p(&buffer.Image());
        // 5. The permanent 3D frame.
        if (m_ddd) {
            const int topLeft = m_pressed ? shadow : light;
            const int bottomRight = m_pressed ? light : shadow;
            hLine(p, 0, w - 1, 0, topLeft);
            hLine(p, 1, w - 2, 1, topLeft);
            vLine(p, 0, 0, h - 1, topLeft);
            vLine(p, 1, 1, h - 2, topLeft);
            hLine(p, 1, w - 1, h - 2, bottomRight);
            vLine(p, w - 2, 1, h - 1, bottomRight);
        }
        // 6. The hover frame.
        if (MouseOver3D && Hovered()) {
            const int topLeft = m_pressed ? shadow : light;
            const int bottomRight = m_pressed ? light : shadow;
            // Drawn on the outermost pixels, over whatever frame is there. The top and left lines
            // stop one pixel short, which leaves the two shared corners to the bottom and right
            // colour.
            hLine(p, 0, w, h - 1, bottomRight);
            vLine(p, w - 1, 0, h, bottomRight);
            vLine(p, 0, 0, h - 1, topLeft);
            hLine(p, 0, w - 1, 0, topLeft);
        }
        // 7. The caption, transparent.
        if (CaptionShows()) {
            const QPoint pos = CaptionPos();
            p.setFont(m_font);
            p.setPen(colorOf(fontColor));
            // Has the same width and flags as the measurement in CaptionHeight, so the wrapped
            // text fits the height given.
            p.drawText(QRect(pos.x(), pos.y(), w - 2 * kCaptionInset, CaptionHeight()), kTextFlags,
                       m_caption);
        }
    }

    // 8. and 9. The picture: none while disabled.
    if (!m_enabled)
        return buffer.Image();
    const QRect rect = PictureRect();
    if (m_picture2.isNull()) {
        if (m_mode == tmNormal && m_radius <= 0) {
            QPainter p(&buffer.Image());
            stretch(p, rect, m_picture1);
        } else if (!m_picture1Icon && !m_picture1.isNull()) {
            // A press inside the button tints the picture even when MouseOver is off.
            const bool active = m_mouseInside && (m_pressed || MouseOver);
            buffer.SetXColor(active ? FlashColor : fontColor);
            TTransitionMode mode = m_mode;
            // When the tint does not change with hovering, the mode does, so hovering stays visible.
            if ((m_mode == tmColor || m_mode == tmColor2) && fontColor == FlashColor)
                mode = (m_mode == tmColor && active) || (m_mode == tmColor2 && !active) ? tmColor2 : tmColor;
            buffer.BlendDrawRounded(rect.x(), rect.y(), rect.x() + m_picture1.width(),
                                    rect.y() + m_picture1.height(), m_radius, m_radius, mode, m_picture1);
        } else {
            QPainter p(&buffer.Image());
            stretch(p, rect, m_picture1);
        }
    } else {
        bool second;
        // A toggle shows its second picture by its on state alone, so pressing and hovering do not
        // change it. Other buttons show it while pressed or hovered.
        if (OnOff)
            second = m_isOn;
        else
            second = m_pressed || (MouseOver && m_mouseInside);
        QPainter p(&buffer.Image());
        stretch(p, rect, second ? m_picture2 : m_picture1);
    }
    return buffer.Image();
}

// --- tXColorButton ---------------------------------------------------------------------------------

tXColorButton::tXColorButton(QWidget *Parent) : QWidget(Parent), ColorButtonModel(this)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    resize(kDefaultSize, kDefaultSize);
    // The model starts with the widget's font; later changes reach it through changeEvent.
    SetFont(font());
}

tXColorButton::~tXColorButton() = default;

void tXColorButton::setVisible(bool Visible)
{
    QWidget::setVisible(Visible);
    VisibleChanged(Visible);
}

void tXColorButton::paintEvent(QPaintEvent *)
{
    const QImage face = Paint();
    if (face.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, face);
}

namespace {

QPoint pointOf(const QMouseEvent *Event)
{
    const QPointF pos = Event->position();
    // Rounds down, not towards zero: -0.4 becomes -1 and stays outside, where a plain cast would
    // give 0 and count as inside.
    return QPoint(int(std::floor(pos.x())), int(std::floor(pos.y())));
}

} // namespace

void tXColorButton::mousePressEvent(QMouseEvent *Event)
{
    const QPoint pos = pointOf(Event);
    MouseDown(Event->button(), pos.x(), pos.y());
}

void tXColorButton::mouseMoveEvent(QMouseEvent *Event)
{
    const QPoint pos = pointOf(Event);
    MouseMove(pos.x(), pos.y());
}

void tXColorButton::mouseReleaseEvent(QMouseEvent *Event)
{
    const QPoint pos = pointOf(Event);
    // Last: a click may free the button.
    MouseUp(Event->button(), pos.x(), pos.y());
}

void tXColorButton::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    MouseLeave();
}

void tXColorButton::changeEvent(QEvent *Event)
{
    QWidget::changeEvent(Event);
    // Qt also sends this when a parent is enabled or disabled, so the effective state is passed
    // on.
    if (Event->type() == QEvent::EnabledChange)
        EnabledChanged(isEnabled());
    else if (Event->type() == QEvent::FontChange)
        SetFont(font());
}

bool tXColorButton::event(QEvent *Event)
{
    // Spans the whole handling of the event, including the click handlers that may clear the page
    // holding this button.
    const qor::EventScope scope(this);
    return QWidget::event(Event);
}

void tXColorButton::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    Resized(width(), height());
}

void tXColorButton::ProcessMessages()
{
    // Runs whatever is pending, which may include the deletion of this button; MouseUp checks for
    // that afterwards.
    QCoreApplication::processEvents();
}

// --- ColorButtonPageWidget -------------------------------------------------------------------------

ColorButtonPageWidget::ColorButtonPageWidget(QWidget *Page) : m_button(new tXColorButton(Page))
{
    // Hidden explicitly, so showing the page does not reveal the button before setShown does. The
    // page is its Qt parent and may delete it first, which turns the pointer null.
    m_button->hide();
}

ColorButtonPageWidget::~ColorButtonPageWidget()
{
    // Not a plain delete, because the page may be cleared from within this button's own click.
    qor::disposeWidget(m_button);
}

void ColorButtonPageWidget::place(const QRect &rect)
{
    if (!m_button)
        return;
    m_button->setGeometry(rect);
    // A hidden widget hears of its new size only when shown; the button's logic needs it now.
    m_button->Resized(rect.width(), rect.height());
}

void ColorButtonPageWidget::setShown(bool shown)
{
    if (m_button)
        m_button->setVisible(shown);
}

bool ColorButtonPageWidget::isShown() const
{
    // Asks for the button's own setting: it counts as shown even while the page around it is
    // hidden.
    return m_button && !m_button->isHidden();
}
