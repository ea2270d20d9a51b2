#pragma once

#include <QString>

// The course data's own messages go to the same message box as every other message of the
// programs (caption "*qor"; flags 0 show the exclamation icon). The course data do not see the
// engine's base services, so they reach the platform's service directly.
namespace qor {

int courseMessage(const QString &text, int flags = 0);

} // namespace qor
