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
    if (insideRight > insideLeft && insideBottom > insideTop)
        p.fillRect(insideLeft, insideTop, insideRight - insideLeft, insideBottom - insideTop,
                   b.Checked ? Qt::black : Qt::white);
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
