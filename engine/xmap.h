#pragma once

#include <QString>
#include <vector>

// Image maps (MAP, AREA): named lists of rectangles of a picture, each with a link target. A picture
// run that names a map gets one link area per map area when the page is laid out.
struct tArea
{
    int Shape = 0; // always 0: only rectangles are read
    QString Href;
    int Left = 0; // relative to the picture's top left corner; Right and Bottom are edges
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

struct tMap
{
    QString Name;
    std::vector<tArea> Areas;
};

class tMapList
{
public:
    // Appends an empty map; answers its index.
    int Add(const QString &Name);
    // The last map of exactly that name, or -1.
    int IndexOf(const QString &Name) const;
    void Clear() { m_maps.clear(); }

    int Count() const { return int(m_maps.size()); }
    bool IsEmpty() const { return m_maps.empty(); }
    tMap &operator[](int i) { return m_maps[size_t(i)]; }
    const tMap &operator[](int i) const { return m_maps[size_t(i)]; }
    tMap &Last() { return m_maps.back(); }

private:
    std::vector<tMap> m_maps;
};
