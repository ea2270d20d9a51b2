#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The editor main window's geometry as pure arithmetic: the window places its parts by these rules
// rather than by anchoring, so each rule is a function of a few sizes and can be checked as a table.
// All sizes in pixels.
namespace qor {

// --- the window ----------------------------------------------------------------------------------

struct WindowLayoutInput
{
    int clientWidth = 0;  // W
    int clientHeight = 0; // H
    int outerHeight = 0;  // FH: decides the font size and the list's row height
    int menuBarHeight = 0;
    int toolBarHeight = 0;
    int statusBarHeight = 0;
    bool statusBarVisible = true;
    bool infoPanelVisible = true;
};

struct WindowLayout
{
    int sizeClass = 0; // which font size of the scheme applies: 0 small, 1 middle, 2 large
    int rowHeight = 0; // of the list
    int leftWidth = 0;
    int bottomHeight = 0; // dictionary and information panels
    QRect statusBar;
    QRect list; // the preview page takes the same place
    QRect dictionaryPanel;
    QRect recordPanel;
    QRect infoPanel;
};

// Widths and heights never fall below 0, however small the window.
WindowLayout windowLayout(const WindowLayoutInput &in);

// The list's second column (the score); the first takes the rest of the list's client width.
constexpr int ScoreColumnWidth = 80;

// Index of the window-size item ticked for an outer size: 0 "640 x 480", 1 "800 x 600",
// 2 "1024 x 768"; -1 for any other size.
int windowSizeItem(QSize outer);

// The size an item's caption names: "&800 x 600" gives 800 x 600 (the number before " x " and the
// number in the four characters after it). An invalid size for a caption of another form.
QSize windowSizeOfCaption(QString caption);

// --- the record panel ----------------------------------------------------------------------------

struct RecordPanelInput
{
    int width = 0;
    int height = 0;
    int lineHeight = 0; // lh: height of "AgJO" in the window's font + 1
    int listHeight = 0; // height of the drop-down lists (difficulty, word class)
    // What the controls need to show their text whole (0: nothing beyond the rules): a one-line
    // field's height, the show-meaning check box, each list's width.
    int fieldHeight = 0;
    QSize checkBox;
    int difficultyWidth = 0;
    int wordClassWidth = 0;
    QSize flagButton; // the two flag buttons
    QSize playButton; // vPlay
};

struct RecordPanelLayout
{
    bool secondContext = false; // the second context block (label, check box, field) is shown
    QRect flagRow0;             // the flag button standing above
    QRect flagRow2;             // the other one
    QRect word;                 // eVokabel
    QRect play;                 // vPlay
    QRect difficulty;           // Schwierigkeit
    QRect wordClass;            // EWortart
    QRect meaning0;             // eBedeutung0
    QRect meaning1;             // eBedeutung1
    QPoint contextLabel[2];     // k1, k2: their top left corner (a label keeps its own size)
    QRect contextCheckBox[2];   // Ktx_dazu1, Ktx_dazu2
    QRect context[2];           // eKontext0, eKontext1
};

// Below 400 pixels of height the panel has five rows and hides the second context block.
constexpr int SecondContextMinHeight = 400;
// The least room between the difficulty list and the word-class list.
constexpr int ListGap = 10;
// The show-meaning check boxes are at least this size.
constexpr QSize LeastCheckBox(121, 17);

RecordPanelLayout recordPanelLayout(const RecordPanelInput &in);

// --- the dictionary panel ------------------------------------------------------------------------

struct DictionaryPanelInput
{
    int width = 0;
    int height = 0;
    int lineHeight = 0;         // lh as above
    int listHeight = 0;         // DBWortart
    int directionTextWidth = 0; // "Französisch-Deutsch" in the window's font
    int fieldHeight = 0;        // what dbVokabel needs to show a whole line (0: lh will do)
    int wordClassWidth = 0;     // what DBWortart needs to show its longest item (0: a third will do)
};

struct DictionaryPanelLayout
{
    QRect word;                                                // dbVokabel
    QRect wordClass;                                           // DBWortart
    QRect meanings;                                            // dbBedeutung
    QRect first, previous, direction, next, last, add, remove; // the button row
    bool shortDirectionCaption = false; // the direction's name does not fit: "Französisch-D"
};

constexpr int DictionaryButtonWidth = 25;

DictionaryPanelLayout dictionaryPanelLayout(const DictionaryPanelInput &in);

} // namespace qor
