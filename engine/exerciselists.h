#pragma once

#include "engine/aufgaben.h"
#include "engine/pageexercises.h"
#include "engine/pagehost.h"
#include "engine/xrichedit.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>
#include <vector>

class QPainter;

class PageDocument;
class PixelCanvas;
class TXRecorder;

// What the exercises ask of the control that shows the page. TXPage answers; tests use a stand-in
// with a buffer of its own.
class ExerciseScreen
{
public:
    virtual ~ExerciseScreen() = default;
    // The back buffer: the page as drawn, never with the dragged item.
    virtual QImage &BackBuffer() = 0;
    // Brings a rectangle of the page (page coordinates) to the screen now: the buffer with the
    // dragged item over it.
    virtual void ShowRect(const QRect &Rect) = 0;
    // Runs pending messages. False when the control is gone afterwards: then nothing of the page
    // may be touched any more.
    virtual bool ProcessMessages() = 0;
    virtual void TakeFocus() = 0;
    virtual bool IsShown() const = 0;
    virtual QSize ClientSize() const = 0;
    // The praise animation's frame over the whole client area; null: the page again.
    virtual void ShowFrame(const QImage *Frame) = 0;
    // The steps after a page build: events, scroll to the top, render, hover, input on.
    virtual void RunAfterLoad() = 0;
    // Window message 0x42A to the control itself: the INPUT field or an answer field has a result.
    virtual void PostFieldResult(bool InputField) = 0;
    // OnDrag and OnSolved; false when the control is gone after the host's handler.
    virtual bool Drag(const QString &Text) = 0;
    virtual bool Solved(bool &DoReact) = 0;
};

// The page's INPUT field as the tag sets it up.
struct InputSettings
{
    QRect Rect;
    QFont Font;
    int FontColor = 0; // 0x00BBGGRR
    int Color = -1;    // background, 0x00BBGGRR; -1: the platform's
    bool Border = true;
    bool Password = false; // typed characters show as "*"
    int MaxLength = 0;     // 0: no limit
    enum Case { AsTyped, Upper, Lower } CharCase = AsTyped;
    QString Text;
    bool ShowHint = true;
};

// The widget of the INPUT field: the page's widget factory makes it.
class InputFieldView : public qor::PageWidget
{
public:
    virtual void Setup(const InputSettings &Settings) = 0;
};

// The recorder as the page's widget factory makes it: it owns the control's TXRecorder.
class RecorderView : public qor::PageWidget
{
public:
    virtual TXRecorder *Recorder() = 0;
};

// One typed-answer field of the page and the widget that shows it.
struct tTippAufgabe
{
    std::shared_ptr<TXRichEdit> Edit;
    std::unique_ptr<qor::PageWidget> Widget; // none on a page without a control
    QImage Background;                       // the gap's text as drawn, shown once it is solved
    QPoint BackgroundAt;
    bool Placed = false; // it has its place: layout put it over its run, or EDIT gave it one
    bool Failed = false; // given up: its run shows the answer in the failed colour
};

class tTippAufgabenListe
{
public:
    // A hidden field and its widget from the host's factory (none without a host); answers the index.
    int AddField(qor::PageHost *Host);
    // The fields still open: shown and not done.
    int OpenFields() const;
    int IndexOf(const TXRichEdit *Edit) const;
    void Clear();
    int Count() const { return int(Fields.size()); }

    std::vector<tTippAufgabe> Fields;
};

// One button of the page.
struct tPageButton
{
    std::unique_ptr<qor::PageWidget> Widget;
    QRect Rect;
    QString Caption;
    QString Befehl; // followed when it is clicked
    int Color = 0xC0C0C0;
    int FlashColor = 0x0000FF;
    bool MouseOver = false;
};

class tButtonListe
{
public:
    int AddButton(qor::PageHost *Host);
    // Each button is hidden before it goes.
    void Clear();
    int Count() const { return int(Buttons.size()); }

    std::vector<tPageButton> Buttons;
};

// The exercises of a page: the lists the exercise tags fill, what layout and rendering ask of them,
// the dragging the mouse hands over, the check whether the page is solved, and the praise. Owned by
// the page; it reaches its control through Screen (none: nothing is brought to a screen).
class ExerciseLists : public PageExercises
{
public:
    explicit ExerciseLists(PageDocument &Page);
    ~ExerciseLists() override;

    ExerciseScreen *Screen = nullptr;

    // --- the lists ------------------------------------------------------------------------------
    tDragAufgabenListe Drag;
    tSatzbauListe Satzbau;
    tTippAufgabenListe Tipp;
    tButtonListe Buttons;
    std::unique_ptr<qor::PageWidget> Input; // INPUT: one per page
    InputSettings InputState;
    std::unique_ptr<qor::PageWidget> RecorderWidget; // made by the first RECORDER, kept for the control
    bool RecorderShown = false;                      // a RECORDER of this page asked for it

    // Everything of the page goes (the recorder is stopped and hidden, not freed).
    void Clear();

    // --- what the tags make ---------------------------------------------------------------------
    // A hidden answer field with the page's handlers; a gap's field also redraws its gap when it
    // closes. Answers its index.
    int AddAnswerField(bool Gap);
    TXRichEdit &Field(int Index) { return *Tipp.Fields[size_t(Index)].Edit; }
    // The INPUT field: a new one replaces the page's field; the settings go to its widget.
    void CreateInput();
    void ApplyInput();
    // The control's recorder, made on first use; null in a program without one.
    TXRecorder *MakeRecorder(bool &Available);

    // --- the INPUT field's handlers -------------------------------------------------------------
    // Every change goes to the page variable the field edits; Enter writes it and posts the result.
    void InputChanged(const QString &Text);
    void InputReturn(const QString &Text);

    // --- layout and rendering (PageExercises) ---------------------------------------------------
    int DragBlockWidth() const override { return Drag.BlockWidth; }
    void PlaceAnswerField(int Field, const QRect &Rect, int Run, const FontPart &Font) override;
    void PlaceDragHole(int Hole, const QRect &Rect, int Run, const QString &Word) override;
    void SetAnswerFieldBackground(int Field, const QImage &Background) override;
    void SetDragBlockFont(int Height, const FontPart &Font) override;
    void DrawDragBlocks(QImage &Buffer, ExerciseDrawing &Drawn) override;
    void DrawSentenceParts(QImage &Buffer, ExerciseDrawing &Drawn) override;
    void MoveWidgets(int DY) override;
    void ShowWidgets(bool ParentVisible) override;

    // --- the mouse (PageExercises) --------------------------------------------------------------
    bool Dragging() const override { return m_dragPos.x() != -1 || m_dragPos.y() != -1; }
    bool OverDragItem(const QPoint &Point) override;
    void PickUp(const QPoint &Point) override;
    void DragMotion(const QPoint &Point) override;
    void Drop(const QPoint &Point) override;
    bool Animating() const override { return m_animations > 0; }
    void ShowReaction(bool Positive, int Duration) override { RunReaction(Positive, Duration); }

    // --- page operations ------------------------------------------------------------------------
    bool PickDragBlock(const QPoint &Point);
    bool PickSentencePart(const QPoint &Point);
    // The dragged item's top-left follows the mouse point (less the grip), inside the page.
    void DragMoveTo(const QPoint &Point);
    // The dragged item moves to Target (its top-left) in 100 steps.
    void GlideBack(const QPoint &Target);
    // The current sentence's parts give way to its solution, written as words of the page.
    void RevealSentence();
    // Every block left on the page goes; its background comes back.
    void ClearDragBlocks();
    // No answer field shown, no hole open, no sentence left.
    bool AllExercisesDone() const;
    // Solves every exercise of the page visibly: the answer fields show their answers, each block
    // glides into its hole, each sentence is exchanged into order; then the page's solved event,
    // whose handler decides on the praise. Messages run in between; a call while one runs does
    // nothing, and a page shown meanwhile ends it. False when the control is gone afterwards.
    bool SolveAll();
    // When every exercise is done: the blocks go, OnSolved, and the praise unless the host said no.
    // A page with a gap given up is done but not solved: no OnSolved, no praise. False when the
    // control is gone afterwards.
    bool CheckSolved();
    // The praise (Positive) or pity animation for Duration milliseconds. False when the control is
    // gone afterwards.
    bool RunReaction(bool Positive, int Duration);
    // The text of the praise: the page variable "kPositiv" or "kNegativ", with a default when it is
    // not set.
    QString ReactionText(bool Positive) const;
    // The praise's point size: 48, 2 points less at a time until the text fits the client width less
    // 40 pixels; 2 at the least.
    static int ReactionPoints(const QString &Text, int ClientWidth);

    // --- answer fields --------------------------------------------------------------------------
    void AnswerSolved(TXRichEdit *Field) { AnswerDone(Field, true); }
    void AnswerGivenUp(TXRichEdit *Field) { AnswerDone(Field, false); }
    void AnswerDone(TXRichEdit *Field, bool Solved);
    // A gap without a command that closed shows its text where the field stood.
    void AnswerFieldReturn(TXRichEdit *Field);
    // When the page takes the focus the first shown answer field takes it instead; false when none.
    bool FocusFirstField();

    // --- the dragged item and the animation, for the control's paint event ----------------------
    QPoint DragPosition() const { return m_dragPos; }
    const QImage &DragPicture() const { return m_dragPicture; }
    int DragKind() const { return m_dragKind; }
    QPoint Grip() const { return m_grip; }

    static constexpr int kRowHeight = 30;       // between two rows of drag blocks
    static constexpr int kMaxBlockHeight = 256; // markup decides it: blocks stay pictures of sensible size
    static constexpr int kMaxPartHeight = 256;
    static constexpr int kMaxPartWidth = 2048;
    static constexpr int kGlideSteps = 100;
    static constexpr int kFrameInterval = 20; // ms between two frames of the praise
    static constexpr int kReactionPoints = 48;
    static constexpr int kSolvedDuration = 2000;
    static constexpr int kMaxDeals = 20; // shuffles of a sentence that came out solved
    // The answer of a gap given up, 0x00BBGGRR: not the gap colour a right answer shows in.
    static constexpr int kFailedGapColor = 0x0000CC;

private:
    // The first draw of the page shuffles the blocks and places them in the block area.
    void DealDragBlocks();
    // The first draw of a sentence shuffles its parts, never into the solution while another order
    // exists.
    void DealSentence(tSatzteilListe &Sentence);
    void DropBlock();
    void DropPart();
    // The steps of SolveAll; each answers false when it has to end (control gone or another page).
    bool SolveFields(quint32 Generation, bool &Gone);
    bool SolveHoles(quint32 Generation, bool &Gone);
    bool SolveSentences(quint32 Generation, bool &Gone);
    bool ExchangeVisibly(tSatzteilListe &Sentence, int A, int B, quint32 Generation, bool &Gone);
    void EndDrag();
    // The sentence's parts onto the buffer, the dragged one as an empty slot.
    void DrawSentence(const tSatzteilListe &Sentence, QImage &Buffer);
    void DrawSentence(const tSatzteilListe &Sentence, PixelCanvas &Canvas);
    // The parts' pictures made (or taken as the sentence last drew them), the parts laid out, and
    // the sentence drawn on its ground; Drawn, when given, notes where.
    void RenderSentence(tSatzteilListe &Sentence, QImage &Buffer, ExerciseDrawing *Drawn = nullptr);
    // Up to where, from its left edge, the sentence's parts and gaps cover its whole height.
    static qint64 CoveredRight(const tSatzteilListe &Sentence);
    QColor PageColour(int Color) const;
    // The slot colour KBGR; its default green stands for the page's background.
    QColor SlotColour() const;
    void Show(const QRect &Rect);
    bool Process();
    QImage *BufferOrNull();
    // The run loses its exercise and link: the page shows its text as ordinary text from now on.
    void MakePlainRun(int Run);

    PageDocument &m_page;
    QPoint m_dragPos{-1, -1};
    QPoint m_grip;
    int m_dragKind = 0; // 0 block, 1 sentence part
    int m_dragIndex = -1;
    QImage m_dragPicture;
    int m_animations = 0;
    bool m_solving = false;
};

// The font of an edit field for a format's font part: its point size normalised, as the page's
// fields have it.
QFont FieldFont(const FontPart &Font);
