#pragma once

#include "engine/fmttext.h"

#include <QRect>

// Helpers of the layout stage (layout.cpp) that rendering and tests share. The layout itself is
// PageDocument::LayoutPage.

// The larger of two numbers.
inline int MaxInteger(int A, int B)
{
    return A > B ? A : B;
}

// The pixel position of an X tag's stored value in an available width: 101 to 109 are tenths of the
// width, other positive values percent, negative values pixels.
int XPositionValue(int Value, int Width);

// A picture side at a SCALE percentage, rounded; enlarged to the picture bound (4096 pixels) at most.
int ScaledPictureSize(int Size, int Scale);

// The line spacing of a run: stored values above 1000 carry 2000 on top (FONT LINESPACE).
inline int LineSpacingOf(int LineSpace)
{
    return LineSpace > 1000 ? LineSpace - 2000 : LineSpace;
}

// A rectangle of page coordinates from numbers markup may have made of any size: its corner and
// size are kept where its edges are still numbers.
QRect PageRect(qint64 Left, qint64 Top, qint64 Width, qint64 Height);

// A laid-out run's rectangle: from its baseline less its ascent to its baseline plus its descent.
QRect RunRect(const TXText &Run);
