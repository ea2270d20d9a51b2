#pragma once

#include "engine/geometrybounds.h"

#include <QColor>
#include <QImage>
#include <functional>

class PageDocument;

// The rendering stage: a laid-out page drawn into its back buffer, in a fixed order: background,
// shapes, mosaic, pictures, text and check boxes, the hover images of links and linked boxes, drag
// blocks and sentence parts. Only the buffer is drawn on; the control shows it in its paint event.
struct RenderRequest
{
    int Width = 800;        // the control's
    int ClientHeight = 572; // the control's height
    // A mosaic tile drawn later by the mosaic's timer, in page coordinates.
    std::function<void(const QRect &)> TileChanged;
    // A picture of the cache drawn on this page changed later (its index): the page draws it again.
    std::function<void(int Index)> PictureChanged;
};

// Sizes the buffer (page height + 16 when the page is higher than the client area, else the client
// height) and draws the page into it.
void DrawPage(PageDocument &Page, QImage &Buffer, const RenderRequest &Request);

// What lies under Rect in Buffer, to be drawn back at Rect's top-left. The part beyond the buffer's
// right and bottom edges is left off: drawing clips it anyway, and a field or block far off the
// page would otherwise copy megabytes of nothing.
QImage CopyUnder(const QImage &Buffer, const QRect &Rect);

// A format colour as drawn: the page's text and link colour markers resolved, a palette index taken
// from the platform's default palette.
QColor PageColor(const PageDocument &Page, int Color);

// Back buffers are never higher than this (qor::geometry::bufferHeightBound()): a page taller than it
// is cut off at the bottom.
constexpr int kMaxBufferHeight = qor::geometry::MaxBufferHeight;
