#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class TBaseRec;

// The editor's life cycle: the start-up checks and the creation of the long-lived global objects
// (StartProgram), and the shutdown that frees them, saving what they hold (EndProgram). The editor
// shares the folder settings, the course data and the user base with the trainer; it has no display
// checks, shortcuts, log-in at start, add-on installation, music, language lab or verb trainer.

// The recorder of the main window's tool bar: made by the window's creation, freed by its
// destruction (at the latest by EndProgram).
extern TBaseRec *EditorRecorder;

// Reads the settings, checks the installation and creates Bibliothek, Database, UserBase (nobody
// logged in), WaveBase, WaveBase2 and SamplePlayer. False: the program ends without a window (a
// message has told why).
bool StartProgram();

// Frees the global objects in the order their data reach the disk, then ends the message loop.
// Each step runs even when one before it failed; failures are told together at the end.
void EndProgram();

namespace qor {

// StartProgram for a given program file (Windows form): tests start installations in fixture folders.
bool startEditorFrom(const QString &programFile);

// True from the start of EndProgram on.
bool editorShutdownStarted();
// Asks whether a modified recordings database is to be saved, and saves it; once in a run. The main
// window's close asks, while the editor is still on the screen; EndProgram only when nobody did.
void saveRecordingsIfModified();
// Back to the state before start-up (tests).
void resetEditorState();

} // namespace qor
