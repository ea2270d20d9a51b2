// The main window's wiring of the preview, the user commands and the recorder's takes: their menus
// and tool-bar actions, and the window as each of them sees it.
#include "coursedata/xwavebase.h"
#include "editor/guardedcall.h"
#include "editor/librarylist.h"
#include "editor/previewcommands.h"
#include "editor/recordpanel.h"
#include "editor/smalldialogs.h"
#include "editor/startup.h"
#include "editor/takecommands.h"
#include "editor/toolpictures.h"
#include "editor/usercommands.h"
#include "editor/veditor.h"
#include "engine/baserec.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/messages.h"
#include "trainer/common/wavedb.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>

using namespace qor;

namespace {

// Adapter through which PreviewCommands acts on the window without knowing its widgets. It keeps
// only a reference, so it must not outlive the window. In TVEditor each view is declared before
// the commands that use it, and since members are destroyed in reverse order, the commands go
// first.
class WindowPreviewView : public PreviewView
{
public:
    explicit WindowPreviewView(TVEditor &window) : w(window) {}

    // isHidden rather than isVisible: the page counts as shown once show() was called on it, even
    // while the window around it is itself not on screen.
    bool PageVisible() const override { return !w.XPage->isHidden(); }
    void ShowPage() override
    {
        // The page shares its place with the list, so showing it is not enough: raise puts it
        // above its siblings, and the focus moves so that keys reach the page and no longer the
        // list.
        w.XPage->show();
        w.XPage->raise();
        w.XPage->setFocus(Qt::OtherFocusReason);
    }
    void HidePage() override { w.XPage->hide(); }
    void SetPreviewEnabled(bool On) override
    {
        // A disabled action also ignores its shortcut, so this blocks F9 to F11 along with the
        // menu items.
        for (QAction *a : w.PreviewAct)
            a->setEnabled(On);
    }
    void ProcessPendingMessages() override { processPendingMessages(); }

private:
    TVEditor &w;
};

class WindowUserView : public UserCommandsView
{
public:
    explicit WindowUserView(TVEditor &window) : w(window) {}

    void SetUserActions(bool LoggedIn, const QString &Status) override
    {
        // These six need a current user. Logging on is their opposite: with LoggedIn false they
        // are grey and only "Anmelden" and "Neuen Benutzer anlegen" can be chosen.
        for (QAction *a : {w.UserChangePwAct, w.UserChangeAct, w.UserKillAct, w.LogoffAct, w.ScoreResetAct,
                           w.ScoreResetAllAct})
            a->setEnabled(LoggedIn);
        w.LogonAct->setEnabled(!LoggedIn);
        w.UserNewAct->setEnabled(true);
        w.StatusPanels[2]->setText(Status);
    }
    void RepaintScores() override { w.Liste->Model()->RepaintAll(); }
    // The answer is written to Choice only after OK. On cancel the result is false and Choice
    // keeps what the caller put there.
    bool AskScoreReset(const QString &UserName, ScoreResetChoice &Choice) override
    {
        TXReset dialog(&w);
        dialog.setWindowTitle(UserName);
        if (runDialog(dialog) != QDialog::Accepted)
            return false;
        Choice.WholeLibrary = dialog.Bibliothek->isChecked();
        Choice.Count = dialog.Versuche->value();
        Choice.OnlyPositive = dialog.nurPositiv->isChecked();
        return true;
    }
    void ProcessPendingMessages() override { processPendingMessages(); }

private:
    TVEditor &w;
};

class WindowTakeView : public TakeView
{
public:
    explicit WindowTakeView(TVEditor &window) : w(window) {}

    // The last argument of this and the play variant is left unnamed because the tool bar shows
    // only caption and enabled state.
    void SetRecAction(const QString &Caption, bool Enabled, int) override
    {
        w.RecRecAct->setText(Caption);
        w.RecRecAct->setEnabled(Enabled);
    }
    void SetPlayAction(const QString &Caption, bool Enabled, int) override
    {
        w.RecPlayAct->setText(Caption);
        w.RecPlayAct->setEnabled(Enabled);
    }
    void SetSaveEnabled(bool Enabled) override { w.RecSaveAct->setEnabled(Enabled); }
    void ProcessPendingMessages() override { processPendingMessages(); }
    // Read from the record panel's field at each call, so the text is the one on screen at that
    // moment.
    QString CurrentWord() const override { return w.RP->Text(RecordPanel::Word); }
    void ShowRecordingsDialog(const QString &Text, const QString &File) override
    {
        // Both fields must be filled before exec, which returns only when the dialog is closed.
        TWaveDB dialog(&w);
        dialog.eText->setText(Text);
        dialog.eDatei->setText(File);
        dialog.exec();
    }

private:
    TVEditor &w;
};

} // namespace

void TVEditor::createPreviewAndUserMenus()
{
    // Builds one menu item. The handler is captured by value because it has to live on in the
    // connection after this call returns. With this as context object, the connection ends
    // together with the window. An empty key sequence, passed as {}, leaves the item without a
    // shortcut.
    auto add = [this](QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                      std::function<void()> handler) {
        QAction *action = menu->addAction(caption);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, [this, handler] { runGuarded(handler); });
        return action;
    };
    // Turns a page kind into a handler, so preview(1) yields a function calling
    // m_preview->Preview(1). The pointer is tested when the item is triggered, not when the menu
    // is built, so the menus may be created before the commands exist. The kind equals the
    // action's index in PreviewAct.
    auto preview = [this](int kind) {
        return [this, kind] {
            if (m_preview)
                m_preview->Preview(kind);
        };
    };
    // The same for the user commands, chosen by member pointer: users(&UserCommands::LogonX)
    // yields a function calling LogonX on m_users. unique_ptr has no ->* operator, hence get().
    auto users = [this](void (UserCommands::*command)()) {
        return [this, command] {
            if (m_users)
                (m_users.get()->*command)();
        };
    };

    PreviewMenu = AMenu->addMenu(QStringLiteral("&Vorschau"));
    PreviewAct[0] =
        add(PreviewMenu, QStringLiteral("&Eintipp-Aufgabe"), QKeySequence(Qt::Key_F9), preview(0));
    PreviewAct[1] =
        add(PreviewMenu, QStringLiteral("&Multiple-Choice"), QKeySequence(Qt::Key_F10), preview(1));
    PreviewAct[2] =
        add(PreviewMenu, QStringLiteral("&Kontext-Aufgabe"), QKeySequence(Qt::Key_F11), preview(2));

    UserMenu = AMenu->addMenu(QStringLiteral("&Benutzer"));
    UserNewAct = add(UserMenu, QStringLiteral("&Neuen Benutzer anlegen"), {}, users(&UserCommands::UserNewX));
    LogonAct = add(UserMenu, QStringLiteral("&Anmelden"), {}, users(&UserCommands::LogonX));
    UserChangePwAct =
        add(UserMenu, QStringLiteral(u"&Passwort ändern"), {}, users(&UserCommands::UserChangePwX));
    ScoreResetMenu = UserMenu->addMenu(QStringLiteral(u"A&uswertung zurücksetzen"));
    ScoreResetAct = add(ScoreResetMenu, QStringLiteral("&Aktuelle Vokabel"),
                        QKeySequence(Qt::CTRL | Qt::Key_R), users(&UserCommands::ScoreResetX));
    ScoreResetAllAct =
        add(ScoreResetMenu, QStringLiteral("A&lle Vokabeln..."), {}, users(&UserCommands::ScoreResetAllX));
    UserChangeAct =
        add(UserMenu, QStringLiteral("B&enutzer wechseln"), {}, users(&UserCommands::UserChangeX));
    UserKillAct = add(UserMenu, QStringLiteral(u"&Benutzer löschen"), {}, users(&UserCommands::UserKillX));
    LogoffAct = add(UserMenu, QStringLiteral("Ab&melden"), {}, users(&UserCommands::UserLogoffExecute));
}

void TVEditor::createRecorderActions()
{
    ABar->addSeparator();
    // F5 and F6 belong to the dictionary window and the paths dialog: the recorder has the tool bar.
    RecRecAct = ABar->addAction(QStringLiteral("&REC"));
    RecPlayAct = ABar->addAction(QStringLiteral("&PLAY"));
    RecSaveAct = ABar->addAction(toolIcon(ToolPicture::SaveTake), QStringLiteral("SAVE"));
    RecSaveAct->setToolTip(QStringLiteral("Aufnahme als WAV speichern"));
    RecSaveAct->setShortcut(QKeySequence(Qt::Key_F7));
    // Set on this one button, not on the bar, so that REC and PLAY keep showing the captions that
    // WindowTakeView changes. widgetForAction returns a plain QWidget, hence the cast and the
    // test.
    if (auto *button = qobject_cast<QToolButton *>(ABar->widgetForAction(RecSaveAct)))
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Both start disabled and are switched on through WindowTakeView's SetPlayAction and
    // SetSaveEnabled.
    RecPlayAct->setEnabled(false);
    RecSaveAct->setEnabled(false);
    // These actions come from the tool bar and bypass the menu helper, so the error guard is put
    // around the command here.
    auto take = [this](void (TakeCommands::*command)()) {
        return [this, command] {
            runGuarded([this, command] {
                if (m_takes)
                    (m_takes.get()->*command)();
            });
        };
    };
    connect(RecRecAct, &QAction::triggered, this, take(&TakeCommands::RecRecX));
    connect(RecPlayAct, &QAction::triggered, this, take(&TakeCommands::RecPlayExecute));
    connect(RecSaveAct, &QAction::triggered, this, take(&TakeCommands::RecSaveExecute));
}

// Runs after the page, menus and tool-bar actions are made, since the views dereference them. Each
// view is created before its commands, which receive it by reference.
void TVEditor::connectPreviewAndTakes()
{
    m_previewView = std::make_unique<WindowPreviewView>(*this);
    // Without a library m_preview stays null, and the menu handlers and page callbacks then do
    // nothing.
    if (Bibliothek)
        m_preview = std::make_unique<PreviewCommands>(*Bibliothek, *XPage, *m_previewView);
    XPage->OnCommand = [this](TXPage *, const QString &Command) {
        runGuarded([this, &Command] {
            if (m_preview)
                m_preview->XPageCommand(Command);
        });
    };
    // DoReact is passed on by reference, so the preview's decision gets back to the page. Without
    // a preview it keeps the value the page gave it.
    XPage->OnSolved = [this](TXPage *, bool &DoReact) {
        if (m_preview)
            m_preview->XPageSolved(DoReact);
    };
    m_userView = std::make_unique<WindowUserView>(*this);
    if (Bibliothek)
        m_users = std::make_unique<UserCommands>(*Bibliothek, *m_userView);
    m_takeView = std::make_unique<WindowTakeView>(*this);
    // No recorder means no TakeCommands, and the tool-bar handlers find m_takes null.
    if (EditorRecorder) {
        m_takes = std::make_unique<TakeCommands>(*EditorRecorder, WaveBase, *m_takeView);
        // The recorder is not a member of this window, yet its callback captures the window: it
        // must not fire after the window is gone. It is set after m_takes is made, so a state
        // change finds the commands ready.
        EditorRecorder->OnStateChange = [this](TBaseRec *) {
            runGuarded([this] {
                if (m_takes)
                    m_takes->RecStatusChange();
            });
        };
    }
}
