#pragma once

#include <functional>

// Runs a command of an editor window; an error it raises is shown with the stop icon, never passed
// on into Qt's event handling.
void runGuarded(const std::function<void()> &command);
