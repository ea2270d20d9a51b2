/*
 * Holds the state and rules of two drag exercises, with no drawing of its own. For word blocks,
 * SetHole fills in a hole made by AddHole and provides its block, and SnapToHole pulls the mouse
 * point onto an open hole. For sentences, AddSentence cuts a text into parts or takes a kept
 * sentence back, HitPart picks the part to drag, and SnapPart uses that choice and its width to
 * find a slot. Positions in the lists serve as handles, so removing or exchanging entries changes
 * what an index refers to.
 */
#include "engine/aufgaben.h"

#include "engine/parser.h"

#include <algorithm>

TRect TRect::FromSize(int Left, int Top, int Width, int Height)
{
    // Markup gives the numbers: the edges are taken wide and kept within the page's range.
    auto edge = [](qint64 v) { return int(qBound(qint64(-1000000000), v, qint64(1000000000))); };
    // The sums are formed in 64 bits because Left + Width could overflow an int; each edge is then
    // clamped on its own, so a rectangle at the limit comes out narrower than asked.
    return TRect{edge(Left), edge(Top), edge(qint64(Left) + Width), edge(qint64(Top) + Height)};
}

// --- drag exercises ------------------------------------------------------------------------------

int tDragAufgabenListe::AddHole()
{
    Holes.push_back(tDragLoch{});
    return int(Holes.size()) - 1;
}

void tDragAufgabenListe::SetHole(int Index, int Key, const QString &Text, const TRect &Rect)
{
    if (Index < 0 || Index >= int(Holes.size()))
        return;
    tDragLoch &hole = Holes[size_t(Index)];
    hole.Key = Key;
    hole.Text = Text;
    hole.Rect = Rect;
    // Both sizes at 0 mean no hole has set them yet; a hole with an empty rectangle leaves that to
    // the next one.
    if (HoleWidth == 0 && HoleHeight == 0) {
        HoleWidth = Rect.Width();
        HoleHeight = Rect.Height();
    }
    // The key takes part in the search, so two holes with the same word but different keys get a
    // block each.
    if (FindBlock(Text, Key) < 0)
        AddBlock(Text, Key);
}

int tDragAufgabenListe::AddBlock(const QString &Text, int Key)
{
    if (int(Blocks.size()) >= kMaxBlocks)
        return -1;
    tDragKlotz block;
    block.Text = Text;
    block.Key = Key;
    Blocks.push_back(std::move(block));
    return int(Blocks.size()) - 1;
}

void tDragAufgabenListe::Exchange(int A, int B)
{
    const int n = int(Blocks.size());
    if (A < 0 || B < 0 || A >= n || B >= n || A == B)
        return;
    // Whole records are swapped, rectangles included: the blocks change places in the list, not on
    // the page.
    std::swap(Blocks[size_t(A)], Blocks[size_t(B)]);
}

int tDragAufgabenListe::FindBlock(const QString &Text, int Key) const
{
    for (size_t i = 0; i < Blocks.size(); ++i)
        if (Blocks[i].Text == Text && (Key == -1 || Blocks[i].Key == Key))
            return int(i);
    return -1;
}

int tDragAufgabenListe::BlockAt(int X, int Y) const
{
    for (size_t i = 0; i < Blocks.size(); ++i)
        if (Blocks[i].Rect.Contains(X, Y))
            return int(i);
    return -1;
}

QString tDragAufgabenListe::BlockTextAt(int X, int Y) const
{
    const int i = BlockAt(X, Y);
    return i < 0 ? QString() : Blocks[size_t(i)].Text;
}

int tDragAufgabenListe::FindHoleAt(int X, int Y) const
{
    for (size_t i = 0; i < Holes.size(); ++i)
        if (Holes[i].Rect.Left == X && Holes[i].Rect.Top == Y)
            return int(i);
    return -1;
}

int tDragAufgabenListe::SnapToHole(QPoint &Mouse, const QPoint &Grip) const
{
    for (size_t i = 0; i < Holes.size(); ++i) {
        const tDragLoch &hole = Holes[i];
        if (hole.Text.isEmpty())
            continue;
        // A hole at (100, 50) catches the mouse from x = 92 and y = 42 on. With Grip (10, 5) the
        // point becomes (110, 55), so that Mouse minus Grip is the hole's corner.
        const TRect widened{hole.Rect.Left - kSnapMargin, hole.Rect.Top - kSnapMargin,
                            hole.Rect.Right + kSnapMargin, hole.Rect.Bottom + kSnapMargin};
        if (widened.Contains(Mouse.x(), Mouse.y())) {
            Mouse = hole.Rect.TopLeft() + Grip;
            return int(i);
        }
    }
    return -1;
}

int tDragAufgabenListe::OpenHoles() const
{
    return int(
        std::count_if(Holes.begin(), Holes.end(), [](const tDragLoch &h) { return !h.Text.isEmpty(); }));
}

void tDragAufgabenListe::RemoveBlock(int Index)
{
    if (Index >= 0 && Index < int(Blocks.size()))
        Blocks.erase(Blocks.begin() + Index);
}

void tDragAufgabenListe::Clear()
{
    Columns = kDefaultColumns;
    BlockWidth = kDefaultBlockWidth;
    Left = -1;
    Right = -1;
    Blocks.clear();
    Holes.clear();
    HoleWidth = 0;
    HoleHeight = 0;
    BlockHeight = 0;
    Dealt = false;
    BlockFont = QFont();
    BlockTextColor = Qt::black;
}

// --- sentence building ---------------------------------------------------------------------------

void tSatzteilListe::Setup(const TRect &SentenceRect, const QString &Text)
{
    Source = Text;
    Parts.clear();
    // The stored pictures are looked up by place in the solution, so they would show the wrong
    // words once the text changes.
    Drawn = Drawing();
    QStringList texts;
    for (const QString &part : Text.split(u'/')) {
        // Parts past the limit are missing from the solution as well, since it is joined from this
        // same list; the sentence stays solvable. Empty pieces count as parts: "a//b" gives three.
        if (int(texts.size()) >= kMaxParts)
            break;
        texts.append(TrimBlanks(part));
    }
    Parts.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        tSatzteil part;
        part.Text = texts[i];
        part.Origin = int(i);
        Parts.push_back(std::move(part));
    }
    Solution = texts.join(u' ');
    SetupAgain(SentenceRect);
}

void tSatzteilListe::SetupAgain(const TRect &SentenceRect)
{
    Rect = SentenceRect;
    Dealt = false;
    // Each part goes straight to its own place; every exchange settles one part for good.
    for (size_t i = 0; i < Parts.size(); ++i) {
        for (;;) {
            const size_t home = size_t(Parts[i].Origin);
            // Origins 2, 0, 1 become 1, 0, 2 and then 0, 1, 2, both swaps at i = 0. An Origin of
            // -1 turns into a huge size_t and is caught by the range test; the last test prevents
            // endless swapping if two parts claimed the same place.
            if (home == i || home >= Parts.size() || Parts[home].Origin == int(home))
                break;
            std::swap(Parts[i], Parts[home]);
        }
    }
    for (size_t i = 0; i < Parts.size(); ++i) {
        tSatzteil &part = Parts[i];
        const qint64 left = qint64(Rect.Left) + kPartStep * qint64(i);
        part.Rect = TRect::FromSize(int(qBound(qint64(-1000000000), left, qint64(1000000000))), Rect.Top,
                                    kPartWidth, Rect.Height());
        part.TextX = 0;
        part.TextY = 0;
        part.TextWidth = 0;
        // Without a picture, Relayout falls back on the rectangle's width. Drawn is left alone, so
        // the earlier drawings remain available.
        part.Picture = QImage();
    }
}

void tSatzteilListe::Exchange(int A, int B)
{
    const int n = int(Parts.size());
    if (A < 0 || B < 0 || A >= n || B >= n || A == B)
        return;
    // The rectangles travel with their parts; Relayout is what lines them up in the new order.
    std::swap(Parts[size_t(A)], Parts[size_t(B)]);
}

void tSatzteilListe::Relayout()
{
    qint64 x = Rect.Left;
    for (tSatzteil &part : Parts) {
        // From left edge 10, pictures 40 and 60 wide give 10 to 50 and 53 to 113. Top and Bottom
        // stay as they were.
        const int width = part.Picture.isNull() ? part.Rect.Width() : part.Picture.width();
        part.Rect.Left = int(qMin(x, qint64(1000000000)));
        part.Rect.Right = int(qMin(x + width, qint64(1000000000)));
        x += qint64(width) + kPartGap;
    }
}

bool tSatzteilListe::IsSolved() const
{
    QStringList texts;
    for (const tSatzteil &part : Parts)
        texts.append(part.Text);
    return texts.join(u' ') == Solution;
}

bool tSatzteilListe::CanBeUnsolved() const
{
    // Comparing with the first part is enough, as parts that all equal it equal each other. With
    // no parts the lambda never runs, so front() is not reached on an empty vector.
    return std::any_of(Parts.begin(), Parts.end(),
                       [this](const tSatzteil &part) { return part.Text != Parts.front().Text; });
}

bool tSatzteilListe::IsOriginalAt(int Pos) const
{
    return Pos >= 0 && Pos < Count() && Parts[size_t(Pos)].Origin == Pos;
}

int tSatzbauListe::AddSentence(const TRect &Rect, const QString &Text)
{
    if (int(Sentences.size()) >= kMaxSentences)
        return -1;
    const auto kept =
        std::find_if(m_kept.begin(), m_kept.end(),
                     [&](const std::unique_ptr<tSatzteilListe> &s) { return s->Source == Text; });
    if (kept != m_kept.end()) {
        Sentences.push_back(std::move(*kept));
        // The move left a null pointer in m_kept, which the next search would dereference; it has
        // to go at once. A second sentence with the same text therefore needs a kept record of its
        // own.
        m_kept.erase(kept);
        Sentences.back()->SetupAgain(Rect);
    } else {
        auto sentence = std::make_unique<tSatzteilListe>();
        sentence->Setup(Rect, Text);
        Sentences.push_back(std::move(sentence));
    }
    return int(Sentences.size()) - 1;
}

bool tSatzbauListe::HitPart(int X, int Y)
{
    for (size_t s = 0; s < Sentences.size(); ++s) {
        const std::vector<tSatzteil> &parts = Sentences[s]->Parts;
        for (size_t p = 0; p < parts.size(); ++p) {
            if (parts[p].Rect.Contains(X, Y)) {
                Current = int(s);
                CurrentPart = int(p);
                // SnapPart measures with this width. A miss resets the two indexes but leaves it
                // unchanged.
                HitWidth = parts[p].Rect.Width();
                return true;
            }
        }
    }
    Current = -1;
    CurrentPart = -1;
    return false;
}

int tSatzbauListe::SnapPart(QPoint &Mouse, const QPoint &Grip)
{
    Snapped = false;
    tSatzteilListe *sentence = CurrentSentence();
    // This 0 looks like slot 0; only Snapped tells the two apart.
    if (!sentence)
        return 0;
    if (Mouse.y() < sentence->Rect.Top || Mouse.y() > sentence->Rect.Bottom)
        return -1;
    const int x = Mouse.x();
    for (int i = 0; i < sentence->Count(); ++i) {
        const TRect &r = sentence->Parts[size_t(i)].Rect;
        const int w = qMin(r.Width(), HitWidth);
        int left = 0;
        // Slots up to the dragged part's own match at their left edge, later ones at their right
        // edge. For a slot from 200 to 300 and a hit width of 40, the mouse snaps at x 196 to 244
        // with left 200, or at 256 to 304 with left 260.
        if (i <= CurrentPart) {
            if (x < r.Left - kSnapMargin || x > r.Left + w + kSnapMargin)
                continue;
            left = r.Left;
        } else {
            if (x < r.Right - w - kSnapMargin || x > r.Right + kSnapMargin)
                continue;
            left = r.Right - w;
        }
        Mouse = QPoint(left, r.Top) + Grip;
        Snapped = true;
        return i;
    }
    return -1;
}

void tSatzbauListe::DeleteCurrent()
{
    // The sentence is destroyed, not moved to m_kept, and pointers to it die with it. CurrentPart
    // keeps its value, but CurrentPartRecord answers null while Current is -1.
    if (Current >= 0 && Current < int(Sentences.size()))
        Sentences.erase(Sentences.begin() + Current);
    Current = -1;
}

void tSatzbauListe::Clear()
{
    for (std::unique_ptr<tSatzteilListe> &sentence : Sentences)
        m_kept.push_back(std::move(sentence));
    // The oldest stand in front: 30 kept and 5 added make 35, and the first 3 are dropped.
    if (m_kept.size() > size_t(kMaxSentences))
        m_kept.erase(m_kept.begin(), m_kept.end() - kMaxSentences);
    Sentences.clear();
    Current = -1;
    CurrentPart = -1;
    HitWidth = 0;
    Snapped = false;
}

tSatzteilListe *tSatzbauListe::CurrentSentence() const
{
    return Current >= 0 && Current < int(Sentences.size()) ? Sentences[size_t(Current)].get() : nullptr;
}

tSatzteil *tSatzbauListe::CurrentPartRecord() const
{
    tSatzteilListe *sentence = CurrentSentence();
    if (!sentence || CurrentPart < 0 || CurrentPart >= sentence->Count())
        return nullptr;
    // Points into the vector, at a slot: after an Exchange it shows whichever part now stands
    // there, and Setup invalidates it.
    return &sentence->Parts[size_t(CurrentPart)];
}
