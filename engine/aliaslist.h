#pragma once

#include <QList>
#include <QString>

// Name-to-value lists of a page: its variables, its "#" aliases and its key list. Names are stored
// upper-cased and found regardless of case; the first match wins.
struct TXAlias
{
    QString Name;
    QString Value;
};

class TXAliasList
{
public:
    // The value of the name, or Default when the name is not in the list.
    QString Value(const QString &Name, const QString &Default = {}) const;
    bool Contains(const QString &Name) const { return IndexOf(Name) >= 0; }
    int IndexOf(const QString &Name) const;
    // Adds the name when missing. The value "*" is not stored: it puts "*" in front of the current
    // value (a target page.htx becomes *page.htx); any other value replaces it.
    void SetValue(const QString &Name, const QString &Value);
    // The name is no longer in the list (an unset page variable goes back to the host's answer).
    void Remove(const QString &Name);
    void Clear() { m_items.clear(); }

    int Count() const { return int(m_items.size()); }
    const TXAlias &operator[](int i) const { return m_items[i]; }

private:
    QList<TXAlias> m_items;
};
