#include "engine/checkboxlist.h"

#include <QPainter>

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
    frame(b.X, b.Y, b.X + b.Width, b.Y + b.Height);
    frame(b.X + 1, b.Y + 1, b.X + b.Width - 1, b.Y + b.Height - 1);
    const QRect inside(b.X + 2, b.Y + 2, b.Width - 4, b.Height - 4);
    if (inside.isValid())
        p.fillRect(inside, b.Checked ? Qt::black : Qt::white);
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
