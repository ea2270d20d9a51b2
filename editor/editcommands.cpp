#include "editor/editcommands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qor {
namespace {

template<typename Edit>
void runOnTextEdit(Edit *edit, EditCommand command)
{
    switch (command) {
    case EditCommand::Undo:
        edit->undo();
        break;
    case EditCommand::Cut:
        edit->cut();
        break;
    case EditCommand::Copy:
        edit->copy();
        break;
    case EditCommand::Paste:
        edit->paste();
        break;
    case EditCommand::Delete:
        // Only the selection, as the platform's "clear": the key Del itself reaches the field first.
        if (!edit->isReadOnly())
            edit->textCursor().removeSelectedText();
        break;
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}

} // namespace

bool runEditCommand(QWidget *field, EditCommand command)
{
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        field = combo->lineEdit();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        switch (command) {
        case EditCommand::Undo:
            edit->undo();
            break;
        case EditCommand::Cut:
            edit->cut();
            break;
        case EditCommand::Copy:
            edit->copy();
            break;
        case EditCommand::Paste:
            edit->paste();
            break;
        case EditCommand::Delete:
            if (edit->hasSelectedText() && !edit->isReadOnly())
                edit->del();
            break;
        case EditCommand::SelectAll:
            edit->selectAll();
            break;
        }
        return true;
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
        runOnTextEdit(edit, command);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(field)) {
        runOnTextEdit(edit, command);
        return true;
    }
    return false;
}

} // namespace qor
