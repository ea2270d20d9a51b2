#include "coursedata/collation.h"

#include <QCollator>

namespace qor {

namespace {

QCollator &collator()
{
    // One per thread: a collator is not meant to be shared between threads.
    thread_local QCollator c = [] {
        QCollator made(QLocale(QLocale::German, QLocale::Germany));
        made.setCaseSensitivity(Qt::CaseInsensitive);
        made.setNumericMode(false);
        made.setIgnorePunctuation(false);
        return made;
    }();
    return c;
}

} // namespace

int compareText(QStringView a, QStringView b)
{
    return collator().compare(a, b);
}

bool startsWithText(QStringView text, QStringView prefix)
{
    if (prefix.isEmpty())
        return true;
    if (text.size() < prefix.size())
        return false;
    return compareText(text.first(prefix.size()), prefix) == 0;
}

} // namespace qor
