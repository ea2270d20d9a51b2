#pragma once

#include <QObject>

// The accent key of edit fields: F1 turns the character before the caret into the next one of its
// accent group (e, é, è, ê, ë, e, ...). The key goes on to the field as usual.

// Key handler: Key is a Qt key code; Sender a QLineEdit, QPlainTextEdit or QTextEdit.
void AccentKeyDown(QObject *Sender, int &Key);

// Event filter that gives every key press of the fields it is installed on to AccentKeyDown.
class AccentKeyFilter : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
