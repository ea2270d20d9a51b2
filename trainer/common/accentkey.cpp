/*
 * Replaces the character before the caret when F1 is pressed in an edit field. The filter hands
 * key presses to AccentKeyDown, which picks the way by field type: single-line fields get their
 * whole text set anew, multi-line ones are edited through a text cursor.
 */
#include "trainer/common/accentkey.h"

#include "coursedata/texthelpers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// The character before the cursor of a multi-line field, changed in place so that the rest of
// the document (and its undo history) stays.
void cycleInDocument(QTextCursor cursor, QWidget *edit)
{
    if (cursor.position() <= 0)
        return;
    cursor.clearSelection();
    const int caret = cursor.position();
    cursor.setPosition(caret - 1, QTextCursor::KeepAnchor);
    const QString before = cursor.selectedText();
    const QChar next = before.size() == 1 ? NextAccent(before[0]) : QChar(0);
    if (next.isNull())
        return;
    // Inserting replaces the selected character and drops the selection. The cursor is a copy, so
    // the field has to be given it back.
    cursor.insertText(QString(next));
    if (auto *plain = qobject_cast<QPlainTextEdit *>(edit))
        plain->setTextCursor(cursor);
    else if (auto *rich = qobject_cast<QTextEdit *>(edit))
        rich->setTextCursor(cursor);
}

} // namespace

void AccentKeyDown(QObject *Sender, int &Key)
{
    if (Key != Qt::Key_F1)
        return;
    if (auto *line = qobject_cast<QLineEdit *>(Sender)) {
        QString text = line->text();
        int caret = line->cursorPosition();
        if (qor::cycleAccentBeforeCaret(text, caret)) {
            line->setText(text);
            // setText has moved the caret to the end of the line, so it is put back.
            line->setCursorPosition(caret);
        }
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(Sender)) {
        cycleInDocument(plain->textCursor(), plain);
    } else if (auto *rich = qobject_cast<QTextEdit *>(Sender)) {
        cycleInDocument(rich->textCursor(), rich);
    }
}

bool AccentKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent *>(event)->key();
        AccentKeyDown(watched, key);
    }
    // The base class answers false, so the field still receives the key.
    return QObject::eventFilter(watched, event);
}
