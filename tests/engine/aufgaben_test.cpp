/*
 * Checks the geometry and bookkeeping behind two drag exercises: words dropped into holes, and cut
 * sentences put back in order. Nothing is drawn; each test builds a list, hands it pixel
 * rectangles and points, and reads back indexes and moved coordinates. For holes, SetHole also
 * supplies the matching block, and SnapToHole pulls the held point to an open hole. For sentences,
 * HitPart has to come first, because it selects the sentence and part that SnapPart and
 * DeleteCurrent work on.
 */
#include "engine/aufgaben.h"
#include "tests/engine/page_support.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Two holes, 100 x 20 at (100, 50) and (300, 50).
tDragAufgabenListe twoHoles()
{
    tDragAufgabenListe list;
    // AddHole returns the index that SetHole needs, so the holes become 0 and 1 in this order.
    // FromSize takes left, top, width and height: this hole spans x 100 to 200 and y 50 to 70.
    list.SetHole(list.AddHole(), 4, QStringLiteral("Baum"), TRect::FromSize(100, 50, 100, 20));
    list.SetHole(list.AddHole(), 9, QStringLiteral("Haus"), TRect::FromSize(300, 50, 100, 20));
    return list;
}

// Reads the parts in their present order, which Exchange changes, so it shows the arrangement and
// not the solution.
QStringList textsOf(const tSatzteilListe &sentence)
{
    QStringList out;
    for (const tSatzteil &part : sentence.Parts)
        out << part.Text;
    return out;
}

} // namespace

TEST(DragList, EveryHoleOwnsOneBlockOfItsWord)
{
    // AddBlock has not been called at this point, so both blocks counted below come from SetHole.
    tDragAufgabenListe list = twoHoles();
    ASSERT_EQ(list.BlockCount(), 2);
    EXPECT_EQ(list.Blocks[0].Text, QStringLiteral("Baum"));
    EXPECT_EQ(list.Blocks[0].Key, 4);
    EXPECT_EQ(list.HoleWidth, 100);
    EXPECT_EQ(list.HoleHeight, 20);

    // Laying the page out again tells the holes their places once more: no second block.
    list.SetHole(0, 4, QStringLiteral("Baum"), TRect::FromSize(110, 60, 100, 20));
    EXPECT_EQ(list.BlockCount(), 2);
    EXPECT_EQ(list.HoleWidth, 100) << "the first hole's size stays";

    // A block of the KLOTZ list with a hole's word is a block of its own.
    list.AddBlock(QStringLiteral("Haus"), -1);
    // The free block sits at index 2 with key -1. Hole 1 already has block 1 with key 9, so
    // setting it again must not add a fourth.
    list.SetHole(1, 9, QStringLiteral("Haus"), TRect::FromSize(300, 50, 100, 20));
    EXPECT_EQ(list.BlockCount(), 3);
    EXPECT_EQ(list.FindBlock(QStringLiteral("Haus"), 9), 1);
    // Blocks 1 and 2 both carry the word here; the lower index wins.
    EXPECT_EQ(list.FindBlock(QStringLiteral("Haus"), -1), 1) << "-1 takes any key";
    EXPECT_EQ(list.FindBlock(QStringLiteral("haus"), -1), -1) << "exact text";
    EXPECT_EQ(list.OpenHoles(), 2);
    // An empty Text marks a hole as filled, so clearing it stands in for a dropped block.
    list.Holes[0].Text.clear();
    EXPECT_EQ(list.OpenHoles(), 1);

    list.Clear();
    EXPECT_EQ(list.BlockCount(), 0);
    // Clear also puts the layout values back to their defaults, so a new page does not inherit the
    // last one's hole size.
    EXPECT_EQ(list.Columns, 4);
    EXPECT_EQ(list.BlockWidth, 120);
    EXPECT_EQ(list.Left, -1);
    EXPECT_EQ(list.HoleWidth, 0);
}

TEST(DragList, BlocksAndHolesUnderAPoint)
{
    tDragAufgabenListe list = twoHoles();
    // The blocks span x 10 to 130 and 150 to 270, both edges included, which leaves 140 in the
    // gap.
    list.Blocks[0].Rect = TRect::FromSize(10, 200, 120, 20);
    list.Blocks[1].Rect = TRect::FromSize(150, 200, 120, 20);
    struct Case
    {
        const char *name;
        QPoint point;
        int block;
    } cases[] = {
        {"inside", {50, 210}, 0},
        {"the left edge", {10, 200}, 0},
        {"the right and bottom edges", {130, 220}, 0},
        {"between", {140, 210}, -1},
        {"the second", {150, 210}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(list.BlockAt(c.point.x(), c.point.y()), c.block);
        EXPECT_EQ(list.BlockTextAt(c.point.x(), c.point.y()),
                  c.block < 0 ? QString() : list.Blocks[c.block].Text);
    }
    // Holes are looked up here by their top left corner, unlike BlockAt, which tests an area:
    // (301, 50) lies inside the hole and still misses.
    EXPECT_EQ(list.FindHoleAt(300, 50), 1);
    EXPECT_EQ(list.FindHoleAt(301, 50), -1) << "only the exact corner";
}

TEST(DragList, SnapMargin)
{
    // The block is held 5 pixels right and 3 down from its corner.
    const QPoint grip(5, 3);
    // With the hole at x 100 to 200 and y 50 to 70, 92 and 78 are 8 pixels off and snap, while 91
    // and 41 are 9 off and do not. Snapping keeps the grip: 100 + 5 = 105 and 50 + 3 = 53.
    struct Case
    {
        const char *name;
        QPoint mouse;
        int hole;
        QPoint moved;
    } cases[] = {
        {"inside the hole", {150, 60}, 0, {105, 53}},    {"8 pixels left of it", {92, 60}, 0, {105, 53}},
        {"8 pixels below it", {150, 78}, 0, {105, 53}},  {"9 pixels left of it", {91, 60}, -1, {91, 60}},
        {"9 pixels above it", {150, 41}, -1, {150, 41}}, {"the second hole", {400, 70}, 1, {305, 53}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tDragAufgabenListe list = twoHoles();
        // SnapToHole moves the point it is given, so each case works on a copy; a miss must leave
        // it unchanged.
        QPoint mouse = c.mouse;
        EXPECT_EQ(list.SnapToHole(mouse, grip), c.hole);
        EXPECT_EQ(mouse, c.moved);
    }
    tDragAufgabenListe list = twoHoles();
    list.Holes[0].Text.clear();
    QPoint mouse(150, 60);
    EXPECT_EQ(list.SnapToHole(mouse, grip), -1) << "a filled hole takes nothing";
}

TEST(SentenceList, SetupCutsTheTextIntoParts)
{
    tSatzteilListe sentence;
    // Blanks around a part are trimmed, and the closing slash yields an empty fourth part. Joining
    // the parts with blanks is why the solution ends in one.
    sentence.Setup(TRect::FromSize(40, 300, 500, 30), QStringLiteral(" Je / suis/content /"));
    EXPECT_EQ(textsOf(sentence), (QStringList{"Je", "suis", "content", ""}));
    EXPECT_EQ(sentence.Solution, QStringLiteral("Je suis content "));
    ASSERT_EQ(sentence.Count(), 4);
    // Until pictures exist, parts are 100 wide and start 116 apart: 40 + 116 = 156.
    EXPECT_EQ(sentence.Parts[1].Rect.Left, 156);
    EXPECT_EQ(sentence.Parts[1].Rect.Right, 256);
    EXPECT_EQ(sentence.Parts[1].Rect.Top, 300);
    EXPECT_EQ(sentence.Parts[1].Rect.Bottom, 330);
}

TEST(SentenceList, RelayoutAndSolved)
{
    tSatzteilListe sentence;
    sentence.Setup(TRect::FromSize(40, 300, 500, 30), QStringLiteral("le/chat/le"));
    // Relayout takes the widths from the pictures. With the 50 wide part moved to the front: 40 +
    // 50 + 3 = 93, then 93 + 30 + 3 = 126.
    sentence.Parts[0].Picture = QImage(30, 30, QImage::Format_RGB32);
    sentence.Parts[1].Picture = QImage(50, 30, QImage::Format_RGB32);
    sentence.Parts[2].Picture = QImage(30, 30, QImage::Format_RGB32);
    sentence.Exchange(0, 1);
    sentence.Relayout();
    EXPECT_EQ(textsOf(sentence), (QStringList{"chat", "le", "le"}));
    EXPECT_EQ(sentence.Parts[0].Rect.Left, 40);
    EXPECT_EQ(sentence.Parts[0].Rect.Right, 90);
    EXPECT_EQ(sentence.Parts[1].Rect.Left, 93) << "3 pixels apart";
    EXPECT_EQ(sentence.Parts[2].Rect.Left, 126);
    EXPECT_FALSE(sentence.IsSolved());
    sentence.Exchange(0, 1);
    EXPECT_TRUE(sentence.IsSolved());
    // Both outer parts read "le", so the check has to go by text and not by where a part came
    // from.
    sentence.Exchange(0, 2);
    EXPECT_TRUE(sentence.IsSolved()) << "two parts alike are interchangeable";
}

TEST(SentenceList, HitPartFollowsThePointer)
{
    tSatzbauListe list;
    list.AddSentence(TRect::FromSize(40, 100, 500, 30), QStringLiteral("a/b"));
    list.AddSentence(TRect::FromSize(40, 200, 500, 30), QStringLiteral("c/d/e"));
    EXPECT_TRUE(list.HitPart(160, 215));
    EXPECT_EQ(list.Current, 1);
    EXPECT_EQ(list.CurrentPart, 1);
    EXPECT_EQ(list.HitWidth, 100);
    // Part 0 ends at 140 and part 1 starts at 156. A miss also drops the earlier selection.
    EXPECT_FALSE(list.HitPart(145, 215)) << "between two parts";
    EXPECT_EQ(list.Current, -1);
    EXPECT_EQ(list.CurrentPart, -1);
    EXPECT_TRUE(list.HitPart(40, 100)) << "edges included";
    // The hit just before made sentence 0 current. Current must be reset afterwards, or it would
    // point at the sentence that moved up.
    list.DeleteCurrent();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Current, -1);
}

TEST(SentenceList, SnapPartFindsTheSlot)
{
    // Parts 100 wide at 40, 156, 272, 388 (rows 100..130); the dragged part is number 2, held at (10, 5).
    const QPoint grip(10, 5);
    // Part 1 starts at 156, so 152 is within the margin of 4 and 151 is not. Before the dragged
    // part the left edge counts: 156 + 10 = 166. After it the right edge less the dragged width
    // counts: 488 - 100 + 10 = 398.
    struct Case
    {
        const char *name;
        QPoint mouse;
        int slot;
        QPoint moved;
    } cases[] = {
        {"over a part before it: its left edge", {160, 110}, 1, {166, 105}},
        {"4 left of a part before it", {152, 110}, 1, {166, 105}},
        {"5 left of a part before it, and not near another", {151, 110}, -1, {151, 110}},
        {"over itself", {300, 110}, 2, {282, 105}},
        {"over the part after it: its right edge less the width", {480, 110}, 3, {398, 105}},
        {"4 right of the part after it", {492, 110}, 3, {398, 105}},
        {"above the sentence", {160, 99}, -1, {160, 99}},
        {"on the sentence's bottom edge", {160, 130}, 1, {166, 105}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tSatzbauListe list;
        list.AddSentence(TRect::FromSize(40, 100, 500, 30), QStringLiteral("a/b/c/d"));
        // This point lies in part 2, x 272 to 372, and makes it the dragged part.
        ASSERT_TRUE(list.HitPart(280, 110));
        QPoint mouse = c.mouse;
        EXPECT_EQ(list.SnapPart(mouse, grip), c.slot);
        EXPECT_EQ(mouse, c.moved);
        EXPECT_EQ(list.Snapped, c.slot != -1);
    }
    tSatzbauListe none;
    QPoint mouse(0, 0);
    // The 0 returned here looks like the first slot; only Snapped tells the two apart.
    EXPECT_EQ(none.SnapPart(mouse, grip), 0) << "without a current sentence";
    EXPECT_FALSE(none.Snapped);
}

// A sentence cleared away with its page and taken back by the next show of it starts as a sentence
// set up anew, however the learner left it; a sentence of another text is set up anew.
TEST(SentenceList, ASentenceTakenBackStartsAsNew)
{
    // The rectangles differ in place, width and height, so any layout kept from the first use
    // would show.
    const TRect first = TRect::FromSize(40, 100, 500, 30);
    const TRect again = TRect::FromSize(60, 220, 400, 24);
    const struct
    {
        const char *name;
        std::function<void(tSatzteilListe &)> work; // on the sentence before it is cleared away
        QString shownAgain;
    } cases[] = {
        {"as it was set up", [](tSatzteilListe &) {}, QStringLiteral("Je/suis/content")},
        {"shuffled and drawn",
         [](tSatzteilListe &s) {
             // The two exchanges turn Je, suis, content into content, Je, suis, which leaves no
             // part in its place.
             s.Exchange(0, 2);
             s.Exchange(1, 2);
             for (tSatzteil &part : s.Parts) {
                 part.Picture = QImage(30 + part.Origin, 30, QImage::Format_RGB32);
                 part.TextX = 4;
                 part.TextY = 7;
                 part.TextWidth = 22;
             }
             s.Relayout();
         },
         QStringLiteral("Je/suis/content")},
        {"another text", [](tSatzteilListe &s) { s.Exchange(0, 1); }, QStringLiteral("Je/suis/là")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tSatzbauListe list;
        list.AddSentence(first, QStringLiteral("Je/suis/content"));
        // The changes must come before Clear, since the test is about what survives it.
        c.work(*list.Sentences[0]);
        list.Clear();
        EXPECT_EQ(list.Count(), 0);
        ASSERT_EQ(list.AddSentence(again, c.shownAgain), 0);
        tSatzteilListe fresh;
        fresh.Setup(again, c.shownAgain);
        const tSatzteilListe &taken = *list.Sentences[0];
        EXPECT_EQ(taken.Solution, fresh.Solution);
        EXPECT_EQ(taken.Rect.ToQRect(), fresh.Rect.ToQRect());
        ASSERT_EQ(taken.Count(), fresh.Count());
        for (int i = 0; i < fresh.Count(); ++i) {
            const tSatzteil &a = taken.Parts[size_t(i)];
            const tSatzteil &b = fresh.Parts[size_t(i)];
            EXPECT_EQ(a.Text, b.Text) << i;
            EXPECT_EQ(a.Origin, b.Origin) << i;
            EXPECT_EQ(a.Rect.ToQRect(), b.Rect.ToQRect()) << i;
            // Pictures are checked for being null, because one left over would show the old
            // drawing and give Relayout a stale width.
            EXPECT_TRUE(a.Picture.isNull()) << i;
            EXPECT_EQ(QPoint(a.TextX, a.TextY), QPoint(b.TextX, b.TextY)) << i;
            EXPECT_EQ(a.TextWidth, b.TextWidth) << i;
        }
        EXPECT_TRUE(taken.IsSolved());
    }

    // Two sentences of one text each come back once.
    tSatzbauListe list;
    // Equal texts are the risky case: one kept sentence handed out twice would make both entries
    // share their parts and places.
    list.AddSentence(first, QStringLiteral("a/b"));
    list.AddSentence(again, QStringLiteral("a/b"));
    list.Clear();
    list.AddSentence(first, QStringLiteral("a/b"));
    list.AddSentence(again, QStringLiteral("a/b"));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list.Sentences[0].get(), list.Sentences[1].get());
    EXPECT_EQ(list.Sentences[1]->Parts[1].Rect.Left, 60 + tSatzteilListe::kPartStep);
}
