/*
 * Carries out an edit command on whichever kind of text field the given widget turns out to be.
 * The widget is tried as each Qt edit class in turn, and one template serves them all because
 * their methods share names; only deletion needs separate overloads.
 */
#include "editor/editcommands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qor {
namespace {

// Only the selection goes, as the platform's "clear": the key Del itself reaches the field first.
void deleteSelection(QLineEdit *edit)
{
    // Without a selection del() would remove the character after the caret.
    if (edit->hasSelectedText() && !edit->isReadOnly())
        edit->del();
}

template<typename Edit> void deleteSelection(Edit *edit)
{
    // textCursor() returns a copy, but removing through it still changes the document.
    if (!edit->isReadOnly())
        edit->textCursor().removeSelectedText();
}

template<typename Edit> void runOnEdit(Edit *edit, EditCommand command)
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
        deleteSelection(edit);
        break;
    case EditCommand::SelectAll:
        edit->selectAll();
        break;
    }
}

} // namespace

bool runEditCommand(QWidget *field, EditCommand command)
{
    // Only an editable combo box has a line edit; any other falls through to false.
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        field = combo->lineEdit();
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        runOnEdit(edit, command);
        return true;
    }
    if (auto *edit = qobject_cast<QPlainTextEdit *>(field)) {
        runOnEdit(edit, command);
        return true;
    }
    if (auto *edit = qobject_cast<QTextEdit *>(field)) {
        runOnEdit(edit, command);
        return true;
    }
    return false;
}

} // namespace qor
