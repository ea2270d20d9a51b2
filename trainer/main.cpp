#include "trainer/main.h"

#include "coursedata/res.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "trainer/common/builtinwordlist.h"
#include "trainer/startup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

TMain *Main = nullptr;

TMain::TMain(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral(u"qor französisch"));
    setFixedSize(qor::MainClientWidth, qor::MainClientHeight);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    // A right click on the form is the page's own, never the backdrop's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The built-in word list, the second source of multiple-choice alternatives.
    if (!Res) {
        try {
            Res = qor::readBuiltInWordList().release();
        } catch (const qor::Error &) {
            Res = nullptr; // a program without its word list offers fewer alternatives
        }
    }
    // Verbs (trainer/verben.h) is created here, when nil, together with the page control it is
    // handed; EndProgram frees it first.
}

TMain::~TMain()
{
    if (Main == this)
        Main = nullptr;
}

void TMain::Beenden()
{
    if (qor::shutdownStarted())
        return;
    if (!QCoreApplication::closingDown())
        qor::processPendingMessages();
    EndProgram();
}

void TMain::HandleHotKeys(int &Key)
{
    if (Key == Qt::Key_F5) {
        SetWindowMode(!WindowMode);
        Key = 0;
    }
}

void TMain::closeEvent(QCloseEvent *event)
{
    Beenden();
    event->accept();
}

void TMain::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    HandleHotKeys(key);
    if (key == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}
