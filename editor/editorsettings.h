#pragma once

#include <QSize>
#include <QString>
#include <array>

// The main window's values under the per-user key's subkey "Editor", kept from one run to the next,
// and the card offset "Versatz" of the key "Verzeichnisse". Reading falls back to each value's
// default when it is missing or of the wrong type, and clamps numbers into their bounds.
namespace qor {

inline const QString EditorSubkey = QStringLiteral("Editor");

struct EditorSettings
{
    int X = -1; // -1 together with Y = -1: centred on the screen
    int Y = -1;
    int W = 640;
    int H = 480;
    bool StatusBar = true;
    QString SchemeName;               // "Editor-Schema" as stored
    QString LibraryFolder;            // "Vokabel-Dateien" as stored
    std::array<QString, 4> LastFiles; // "0" .. "3", slot 0 newest
    QString LastLibrary;              // "LetzteBibliothek"
};

// The values of key (UserRegistryKey() + "\Editor"), bounded by the screen: X -1 .. width - 640,
// Y -1 .. height - 480, W 640 .. width, H 480 .. height.
EditorSettings readEditorSettings(const QString &key, QSize screen);

// Writes every value; "LetzteBibliothek" is written empty for "-" (a reopening that failed) and not
// at all when empty. False when the store could not be written (nothing more is tried then).
bool writeEditorSettings(const QString &key, const EditorSettings &settings);

// "Versatz" of the key "Verzeichnisse"; 0 when missing.
int readCardBackOffset();

// The scheme to read: a stored name whose file is gone, and an empty one, give "default".
QString schemeNameToUse(const QString &stored);

// The folder of the open dialogs: the folder part of the stored value when it exists, else
// LibraryDir; always with a trailing backslash.
QString libraryFolderToUse(const QString &stored);

} // namespace qor
