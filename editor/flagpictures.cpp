/*
 * Paints small flags in memory and maps list rows to them. A row's state goes through
 * rowImageIndex to an index, which rowFlag turns into the picture that flagPicture draws. The two
 * mappings must keep the same numbering, or rows would show the wrong flag.
 */
#include "editor/flagpictures.h"

#include <QPainter>
#include <array>

namespace qor {
namespace {

QColor grey(QColor c)
{
    // Weighs the grey value once against 192 twice, which squeezes the result into 128 (black) to
    // 213 (white).
    const int g = qGray(c.rgb());
    // Lighter than the plain grey value, so the current row's coloured flag stands out.
    return QColor((g + 2 * 192) / 3, (g + 2 * 192) / 3, (g + 2 * 192) / 3);
}

} // namespace

QImage flagPicture(FlagPicture which, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const bool german = which == FlagPicture::German || which == FlagPicture::GermanGrey;
    const bool greyed = which == FlagPicture::GermanGrey || which == FlagPicture::ForeignGrey;
    // Three bands: horizontal black, red, gold; vertical blue, white, red.
    const std::array<QColor, 3> bands =
        german ? std::array<QColor, 3>{QColor(0, 0, 0), QColor(221, 0, 0), QColor(255, 206, 0)}
               : std::array<QColor, 3>{QColor(0, 35, 149), QColor(255, 255, 255), QColor(237, 41, 57)};
    const QRect field(1, 1, size.width() - 2, size.height() - 2);
    if (field.isEmpty())
        return image;
    QPainter p(&image);
    for (int i = 0; i < 3; ++i) {
        QRect band;
        if (german) {
            // Each band ends where the next begins, so rounding leaves no gap: at 16 pixels the
            // field is 14 high and the bands are 4, 5 and 5.
            const int top = field.top() + field.height() * i / 3;
            const int bottom = field.top() + field.height() * (i + 1) / 3;
            band = QRect(field.left(), top, field.width(), bottom - top);
        } else {
            const int left = field.left() + field.width() * i / 3;
            const int right = field.left() + field.width() * (i + 1) / 3;
            band = QRect(left, field.top(), right - left, field.height());
        }
        p.fillRect(band, greyed ? grey(bands[i]) : bands[i]);
    }
    p.setPen(greyed ? QColor(160, 160, 160) : QColor(64, 64, 64));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1 to
    // stay off the margin.
    p.drawRect(field.adjusted(0, 0, -1, -1));
    return image;
}

FlagPicture rowFlag(int imageIndex)
{
    switch (imageIndex) {
    case 0:
        return FlagPicture::GermanGrey;
    case 1:
        return FlagPicture::German;
    case 2:
        return FlagPicture::ForeignGrey;
    default:
        return FlagPicture::Foreign;
    }
}

int rowImageIndex(bool current, bool german)
{
    if (current)
        return german ? 1 : 3;
    return german ? 0 : 2;
}

} // namespace qor
