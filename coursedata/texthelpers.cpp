/*
 * Cycles accents, builds hint masks, splits and shortens texts and does byte-wise colour
 * arithmetic. The functions keep no state; AccentGroups is the one shared table, read by
 * NextAccent, which in turn serves cycleAccentBeforeCaret. A null QChar from NextAccent means that
 * no group holds the character, and the caller then leaves the text alone.
 */
#include "coursedata/texthelpers.h"

#include "platform/clock.h"

// The order inside a string is the order of the cycle. Upper and lower case have groups of their
// own, so cycling keeps the case.
const std::array<QString, 15> AccentGroups = {
    QStringLiteral("aáàâäæ"), QStringLiteral("AÁÀÂÄÆ"), QStringLiteral("eéèêë"),  QStringLiteral("EÉÈÊË"),
    QStringLiteral("iíìîï"),  QStringLiteral("IÍÌÎÏ"),  QStringLiteral("oóòôöœ"), QStringLiteral("OÓÒÔÖŒ"),
    QStringLiteral("uúùûü"),  QStringLiteral("UÚÙÛÜ"),  QStringLiteral("nñ"),     QStringLiteral("NÑ"),
    QStringLiteral("cç"),     QStringLiteral("CÇ"),     QStringLiteral("?¿!¡"),
};

QChar NextAccent(QChar c)
{
    for (const QString &group : AccentGroups) {
        const qsizetype i = group.indexOf(c);
        // The remainder closes the cycle: in "aáàâäæ" the last index is 5, and (5 + 1) % 6 leads
        // back to "a".
        if (i >= 0)
            return group[(i + 1) % group.size()];
    }
    return QChar(0);
}

QString MakeDotMask(const QString &word)
{
    const qsizetype n = word.size();
    if (n <= 2)
        return QString(n, u'.');
    QString mask = word;
    // Positions counted from 1, as hints are read: the second up to the one before the last, or
    // in a three-letter word the last as well.
    const qsizetype last = n == 3 ? 3 : n - 1;
    // "livre" has last = 4 and becomes "l...e"; "maison" has last = 5, so its fifth letter is the
    // first one left to chance.
    for (qsizetype pos = 2; pos <= last; ++pos) {
        switch (word[pos - 1].unicode()) {
        case u' ':
        case u'!':
        case u'\'':
        case u',':
        case u'-':
        case u'.':
        case u'?':
            continue;
        default:
            break;
        }
        if (pos <= 4 || qor::random(5) != 3)
            mask[pos - 1] = u'.';
    }
    return mask;
}

void SplitFields(const QString &text, const QString &separator, QStringList &list)
{
    list.clear();
    // An empty separator would be found at from itself and never move it on, so the loop below
    // would not end.
    if (separator.isEmpty()) {
        list.append(qor::trimBlanks(text));
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(separator, from);
        if (p < 0) {
            list.append(qor::trimBlanks(QStringView(text).sliced(from)));
            return;
        }
        list.append(qor::trimBlanks(QStringView(text).sliced(from, p - from)));
        from = p + separator.size();
    }
}

void ShortenText(QString &text, int maximum)
{
    if (text.size() > maximum)
        text = text.left(qMax(maximum - 3, 0)) + QStringLiteral("...");
}

void AddClampedByte(quint8 &b, int delta)
{
    b = quint8(qBound(0, int(b) + delta, 255));
}

int FlipRedBlue(int colour)
{
    const quint32 c = quint32(colour);
    return int(((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
}

void AdjustColor(quint32 &colour, int delta)
{
    quint32 result = 0;
    // Stopping before shift 24 leaves the highest byte of the result at 0.
    for (int shift = 0; shift < 24; shift += 8) {
        quint8 b = quint8(colour >> shift);
        AddClampedByte(b, delta);
        result |= quint32(b) << shift;
    }
    colour = result;
}

int ColorBrightness(quint32 colour)
{
    return int((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF)) / 3;
}

namespace qor {

bool cycleAccentBeforeCaret(QString &text, int &caret)
{
    if (text.isEmpty() || caret <= 0 || caret > text.size())
        return false;
    const QChar next = NextAccent(text[caret - 1]);
    if (next.isNull())
        return false;
    text[caret - 1] = next;
    return true;
}

QString trimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.sliced(b, e - b).toString();
}

QString trimBlanksRight(QStringView text)
{
    qsizetype e = text.size();
    while (e > 0 && text[e - 1].unicode() <= 32)
        --e;
    return text.first(e).toString();
}

QString countedNoun(int count, QStringView singular, QStringView plural)
{
    return QString::number(count) + u' ' + (count == 1 ? singular : plural).toString();
}

} // namespace qor
