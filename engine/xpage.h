#pragma once

#include "engine/pagedocument.h"
#include "engine/pagehost.h"
#include "engine/pagetimer.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QScrollBar;
class TXLabel;

// The page control of both programs: it shows a page file (XFile, relative to XPath), paints it from
// a back buffer, and tells its host what happens on the page through its events. The page itself
// (loading, markup, runs, variables, conditions, history) is its PageDocument; the control adds
// input handling, the scroll bar and the widgets tags put on it.
class TXPage : public QWidget, private qor::PageHost, private qor::PageWidgetFactory, private ExerciseScreen
{
    Q_OBJECT

public:
    explicit TXPage(QWidget *Parent = nullptr);
    ~TXPage() override;

    // --- properties ------------------------------------------------------------------------------
    bool AutoJump = true;  // follow the BODY WAIT target when its timer fires
    QString Sonderzeichen; // kept for the host; the page does not read it
    QStringList &Bedingung() { return m_page.Bedingung; }
    bool HTMLChild() const { return m_page.HTMLChild; }
    void SetHTMLChild(bool Value);
    int ColorBGR() const { return m_page.ColorBGR; }
    void SetColorBGR(int Value);
    int ColorTXT() const { return m_page.ColorTXT; }
    void SetColorTXT(int Value) { m_page.ColorTXT = Value; }
    QString XPath() const { return m_page.XPath; }
    void SetXPath(const QString &Value) { m_page.SetXPath(Value); }
    QString XFile() const { return m_page.XFile; }
    // Loads and shows the page; a page that cannot be shown is reported and the shown one stays.
    void SetXFile(const QString &Value);
    const QImage &Buffer() const { return m_buffer; }
    // The number of items of the loaded exercise set; 0 without one.
    int Aufgaben() const { return m_page.CurrentSet.Count(); }
    TXAliasList &Variables() { return m_page.Variables; }
    PageDocument &Page() { return m_page; }
    const PageDocument &Page() const { return m_page; }

    // --- events (each passes the page first) -----------------------------------------------------
    std::function<void(TXPage *Sender, const QString &Anker)> OnAnkerChange;
    std::function<void(TXPage *Sender, QString &Code)> OnMoveCommand;
    std::function<void(TXPage *Sender, const QString &Text)> OnHintChange;
    std::function<void(TXPage *Sender, const QString &Title)> OnTitleChange;
    std::function<void(TXPage *Sender)> OnFileChange;
    std::function<void(TXPage *Sender, const QString &BadLink)> OnBadLink;
    std::function<void(TXPage *Sender, bool &DoReact)> OnSolved;
    std::function<void(TXPage *Sender, const QString &Command)> OnCommand;
    std::function<void(TXPage *Sender, const QString &Text)> OnDrag;
    std::function<void(TXPage *Sender, QString &Code)> OnSpecialCode;
    std::function<void(TXPage *Sender, const QString &Code, QImage &Bmp)> OnPictureRequest;
    std::function<void(TXPage *Sender, QRect &Rechteck, const QString &Text)> OnRightClick;
    // The host's own handlers of the control's events; each runs before the page acts. Key is a Qt
    // key code (the host may change it), X and Y are client coordinates.
    std::function<void(TXPage *Sender)> OnClick;
    std::function<void(TXPage *Sender, int &Key, Qt::KeyboardModifiers Shift)> OnKeyDown;
    std::function<void(TXPage *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)>
        OnMouseDown;
    // Pops up on the right button, unless a word answers it or the link under the mouse has a
    // target for the right button. Not owned.
    QMenu *PopupMenu = nullptr;

    // --- host operations -------------------------------------------------------------------------
    QString GetVariable(const QString &Name) const { return m_page.GetVariable(Name); }
    void SetVariable(const QString &Name, const QString &Value) { m_page.SetVariable(Name, Value); }
    void SetAlias(const QString &Name, const QString &Value) { m_page.SetAlias(Name, Value); }
    bool IsCondition(const QString &Name) const { return m_page.IsCondition(Name); }
    void SetCondition(const QString &Name, bool On) { m_page.SetCondition(Name, On); }
    void EnableInput() { m_inputEnabled = true; }
    bool InputEnabled() const { return m_inputEnabled; }
    // Shows markup given as a string.
    void ShowText(const QString &Text);
    // A host that draws over the page (a game) draws into the back buffer, in page coordinates, and
    // copies rectangles of it to the screen.
    QImage &Canvas()
    {
        EnsureBuffer(width(), height());
        return m_buffer;
    }
    void ShowCanvasRect(const QRect &Rect) { ShowRect(Rect); }
    void PushHistory(const QString &Entry = {}) { m_page.PushHistory(Entry); }
    QString FindBadLink() const { return m_page.FindBadLink(); }
    QString ResolvePath(const QString &Target) const { return m_page.ResolvePath(Target); }

    // --- page steps ------------------------------------------------------------------------------
    // Everything the page created goes, a pending auto-jump too.
    void ClearPage()
    {
        m_page.ClearPage();
        m_autoJumpTimer.Stop();
    }
    // After a page is built: events, scroll to the top, render, hover again, input on.
    void AfterLoad();
    // Draws the page into the back buffer, runs its ONSHOW action, shows its widgets and repaints.
    void RenderPage();
    // A picture of the cache changed: it is drawn again where it was drawn last.
    void PictureChanged(int Index);
    // The label of "@" popup links, created on first use.
    TXLabel *PopupLabel();
    void SetScrollParams(int Position);
    int ScrollPosition() const { return m_scrollPosition; }
    QScrollBar *ScrollBar() const { return m_scrollBar; }

    // Which field of the page has a result; posted as window message 0x42A to the page itself.
    enum class ResultSource : int { InputField = 1, AnswerField = 2 };
    void PostResult(ResultSource Source);

    // --- links and commands (xpagelinks.cpp) ------------------------------------------------------
    // Follows a link target (from a link area, a key, the click or Enter link, a button, a timer):
    // Rect is the link area's rectangle in page coordinates, the client rectangle for keys and page
    // clicks. Failures of the host's check-box and answer handlers and of a set's file reach the
    // caller.
    void FollowLink(const QString &Target, const QRect &Rect);
    // A page button was clicked: its command is followed with its rectangle.
    void ButtonClick(QObject *Sender);
    // Chooses an item of the exercise set (Index when valid, else at random) and builds its page;
    // the caller renders it. A page that fails to build is reported and the page before comes back.
    void PickExercise(int Index);
    // Builds the page of the current item again.
    void ShowExercise();
    // The link of a link area shows its hover images; -1 takes the highlight away.
    void HighlightArea(int Index);
    int HighlightedArea() const { return m_highlighted; }

    // Tooltips of link hints: shown 500 ms after the pointer reaches a link, gone 2000 ms later.
    // Interval 0 stops the timer.
    void StartHintTimer(int Interval, bool Shown);
    void ShowHintNow();
    void CancelHint();
    QString PendingHint() const { return m_pendingHint; }
    // The tooltip window while one exists; null otherwise.
    QLabel *HintWindow() const { return m_hintWindow; }

    // The timers run on the project's clock: a test advances a virtual clock and polls them.
    PageTimer &HintTimer() { return m_hintTimer; }
    PageTimer &AutoJumpTimer() { return m_autoJumpTimer; }

    // --- exercises (xpage_exercises.cpp) ---------------------------------------------------------
    // The page's exercises: answer fields, drag blocks and holes, sentences, buttons, the INPUT field.
    ExerciseLists &Exercises() { return *m_page.OwnExercises; }
    // When every exercise of the page is done: the remaining blocks go, OnSolved, and the praise.
    void CheckSolved();
    bool AllExercisesDone() const { return m_page.OwnExercises->AllExercisesDone(); }
    // Solves every exercise of the shown page in front of the learner (the editor's preview); the
    // solved event's DoReact starts false, so the praise runs only when the handler asks for it.
    void SolveAll();
    // The praise (Positive) or pity animation over the page for Duration milliseconds.
    void ShowReaction(bool Positive, int Duration);
    // A program without the recorder (the editor) sets it false: its pages know no RECORDER.
    bool WithRecorder = true;

    static constexpr int kScrollBarWidth = 16;
    static constexpr int kHintDelay = 500; // from reaching a link to its tooltip
    static constexpr int kHintDuration = 2000;
    static constexpr int kHintMaxWidth = 120;
    static constexpr int kReactionDuration = 1500; // the praise after a multiple-choice answer

protected:
    bool event(QEvent *Event) override;
    void paintEvent(QPaintEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void leaveEvent(QEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;

private:
    // ExerciseScreen (xpage_exercises.cpp)
    QImage &BackBuffer() override { return m_buffer; }
    void ShowRect(const QRect &Rect) override;
    bool ProcessMessages() override;
    void TakeFocus() override;
    bool IsShown() const override { return isVisible(); }
    QSize ClientSize() const override { return size(); }
    void ShowFrame(const QImage *Frame) override;
    void RunAfterLoad() override { AfterLoad(); }
    void PostFieldResult(bool InputField) override;
    bool Drag(const QString &Text) override;
    bool Solved(bool &DoReact) override;
    // The dragged item and the praise's frame over the back buffer, in the paint event.
    void PaintExercises(QPainter &Painter);
    const QImage *m_reactionFrame = nullptr; // while the praise runs

    // PageHost
    bool hasSpecialCode() const override { return bool(OnSpecialCode); }
    void specialCode(QString &code) override { OnSpecialCode(this, code); }
    bool hasPictureRequest() const override { return bool(OnPictureRequest); }
    void pictureRequest(const QString &code, QImage &picture) override
    {
        OnPictureRequest(this, code, picture);
    }
    qor::PageWidgetFactory &widgets() override { return *this; }
    void setParentColor(int color) override;
    // PageWidgetFactory
    std::unique_ptr<qor::PageWidget> create(qor::PageWidgetKind kind) override;

    // Reads and shows a page file; KeepPlace leaves XPath, XFile and the history alone.
    void ShowPageFile(const QString &File, bool KeepPlace);
    // Builds the page from markup; answers the error's message, empty when the page was built.
    QString BuildShownPage(const QString &Name, const QString &Text);
    // Runs a build of the page; answers the error's message, empty when nothing failed.
    static QString GuardBuild(const std::function<void()> &Build);
    // After a failed build: the message, and the page shown before is built again.
    void ReportAndRestore(const QString &Name, const QString &Failure);
    void HandlePageResult(qintptr Source, qintptr Generation);
    void RaiseCommand(const QString &Command);
    void FindParentPage();
    void EnsureBuffer(int Width, int Height);
    // The page's coordinates and the scroll bar follow the control's size, shown or not.
    void SyncSize();

    // xpagelinks.cpp: the steps of FollowLink from the popup text on (a command's rest goes there).
    void FollowFromPopup(QString Target, const QRect &Rect);
    void FollowCommand(const QString &Target, const QRect &Rect);
    void FollowExerciseSet(const QString &Target);
    // Loads an exercise-set file named by a link and builds an item of it.
    void ShowSetFile(const QString &Name);
    // The item's page is what a failed build later comes back to.
    void NoteExerciseShown(const QString &Name);
    void FollowByExtension(const QString &Target);
    void AnswerMultipleChoice(const QString &Answer);
    // Input from the learner reaches FollowLink here: what fails is shown, never thrown into Qt.
    void FollowInput(const QString &Target, const QRect &Rect);
    // The handlers of the control's events (the Qt overrides run them after the inherited ones).
    void KeyDown(int Key);
    void KeyPress(QChar Key);
    void Click();
    // True when the press was used (it does not go on to the parent).
    bool MouseDown(Qt::MouseButton Button, const QPoint &Point);
    void MouseUp(Qt::MouseButton Button, const QPoint &Point);
    void MouseMove(Qt::MouseButtons Buttons, const QPoint &Point);
    void MouseLeave();
    // Hover: cursor, highlight, anchor and hint events, hover sound, tooltip.
    void Hover(const QPoint &Point);
    // A page build starts its auto-jump timer (BODY WAIT); it follows its target when it fires.
    void StartAutoJump();
    void AutoJumpFired();
    void ResetHover();
    bool MouseBlocked() const;

    PageDocument m_page;
    QImage m_buffer;
    QScrollBar *m_scrollBar = nullptr;
    int m_scrollPosition = 0;
    bool m_inputEnabled = true;
    QPoint m_lastMouse{-1, -1};
    QString m_shownName; // the page shown last and its markup, to come back to after a failed build
    QString m_shownText;
    TXLabel *m_popup = nullptr; // a child widget

    // Hover state.
    int m_highlighted = -1; // the link area whose link is highlighted
    QString m_lastTarget;   // the last target and hint seen under the mouse
    QString m_lastHint;
    QPoint m_rightPoint; // where the right button went down last
    // Tooltip.
    QString m_pendingHint;
    QPoint m_hintPosition; // screen
    bool m_hintShown = false;
    QLabel *m_hintWindow = nullptr; // owned (a child window)
    PageTimer m_hintTimer;
    // BODY WAIT.
    PageTimer m_autoJumpTimer;
    QString m_autoJumpTarget;
    quint32 m_autoJumpGeneration = 0; // the page build the timer belongs to
    // The exercise set's file, and the page build that showed an item of it last.
    QString m_setName;
    quint32 m_exerciseGeneration = 0;
};
