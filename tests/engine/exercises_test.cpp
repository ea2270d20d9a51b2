/*
 * Plays the exercises of a page as a learner would: blocks dragged into holes, parts of sentences
 * put in order, and gaps filled by typing. ExercisePage builds a page from markup and draws it
 * into an image in memory. The tests then pick, move and drop, or send keys, and the exercise
 * lists answer through TestScreen, which records what they ask for. A request to run the work
 * after loading draws the page again, so what must outlast a redraw is tested too. The random
 * source is global and belongs to a local object, which has to exist before a page is shown whose
 * deal the test relies on. Results are read from the lists, the page's runs and the pixels of the
 * buffer.
 */
#include "engine/exerciselists.h"
#include "engine/font.h"
#include "engine/layout.h"
#include "engine/pagedocument.h"
#include "engine/render.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"

#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// random(n) answers 0: the shuffles of blocks and parts become known orders.
class ZeroRandom : public qor::RandomSource
{
public:
    // Installs itself for the whole program and leaves no source behind when it goes. Two of these
    // objects must therefore not overlap, and one has to live as long as anything may still draw
    // numbers.
    ZeroRandom() { qor::setRandomSource(this); }
    ~ZeroRandom() override { qor::setRandomSource(nullptr); }
    void seed(quint32) override {}
    int next(int) override { return 0; }
    double nextReal() override { return 0; }
};

// The control as the exercises see it, writing down what they ask of it.
class TestScreen : public ExerciseScreen
{
public:
    // Handed out by reference, so the exercises draw into the very pixels the tests read.
    QImage &BackBuffer() override { return buffer; }
    void ShowRect(const QRect &Rect) override { shown << Rect; }
    bool ProcessMessages() override
    {
        ++processed;
        // The hook stands for what the user or the host does in the middle of a glide, a praise or
        // a solution, up to showing another page.
        if (onProcess)
            onProcess();
        return true;
    }
    void TakeFocus() override { ++focus; }
    bool IsShown() const override { return true; }
    QSize ClientSize() const override { return client; }
    void ShowFrame(const QImage *Frame) override
    {
        // Keeps the pointer to tell whether a frame or the page is showing, and a copy for reading
        // the pixels after the sender's image is gone. A null ends the frames and is not counted
        // as one.
        frame = Frame;
        if (Frame) {
            ++frames;
            lastFrame = *Frame;
        }
    }
    void RunAfterLoad() override
    {
        ++afterLoads;
        if (onAfterLoad)
            onAfterLoad();
    }
    void PostFieldResult(bool InputField) override { posted << InputField; }
    bool Drag(const QString &Text) override
    {
        drags << Text;
        if (onDrag)
            onDrag();
        return true;
    }
    bool Solved(bool &DoReact) override
    {
        ++solved;
        // Answers whether the solved page gets its praise. It is false unless a test sets react,
        // so solving a page normally shows no frames here.
        DoReact = react;
        if (onSolved)
            onSolved();
        return true;
    }

    QImage buffer{800, 572, QImage::Format_RGB32};
    QSize client{800, 572};
    QList<QRect> shown;
    int processed = 0;
    int focus = 0;
    const QImage *frame = nullptr;
    int frames = 0;
    QImage lastFrame;
    int afterLoads = 0;
    QList<bool> posted;
    QStringList drags;
    int solved = 0;
    bool react = false;
    // Empty hooks are skipped. onDrag and onSolved run inside the call, after it has been recorded
    // and before it returns, so a test can change the page while the exercise still has work to
    // do.
    std::function<void()> onProcess, onAfterLoad, onDrag, onSolved;
};

// A page laid out with fixed metrics and drawn into the screen's buffer; AfterLoad draws it again.
struct ExercisePage
{
    ExercisePage()
    {
        // Fixed metrics make the layout independent of the installed fonts, so the tests can name
        // positions in pixels.
        page.Metrics = &metrics;
        page.Width = 800;
        page.Height = 572;
        lists().Screen = &screen;
        // The hook holds this object's address, so an ExercisePage must not be copied or moved:
        // the copy would draw the page it came from.
        screen.onAfterLoad = [this] { render(); };
    }
    ExerciseLists &lists() { return *page.OwnExercises; }
    void show(const QString &markup)
    {
        // Cleared first, so that one object can show several pages in turn, as the tests of
        // redrawing need.
        page.ClearPage();
        QString text = markup;
        // The text is handed over with a null character at its end.
        text.append(QChar(0));
        page.BuildPage(text);
        render();
    }
    void render()
    {
        RenderRequest request;
        DrawPage(page, screen.buffer, request);
        // After the drawing, when the page's pixels are in the buffer and the answer fields can be
        // put on top of them.
        lists().ShowWidgets(true);
    }
    // The run of the first hole or field of the page.
    int exerciseRun() const
    {
        // A run of ordinary text has -1 here, and a solved exercise falls back to that. The answer
        // is -1 as well when no run is left, so ask before solving and keep the number.
        for (int k = 0; k < page.Runs.Count(); ++k)
            if (page.Runs[k].Format.ExerciseIndex >= 0)
                return k;
        return -1;
    }
    static QPoint centre(const TRect &r) { return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2); }
    QRgb pixel(const QPoint &p) const { return screen.buffer.pixel(p); }

    // Stands before the page, which is built with its address; members are constructed in the
    // order in which they are declared.
    qor::HeadlessPageHost host;
    PageDocument page{&host};
    FixedTextMetrics metrics{8};
    TestScreen screen;
};

// The block colour of a page that names none, the same as #c0c0c0.
const QRgb kBlockColour = qRgb(192, 192, 192);

// The texts in the order of the slots, that is, as the learner reads the sentence at the moment.
QStringList partTexts(const tSatzteilListe &s)
{
    QStringList out;
    for (const tSatzteil &p : s.Parts)
        out << p.Text;
    return out;
}

// random(n) answers how many draws came before it, modulo n: a shuffle that exchanges each item
// with one drawn at random leaves every item where it is.
class CountingRandom : public qor::RandomSource
{
public:
    CountingRandom() { qor::setRandomSource(this); }
    ~CountingRandom() override { qor::setRandomSource(nullptr); }
    void seed(quint32) override {}
    // Asked three times with n = 3 this answers 0, 1, 2. An n of 0 or less answers 0 without
    // counting, which also avoids a division by zero.
    int next(int n) override { return n <= 0 ? 0 : m_draws++ % n; }
    double nextReal() override { return 0; }

private:
    int m_draws = 0;
};

// The pixels of the buffer over a sentence's parts and the gaps after them that do not show the part
// standing in its own slot: its picture at its rectangle, the gap in the ground colour.
int partsOffTheirSlots(const QImage &buffer, const tSatzteilListe &sentence, QRgb ground)
{
    int wrong = 0;
    for (const tSatzteil &part : sentence.Parts) {
        // Takes the size of the picture itself, so a picture narrower or wider than its slot shows
        // up as wrong pixels.
        const QRect picture(part.Rect.TopLeft(), part.Picture.size());
        // Begins at Rect.Right, the first column behind the part, and is kPartGap columns wide.
        const QRect gap(part.Rect.Right, part.Rect.Top, tSatzteilListe::kPartGap, part.Rect.Height());
        for (const QRect &area : {picture, gap})
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QPoint at(x, y);
                    const QRgb expected =
                        picture.contains(at) ? part.Picture.pixel(at - picture.topLeft()) : ground;
                    // Positions outside the buffer are not counted, since nothing can be drawn
                    // there.
                    wrong += buffer.rect().contains(at) && buffer.pixel(at) != expected ? 1 : 0;
                }
    }
    return wrong;
}

} // namespace

TEST(DragExercise, TheRightBlockFillsItsHole)
{
    qor::test::SeededRandom random(1);
    ExercisePage p;
    p.show(QStringLiteral("Der <A DRAG>Baum</A> ist grün.<KLOTZ Y=200 LEFT=40 NR=1>"));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Drag.BlockCount(), 1);
    ASSERT_EQ(l.Drag.Holes.size(), 1u);
    // Copies, because the drop below removes the block and changes the hole while their old places
    // are still needed.
    const tDragKlotz block = l.Drag.Blocks[0];
    const tDragLoch hole = l.Drag.Holes[0];
    EXPECT_EQ(block.Rect.TopLeft(), QPoint(40, 200));
    // The width of a block when the KLOTZ tag gives none.
    EXPECT_EQ(block.Rect.Width(), 120);
    EXPECT_EQ(block.Rect.Height(), 16) << "as high as the hole's run";
    // One pixel inside the corner, where the centred text does not reach.
    EXPECT_EQ(p.pixel(QPoint(41, 201)), kBlockColour);
    EXPECT_EQ(p.pixel(QPoint(hole.Rect.Left + 1, hole.Rect.Top + 1)), kBlockColour) << "the hole shows too";
    // Noted while the hole is open; once the word is ordinary text the search would not find the
    // run again.
    const int run = p.exerciseRun();

    const QPoint grab = ExercisePage::centre(block.Rect);
    ASSERT_TRUE(l.PickDragBlock(grab));
    EXPECT_TRUE(l.Dragging());
    EXPECT_EQ(p.screen.focus, 1) << "the page takes the focus";
    // Once picked up, the block is taken out of the buffer so that the page below it shows.
    EXPECT_NE(p.pixel(QPoint(41, 201)), kBlockColour) << "the buffer no longer holds the block";

    // Near the hole the block snaps onto it.
    l.DragMotion(QPoint(hole.Rect.Left - 5, hole.Rect.Top + 3));
    // The mouse was 5 pixels left of the hole and 3 below its top, and the block still moved
    // exactly onto it.
    EXPECT_EQ(l.DragPosition(), hole.Rect.TopLeft());
    // The drop is judged by where the block hangs after the last motion, so the tests pass an
    // empty point.
    l.Drop(QPoint());
    EXPECT_FALSE(l.Dragging());
    EXPECT_EQ(p.screen.drags, QStringList{"Baum"});
    EXPECT_EQ(l.Drag.BlockCount(), 0);
    EXPECT_EQ(l.Drag.OpenHoles(), 0);
    // The run left the exercise, so later layouts treat it like any other word.
    EXPECT_EQ(p.page.Runs[run].Format.ExerciseIndex, -1) << "the word is ordinary text now";
    EXPECT_EQ(p.page.Runs[run].Format.LinkIndex, -1);
    EXPECT_EQ(p.screen.solved, 1);
    EXPECT_EQ(p.screen.afterLoads, 1) << "laid out and drawn again";
    EXPECT_NE(p.pixel(QPoint(hole.Rect.Left + 1, hole.Rect.Top + 1)), kBlockColour);
}

TEST(DragExercise, AMissedDropGlidesBack)
{
    struct Case
    {
        const char *name;
        QString markup;
        // 9 pixels off in one direction is already too far to snap, while the test above snaps at
        // 5. The third row is well inside the hole, and there only the word decides.
        QPoint offset; // the mouse against the hole's top-left
    } cases[] = {
        {"9 pixels left of the hole", QStringLiteral("<A DRAG>Baum</A><KLOTZ Y=200 LEFT=300 NR=1>"), {-9, 5}},
        {"9 pixels above it", QStringLiteral("<A DRAG>Baum</A><KLOTZ Y=200 LEFT=300 NR=1>"), {20, -9}},
        {"the wrong word on it",
         QStringLiteral("<A DRAG>Baum</A><KLOTZ FALSCH=\"Haus\" Y=200 LEFT=300 NR=1>"),
         {5, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZeroRandom random;
        ExercisePage p;
        p.show(c.markup);
        ExerciseLists &l = p.lists();
        const tDragLoch hole = l.Drag.Holes[0];
        // The block of the KLOTZ list (or the hole's own): the last one.
        const tDragKlotz block = l.Drag.Blocks.back();
        // Grabbed near its corner, so the block hangs a little to the left of the mouse and above
        // it, as with a real grab.
        ASSERT_TRUE(l.PickDragBlock(block.Rect.TopLeft() + QPoint(2, 2)));
        l.DragMotion(hole.Rect.TopLeft() + c.offset);
        // The glide reports each step as a rectangle to show, so the growth of this list tells how
        // many steps it took.
        const int before = int(p.screen.shown.size());
        l.Drop(QPoint());
        EXPECT_FALSE(l.Dragging());
        EXPECT_GE(p.screen.shown.size() - before, ExerciseLists::kGlideSteps) << "a hundred steps back";
        EXPECT_TRUE(p.screen.drags.isEmpty());
        EXPECT_EQ(l.Drag.OpenHoles(), 1);
        // The deal is unchanged: the block is the last in the list again and stands exactly where
        // it was picked up.
        EXPECT_EQ(l.Drag.Blocks.back().Rect.TopLeft(), block.Rect.TopLeft());
        EXPECT_EQ(p.pixel(block.Rect.TopLeft() + QPoint(1, 1)), kBlockColour) << "drawn back at its place";
        EXPECT_EQ(p.screen.solved, 0);
    }
}

TEST(DragExercise, EitherOfTwoBlocksOfAWordFillsTheHoleAndTheOtherGoesWhenSolved)
{
    ZeroRandom random;
    ExercisePage p;
    p.show(QStringLiteral("<A DRAG>Baum</A><KLOTZ FALSCH=\"Baum\" Y=200 LEFT=300 NR=1>"));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Drag.BlockCount(), 2) << "the listed one and the hole's own";
    // A block from the FALSCH list has the key -1, the hole's own block has the key of its hole.
    // The shuffle may put either one first, so the index is looked up.
    int listed = l.Drag.Blocks[0].Key == -1 ? 0 : 1;
    const tDragKlotz other = l.Drag.Blocks[1 - listed];
    const tDragLoch hole = l.Drag.Holes[0];
    ASSERT_TRUE(l.PickDragBlock(ExercisePage::centre(l.Drag.Blocks[listed].Rect)));
    l.DragMotion(hole.Rect.TopLeft() + QPoint(1, 1));
    l.Drop(QPoint());
    // The listed block counts as right because its word is right; which of the two was meant for
    // the hole does not matter.
    EXPECT_EQ(p.screen.drags, QStringList{"Baum"});
    EXPECT_EQ(p.screen.solved, 1);
    EXPECT_EQ(l.Drag.BlockCount(), 0) << "the other block went when the page was solved";
    // The unused block must also leave the picture and not only the list.
    EXPECT_NE(p.pixel(other.Rect.TopLeft() + QPoint(1, 1)), kBlockColour);
}

TEST(DragExercise, TwoHolesOfOneWordKeepOneBlockEachWhicheverFillsFirst)
{
    struct Case
    {
        const char *name;
        int hole;  // the hole filled first
        int owner; // the hole whose own block fills it
    };
    const Case cases[] = {
        {"its own block", 0, 0},
        {"the other hole's block", 0, 1},
        {"the second hole with the first's block", 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZeroRandom random;
        ExercisePage p;
        p.show(QStringLiteral("<A DRAG>le</A> chat et <A DRAG>le</A> chien<KLOTZ Y=200 LEFT=40 NR=2>"));
        ExerciseLists &l = p.lists();
        ASSERT_EQ(l.Drag.BlockCount(), 2);
        // A failing ASSERT leaves only this lambda. The target is copied first, because the drop
        // lays the page out again.
        auto drop = [&](int Block, int Hole) {
            const TRect target = l.Drag.Holes[size_t(Hole)].Rect;
            ASSERT_TRUE(l.PickDragBlock(ExercisePage::centre(l.Drag.Blocks[size_t(Block)].Rect)));
            l.DragMotion(target.TopLeft() + QPoint(1, 1));
            l.Drop(QPoint());
        };
        // Asks for the block that belongs to one certain hole, since the word alone fits both.
        const int owner = l.Drag.FindBlock(QStringLiteral("le"), l.Drag.Holes[size_t(c.owner)].Key);
        ASSERT_GE(owner, 0);
        drop(owner, c.hole);
        EXPECT_EQ(l.Drag.OpenHoles(), 1);
        ASSERT_EQ(l.Drag.BlockCount(), 1) << "laid out again, the open hole has one block, not two";
        // In the last two rows the block that belonged to the open hole has just been used up.
        // Even so, the one that remains must carry the key of the open hole, which means the
        // blocks are assigned anew with the layout.
        EXPECT_EQ(l.Drag.Blocks[0].Key, l.Drag.Holes[size_t(1 - c.hole)].Key);
        EXPECT_EQ(p.screen.solved, 0);
        // The remaining block has to fit the remaining hole, whichever pair went first.
        drop(0, 1 - c.hole);
        EXPECT_EQ(l.Drag.OpenHoles(), 0);
        EXPECT_EQ(l.Drag.BlockCount(), 0);
        EXPECT_EQ(p.screen.solved, 1);
    }
}

TEST(DragExercise, BlocksStandInRowsOfTheBlockArea)
{
    ZeroRandom random;
    ExercisePage p;
    p.show(QStringLiteral("<KLOTZ FALSCH=\"a/b/c/d/e\" NR=4 Y=100><A DRAG>x</A>"));
    ExerciseLists &l = p.lists();
    // Five words from the list and one block for the hole.
    ASSERT_EQ(l.Drag.BlockCount(), 6);
    // Centred: (800 - 4 x 140 + 20) / 2 = 130 to 670, 4 a row, 30 pixels between rows.
    const QPoint expected[] = {{130, 100}, {270, 100}, {410, 100}, {550, 100}, {130, 130}, {270, 130}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(l.Drag.Blocks[size_t(i)].Rect.TopLeft(), expected[i]) << i;

    // The same with a fixed left edge. The second block stands 30 pixels below the first in the
    // same column.
    ExercisePage none;
    none.show(QStringLiteral("<KLOTZ FALSCH=\"a/b\" NR=0 Y=100 LEFT=10><A DRAG>x</A>"));
    EXPECT_EQ(none.lists().Drag.Blocks[1].Rect.TopLeft(), QPoint(10, 130)) << "NR=0: one block a row";
}

// Block pictures are kept across shows: each must still be its own text on the page's block colour.
TEST(DragExercise, BlocksDrawnAgainShowTheirOwnTextAndColours)
{
    ZeroRandom random;
    // From page to page first the colour changes, then one text, and at last both go back to the
    // first state. A picture kept under too little, say the text without the colour, would turn up
    // wrong on one of them.
    const char *const pages[] = {
        "<BODY KLOTZ=#c0c0c0><KLOTZ FALSCH=\"ab/cd\" Y=100><A DRAG>x</A>",
        "<BODY KLOTZ=#80ff80><KLOTZ FALSCH=\"ab/cd\" Y=100><A DRAG>x</A>",
        "<BODY KLOTZ=#80ff80><KLOTZ FALSCH=\"ab/ce\" Y=100><A DRAG>x</A>",
        "<BODY KLOTZ=#c0c0c0><KLOTZ FALSCH=\"ab/cd\" Y=100><A DRAG>x</A>",
    };
    for (const char *markup : pages) {
        ExercisePage p;
        p.show(QString::fromUtf8(markup));
        const ExerciseLists &l = p.lists();
        ASSERT_EQ(l.Drag.BlockCount(), 3) << markup;
        for (const tDragKlotz &block : l.Drag.Blocks) {
            // Draws the block anew in the simplest way, with the fonts and colours the exercise
            // holds, and compares every pixel with the picture the block uses.
            QImage fresh(block.Picture.size(), QImage::Format_RGB32);
            fresh.fill(PageColor(p.page, p.page.KlotzColor));
            QPainter painter(&fresh);
            painter.setFont(l.Drag.BlockFont);
            painter.setPen(l.Drag.BlockTextColor);
            painter.drawText(fresh.rect(), Qt::AlignCenter, block.Text);
            // Ends the painting before the image is compared.
            painter.end();
            EXPECT_TRUE(block.Picture == fresh) << markup << ": " << qPrintable(block.Text);
        }
    }
}

TEST(DragExercise, ABlockBeyondTheBufferKeepsOnlyWhatTheBufferHolds)
{
    ZeroRandom random;
    ExercisePage p;
    // Two rows of wide blocks from x = 700 on an 800 x 572 buffer: the first row reaches past the
    // right and bottom edges, the second lies wholly below.
    p.show(QStringLiteral("<KLOTZ FALSCH=\"b\" NR=1 Y=560 LEFT=700 WIDTH=1000><A DRAG>a</A>"));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Drag.BlockCount(), 2);
    const tDragKlotz &cut = l.Drag.Blocks[0];
    ASSERT_EQ(cut.Rect.TopLeft(), QPoint(700, 560));
    // What lies inside the buffer: 800 - 700 = 100 columns and 572 - 560 = 12 rows. Only this much
    // of the page can be saved and put back later.
    EXPECT_EQ(cut.Background.size(), QSize(100, 12));
    // The second row starts at 560 + 30 = 590, below the last line of the buffer, so there is no
    // background to keep.
    EXPECT_TRUE(l.Drag.Blocks[1].Background.isNull());

    ASSERT_EQ(p.pixel(QPoint(790, 570)), kBlockColour);
    // Picked up in its visible corner. Restoring the cut background must fill just that corner.
    ASSERT_TRUE(l.PickDragBlock(QPoint(750, 565)));
    EXPECT_EQ(p.pixel(QPoint(790, 570)), qRgb(255, 255, 255)) << "the page shows where the block stood";
}

TEST(DragExercise, HoverAndPickUpFindBlocksAndParts)
{
    ZeroRandom random;
    ExercisePage p;
    p.show(QStringLiteral(
        "<A DRAG>Baum</A><KLOTZ Y=200 LEFT=300 NR=1><SATZ TEILE=\"a/b\" COORDS=40,400,500,30>"));
    ExerciseLists &l = p.lists();
    EXPECT_TRUE(l.OverDragItem(QPoint(310, 205)));
    // A copy, since picking up and hovering change the list's state while the place is still
    // needed.
    const tSatzteil part = l.Satzbau.Sentences[0]->Parts[1];
    EXPECT_TRUE(l.OverDragItem(ExercisePage::centre(part.Rect)));
    // Hovering already records which part is under the mouse, and picking up uses the same search.
    // Away from all sentences the record is reset to -1.
    EXPECT_EQ(l.Satzbau.CurrentPart, 1);
    EXPECT_FALSE(l.OverDragItem(QPoint(700, 500)));
    EXPECT_EQ(l.Satzbau.Current, -1);
    // A pick on the empty page starts nothing, so the caller need not ask beforehand.
    l.PickUp(QPoint(700, 500));
    EXPECT_FALSE(l.Dragging());
    l.PickUp(ExercisePage::centre(part.Rect));
    EXPECT_TRUE(l.Dragging());
    // 1 while a part of a sentence is being dragged.
    EXPECT_EQ(l.DragKind(), 1);
    EXPECT_EQ(p.pixel(part.Rect.TopLeft() + QPoint(1, 1)), qRgb(255, 255, 255))
        << "the slot shows the page's background (KBGR's default)";
}

TEST(SentenceExercise, PartsChangePlacesOnePerStep)
{
    ZeroRandom random; // the shuffle turns "Je suis content" into "content Je suis"
    ExercisePage p;
    p.show(QStringLiteral("<SATZ TEILE=\"Je/suis/content\" COORDS=40,300,500,30>"));
    ExerciseLists &l = p.lists();
    // A reference into the list, so it follows each exchange; it holds as long as the sentence is
    // not solved.
    tSatzteilListe &sentence = *l.Satzbau.Sentences[0];
    ASSERT_EQ(partTexts(sentence), (QStringList{"content", "Je", "suis"}));
    // Between two parts there is always the same gap of 3 pixels, whatever their widths.
    EXPECT_EQ(sentence.Parts[1].Rect.Left, sentence.Parts[0].Rect.Right + 3);

    // "suis" to the far left in one step: one exchange only.
    ASSERT_TRUE(l.PickSentencePart(ExercisePage::centre(sentence.Parts[2].Rect)));
    l.DragMotion(QPoint(sentence.Parts[0].Rect.Left + 2, 310));
    // The parts at both ends changed places and "Je" stayed in the middle. If the parts between
    // were shifted along, the order would be "suis content Je".
    EXPECT_EQ(partTexts(sentence), (QStringList{"suis", "Je", "content"}));
    // The dragged part is followed to its new slot, so the next motion starts from there.
    EXPECT_EQ(l.Satzbau.CurrentPart, 0);
    l.Drop(QPoint());
    EXPECT_FALSE(l.Dragging());
    EXPECT_EQ(l.Satzbau.Count(), 1);

    // "content" to the left part by part: one exchange each step.
    ASSERT_TRUE(l.PickSentencePart(ExercisePage::centre(sentence.Parts[2].Rect)));
    // The same way taken in two motions gives another order than in one, because each motion
    // exchanges the part with the one it is then over.
    l.DragMotion(QPoint(sentence.Parts[1].Rect.Left + 2, 310));
    EXPECT_EQ(partTexts(sentence), (QStringList{"suis", "content", "Je"}));
    l.DragMotion(QPoint(sentence.Parts[0].Rect.Left + 2, 310));
    EXPECT_EQ(partTexts(sentence), (QStringList{"content", "suis", "Je"}));

    // Off the sentence it glides back to its slot.
    l.DragMotion(QPoint(400, 500));
    const int shown = int(p.screen.shown.size());
    l.Drop(QPoint());
    EXPECT_GE(p.screen.shown.size() - shown, ExerciseLists::kGlideSteps);
    // After the drop no part is held, and the order reached before leaving the sentence stays.
    EXPECT_EQ(l.Satzbau.CurrentPart, -1);
    EXPECT_EQ(p.screen.solved, 0);
}

// A sentence stands on the page's ground colour, whatever lies under it: its rectangle, the gaps
// between its parts and the rows below parts lower than the rectangle; outside it the page stays.
TEST(SentenceExercise, PartsStandOnTheGroundColourOfTheWholeSentence)
{
    ZeroRandom random;
    const struct
    {
        const char *name;
        const char *coords;
    } cases[] = {
        {"parts inside the sentence", "40,300,500,30"},
        {"parts past the sentence's right edge", "40,300,60,30"},
        {"a sentence higher than a part", "40,100,500,300"},
        {"a sentence past the buffer's edges", "700,555,500,30"},
        {"a sentence above the buffer's top edge", "40,-12,500,30"},
    };
    // The whole page is painted red, so each pixel shows whether the sentence covered it with its
    // white ground or left it alone.
    const QRgb red = qRgb(255, 0, 0);
    const QRgb ground = qRgb(255, 255, 255);
    for (const auto &c : cases) {
        ExercisePage p;
        p.show(
            QStringLiteral("<BOX COORDS=0,0,800,572 COLOR=#ff0000><SATZ TEILE=\"Je/suis/content\" COORDS=%1>")
                .arg(QLatin1String(c.coords)));
        const tSatzteilListe &sentence = *p.lists().Satzbau.Sentences[0];
        const QRect whole = sentence.Rect.ToQRect();
        // Five pixels more on each side, to see as well that nothing is drawn beyond the sentence.
        QRect checked = whole.adjusted(-5, -5, 5, 5);
        // Parts may reach past the sentence's rectangle, so their slots, gaps and a margin are
        // added.
        for (const tSatzteil &part : sentence.Parts)
            checked |= part.Rect.ToQRect().adjusted(0, 0, tSatzteilListe::kPartGap + 5, 5);
        int wrong = 0;
        for (int y = checked.top(); y <= checked.bottom(); ++y) {
            for (int x = checked.left(); x <= checked.right(); ++x) {
                const QPoint at(x, y);
                if (!p.screen.buffer.rect().contains(at))
                    continue;
                // What is expected goes by rank: a part's picture before all else, then the ground
                // in the gaps behind the parts, then the ground inside the sentence, and the red
                // page everywhere else.
                QRgb expected = whole.contains(at) ? ground : red;
                for (const tSatzteil &part : sentence.Parts) {
                    const QRect picture(part.Rect.TopLeft(), part.Picture.size());
                    if (picture.contains(at))
                        expected = part.Picture.pixel(at - picture.topLeft());
                    else if (QRect(part.Rect.Right, part.Rect.Top, tSatzteilListe::kPartGap,
                                   part.Rect.Height())
                                 .contains(at))
                        expected = ground;
                }
                // Only the first three wrong pixels are reported one by one, or an error would
                // flood the log. The total is checked below.
                if (p.pixel(at) != expected && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ": pixel " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// A sentence page shown after another one draws and drags as it does shown first: what its sentences
// kept from the page before holds only where the same text is drawn alike.
TEST(SentenceExercise, AShowAfterAnotherPageDrawsAsAFirstShow)
{
    ZeroRandom random;
    // Builds one page from the four things that must not be mixed up between two shows: block
    // colour, font size, text colour and height of the sentence.
    const auto page = [](const char *klotz, const char *size, const char *colour, const char *height) {
        return QStringLiteral("<BODY KLOTZ=%1><FONT SIZE=%2 COLOR=%3><SATZ TEILE=\"Je/suis/content\" "
                              "COORDS=40,300,500,%4>")
            .arg(klotz, size, colour, height);
    };
    const QString usual = page("#d8e4f8", "3", "#000000", "30");
    const struct
    {
        const char *name;
        QString before;
        QString shown;
    } cases[] = {
        {"the same page again", usual, usual},
        {"another block colour", usual, page("#ff0000", "3", "#000000", "30")},
        {"another font size", usual, page("#d8e4f8", "5", "#000000", "30")},
        {"another text colour", usual, page("#d8e4f8", "3", "#0000ff", "30")},
        {"another sentence height", usual, page("#d8e4f8", "3", "#000000", "40")},
        {"a page of two sentences, one alike", usual,
         usual + QStringLiteral("<SATZ TEILE=\"Je/suis/là\" COORDS=40,400,500,30>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The measure for the row: the page on an object that has shown nothing else.
        ExercisePage first;
        first.show(c.shown);
        ExercisePage again;
        again.show(c.before);
        again.show(c.shown);
        // Compares whole buffers, so the second sentence of the last row is covered too, although
        // the parts below are compared for the first sentence only.
        EXPECT_TRUE(again.screen.buffer == first.screen.buffer);
        tSatzteilListe &a = *again.lists().Satzbau.Sentences[0];
        const tSatzteilListe &f = *first.lists().Satzbau.Sentences[0];
        ASSERT_EQ(partTexts(a), partTexts(f));
        for (int i = 0; i < a.Count(); ++i)
            EXPECT_EQ(a.Parts[size_t(i)].Rect.ToQRect(), f.Parts[size_t(i)].Rect.ToQRect()) << i;

        // One drag step in each: the same exchange, the same pixels.
        for (ExercisePage *p : {&first, &again}) {
            const tSatzteilListe &s = *p->lists().Satzbau.Sentences[0];
            ASSERT_TRUE(p->lists().PickSentencePart(ExercisePage::centre(s.Parts[2].Rect)));
            // Five pixels below the top lies inside the sentence at both heights, so the motion
            // counts as a move to the first slot in every row.
            p->lists().DragMotion(QPoint(s.Parts[0].Rect.Left + 2, s.Rect.Top + 5));
        }
        EXPECT_EQ(partTexts(a), partTexts(f));
        EXPECT_TRUE(again.screen.buffer == first.screen.buffer) << "after a drag step";
    }
}

// Exercise pages go one after the other into one buffer, which is filled again only where the page
// before drew over its ground: blocks, holes, sentence parts and sentence grounds are among that, and
// so is whatever dragging drew in between. Each page must look as drawn into a new buffer.
TEST(ExercisePages, APageShownOverAnotherLooksAsShownFirst)
{
    ZeroRandom random;
    const QString sentence = QStringLiteral("<BODY KLOTZ=#d8e4f8><SATZ TEILE=\"Je/suis/content\" "
                                            "COORDS=40,300,500,30>");
    const QString otherSentence = QStringLiteral("<BODY KLOTZ=#d8e4f8><SATZ TEILE=\"Tu/es/là/aussi\" "
                                                 "COORDS=200,420,60,30>");
    // The two pages that begin with this have the same ground, so what must be cleared between
    // them is only what the sentence drew.
    const QString box = QStringLiteral("<BOX COORDS=0,0,800,572 COLOR=#ff0000>");
    const QString drag = QStringLiteral("<BODY KLOTZ=#d8e4f8>Der <A DRAG>Baum</A> ist grün.<KLOTZ Y=200 "
                                        "LEFT=40 NR=1>");
    const QString otherDrag = QStringLiteral("<BODY KLOTZ=#d8e4f8><BOX COORDS=300,350,200><A DRAG>Katze</A>"
                                             "<KLOTZ Y=450 LEFT=500 NR=1>");
    const QString text = QStringLiteral("<BOX COORDS=40,520,400>Nur Text");
    const auto dragPart = [](ExercisePage &p) {
        const tSatzteilListe &s = *p.lists().Satzbau.Sentences[0];
        ASSERT_TRUE(p.lists().PickSentencePart(ExercisePage::centre(s.Parts[2].Rect)));
        // Leaves traces of three kinds: an exchange inside the sentence, a part drawn far outside
        // it, and the glide back.
        p.lists().DragMotion(QPoint(s.Parts[0].Rect.Left + 2, s.Rect.Top + 5));
        p.lists().DragMotion(QPoint(400, 100));
        p.lists().Drop(QPoint());
    };
    const auto moveBlock = [](ExercisePage &p) {
        ASSERT_TRUE(p.lists().PickDragBlock(ExercisePage::centre(p.lists().Drag.Blocks[0].Rect)));
        // No hole is near this place, so the block glides back over the page.
        p.lists().DragMotion(QPoint(600, 100));
        p.lists().Drop(QPoint());
    };
    const auto fillHole = [](ExercisePage &p) {
        const tDragLoch hole = p.lists().Drag.Holes[0];
        ASSERT_TRUE(p.lists().PickDragBlock(ExercisePage::centre(p.lists().Drag.Blocks[0].Rect)));
        // Close enough to snap, so the hole becomes text and the page is drawn again before the
        // next one comes.
        p.lists().DragMotion(QPoint(hole.Rect.Left - 5, hole.Rect.Top + 3));
        p.lists().Drop(QPoint());
    };
    const struct
    {
        const char *name;
        QString before;
        QString shown;
        // Without an action the row just shows the two pages one after the other.
        std::function<void(ExercisePage &)> between = nullptr;
    } cases[] = {
        {"a sentence page after one with its parts elsewhere, past its right edge", otherSentence, sentence},
        {"a page of text after a sentence page", sentence, text},
        {"the same ground after a sentence on it", box + sentence, box + text},
        {"a sentence page after a part was dragged", sentence, sentence, dragPart},
        {"a drag page after a sentence page", sentence, drag},
        {"a sentence page after a drag page", drag, sentence},
        {"a drag page after one with its hole and block elsewhere", otherDrag, drag},
        {"a page of text after a drag page", otherDrag, text},
        {"a drag page after a block was moved", drag, drag, moveBlock},
        {"a drag page after a block filled its hole", drag, drag, fillHole},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExercisePage first;
        first.show(c.shown);
        ExercisePage again;
        // The second round starts from the buffer the first one left, with a different history
        // behind it, and must still end in the same picture.
        for (int time = 1; time <= 2; ++time) {
            again.show(c.before);
            if (c.between)
                c.between(again);
            again.show(c.shown);
            EXPECT_TRUE(again.screen.buffer == first.screen.buffer)
                << "over the page before, " << time << ". time";
            // Showing the same page once more must not double anything or leave out what was kept.
            again.show(c.shown);
            EXPECT_TRUE(again.screen.buffer == first.screen.buffer) << "over itself, " << time << ". time";
        }
    }
}

TEST(SentenceExercise, TheSolvedSentenceBecomesWordsOfThePage)
{
    ZeroRandom random;
    ExercisePage p;
    p.show(QStringLiteral("<SATZ TEILE=\"Je/suis/content\" COORDS=40,300,500,30>"));
    ExerciseLists &l = p.lists();
    tSatzteilListe &sentence = *l.Satzbau.Sentences[0];
    const int wordsBefore = p.page.Words.Count();
    // content Je suis -> Je content suis -> Je suis content
    ASSERT_TRUE(l.PickSentencePart(ExercisePage::centre(sentence.Parts[0].Rect)));
    // Two pixels before the right edge of the neighbour, far enough over it for the exchange.
    l.DragMotion(QPoint(sentence.Parts[1].Rect.Right - 2, 310));
    ASSERT_EQ(partTexts(sentence), (QStringList{"Je", "content", "suis"}));
    l.DragMotion(QPoint(sentence.Parts[2].Rect.Right - 2, 310));
    ASSERT_EQ(partTexts(sentence), (QStringList{"Je", "suis", "content"}));
    // The order is right now, so the drop removes the sentence from the list. The reference to it
    // must not be used after this.
    l.Drop(QPoint());
    EXPECT_EQ(l.Satzbau.Count(), 0) << "solved: the exercise goes";
    EXPECT_EQ(p.page.Words.Count() - wordsBefore, 3);
    // The words are appended in the order of the solution, so the last three are looked at.
    EXPECT_EQ(p.page.Words.Words.mid(p.page.Words.Words.size() - 3), (QStringList{"Je", "suis", "content"}));
    EXPECT_EQ(p.screen.solved, 1) << "the last sentence solves the page";
}

TEST(AnswerExercise, AGapWithoutCommandBecomesText)
{
    ExercisePage p;
    p.show(QStringLiteral("Le <A GAP LSG=\"chat\" HELP=\"c__t\">chat</A> dort."));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Tipp.Count(), 1);
    // Shares ownership, so the field can still be asked after the page has dealt with its gap.
    const std::shared_ptr<TXRichEdit> field = l.Tipp.Fields[0].Edit;
    EXPECT_TRUE(field->Visible());
    EXPECT_TRUE(p.page.AnswerFieldHasFocus);
    EXPECT_FALSE(l.AllExercisesDone());
    const int run = p.exerciseRun();
    EXPECT_EQ(field->RunIndex, run);
    // A run 16 pixels high, for example, gets a field of 20 that starts 2 pixels above it.
    EXPECT_EQ(field->Bounds(), RunRect(p.page.LaidOut[run]).adjusted(0, -2, 0, 2))
        << "bordered: 2 higher, 4 taller";
    EXPECT_EQ(field->Margin(), 0);
    // The pixels under the field are saved while the page is drawn, for the moment when the field
    // goes.
    EXPECT_FALSE(l.Tipp.Fields[0].Background.isNull());

    // Typed one character at a time, as the keyboard does it, while other tests set the text at
    // once.
    for (QChar c : QStringLiteral("chat"))
        field->KeyPress(c);
    field->KeyDown(TXRichEdit::kKeyReturn);
    EXPECT_FALSE(field->Visible());
    EXPECT_EQ(field->Done, 1);
    EXPECT_EQ(p.screen.solved, 1);
    // The gap became ordinary text first, and then the page was laid out again with it.
    EXPECT_EQ(p.page.Runs[run].Format.ExerciseIndex, -1);
    EXPECT_EQ(p.screen.afterLoads, 1);
    // Without a REACTION there is nothing for the host to carry out, so no message is posted.
    EXPECT_TRUE(p.screen.posted.isEmpty());
    EXPECT_FALSE(field->Visible()) << "a solved field stays hidden when the page is drawn again";
}

TEST(AnswerExercise, GivingUpAGapShowsItsTextWithoutPraise)
{
    ExercisePage p;
    p.show(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\">chat</A>"));
    const std::shared_ptr<TXRichEdit> field = p.lists().Tipp.Fields[0].Edit;
    // Enter on an empty field gives the gap up at once, without using up the attempts. The field
    // is done, but the page does not count as solved.
    field->KeyDown(TXRichEdit::kKeyReturn);
    EXPECT_EQ(p.screen.solved, 0);
    EXPECT_EQ(field->Done, 1);
    EXPECT_EQ(p.page.Runs[0].Format.ExerciseIndex, -1);
}

// A gap given up shows its answer in a colour of its own, not in the gap colour of a right answer,
// and a page with a gap given up ends without being solved: the blocks left go, and no praise.
TEST(AnswerExercise, AGapGivenUpLooksFailed)
{
    ExercisePage p;
    p.show(QStringLiteral("<BODY GAP=#1a7f37>Le <A GAP LSG=\"chat\" HELP=\"\">chat</A> et le "
                          "<A GAP LSG=\"chien\" HELP=\"\">chien</A>.<KLOTZ FALSCH=\"rat\" Y=200>"));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Tipp.Count(), 2);
    const std::shared_ptr<TXRichEdit> failed = l.Tipp.Fields[0].Edit;
    const std::shared_ptr<TXRichEdit> right = l.Tipp.Fields[1].Edit;
    // Kept for later, when the fields are gone and their runs have become text.
    const int failedRun = failed->RunIndex;
    const int rightRun = right->RunIndex;
    // A gap is also given up by using all attempts; the last wrong answer closes it.
    for (int attempt = 0; attempt < TXRichEdit::kMaxAttempts; ++attempt) {
        failed->SetText(QStringLiteral("xyz"));
        failed->KeyDown(TXRichEdit::kKeyReturn);
    }
    ASSERT_FALSE(failed->Visible());
    right->SetText(QStringLiteral("chien"));
    right->KeyDown(TXRichEdit::kKeyReturn);
    ASSERT_FALSE(right->Visible());
    EXPECT_EQ(p.screen.solved, 0) << "not solved";
    EXPECT_EQ(p.screen.frames, 0) << "no praise";
    // The spare block "rat" fits no hole. It goes because nothing is open any more, although the
    // page was not solved.
    EXPECT_EQ(l.Drag.BlockCount(), 0) << "nothing is left to place";

    const QColor gap = qRgb(0x1a, 0x7f, 0x37);
    const QColor failedColour = ColorFromBGR(ExerciseLists::kFailedGapColor);
    // How many pixels of the run's rectangle show (nearly) the colour.
    const auto inkOf = [&](int run, const QColor &colour) {
        int n = 0;
        const QRect r = RunRect(p.page.LaidOut[run]);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = p.screen.buffer.pixelColor(x, y);
                // The differences of the three channels are added and must stay below 40, so
                // slightly blended pixels of the letters still count.
                n += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                                 qAbs(c.blue() - colour.blue()) <
                             40
                         ? 1
                         : 0;
            }
        return n;
    };
    EXPECT_EQ(p.page.Runs[failedRun].Format.ExerciseIndex, -1);
    EXPECT_GT(inkOf(failedRun, failedColour), 0) << "the answer shows in the failed colour";
    // Checked both ways, since a text drawn first in one colour and then in the other would leave
    // pixels of both.
    EXPECT_EQ(inkOf(failedRun, gap), 0) << "and not in the gap colour";
    EXPECT_GT(inkOf(rightRun, gap), 0) << "a right answer shows in the gap colour";
    EXPECT_EQ(inkOf(rightRun, failedColour), 0);
}

TEST(AnswerExercise, AReactionCommandGoesToTheHost)
{
    struct Case
    {
        const char *name;
        QString command;
        QStringList typed; // the answers, each with Enter
        // The command as the host will get it: a right answer adds "#", the number of the attempt
        // and "+", so two wrong ones before "chat" give "#3+". A gap given up adds only "-", and
        // the name of a page stays as it is.
        QString pending;
    } cases[] = {
        {"right at the first attempt", "vokabel", {"chat"}, "vokabel#1+"},
        {"right at the third", "vokabel", {"xyz", "xyz", "chat"}, "vokabel#3+"},
        {"given up", "vokabel", {""}, "vokabel-"},
        {"five wrong answers", "verb", {"x", "x", "x", "x", "x"}, "verb-"},
        {"a page to load waits for the message too", "weiter.htx", {"chat"}, "weiter.htx"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExercisePage p;
        p.show(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\" REACTION=\"%1\">chat</A>").arg(c.command));
        const std::shared_ptr<TXRichEdit> field = p.lists().Tipp.Fields[0].Edit;
        for (const QString &typed : c.typed) {
            field->SetText(typed);
            field->KeyDown(TXRichEdit::kKeyReturn);
        }
        EXPECT_EQ(p.page.AnswerCommand, c.pending);
        // One entry for the whole row: the wrong answers before the last one post nothing.
        EXPECT_EQ(p.screen.posted, QList<bool>{false}) << "the result comes as the page's message";
        EXPECT_EQ(p.screen.solved, 0);
        EXPECT_EQ(p.screen.afterLoads, 0);
        // With a command the gap is not finished here, so the field is not marked as done and the
        // page is neither redrawn nor solved.
        EXPECT_EQ(field->Done, 0);
    }
}

TEST(AnswerExercise, AHostThatShowsAnotherPageMeanwhileKeepsIt)
{
    // The host answers OnSolved (or OnDrag) with a page of its own: what the field or block had left
    // to do belongs to the page that is gone.
    struct Case
    {
        const char *name;
        QString markup;
        bool drag;
    } cases[] = {
        {"a gap", QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\">chat</A>"), false},
        {"a hole", QStringLiteral("<A DRAG>Baum</A><KLOTZ Y=200 LEFT=300 NR=1>"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZeroRandom random;
        ExercisePage p;
        p.show(c.markup);
        // Its gap is run 1 with exercise 0. Work left over from the old page that used old numbers
        // would turn this gap into text or empty the list, which the checks at the end would show.
        const QString other = QStringLiteral("<A HREF=\"x.htx\">Weiter</A><A GAP LSG=\"a\" HELP=\"\">b</A>");
        // Replaces the page in the middle of the callback, before the exercise has finished its
        // own work.
        auto showOther = [&] { p.show(other); };
        if (c.drag)
            p.screen.onDrag = showOther;
        else
            p.screen.onSolved = showOther;
        // The lists belong to the page object and stay the same when another page is shown; only
        // their contents change.
        ExerciseLists &l = p.lists();
        if (c.drag) {
            const tDragLoch hole = l.Drag.Holes[0];
            ASSERT_TRUE(l.PickDragBlock(ExercisePage::centre(l.Drag.Blocks[0].Rect)));
            l.DragMotion(hole.Rect.TopLeft() + QPoint(1, 1));
            l.Drop(QPoint());
        } else {
            // Owned here as well, because showing the other page removes the field from the list
            // while its key is still being handled.
            const std::shared_ptr<TXRichEdit> field = l.Tipp.Fields[0].Edit;
            field->SetText(QStringLiteral("chat"));
            field->KeyDown(TXRichEdit::kKeyReturn);
            EXPECT_EQ(field->Done, 0) << "the field of the page that went is left alone";
        }
        // Finishing the old exercise would have asked for a redraw, so a count of 0 shows that it
        // stopped in time.
        EXPECT_EQ(p.screen.afterLoads, 0) << "the host's page is not built again";
        EXPECT_EQ(p.page.Runs[1].Format.ExerciseIndex, 0) << "the new page's gap stays a gap";
        EXPECT_EQ(l.Tipp.Count(), 1);
    }
}

TEST(AnswerExercise, AClosedGapShowsItsTextWhereTheFieldStood)
{
    ExercisePage p;
    p.show(QStringLiteral("<A GAP LSG=\"chat\" HELP=\"\">chat</A>"));
    ExerciseLists &l = p.lists();
    const tTippAufgabe &entry = l.Tipp.Fields[0];
    const QPoint at = entry.BackgroundAt;
    // The saved strip begins one pixel above the run.
    EXPECT_EQ(at, RunRect(p.page.LaidOut[0]).topLeft() - QPoint(0, 1));
    // With everything red, only putting the saved pixels back can make the comparison below
    // succeed.
    p.screen.buffer.fill(Qt::red);
    entry.Edit->SetVisible(false);
    l.AnswerFieldReturn(entry.Edit.get());
    EXPECT_EQ(p.screen.buffer.copy(QRect(at, entry.Background.size())), entry.Background);
    // The same rectangle is reported to the screen, or the change would stay in the buffer unseen.
    EXPECT_EQ(p.screen.shown.last(), QRect(at, entry.Background.size()));
}

TEST(Solved, AllExercisesDone)
{
    ExercisePage p;
    p.show(QStringLiteral(
        "<A GAP LSG=\"a\" HELP=\"\">a</A><A DRAG>b</A><SATZ TEILE=\"x/y\" COORDS=40,400,300,30>"));
    ExerciseLists &l = p.lists();
    EXPECT_FALSE(l.AllExercisesDone());
    // Each kind of exercise is closed by hand here, past the usual way, so no check for a solved
    // page runs before the test asks for it.
    l.Tipp.Fields[0].Edit->SetVisible(false);
    EXPECT_FALSE(l.AllExercisesDone()) << "a hole is open";
    // An empty text is what marks a hole as filled.
    l.Drag.Holes[0].Text.clear();
    EXPECT_FALSE(l.AllExercisesDone()) << "a sentence is left";
    l.Satzbau.Clear();
    EXPECT_TRUE(l.AllExercisesDone());
    // Blocks do not keep a page open. This one is still there and is cleared by the check below.
    EXPECT_EQ(l.Drag.BlockCount(), 1);
    p.screen.react = true;
    // Under the false clock the time of the praise passes without waiting.
    qor::test::FakeClock clock;
    EXPECT_TRUE(l.CheckSolved());
    EXPECT_EQ(l.Drag.BlockCount(), 0);
    EXPECT_EQ(p.screen.solved, 1);
    // One frame for each interval of the duration.
    EXPECT_EQ(p.screen.frames, ExerciseLists::kSolvedDuration / ExerciseLists::kFrameInterval)
        << "the praise";
}

TEST(Praise, RunsForItsDurationOnTheClock)
{
    qor::test::FakeClock clock;
    ExercisePage p;
    ExerciseLists &l = p.lists();
    bool animatingMeanwhile = false;
    // Once true it stays true, so a single message processed during the animation is enough.
    p.screen.onProcess = [&] { animatingMeanwhile = animatingMeanwhile || l.Animating(); };
    const quint32 start = clock.milliseconds();
    EXPECT_TRUE(l.RunReaction(true, 1500));
    EXPECT_EQ(clock.milliseconds() - start, 1500u);
    // 1500 / 20 = 75.
    EXPECT_EQ(p.screen.frames, 75) << "a frame every 20 ms";
    EXPECT_TRUE(animatingMeanwhile) << "the mouse is left alone meanwhile";
    EXPECT_FALSE(l.Animating());
    EXPECT_EQ(p.screen.frame, nullptr) << "the page shows again";
    // Messages are processed more often than frames are shown, so the program answers between two
    // frames too.
    EXPECT_GT(p.screen.processed, 75);
}

TEST(Praise, Texts)
{
    ExercisePage p;
    ExerciseLists &l = p.lists();
    EXPECT_EQ(l.ReactionText(true), QStringLiteral("Unglaublich!"));
    EXPECT_EQ(l.ReactionText(false), QStringLiteral("Oh nein!"));
    // Written differently from the spelling used further below: the names of variables are
    // compared without regard to case.
    p.page.SetVariable(QStringLiteral("KPOSITIV"), QStringLiteral("Bravo!"));
    p.page.SetVariable(QStringLiteral("kNegativ"), QString());
    EXPECT_EQ(l.ReactionText(true), QStringLiteral("Bravo!"));
    EXPECT_EQ(l.ReactionText(false), QString()) << "set but empty: no text";
}

TEST(Praise, TheTextFitsThePage)
{
    const QString text = QStringLiteral("Das war wirklich ganz ausgezeichnet, weiter so!");
    const int points = ExerciseLists::ReactionPoints(text, 800);
    EXPECT_LT(points, 48);
    EXPECT_EQ(points % 2, 0);
    // Measures in the font of the praise, so the size chosen can be checked from outside.
    auto width = [&](int pt) {
        return QFontMetrics(qor::pointFont(QStringLiteral("Times New Roman"), pt, false, true))
            .horizontalAdvance(text);
    };
    // 760 leaves 40 of the 800 pixels free. This check and the next together mean that the largest
    // size that fits was taken, in steps of 2.
    EXPECT_LE(width(points), 760);
    EXPECT_GT(width(points + 2), 760) << "2 points at a time";
    // A short text keeps the largest size.
    EXPECT_EQ(ExerciseLists::ReactionPoints(QStringLiteral("Oui"), 800), 48);
    // The search ends at 2 even if the text still does not fit; it must not reach 0.
    EXPECT_EQ(ExerciseLists::ReactionPoints(text, 30), 2) << "a page too narrow for any size";

    // A page too narrow for any size still ends its praise.
    qor::test::FakeClock clock;
    ExercisePage p;
    p.screen.client = QSize(30, 40);
    EXPECT_TRUE(p.lists().RunReaction(true, 100));
    // 100 / 20 = 5 frames, so the width of the page has no influence on the duration.
    EXPECT_EQ(p.screen.frames, 5);
}

TEST(Praise, TheFrameShowsTheTextInWhiteOnBlack)
{
    qor::test::FakeClock clock;
    // Counts pure white only, so the specks around the text and its blended edges are left out.
    auto whitePixels = [](const QImage &image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == qRgb(255, 255, 255);
        return n;
    };
    ExercisePage p;
    p.screen.client = QSize(400, 200);
    // As long as one frame takes, so lastFrame is the first and only one.
    ASSERT_TRUE(p.lists().RunReaction(true, 20));
    EXPECT_GT(whitePixels(p.screen.lastFrame), 100);
    EXPECT_EQ(p.screen.lastFrame.pixel(0, 199), qRgb(0, 0, 0));
    // Set but empty means no text, while a page that never set it would get the usual one.
    p.page.SetVariable(QStringLiteral("kPositiv"), QString());
    ASSERT_TRUE(p.lists().RunReaction(true, 20));
    EXPECT_EQ(whitePixels(p.screen.lastFrame), 0) << "specks only";
}

TEST(SolvingThePage, EveryKindOfExerciseEndsSolved)
{
    struct Case
    {
        const char *name;
        QString markup;
    } cases[] = {
        {"answer fields", QStringLiteral("Le <A GAP LSG=\"chat\" HELP=\"\">chat</A> et "
                                         "<A GAP LSG=\"chien\" HELP=\"\">chien</A>.")},
        {"drag holes of one word and a spare block",
         QStringLiteral(
             "<A DRAG>le</A> chat et <A DRAG>le</A> chien<KLOTZ FALSCH=\"la\" Y=200 LEFT=40 NR=3>")},
        // One part is in order already; the long one takes the shuffling and the part-by-part walk.
        {"sentences of one, two and six parts",
         QStringLiteral("<SATZ TEILE=\"Bonjour\" COORDS=40,250,500,30>"
                        "<SATZ TEILE=\"Je/suis\" COORDS=40,300,500,30>"
                        "<SATZ TEILE=\"le/chat/et/le/chien/dorment\" COORDS=40,350,700,30>")},
        {"all of them",
         QStringLiteral("<A GAP LSG=\"a\" HELP=\"\">a</A><A DRAG>b</A><KLOTZ Y=200 LEFT=40 NR=1>"
                        "<SATZ TEILE=\"x/y/z\" COORDS=40,400,300,30>")},
    };
    for (const bool constant : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (constant ? ", random source answering 0" : ", seeded"));
            // A source that keeps answering alike must not hold the page in its exchanges.
            std::unique_ptr<ZeroRandom> zero = constant ? std::make_unique<ZeroRandom>() : nullptr;
            // Just one of the two sources exists in each round, since both install themselves in
            // the same place. They stand before the page and so outlive it.
            std::unique_ptr<qor::test::SeededRandom> seeded =
                constant ? nullptr : std::make_unique<qor::test::SeededRandom>(7);
            ExercisePage p;
            p.show(c.markup);
            ExerciseLists &l = p.lists();
            // Makes sure that the page has something to solve, or the checks below would mean
            // little.
            ASSERT_FALSE(l.AllExercisesDone());
            const int wordsBefore = p.page.Words.Count();
            EXPECT_TRUE(l.SolveAll());
            EXPECT_TRUE(l.AllExercisesDone());
            // In the second row "la" belongs to no hole and would be left over if only the holes
            // were gone through.
            EXPECT_EQ(l.Drag.BlockCount(), 0) << "blocks of no hole go too";
            EXPECT_EQ(l.Satzbau.Count(), 0);
            EXPECT_TRUE(p.screen.drags.isEmpty()) << "solving drags nothing for the host";
            // Once for the whole page and not once for each exercise.
            EXPECT_EQ(p.screen.solved, 1);
            EXPECT_EQ(p.screen.frames, 0) << "no praise unless the host asks for it";
            EXPECT_FALSE(l.Animating()) << "the mouse works again";
            if (c.markup.contains(QLatin1String("SATZ"))) {
                // 2 after sentences were solved by the program, while a part picked up with the
                // mouse gives 1.
                EXPECT_EQ(l.DragKind(), 2);
                EXPECT_GT(p.page.Words.Count(), wordsBefore) << "the sentences became words";
            }
            for (const tTippAufgabe &field : l.Tipp.Fields) {
                EXPECT_EQ(field.Edit->Done, 1);
            }
        }
    }
}

TEST(SolvingThePage, WhatHappensMeanwhileEndsItSafely)
{
    ZeroRandom random;
    const QString markup = QStringLiteral("<SATZ TEILE=\"a/b/c/d/e\" COORDS=40,300,500,30>"
                                          "<SATZ TEILE=\"f/g\" COORDS=40,350,500,30>");
    {
        SCOPED_TRACE("a second solve while the first runs");
        ExercisePage p;
        p.show(markup);
        ExerciseLists &l = p.lists();
        int nested = 0;
        p.screen.onProcess = [&] {
            // Only the first call starts the second solution. The hook runs again and again during
            // the first one, and without the counter each run would start another.
            if (nested++ == 0) {
                EXPECT_TRUE(l.SolveAll());
            }
        };
        EXPECT_TRUE(l.SolveAll());
        EXPECT_EQ(p.screen.solved, 1) << "the second did nothing";
        EXPECT_TRUE(l.AllExercisesDone());
    }
    {
        SCOPED_TRACE("another page shown while it runs");
        ExercisePage p;
        p.show(markup);
        ExerciseLists &l = p.lists();
        bool replaced = false;
        p.screen.onProcess = [&] {
            // std::exchange returns the old value, so the new page is shown the first time only
            // and not replaced at every further message.
            if (!std::exchange(replaced, true))
                p.show(QStringLiteral("<SATZ TEILE=\"neu/und/anders\" COORDS=40,300,500,30>"));
        };
        // The solution running then ends early and still answers true.
        EXPECT_TRUE(l.SolveAll());
        EXPECT_EQ(p.screen.solved, 0) << "the new page is not the solved one";
        EXPECT_EQ(l.Satzbau.Count(), 1) << "the new page's exercise is left alone";
        // Has to be reset on this way out too, because the mouse is left alone while it is set.
        EXPECT_FALSE(l.Animating());
        p.screen.onProcess = nullptr;
        EXPECT_TRUE(l.SolveAll()) << "and can be solved in its turn";
        EXPECT_EQ(p.screen.solved, 1);
    }
}

// A page drawn again after a drop or an answer keeps what it dealt: the blocks still to place stand
// where the learner saw them, and the sentences keep the order the learner gave them.
TEST(DragExercise, APageDrawnAgainKeepsItsDeal)
{
    // A seeded shuffle, so the blocks stand in a mixed order that a second deal would hardly
    // repeat.
    qor::test::SeededRandom random(7);
    ExercisePage p;
    p.show(QStringLiteral("<A DRAG>le</A> chat, <A DRAG>un</A> chien et <A DRAG>des</A> oiseaux. "
                          "<A GAP LSG=\"vert\" HELP=\"v__t\">vert</A>"
                          "<KLOTZ FALSCH=\"la/les\" Y=200 LEFT=40 NR=5>"
                          "<SATZ TEILE=\"Je/suis/très/content\" COORDS=40,300,700,30>"));
    ExerciseLists &l = p.lists();
    ASSERT_EQ(l.Drag.BlockCount(), 5);
    // The text can serve as the key because the five words "le", "un", "des", "la" and "les" all
    // differ.
    QMap<QString, QPoint> dealt;
    for (const tDragKlotz &block : l.Drag.Blocks)
        dealt[block.Text] = block.Rect.TopLeft();
    tSatzteilListe &sentence = *l.Satzbau.Sentences[0];
    // The learner moves the last part to the front.
    ASSERT_TRUE(l.PickSentencePart(ExercisePage::centre(sentence.Parts[3].Rect)));
    l.DragMotion(QPoint(sentence.Parts[0].Rect.Left + 2, 310));
    l.Drop(QPoint());
    // Noted after the learner's move, since it is this order and not the first deal that has to
    // survive.
    const QStringList arranged = partTexts(sentence);

    // "un" into its hole: the page is laid out and drawn again.
    const tDragLoch hole = l.Drag.Holes[1];
    ASSERT_EQ(hole.Text, QStringLiteral("un"));
    ASSERT_TRUE(
        l.PickDragBlock(ExercisePage::centre(l.Drag.Blocks[size_t(l.Drag.FindBlock(hole.Text, -1))].Rect)));
    l.DragMotion(hole.Rect.TopLeft() + QPoint(1, 1));
    l.Drop(QPoint());
    ASSERT_EQ(p.screen.afterLoads, 1);
    // And the gap answered: drawn again once more.
    const std::shared_ptr<TXRichEdit> field = l.Tipp.Fields[0].Edit;
    for (QChar c : QStringLiteral("vert"))
        field->KeyPress(c);
    field->KeyDown(TXRichEdit::kKeyReturn);
    ASSERT_EQ(p.screen.afterLoads, 2);

    // The block that filled its hole is gone; two blocks for open holes and two wrong words
    // remain.
    ASSERT_EQ(l.Drag.BlockCount(), 4);
    for (const tDragKlotz &block : l.Drag.Blocks) {
        // A text that was not dealt would give the point (0, 0) and fail here.
        EXPECT_EQ(block.Rect.TopLeft(), dealt.value(block.Text)) << block.Text.toStdString();
        EXPECT_EQ(p.pixel(block.Rect.TopLeft() + QPoint(1, 1)), kBlockColour) << block.Text.toStdString();
    }
    ASSERT_EQ(l.Satzbau.Count(), 1);
    EXPECT_EQ(partTexts(*l.Satzbau.Sentences[0]), arranged);
    // The right order in the list is not enough: the redrawn picture must show the same parts in
    // the same slots.
    EXPECT_EQ(partsOffTheirSlots(p.screen.buffer, *l.Satzbau.Sentences[0], qRgb(255, 255, 255)), 0);
}

TEST(SentenceExercise, ASentenceIsNeverDealtSolved)
{
    const QString page = QStringLiteral("<SATZ TEILE=\"%1\" COORDS=40,300,500,30>");
    // With three different parts one order in six is the solution, so a plain shuffle would hit it
    // many times in 200 seeds.
    for (quint32 seed = 0; seed < 200; ++seed) {
        qor::test::SeededRandom random(seed);
        ExercisePage p;
        p.show(page.arg(QStringLiteral("Je/suis/content")));
        ASSERT_FALSE(p.lists().Satzbau.Sentences[0]->IsSolved()) << "seed " << seed;
    }
    {
        SCOPED_TRACE("a random source that deals the solution every time");
        CountingRandom random;
        ExercisePage p;
        p.show(page.arg(QStringLiteral("Je/suis/content")));
        // The source leaves the parts in the right order, so the page has to change it: each part
        // moves one slot to the left and the first one goes to the end.
        EXPECT_EQ(partTexts(*p.lists().Satzbau.Sentences[0]), (QStringList{"suis", "content", "Je"}));
    }
    {
        SCOPED_TRACE("parts alike read the solution in every order");
        CountingRandom random;
        ExercisePage p;
        p.show(page.arg(QStringLiteral("oui/oui")));
        // No order of two equal parts is wrong, so this sentence stays solved. The test also shows
        // that dealing it comes to an end.
        EXPECT_TRUE(p.lists().Satzbau.Sentences[0]->IsSolved());
    }
}

// A part dragged over a neighbour of another width takes the neighbour's place, and is shown and
// dropped in the slot it owns then: the sentence on the screen is the sentence the page judges.
TEST(SentenceExercise, APartStandsInItsOwnSlotAfterAnExchange)
{
    struct Case
    {
        const char *name;
        QString dragged;
        // 1 for the slot to the right, -1 for the one to the left; it steers both the mouse and
        // the index of the neighbour.
        int direction;
    } cases[] = {
        {"a wide part to the right over a narrow one", QStringLiteral(u"s'il vous plaît"), 1},
        {"a narrow part to the left over a wide one", QStringLiteral("!"), -1},
        {"a narrow part to the right over a wide one", QStringLiteral("L'addition,"), 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZeroRandom random; // deals "L'addition, s'il vous plaît !"
        ExercisePage p;
        p.show(QStringLiteral(u"<SATZ TEILE=\"s'il vous plaît/!/L'addition,\" COORDS=40,300,600,30>"));
        ExerciseLists &l = p.lists();
        // Stays valid to the end of the row: none of the three exchanges gives the solution, so
        // the drop does not remove the sentence.
        tSatzteilListe &sentence = *l.Satzbau.Sentences[0];
        ASSERT_EQ(partTexts(sentence),
                  (QStringList{"L'addition,", QString::fromUtf8("s'il vous plaît"), "!"}));
        const int from = int(partTexts(sentence).indexOf(c.dragged));
        const QString neighbour = sentence.Parts[size_t(from + c.direction)].Text;
        QPoint mouse = ExercisePage::centre(sentence.Parts[size_t(from)].Rect);
        ASSERT_TRUE(l.PickSentencePart(mouse));
        // Moves 3 pixels at a time and stops at the first exchange, so the widths of the parts
        // need not be known. The limit of 100 steps ends the loop if no exchange comes.
        for (int step = 0; step < 100 && l.Satzbau.CurrentPart == from; ++step) {
            mouse.rx() += 3 * c.direction;
            l.DragMotion(mouse);
        }
        ASSERT_EQ(l.Satzbau.CurrentPart, from + c.direction);
        EXPECT_EQ(sentence.Parts[size_t(from)].Text, neighbour);
        // The mouse stands somewhere over the neighbour's old place, but because the widths differ
        // the slots have moved. The picture must follow the slot and not the mouse.
        EXPECT_EQ(l.DragPosition(), sentence.Parts[size_t(from + c.direction)].Rect.TopLeft())
            << "the picture stands on its own slot";
        l.Drop(QPoint());
        EXPECT_EQ(partsOffTheirSlots(p.screen.buffer, sentence, qRgb(255, 255, 255)), 0)
            << "what the learner picks up next is what the screen shows there";
    }
}

TEST(SentenceExercise, APartIsOriginalOnlyAtItsOwnPlace)
{
    tSatzteilListe s;
    // Used without a page: Setup alone puts the parts in the order of the text and shuffles
    // nothing.
    s.Setup(TRect::FromSize(0, 0, 300, 20), QStringLiteral("le/chat/le"));
    EXPECT_TRUE(s.IsOriginalAt(0) && s.IsOriginalAt(1) && s.IsOriginalAt(2));
    s.Exchange(0, 2);
    EXPECT_TRUE(s.IsSolved()) << "two parts alike read the same";
    // Solved goes by what is read, original by which part it is. Here the two "le" have changed
    // places, so the sentence is right although neither of them is at home.
    EXPECT_FALSE(s.IsOriginalAt(0));
    EXPECT_FALSE(s.IsOriginalAt(2));
    EXPECT_TRUE(s.IsOriginalAt(1));
    // Indexes outside the three parts answer false, so a caller may ask about a neighbour beyond
    // either end.
    EXPECT_FALSE(s.IsOriginalAt(3));
    EXPECT_FALSE(s.IsOriginalAt(-1));
}
