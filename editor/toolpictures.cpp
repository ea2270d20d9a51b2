/*
 * Paints the tool bar pictures from vector shapes, so no image files are needed. Control runs from
 * toolIcon through toolPicture, which prepares a transparent image and a scaled painter, to draw,
 * which composes the chosen picture from small helpers. They all share that painter, whose pen and
 * brush stay as the last call left them. Later shapes cover earlier ones, so the order of calls
 * within a picture matters.
 */
#include "editor/toolpictures.h"

#include "platform/fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace qor {
namespace {

// Each picture is drawn on a grid of 24 x 24 units and scaled to the size asked for.
constexpr qreal Grid = 24;

const QColor Outline(60, 60, 60);
const QColor Sheet(255, 255, 255);
const QColor Folder(240, 190, 60);
const QColor FolderFront(250, 215, 110);
const QColor Disk(45, 90, 170);
const QColor DiskRed(190, 45, 45);
// Also fills the folded corner in sheet, so a change here shows on pages as well as on floppies.
const QColor Label(235, 235, 235);
const QColor Metal(170, 175, 185);
const QColor PrinterBody(150, 155, 165);
const QColor Green(40, 150, 60);
const QColor Red(210, 40, 40);
const QColor BookCover(60, 110, 180);
const QColor CardLine(120, 160, 220);
const QColor CardHead(220, 80, 80);

// A filled shape outlined a shade darker than its colour.
void shape(QPainter &p, const QPolygonF &outline, const QColor &fill, int darker = 150)
{
    // A factor of 150 divides the colour's brightness by 1.5. The pen's width is in grid units and
    // scales with the picture: 1 unit is 2 pixels at size 48.
    p.setPen(QPen(fill.darker(darker), 1));
    p.setBrush(fill);
    p.drawPolygon(outline);
}

void sheet(QPainter &p, const QRectF &r)
{
    // A page with its top right corner folded over.
    const qreal fold = 5;
    QPolygonF page;
    // For the rectangle (5, 2.5, 14, 19) the cut runs from (14, 2.5) to (19, 7.5). The corner
    // triangle below uses the same two points, so it closes the cut exactly.
    page << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold)
         << r.bottomRight() << r.bottomLeft();
    p.setPen(QPen(Outline, 1));
    p.setBrush(Sheet);
    p.drawPolygon(page);
    QPolygonF corner;
    corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
           << QPointF(r.right(), r.top() + fold);
    p.setBrush(Label);
    p.drawPolygon(corner);
}

void plus(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::FlatCap));
    // The white bars end 2 units inside the disc: a radius of 6 gives arms of 4. Flat caps add
    // nothing to that length.
    const qreal arm = radius - 2;
    p.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
    p.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
}

void cross(QPainter &p, const QPointF &centre, qreal arm, const QColor &colour)
{
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void floppy(QPainter &p, const QColor &body)
{
    shape(p, QPolygonF({{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}}), body);
    // The shutter at the top, the label below.
    p.setPen(Qt::NoPen);
    p.setBrush(Metal);
    p.drawRect(QRectF(7, 3.5, 9, 6));
    // A slot in the body's colour looks like a hole in the shutter, so it must be painted after
    // the metal.
    p.setBrush(body);
    p.drawRect(QRectF(12.5, 4.5, 2, 4));
    p.setBrush(Label);
    p.drawRect(QRectF(6, 13, 12, 7.5));
}

void card(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Outline, 1));
    p.setBrush(Sheet);
    p.drawRect(r);
    p.setPen(QPen(CardHead, 1));
    p.drawLine(QPointF(r.left() + 1.5, r.top() + 3), QPointF(r.right() - 1.5, r.top() + 3));
    p.setPen(QPen(CardLine, 1));
    // Stops short of the bottom edge: a card from 3.5 to 14.5 gets lines at 9.5 and 12.5, and 15.5
    // is past the limit of 13.5.
    for (qreal y = r.top() + 6; y < r.bottom() - 1; y += 3)
        p.drawLine(QPointF(r.left() + 1.5, y), QPointF(r.right() - 1.5, y));
}

void arrowDown(QPainter &p, qreal x, qreal top, qreal bottom, const QColor &colour)
{
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    // The shaft ends 3 units above the tip and the head begins 4 above it; the overlap leaves no
    // gap between them.
    p.drawLine(QPointF(x, top), QPointF(x, bottom - 3));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF head;
    head << QPointF(x - 3.5, bottom - 4) << QPointF(x + 3.5, bottom - 4) << QPointF(x, bottom);
    p.drawPolygon(head);
}

void letter(QPainter &p, const QString &text, const QRectF &r)
{
    p.setFont(gdiFont(QStringLiteral("Arial"), -9, true));
    p.setPen(Outline);
    p.drawText(r, Qt::AlignCenter, text);
}

// Coordinates are grid units, so the painter must be scaled already. Many edges lie on halves: a
// pen 1 wide centred on 2.5 covers 2 to 3, which is one full pixel at size 24. A value without a
// case draws nothing.
void draw(QPainter &p, ToolPicture which)
{
    switch (which) {
    case ToolPicture::NewLibrary:
        sheet(p, QRectF(5, 2.5, 14, 19));
        break;
    case ToolPicture::Open: {
        // The back of the folder with its tab, a sheet in it, the front tilted open.
        shape(p, QPolygonF({{2.5, 6}, {8, 6}, {10, 8}, {19.5, 8}, {19.5, 20.5}, {2.5, 20.5}}), Folder, 160);
        p.setPen(QPen(Outline, 1));
        p.setBrush(Sheet);
        p.drawRect(QRectF(5.5, 4.5, 11, 10));
        shape(p, QPolygonF({{5.5, 11.5}, {22.5, 11.5}, {19.5, 20.5}, {2.5, 20.5}}), FolderFront, 160);
        break;
    }
    case ToolPicture::Append:
        sheet(p, QRectF(3.5, 2.5, 13, 18));
        plus(p, QPointF(16.5, 16.5), 6, Green);
        break;
    case ToolPicture::Save:
        floppy(p, Disk);
        break;
    case ToolPicture::Print:
        // Paper coming out of the top, the body, the tray's slot and a lamp.
        p.setPen(QPen(Outline, 1));
        p.setBrush(Sheet);
        p.drawRect(QRectF(6.5, 2.5, 11, 8));
        // The body starts at 9.5 and hides the paper's lower end at 10.5, so the sheet seems to
        // come out of it.
        p.setBrush(PrinterBody);
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 9), 2, 2);
        p.setBrush(Sheet);
        p.drawRect(QRectF(6.5, 15.5, 11, 6));
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        p.drawEllipse(QPointF(18.5, 12.5), 1.2, 1.2);
        break;
    case ToolPicture::PrintCards:
        card(p, QRectF(2.5, 3.5, 15, 11));
        card(p, QRectF(6.5, 9.5, 15, 11));
        break;
    case ToolPicture::CopyFromDictionary: {
        // A closed book at the left, an arrow from it down to the right.
        shape(p, QPolygonF(QRectF(2.5, 2.5, 11, 15)), BookCover);
        // The outline pen set by shape is still active and frames the page edges too.
        p.setBrush(Sheet);
        p.drawRect(QRectF(4.5, 15.5, 9, 2));
        p.setPen(QPen(Sheet, 1));
        p.drawLine(QPointF(5, 6.5), QPointF(11, 6.5));
        QPainterPath arrow;
        arrow.moveTo(9, 11);
        // The last control point lies straight above the end, so the curve arrives vertically at
        // the arrow head.
        arrow.cubicTo(14, 11, 17, 13, 17, 17);
        p.setPen(QPen(Green, 2.5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        p.setPen(Qt::NoPen);
        p.setBrush(Green);
        QPolygonF head;
        head << QPointF(12.5, 16.5) << QPointF(21.5, 16.5) << QPointF(17, 22);
        p.drawPolygon(head);
        break;
    }
    case ToolPicture::Sort:
        letter(p, QStringLiteral("A"), QRectF(2, 1, 11, 11));
        letter(p, QStringLiteral("Z"), QRectF(2, 12, 11, 11));
        arrowDown(p, 17.5, 3, 21.5, Disk);
        break;
    case ToolPicture::DeleteEntry:
        card(p, QRectF(2.5, 4.5, 16, 12));
        cross(p, QPointF(16.5, 16.5), 4, Red);
        break;
    case ToolPicture::SaveTake: {
        floppy(p, DiskRed);
        // A short wave on the label: the take's sound.
        QPainterPath wave;
        wave.moveTo(7, 17);
        // Four arcs, each 3 wide, run from x = 7 to 19, alternately up and down. A quadratic curve
        // rises half way to its control point, so they peak at 15.25 and 18.75.
        for (int i = 0; i < 4; ++i)
            wave.quadTo(8.5 + 3 * i, i % 2 ? 20.5 : 13.5, 10 + 3 * i, 17);
        p.setPen(QPen(DiskRed.darker(130), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        break;
    }
    case ToolPicture::Play: {
        QPolygonF triangle;
        triangle << QPointF(5, 3) << QPointF(20, 12) << QPointF(5, 21);
        p.setPen(QPen(Green.darker(150), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Green);
        p.drawPolygon(triangle);
        break;
    }
    }
}

} // namespace

QImage toolPicture(ToolPicture which, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels. An empty size gives a null image, which a painter
    // cannot open, hence the early return.
    image.fill(Qt::transparent);
    if (size.isEmpty())
        return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Grid is a qreal, so 16 / 24 gives 0.667 and not 0. A size that is not square stretches the
    // picture.
    p.scale(size.width() / Grid, size.height() / Grid);
    draw(p, which);
    return image;
}

QIcon toolIcon(ToolPicture which)
{
    QIcon icon;
    // Each size is drawn afresh, so the icon can offer a sharp picture instead of scaling one.
    // QPixmap needs the GUI application to exist.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(toolPicture(which, QSize(size, size))));
    return icon;
}

} // namespace qor
