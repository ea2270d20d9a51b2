#pragma once

#include <QtGlobal>
#include <vector>

// The page's shapes: one record per BOX or ELLIPSE tag, in page order. Layout lets text flow inside
// a box and grows an auto-height box with it; rendering draws the shapes and the hover colours of
// linked boxes.
struct TBox
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 20;
    bool Filled = false;
    int FillColor = 0;
    int OnColor = -1; // hover colours of a linked box; -1 none
    int OffColor = -1;
    int OnColor2 = 0xFFFFFF;
    int OffColor2 = 0xFFFFFF;
    int LinkIndex = -1; // the highlighting link area of a box with hover colours
    int TextOffset = 0; // YO: from the box's top to its first line
    int BorderColor = 0;
    int BorderWidth = 0;
    bool AutoHeight = false; // the height follows the text inside
    bool OnTop = false;      // drawn over the pictures
    quint8 Shape = 0;        // 0 rectangle, 1 rounded rectangle, 2 ellipse, 3 random, 4 3D
    int Radius = 30;
    int Offset = 0;
    int Alpha = 255;
    int Mode = 0; // transition mode of the blending bitmap
};

// Owns the page's box records; cleared with the page.
class TBoxList
{
public:
    // Appends a record; answers its index.
    int Add(const TBox &Box);
    void Clear() { m_items.clear(); }

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    TBox &operator[](int i) { return m_items[size_t(i)]; }
    const TBox &operator[](int i) const { return m_items[size_t(i)]; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<TBox> m_items;
};
