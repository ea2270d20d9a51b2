#pragma once

#include "engine/fmttext.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

// What the exercises drew on the back buffer while the page was drawn: the renderer fills it again
// before the next page goes into the same buffer. Anything drawn that is not noted here makes that
// next page fill the whole buffer (Unknown).
struct ExerciseDrawing
{
    std::vector<QRect> Rects;
    bool Unknown = false;

    void Note(const QRect &Rect)
    {
        if (!Rect.isEmpty())
            Rects.push_back(Rect);
    }
};

// What layout and rendering ask of the page's exercises: the typed-answer fields, the drag holes and
// blocks and the sentence-building parts, and the widgets shown after a page is drawn; and what the
// page's mouse handling and links hand to them (dragging, the praise after a multiple-choice answer).
// ExerciseLists implements it; a page asks its own unless a test hands it another, and a page
// without any lays out and draws its text, and nothing of exercises.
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
    // Draws the drag blocks on the back buffer, noting where in Drawn; the page's first draw
    // shuffles and places them, later draws keep them where they are.
    virtual void DrawDragBlocks(QImage &Buffer, ExerciseDrawing &Drawn) = 0;
    // Draws the parts of each sentence-building exercise on the back buffer, noting where in
    // Drawn; a sentence's first draw shuffles its parts, later draws keep their order.
    virtual void DrawSentenceParts(QImage &Buffer, ExerciseDrawing &Drawn) = 0;
    // The page scrolled by DY pixels (negative: its content moved up): the answer fields, the INPUT
    // field and the buttons move with it, so none floats over the wrong text.
    virtual void MoveWidgets(int DY) = 0;
    // After the page is drawn: the recorder, the unsolved answer fields (the first one takes the
    // focus when ParentVisible), the INPUT field and the buttons are shown.
    virtual void ShowWidgets(bool ParentVisible) = 0;

    // --- the page's mouse handling ---------------------------------------------------------------
    // The page's mouse handlers hand dragging over here; points are in page coordinates (the
    // client point moved down by the scroll position). Without drag exercises nothing is dragged.
    // A block or a sentence part is being dragged.
    virtual bool Dragging() const { return false; }
    // Hover, while nothing is dragged: a drag block or a sentence part lies under the point (the
    // sentence exercises remember the part under the pointer for a pick-up).
    virtual bool OverDragItem(const QPoint &Point)
    {
        Q_UNUSED(Point)
        return false;
    }
    // The left button went down on no link area: a drag block, else a sentence part, is picked up.
    virtual void PickUp(const QPoint &Point) { Q_UNUSED(Point) }
    // The left button is held during a drag: the item snaps and moves.
    virtual void DragMotion(const QPoint &Point) { Q_UNUSED(Point) }
    // The button went up during a drag: the item fills its hole or glides back.
    virtual void Drop(const QPoint &Point) { Q_UNUSED(Point) }

    // While the praise animation runs the page's mouse handlers do nothing.
    virtual bool Animating() const { return false; }

    // --- multiple choice -------------------------------------------------------------------------
    // The praise (Positive) or pity animation over the whole page for Duration milliseconds; the
    // page's mouse handlers do nothing meanwhile.
    virtual void ShowReaction(bool Positive, int Duration)
    {
        Q_UNUSED(Positive)
        Q_UNUSED(Duration)
    }
};
