#pragma once

#include <QString>

// The command-string helpers of both programs' sound code (platform/mci carries the commands out).

// Sends one command and answers the device's reply, or "Error" followed by the error number. Unless
// Silent, an error is first shown with its text in a message box with the error icon.
QString MciCommand(const QString &Command, bool Silent);

// The page control's version: the same, but its message box has the information icon.
QString PageMciCommand(const QString &Command, bool Silent);

// Answers only the error number (0 = success) and never shows anything.
int SilentMci(const QString &Command);
