/*
 * Appends shape records, numbered from 0.
 */
#include "engine/boxlist.h"

int TBoxList::Add(const TBox &Box)
{
    // Growth may invalidate references and iterators taken earlier.
    m_items.push_back(Box);
    return Count() - 1;
}
