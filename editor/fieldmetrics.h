#pragma once

class QComboBox;
class QLineEdit;

// What a panel's controls need to show their text whole in their own font and style, for the
// layouts that place them by rule.
namespace qor {

// The height of a one-line field that shows a whole line, descenders included. The frame is counted
// whether the field has one or not: a scheme switches frames on and off without a new layout.
int lineFieldHeight(const QLineEdit *field);

// The width of a drop-down list that shows each of its items whole.
int listWidth(const QComboBox *list);

} // namespace qor
