// The page control's side of the exercises: the widgets its tags ask for, the screen the exercises
// draw on (the back buffer with the dragged item and the praise's frame over it, shown in paint
// events only), their events, and the focus that goes to the first answer field.
#include "engine/baseservices.h"
#include "engine/colorbutton.h"
#include "engine/exerciselists.h"
#include "engine/pagewidgets.h"
#include "engine/xpage.h"
#include "engine/xrecorder.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/uiservices.h"

#include <QPainter>
#include <QPointer>

// Connects the page control to its exercises in both directions. Widgets built here send typed
// text to the exercise lists and button clicks to the link code, while the lists call back to
// repaint, pump messages, take focus or raise host events. Rectangles and positions from the
// exercises are in page coordinates, so the scroll position is subtracted before they reach the
// screen. Calls that can run foreign code return false once the page has been destroyed, and the
// caller must then stop using it.
std::unique_ptr<qor::PageWidget> TXPage::create(qor::PageWidgetKind kind)
{
    switch (kind) {
    case qor::PageWidgetKind::InputField: {
        auto *field = new InputFieldWidget(this);
        field->OnChanged = [this](const QString &Text) { m_page.OwnExercises->InputChanged(Text); };
        field->OnReturn = [this](const QString &Text) { m_page.OwnExercises->InputReturn(Text); };
        return std::make_unique<InputPageWidget>(field);
    }
    case qor::PageWidgetKind::AnswerField:
        return std::make_unique<RichEditPageWidget>(new RichEditWidget(this));
    case qor::PageWidgetKind::Button: {
        auto widget = std::make_unique<ColorButtonPageWidget>(this);
        // The handler holds the button weakly, so a click arriving after its destruction does
        // nothing.
        QPointer<tXColorButton> button = widget->Button();
        button->OnClick = [this, button](ColorButtonModel *) {
            if (button)
                ButtonClick(button);
        };
        return widget;
    }
    case qor::PageWidgetKind::Recorder: {
        // Without a recorder the result is null, just as for an unhandled kind, so callers must
        // check it.
        if (!WithRecorder)
            return nullptr;
        auto recorder = std::make_unique<TXRecorder>();
        recorder->SetCanvas(&m_buffer,
                            [this](const QRect &Rect) { update(Rect.translated(0, -ScrollPosition())); });
        return std::make_unique<RecorderPageWidget>(std::move(recorder));
    }
    }
    return nullptr;
}

void TXPage::CheckSolved()
{
    m_page.OwnExercises->CheckSolved();
}

void TXPage::SolveAll()
{
    m_page.OwnExercises->SolveAll();
}

void TXPage::ShowReaction(bool Positive, int Duration)
{
    m_page.OwnExercises->RunReaction(Positive, Duration);
}

// --- ExerciseScreen ------------------------------------------------------------------------------

void TXPage::ShowRect(const QRect &Rect)
{
    // repaint() paints before it returns, so a step of an animation shows without waiting for the
    // event loop. With a scroll position of 300, page y 500 is painted at y 200.
    if (isVisible())
        repaint(Rect.translated(0, -ScrollPosition()));
}

bool TXPage::ProcessMessages()
{
    // A handled message may delete the page, so the check uses a guarded local and touches no
    // member afterwards.
    QPointer<TXPage> self(this);
    qor::processPendingMessages();
    return !self.isNull();
}

void TXPage::TakeFocus()
{
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::OtherFocusReason);
}

void TXPage::ShowFrame(const QImage *Frame)
{
    // Only the pointer is kept: the image must stay alive until another frame or null replaces it.
    m_reactionFrame = Frame;
    if (isVisible())
        repaint();
}

void TXPage::PostFieldResult(bool InputField)
{
    PostResult(InputField ? ResultSource::InputField : ResultSource::AnswerField);
}

bool TXPage::Drag(const QString &Text)
{
    QPointer<TXPage> self(this);
    if (!OnDrag)
        return true;
    // Host handlers run inside mouse events: what fails is shown, never thrown into Qt.
    try {
        OnDrag(this, Text);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONEXCLAMATION);
    }
    return !self.isNull();
}

bool TXPage::Solved(bool &DoReact)
{
    QPointer<TXPage> self(this);
    if (!OnSolved)
        return true;
    // DoReact goes by reference, so the host can change it; with no handler the caller's value
    // stands.
    try {
        OnSolved(this, DoReact);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONEXCLAMATION);
    }
    return !self.isNull();
}

void TXPage::PaintExercises(QPainter &Painter)
{
    // The frame is drawn unscrolled from the top left corner, and a dragged item is left out
    // meanwhile.
    if (m_reactionFrame) {
        Painter.drawImage(0, 0, *m_reactionFrame);
        return;
    }
    const ExerciseLists &exercises = *m_page.OwnExercises;
    if (exercises.Dragging())
        Painter.drawImage(exercises.DragPosition() - QPoint(0, ScrollPosition()), exercises.DragPicture());
}

void TXPage::focusInEvent(QFocusEvent *Event)
{
    QWidget::focusInEvent(Event);
    // The learner types into the page's first answer field, not into the page.
    ExerciseLists &exercises = *m_page.OwnExercises;
    // Moving the focus during a drag is avoided, and a page without answer fields keeps it.
    if (exercises.Tipp.Count() > 0 && isVisible() && !exercises.Dragging())
        exercises.FocusFirstField();
}
