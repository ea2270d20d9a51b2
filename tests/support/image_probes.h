#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <algorithm>
#include <cmath>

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

// The contrast of two colours as the web's accessibility guidelines measure it: 1 (the same
// luminance) to 21 (black on white); 4.5 is the least for ordinary text.
inline double contrastRatio(const QColor &a, const QColor &b)
{
    auto luminance = [](const QColor &c) {
        auto channel = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace qor::test
