/*
 * Keeps named page rectangles, finds the one under a point and paints areas in their hover or
 * normal image. Names are stored apart and areas refer to them by index, so several rectangles can
 * belong to one link. Highlight remembers which run of areas shows its hover images, so that it
 * can restore that run before it draws another.
 */
#include "engine/namedrectlist.h"

#include <QPainter>
#include <climits>

namespace {

// Rectangles come from page markup and layout: the right and bottom edges are summed wide.
int edge(int Start, int Extent)
{
    // A start of 2147483600 plus 100 is held at 2147483647 instead of wrapping to a negative edge.
    return int(qBound(qint64(INT_MIN), qint64(Start) + Extent, qint64(INT_MAX)));
}

void drawOn(QImage *Canvas, const QImage &Image, int X, int Y)
{
    if (!Canvas || Canvas->isNull() || Image.isNull())
        return;
    QPainter painter(Canvas);
    painter.drawImage(X, Y, Image);
}

} // namespace

// Equal texts are not merged: each call gives a new index, and Highlight treats areas with
// different indexes as different links.
int tNamed_rectangle_list::AddName(const QString &Text)
{
    Names.append(Text);
    return int(Names.size()) - 1;
}

int tNamed_rectangle_list::AddArea(int NameIndex, int Key, const QRect &Rect)
{
    tNamedArea area;
    area.NameIndex = NameIndex;
    area.Key = Key;
    area.Left = Rect.left();
    area.Top = Rect.top();
    // Right and Bottom lie one past the last pixel: left 10 and width 5 give 15, where
    // QRect::right() would say 14.
    area.Right = edge(Rect.left(), Rect.width());
    area.Bottom = edge(Rect.top(), Rect.height());
    Areas.push_back(std::move(area));
    return int(Areas.size()) - 1;
}

int tNamed_rectangle_list::AddAreaWithImages(int NameIndex, int Key, const QRect &Rect)
{
    const int index = AddArea(NameIndex, Key, Rect);
    tNamedArea &area = Areas.back();
    area.WithImages = true;
    // Box areas come from markup: images past a sane size are cut (nothing of them would show).
    const int side = qor::geometry::imageSideBound();
    const QSize size(qBound(0, Rect.width(), side), qBound(0, Rect.height(), side));
    // A zero or negative side leaves both images null; drawing passes over them.
    if (!size.isEmpty()) {
        area.Normal = QImage(size, QImage::Format_RGB888);
        area.Normal.fill(Qt::white);
        area.Hover = area.Normal.copy();
    }
    return index;
}

void tNamed_rectangle_list::ShiftArea(int Index, int DX)
{
    if (Index < 0 || Index >= Count())
        return;
    tNamedArea &area = Areas[size_t(Index)];
    area.Left = edge(area.Left, DX);
    area.Right = edge(area.Right, DX);
}

int tNamed_rectangle_list::IndexOfKey(int Key) const
{
    // With duplicate keys the area added first is found.
    for (size_t i = 0; i < Areas.size(); ++i)
        if (Areas[i].Key == Key)
            return int(i);
    return -1;
}

// Where areas overlap, the one added first wins. An area without images fills Hint, Target and
// Rect but still answers -1, so the result alone does not tell it from a miss; on a miss the three
// keep their old values.
int tNamed_rectangle_list::Find(int X, int Y, QString &Hint, QString &Target, QRect &Rect) const
{
    for (size_t i = 0; i < Areas.size(); ++i) {
        const tNamedArea &area = Areas[i];
        if (!area.Contains(X, Y))
            continue;
        // The name "page@tip" gives the target "page" and the hint "tip".
        SplitAt(NameOf(area), QStringLiteral("@"), Target, Hint);
        Rect = RectOf(int(i));
        return area.HasImages() ? int(i) : -1;
    }
    return -1;
}

void tNamed_rectangle_list::Highlight(int Index, QImage *Canvas, int ScrollY, QImage *SecondCanvas)
{
    if (!Canvas)
        return;
    if (Index == -1) {
        if (HighlightStart >= 0)
            DrawRun(HighlightStart, HighlightEnd, false, Canvas, ScrollY, SecondCanvas);
        HighlightStart = -1;
        HighlightEnd = -1;
        return;
    }
    if (Index < 0 || Index >= Count())
        return;
    // The link's areas: a link wrapped over lines has one rectangle per line, with consecutive keys.
    int start = Index;
    // Keys 7, 8 and 9 under one name at positions 4 to 6 give the run 4 to 6, whichever of them
    // was hit.
    while (start > 0 && Areas[size_t(start - 1)].NameIndex == Areas[size_t(start)].NameIndex &&
           Areas[size_t(start - 1)].Key == Areas[size_t(start)].Key - 1)
        --start;
    int end = Index;
    while (end + 1 < Count() && Areas[size_t(end + 1)].NameIndex == Areas[size_t(end)].NameIndex &&
           Areas[size_t(end + 1)].Key == Areas[size_t(end)].Key + 1)
        ++end;
    // Moving between the lines of one link redraws nothing.
    if (start == HighlightStart)
        return;
    // The old run is restored first, so that where the two overlap the new hover images stay on
    // top.
    if (HighlightStart >= 0)
        DrawRun(HighlightStart, HighlightEnd, false, Canvas, ScrollY, SecondCanvas);
    DrawRun(start, end, true, Canvas, ScrollY, SecondCanvas);
    HighlightStart = start;
    HighlightEnd = end;
}

void tNamed_rectangle_list::DrawRun(int Start, int End, bool Hover, QImage *Canvas, int ScrollY,
                                    QImage *SecondCanvas) const
{
    // The run was found in this list; a list cleared meanwhile has nothing left to restore.
    for (int i = qMax(0, Start); i <= End && i < Count(); ++i) {
        const tNamedArea &area = Areas[size_t(i)];
        const QImage &image = Hover ? area.Hover : area.Normal;
        // Areas hold page coordinates and only the vertical position scrolls: top 500 at scroll
        // position 120 is drawn at 380.
        const int y = edge(area.Top, -ScrollY);
        drawOn(Canvas, image, area.Left, y);
        drawOn(SecondCanvas, image, area.Left, y);
    }
}

void tNamed_rectangle_list::Clear(bool KeepNames)
{
    Areas.clear();
    // Kept names leave the indexes AddName gave out valid for new areas.
    if (!KeepNames)
        Names.clear();
    // The highlight refers to positions in the emptied list; it is forgotten without repainting.
    HighlightStart = -1;
    HighlightEnd = -1;
}

QString tNamed_rectangle_list::NameOf(const tNamedArea &Area) const
{
    return Area.NameIndex >= 0 && Area.NameIndex < Names.size() ? Names[Area.NameIndex] : QString();
}

QRect tNamed_rectangle_list::RectOf(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    const tNamedArea &area = Areas[size_t(Index)];
    // This QRect constructor takes the last pixel inside, hence the 1 taken off each far edge.
    return QRect(QPoint(area.Left, area.Top), QPoint(edge(area.Right, -1), edge(area.Bottom, -1)));
}

// Splits at the first separator: "a@b@c" gives "a" and "b@c". Without a match, or with an empty
// separator, the whole text goes to Left. Text is read again after Left is written, so the two
// must be different strings.
void SplitAt(const QString &Text, const QString &Separator, QString &Left, QString &Right)
{
    const qsizetype at = Separator.isEmpty() ? -1 : Text.indexOf(Separator);
    if (at < 0) {
        Left = Text;
        Right.clear();
        return;
    }
    Left = Text.left(at);
    Right = Text.mid(at + Separator.size());
}
