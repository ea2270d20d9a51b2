#pragma once

#include "engine/geometrybounds.h"

#include <QImage>
#include <QRect>
#include <QStringList>
#include <vector>

// The page's link areas: link strings (a target, or a target, "@" and a hint) and the rectangles in
// page coordinates that refer to them; the rectangles of one link share its string. The page finds
// the link under the mouse here, and swaps the normal and hover images of a link's areas.
struct tNamedArea
{
    int NameIndex = -1;
    int Key = 0; // layout's running number: consecutive rectangles of one link have consecutive keys
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QImage Normal; // with images: the area as drawn and highlighted
    QImage Hover;
    bool WithImages = false; // made with images (an empty area's images are empty)

    bool HasImages() const { return WithImages || !Normal.isNull() || !Hover.isNull(); }
    bool Contains(int X, int Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
};

class tNamed_rectangle_list
{
public:
    // Appends a link string; answers its index.
    int AddName(const QString &Text);
    // Appends an area without images; answers its index.
    int AddArea(int NameIndex, int Key, const QRect &Rect);
    // Appends an area with two 24-bit images of its size (rendering paints them); answers its index.
    int AddAreaWithImages(int NameIndex, int Key, const QRect &Rect);
    // Moves an area horizontally (picture links aligned to the centre or right).
    void ShiftArea(int Index, int DX);
    // The first area with that key, or -1.
    int IndexOfKey(int Key) const;
    // The first area that holds the point, edges included: its link string split at the first "@"
    // into Target and Hint, and its rectangle. Answers the area's index when it has images, -1
    // otherwise; the outputs stay untouched when no area holds the point.
    int Find(int X, int Y, QString &Hint, QString &Target, QRect &Rect) const;
    // Highlights the link of the area (all its areas: same string, consecutive keys): the link shown
    // before gets its normal images back, this one its hover images, drawn at (Left, Top - ScrollY)
    // on the canvas and on the second canvas when given. -1 only puts the normal images back.
    void Highlight(int Index, QImage *Canvas, int ScrollY, QImage *SecondCanvas = nullptr);
    // Frees every area and, unless KeepNames, the link strings.
    void Clear(bool KeepNames);

    // The link string of an area; empty for an index that refers to none.
    QString NameOf(const tNamedArea &Area) const;
    QRect RectOf(int Index) const;
    int Count() const { return int(Areas.size()); }

    static constexpr int kMaxImageSide = qor::geometry::MaxImageSide; // imageSideBound() in force

    QStringList Names;
    std::vector<tNamedArea> Areas;
    int HighlightStart = -1; // the highlighted link's first and last area; -1 none
    int HighlightEnd = -1;

private:
    void DrawRun(int Start, int End, bool Hover, QImage *Canvas, int ScrollY, QImage *SecondCanvas) const;
};

// Left is the text before the first separator (all of it when there is none), Right the text after
// it (empty when there is none).
void SplitAt(const QString &Text, const QString &Separator, QString &Left, QString &Right);
