#pragma once

#include <QString>

// Meaning lists: meanings separated by "; ", each optionally with a comment in square brackets.

// The text without its bracketed comments, trimmed. A comment goes with the blank before it
// (a doubled blank becomes one, " ;" loses its blank); an empty "[]" or a "]" before the first
// "[" ends the stripping.
QString StripComments(const QString &text);
