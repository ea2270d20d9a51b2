#pragma once

#include "engine/blendbitmap.h"
#include "engine/pagehost.h"

#include <QAction>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

// The owner-drawn button of both programs: a caption and/or a picture on a coloured face, an
// optional 3D frame, a hover state (caption colour, second picture, the picture's tint), a pressed
// state, an optional on/off state and a command string for pages. ColorButtonModel is the button
// without a window: its properties, the mouse rules and the drawing of its face into an image.
// tXColorButton is the widget that feeds it Qt's events and shows the face.

// SwapRedBlue: exchanges the lowest and the third byte of a colour (0x00BBGGRR <-> 0xRRGGBB).
int SwapRedBlue(int Value);

// What the button's logic asks of the control it is shown in.
class ColorButtonHost
{
public:
    virtual ~ColorButtonHost() = default;
    // Repaint when the event loop comes round.
    virtual void Invalidate() = 0;
    // Repaint now.
    virtual void Refresh() = 0;
    // The bounds take this size at the same position.
    virtual void SetButtonSize(int Width, int Height) = 0;
    // Whether the face covers the whole button, so nothing beneath needs painting first.
    virtual void SetOpaque(bool Opaque) = 0;
    virtual void ProcessMessages() = 0;
};

class ColorButtonModel
{
public:
    explicit ColorButtonModel(ColorButtonHost *Host = nullptr);
    virtual ~ColorButtonModel();
    ColorButtonModel(const ColorButtonModel &) = delete;
    ColorButtonModel &operator=(const ColorButtonModel &) = delete;

    // --- the control's own state (the widget reports changes of its size and enabled state) ----
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    int Color() const { return m_color; } // 0x00BBGGRR
    void SetColor(int Value);
    QFont Font() const { return m_font; }
    void SetFont(const QFont &Value);
    int FontColor() const { return m_fontColor; }
    void SetFontColor(int Value);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Enabled() const { return m_enabled; }
    bool Visible() const { return m_visible; }
    // A linked action runs on a click instead of OnClick.
    QPointer<QAction> Action;

    // --- published properties ------------------------------------------------------------------
    bool ShowCaption = true;
    bool OnOff = false; // a toggle
    bool IsOn() const { return m_isOn; }
    // Changes only while OnOff is set.
    void SetIsOn(bool Value);
    int FlashColor = 0x0000FF; // caption colour and picture tint while hovered
    int Abstand() const { return m_abstand; }
    void SetAbstand(int Value);
    bool MouseOver = false;   // react to hovering
    bool MouseOver3D = false; // a 1-pixel 3D frame while hovered
    // The picture whose canvas supplies the face (an image control's picture); null for none.
    QImage Image;
    bool DDD() const { return m_ddd; }
    void SetDDD(bool Value);
    std::function<void(ColorButtonModel *Sender)> OnTurnOn;
    std::function<void(ColorButtonModel *Sender)> OnTurnOff;
    std::function<void(ColorButtonModel *Sender)> OnClick;
    const QImage &Picture1() const { return m_picture1; }
    bool Picture1IsIcon() const { return m_picture1Icon; }
    // A copy of the picture; unless it is an icon it is kept in 24 bits and the caption is switched off.
    void SetPicture1(const QImage &Value, bool IsIcon = false);
    const QImage &Picture2() const { return m_picture2; }
    void SetPicture2(const QImage &Value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool Value);
    bool Center() const { return m_center; }
    void SetCenter(bool Value);
    QString Befehl; // the command a page follows when the button is clicked
    TTransitionMode Mode() const { return m_mode; }
    void SetMode(TTransitionMode Value);
    int Radius() const { return m_radius; }
    void SetRadius(int Value);
    const QImage &Hintergrund() const { return m_hintergrund; }
    void SetHintergrund(const QImage &Value);
    int RGB() const { return SwapRedBlue(m_color); } // 0xRRGGBB
    void SetRGB(int Value) { SetColor(SwapRedBlue(Value)); }

    // --- run-time state ------------------------------------------------------------------------
    bool MouseInside() const { return m_mouseInside; }
    bool Pressed() const { return m_pressed; }
    bool Opaque() const { return m_opaque; }

    // --- what the control receives -------------------------------------------------------------
    void MouseDown(Qt::MouseButton Button, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp(Qt::MouseButton Button, int X, int Y);
    void MouseLeave();
    void EnabledChanged(bool Enabled);
    void VisibleChanged(bool Visible);
    void Resized(int Width, int Height);

    // AutoSize follows Picture1, the opacity is worked out, and the button repaints.
    void RefreshLayout();
    // The face as drawn on the button at (0, 0); null while invisible or without a size.
    QImage Paint() const;

    // The picture's rectangle and the caption's top-left as Paint places them.
    QRect PictureRect() const;
    QPoint CaptionPos() const;

    static constexpr int kDefaultSize = 105;
    static constexpr int kGrey = 8421504;    // 0x808080
    static constexpr int kSilver = 12632256; // 0xC0C0C0
    static constexpr int kWhite = 0xFFFFFF;
    static constexpr int kButtonFace = kSilver; // the platform's face colour of buttons
    static constexpr int kCaptionInset = 4;

private:
    void Repaint();
    bool Hovered() const { return MouseOver && m_mouseInside && m_enabled; }
    bool CaptionShows() const { return ShowCaption && !m_caption.isEmpty(); }
    // The caption's height as drawn word-wrapped in the button inset by 4 pixels.
    int CaptionHeight() const;
    // The top of the picture and caption pair when the caption stands below a centred picture; -1
    // when they are not paired.
    int PairTop(int CaptionHeight) const;

    ColorButtonHost *m_host;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_caption;
    int m_color = kButtonFace;
    QFont m_font;
    int m_fontColor = 0;
    int m_width = kDefaultSize;
    int m_height = kDefaultSize;
    bool m_enabled = true;
    bool m_visible = true;
    bool m_isOn = false;
    int m_abstand = 0;
    bool m_ddd = false;
    QImage m_picture1;
    bool m_picture1Icon = false;
    QImage m_picture2;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_center = false;
    TTransitionMode m_mode = tmNormal;
    int m_radius = 0;
    QImage m_hintergrund;
    bool m_mouseInside = false;
    bool m_pressed = false;
    bool m_opaque = false;
};

// The button as a widget for dialogs and pages. Set its properties through the model; use Qt's
// setEnabled, setVisible and resize for the control's own state.
class tXColorButton : public QWidget, private ColorButtonHost, public ColorButtonModel
{
    Q_OBJECT

public:
    explicit tXColorButton(QWidget *Parent = nullptr);
    ~tXColorButton() override;

    void setVisible(bool Visible) override;

protected:
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // ColorButtonHost
    void Invalidate() override { update(); }
    void Refresh() override { repaint(); }
    void SetButtonSize(int Width, int Height) override { resize(Width, Height); }
    void SetOpaque(bool Opaque) override { setAttribute(Qt::WA_OpaquePaintEvent, Opaque); }
    void ProcessMessages() override;
};

// A button as a page's widget: the page places, shows and frees it. It takes no focus (the button
// has no window of its own on the platform), and it is freed with the page, or after its own click
// when that cleared the page (engine/widgetdisposal.h).
class ColorButtonPageWidget : public qor::PageWidget
{
public:
    explicit ColorButtonPageWidget(QWidget *Page);
    ~ColorButtonPageWidget() override;

    void place(const QRect &rect) override;
    void setShown(bool shown) override;
    bool isShown() const override;
    bool takeFocus() override { return false; }

    // Null once the page that owns it is gone.
    tXColorButton *Button() const { return m_button; }

private:
    QPointer<tXColorButton> m_button;
};
