#pragma once

class QWidget;

// The menu "Bearbeiten"'s commands on the focused text field, as the platform's edit fields carry
// them out: undo, cut, copy, paste, delete the selection, select everything.
namespace qor {

enum class EditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// False when the widget is no text field (a list, a button, nothing): the command does nothing then.
bool runEditCommand(QWidget *field, EditCommand command);

} // namespace qor
