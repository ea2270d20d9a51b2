#include "engine/checkboxlist.h"

#include <QPainter>
#include <algorithm>

int TCheckBoxList::Add(const TCheckBox &Box)
{
    m_boxes.push_back(Box);
    return Count() - 1;
}

int TCheckBoxList::IndexOfName(const QString &Name) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_boxes[size_t(i)].Name == Name)
            return i;
    return -1;
}

void TCheckBoxList::DrawBox(int Index)
{
    if (Index < 0 || Index >= Count() || !Canvas || Canvas->isNull())
        return;
    const TCheckBox &b = m_boxes[size_t(Index)];
    QPainter p(Canvas);
    p.setPen(Qt::NoPen);
    // Frames as the platform draws them: the right and bottom edges lie inside the rectangle.
    auto frame = [&p](int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top)
            return;
        p.fillRect(left, top, right - left, 1, Qt::black);
        p.fillRect(left, bottom - 1, right - left, 1, Qt::black);
        p.fillRect(left, top, 1, bottom - top, Qt::black);
        p.fillRect(right - 1, top, 1, bottom - top, Qt::black);
    };
    // Page coordinates may be anything: the edges are worked out wide and kept near the canvas.
    const auto edge = [](qint64 v) { return int(std::clamp<qint64>(v, -16, 1 << 20)); };
    const qint64 left = b.X, top = b.Y, right = left + b.Width, bottom = top + b.Height;
    frame(edge(left), edge(top), edge(right), edge(bottom));
    frame(edge(left + 1), edge(top + 1), edge(right - 1), edge(bottom - 1));
    const int insideLeft = edge(left + 2), insideTop = edge(top + 2);
    const int insideRight = edge(right - 2), insideBottom = edge(bottom - 2);
    if (insideRight <= insideLeft || insideBottom <= insideTop)
        return;
    const QRect inside(insideLeft, insideTop, insideRight - insideLeft, insideBottom - insideTop);
    p.fillRect(inside, Qt::white);
    if (!b.Checked)
        return;
    // A tick, not a black square: learners read a filled box as switched off as often as on.
    const qreal w = inside.width(), h = inside.height();
    const auto at = [&](qreal x, qreal y) { return QPointF(inside.left() + x * w, inside.top() + y * h); };
    const QPointF tick[] = {at(0.2, 0.52), at(0.42, 0.76), at(0.8, 0.26)};
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(inside);
    p.setPen(QPen(Qt::black, std::max(2.0, std::min(w, h) / 5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(tick, 3);
}

bool TCheckBoxList::Toggle(const QString &Name)
{
    const int i = IndexOfName(Name);
    if (i < 0)
        return false;
    m_boxes[size_t(i)].Checked = !m_boxes[size_t(i)].Checked;
    DrawBox(i);
    return m_boxes[size_t(i)].Checked;
}
