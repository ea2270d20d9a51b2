#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The exercise lists of a page that the learner works on by dragging: word blocks dropped into holes
// of the text, and sentences put in order from their parts. Plain records and the rules on them; the
// page draws them (ExerciseLists) and hands them the mouse.

// A rectangle with inclusive edges, in page coordinates: Right and Bottom are Left + width and Top +
// height, and a point on them still lies inside.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int X, int Y) const { return X >= Left && X <= Right && Y >= Top && Y <= Bottom; }
    QPoint TopLeft() const { return QPoint(Left, Top); }
    // The same area as a QRect (for drawing and repainting).
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect FromSize(int Left, int Top, int Width, int Height);
};

// One draggable block.
struct tDragKlotz
{
    TRect Rect;
    QString Text;
    QImage Picture;    // the block as drawn
    QImage Background; // what the page showed under it
    int Key = -1;      // the page run whose hole made it; -1 for a block of the KLOTZ tag
};

// One hole in the text.
struct tDragLoch
{
    TRect Rect;
    QString Text; // the word that fits; empty once it is filled
    int Key = -1; // the page run that shows the hole
};

class tDragAufgabenListe
{
public:
    // Markup decides these: more blocks than this are not made.
    static constexpr int kMaxBlocks = 256;
    static constexpr int kDefaultColumns = 4;
    static constexpr int kDefaultBlockWidth = 120;

    // An empty hole; answers its index.
    int AddHole();
    // The hole learns its run, word and rectangle; the first one sets the hole size. Every hole owns
    // one block of its word: it is added unless it exists, so laying the page out again adds none.
    void SetHole(int Index, int Key, const QString &Text, const TRect &Rect);
    // Answers the new block's index; -1 when there are too many.
    int AddBlock(const QString &Text, int Key);
    void Exchange(int A, int B);
    // The first block with exactly that text and, unless Key is -1, that key; -1 when none.
    int FindBlock(const QString &Text, int Key) const;
    // The first block whose rectangle holds the point; -1 when none.
    int BlockAt(int X, int Y) const;
    QString BlockTextAt(int X, int Y) const;
    // The first hole whose top-left corner is exactly the point; -1 when none.
    int FindHoleAt(int X, int Y) const;
    // The first open hole whose rectangle, widened by SnapMargin on every side, holds the mouse
    // point: the point moves so that the block, held at Grip, lands on the hole's top-left.
    // Answers the hole's index, -1 when none snaps.
    int SnapToHole(QPoint &Mouse, const QPoint &Grip) const;
    // The holes still waiting for their word.
    int OpenHoles() const;
    void RemoveBlock(int Index);
    // Back to the defaults; every block and hole goes.
    void Clear();

    int BlockCount() const { return int(Blocks.size()); }

    std::vector<tDragKlotz> Blocks;
    std::vector<tDragLoch> Holes;
    int HoleWidth = 0; // of the first hole that got its rectangle; 0 until then
    int HoleHeight = 0;
    // KLOTZ: blocks per row, block width, left and right edge of the block area (-1: centred, and
    // the page width minus the left edge).
    int Columns = kDefaultColumns;
    int BlockWidth = kDefaultBlockWidth;
    int Left = -1;
    int Right = -1;
    // The blocks were shuffled and placed when the page was first drawn; later draws (after a drop,
    // an answer) keep them where the learner saw them.
    bool Dealt = false;
    // The height and font every block is drawn in: those of a hole's run.
    int BlockHeight = 0;
    QFont BlockFont;
    QColor BlockTextColor = Qt::black;

    static constexpr int kSnapMargin = 8;
};

// One part of a sentence.
struct tSatzteil
{
    TRect Rect;
    int TextX = 0; // where the text stands in the part's picture
    int TextY = 0;
    int TextWidth = 0;
    QString Text;
    QImage Picture;
    int Origin = -1; // the part's place in the solution
};

// A part as drawn: where its text stands in its picture, and the picture.
struct tSatzteilBild
{
    int TextX = 0;
    int TextY = 0;
    int TextWidth = 0;
    QImage Picture;
};

// One sentence to build: its parts in their current order.
class tSatzteilListe
{
public:
    static constexpr int kPartStep = 116; // a part's place before it is drawn: 100 wide, 16 apart
    static constexpr int kPartWidth = 100;
    static constexpr int kPartGap = 3; // between the parts as they are drawn
    // Markup decides these: a sentence keeps this many parts.
    static constexpr int kMaxParts = 64;

    // The text is cut at every "/" into trimmed parts, side by side in the rectangle; the solution is
    // the parts in this order joined with one blank.
    void Setup(const TRect &Rect, const QString &Text);
    // As Setup with the text this sentence was set up from last, from its own parts: they go back
    // into their order and places, without cutting the text again.
    void SetupAgain(const TRect &Rect);
    void Exchange(int A, int B);
    // From the sentence's left edge, each part in its order, its picture's width wide and 3 pixels
    // after the one before.
    void Relayout();
    // The parts in their order say the solution (exact text: two parts alike are interchangeable).
    bool IsSolved() const;
    // Some order of the parts does not say the solution: two of them differ.
    bool CanBeUnsolved() const;
    // The part at Pos is the very one that belongs there (not merely one of the same text).
    bool IsOriginalAt(int Pos) const;
    int Count() const { return int(Parts.size()); }

    TRect Rect;
    QString Solution;
    std::vector<tSatzteil> Parts;
    QFont Font; // the parts' text as last drawn
    QColor TextColor = Qt::black;
    QString Source; // the text Setup cut
    // The parts were shuffled when the sentence was first drawn; later draws keep their order.
    bool Dealt = false;

    // The parts as last drawn, by their place in the solution, and what they were drawn with: a
    // sentence shown again alike takes them instead of measuring and drawing its parts anew.
    struct Drawing
    {
        QFont Font;
        int Height = -1;
        QRgb Fill = 0;
        QRgb Pen = 0;
        std::vector<tSatzteilBild> Parts;
    } Drawn;
};

class tSatzbauListe
{
public:
    static constexpr int kMaxSentences = 32;
    static constexpr int kSnapMargin = 4;

    // Answers the new sentence's index; -1 when there are too many.
    int AddSentence(const TRect &Rect, const QString &Text);
    // The first part under the point becomes the current sentence and part; none: both -1.
    bool HitPart(int X, int Y);
    // Where the dragged (current) part, held at Grip, would go for the mouse point: the slot of the
    // first part it reaches, moving the mouse point so that the part lands on that slot (Snapped then
    // holds). -1 when the point is off the sentence or reaches no part; 0 without a current sentence.
    int SnapPart(QPoint &Mouse, const QPoint &Grip);
    // The current sentence goes; the current index becomes -1.
    void DeleteCurrent();
    // Every sentence goes. The last ones are kept aside: a page shown again takes back a sentence of
    // the same text with its parts as drawn.
    void Clear();

    tSatzteilListe *CurrentSentence() const;
    tSatzteil *CurrentPartRecord() const;
    int Count() const { return int(Sentences.size()); }

    int Current = -1;     // the current sentence
    int CurrentPart = -1; // the current part of it; while dragging, the dragged one
    int HitWidth = 0;     // the width of the part hit last
    bool Snapped = false; // the last motion step snapped the part to a slot
    std::vector<std::unique_ptr<tSatzteilListe>> Sentences;

private:
    std::vector<std::unique_ptr<tSatzteilListe>> m_kept; // cleared away, at most kMaxSentences
};
