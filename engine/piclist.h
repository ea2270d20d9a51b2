#pragma once

#include "engine/geometrybounds.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// A page's picture cache: pictures are loaded once per name (ignoring case) and held as 24-bit
// images. A name with a leading "*" keeps its picture for the life of the page control; the others
// go with the page. "$name" reads the program's picture resource ":/rcdata/<ResourceName>"; a name
// beginning with "%" gives an empty picture (the host draws such pictures on request).
class TXPicture
{
public:
    QImage Bitmap; // 24 bits per pixel
    int X = 0;     // page position where the picture was last drawn
    int Y = 0;
    QString Name; // as loaded, without a leading "*"
    bool Permanent = false;
    // The page that drew the picture last draws it again where it drew it: rendering connects it,
    // and the next page takes it off again.
    std::function<void()> OnChange;

    // The bitmap was drawn on: tells the page that shows the picture.
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    // A new bitmap (kept in 24 bits), told as a change.
    void Assign(const QImage &Image);
};

class tPicture_list
{
public:
    // The index of the picture of that name, loaded when not cached; -1 (after a message) when it
    // cannot be loaded.
    int Load(const QString &Name);
    // The picture whose name equals the given one ignoring case; -1 when none.
    int IndexOf(const QString &Name) const;
    // A new unnamed page picture of that size (clamped to a sane size), black; answers its index.
    int AddBlank(int Width, int Height);
    // Frees every picture that is not permanent.
    void DropPageItems();

    int Count() const { return int(m_items.size()); }
    TXPicture &operator[](int i) { return *m_items[size_t(i)]; }
    const TXPicture &operator[](int i) const { return *m_items[size_t(i)]; }

    static constexpr int kMaxBlankSide = qor::geometry::MaxImageSide; // imageSideBound() in force

private:
    std::vector<std::unique_ptr<TXPicture>> m_items;
};

// The image of a picture name (a file, or "$" and a resource), or a null image when it cannot be
// read, with Why set to the reason; no message.
QImage ReadPicture(const QString &Name, QString *Why = nullptr);

// The resource name of a picture name: every "-" and "." becomes "_".
QString ResourceName(const QString &Name);
