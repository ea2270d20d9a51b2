#include "coursedata/accents.h"

#include <algorithm>

namespace qor {

namespace {

// Letters that no accent takes apart: they are written as two.
const char *spelledOut(char16_t c)
{
    switch (c) {
    case u'œ':
        return "oe";
    case u'Œ':
        return "OE";
    case u'æ':
        return "ae";
    case u'Æ':
        return "AE";
    case u'ß':
        return "ss";
    default:
        return nullptr;
    }
}

// The letter without its marks: a canonical decomposition starts with the base letter ("é" is "e"
// and a combining acute), which may itself decompose again ("ǘ").
QChar baseLetter(QChar c)
{
    while (c.decompositionTag() == QChar::Canonical) {
        const QString d = c.decomposition();
        if (d.isEmpty() || d[0] == c)
            break;
        c = d[0];
    }
    return c;
}

} // namespace

QString WithoutAccents(const QString &text)
{
    // Most fields are plain ASCII: they are shared, not copied.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out.append(c);
        } else if (const char *two = spelledOut(c.unicode())) {
            out.append(QLatin1String(two));
        } else if (c.category() != QChar::Mark_NonSpacing) {
            out.append(baseLetter(c));
        }
    }
    return out;
}

} // namespace qor
