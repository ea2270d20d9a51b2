/*
 * Keeps name and value pairs in insertion order and searches them linearly. Lookups go through
 * IndexOf, which upper-cases only the requested name, so SetValue must store names already
 * upper-cased.
 */
#include "engine/aliaslist.h"

#include "engine/parser.h"

QString TXAliasList::Value(const QString &Name, const QString &Default) const
{
    int i = IndexOf(Name);
    return i < 0 ? Default : m_items[i].Value;
}

int TXAliasList::IndexOf(const QString &Name) const
{
    const QString key = UpperCase(Name);
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].Name == key)
            return i;
    return -1;
}

void TXAliasList::Remove(const QString &Name)
{
    for (int i = IndexOf(Name); i >= 0; i = IndexOf(Name))
        m_items.removeAt(i);
}

void TXAliasList::SetValue(const QString &Name, const QString &Value)
{
    int i = IndexOf(Name);
    if (i < 0) {
        // The new entry starts empty, so "*" for an unknown name leaves just "*".
        m_items.append({UpperCase(Name), QString()});
        i = int(m_items.size()) - 1;
    }
    if (Value == QLatin1String("*"))
        m_items[i].Value.prepend(u'*');
    else
        m_items[i].Value = Value;
}
