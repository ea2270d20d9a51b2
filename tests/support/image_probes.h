#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

namespace qor::test {

// Pixels of the rectangle (within the image) that are not the background colour: how much was drawn.
inline int pixelsUnlike(const QImage &image, const QRect &rect, const QColor &background)
{
    int count = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += QColor(image.pixel(x, y)) != background;
    return count;
}

} // namespace qor::test
