#pragma once

#include "engine/fmttext.h"

#include <QImage>
#include <QRect>
#include <QString>

// What layout and rendering ask of the page's exercises: the typed-answer fields, the drag holes and
// blocks and the sentence-building parts, and the widgets shown after a page is drawn. The exercise
// code implements it and hands it to the page; a page without it (tests, tools, the fuzzer) lays out
// and draws its text, and nothing of exercises.
class PageExercises
{
public:
    virtual ~PageExercises() = default;

    // --- layout ----------------------------------------------------------------------------------
    // The width every drag block and drag hole has.
    virtual int DragBlockWidth() const = 0;
    // The typed-answer field goes over its run: Rect is the run's rectangle (a field with a 3D border
    // sits 2 pixels higher and is 4 taller), with a white background, the run's font in black at its
    // normalised size and margin 0; it stays hidden until the page is drawn.
    virtual void PlaceAnswerField(int Field, const QRect &Rect, int Run, const FontPart &Font) = 0;
    // The drag hole learns its rectangle, its run and the word that fits it.
    virtual void PlaceDragHole(int Hole, const QRect &Rect, int Run, const QString &Word) = 0;

    // --- rendering -------------------------------------------------------------------------------
    // The gap's text as drawn on the page (one pixel higher than the run): the field's background.
    virtual void SetAnswerFieldBackground(int Field, const QImage &Background) = 0;
    // The first block's bitmap takes the height and font of a hole's run.
    virtual void SetDragBlockFont(int Height, const FontPart &Font) = 0;
    // Shuffles the drag blocks and draws them on the back buffer.
    virtual void DrawDragBlocks(QImage &Buffer) = 0;
    // Shuffles the parts of each sentence-building exercise and draws them on the back buffer.
    virtual void DrawSentenceParts(QImage &Buffer) = 0;
    // The page scrolled by DY pixels (negative: its content moved up): the buttons move with it.
    virtual void MoveButtons(int DY) = 0;
    // After the page is drawn: the recorder, the unsolved answer fields (the first one takes the
    // focus when ParentVisible), the INPUT field and the buttons are shown.
    virtual void ShowWidgets(bool ParentVisible) = 0;
};
