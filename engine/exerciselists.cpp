// The page's exercises: what the exercise tags made, drawn and dragged, judged, and praised.
#include "engine/exerciselists.h"

#include "engine/font.h"
#include "engine/layout.h"
#include "engine/pagedocument.h"
#include "engine/render.h"
#include "engine/xrecorder.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/winpath.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// A picture of the given size, or a null one when a side is not positive.
QImage pictureOf(int Width, int Height)
{
    if (Width <= 0 || Height <= 0)
        return {};
    return QImage(Width, Height, QImage::Format_RGB32);
}

// A block or sentence part is a picture like any other: its sides keep within the picture bound.
QImage itemPictureOf(int Width, int Height)
{
    const int side = qor::geometry::imageSideBound();
    return pictureOf(qMin(Width, side), qMin(Height, side));
}

// A drag block or a sentence part: its text centred on the block colour. Exercise pages draw the
// same blocks on every show, and shaping and drawing their texts cost more than the rest of such a
// page: the pictures are kept (a picture drawn on later is copied first, as every QImage is).
QImage labelPicture(int Width, int Height, const QColor &Fill, const QFont &Font, const QColor &Pen,
                    const QString &Text)
{
    struct Kept
    {
        QSize Size;
        QRgb Fill;
        QRgb Pen;
        QFont Font;
        QString Text;
        QImage Picture;
    };
    constexpr size_t kMaxKept = 256;
    thread_local std::vector<Kept> kept;
    static const bool registered = (ClearWithApplication([] { kept.clear(); }), true);
    Q_UNUSED(registered);
    const QSize size(Width, Height);
    for (const Kept &k : kept)
        if (k.Size == size && k.Fill == Fill.rgba() && k.Pen == Pen.rgba() && k.Text == Text &&
            k.Font == Font)
            return k.Picture;
    QImage picture = itemPictureOf(Width, Height);
    if (picture.isNull())
        return picture;
    picture.fill(Fill);
    {
        QPainter p(&picture);
        p.setFont(Font);
        p.setPen(Pen);
        p.drawText(picture.rect(), Qt::AlignCenter, Text);
    }
    if (kept.size() >= kMaxKept)
        kept.clear();
    kept.push_back({size, Fill.rgba(), Pen.rgba(), Font, Text, picture});
    return picture;
}

// The colour most pixels of a gap's background show: the ground its thin text stands on.
QRgb groundOf(const QImage &Picture)
{
    QHash<QRgb, int> counts;
    QRgb most = 0;
    for (int y = 0; y < Picture.height(); ++y)
        for (int x = 0; x < Picture.width(); ++x) {
            const QRgb colour = Picture.pixel(x, y);
            if (++counts[colour] > counts.value(most))
                most = colour;
        }
    return most;
}

// A field without a border shows only by its colour: on a ground of nearly that colour, nothing tells
// the learner where to type.
bool blendsIn(const QColor &Field, QRgb Ground)
{
    return qAbs(Field.red() - qRed(Ground)) + qAbs(Field.green() - qGreen(Ground)) +
               qAbs(Field.blue() - qBlue(Ground)) <
           48;
}

QFont reactionFont(int Points)
{
    return qor::pointFont(QStringLiteral("Times New Roman"), Points, false, true);
}

} // namespace

// Sentence parts go into the back buffer on every show and in every drag step. In a 32-bit buffer
// their opaque pictures are copied and their ground filled row by row, which gives the pixels a
// painter gives at a fraction of the cost of opening one; anything else goes through a painter.
class PixelCanvas
{
public:
    // Drawn, when given, notes every rectangle written to; what goes through a painter is not noted.
    explicit PixelCanvas(QImage &Buffer, ExerciseDrawing *Drawn = nullptr)
        : m_buffer(Buffer), m_bounds(Buffer.rect()), m_rows(Buffer.format() == QImage::Format_RGB32),
          m_drawn(Drawn)
    {
    }

    // Colour is opaque, as every page colour is.
    void Fill(const QRect &Rect, QRgb Colour)
    {
        if (!m_rows || Rect.width() < 0 || Rect.height() < 0) {
            painter().fillRect(Rect, QColor(Colour));
            return;
        }
        const QRect area = Rect.intersected(m_bounds);
        if (area.isEmpty())
            return;
        note(area);
        uchar *corner = at(area.topLeft());
        // QImage fills wide areas many pixels at a time; the gaps between parts are too narrow for
        // that to pay.
        if (area.width() >= kWideFill) {
            QImage(corner, area.width(), area.height(), m_stride, QImage::Format_RGB32).fill(Colour);
            return;
        }
        for (int y = 0; y < area.height(); ++y, corner += m_stride) {
            quint32 *row = reinterpret_cast<quint32 *>(corner);
            for (int x = 0; x < area.width(); ++x)
                row[x] = Colour;
        }
    }

    void Draw(const QPoint &At, const QImage &Picture)
    {
        if (Picture.isNull())
            return;
        if (!m_rows || Picture.format() != QImage::Format_RGB32) {
            painter().drawImage(At, Picture);
            return;
        }
        const QRect area = QRect(At, Picture.size()).intersected(m_bounds);
        if (area.isEmpty())
            return;
        note(area);
        const qsizetype pictureStride = Picture.bytesPerLine();
        const size_t bytes = size_t(area.width()) * 4;
        uchar *to = at(area.topLeft());
        const uchar *from =
            Picture.constBits() + (area.top() - At.y()) * pictureStride + qsizetype(area.left() - At.x()) * 4;
        for (int y = 0; y < area.height(); ++y, to += m_stride, from += pictureStride)
            std::memcpy(to, from, bytes);
    }

private:
    static constexpr int kWideFill = 16;

    uchar *at(const QPoint &Point)
    {
        if (!m_bits) {
            m_bits = m_buffer.bits();
            m_stride = m_buffer.bytesPerLine();
        }
        return m_bits + Point.y() * m_stride + qsizetype(Point.x()) * 4;
    }

    void note(const QRect &Area)
    {
        if (m_drawn)
            m_drawn->Note(Area);
    }

    QPainter &painter()
    {
        if (m_drawn)
            m_drawn->Unknown = true;
        if (!m_painter)
            m_painter.emplace(&m_buffer);
        return *m_painter;
    }

    QImage &m_buffer;
    QRect m_bounds;
    bool m_rows;
    ExerciseDrawing *m_drawn;
    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    std::optional<QPainter> m_painter;
};

QFont FieldFont(const FontPart &Font)
{
    return qor::pointFont(Font.Name, NormaliseFontSize(FontHeightOf(Font.Size)), Font.Style & fsBold,
                          Font.Style & fsItalic, Font.Style & fsUnderline);
}

// --- answer fields and buttons -------------------------------------------------------------------

int tTippAufgabenListe::AddField(qor::PageHost *Host)
{
    tTippAufgabe field;
    field.Edit = std::make_shared<TXRichEdit>();
    if (Host)
        field.Widget = Host->widgets().create(qor::PageWidgetKind::AnswerField);
    if (auto *view = dynamic_cast<RichEditView *>(field.Widget.get())) {
        field.Edit->View = view;
        view->Attach(field.Edit);
    }
    field.Edit->SetVisible(false);
    Fields.push_back(std::move(field));
    return int(Fields.size()) - 1;
}

int tTippAufgabenListe::OpenFields() const
{
    // A field of its own that was solved stays shown with its answer, but is no longer open.
    return int(std::count_if(Fields.begin(), Fields.end(),
                             [](const tTippAufgabe &f) { return f.Edit->Visible() && !f.Edit->Done; }));
}

int tTippAufgabenListe::IndexOf(const TXRichEdit *Edit) const
{
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Fields[i].Edit.get() == Edit)
            return int(i);
    return -1;
}

void tTippAufgabenListe::Clear()
{
    for (tTippAufgabe &field : Fields) {
        // A field whose key handler is running stays until it returns; it shows nothing any more,
        // and its result finds it on no page.
        field.Edit->View = nullptr;
        if (field.Widget)
            field.Widget->setShown(false);
    }
    Fields.clear();
}

int tButtonListe::AddButton(qor::PageHost *Host)
{
    tPageButton button;
    if (Host)
        button.Widget = Host->widgets().create(qor::PageWidgetKind::Button);
    if (button.Widget)
        button.Widget->setShown(false);
    Buttons.push_back(std::move(button));
    return int(Buttons.size()) - 1;
}

void tButtonListe::Clear()
{
    for (tPageButton &button : Buttons)
        if (button.Widget)
            button.Widget->setShown(false);
    Buttons.clear();
}

// --- ExerciseLists -------------------------------------------------------------------------------

ExerciseLists::ExerciseLists(PageDocument &Page) : m_page(Page) {}

ExerciseLists::~ExerciseLists()
{
    Tipp.Clear();
    Buttons.Clear();
}

void ExerciseLists::Clear()
{
    Buttons.Clear();
    Input.reset();
    InputState = InputSettings();
    if (m_page.Recorder) {
        m_page.Recorder->Stop();
        m_page.Recorder->SetShown(false);
    }
    RecorderShown = false;
    Tipp.Clear();
    Satzbau.Clear();
    Drag.Clear();
    EndDrag();
}

int ExerciseLists::AddAnswerField(bool Gap)
{
    const int index = Tipp.AddField(m_page.Host);
    TXRichEdit &edit = Field(index);
    edit.OnRichtig = [this](TXRichEdit *Sender) { AnswerSolved(Sender); };
    edit.OnFalsch = [this](TXRichEdit *Sender) { AnswerGivenUp(Sender); };
    if (Gap)
        edit.OnReturn = [this](TXRichEdit *Sender) { AnswerFieldReturn(Sender); };
    return index;
}

void ExerciseLists::CreateInput()
{
    Input.reset();
    InputState = InputSettings();
    if (m_page.Host)
        Input = m_page.Host->widgets().create(qor::PageWidgetKind::InputField);
    if (Input)
        Input->setShown(false);
}

void ExerciseLists::ApplyInput()
{
    if (auto *view = dynamic_cast<InputFieldView *>(Input.get())) {
        view->Setup(InputState);
        view->place(InputState.Rect);
    } else if (Input) {
        Input->place(InputState.Rect);
    }
}

TXRecorder *ExerciseLists::MakeRecorder(bool &Available)
{
    if (!RecorderWidget && m_page.Host)
        RecorderWidget = m_page.Host->widgets().create(qor::PageWidgetKind::Recorder);
    Available = bool(RecorderWidget);
    auto *view = dynamic_cast<RecorderView *>(RecorderWidget.get());
    m_page.Recorder = view ? view->Recorder() : nullptr;
    return m_page.Recorder;
}

void ExerciseLists::InputChanged(const QString &Text)
{
    if (!m_page.InputName.isEmpty())
        m_page.SetVariable(m_page.InputName, Text);
}

void ExerciseLists::InputReturn(const QString &Text)
{
    InputChanged(Text);
    if (Screen)
        Screen->PostFieldResult(true);
}

// --- layout and rendering ------------------------------------------------------------------------

void ExerciseLists::PlaceAnswerField(int Index, const QRect &Rect, int Run, const FontPart &Font)
{
    if (Index < 0 || Index >= Tipp.Count())
        return;
    tTippAufgabe &field = Tipp.Fields[size_t(Index)];
    TXRichEdit &edit = *field.Edit;
    edit.RunIndex = Run;
    // A border of its own needs two pixels on each side.
    edit.SetBounds(edit.Border ? Rect.adjusted(0, -2, 0, 2) : Rect);
    edit.Color = 0xFFFFFF;
    edit.Font = FieldFont(Font);
    edit.FontColor = 0;
    edit.SetMargin(0);
    edit.SetVisible(false);
    field.Placed = true;
}

void ExerciseLists::PlaceDragHole(int Hole, const QRect &Rect, int Run, const QString &Word)
{
    Drag.SetHole(Hole, Run, Word, TRect::FromSize(Rect.x(), Rect.y(), Rect.width(), Rect.height()));
}

void ExerciseLists::SetAnswerFieldBackground(int Index, const QImage &Background)
{
    if (Index < 0 || Index >= Tipp.Count())
        return;
    tTippAufgabe &field = Tipp.Fields[size_t(Index)];
    field.Background = Background;
    // Rendering takes it one pixel above the run.
    const int run = field.Edit->RunIndex;
    if (run >= 0 && run < m_page.LaidOut.Count())
        field.BackgroundAt = RunRect(m_page.LaidOut[run]).topLeft() - QPoint(0, 1);
}

void ExerciseLists::SetDragBlockFont(int Height, const FontPart &Font)
{
    Drag.BlockHeight = qBound(0, Height, kMaxBlockHeight);
    Drag.BlockFont = FontOf(Font);
    Drag.BlockTextColor = PageColour(Font.Color);
}

QColor ExerciseLists::PageColour(int Color) const
{
    return PageColor(m_page, Color);
}

QColor ExerciseLists::SlotColour() const
{
    return PageColour(m_page.SlotColor == 0x00FF00 ? m_page.ColorBGR : m_page.SlotColor);
}

void ExerciseLists::DealDragBlocks()
{
    const int count = Drag.BlockCount();
    for (int i = 0; i < count; ++i)
        Drag.Exchange(i, qor::random(count));
    // NR=0 would leave no room in a row: one block per row then.
    const int columns = qMax(1, Drag.Columns);
    const qint64 width = Drag.BlockWidth;
    const qint64 left = Drag.Left != -1 ? Drag.Left : (m_page.Width - columns * (width + 20) + 20) / 2;
    const qint64 right = Drag.Right != -1 ? Drag.Right : m_page.Width - left;
    for (int i = 0; i < count; ++i) {
        qint64 x = left;
        if (columns > 1)
            x += qint64(double(right - left - width) / (columns - 1) * (i % columns));
        const qint64 y = qint64(i / columns) * kRowHeight + m_page.DragAreaTop;
        const QRect placed = PageRect(x, y, width, Drag.BlockHeight);
        Drag.Blocks[size_t(i)].Rect =
            TRect::FromSize(placed.x(), placed.y(), placed.width(), placed.height());
    }
    Drag.Dealt = true;
}

void ExerciseLists::DrawDragBlocks(QImage &Buffer, ExerciseDrawing &Drawn)
{
    if (Drag.BlockCount() == 0)
        return;
    // Dealt once per page: a page drawn again after a drop keeps the blocks still to place where the
    // learner has seen them.
    if (!Drag.Dealt)
        DealDragBlocks();
    QPainter p(&Buffer);
    for (tDragKlotz &block : Drag.Blocks) {
        const QRect placed = block.Rect.ToQRect();
        block.Picture = labelPicture(placed.width(), placed.height(), PageColour(m_page.KlotzColor),
                                     Drag.BlockFont, Drag.BlockTextColor, block.Text);
        block.Background = CopyUnder(Buffer, placed);
        p.drawImage(placed.topLeft(), block.Picture);
        Drawn.Note(placed.intersected(Buffer.rect()));
    }
}

void ExerciseLists::DealSentence(tSatzteilListe &Sentence)
{
    const int count = Sentence.Count();
    // A sentence dealt in its solved order would be solved before the learner touched it.
    for (int deal = 0; deal < kMaxDeals; ++deal) {
        for (int i = 0; i < count; ++i)
            Sentence.Exchange(i, qor::random(count));
        if (!Sentence.IsSolved() || !Sentence.CanBeUnsolved())
            break;
    }
    // A random source that keeps dealing the solution: the first part goes to the end.
    if (Sentence.IsSolved() && Sentence.CanBeUnsolved())
        std::rotate(Sentence.Parts.begin(), Sentence.Parts.begin() + 1, Sentence.Parts.end());
    Sentence.Dealt = true;
}

void ExerciseLists::DrawSentenceParts(QImage &Buffer, ExerciseDrawing &Drawn)
{
    for (const auto &sentence : Satzbau.Sentences) {
        if (!sentence->Dealt)
            DealSentence(*sentence);
        RenderSentence(*sentence, Buffer, &Drawn);
    }
}

void ExerciseLists::RenderSentence(tSatzteilListe &Sentence, QImage &Buffer, ExerciseDrawing *Drawn)
{
    const FontPart &font = m_page.Slots.Emphasis;
    Sentence.Font = FontOf(font);
    Sentence.TextColor = PageColour(font.Color == kPageTextColor ? m_page.ColorTXT : font.Color);
    const int height = qBound(0, Sentence.Rect.Height(), kMaxPartHeight);
    const QColor fill = PageColour(m_page.KlotzColor);
    tSatzteilListe::Drawing &drawn = Sentence.Drawn;
    if (drawn.Parts.size() != Sentence.Parts.size() || drawn.Height != height || drawn.Fill != fill.rgba() ||
        drawn.Pen != Sentence.TextColor.rgba() || drawn.Font != Sentence.Font) {
        drawn.Font = Sentence.Font;
        drawn.Height = height;
        drawn.Fill = fill.rgba();
        drawn.Pen = Sentence.TextColor.rgba();
        drawn.Parts.assign(Sentence.Parts.size(), tSatzteilBild{});
        const QFontMetrics metrics(Sentence.Font);
        FontTextMetrics widths; // the widths measured before
        for (const tSatzteil &part : Sentence.Parts) {
            if (size_t(part.Origin) >= drawn.Parts.size())
                continue;
            tSatzteilBild &picture = drawn.Parts[size_t(part.Origin)];
            picture.TextWidth = qMin(widths.Measure(part.Text, font, 0).Width, kMaxPartWidth);
            picture.TextX = 4;
            picture.TextY = (height - metrics.height()) / 2;
            picture.Picture = labelPicture(picture.TextWidth + 8, height, fill, Sentence.Font,
                                           Sentence.TextColor, part.Text);
        }
    }
    for (tSatzteil &part : Sentence.Parts) {
        if (size_t(part.Origin) >= drawn.Parts.size())
            continue;
        const tSatzteilBild &picture = drawn.Parts[size_t(part.Origin)];
        part.TextWidth = picture.TextWidth;
        part.TextX = picture.TextX;
        part.TextY = picture.TextY;
        part.Picture = picture.Picture;
    }
    Sentence.Relayout();
    // The sentence's ground, except where its parts and the gaps after them are drawn over it next.
    QRect ground = Sentence.Rect.ToQRect();
    const qint64 covered = CoveredRight(Sentence);
    if (covered > ground.left())
        ground.setLeft(int(qMin(covered, qint64(ground.right()) + 1)));
    PixelCanvas canvas(Buffer, Drawn);
    if (!ground.isEmpty())
        canvas.Fill(ground, PageColour(m_page.ColorBGR).rgb());
    DrawSentence(Sentence, canvas);
}

qint64 ExerciseLists::CoveredRight(const tSatzteilListe &Sentence)
{
    // Parts side by side from the left edge, each a picture of the sentence's full height: the
    // pictures and the gaps cover everything up to the last gap. Anything else covers nothing for sure.
    const TRect &r = Sentence.Rect;
    qint64 x = r.Left;
    for (const tSatzteil &part : Sentence.Parts) {
        if (part.Picture.isNull() || part.Rect.Left != x || part.Rect.Top != r.Top ||
            part.Rect.Bottom != r.Bottom || part.Picture.height() != r.Height() ||
            part.Picture.width() != part.Rect.Width())
            return r.Left;
        x = qint64(part.Rect.Right) + tSatzteilListe::kPartGap;
    }
    return x;
}

void ExerciseLists::DrawSentence(const tSatzteilListe &Sentence, QImage &Buffer)
{
    PixelCanvas canvas(Buffer);
    DrawSentence(Sentence, canvas);
}

void ExerciseLists::DrawSentence(const tSatzteilListe &Sentence, PixelCanvas &Canvas)
{
    const bool dragging = Dragging() && m_dragKind == 1 && Satzbau.CurrentSentence() == &Sentence;
    const QRgb background = PageColour(m_page.ColorBGR).rgb();
    for (int i = 0; i < Sentence.Count(); ++i) {
        const tSatzteil &part = Sentence.Parts[size_t(i)];
        const QRect rect = part.Rect.ToQRect();
        if (dragging && i == Satzbau.CurrentPart)
            Canvas.Fill(rect, background);
        else
            Canvas.Draw(rect.topLeft(), part.Picture);
        Canvas.Fill(QRect(part.Rect.Right, part.Rect.Top, tSatzteilListe::kPartGap, rect.height()),
                    background);
    }
}

void ExerciseLists::MoveWidgets(int DY)
{
    for (tTippAufgabe &field : Tipp.Fields)
        if (field.Placed)
            field.Edit->SetBounds(field.Edit->Bounds().translated(0, DY));
    if (Input) {
        InputState.Rect.translate(0, DY);
        Input->place(InputState.Rect);
    }
    for (tPageButton &button : Buttons.Buttons) {
        button.Rect.translate(0, DY);
        if (button.Widget)
            button.Widget->place(button.Rect);
        if (!Process())
            return;
    }
}

void ExerciseLists::ShowWidgets(bool ParentVisible)
{
    const quint32 generation = m_page.Generation;
    auto gone = [&] { return !Process() || m_page.Generation != generation; };
    if (RecorderShown && RecorderWidget)
        RecorderWidget->setShown(true);
    bool first = true;
    for (size_t i = 0; i < Tipp.Fields.size(); ++i) {
        tTippAufgabe &field = Tipp.Fields[i];
        if (field.Edit->Done || !field.Placed)
            continue;
        const std::shared_ptr<TXRichEdit> edit = field.Edit;
        const QRgb ground =
            field.Background.isNull() ? PageColour(m_page.ColorBGR).rgb() : groundOf(field.Background);
        edit->Frame = !edit->Border && blendsIn(ColorFromBGR(edit->Color), ground);
        edit->SetVisible(true);
        if (gone())
            return;
        if (first && ParentVisible && edit->TakeFocus())
            m_page.AnswerFieldHasFocus = true;
        first = false;
    }
    if (Input) {
        Input->setShown(true);
        if (gone())
            return;
        if (ParentVisible && Screen && Screen->IsShown())
            Input->takeFocus();
    }
    for (size_t i = 0; i < Buttons.Buttons.size(); ++i) {
        if (Buttons.Buttons[i].Widget)
            Buttons.Buttons[i].Widget->setShown(true);
        if (gone())
            return;
    }
}

// --- dragging ------------------------------------------------------------------------------------

QImage *ExerciseLists::BufferOrNull()
{
    return Screen ? &Screen->BackBuffer() : nullptr;
}

void ExerciseLists::Show(const QRect &Rect)
{
    if (Screen)
        Screen->ShowRect(Rect);
}

bool ExerciseLists::Process()
{
    return !Screen || Screen->ProcessMessages();
}

bool ExerciseLists::OverDragItem(const QPoint &Point)
{
    const bool block = Drag.BlockAt(Point.x(), Point.y()) >= 0;
    // The part under the pointer is remembered for a pick-up.
    const bool part = Satzbau.HitPart(Point.x(), Point.y());
    return block || part;
}

void ExerciseLists::PickUp(const QPoint &Point)
{
    if (!PickDragBlock(Point))
        PickSentencePart(Point);
}

bool ExerciseLists::PickDragBlock(const QPoint &Point)
{
    const int index = Drag.BlockAt(Point.x(), Point.y());
    if (index < 0)
        return false;
    const tDragKlotz &block = Drag.Blocks[size_t(index)];
    m_dragIndex = index;
    m_dragPos = block.Rect.TopLeft();
    m_dragKind = 0;
    m_dragPicture = block.Picture;
    m_grip = Point - m_dragPos;
    // The buffer no longer holds the block: its image shows over it, and moves without a trace.
    if (QImage *buffer = BufferOrNull())
        QPainter(buffer).drawImage(m_dragPos, block.Background);
    if (Screen)
        Screen->TakeFocus();
    Show(block.Rect.ToQRect());
    return true;
}

bool ExerciseLists::PickSentencePart(const QPoint &Point)
{
    if (!Satzbau.HitPart(Point.x(), Point.y()))
        return false;
    const tSatzteil *part = Satzbau.CurrentPartRecord();
    if (!part)
        return false;
    m_dragIndex = -1;
    m_dragKind = 1;
    m_dragPicture = part->Picture;
    m_dragPos = part->Rect.TopLeft();
    m_grip = Point - m_dragPos;
    if (QImage *buffer = BufferOrNull())
        QPainter(buffer).fillRect(part->Rect.ToQRect(), SlotColour());
    Show(part->Rect.ToQRect());
    return true;
}

void ExerciseLists::DragMotion(const QPoint &Point)
{
    if (!Dragging())
        return;
    QPoint point = Point;
    if (m_dragKind == 0) {
        Drag.SnapToHole(point, m_grip);
    } else {
        tSatzteilListe *sentence = Satzbau.CurrentSentence();
        const int slot = Satzbau.SnapPart(point, m_grip);
        if (sentence && slot != -1 && slot != Satzbau.CurrentPart && Satzbau.CurrentPart >= 0) {
            sentence->Exchange(slot, Satzbau.CurrentPart);
            sentence->Relayout();
            Satzbau.CurrentPart = slot;
            // The part snaps to the slot it owns now: placed by the width of the part it took the
            // place of, a wider part would stand over the next one and be dropped there.
            point = sentence->Parts[size_t(slot)].Rect.TopLeft() + m_grip;
            if (QImage *buffer = BufferOrNull())
                DrawSentence(*sentence, *buffer);
            const TRect &r = sentence->Rect;
            const tSatzteil &last = sentence->Parts.back();
            Show(
                QRect(QPoint(r.Left, r.Top), QPoint(qMax(r.Right, last.Rect.Right + tSatzteilListe::kPartGap),
                                                    qMax(r.Bottom, last.Rect.Bottom))));
            const quint32 generation = m_page.Generation;
            if (!Process() || m_page.Generation != generation || !Dragging())
                return;
        }
    }
    DragMoveTo(point);
}

void ExerciseLists::DragMoveTo(const QPoint &Point)
{
    if (!Dragging())
        return;
    const QImage *buffer = BufferOrNull();
    const int pageWidth = buffer ? buffer->width() : m_page.Width;
    const int pageHeight = buffer ? buffer->height() : m_page.Height;
    const QSize size = m_dragPicture.size();
    QPoint to = Point - m_grip;
    to.setX(qMax(0, qMin(to.x(), pageWidth - size.width())));
    to.setY(qMax(0, qMin(to.y(), pageHeight - size.height())));
    const QRect old(m_dragPos, size);
    m_dragPos = to;
    Show(old.united(QRect(to, size)));
}

void ExerciseLists::GlideBack(const QPoint &Target)
{
    // Wide: markup can put a block's home near either end of the int range. Each step stays where
    // adding the grip cannot overflow; DragMoveTo keeps the block on the page anyway.
    static constexpr qint64 kFar = qint64(1) << 30;
    const auto step = [](int from, int to, int i) {
        return int(qBound(-kFar, from + (qint64(to) - from) * i / kGlideSteps, kFar));
    };
    const QPoint start = m_dragPos;
    for (int i = 1; i <= kGlideSteps; ++i)
        DragMoveTo(QPoint(step(start.x(), Target.x(), i), step(start.y(), Target.y(), i)) + m_grip);
}

void ExerciseLists::Drop(const QPoint &)
{
    if (!Dragging())
        return;
    if (m_dragKind == 0)
        DropBlock();
    else
        DropPart();
}

void ExerciseLists::DropBlock()
{
    if (m_dragIndex < 0 || m_dragIndex >= Drag.BlockCount()) {
        EndDrag();
        return;
    }
    const tDragKlotz block = Drag.Blocks[size_t(m_dragIndex)];
    const int hole = Drag.FindHoleAt(m_dragPos.x(), m_dragPos.y());
    QImage *buffer = BufferOrNull();
    if (hole < 0 || Drag.Holes[size_t(hole)].Text != block.Text) {
        GlideBack(block.Rect.TopLeft());
        if (buffer)
            QPainter(buffer).drawImage(block.Rect.TopLeft(), block.Picture);
        EndDrag();
        Show(block.Rect.ToQRect());
        return;
    }
    if (buffer)
        QPainter(buffer).drawImage(m_dragPos, block.Picture);
    const QRect filled(m_dragPos, block.Picture.size());
    const int key = Drag.Holes[size_t(hole)].Key;
    const int index = m_dragIndex;
    const quint32 generation = m_page.Generation;
    EndDrag();
    Show(filled);
    if (Screen && !Screen->Drag(block.Text))
        return;
    if (m_page.Generation != generation)
        return; // the host showed another page
    MakePlainRun(key);
    // The block may be another hole's own (two holes of one word): that hole takes over this hole's
    // block, or the next layout would give it a second one.
    if (block.Key != -1 && block.Key != key) {
        const int own = Drag.FindBlock(block.Text, key);
        if (own >= 0 && own != index)
            Drag.Blocks[size_t(own)].Key = block.Key;
    }
    Drag.RemoveBlock(index);
    if (hole < int(Drag.Holes.size()))
        Drag.Holes[size_t(hole)].Text.clear();
    if (!CheckSolved() || m_page.Generation != generation)
        return;
    m_page.BuildPage(nullptr);
    if (Screen)
        Screen->RunAfterLoad();
}

void ExerciseLists::DropPart()
{
    tSatzteil *part = Satzbau.CurrentPartRecord();
    if (!part) {
        EndDrag();
        return;
    }
    QImage *buffer = BufferOrNull();
    QRect shown;
    if (Satzbau.Snapped) {
        // Into its own slot, wherever the last motion step left the picture.
        if (buffer)
            QPainter(buffer).drawImage(part->Rect.TopLeft(), part->Picture);
        shown = QRect(m_dragPos, m_dragPicture.size()).united(part->Rect.ToQRect());
    } else {
        GlideBack(part->Rect.TopLeft());
        if (buffer)
            QPainter(buffer).drawImage(part->Rect.TopLeft(), part->Picture);
        shown = part->Rect.ToQRect();
        Satzbau.CurrentPart = -1;
    }
    EndDrag();
    Show(shown);
    tSatzteilListe *sentence = Satzbau.CurrentSentence();
    if (!sentence || !sentence->IsSolved())
        return;
    const quint32 generation = m_page.Generation;
    RevealSentence();
    if (m_page.Generation != generation)
        return;
    Satzbau.DeleteCurrent();
    // The last sentence of a page solves it as the last hole or field does.
    CheckSolved();
}

void ExerciseLists::EndDrag()
{
    m_dragPos = QPoint(-1, -1);
    m_dragIndex = -1;
    m_dragPicture = QImage();
}

void ExerciseLists::MakePlainRun(int Run)
{
    if (Run < 0 || Run >= m_page.Runs.Count())
        return;
    m_page.Runs[Run].Format.ExerciseIndex = -1;
    m_page.Runs[Run].Format.LinkIndex = -1;
}

void ExerciseLists::RevealSentence()
{
    const tSatzteilListe *sentence = Satzbau.CurrentSentence();
    QImage *buffer = BufferOrNull();
    if (!sentence || sentence->Parts.empty())
        return;
    const tSatzteil &first = sentence->Parts.front();
    const tSatzteil &last = sentence->Parts.back();
    const QRect area(QPoint(first.Rect.Left, first.Rect.Top),
                     QPoint(last.Rect.Right - 1, last.Rect.Bottom - 1));
    const QFontMetrics metrics(sentence->Font);
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    int x = first.Rect.Left + first.TextX;
    const int y = first.Rect.Top + first.TextY;
    QPainter p;
    if (buffer) {
        p.begin(buffer);
        p.fillRect(area, PageColour(m_page.ColorBGR));
        p.setFont(sentence->Font);
        p.setPen(sentence->TextColor);
    }
    for (const QString &word : sentence->Solution.split(u' ')) {
        const int width = metrics.horizontalAdvance(word);
        // The words answer the right mouse button like the page's own.
        m_page.Words.AddWord(word, QRect(x, y, width, metrics.height()), true);
        if (buffer)
            p.drawText(QPoint(x, y + metrics.ascent()), word);
        x += width + blank;
    }
    if (buffer)
        p.end();
    Show(area);
    Process();
}

void ExerciseLists::ClearDragBlocks()
{
    QImage *buffer = BufferOrNull();
    while (!Drag.Blocks.empty()) {
        const tDragKlotz &block = Drag.Blocks.front();
        if (buffer)
            QPainter(buffer).drawImage(block.Rect.TopLeft(), block.Background);
        Show(block.Rect.ToQRect());
        Drag.RemoveBlock(0);
    }
    if (Screen)
        Screen->TakeFocus();
    EndDrag();
}

bool ExerciseLists::AllExercisesDone() const
{
    return Tipp.OpenFields() == 0 && Drag.OpenHoles() == 0 && Satzbau.Count() == 0;
}

bool ExerciseLists::CheckSolved()
{
    const quint32 generation = m_page.Generation;
    if (!Process())
        return false;
    if (m_page.Generation != generation || !AllExercisesDone())
        return true;
    ClearDragBlocks();
    if (!Process())
        return false;
    if (std::any_of(Tipp.Fields.begin(), Tipp.Fields.end(), [](const tTippAufgabe &f) { return f.Failed; }))
        return true;
    bool doReact = true;
    if (Screen && !Screen->Solved(doReact))
        return false;
    if (!doReact)
        return true;
    return RunReaction(true, kSolvedDuration);
}

QString ExerciseLists::ReactionText(bool Positive) const
{
    const QString name = Positive ? QStringLiteral("kPositiv") : QStringLiteral("kNegativ");
    if (m_page.Variables.Contains(name))
        return m_page.Variables.Value(name);
    return Positive ? QStringLiteral("Unglaublich!") : QStringLiteral("Oh nein!");
}

int ExerciseLists::ReactionPoints(const QString &Text, int ClientWidth)
{
    // On a page too narrow for any size the text stays at the smallest: it would shrink for ever.
    int points = kReactionPoints;
    while (points > 2 && QFontMetrics(reactionFont(points)).horizontalAdvance(Text) > ClientWidth - 40)
        points -= 2;
    return points;
}

bool ExerciseLists::RunReaction(bool Positive, int Duration)
{
    if (!Screen)
        return true;
    const QString text = ReactionText(Positive);
    const QSize client = Screen->ClientSize();
    QImage frame = pictureOf(client.width(), client.height());
    if (frame.isNull())
        return true;
    ++m_animations;
    const QFont font = reactionFont(ReactionPoints(text, client.width()));
    const QFontMetrics metrics(font);
    int textX = (client.width() - metrics.horizontalAdvance(text)) / 2;
    int textY = (client.height() - metrics.height()) / 2;
    qor::Clock &clock = qor::currentClock();
    const quint32 start = clock.milliseconds();
    quint32 previous = start;
    while (clock.milliseconds() - start < quint32(qMax(0, Duration))) {
        frame.fill(Qt::black);
        {
            QPainter p(&frame);
            p.setPen(Qt::NoPen);
            const int specks = qor::random(4) + 4;
            for (int i = 0; i < specks; ++i) {
                const int x = qor::random(client.width() - 10);
                const int y = qor::random(client.height() - 10);
                p.setBrush(qor::random(2) ? QColor(128, 128, 128) : QColor(192, 192, 192));
                if (qor::random(2))
                    p.drawRect(x, y, qor::random(6) + 1, qor::random(8) + 1);
                else
                    p.drawEllipse(x, y, qor::random(10) + 1, qor::random(10) + 1);
            }
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(QPoint(textX, textY + metrics.ascent()), text);
        }
        textX += qor::random(5) - 2;
        textY += qor::random(5) - 2;
        for (;;) {
            const quint32 since = clock.milliseconds() - previous;
            if (since >= quint32(kFrameInterval))
                break;
            if (!Screen->ProcessMessages())
                return false;
            clock.sleep(int(quint32(kFrameInterval) - since));
        }
        previous = clock.milliseconds();
        if (!Screen->ProcessMessages())
            return false;
        Screen->ShowFrame(&frame);
        if (!Screen->ProcessMessages())
            return false;
    }
    Screen->ShowFrame(nullptr);
    --m_animations;
    return true;
}

// --- answer fields -------------------------------------------------------------------------------

void ExerciseLists::AnswerFieldReturn(TXRichEdit *Field)
{
    const int index = Tipp.IndexOf(Field);
    if (index < 0 || !Field->Command.isEmpty() || Field->Visible())
        return;
    const tTippAufgabe &field = Tipp.Fields[size_t(index)];
    if (field.Background.isNull())
        return;
    if (QImage *buffer = BufferOrNull())
        QPainter(buffer).drawImage(field.BackgroundAt, field.Background);
    Show(QRect(field.BackgroundAt, field.Background.size()));
}

void ExerciseLists::AnswerDone(TXRichEdit *Field, bool Solved)
{
    if (Tipp.IndexOf(Field) < 0)
        return; // a field of a page cleared meanwhile
    if (!Field->Command.isEmpty()) {
        // A page to load waits for the message as a command does: loading it now would free the
        // field inside its own key handler.
        if (!qor::path::extensionOf(Field->Command).isEmpty())
            m_page.AnswerCommand = Field->Command;
        else if (Solved)
            m_page.AnswerCommand = Field->Command + u'#' + QString::number(Field->Attempts()) + u'+';
        else
            m_page.AnswerCommand = Field->Command + u'-';
        if (Screen)
            Screen->PostFieldResult(false);
        return;
    }
    const std::shared_ptr<TXRichEdit> keep = Field->shared_from_this();
    const quint32 generation = m_page.Generation;
    if (!Solved) {
        Tipp.Fields[size_t(Tipp.IndexOf(Field))].Failed = true;
        const int run = Field->RunIndex;
        if (run >= 0 && run < m_page.Runs.Count())
            m_page.Runs[run].Format.Font.Color = kFailedGapColor;
    }
    // A gap given up as the last exercise ends the page too: the blocks left go.
    if (!CheckSolved())
        return;
    if (m_page.Generation != generation || Tipp.IndexOf(Field) < 0)
        return;
    MakePlainRun(Field->RunIndex);
    Field->Done = 1;
    m_page.BuildPage(nullptr);
    if (Screen)
        Screen->RunAfterLoad();
}

bool ExerciseLists::FocusFirstField()
{
    for (tTippAufgabe &field : Tipp.Fields)
        if (field.Edit->Visible() && !field.Edit->Done)
            return field.Edit->TakeFocus();
    return false;
}

// --- solving the whole page ----------------------------------------------------------------------

namespace {

// Two different positions below Count. A random source that keeps answering alike must not hold
// the page: after a bounded number of draws the neighbour is taken.
std::pair<int, int> distinctPositions(int Count)
{
    const int a = qor::random(Count);
    for (int tries = 0; tries < 100; ++tries) {
        const int b = qor::random(Count);
        if (b != a)
            return {a, b};
    }
    return {a, (a + 1) % Count};
}

// Random exchanges after which a sentence of fewer than five parts is put in order directly.
constexpr int kMaxShortExchanges = 200;
constexpr int kShuffleExchanges = 51;

} // namespace

bool ExerciseLists::SolveAll()
{
    if (m_solving || AllExercisesDone())
        return true;
    m_solving = true;
    ++m_animations;
    const quint32 generation = m_page.Generation;
    bool gone = false;
    const bool finished =
        SolveFields(generation, gone) && SolveHoles(generation, gone) && SolveSentences(generation, gone);
    if (gone)
        return false;
    --m_animations;
    m_solving = false;
    if (!finished)
        return true;
    ClearDragBlocks();
    bool doReact = false;
    if (Screen && !Screen->Solved(doReact))
        return false;
    if (!doReact || m_page.Generation != generation)
        return true;
    return RunReaction(true, kSolvedDuration);
}

bool ExerciseLists::SolveFields(quint32 Generation, bool &Gone)
{
    if (Tipp.OpenFields() == 0)
        return true;
    for (tTippAufgabe &field : Tipp.Fields) {
        TXRichEdit &edit = *field.Edit;
        if (edit.RunIndex < 0) {
            // A field of its own (EDIT) stands over no text of the page: hidden, it would take the
            // answer with it. It shows its first answer instead, and takes no more input.
            if (edit.Done)
                continue;
            if (edit.Lsg().isEmpty()) {
                edit.SetVisible(false);
            } else {
                edit.SetText(edit.Lsg().first());
                edit.ReadOnly = true;
            }
            edit.Done = 1;
            continue;
        }
        MakePlainRun(edit.RunIndex);
        edit.SetVisible(false);
        edit.Done = 1;
    }
    m_page.BuildPage(nullptr);
    if (Screen)
        Screen->RunAfterLoad();
    Gone = !Process();
    return !Gone && m_page.Generation == Generation;
}

bool ExerciseLists::SolveHoles(quint32 Generation, bool &Gone)
{
    if (Drag.OpenHoles() == 0)
        return true;
    for (size_t h = 0; h < Drag.Holes.size(); ++h) {
        const tDragLoch hole = Drag.Holes[h];
        if (hole.Text.isEmpty())
            continue;
        const int index = Drag.FindBlock(hole.Text, -1);
        if (index >= 0) {
            const tDragKlotz block = Drag.Blocks[size_t(index)];
            m_dragIndex = index;
            m_dragKind = 0;
            m_dragPos = block.Rect.TopLeft();
            m_dragPicture = block.Picture;
            m_grip = QPoint(0, 0);
            QImage *buffer = BufferOrNull();
            if (buffer)
                QPainter(buffer).drawImage(m_dragPos, block.Background);
            GlideBack(hole.Rect.TopLeft());
            if (buffer)
                QPainter(buffer).drawImage(hole.Rect.TopLeft(), block.Picture);
            // As a drop does: another hole of the same word takes over this hole's block.
            if (block.Key != -1 && block.Key != hole.Key) {
                const int own = Drag.FindBlock(block.Text, hole.Key);
                if (own >= 0 && own != index)
                    Drag.Blocks[size_t(own)].Key = block.Key;
            }
            Drag.RemoveBlock(index);
            EndDrag();
            Show(QRect(hole.Rect.TopLeft(), block.Picture.size()));
        }
        MakePlainRun(hole.Key);
        Drag.Holes[h].Text.clear();
    }
    m_page.BuildPage(nullptr);
    if (Screen)
        Screen->RunAfterLoad();
    Gone = !Process();
    return !Gone && m_page.Generation == Generation;
}

bool ExerciseLists::ExchangeVisibly(tSatzteilListe &Sentence, int A, int B, quint32 Generation, bool &Gone)
{
    Sentence.Exchange(A, B);
    if (QImage *buffer = BufferOrNull()) {
        RenderSentence(Sentence, *buffer);
    } else {
        Sentence.Relayout();
    }
    const tSatzteil &last = Sentence.Parts.back();
    Show(QRect(QPoint(Sentence.Rect.Left, Sentence.Rect.Top),
               QPoint(qMax(Sentence.Rect.Right, last.Rect.Right + tSatzteilListe::kPartGap),
                      qMax(Sentence.Rect.Bottom, last.Rect.Bottom))));
    Gone = !Process();
    return !Gone && m_page.Generation == Generation;
}

bool ExerciseLists::SolveSentences(quint32 Generation, bool &Gone)
{
    if (Satzbau.Count() == 0)
        return true;
    while (Satzbau.Count() > 0) {
        Satzbau.Current = 0;
        Satzbau.CurrentPart = -1;
        tSatzteilListe &sentence = *Satzbau.Sentences.front();
        const int n = sentence.Count();
        // A sentence of one part (or none) is in order already: drawing two different positions
        // from it would never end.
        if (n >= 5) {
            for (int i = 0; i < kShuffleExchanges; ++i) {
                const auto [a, b] = distinctPositions(n);
                if (!ExchangeVisibly(sentence, a, b, Generation, Gone))
                    return false;
            }
            for (int k = 0; k < n - 1; ++k) {
                int tries = 0;
                do {
                    int r = k + 1 + qor::random(n - k - 1);
                    // A source that keeps missing: the part that belongs here comes at once.
                    if (++tries > 4 * n)
                        for (int j = k + 1; j < n; ++j)
                            if (sentence.Parts[size_t(j)].Origin == k)
                                r = j;
                    if (!ExchangeVisibly(sentence, k, r, Generation, Gone))
                        return false;
                } while (!sentence.IsOriginalAt(k));
            }
        } else if (n >= 2) {
            for (int i = 0; !sentence.IsSolved(); ++i) {
                auto [a, b] = distinctPositions(n);
                if (i >= kMaxShortExchanges) {
                    // Put in order directly: the first misplaced part swaps with the one that belongs there.
                    a = 0;
                    while (sentence.IsOriginalAt(a))
                        ++a;
                    for (int j = 0; j < n; ++j)
                        if (sentence.Parts[size_t(j)].Origin == a)
                            b = j;
                }
                if (!ExchangeVisibly(sentence, a, b, Generation, Gone))
                    return false;
            }
        }
        RevealSentence();
        if (m_page.Generation != Generation)
            return false;
        Satzbau.DeleteCurrent();
    }
    Satzbau.Clear();
    m_dragKind = 2;
    return true;
}
