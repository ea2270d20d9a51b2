#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QShortcut;

// The custom-drawn label of the page control that shows the text of "@" popup links next to the
// link: light yellow, framed in black, the text 8 pixels inside, sized to its text.
class TXLabel : public QWidget
{
    Q_OBJECT

public:
    // Buffer: the page's back buffer (not owned); its width keeps a popup inside the page.
    explicit TXLabel(QWidget *Parent = nullptr, const QImage *Buffer = nullptr);

    // Shows the text below the link's rectangle (page control coordinates, right and bottom
    // exclusive); at the page's right edge it moves left, at the bottom above the link.
    void ShowAt(const QRect &Rect, const QString &Text);
    // Hides the label and resets it: text "x", no word wrap, so the next ShowAt of any text shows.
    void HidePopup();

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &Value);
    // The text the label shows; the caption unless a derived label says otherwise.
    virtual QString GetLabelText() const { return m_caption; }
    int Color() const { return m_color; }
    void SetColor(int Value);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment Value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool Value);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool Value);
    QWidget *FocusControl() const { return m_focusControl; }
    void SetFocusControl(QWidget *Value);
    void SetBuffer(const QImage *Buffer) { m_buffer = Buffer; }

    // The label's accelerator was pressed: the focus control takes the focus. True when handled.
    bool DialogChar(QChar Key);

    static constexpr int kDefaultColor = 0xE0FFFF; // light yellow
    static constexpr int kMargin = 8;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void AdjustBounds();
    int TextFlags() const;
    void UpdateShortcut();

    QString m_caption;
    int m_color = kDefaultColor;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = true;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;
    const QImage *m_buffer;
    QPointer<QWidget> m_focusControl;
    QShortcut *m_shortcut = nullptr;
};
