#pragma once

// Whether the texts of a window show whole: every label, button, check box, drop-down item and
// one-line field measured with the widget's own font against the room its style leaves the text.
#include "engine/colorbutton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolButton>

namespace qor::test {

// The text as drawn: a single "&" marks the access key and takes no room.
inline QString drawnText(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

inline int widthOf(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : drawnText(text).split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

inline QString nameOf(const QWidget *w)
{
    const QString name = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) + (name.isEmpty() ? QString() : u' ' + name);
}

// Collects what does not fit: the widget, its text, what the text needs and the room it has.
class FitCheck
{
public:
    explicit FitCheck(QString where) : m_where(std::move(where)) {}

    void Widget(QWidget *w)
    {
        if (auto *label = qobject_cast<QLabel *>(w))
            Label(label);
        else if (auto *box = qobject_cast<QCheckBox *>(w))
            Button(box, QStyle::SE_CheckBoxContents);
        else if (auto *radio = qobject_cast<QRadioButton *>(w))
            Button(radio, QStyle::SE_RadioButtonContents);
        else if (auto *push = qobject_cast<QPushButton *>(w))
            Button(push, QStyle::SE_PushButtonContents);
        else if (auto *tool = qobject_cast<QToolButton *>(w))
            ToolButton(tool);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            Combo(combo);
        else if (auto *line = qobject_cast<QLineEdit *>(w))
            LineEdit(line);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            Memo(memo);
        else if (auto *colour = qobject_cast<tXColorButton *>(w))
            ColourButton(colour);
    }

    // Every widget of the window that shows, the window included.
    void Window(QWidget *window)
    {
        Widget(window);
        for (QWidget *w : window->findChildren<QWidget *>())
            if (w->isVisibleTo(window) && !w->isWindow())
                Widget(w);
        // A bar whose items do not fit hides the rest behind an extension button.
        for (QWidget *w : window->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
            if (w->isVisibleTo(window))
                Add(w, QStringLiteral("(the tool bar's extension)"), 0, -1, "the bar's items do not fit");
        for (QWidget *w : window->findChildren<QToolButton *>(QStringLiteral("qt_menubar_ext_button")))
            if (w->isVisibleTo(window))
                Add(w, QStringLiteral("(the menu bar's extension)"), 0, -1, "the menus do not fit");
    }

    QStringList Misfits() const { return m_misfits; }

private:
    void Add(const QWidget *w, const QString &text, int need, int room, const char *what)
    {
        m_misfits.append(QStringLiteral("%1: %2 \"%3\" %4 (needs %5, has %6)")
                             .arg(m_where, nameOf(w), text, QLatin1String(what))
                             .arg(need)
                             .arg(room));
    }
    void Fits(const QWidget *w, const QString &text, const QRect &room)
    {
        const QFontMetrics fm = w->fontMetrics();
        const int need = widthOf(fm, text);
        if (need > room.width())
            Add(w, text, need, room.width(), "is cut");
        const int lines = int(text.count(u'\n')) + 1;
        const int height = fm.height() + (lines - 1) * fm.lineSpacing();
        if (height > room.height())
            Add(w, text, height, room.height(), "is cut at the bottom");
    }

    void Label(QLabel *l)
    {
        if (l->text().isEmpty() || l->wordWrap() || l->textFormat() == Qt::RichText)
            return;
        const int m = l->margin();
        QRect room = l->contentsRect().adjusted(m, m, -m, -m);
        if (l->indent() > 0)
            room.setLeft(room.left() + l->indent());
        Fits(l, l->textFormat() == Qt::PlainText ? l->text() : drawnText(l->text()), room);
    }
    void Button(QAbstractButton *b, QStyle::SubElement contents)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // The default button's frame takes room of its own.
        if (auto *push = qobject_cast<QPushButton *>(b); push && push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        Fits(b, b->text(), b->style()->subElementRect(contents, &opt, b));
    }
    void ToolButton(QToolButton *b)
    {
        const bool textShown = b->toolButtonStyle() != Qt::ToolButtonIconOnly || b->icon().isNull();
        if (b->text().isEmpty() || !textShown || b->objectName().startsWith(QLatin1String("qt_")))
            return;
        const int fw = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        Fits(b, b->text(), b->rect().adjusted(fw, fw, -fw, -fw));
    }
    void Combo(QComboBox *c)
    {
        // An editable list scrolls its text like a field.
        if (c->isEditable())
            return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.frame = c->hasFrame();
        opt.editable = false;
        // The label is drawn one pixel in from each side of the edit field.
        const QRect room = c->style()
                               ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c)
                               .adjusted(1, 0, -1, 0);
        for (int i = 0; i < c->count(); ++i)
            Fits(c, c->itemText(i), room);
    }
    void LineEdit(QLineEdit *e)
    {
        // A field scrolls its text sideways, but a line cut at the bottom loses its descenders.
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        const QRect room =
            e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
        const int need = e->fontMetrics().height();
        if (need > room.height())
            Add(e, e->text(), need, room.height(), "shows no whole line");
    }
    void Memo(QPlainTextEdit *m)
    {
        const int need = m->fontMetrics().height() + 2 * int(m->document()->documentMargin());
        if (need > m->viewport()->height())
            Add(m, m->toPlainText(), need, m->viewport()->height(), "shows no whole line");
    }
    void ColourButton(tXColorButton *b)
    {
        if (!b->ShowCaption || b->Caption().isEmpty())
            return;
        const QFontMetrics fm(b->Font());
        const int need = widthOf(fm, b->Caption());
        const int room = b->width() - 2 * ColorButtonModel::kCaptionInset;
        if (need > room)
            Add(b, b->Caption(), need, room, "is cut");
    }

    QString m_where;
    QStringList m_misfits;
};

} // namespace qor::test
