/*
 * Keeps named styles in order of definition; redefining one moves it to the end, so indexes
 * returned earlier can shift.
 */
#include "engine/xstylelist.h"

int TXStyleList::Add(const TXStyle &Style)
{
    std::erase_if(m_styles, [&](const TXStyle &s) { return s.Name == Style.Name; });
    m_styles.push_back(Style);
    return Count() - 1;
}

const TXStyle *TXStyleList::Find(const QString &Name) const
{
    for (auto it = m_styles.rbegin(); it != m_styles.rend(); ++it)
        if (it->Name == Name)
            return &*it;
    return nullptr;
}
