#pragma once

#include <QString>

// What the paths dialog edits and the rules behind its buttons: the installation folder (shown
// only), the user folder and the recording folders behind XF:, XU:, XW: and XR:. The texts are
// those of the dialog's fields, in the form people see (native paths); OK takes changed ones over
// into the folder globals in Windows form and stores them through WritePathSettings. Dialogs and
// messages go through the replaceable services.
class PathsDialogModel
{
public:
    // The fields filled from the globals.
    PathsDialogModel();

    QString Install;  // ProgramDir, not editable
    QString Benutzer; // UserDir
    QString Wave;     // WaveDir (XF:)
    QString User;     // OwnWaveDir (XU:)
    QString Wi;       // WirtschaftWaveDir (XW:)
    QString Re;       // RechtWaveDir (XR:)

    // The course recordings field names an existing folder (shown black, else red).
    bool WaveFolderExists() const;

    // An open-file dialog started at the sample file (Windows form); the chosen file, or empty.
    static QString Durchsuchen(const QString &Sample);
    // The browse buttons; a cancelled dialog or the field's own text leaves the field unchanged.
    void WAVsuchen(); // takes the chosen file's folder when it holds "QOR_F"
    void USRsuchen(); // takes the folder of a chosen existing ".wav" file
    void BenSuchen(); // takes the chosen file's folder when it exists

    // Takes the changed fields over and stores them. False when the course recordings folder does
    // not exist: that is said, nothing is taken over, and the dialog stays open to correct it.
    bool OK();

    // The text a field shows for a stored folder, and the stored form of a field's text (Windows
    // form with a trailing backslash; empty and "-" stay as they are).
    static QString shown(const QString &folder);
    static QString stored(const QString &text);
};
