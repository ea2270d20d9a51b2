/*
 * Collects the words a page draws and answers which one lies under a point. AddWord keeps two
 * lists in step: Words holds the text, Entries the rectangles, and several entries may share one
 * word through WordIndex. Joining looks at the last entry alone, so pieces have to arrive in
 * drawing order. FindWord searches the entries until Clear empties both lists.
 */
#include "engine/wordlist.h"

#include <climits>

namespace {

// Adds in 64 bits and clamps, so a huge extent stops at the int limits instead of overflowing.
int edge(int Start, int Extent)
{
    return int(qBound(qint64(INT_MIN), qint64(Start) + Extent, qint64(INT_MAX)));
}

bool isTrailingPunctuation(QChar c)
{
    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'"' ||
           c == u')' || c == u']';
}

bool isLeadingPunctuation(QChar c)
{
    return c == u'(' || c == u'[' || c == u'"';
}

// The word a right click looks up: "(Haus)." becomes "Haus".
QString withoutPunctuation(const QString &Text)
{
    qsizetype end = Text.size();
    while (end > 0 && isTrailingPunctuation(Text[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && isLeadingPunctuation(Text[start]))
        ++start;
    return Text.mid(start, end - start);
}

} // namespace

int TWordList::AddWord(const QString &Text, const QRect &Rect, bool NewWord)
{
    const QString text = NewWord ? withoutPunctuation(Text) : Text;
    const bool blank = text == QLatin1String(" ");
    const int left = Rect.left();
    const int top = Rect.top();
    // Exclusive edges: a piece at 10 that is 30 wide ends at 40, exactly where the piece drawn
    // right after it begins.
    const int right = edge(Rect.left(), Rect.width());
    const int bottom = edge(Rect.top(), Rect.height());

    if (!Entries.empty() && !blank) {
        TWordEntry &last = Entries.back();
        if (last.Right == left && last.Top == top && last.Bottom == bottom) {
            Words[last.WordIndex] += text;
            last.Right = right;
            return -2;
        }
    }
    if (NewWord) {
        if (blank)
            return -1;
        Words.append(text);
        Entries.push_back({int(Words.size()) - 1, left, top, right, bottom});
        return Count() - 1;
    }
    // A continuation of the word before (a phrase that wraps onto the next line).
    if (Entries.empty())
        return -1;
    const int word = Entries.back().WordIndex;
    // One word then has two rectangles: "guten" continued by "Tag" reads "guten Tag" whichever of
    // them is hit.
    Words[word] += blank ? QStringLiteral(" ") : u' ' + text;
    Entries.push_back({word, left, top, right, bottom});
    return Count() - 1;
}

QString TWordList::FindWord(int X, int Y)
{
    for (const TWordEntry &e : Entries) {
        if (X >= e.Left && X <= e.Right && Y >= e.Top && Y <= e.Bottom) {
            // A QRect's corners are inclusive, so the stored edges go back by one.
            LastHit = QRect(QPoint(e.Left, e.Top), QPoint(edge(e.Right, -1), edge(e.Bottom, -1)));
            return WordOf(e);
        }
    }
    return {};
}

void TWordList::Clear()
{
    Words.clear();
    Entries.clear();
}

QString TWordList::WordOf(const TWordEntry &Entry) const
{
    return Entry.WordIndex >= 0 && Entry.WordIndex < Words.size() ? Words[Entry.WordIndex] : QString();
}
