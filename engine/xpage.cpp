/*
 * Runs the page control's life cycle: loading, building, rendering, scrolling and posted results.
 * SetXFile resolves a name and hands it to ShowPageFile, which reads the file, has m_page build it
 * and, if the build fails with an error, builds the former page again. AfterLoad then scrolls to
 * the top, has RenderPage draw the page into m_buffer and turns mouse input back on. Painting
 * copies the part of m_buffer at m_scrollPosition, so anything drawn in page coordinates must be
 * shifted by that amount to reach the screen. Host events may destroy the control, which is why a
 * QPointer is checked after some calls.
 */
#include "engine/xpage.h"

#include "engine/baseservices.h"
#include "engine/font.h"
#include "engine/mcicommand.h"
#include "engine/pageexercises.h"
#include "engine/render.h"
#include "engine/xlabel.h"
#include "platform/messages.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <climits>

namespace {

bool isMouseEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

} // namespace

TXPage::TXPage(QWidget *Parent) : QWidget(Parent), m_page(this)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent); // everything comes from the back buffer
    setMouseTracking(true);                // links highlight under the pointer
    m_hintTimer.OnTimer = [this] { ShowHintNow(); };
    m_autoJumpTimer.OnTimer = [this] { AutoJumpFired(); };
    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->hide();
    connect(m_scrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (!m_scrollBar->isVisible())
            return;
        // Scrolling from 100 to 130 passes -30, which moves the widgets up with the text.
        const int old = m_scrollPosition;
        m_scrollPosition = value;
        update();
        // The page's widgets sit over its text and move with it.
        if (m_page.Exercises)
            m_page.Exercises->MoveWidgets(old - value);
    });
    // Places the scroll bar, so it can run only once the bar exists.
    SyncSize();
    FindParentPage();
    m_page.OwnExercises->Screen = this;
}

TXPage::~TXPage()
{
    // m_page is destroyed after this body, so its exercises must let go of the control first.
    m_page.OwnExercises->Screen = nullptr;
    SilentMci(QStringLiteral("close welle"));
}

void TXPage::SetHTMLChild(bool Value)
{
    m_page.HTMLChild = Value;
    FindParentPage();
}

void TXPage::FindParentPage()
{
    // A parent that is no page gives null, and this runs again when the widget is moved to another
    // parent.
    TXPage *parent = dynamic_cast<TXPage *>(parentWidget());
    m_page.ParentPage = parent ? &parent->m_page : nullptr;
}

void TXPage::SetColorBGR(int Value)
{
    if (Value == m_page.ColorBGR)
        return;
    m_page.ColorBGR = Value;
    m_buffer.fill(ColorFromBGR(Value));
    update();
}

void TXPage::SetXFile(const QString &Value)
{
    // Mouse events are swallowed from here on, so a click cannot act on a page that is half
    // replaced.
    m_inputEnabled = false;
    SyncSize();
    if (Value.isEmpty()) {
        m_page.XFile.clear();
        ClearPage();
        m_shownName.clear();
        m_shownText.clear();
        SetScrollParams(0);
        RenderPage();
        return;
    }
    QString target = m_page.ResolvePath(Value);
    // A "$" name goes on without a file check and keeps the current folder, file name and history.
    if (target.startsWith(u'$')) {
        ShowPageFile(target, true);
        return;
    }
    // A name with neither a drive nor a leading "\\" counts from the program folder: "kurs\a.htm"
    // gets it in front, "C:\a.htm" stays.
    if (target.size() >= 2 && !target.startsWith(QLatin1String("\\\\")) && target[1] != u':')
        target = PageDocument::ProgramFolder() + target;
    if (qor::path::fileExists(target)) {
        ShowPageFile(target, false);
        return;
    }
    QPointer<TXPage> self(this);
    qor::processPendingMessages();
    // A pending message may have destroyed the control; no member may be touched then.
    if (!self)
        return;
    m_inputEnabled = true;
    ShowMessageBox(QStringLiteral("Die Datei \"%1\" wurde nicht gefunden!").arg(qor::path::display(target)),
                   qor::MB_ICONSTOP);
}

void TXPage::ShowPageFile(const QString &File, bool KeepPlace)
{
    // Nothing of the shown page changes until the new one has been read.
    QString text;
    try {
        text = m_page.ReadPageFile(File);
    } catch (const qor::Error &e) {
        m_inputEnabled = true;
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
        return;
    }
    const QString oldPath = m_page.XPath;
    const QString oldFile = m_page.XFile;
    if (!KeepPlace) {
        // Set before the build, because the page's links and pictures resolve against this folder;
        // a failure below puts the old values back.
        m_page.XPath = qor::path::folderOf(File);
        m_page.XFile = qor::path::fileNameOf(File);
    }
    QString failure;
    bool shown = true;
    if (qor::path::extensionOf(File) == QLatin1String(".qor")) {
        // An exercise set opened as a page counts its picks from its file's number.
        m_page.CurrentSet.PicksLeft = -1;
        failure = GuardBuild([&] { shown = m_page.ShowExerciseSet(text); });
        if (failure.isEmpty() && shown)
            NoteExerciseShown(File);
    } else {
        failure = BuildShownPage(File, text);
    }
    if (!failure.isEmpty() || !shown) {
        // The page shown before is built again from its own folder: its links and pictures
        // resolve against it.
        m_page.XPath = oldPath;
        m_page.XFile = oldFile;
        if (failure.isEmpty()) {
            // A set that could not show an item said so and left the page alone.
            m_inputEnabled = true;
            return;
        }
        ReportAndRestore(File, failure);
        AfterLoad();
        return;
    }
    // Only a page that was built enters the history here, and a "$" page does not.
    if (!KeepPlace)
        m_page.PushHistory();
    AfterLoad();
}

QString TXPage::BuildShownPage(const QString &Name, const QString &Text)
{
    const QString failure = GuardBuild([&] { m_page.ShowPageText(Name, Text); });
    if (failure.isEmpty()) {
        // Replaced only after success, so a failed build leaves ReportAndRestore the markup of the
        // page before.
        m_shownName = Name;
        m_shownText = Text;
    }
    return failure;
}

QString TXPage::GuardBuild(const std::function<void()> &Build)
{
    // Build errors become text here; an exception outside these two kinds still reaches the
    // caller.
    try {
        Build();
        return {};
    } catch (const qor::Error &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
}

void TXPage::ReportAndRestore(const QString &Name, const QString &Failure)
{
    ShowMessageBox(QStringLiteral("Die Seite \"%1\" kann nicht angezeigt werden: %2")
                       .arg(qor::path::display(Name), Failure),
                   qor::MB_ICONEXCLAMATION);
    // The page shown before comes back; it was built once, so it builds again.
    try {
        if (m_shownText.isEmpty())
            ClearPage();
        else
            m_page.ShowPageText(m_shownName, m_shownText);
    } catch (const std::exception &) {
        // Even the former page failed: an empty page is better than a half-built one.
        ClearPage();
    }
}

void TXPage::ShowText(const QString &Text)
{
    SyncSize();
    QString text = Text;
    text.append(QChar(0));
    const QString name = QStringLiteral("(Text)");
    const QString failure = BuildShownPage(name, text);
    if (!failure.isEmpty())
        ReportAndRestore(name, failure);
    AfterLoad();
}

void TXPage::AfterLoad()
{
    QPointer<TXPage> self(this);
    if (OnFileChange)
        OnFileChange(this);
    // Comes before RenderPage, whose tile updates are shifted by the scroll position.
    SetScrollParams(0);
    RenderPage();
    // Override cursors stack, so a single restore might leave an older one showing.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (OnBadLink)
        OnBadLink(this, m_page.FindBadLink());
    // Input is still off here, so the move is not a message (it would be dropped) but the handler.
    if (m_lastMouse.x() >= 0 && m_lastMouse.y() >= 0)
        MouseMove(Qt::NoButton, m_lastMouse);
    // Clicks queued during the load are delivered now, while event() still drops them; turning
    // input on first would let them hit the new page.
    qor::processPendingMessages();
    if (self)
        m_inputEnabled = true;
}

void TXPage::RenderPage()
{
    QPointer<TXPage> self(this);
    if (OnTitleChange)
        OnTitleChange(this, m_page.Title);
    if (!self)
        return;
    if (m_popup)
        m_popup->HidePopup();
    ResetHover(); // the buffer is drawn anew: nothing is highlighted in it
    RenderRequest request;
    request.Width = width();
    request.ClientHeight = height();
    // Tiles come in page coordinates: one at 500 with the page scrolled by 300 is repainted at
    // 200.
    request.TileChanged = [this](const QRect &tile) { update(tile.translated(0, -m_scrollPosition)); };
    request.PictureChanged = [this](int Index) { PictureChanged(Index); };
    DrawPage(m_page, m_buffer, request);
    m_page.AnswerFieldHasFocus = false;
    StartAutoJump();
    // An ".mp3" action is followed as a link, which plays it; anything else is a command.
    const QString onShow = m_page.OnShowAction;
    if (!onShow.isEmpty()) {
        if (qor::path::extensionOf(onShow) != QLatin1String(".mp3"))
            RaiseCommand(onShow);
        else
            FollowInput(onShow, rect());
    }
    // The action may have closed the window that holds the page.
    if (!self)
        return;
    update();
    const bool parentVisible = !parentWidget() || parentWidget()->isVisible();
    if (m_page.Keys && isVisible() && parentVisible && focusPolicy() != Qt::NoFocus)
        setFocus();
    if (m_page.Exercises)
        m_page.Exercises->ShowWidgets(parentVisible);
}

void TXPage::PictureChanged(int Index)
{
    if (Index < 0 || Index >= m_page.Pictures.Count())
        return;
    const TXPicture &picture = m_page.Pictures[Index];
    // Buffer rows are page rows, so only the repaint below subtracts the scroll position.
    QPainter(&m_buffer).drawImage(picture.X, picture.Y, picture.Bitmap);
    update(QRect(QPoint(picture.X, picture.Y - m_scrollPosition), picture.Bitmap.size()));
}

TXLabel *TXPage::PopupLabel()
{
    // The label keeps the buffer's address, which stays valid when EnsureBuffer replaces the image
    // in place.
    if (!m_popup)
        m_popup = new TXLabel(this, &m_buffer);
    return m_popup;
}

void TXPage::SetScrollParams(int Position)
{
    SyncSize();
    const int barHeight = height();
    if (m_page.PageHeight > barHeight || Position != 0) {
        // Without the block, setValue would run the valueChanged handler and move the widgets as
        // if the learner had scrolled.
        QSignalBlocker block(m_scrollBar);
        // A page of 1000 in a control of 400 scrolls to 616, which leaves 16 pixels below its end;
        // 64 bits keep the sum from overflowing before the clamp.
        const qint64 range = qint64(m_page.PageHeight) - barHeight + 16;
        m_scrollBar->setRange(0, int(qBound(qint64(0), range, qint64(INT_MAX))));
        m_scrollBar->setValue(Position);
        m_scrollBar->setSingleStep(5);
        m_scrollBar->setPageStep(qMax(1, barHeight - 16));
        m_scrollBar->setEnabled(true);
        m_scrollBar->show();
    } else {
        m_scrollBar->hide();
        m_scrollBar->setEnabled(false);
    }
    m_scrollPosition = Position;
}

void TXPage::PostResult(ResultSource Source)
{
    // The build number goes along, since the page may be replaced before the message arrives.
    qor::postWindowMessage(this, qor::WM_PAGE_RESULT, qintptr(Source), qintptr(m_page.Generation));
}

void TXPage::HandlePageResult(qintptr Source, qintptr Generation)
{
    // The field that posted belongs to a page cleared meanwhile: it is gone.
    if (quint32(Generation) != m_page.Generation)
        return;
    if (Source == qintptr(ResultSource::InputField)) {
        RaiseCommand(m_page.InputName);
        return;
    }
    // A copy, because loading a page or running the command may change the original.
    const QString command = m_page.AnswerCommand;
    // The host's command may close the window that holds the page.
    QPointer<TXPage> self(this);
    if (!command.isEmpty()) {
        // "weiter.htm" is loaded as a page, "weiter" goes to the host.
        if (!qor::path::extensionOf(command).isEmpty())
            SetXFile(command);
        else
            RaiseCommand(command);
    }
    if (!self)
        return;
    if (isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus && !m_page.AnswerFieldHasFocus)
        setFocus();
}

void TXPage::RaiseCommand(const QString &Command)
{
    if (!OnCommand)
        return;
    // Commands run from event handlers: a host's failure is shown, never thrown into Qt.
    try {
        OnCommand(this, Command);
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONEXCLAMATION);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONEXCLAMATION);
    }
}

void TXPage::setParentColor(int color)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QPalette palette = parent->palette();
    palette.setColor(QPalette::Window, ColorFromBGR(color));
    parent->setPalette(palette);
    // Without this a child widget does not paint its own Window colour.
    parent->setAutoFillBackground(true);
}

bool TXPage::event(QEvent *Event)
{
    if (!m_inputEnabled && isMouseEvent(Event->type())) {
        // Accepted, so that the event does not pass on to the parent widget either.
        Event->accept();
        return true;
    }
    if (qor::windowMessageOf(Event) == qor::WM_PAGE_RESULT) {
        auto *message = static_cast<qor::WindowMessageEvent *>(Event);
        HandlePageResult(message->wParam(), message->lParam());
        return true;
    }
    switch (Event->type()) {
    case QEvent::KeyPress: {
        // Tab and the arrow keys belong to the page, not to the focus chain.
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::ParentChange:
        FindParentPage();
        break;
    default:
        break;
    }
    return QWidget::event(Event);
}

void TXPage::EnsureBuffer(int Width, int Height)
{
    // Grows but never shrinks: 800 by 600 asked for 600 by 900 becomes 800 by 900.
    if (m_buffer.width() >= Width && m_buffer.height() >= Height)
        return;
    QImage larger(qMax(Width, m_buffer.width()), qMax(Height, m_buffer.height()), QImage::Format_RGB32);
    larger.fill(ColorFromBGR(m_page.ColorBGR));
    if (!m_buffer.isNull()) {
        QPainter p(&larger);
        // What was drawn stays at the same page coordinates; only the added area shows the page
        // colour.
        p.drawImage(0, 0, m_buffer);
    }
    m_buffer = larger;
}

void TXPage::paintEvent(QPaintEvent *)
{
    EnsureBuffer(width(), height());
    // The bar covers the right edge; the column left of it comes from the buffer too.
    const int shownWidth = m_scrollBar->isVisible() ? width() - kScrollBarWidth : m_buffer.width();
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_buffer, QRect(0, m_scrollPosition, shownWidth, height()));
    // Last, so that the dragged item and the praise lie over the page.
    PaintExercises(p);
}

void TXPage::resizeEvent(QResizeEvent *Event)
{
    QWidget::resizeEvent(Event);
    SyncSize();
}

void TXPage::SyncSize()
{
    // Qt does not move a child when its parent is resized, so the bar is put back at the right
    // edge here.
    m_scrollBar->setGeometry(width() - kScrollBarWidth, 0, kScrollBarWidth, height());
    m_page.Width = width();
    m_page.Height = height();
}
