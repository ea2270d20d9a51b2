#pragma once

#include <QRect>
#include <QStringList>
#include <vector>

// The words of the drawn page with their rectangles in page coordinates: rendering enters every
// piece of text it draws, the right mouse button asks which word lies under the pointer, and the
// sentence exercises read the words back. A word drawn in several formatted pieces (a bold part, a
// link inside it) is joined into one.
struct TWordEntry
{
    int WordIndex = 0;
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class TWordList
{
public:
    // Enters a drawn piece of text (NewWord: it starts a word, and loses its punctuation first).
    // Answers -2 when it was joined to the last entry's word, -1 when nothing was added, otherwise
    // the index of the new entry.
    int AddWord(const QString &Text, const QRect &Rect, bool NewWord);
    // The word whose rectangle holds the point (edges included), which becomes the last hit
    // rectangle; empty when there is none.
    QString FindWord(int X, int Y);
    void Clear();

    int Count() const { return int(Entries.size()); }
    QString WordOf(const TWordEntry &Entry) const;

    QStringList Words;
    std::vector<TWordEntry> Entries;
    QRect LastHit{0, 0, 0, 0}; // handed to OnRightClick
};
