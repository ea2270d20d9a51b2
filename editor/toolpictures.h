#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

// The pictures of the main window's tool bar and of the record panel's play button, drawn rather
// than shipped, so they scale with the bar and need no picture files or icon theme.
namespace qor {

enum class ToolPicture {
    NewLibrary,         // "Neu": a blank sheet
    Open,               // "Öffnen...": an open folder
    Append,             // "Hinzufügen...": a sheet with a green plus
    Save,               // "Speichern": a floppy disk
    Print,              // "Drucken...": a printer
    PrintCards,         // "Karteikarten drucken...": two index cards
    CopyFromDictionary, // "Vokabel aus Wörterbuch kopieren": a book and an arrow out of it
    Sort,               // "Bibliothek sortieren": A over Z and an arrow down
    DeleteEntry,        // "Vokabel löschen": a card with a red cross
    SaveTake,           // "SAVE" of the recorder: a floppy disk with a sound wave
    Play,               // the record panel's play button: a triangle pointing right
};

// The picture on a transparent background, drawn for the size (any size; the bar's is 24 x 24).
QImage toolPicture(ToolPicture which, QSize size);
// The picture drawn at the usual icon sizes, so a bar or menu of any size shows it sharp.
QIcon toolIcon(ToolPicture which);

} // namespace qor
