#pragma once

#include "trainer/common/programsettings.h"
#include "trainer/common/shutdownsteps.h"

#include <QString>
#include <QStringList>
#include <functional>

// The trainer's life cycle: the command line, the start-up checks and the creation of the long-lived
// global objects (StartProgram), the window mode, and the shutdown that frees them in the order in
// which their settings reach the disk (EndProgram).

extern bool WindowMode;        // true: an ordinary window; false: the main form over the backdrop
extern quint32 BackdropColor;  // 0x00BBGGRR; black until somebody logs in
extern QString PendingCommand; // a page command the main form runs on window message 0x42A

// Lower-cases every argument after the program name: "window" sets WindowMode, "register" sets
// RegisterShortcuts; anything else is ignored.
void ParseCommandLine(const QStringList &Arguments);
void ParseCommandLine(); // the running program's arguments

// Checks the screen and the installation, reads the settings and creates the global objects.
// False: the program ends without a window (a message has told why).
bool StartProgram();

// Frees the global objects, saving what they hold, and ends the message loop.
void EndProgram();

// On: an ordinary window with a client area of 800 x 572; off: the borderless main form centred over
// the full-screen backdrop. ApplyWindowMode switches only when the mode differs.
void SetWindowMode(bool On);
void ApplyWindowMode(bool On);

// Colour depth of the screen in bits per pixel.
int ScreenBitsPerPixel();

namespace qor {

constexpr int MainClientWidth = 800;
constexpr int MainClientHeight = 572;

// StartProgram for a given program file (Windows form): tests start installations in fixture folders.
bool startProgramFrom(const QString &programFile);

// Installs the reader and writer of the per-user window values ("Hintergrund", "Fenster-Modus").
void installTrainerWindowSettings();

// True from the start of EndProgram on.
bool shutdownStarted();
// Back to the state before start-up (tests).
void resetStartupState();

} // namespace qor
