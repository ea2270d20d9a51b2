#pragma once

#include <functional>

// A testing aid: with QOR_SCREENSHOT=FILE the program saves a picture of its main window (or of the
// message box on top of it) to FILE once it has shown its first page (after QOR_SCREENSHOT_DELAY ms,
// default 1500), then ends the run. Once the main loop runs, closeMain ends it as a person would.
// Before that (start-up, or building the main window) the shot leaves the loop of the message box on
// the screen, every later box returns at once, and startUpInterrupted() answers true: the program
// asks after each start-up step and ends there.
void scheduleScreenshot(std::function<void()> closeMain);
// Called right before the main loop starts.
void screenshotMainLoopStarts();
bool startUpInterrupted();
