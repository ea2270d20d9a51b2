#pragma once

#include "editor/scheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class QWidget;

// What a colour scheme paints, worked out apart from the widgets, and the main window's scheme
// operations that the scheme dialog and the window's life cycle call.

// The colours of the window's parts for one scheme.
struct SchemePalette
{
    QColor menuBar, menuBarSelection; // FARBE0; the selection 64 lighter
    QColor toolBar, toolBarSelection; // FARBE1
    QColor list, listSelection;       // FARBE2; the selection 32 darker
    QColor listSelectionText;         // black or white, whichever reads better on the selection
    QColor window;                    // FARBE4: the window and the record panel
    QColor recordFields;              // FARBE5
    bool recordFieldFrames = false;   // the fields would not stand out from the panel
    QColor info, infoText;            // FARBE3; black or white text, whichever reads better
    QColor dictionary;                // FARBE6
    QColor dictionaryFields;          // FARBE7
    bool dictionaryFieldFrames = false;
    // The preview page's variables "pastell" (the list's colour) and "dunkel" (its selection), as
    // page markup writes colours.
    QString pastell, dunkel;
    quint32 previewBackground = 0; // 0x00BBGGRR
};

SchemePalette schemePalette(const TElemente &scheme);
QColor schemeColor(quint32 colour); // 0x00BBGGRR
// Black or white, whichever stands out more from the background (by relative luminance).
QColor readableTextOn(const QColor &background);

// The main window as the scheme dialog sees it.
class SchemeHost
{
public:
    virtual ~SchemeHost() = default;
    // The file into Scheme; a missing file changes nothing.
    virtual void ReadScheme(const QString &fileName) = 0;
    // Scheme with the window's font name; throws FileError.
    virtual void WriteScheme(const QString &fileName) = 0;
    virtual void SetColors() = 0;
    // An empty name keeps the font's family, a size of 0 its size; bold follows Scheme.Fett.
    virtual void ApplyEditorFont(const QString &name, int size) = 0;
    virtual QFont EditorFont() const = 0;
};

namespace qor {

// Colours a panel and its input fields, each with black or white text, whichever reads better on
// it; frames only where the fields would not stand out.
void paintPanel(QWidget *panel, const QColor &colour, const QList<QWidget *> &fields,
                const QColor &fieldColour, bool frames);

// At the window's end: a scheme changed and not saved under a name becomes the default scheme.
// A file that cannot be written is told, and the shutdown goes on.
void saveChangedScheme(SchemeHost &host);

} // namespace qor
