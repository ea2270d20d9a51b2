// The page control's links and commands: FollowLink and what leads to it (keys, the Enter and click
// links, buttons, the mouse over link areas, the auto-jump timer), the hover with its highlight,
// anchor and hint events, sounds and tooltips, and the picks of the exercise set.
#include "engine/xpage.h"

#include "engine/baseservices.h"
#include "engine/colorbutton.h"
#include "engine/mcicommand.h"
#include "engine/pageexercises.h"
#include "engine/parser.h"
#include "engine/xlabel.h"
#include "engine/xrecorder.h"
#include "platform/errors.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/shellopen.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>

namespace {

const QString kSection = QStringLiteral("§");
const QString kDegree = QStringLiteral("°");

// The system's screen cursor: one cursor over the whole program while it is set.
void setScreenCursor(Qt::CursorShape shape)
{
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
}

void restoreScreenCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool screenCursorHidden()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

// The extension as links read it: from the last "." of the whole target on, in exact case.
QString linkExtension(const QString &Target)
{
    const qsizetype dot = Target.lastIndexOf(u'.');
    return dot < 0 ? QString() : Target.mid(dot);
}

bool isOneOf(const QString &Text, std::initializer_list<const char *> Values)
{
    return std::any_of(Values.begin(), Values.end(), [&](const char *v) { return Text == QLatin1String(v); });
}

// Popups, check boxes, going back and the exercise links move no anchor.
bool isAnchor(const QString &Target)
{
    return !Target.startsWith(u'@') && !isOneOf(Target, {"+", "%", "-", "ex"}) &&
           !Target.startsWith(QLatin1String("EX"));
}

// The text of a hint people see: a hover sound's file name after "°" is not part of it.
QString hintText(const QString &Hint)
{
    const qsizetype degree = Hint.indexOf(kDegree);
    return degree < 0 ? Hint : Hint.left(degree);
}

// The link area under a point of the page: its target and hint, its rectangle and its index when it
// has hover images (-1 otherwise). False when no area holds the point.
bool linkAt(const tNamed_rectangle_list &Links, const QPoint &Point, QString &Target, QString &Hint,
            QRect &Rect, int &Index)
{
    const bool found = std::any_of(Links.Areas.begin(), Links.Areas.end(),
                                   [&](const tNamedArea &a) { return a.Contains(Point.x(), Point.y()); });
    Target.clear();
    Hint.clear();
    Rect = QRect();
    Index = Links.Find(Point.x(), Point.y(), Hint, Target, Rect);
    return found;
}

} // namespace

// --- FollowLink ---------------------------------------------------------------------------------

void TXPage::FollowLink(const QString &Target, const QRect &Rect)
{
    QString target = Target;
    if (target.isEmpty())
        return;

    // Check box: "+" and its name. "+" alone continues an exercise set (below).
    if (target.startsWith(u'+') && target != QLatin1String("+")) {
        const QString name = target.mid(1);
        bool checked = false;
        if (m_page.CheckBoxes) {
            m_page.CheckBoxes->Canvas = &m_buffer;
            checked = m_page.CheckBoxes->Toggle(name);
            const int box = m_page.CheckBoxes->IndexOfName(name);
            if (box >= 0) {
                const TCheckBox &b = (*m_page.CheckBoxes)[box];
                update(QRect(b.X, b.Y - m_scrollPosition, b.Width, b.Height));
            }
        }
        m_page.SetCondition(name, checked);
        if (OnCommand)
            OnCommand(this, (checked ? u'+' : u'-') + name);
        return;
    }

    // Word information: the host of the page (a child page's parent) looks the word up.
    if (target.startsWith(u'?') && target != QLatin1String("?")) {
        TXPage *receiver = HTMLChild() ? dynamic_cast<TXPage *>(parentWidget()) : this;
        if (receiver && receiver->OnRightClick) {
            QRect none(0, 0, 0, 0);
            receiver->OnRightClick(this, none, target.mid(1));
            return;
        }
    }

    if (target.startsWith(u'#') && m_page.Aliases) {
        target = m_page.Aliases->Value(target);
        if (target.isEmpty())
            return;
    }

    if (target.left(7) == QLatin1String("http://")) {
        if (!qor::shell().open(target))
            ShowMessageBox(QStringLiteral("Internet-Verbindung konnte nicht geöffnet werden!"),
                           qor::MB_ICONINFORMATION);
        return;
    }

    if (target.startsWith(kSection)) {
        FollowCommand(target, Rect);
        return;
    }
    FollowFromPopup(target, Rect);
}

void TXPage::FollowCommand(const QString &Target, const QRect &Rect)
{
    QString command;
    QString rest;
    if (Target.size() > 1 && Target[1] == u'[') {
        const qsizetype close = Target.indexOf(u']', 2);
        command = close < 0 ? Target.mid(2) : Target.mid(2, close - 2);
        if (close >= 0)
            rest = Target.mid(close + 1);
    } else {
        command = Target.mid(1);
        // The page's recorder answers its own two words; without one they go to the host.
        if (TXRecorder *recorder = m_page.Recorder) {
            if (command == QLatin1String("rec")) {
                if (recorder->State() == TBaseRec::Recording)
                    recorder->Stop();
                else
                    recorder->StartRecording();
                return;
            }
            if (command == QLatin1String("play")) {
                if (recorder->State() == TBaseRec::Playing)
                    recorder->Stop();
                else
                    recorder->StartPlaying();
                return;
            }
        }
    }
    if (command.startsWith(QLatin1String("mchx"))) {
        AnswerMultipleChoice(command.mid(4));
        return;
    }

    // A host command may take long and pump messages: the mouse stays out meanwhile.
    QPointer<TXPage> self(this);
    m_inputEnabled = false;
    setScreenCursor(Qt::WaitCursor);
    RaiseCommand(command);
    if (!self)
        return;
    m_inputEnabled = true;
    if (!screenCursorHidden())
        restoreScreenCursor();
    if (!rest.isEmpty())
        FollowFromPopup(rest, Rect);
}

void TXPage::AnswerMultipleChoice(const QString &Answer)
{
    QPointer<TXPage> self(this);
    if (!m_page.MultipleReaction.isEmpty()) {
        if (OnCommand)
            OnCommand(this, m_page.MultipleReaction + Answer);
        if (self)
            m_page.MultipleChoices.clear();
        return;
    }
    // A question of an exercise set shows its solution: its item is built again. A question on any
    // other page has no item to build: it stays as it is, and no later question inherits the flag.
    const bool itemShown = m_page.Generation == m_exerciseGeneration && m_page.CurrentSet.Count() > 0;
    if (itemShown) {
        m_page.MultipleAnswerShown = true;
        ShowExercise();
    }
    m_page.MultipleChoices.clear();
    if (m_page.Exercises)
        m_page.Exercises->ShowReaction(Answer.startsWith(u'+'), kReactionDuration);
    if (self)
        AfterLoad();
}

void TXPage::FollowFromPopup(QString Target, const QRect &Rect)
{
    if (Target.startsWith(u'@')) {
        // The same popup link again closes its popup; a third time opens it again.
        const QString text = Target.mid(1);
        TXLabel *label = PopupLabel();
        if (!label->isHidden())
            label->hide();
        if (label->Caption() != text) {
            setFocus();
            label->ShowAt(Rect.translated(0, -m_scrollPosition), text);
        } else {
            label->SetCaption(QStringLiteral("xxxxxx xxxxxx xxxxxx xxxxxx"));
        }
        return;
    }
    if (UpperCase(Target) == QLatin1String("EX")) {
        PickExercise(-1);
        SetScrollParams(0);
        RenderPage();
        return;
    }
    if (Target == QLatin1String("END")) {
        qor::terminateApplication();
        return;
    }
    if (Target == QLatin1String("-")) {
        QStringList &history = m_page.History;
        if (history.isEmpty())
            return;
        history.removeLast(); // the page shown
        if (!history.isEmpty())
            SetXFile(history.last());
        return;
    }
    if (Target == QLatin1String("+") && !m_page.CurrentSet.Continuation.isEmpty()) {
        SetXFile(m_page.CurrentSet.Continuation);
        return;
    }
    if (UpperCase(Target.left(2)) == QLatin1String("EX")) {
        FollowExerciseSet(Target);
        return;
    }
    FollowByExtension(Target);
}

void TXPage::FollowExerciseSet(const QString &Target)
{
    const ExerciseLink link = ParseExerciseLink(Target);
    if (!link.HasEx)
        ShowMessageBox(QStringLiteral("EX nicht gefunden"), qor::MB_ICONINFORMATION);
    if (link.File.isEmpty())
        ShowMessageBox(QStringLiteral("FILE= nicht gefunden"), qor::MB_ICONINFORMATION);
    ExerciseSet &set = m_page.CurrentSet;
    set.PicksLeft = link.Picks;
    QString next = link.Continuation;
    if (next.startsWith(u'#') && m_page.Aliases)
        next = m_page.Aliases->Value(next);
    set.Continuation = next;
    m_page.PushHistory();
    if (qor::path::extensionOf(link.File) != QLatin1String(".qor"))
        return;
    set.Recent.clear();
    ShowSetFile(link.File);
    SetScrollParams(0);
    RenderPage();
}

void TXPage::FollowByExtension(const QString &Target)
{
    const QString extension = linkExtension(Target);
    if (isOneOf(extension, {".htx", ".hqor", ".html", ".qor"})) {
        SetXFile(Target);
        return;
    }
    if (isOneOf(extension, {".wav", ".mp3"})) {
        // The sound plays on while the learner goes on; the next sound link or page closes it.
        const QString path = m_page.ResolvePath(Target);
        if (path.isEmpty() || !qor::path::fileExists(path))
            return;
        PageMciCommand(QStringLiteral("close welle"), true);
        const QString reply = PageMciCommand(QStringLiteral("open \"%1\" alias welle").arg(path), false);
        if (!reply.startsWith(QLatin1String("Error")))
            PageMciCommand(QStringLiteral("play welle from 0"), false);
        return;
    }
    if (isOneOf(extension, {".pdf", ".exe"})) {
        const QString path = m_page.ResolvePath(Target);
        if (!qor::path::fileExists(path)) {
            ShowMessageBox(qor::path::display(path) + QStringLiteral(" konnte nicht gefunden werden!"),
                           qor::MB_ICONSTOP);
            return;
        }
        if (!qor::shell().open(path))
            ShowMessageBox(qor::path::display(path) + QStringLiteral(" konnte nicht geöffnet werden!"),
                           qor::MB_ICONINFORMATION);
    }
}

void TXPage::FollowInput(const QString &Target, const QRect &Rect)
{
    try {
        FollowLink(Target, Rect);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONEXCLAMATION);
    }
}

void TXPage::ButtonClick(QObject *Sender)
{
    auto *button = dynamic_cast<tXColorButton *>(Sender);
    if (!button || button->parentWidget() != this)
        return;
    // Buttons scroll with the page, so their geometry is in client coordinates; links take the page's.
    FollowInput(button->Befehl, button->geometry().translated(0, m_scrollPosition));
}

// --- exercise sets ------------------------------------------------------------------------------

void TXPage::ShowSetFile(const QString &Name)
{
    QString text;
    try {
        text = m_page.ReadPageFile(Name);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
        return;
    }
    bool shown = false;
    const QString failure = GuardBuild([&] { shown = m_page.ShowExerciseSet(text); });
    if (!failure.isEmpty())
        ReportAndRestore(Name, failure);
    else if (shown)
        NoteExerciseShown(Name);
}

void TXPage::PickExercise(int Index)
{
    bool shown = false;
    const QString failure = GuardBuild([&] { shown = m_page.PickExercise(Index); });
    if (!failure.isEmpty())
        ReportAndRestore(m_setName, failure);
    else if (shown)
        NoteExerciseShown(m_setName);
}

void TXPage::ShowExercise()
{
    const QString failure = GuardBuild([&] { m_page.ShowExercise(); });
    if (!failure.isEmpty())
        ReportAndRestore(m_setName, failure);
    else
        NoteExerciseShown(m_setName);
}

void TXPage::NoteExerciseShown(const QString &Name)
{
    m_setName = Name;
    m_shownName = Name;
    m_shownText = m_page.CurrentSet.PageText();
    m_exerciseGeneration = m_page.Generation;
}

// --- keys and the mouse -------------------------------------------------------------------------

void TXPage::keyPressEvent(QKeyEvent *Event)
{
    QPointer<TXPage> self(this);
    Event->accept(); // the page's keys are the page's: arrows and tabs too
    int key = Event->key();
    if (OnKeyDown)
        OnKeyDown(this, key, Event->modifiers());
    if (!self)
        return;
    KeyDown(key);
    if (!self)
        return;
    const QString text = Event->text();
    const QChar typed = Event->key() == Qt::Key_Escape ? QChar(27) : (text.isEmpty() ? QChar() : text[0]);
    if (!typed.isNull())
        KeyPress(typed);
}

void TXPage::KeyDown(int Key)
{
    if ((Key != Qt::Key_Return && Key != Qt::Key_Enter) || m_page.ReturnTarget.isEmpty())
        return;
    // The Enter link fires once per page.
    const QString target = m_page.ReturnTarget;
    m_page.ReturnTarget.clear();
    FollowInput(target, rect());
}

void TXPage::KeyPress(QChar Key)
{
    if (!m_page.Keys)
        return;
    // The whole link string stored for the key is followed, a hint included: the multiple-choice
    // answers rely on it ("+@3").
    const QString target = m_page.Keys->Value(QString(Key));
    if (!target.isEmpty())
        FollowInput(target, rect());
}

void TXPage::mousePressEvent(QMouseEvent *Event)
{
    QPointer<TXPage> self(this);
    QWidget::mousePressEvent(Event);
    const QPoint point = Event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), Event->modifiers(), point.x(), point.y());
    if (!self || MouseBlocked())
        return;
    if (MouseDown(Event->button(), point))
        Event->accept();
}

void TXPage::mouseReleaseEvent(QMouseEvent *Event)
{
    QPointer<TXPage> self(this);
    QWidget::mouseReleaseEvent(Event);
    const QPoint point = Event->position().toPoint();
    // The platform's click comes before the release is handled: a page click link fires first.
    if (Event->button() == Qt::LeftButton && rect().contains(point) && !MouseBlocked()) {
        Click();
        if (!self)
            return;
    }
    if (!m_inputEnabled || MouseBlocked())
        return;
    MouseUp(Event->button(), point);
}

void TXPage::mouseMoveEvent(QMouseEvent *Event)
{
    QWidget::mouseMoveEvent(Event);
    MouseMove(Event->buttons(), Event->position().toPoint());
}

void TXPage::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    MouseLeave();
}

void TXPage::Click()
{
    QPointer<TXPage> self(this);
    if (OnClick)
        OnClick(this);
    if (!self)
        return;
    // The click link stays set: it fires on every click.
    if (!m_page.ClickTarget.isEmpty())
        FollowInput(m_page.ClickTarget, rect());
}

bool TXPage::MouseDown(Qt::MouseButton Button, const QPoint &Point)
{
    const QPoint pagePoint = Point + QPoint(0, m_scrollPosition);
    QString target;
    QString hint;
    QRect area;
    int index = -1;
    if (Button == Qt::RightButton) {
        m_rightPoint = Point;
        // Words lie in page coordinates, like the link areas: looked up by the client point they
        // would be missed on a page scrolled down. The host gets the word's place on the screen.
        const QString word = m_page.Words.FindWord(pagePoint.x(), pagePoint.y());
        if (!word.isEmpty() && OnRightClick) {
            QRect place = m_page.Words.LastHit.translated(0, -m_scrollPosition);
            OnRightClick(this, place, word);
            return true;
        }
        linkAt(m_page.Links, pagePoint, target, hint, area, index);
        if (!target.contains(kDegree) && PopupMenu) {
            PopupMenu->popup(mapToGlobal(Point));
            return true;
        }
        return false;
    }
    if (Button != Qt::LeftButton)
        return false;
    if (linkAt(m_page.Links, pagePoint, target, hint, area, index)) {
        if (target.isEmpty() && !hint.isEmpty()) {
            FollowInput(u'@' + hint, area);
            return true;
        }
        return !target.isEmpty(); // the link fires on release
    }
    if (m_popup && !m_popup->isHidden())
        m_popup->HidePopup();
    if (HTMLChild()) {
        hide();
        return true;
    }
    if (!m_page.Exercises)
        return false;
    m_page.Exercises->PickUp(pagePoint);
    return m_page.Exercises->Dragging();
}

void TXPage::MouseUp(Qt::MouseButton Button, const QPoint &Point)
{
    const QPoint pagePoint = Point + QPoint(0, m_scrollPosition);
    if (m_page.Exercises && m_page.Exercises->Dragging()) {
        m_page.Exercises->Drop(pagePoint);
        return;
    }
    QString target;
    QString hint;
    QRect area;
    int index = -1;
    if (!linkAt(m_page.Links, pagePoint, target, hint, area, index))
        return;
    if (target.startsWith(u'#') && m_page.Aliases) {
        target = m_page.Aliases->Value(target);
        const qsizetype at = target.indexOf(u'@');
        if (at >= 0)
            target.truncate(at);
    }
    if (target.isEmpty())
        return;
    // "left°right": one target per button.
    QString left;
    QString right;
    SplitAt(target, kDegree, left, right);
    const bool twoTargets = target.contains(kDegree);
    const QString chosen = Button == Qt::LeftButton ? left : (twoTargets ? right : QString());
    if (!chosen.isEmpty())
        FollowInput(chosen, area);
}

void TXPage::MouseMove(Qt::MouseButtons Buttons, const QPoint &Point)
{
    if (MouseBlocked())
        return;
    m_lastMouse = Point; // a page that loads hovers here again
    if ((Buttons & Qt::LeftButton) && m_page.Exercises && m_page.Exercises->Dragging()) {
        m_page.Exercises->DragMotion(Point + QPoint(0, m_scrollPosition));
        return;
    }
    Hover(Point);
}

void TXPage::MouseLeave()
{
    HighlightArea(-1);
    m_lastMouse = QPoint(-1, -1);
}

bool TXPage::MouseBlocked() const
{
    return m_page.Exercises && m_page.Exercises->Animating();
}

// --- hover ----------------------------------------------------------------------------------------

void TXPage::Hover(const QPoint &Point)
{
    QPointer<TXPage> self(this);
    const QPoint pagePoint = Point + QPoint(0, m_scrollPosition);
    QString target;
    QString hint;
    QRect area;
    int index = -1;
    linkAt(m_page.Links, pagePoint, target, hint, area, index);

    if (m_page.Exercises && m_page.Exercises->OverDragItem(pagePoint)) {
        setCursor(Qt::OpenHandCursor);
    } else if (!target.isEmpty()) {
        if (target.startsWith(u'#') && m_page.Aliases)
            SplitAt(m_page.Aliases->Value(target), QStringLiteral("@"), target, hint);
        if (target.startsWith(kSection) && OnMoveCommand) {
            OnMoveCommand(this, target);
            if (!self)
                return;
        }
        if (target == QLatin1String("%"))
            unsetCursor();
        else
            setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }

    if (index != m_highlighted && (index == -1 || (!target.isEmpty() && target != QLatin1String("%"))))
        HighlightArea(index);

    if (parentWidget())
        m_hintPosition = mapToGlobal(Point) + QPoint(12, 16);

    if (target == m_lastTarget && hint == m_lastHint)
        return;
    const bool anchorDue = OnAnkerChange && isAnchor(target);
    if (anchorDue) {
        // An empty target tells that the pointer left every anchor.
        OnAnkerChange(this, target);
        if (!self)
            return;
        if (!target.isEmpty() && !hint.isEmpty()) {
            const qsizetype degree = hint.indexOf(kDegree);
            if (degree >= 0) {
                const QString sound = m_page.XPath + hint.mid(degree + 1);
                if (qor::path::extensionOf(sound) == QLatin1String(".wav") && qor::path::fileExists(sound))
                    PlaySoundA(sound, SND_FILENAME | SND_NODEFAULT);
            }
        } else {
            qor::processPendingMessages();
            if (!self)
                return;
        }
    }
    const bool destArea = qint64(m_page.DestArea.right()) + 1 != 0;
    if (OnHintChange && destArea && hint != m_page.LastHint && !hint.startsWith(kDegree)) {
        m_page.LastHint = hint;
        OnHintChange(this, hintText(hint));
        if (!self)
            return;
    } else if (!hint.isEmpty() && !hint.startsWith(kDegree)) {
        m_pendingHint = hintText(hint);
        CancelHint();
        if (!target.isEmpty())
            StartHintTimer(kHintDelay, false);
    } else {
        CancelHint();
    }
    m_lastTarget = target;
    m_lastHint = hint;
}

void TXPage::HighlightArea(int Index)
{
    m_highlighted = Index;
    const int before = m_page.Links.HighlightStart;
    // The hover images go into the back buffer (the normal ones back when the link is left), so the
    // paint event shows them.
    m_page.Links.Highlight(Index, &m_buffer, 0);
    if (m_page.Links.HighlightStart != before || Index == -1)
        update();
}

void TXPage::ResetHover()
{
    m_highlighted = -1;
    m_page.Links.HighlightStart = -1;
    m_page.Links.HighlightEnd = -1;
    m_lastTarget.clear();
    m_lastHint.clear();
    CancelHint();
}

// --- tooltip --------------------------------------------------------------------------------------

void TXPage::StartHintTimer(int Interval, bool Shown)
{
    m_hintTimer.Start(Interval);
    m_hintShown = Shown;
}

void TXPage::ShowHintNow()
{
    m_hintTimer.Stop();
    if (m_hintShown) {
        CancelHint();
        m_hintShown = false;
        return;
    }
    if (!m_hintWindow) {
        m_hintWindow = new QLabel(this, Qt::ToolTip);
        m_hintWindow->setWordWrap(true);
        m_hintWindow->setMargin(2);
        m_hintWindow->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_hintWindow->setForegroundRole(QPalette::ToolTipText);
        m_hintWindow->setBackgroundRole(QPalette::ToolTipBase);
        m_hintWindow->setAutoFillBackground(true);
    }
    const QRect text = m_hintWindow->fontMetrics().boundingRect(QRect(0, 0, kHintMaxWidth, 0),
                                                                Qt::TextWordWrap, m_pendingHint);
    m_hintWindow->setText(m_pendingHint);
    m_hintWindow->resize(text.width() + 8, text.height() + 6);
    m_hintWindow->move(m_hintPosition);
    m_hintWindow->show();
    StartHintTimer(kHintDuration, true);
}

void TXPage::CancelHint()
{
    m_hintTimer.Stop();
    delete m_hintWindow;
    m_hintWindow = nullptr;
}

// --- auto-jump ------------------------------------------------------------------------------------

void TXPage::StartAutoJump()
{
    // Once per page build: drawing the same page again (after a drop) keeps the timer running.
    if (m_page.Generation == m_autoJumpGeneration)
        return;
    m_autoJumpGeneration = m_page.Generation;
    m_autoJumpTarget = m_page.WaitTarget;
    m_autoJumpTimer.Start(m_page.WaitInterval);
}

void TXPage::AutoJumpFired()
{
    // A page left before the timer fired does not jump.
    if (m_page.Generation != m_autoJumpGeneration)
        return;
    if (AutoJump)
        FollowInput(m_autoJumpTarget, rect());
}
