#include "engine/namedrectlist.h"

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
    area.Right = Rect.left() + Rect.width();
    area.Bottom = Rect.top() + Rect.height();
    Areas.push_back(std::move(area));
    return int(Areas.size()) - 1;
}

void tNamed_rectangle_list::Clear(bool KeepNames)
{
    Areas.clear();
    if (!KeepNames)
        Names.clear();
    HighlightStart = -1;
}

QString tNamed_rectangle_list::NameOf(const tNamedArea &Area) const
{
    return Area.NameIndex >= 0 && Area.NameIndex < Names.size() ? Names[Area.NameIndex] : QString();
}
