#pragma once

#include <QImage>
#include <QRect>
#include <QStringList>
#include <vector>

// The page's link areas: link strings (a target, or a target, "@" and a hint) and the rectangles in
// page coordinates that refer to them; the rectangles of one link share its string.
struct tNamedArea
{
    int NameIndex = -1;
    int Key = 0; // layout's running number: consecutive rectangles of one link have consecutive keys
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    QImage Normal; // with images: the area as drawn and highlighted
    QImage Hover;
};

class tNamed_rectangle_list
{
public:
    // Appends a link string; answers its index.
    int AddName(const QString &Text);
    // Appends an area without images; answers its index.
    int AddArea(int NameIndex, int Key, const QRect &Rect);
    // Frees every area and, unless KeepNames, the link strings.
    void Clear(bool KeepNames);

    // The link string of an area; empty for an index that refers to none.
    QString NameOf(const tNamedArea &Area) const;

    QStringList Names;
    std::vector<tNamedArea> Areas;
    int HighlightStart = -1;
    int HighlightEnd = -1;
};
