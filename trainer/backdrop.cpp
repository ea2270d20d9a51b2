/*
 * Covers the primary screen with a frameless coloured window and offers a right-click menu to
 * minimise it, switch to window mode or pick a colour. The colour is kept in m_color and painted
 * through the palette, while the menu's check marks are set separately: by CheckColor after a
 * click, by ShowColor from the stored colour. Mouse presses and close requests are passed on to
 * the main form when there is one.
 */
#include "trainer/backdrop.h"

#include "trainer/main.h"
#include "trainer/startup.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TBackdrop *Backdrop = nullptr;

namespace {

// Row i belongs to the i-th of Farbe1 to Farbe4, in the constructor and in ShowColor alike, so a
// fifth row needs changes in both.
struct ColorItem
{
    const char16_t *caption;
    quint32 color;
};
// The colour of an item is found by its caption as the menu shows it, accelerator included.
constexpr ColorItem colorItems[] = {
    {u"&Weiß", 0xFFFFFF},
    {u"&Hellgrau", 0xC0C0C0},
    {u"&Dunkelgrau", 0x808080},
    {u"&Schwarz", 0x000000},
};

// Red is the lowest byte: 0xFF8040 gives red 64, green 128, blue 255.
QColor fromBgr(quint32 c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

TBackdrop::TBackdrop(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    // Seen in the task bar while the main form sits inside it.
    setWindowTitle(Main ? Main->windowTitle() : QStringLiteral(u"qor französisch"));
    if (Main)
        connect(Main, &QWidget::windowTitleChanged, this, &QWidget::setWindowTitle);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    setAutoFillBackground(true);
    SetColor(m_color);

    m_menu = new QMenu(this);
    Minimieren1 = m_menu->addAction(QStringLiteral("&Minimieren"));
    connect(Minimieren1, &QAction::triggered, this, [this] { window()->showMinimized(); });
    N2 = m_menu->addSeparator();
    keinHintergrund1 = m_menu->addAction(QStringLiteral("&Fenster-Modus"));
    keinHintergrund1->setShortcut(Qt::Key_F5);
    connect(keinHintergrund1, &QAction::triggered, this, [] { SetWindowMode(true); });
    N1 = m_menu->addSeparator();
    N1->setVisible(false);

    auto *group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QAction **items[] = {&Farbe1, &Farbe2, &Farbe3, &Farbe4};
    for (size_t i = 0; i < std::size(items); ++i) {
        QAction *item = m_menu->addAction(QString::fromUtf16(colorItems[i].caption));
        item->setCheckable(true);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { NeueFarbe(item); });
        *items[i] = item;
    }
}

TBackdrop::~TBackdrop()
{
    if (Backdrop == this)
        Backdrop = nullptr;
}

void TBackdrop::SetColor(quint32 color)
{
    // With the top byte gone, ShowColor can compare the value directly with the 24-bit table
    // colours.
    m_color = color & 0xFFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, fromBgr(m_color));
    setPalette(p);
}

void TBackdrop::NeueFarbe(QAction *item)
{
    for (const ColorItem &c : colorItems)
        if (item->text() == QString::fromUtf16(c.caption))
            SetColor(c.color);
    CheckColor(item);
}

void TBackdrop::CheckColor(QAction *item)
{
    const QList<QAction *> all = m_menu->actions();
    for (qsizetype i = 2; i < all.size(); ++i)
        if (all[i] != item)
            all[i]->setChecked(false);
    // The group is ExclusiveOptional, so a click on the checked item has just unchecked it; this
    // puts the mark back.
    item->setChecked(true);
}

void TBackdrop::ShowColor()
{
    for (QAction *item : {Farbe1, Farbe2, Farbe3, Farbe4})
        item->setChecked(false);
    for (size_t i = 0; i < std::size(colorItems); ++i)
        if (colorItems[i].color == m_color)
            (i == 0 ? Farbe1 : i == 1 ? Farbe2 : i == 2 ? Farbe3 : Farbe4)->setChecked(true);
}

void TBackdrop::mousePressEvent(QMouseEvent *event)
{
    // The click goes nowhere; the main form keeps the keyboard.
    if (Main) {
        // Activation comes first, as setFocus gives the keyboard only to a widget in the active
        // window.
        Main->activateWindow();
        Main->setFocus();
    }
    event->accept();
}

void TBackdrop::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    // A right click that the main form ignored arrives here with its position mapped to this
    // window. The form's geometry is in the same coordinates only while it is a child of this
    // window, hence the parent test.
    if (Main && Main->parentWidget() == this && Main->geometry().contains(event->pos()))
        return;
    // popup, not exec: no nested message loop in which the program could end under the menu.
    m_menu->popup(event->globalPos());
}

void TBackdrop::closeEvent(QCloseEvent *event)
{
    // Closing the screen-filling window is closing the trainer: the main form decides, after this
    // handler has returned.
    if (Main && !qor::shutdownStarted()) {
        // Ignoring the event keeps this window open. Main is the timer's context, so the call is
        // dropped if the form is destroyed first.
        event->ignore();
        QTimer::singleShot(0, Main, [] {
            if (Main)
                Main->close();
        });
        return;
    }
    event->accept();
}
