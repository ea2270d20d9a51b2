/*
 * Appends named image maps and finds them by exact name, the latest duplicate winning.
 */
#include "engine/xmap.h"

int tMapList::Add(const QString &Name)
{
    m_maps.push_back(tMap{Name, {}});
    return Count() - 1;
}

int tMapList::IndexOf(const QString &Name) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (m_maps[size_t(i)].Name == Name)
            return i;
    return -1;
}
