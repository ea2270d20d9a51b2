#pragma once

#include "engine/exerciselists.h"
#include "engine/xrichedit.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class TXRecorder;

// The widgets a page's factory makes for its tags: the typed-answer field, the INPUT field and the
// recorder. Each is a thin view: the logic lives in TXRichEdit, ExerciseLists and TXRecorder. The
// page holds them as qor::PageWidget wrappers, which free a widget with its page, or after the event
// that cleared the page when that was the widget's own key (engine/widgetdisposal.h).

// Shows a TXRichEdit: its text with the red characters, the caret and the selection; gives it the
// keys, the pasted text and the clicks.
class RichEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RichEditWidget(QWidget *Parent);
    void SetEdit(const std::weak_ptr<TXRichEdit> &Edit);
    std::shared_ptr<TXRichEdit> Edit() const { return m_edit.lock(); }
    // The field changed: the tooltip follows its hint, and it is drawn again.
    void Refresh();
    // The height its font and border need.
    int NeededHeight() const;
    // The character position nearest to a point of the widget.
    int PositionAt(const QPoint &Point) const;

protected:
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void inputMethodEvent(QInputMethodEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    // Where the text starts: inside the border and the margin, centred when the field says so.
    QPoint TextOrigin(const TXRichEdit &Edit) const;
    std::weak_ptr<TXRichEdit> m_edit;
};

// The verdict on an answer, beside its field: a gap is as narrow as its word, so the verdict has a
// label of its own, as wide as its text and in a size a learner reads.
class VerdictWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMinPixels = 13;
    static constexpr int kMaxPixels = 18;

    explicit VerdictWidget(QWidget *Parent);
    // Shows the text under the field's rectangle (above it where the page ends below), kept inside
    // the parent; an empty text hides it.
    void ShowFor(const QString &Text, bool NearMiss, const QFont &FieldFont, const QRect &Field);
    QString Text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    QString m_text;
    bool m_nearMiss = false;
};

class RichEditPageWidget : public RichEditView
{
public:
    explicit RichEditPageWidget(RichEditWidget *Widget);
    ~RichEditPageWidget() override;

    void Attach(const std::shared_ptr<TXRichEdit> &Edit) override;
    void Invalidate() override;
    void place(const QRect &rect) override;
    void setShown(bool shown) override;
    bool isShown() const override;
    bool takeFocus() override;
    RichEditWidget *Widget() const { return m_widget; }

private:
    // The widget where the page put it, high enough for its font.
    void fit();
    // The verdict follows the field: shown with it while the field has one.
    void showVerdict();
    QPointer<RichEditWidget> m_widget;
    QPointer<VerdictWidget> m_verdict;
    QRect m_rect;
};

// The INPUT field: a single-line edit that reports every change and Enter, and cycles accents with F1.
class InputFieldWidget : public QLineEdit
{
    Q_OBJECT

public:
    explicit InputFieldWidget(QWidget *Parent);
    void Setup(const InputSettings &Settings);

    std::function<void(const QString &Text)> OnChanged;
    std::function<void(const QString &Text)> OnReturn;

protected:
    bool event(QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;

private:
    InputSettings::Case m_case = InputSettings::AsTyped;
};

class InputPageWidget : public InputFieldView
{
public:
    explicit InputPageWidget(InputFieldWidget *Widget);
    ~InputPageWidget() override;

    void Setup(const InputSettings &Settings) override;
    void place(const QRect &rect) override;
    void setShown(bool shown) override;
    bool isShown() const override;
    bool takeFocus() override;
    InputFieldWidget *Widget() const { return m_widget; }

private:
    QPointer<InputFieldWidget> m_widget;
};

// The recorder: it draws itself into the page's back buffer and has no window.
class RecorderPageWidget : public RecorderView
{
public:
    explicit RecorderPageWidget(std::unique_ptr<TXRecorder> Recorder);
    ~RecorderPageWidget() override;

    TXRecorder *Recorder() override { return m_recorder.get(); }
    void place(const QRect &) override {}
    void setShown(bool shown) override;
    bool isShown() const override;
    bool takeFocus() override { return false; }

private:
    std::unique_ptr<TXRecorder> m_recorder;
};
