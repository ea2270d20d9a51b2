#pragma once

#include <functional>

// A testing aid: with QOR_SCREENSHOT=FILE the program saves a picture of its main window to FILE
// once it has shown its first page (after QOR_SCREENSHOT_DELAY ms, default 1500) and then calls done.
void scheduleScreenshot(std::function<void()> done);
