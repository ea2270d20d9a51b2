#pragma once

#include "engine/fmttext.h"

#include <QString>
#include <vector>

// Named text styles: FONT with ID defines one, the tag "+" and the name applies it. The list grows
// over the life of the page control (styles are not cleared with the page).
struct TXStyle
{
    QString Name; // as written; tag names are upper-cased, so only capitals are ever found
    FontPart Font;
    int LineSpace = 1; // as written in LINESPACE (not with 2000 on top)
    int Tracking = 0;
};

class TXStyleList
{
public:
    // A style of the same name defined before goes: the latest definition wins, and a page shown
    // again and again does not grow the list.
    int Add(const TXStyle &Style);
    // The style defined last with exactly that name; null when none.
    const TXStyle *Find(const QString &Name) const;
    void Clear() { m_styles.clear(); }
    int Count() const { return int(m_styles.size()); }
    const TXStyle &operator[](int i) const { return m_styles[size_t(i)]; }

private:
    std::vector<TXStyle> m_styles;
};
