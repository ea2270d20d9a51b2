#pragma once

#include <QImage>
#include <QString>
#include <vector>

// The check boxes a page draws itself (CHECKBOX tags and the "+name" links that toggle them). The
// page hands the list the image to draw on before each drawing: the back buffer while rendering and
// when a box is toggled.
struct TCheckBox
{
    int X = 0; // page coordinates of the box
    int Y = 0;
    int Width = 0;
    int Height = 0;
    bool Checked = false;
    QString Name;
    int Reserved1 = -1;
    int Reserved2 = -1;
};

class TCheckBoxList
{
public:
    // Appends a box; answers its index.
    int Add(const TCheckBox &Box);
    // The first box with exactly that name, or -1.
    int IndexOfName(const QString &Name) const;
    // Two black frames around a white inside, with a black tick when checked; nothing without a
    // canvas or for an index outside the list.
    void DrawBox(int Index);
    // Flips the named box and draws it; answers the new state. An unknown name answers false.
    bool Toggle(const QString &Name);

    int Count() const { return int(m_boxes.size()); }
    TCheckBox &operator[](int i) { return m_boxes[size_t(i)]; }
    const TCheckBox &operator[](int i) const { return m_boxes[size_t(i)]; }

    QImage *Canvas = nullptr; // not owned

private:
    std::vector<TCheckBox> m_boxes;
};
