// The rendering stage (render.h).
#include "engine/render.h"

#include "engine/blendbitmap.h"
#include "engine/font.h"
#include "engine/layout.h"
#include "engine/pagedocument.h"
#include "engine/pageexercises.h"
#include "platform/clock.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>
#include <array>
#include <cstring>
#include <deque>

namespace {

// The platform's default palette: what a palette-index colour shows on a screen without a palette
// of its own. Indexes past it show its first entry.
constexpr QRgb kDefaultPalette[20] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),   qRgb(0, 0, 128),
    qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192), qRgb(192, 220, 192), qRgb(166, 202, 240),
    qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),
    qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
};

const QChar kInvisibleChar(0xFF); // a run of this one character keeps its room and is not drawn

// The part of an area its images cover: a box's area comes from markup and may be of any size.
QRect areaRect(const tNamedArea &a)
{
    const int side = qor::geometry::imageSideBound();
    const qint64 w = qBound(qint64(0), qint64(a.Right) - a.Left, qint64(side));
    const qint64 h = qBound(qint64(0), qint64(a.Bottom) - a.Top, qint64(side));
    return PageRect(a.Left, a.Top, w, h);
}

bool isAnswerRun(const TXText &r)
{
    return r.Format.ExerciseIndex >= 0 && r.Format.ExerciseIndex <= 254;
}

bool isHoleRun(const TXText &r)
{
    return r.Format.ExerciseIndex > 254;
}

// A blank shows when it carries an underline or a background: between underlined words the line
// runs on.
bool isDrawn(const TXText &r)
{
    const FontPart &f = r.Format.Font;
    if (r.Kind == rkText)
        return !r.Text.isEmpty();
    return r.Kind == rkBlank && ((f.Style & fsUnderline) || f.Popup || !f.Transparent);
}

// A text drawn in one colour, with the fraction of a pixel its top lies below a whole pixel.
// What a kept text copies lies in one block: first the rows it touches, each from its first touched
// pixel to its last (top, left and length, counted from the top-left of all it touches), then for
// each ground colour that colour and the rows' pixels one after the other. The block is read right
// after the back buffer was filled, when little of it is cached: one block is fetched in one stream,
// where pieces behind pointers missed the cache one after the other.
struct DrawnText
{
    static constexpr int kSpanWords = 3;

    QRgb Pen = 0;
    qreal Fraction = 0;
    bool Kept = false; // false: drawn each time
    QRect Touched;     // the rows' bounds, around the whole pixel of the origin
    int SpanCount = 0; // none: the text leaves every pixel as it is
    int GroundCount = 0;
    qsizetype Count = 0; // pixels in all rows
    std::vector<quint32> Block;

    const quint32 *span(int i) const { return Block.data() + qsizetype(i) * kSpanWords; }
    // The pixels kept on the ground colour, or null.
    const QRgb *pixelsOn(QRgb ground) const
    {
        const quint32 *g = Block.data() + qsizetype(SpanCount) * kSpanWords;
        for (int i = 0; i < GroundCount; ++i, g += 1 + Count)
            if (g[0] == ground)
                return g + 1;
        return nullptr;
    }
};

// The shaped glyphs of texts, kept per font across pages: a page drawn again, or a page of words
// drawn before, then only blits cached glyphs. Shaping cost more than the rest of drawing the text.
// A text drawn a second time also keeps the pixels it gave on plain grounds (see drawKept).
class ShapedTexts
{
public:
    struct Shaped
    {
        QList<QGlyphRun> Runs;
        qreal Ascent = 0; // the runs' baseline
        QRectF Line;      // the line's box: an underline lies in it, where glyphs may be missing
        int Draws = 0;
        std::vector<DrawnText> Drawn;
    };

    // Font: the font as the painter would draw the run (from the font part, popup and tracking).
    Shaped &Of(const QFont &Font, const FontPart &Part, int Tracking, const QString &Text)
    {
        Face *face = nullptr;
        for (Face &f : m_faces)
            if (f.Size == Part.Size && f.Style == Part.Style && f.Popup == Part.Popup &&
                f.Tracking == Tracking && f.Name == Part.Name) {
                face = &f;
                break;
            }
        if (!face) {
            if (m_faces.size() >= kMaxFaces) {
                m_faces.clear();
                m_keptBytes = 0;
            }
            m_faces.push_back({Part.Name, Part.Size, Part.Style, Part.Popup, Tracking, {}, 0});
            face = &m_faces.back();
        }
        m_face = face;
        auto it = face->Texts.find(Text);
        if (it != face->Texts.end())
            return *it;
        if (face->Texts.size() >= kMaxTexts) {
            face->Texts.clear();
            m_keptBytes -= face->KeptBytes;
            face->KeptBytes = 0;
        }
        QTextLayout layout(Text, Font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        return *face->Texts.insert(Text, {layout.glyphRuns(), line.ascent(), line.naturalTextRect(), 0, {}});
    }

    // Whether pixels of kept texts may grow by Bytes; they count to the face last asked for.
    bool Keep(qsizetype Bytes)
    {
        if (!m_face || m_keptBytes + size_t(Bytes) > kMaxKeptBytes)
            return false;
        m_keptBytes += size_t(Bytes);
        m_face->KeptBytes += size_t(Bytes);
        return true;
    }

private:
    static constexpr size_t kMaxFaces = 64;
    static constexpr qsizetype kMaxTexts = 4096;
    static constexpr size_t kMaxKeptBytes = size_t(16) << 20;
    struct Face
    {
        QString Name;
        int Size;
        quint8 Style;
        bool Popup;
        int Tracking;
        QHash<QString, Shaped> Texts;
        size_t KeptBytes;
    };
    std::deque<Face> m_faces;
    Face *m_face = nullptr;
    size_t m_keptBytes = 0;
};

ShapedTexts &shapedTexts()
{
    thread_local ShapedTexts texts;
    static const bool registered = (ClearWithApplication([] { shapedTexts() = ShapedTexts(); }), true);
    Q_UNUSED(registered);
    return texts;
}

// Part of a 24-bit picture in 32 bits, row by row into RowAt(row of the part), in bands small enough
// for QImage to convert them on this thread: a whole picture it converts on other threads, waiting
// for them.
template<typename RowAt> void convertRows(const QImage &picture, const QRect &part, RowAt rowAt)
{
    const int bandRows = qMax(1, 65536 / part.width());
    for (int y = 0; y < part.height(); y += bandRows) {
        const int rows = qMin(bandRows, part.height() - y);
        const QImage band(picture.constScanLine(part.top() + y) + 3 * part.left(), part.width(), rows,
                          picture.bytesPerLine(), QImage::Format_RGB888);
        const QImage converted = band.convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < rows; ++row)
            std::memcpy(rowAt(y + row), converted.constScanLine(row), size_t(part.width()) * sizeof(QRgb));
    }
}

// 32-bit copies of 24-bit pictures, kept while the pictures stay as they are (a QImage's cache key
// changes with every access that may write): converting a picture on every show cost more than the
// rest of drawing a page with one.
class ConvertedPictures
{
public:
    // Null for a picture too large to keep.
    const QImage *Of(const QImage &picture)
    {
        const qint64 key = picture.cacheKey();
        if (auto it = m_pictures.find(key); it != m_pictures.end())
            return &*it;
        const qsizetype bytes = qsizetype(picture.width()) * picture.height() * qsizetype(sizeof(QRgb));
        if (bytes > kMaxPictureBytes)
            return nullptr;
        if (m_bytes + bytes > kMaxBytes) {
            m_pictures.clear();
            m_bytes = 0;
        }
        QImage converted(picture.size(), QImage::Format_RGB32);
        if (converted.isNull())
            return nullptr;
        convertRows(picture, picture.rect(), [&](int y) { return converted.scanLine(y); });
        m_bytes += bytes;
        return &*m_pictures.insert(key, std::move(converted));
    }

private:
    static constexpr qsizetype kMaxBytes = qsizetype(16) << 20;
    static constexpr qsizetype kMaxPictureBytes = qsizetype(4) << 20;
    QHash<qint64, QImage> m_pictures;
    qsizetype m_bytes = 0;
};

ConvertedPictures &convertedPictures()
{
    thread_local ConvertedPictures pictures;
    static const bool registered =
        (ClearWithApplication([] { convertedPictures() = ConvertedPictures(); }), true);
    Q_UNUSED(registered);
    return pictures;
}

// A plain fill of the ground: Rect but for Except in one colour.
struct GroundFill
{
    QRect Rect;
    QRgb Colour = 0;
    QRect Except;
    bool operator==(const GroundFill &) const = default;
};

// What the back buffers drawn last hold while nothing else has written into them since (a QImage's
// cache key changes with every access that may write): a ground of plain fills, and the rectangles
// drawn over it. Filling the whole buffer costs more than the rest of a small page; a page drawn
// again on the same ground (the typewriter, the games, the editor's preview redraw in loops) fills
// only what was drawn over.
class DrawnBuffers
{
public:
    struct Drawn
    {
        qint64 Key = 0; // 0: none (a null image's key)
        std::vector<GroundFill> Ground;
        std::vector<QRect> Over;
    };

    const Drawn *Of(qint64 key) const
    {
        for (const Drawn &d : m_drawn)
            if (key != 0 && d.Key == key)
                return &d;
        return nullptr;
    }

    // The buffer that had the key Before holds Now; Now.Key 0 when what it holds is not known.
    void Remember(qint64 before, Drawn now)
    {
        for (Drawn &d : m_drawn)
            if (before != 0 && d.Key == before) {
                d = std::move(now);
                return;
            }
        if (now.Key == 0)
            return;
        m_drawn[m_next] = std::move(now);
        m_next = (m_next + 1) % m_drawn.size();
    }

private:
    std::array<Drawn, 4> m_drawn;
    size_t m_next = 0;
};

DrawnBuffers &drawnBuffers()
{
    thread_local DrawnBuffers buffers;
    return buffers;
}

class Renderer
{
public:
    Renderer(PageDocument &page, QImage &buffer, const RenderRequest &request)
        : m_page(page), m_runs(page.LaidOut), m_buffer(buffer), m_request(request)
    {
    }

    void run()
    {
        sizeBuffer();
        const qint64 before = m_buffer.cacheKey();
        m_page.Words.Clear(); // drawn again: the words would be there twice
        // Background, shapes, mosaic and pictures go straight into the 32-bit buffer; what blends
        // goes through a TXBitmap over its own rectangle of the buffer (blendIn). A 24-bit surface,
        // of the whole page or of the rectangle, cost more than the rest of the drawing in filling
        // and converting it.
        fillBackground();
        drawShapes(false);
        finishGround(before);
        m_uniform = {}; // what follows draws without noting it
        if (m_page.Lomo) {
            drawsUnknown();
            m_page.Lomo->DrawAll(m_buffer);
            m_page.Lomo->Start(&m_buffer, m_request.TileChanged);
        }
        drawPictures();
        drawShapes(true);
        drawRuns();
        drawBoxHoverImages();
        if (m_page.Exercises)
            drawExercises();
        // Where most of the buffer was drawn over, filling it whole is as quick.
        qint64 over = 0;
        for (const QRect &r : m_over)
            over += areaOf(r);
        DrawnBuffers::Drawn now;
        if (m_stage == Stage::Over && m_overKnown && over * 2 <= areaOf(m_buffer.rect()))
            now = {m_buffer.cacheKey(), std::move(m_ground), std::move(m_over)};
        drawnBuffers().Remember(before, std::move(now));
    }

private:
    void sizeBuffer()
    {
        // Shapes far down the page make it as high as an int goes: the margin is added wide.
        const qint64 wanted = m_page.PageHeight > m_request.ClientHeight ? qint64(m_page.PageHeight) + 16
                                                                         : qint64(m_request.ClientHeight);
        const int height = int(qBound(qint64(1), wanted, qint64(qor::geometry::bufferHeightBound())));
        const int width = qMax(1, m_request.Width);
        if (m_buffer.width() != width || m_buffer.height() != height ||
            m_buffer.format() != QImage::Format_RGB32)
            m_buffer = QImage(width, height, QImage::Format_RGB32);
    }

    // A colour of the platform order with the page's markers resolved.
    int bgr(int color) const { return BGRFromColor(PageColor(m_page, color)); }

    // The part of the buffer an operation touches is blended in place by a bitmap over it, with the
    // renderer's pen, brush, opacity and tint; Draw gets the bitmap and its top-left in the buffer.
    // The part starts on a multiple of four, so that the 4x masks fall on the pixels as they would
    // over the whole buffer.
    template<typename Draw> void blendIn(QRect area, Draw draw)
    {
        area = area.intersected(m_buffer.rect());
        if (area.isEmpty())
            return;
        area.setLeft(area.left() & ~3);
        area.setTop(area.top() & ~3);
        TXBitmap part(m_buffer, area);
        part.Pen = m_pen;
        part.Brush = m_brush;
        part.SetXAlpha(m_alpha);
        part.SetXColor(m_tint);
        draw(part, area.topLeft());
    }

    // Filling the buffer costs as much as the rest of a small page: the part an opaque box covers
    // right after is left to that box, so that every pixel is written once.
    void fillBackground()
    {
        const QRgb colour = PageColor(m_page, m_page.ColorBGR).rgb();
        const QImage &tile = m_page.Background;
        if (tile.width() <= 0 || tile.height() <= 0) {
            const Uniform first = firstBoxFill();
            const QRect covered = first.Colour != colour ? first.Rect : QRect();
            fillPixels(m_buffer.rect(), colour, covered);
            m_uniform = covered.isEmpty() ? Uniform{m_buffer.rect(), colour} : Uniform{};
            return;
        }
        drawsUnknown();
        m_buffer.fill(colour);
        QPainter p(&m_buffer);
        if (m_buffer.width() < tile.width() && m_buffer.height() < tile.height()) {
            p.drawImage(0, 0, tile);
            return;
        }
        for (int x = 0; x < m_buffer.width(); x += tile.width())
            for (int y = 0; y < m_buffer.height(); y += tile.height())
                p.drawImage(x, y, tile);
    }

    // --- shapes ----------------------------------------------------------------------------------

    static bool isDrawnShape(const TBox &box) { return box.Filled || box.BorderWidth > 0; }

    void drawShapes(bool onTop)
    {
        for (const TBox &box : m_page.Boxes) {
            if (box.OnTop != onTop || !isDrawnShape(box))
                continue;
            if (const Uniform fill = plainFillOf(box); fill.Valid) {
                // A box inside pixels of its own colour (a DEST box in a frame of its colour, a box in
                // the page colour) would change nothing.
                if (!fill.Rect.isEmpty() &&
                    (fill.Colour != m_uniform.Colour || !m_uniform.Rect.contains(fill.Rect))) {
                    fillPixels(fill.Rect, fill.Colour);
                    m_uniform = fill;
                }
                continue;
            }
            m_uniform = {};
            drawsUnknown();
            m_pen = CanvasPen{bgr(box.BorderColor), box.BorderWidth, box.BorderWidth <= 0};
            m_brush = CanvasBrush{bgr(box.FillColor), !box.Filled};
            drawShape(box);
        }
    }

    // Pixels of the buffer known to be of one colour.
    struct Uniform
    {
        QRect Rect; // within the buffer; may be empty
        QRgb Colour = 0;
        bool Valid = false;
    };

    struct Corners
    {
        int Left, Top, Right, Bottom;
    };

    // A shape's corners, its offset added on every side.
    static Corners cornersOf(const TBox &b)
    {
        const int o = b.Offset;
        return {clampToCanvas(qint64(b.Left) - o), clampToCanvas(qint64(b.Top) - o),
                clampToCanvas(qint64(b.Left) + b.Width + o), clampToCanvas(qint64(b.Top) + b.Height + o)};
    }

    // The pixels an opaque rectangle without a frame fills: the platform's rectangle from its corners
    // to one pixel further, without a pen, fills from the top-left corner up to the other corner.
    // Other shapes are not plain.
    Uniform plainFillOf(const TBox &b) const
    {
        if (b.Shape != 0 || b.Alpha < 255 || !b.Filled || b.BorderWidth != 0)
            return {};
        const auto [left, top, right, bottom] = cornersOf(b);
        QRect rect;
        if (right > left && bottom > top)
            rect = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(m_buffer.rect());
        return {rect, ColorFromBGR(bgr(b.FillColor)).rgb(), true};
    }

    // The fill of the first shape drawn after the background, when it is plain.
    Uniform firstBoxFill() const
    {
        for (const TBox &box : m_page.Boxes)
            if (!box.OnTop && isDrawnShape(box))
                return plainFillOf(box);
        return {};
    }

    // Rect in one colour, but for the part Except: the bands around it.
    void fillPixels(const QRect &rect, QRgb colour, const QRect &except = {})
    {
        if (m_stage == Stage::PlainGround) {
            m_ground.push_back({rect, colour, except});
            return;
        }
        if (m_stage == Stage::Over)
            drawsOver(rect);
        fillNow(rect, colour, except);
    }

    // Where the ground is plain fills, they wait until it is known whether the buffer holds them
    // already (finishGround).
    enum class Stage { PlainGround, Ground, Over };

    // The ground is drawn: the fills that waited go into the buffer, or only into what was drawn
    // over them when the buffer holds them from the page drawn before.
    void finishGround(qint64 before)
    {
        if (m_stage == Stage::PlainGround) {
            const DrawnBuffers::Drawn *drawn = drawnBuffers().Of(before);
            if (drawn && drawn->Ground == m_ground) {
                for (const QRect &over : drawn->Over)
                    for (const GroundFill &f : m_ground)
                        if (f.Rect.intersects(over))
                            fillNow(f.Rect.intersected(over), f.Colour, f.Except);
            } else {
                for (const GroundFill &f : m_ground)
                    fillNow(f.Rect, f.Colour, f.Except);
            }
        }
        m_stage = Stage::Over;
    }

    // Pixels are drawn that are not noted: on the ground, the fills that waited go in first.
    void drawsUnknown()
    {
        if (m_stage == Stage::PlainGround) {
            for (const GroundFill &f : m_ground)
                fillNow(f.Rect, f.Colour, f.Except);
            m_stage = Stage::Ground;
        }
        m_overKnown = false;
    }

    void drawsOver(const QRect &rect)
    {
        if (!m_overKnown || rect.isEmpty())
            return;
        // Words side by side go into one rectangle: the pixels between them are ground, and one
        // rectangle is filled again faster than a line of them.
        if (!m_over.empty()) {
            QRect &last = m_over.back();
            const QRect both = last.united(rect);
            if (areaOf(both) * 2 <= (areaOf(last) + areaOf(rect)) * 3) {
                last = both;
                return;
            }
        }
        m_over.push_back(rect);
    }

    static qint64 areaOf(const QRect &rect) { return qint64(rect.width()) * rect.height(); }

    void fillNow(const QRect &rect, QRgb colour, const QRect &except)
    {
        const QRect skip = except.intersected(rect);
        if (skip.isEmpty()) {
            fillBand(rect, colour);
            return;
        }
        fillBand(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right(), skip.top() - 1)), colour);
        fillBand(QRect(QPoint(rect.left(), skip.top()), QPoint(skip.left() - 1, skip.bottom())), colour);
        fillBand(QRect(QPoint(skip.right() + 1, skip.top()), QPoint(rect.right(), skip.bottom())), colour);
        fillBand(QRect(QPoint(rect.left(), skip.bottom() + 1), QPoint(rect.right(), rect.bottom())), colour);
    }

    // QImage fills in wide stores, many pixels at a time; an image over the rectangle's part of the
    // buffer lets it fill that part alone. Making that image costs more than filling a word's room.
    void fillBand(const QRect &rect, QRgb colour)
    {
        static constexpr qsizetype kSmall = 4096;
        if (rect.isEmpty())
            return;
        const qsizetype bytesPerLine = m_buffer.bytesPerLine();
        uchar *corner = m_buffer.bits() + rect.top() * bytesPerLine + qsizetype(rect.left()) * 4;
        if (qsizetype(rect.width()) * rect.height() > kSmall) {
            QImage(corner, rect.width(), rect.height(), bytesPerLine, QImage::Format_RGB32)
                .fill(uint(colour));
            return;
        }
        const QRgb *plain = groundRow(colour, rect.width());
        for (int y = 0; y < rect.height(); ++y, corner += bytesPerLine)
            std::memcpy(corner, plain, size_t(rect.width()) * sizeof(QRgb));
    }

    // What a shape drawn from (left, top) to (right, bottom) may touch: its pen reaches a little out.
    QRect shapeArea(int left, int top, int right, int bottom) const
    {
        const int margin = (m_pen.Clear ? 0 : qBound(0, m_pen.Width, 1 << 16)) + 4;
        return PageRect(qint64(left) - margin, qint64(top) - margin, qint64(right) - left + 2 * margin,
                        qint64(bottom) - top + 2 * margin);
    }

    void drawShape(const TBox &b)
    {
        // Named copies, not a structured binding: the lambdas below capture them, which clang takes
        // only from version 16 on.
        const Corners corners = cornersOf(b);
        const int left = corners.Left, top = corners.Top, right = corners.Right, bottom = corners.Bottom;
        const TTransitionMode mode = TTransitionMode(quint8(qBound(0, b.Mode, 255)));
        const QRect area = shapeArea(left, top, right, bottom);
        switch (b.Shape) {
        case 0:
            if (b.Alpha >= 255) {
                CanvasRectangle(m_buffer, m_pen, m_brush, left, top, right + 1, bottom + 1);
            } else if (b.Filled) {
                // Only a fill blends; an unfilled box would take a colour it was never given.
                m_alpha = b.Alpha;
                blendIn(area, [&](TXBitmap &part, QPoint o) {
                    part.FillRectAlpha(left - o.x(), top - o.y(), right - o.x(), bottom - o.y());
                });
            }
            break;
        case 1:
            m_alpha = b.Alpha;
            blendIn(area, [&](TXBitmap &part, QPoint o) {
                if (b.Alpha < 255 || b.Mode != 0)
                    part.TintRoundRect(left - o.x(), top - o.y(), right - o.x(), bottom - o.y(), b.Radius,
                                       b.Radius, mode);
                else
                    part.RoundRectAA(left - o.x(), top - o.y(), right - o.x(), bottom - o.y(), b.Radius,
                                     b.Radius);
            });
            break;
        case 2:
            blendIn(area, [&](TXBitmap &part, QPoint o) {
                part.EllipseAA(left - o.x(), top - o.y(), right - o.x(), bottom - o.y());
            });
            break;
        case 3:
            drawRandomColumn(b, left, top, right, bottom);
            break;
        case 4:
            drawRaised(b);
            break;
        default:
            break;
        }
    }

    // Markup sets the numbers: edges stay within what the painter and the masks can take.
    static int clampToCanvas(qint64 v) { return int(qBound(qint64(-1000000), v, qint64(1000000))); }

    void drawRandomColumn(const TBox &b, int left, int top, int right, int bottom)
    {
        // Only the part on the buffer is drawn: the pattern is random, so it may start anywhere.
        const int end = qMin(bottom + 1, m_buffer.height());
        for (int y = qMax(top, -qMax(1, b.Radius)); y < end;) {
            const int h = qor::random(b.Radius);
            CanvasRectangle(m_buffer, m_pen, m_brush, left, y, right + 1, qMin(y + h, bottom + 1));
            // A radius of 0 gives nothing but empty steps: one pixel at least, or this never ends.
            y += qMax(1, h + qor::random(b.Radius));
        }
    }

    void drawRaised(const TBox &b)
    {
        const int l = clampToCanvas(b.Left), t = clampToCanvas(b.Top);
        const int w = clampToCanvas(b.Width), h = clampToCanvas(b.Height);
        const int o = b.Offset, bw = b.BorderWidth;
        const QPoint shadow[] = {{l, t + h},         {l + o, t + h + o}, {l + w + o, t + h + o},
                                 {l + w + o, t + o}, {l + w, t},         {l, t}};
        {
            QPainter p(&m_buffer);
            const QColor frame = ColorFromBGR(m_pen.Color);
            p.setPen(m_pen.Clear ? QPen(Qt::NoPen) : QPen(frame, m_pen.Width));
            p.setBrush(frame);
            p.drawPolygon(shadow, 6);
        }
        CanvasBrush face = m_brush;
        face.Clear = false; // the face is filled in any case
        CanvasFillRect(m_buffer, face, l + bw, t + bw, l + w - bw, t + h - bw);
    }

    // --- pictures --------------------------------------------------------------------------------

    void drawPictures()
    {
        for (int k = 0; k < m_runs.Count(); ++k) {
            const TXText &r = m_runs[k];
            const tHTML_format &f = r.Format;
            if (r.Kind != rkPicture || f.PictureIndex < 0 || f.PictureIndex >= m_page.Pictures.Count())
                continue;
            TXPicture &picture = m_page.Pictures[f.PictureIndex];
            qint64 x = r.X;
            if (f.ImgAlign == 0)
                x = f.BoxLeft;
            else if (f.ImgAlign == 1)
                x = f.BoxLeft + (qint64(f.BoxWidth) - r.Width) / 2;
            else if (f.ImgAlign == 2)
                x = qint64(f.BoxLeft) + f.BoxWidth - r.Width;
            const QRect target = PageRect(x, qint64(r.Y) - r.Ascent, r.Width, r.Height);
            picture.X = target.x();
            picture.Y = target.y();
            if (f.Scale != 100) {
                // Stretched: radius, alpha and mode do not apply.
                drawsUnknown();
                QPainter(&m_buffer).drawImage(target, picture.Bitmap);
            } else if (f.Radius > 0 || f.Alpha < 255 || f.Mode != 0) {
                drawsUnknown();
                drawBlendedPicture(k, picture.Bitmap, target);
            } else {
                copyPicture(target.topLeft(), picture.Bitmap);
            }
            // Its later changes go to the page that shows it.
            if (m_request.PictureChanged)
                picture.OnChange = [changed = m_request.PictureChanged, index = f.PictureIndex] {
                    changed(index);
                };
            else
                picture.OnChange = nullptr;
            if (!f.Alt.isEmpty())
                enterWord(f.Alt, target, true);
        }
    }

    // A picture copied into the buffer as it stands: from its 32-bit copy, or where it is too large
    // to keep one, converted row by row (the painter would convert all of it for every draw).
    void copyPicture(QPoint at, const QImage &picture)
    {
        const QRect shown = QRect(at, picture.size()).intersected(m_buffer.rect());
        if (shown.isEmpty())
            return;
        drawsOver(shown);
        if (picture.format() != QImage::Format_RGB888 || m_buffer.format() != QImage::Format_RGB32) {
            QPainter(&m_buffer).drawImage(at, picture);
            return;
        }
        const QRect part = shown.translated(-at);
        if (const QImage *converted = convertedPictures().Of(picture)) {
            for (int y = 0; y < part.height(); ++y)
                std::memcpy(pixelsAt(shown.top() + y, shown.left()),
                            converted->constScanLine(part.top() + y) + qsizetype(part.left()) * sizeof(QRgb),
                            size_t(part.width()) * sizeof(QRgb));
            return;
        }
        convertRows(picture, part, [&](int y) { return pixelsAt(shown.top() + y, shown.left()); });
    }

    void drawBlendedPicture(int k, const QImage &bitmap, const QRect &target)
    {
        const tHTML_format &f = m_runs[k].Format;
        m_alpha = f.Alpha;
        m_tint = bgr(f.ModeColor);
        const bool hoverColor = f.HoverPicture >= kHoverColorMarker;
        const int area = hoverColor ? m_page.RunArea(k) : -1;
        // The link area's images are taken from the blended part, so it covers the area too.
        const QRect touched = area >= 0 ? target.united(areaRect(m_page.Links.Areas[size_t(area)])) : target;
        blendIn(touched, [&](TXBitmap &part, QPoint o) {
            const int left = target.left() - o.x();
            const int top = target.top() - o.y();
            const int right = left + target.width();
            const int bottom = top + target.height();
            if (area >= 0) {
                // The hover image: the picture tinted in the FCOLOR colour over what lies under it.
                tNamedArea &a = m_page.Links.Areas[size_t(area)];
                const QRect rect = areaRect(a).translated(-o);
                a.Normal = part.Image().copy(rect);
                part.SetXColor(bgr(int(quint32(f.HoverPicture) - quint32(kHoverColorMarker))));
                part.BlendDrawRounded(left, top, right, bottom, f.Radius, f.Radius, tmColor, bitmap);
                a.Hover = part.Image().copy(rect);
                part.Draw(rect.left(), rect.top(), a.Normal);
                part.SetXColor(m_tint);
            }
            part.BlendDrawRounded(left, top, right, bottom, f.Radius, f.Radius, TTransitionMode(f.Mode),
                                  bitmap);
            if (area >= 0) {
                tNamedArea &a = m_page.Links.Areas[size_t(area)];
                a.Normal = part.Image().copy(areaRect(a).translated(-o));
            }
        });
    }

    // --- exercises -------------------------------------------------------------------------------

    // The blocks and sentence parts go over the ground where the exercises say; a buffer written to
    // with nothing noted was drawn on somewhere.
    void drawExercises()
    {
        const qint64 key = m_buffer.cacheKey();
        ExerciseDrawing drawn;
        m_page.Exercises->DrawDragBlocks(m_buffer, drawn);
        m_page.Exercises->DrawSentenceParts(m_buffer, drawn);
        if (drawn.Unknown || (drawn.Rects.empty() && m_buffer.cacheKey() != key)) {
            drawsUnknown();
            return;
        }
        for (const QRect &rect : drawn.Rects)
            drawsOver(rect.intersected(m_buffer.rect()));
    }

    // --- runs ------------------------------------------------------------------------------------

    QPainter &painter()
    {
        if (!m_painter.isActive())
            m_painter.begin(&m_buffer);
        return m_painter;
    }

    void endPainting()
    {
        if (m_painter.isActive())
            m_painter.end();
        m_fontSet = false; // a new painter starts with its own font
    }

    // What decides the font drawText sets.
    static bool sameFontAs(const FontPart &a, const FontPart &b)
    {
        return a.Size == b.Size && a.Style == b.Style && a.Popup == b.Popup && a.Name == b.Name;
    }

    bool isFlashing(int k) const
    {
        const TXText &r = m_runs[k];
        return r.Format.LinkIndex >= 0 && r.Format.Font.FlashColor != -1 && m_page.RunArea(k) >= 0;
    }

    void drawRuns()
    {
        const int count = m_runs.Count();
        for (int i = 0; i < count; ++i) {
            TXText &r = m_runs[i];
            if (r.Kind == rkCheckBox) {
                drawCheckBox(r);
                continue;
            }
            if (isFlashing(i)) {
                int last = i;
                while (last + 1 < count && isFlashing(last + 1))
                    ++last;
                drawFlashingLink(i, last);
                i = last;
                continue;
            }
            if (!isDrawn(r))
                continue;
            if (isHoleRun(r) && !r.Text.isEmpty()) {
                fillPixels(RunRect(r).intersected(m_buffer.rect()),
                           PageColor(m_page, m_page.KlotzColor).rgb());
                if (m_page.Exercises)
                    m_page.Exercises->SetDragBlockFont(r.Height, r.Format.Font);
            } else if (isAnswerRun(r) && !r.Text.isEmpty()) {
                drawAnswerBackground(r);
            } else {
                drawText(r, textColor(r.Format.Font.Color), true);
            }
        }
        endPainting();
    }

    QColor textColor(int color) const { return PageColor(m_page, color); }

    // Font, brush, tracking and colour of the run; a popup's text is underlined.
    void drawText(const TXText &r, const QColor &color, bool enter)
    {
        if (r.Text.size() == 1 && r.Text.front() == kInvisibleChar)
            return;
        const FontPart &part = r.Format.Font;
        if (!m_fontMade || !sameFontAs(part, m_lastFont) || r.Format.Tracking != m_lastTracking) {
            m_font = FontOf(part);
            if (part.Popup)
                m_font.setUnderline(true);
            if (r.Format.Tracking != 0)
                m_font.setLetterSpacing(QFont::AbsoluteSpacing, r.Format.Tracking);
            m_fontMade = true;
            m_fontSet = false;
            m_lastFont = part;
            m_lastTracking = r.Format.Tracking;
        }
        if (part.Transparent) {
            ShapedTexts::Shaped &shaped = shapedTexts().Of(m_font, part, r.Format.Tracking, r.Text);
            const qreal top = r.Y - shaped.Ascent;
            if (!drawKept(shaped, r.X, top, color)) {
                drawsUnknown();
                drawGlyphs(textPainter(color, part), shaped, QPointF(r.X, top));
            }
        } else {
            drawsUnknown();
            textPainter(color, part).drawText(QPoint(r.X, r.Y), r.Text); // with its background
        }
        if (!enter)
            return;
        // Pieces of one W group stay one word.
        const bool newWord = r.Format.WordGroup == -1 || r.Format.WordGroup != m_lastWordGroup;
        m_lastWordGroup = r.Format.WordGroup;
        enterWord(r.Text, RunRect(r), newWord);
    }

    // The painter set for the text: a kept text is copied without it, and setting a font makes the
    // painter look its engine up again, so that is done only when the font changed.
    QPainter &textPainter(const QColor &color, const FontPart &part)
    {
        QPainter &p = painter();
        if (!m_fontSet) {
            p.setFont(m_font);
            m_fontSet = true;
        }
        p.setPen(color);
        ApplyBrush(p, part);
        return p;
    }

    static void drawGlyphs(QPainter &p, const ShapedTexts::Shaped &shaped, QPointF origin)
    {
        for (const QGlyphRun &glyphs : shaped.Runs)
            p.drawGlyphRun(origin, glyphs);
    }

    // Blending glyphs costs most of drawing a page, and a word looks the same wherever it stands on
    // the same plain ground: from its second draw on, a text keeps the pixels it gave on each ground
    // colour, and they are copied in where every pixel of its rows (touch) is that ground (pixels it
    // does not touch stay as they are in any case). Moving a text by whole pixels moves its pixels
    // alike.
    // Answers false where the text is to be drawn.
    bool drawKept(ShapedTexts::Shaped &shaped, int x, qreal top, const QColor &color)
    {
        static constexpr size_t kMaxPens = 4;
        static constexpr int kMaxGrounds = 4;
        static constexpr qreal kFar = 1 << 30;
        // Markup places runs anywhere an int goes: only texts near the buffer are kept.
        if (m_buffer.format() != QImage::Format_RGB32 || top < -kFar || top > kFar)
            return false;
        const int whole = qFloor(top);
        const qreal fraction = top - whole;
        const QRgb pen = color.rgba();
        DrawnText *drawn = nullptr;
        for (DrawnText &d : shaped.Drawn)
            if (d.Pen == pen && d.Fraction == fraction) {
                drawn = &d;
                break;
            }
        if (!drawn) {
            if (++shaped.Draws < 2 || shaped.Drawn.size() >= kMaxPens)
                return false;
            drawn = &shaped.Drawn.emplace_back();
            drawn->Pen = pen;
            drawn->Fraction = fraction;
            touch(*drawn, shaped);
        }
        if (!drawn->Kept)
            return false;
        if (drawn->SpanCount == 0)
            return true;
        const qint64 left = qint64(x) + drawn->Touched.left();
        const qint64 topRow = qint64(whole) + drawn->Touched.top();
        const qint64 right = left + drawn->Touched.width();
        const qint64 bottom = topRow + drawn->Touched.height();
        // Wholly off the buffer the text changes nothing; partly off, the painter clips it.
        if (right <= 0 || bottom <= 0 || left >= m_buffer.width() || topRow >= m_buffer.height())
            return true;
        if (left < 0 || topRow < 0 || right > m_buffer.width() || bottom > m_buffer.height())
            return false;
        drawsOver(QRect(int(left), int(topRow), drawn->Touched.width(), drawn->Touched.height()));
        const qsizetype rowStride = stride();
        QRgb *const corner = reinterpret_cast<QRgb *>(m_buffer.bits()) + topRow * rowStride + left;
        auto bufferRow = [&](const quint32 *span) {
            return corner + qsizetype(span[0]) * rowStride + span[1];
        };
        const QRgb ground = *bufferRow(drawn->span(0));
        const QRgb *plain = groundRow(ground, drawn->Touched.width());
        for (int i = 0; i < drawn->SpanCount; ++i) {
            const quint32 *span = drawn->span(i);
            if (std::memcmp(bufferRow(span), plain, size_t(span[2]) * sizeof(QRgb)) != 0)
                return false;
        }
        const QRgb *pixels = drawn->pixelsOn(ground);
        if (!pixels) {
            if (drawn->GroundCount >= kMaxGrounds ||
                !shapedTexts().Keep(drawn->Count * qsizetype(sizeof(QRgb))))
                return false;
            QImage on(drawn->Touched.size(), QImage::Format_RGB32);
            on.fill(ground);
            drawOn(on, shaped, QPointF(-drawn->Touched.left(), fraction - drawn->Touched.top()), color);
            std::vector<quint32> &block = drawn->Block;
            block.reserve(block.size() + 1 + size_t(drawn->Count));
            block.push_back(ground);
            for (int i = 0; i < drawn->SpanCount; ++i) {
                const quint32 y = drawn->span(i)[0], left = drawn->span(i)[1], length = drawn->span(i)[2];
                const QRgb *line = reinterpret_cast<const QRgb *>(on.constScanLine(int(y))) + left;
                block.insert(block.end(), line, line + length);
            }
            ++drawn->GroundCount;
            pixels = drawn->pixelsOn(ground);
        }
        for (int i = 0; i < drawn->SpanCount; ++i) {
            const quint32 *span = drawn->span(i);
            std::memcpy(bufferRow(span), pixels, size_t(span[2]) * sizeof(QRgb));
            pixels += span[2];
        }
        return true;
    }

    // A row of Width pixels of the ground colour: what lies under a text is compared with it, and small
    // fills copy it.
    const QRgb *groundRow(QRgb ground, int width)
    {
        if (m_groundRow.empty() || m_groundRow.front() != ground || m_groundRow.size() < size_t(width))
            m_groundRow.assign(size_t(width), ground);
        return m_groundRow.data();
    }

    // The buffer's pixels of a row, from column x on.
    QRgb *pixelsAt(int y, int x) { return reinterpret_cast<QRgb *>(m_buffer.scanLine(y)) + x; }
    qsizetype stride() const { return m_buffer.bytesPerLine() / qsizetype(sizeof(QRgb)); }

    // The pixels drawing the text touches, around the whole pixel of its origin: those it changes
    // in white on black or in black on white (a glyph's least coverage changes either). Each row is
    // taken whole from its first touched pixel to its last: one long span is checked and copied
    // faster than the glyphs' many short pieces, and the pixels between are ground as well. None
    // when the text reaches the edge of the room it is tried in.
    void touch(DrawnText &drawn, const ShapedTexts::Shaped &shaped) const
    {
        QRectF bounds = shaped.Line;
        for (const QGlyphRun &glyphs : shaped.Runs)
            bounds |= glyphs.boundingRect();
        // Words, not banners: a text larger than this is drawn each time.
        if (!(bounds.width() <= 2048 && bounds.height() <= 512))
            return;
        const int pad = 8 + qCeil(bounds.height());
        const QRect room(qFloor(bounds.left()) - pad, qFloor(bounds.top() + drawn.Fraction) - pad,
                         qCeil(bounds.width()) + 2 * pad, qCeil(bounds.height()) + 2 * pad);
        // The sizes are taken once: the marks are bytes, which may alias the image's own fields, so
        // the loops would ask the image for them at every pixel.
        const int width = room.width();
        const int height = room.height();
        QImage touched(room.size(), QImage::Format_Grayscale8);
        touched.fill(0);
        for (const QRgb ground : {qRgb(0, 0, 0), qRgb(255, 255, 255)}) {
            QImage on(room.size(), QImage::Format_RGB32);
            on.fill(ground);
            drawOn(on, shaped, QPointF(-room.left(), drawn.Fraction - room.top()), QColor::fromRgb(~ground));
            for (int y = 0; y < height; ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(on.constScanLine(y));
                uchar *mark = touched.scanLine(y);
                for (int x = 0; x < width; ++x)
                    mark[x] |= line[x] != ground;
            }
        }
        for (int y = 0; y < height; ++y) {
            const uchar *mark = touched.constScanLine(y);
            int left = 0;
            while (left < width && !mark[left])
                ++left;
            if (left == width)
                continue;
            int right = width; // exclusive
            while (!mark[right - 1])
                --right;
            if (left == 0 || right == width || y == 0 || y == height - 1) {
                drawn.Block.clear();
                return;
            }
            drawn.Block.insert(drawn.Block.end(),
                               {quint32(y + room.top()), quint32(left + room.left()), quint32(right - left)});
            drawn.Touched |= QRect(left + room.left(), y + room.top(), right - left, 1);
            drawn.Count += right - left;
        }
        drawn.SpanCount = int(drawn.Block.size() / DrawnText::kSpanWords);
        for (int i = 0; i < drawn.SpanCount; ++i) {
            quint32 *span = drawn.Block.data() + qsizetype(i) * DrawnText::kSpanWords;
            span[0] -= quint32(drawn.Touched.top());
            span[1] -= quint32(drawn.Touched.left());
        }
        drawn.Kept = true;
    }

    void drawOn(QImage &image, const ShapedTexts::Shaped &shaped, QPointF origin, const QColor &color) const
    {
        QPainter p(&image);
        p.setFont(m_font);
        p.setPen(color);
        drawGlyphs(p, shaped, origin);
    }

    void drawCheckBox(const TXText &r)
    {
        if (!m_page.CheckBoxes)
            return;
        TCheckBoxList &boxes = *m_page.CheckBoxes;
        const int i = r.Format.CheckBoxIndex;
        if (i < 0 || i >= boxes.Count())
            return;
        boxes[i].X = r.X;
        boxes[i].Y = r.Y - r.Ascent;
        drawsUnknown();
        endPainting();
        boxes.Canvas = &m_buffer;
        boxes.DrawBox(i);
    }

    // The gap's text shows only as the field's background: drawn, taken and drawn over again.
    void drawAnswerBackground(const TXText &r)
    {
        if (!m_page.Exercises)
            return;
        const QRect rect = RunRect(r);
        const QRect field = rect.adjusted(0, -1, 0, 0);
        drawsUnknown();
        endPainting();
        const QImage saved = CopyUnder(m_buffer, field);
        drawText(r, textColor(r.Format.Font.Color), false);
        endPainting();
        m_page.Exercises->SetAnswerFieldBackground(r.Format.ExerciseIndex, CopyUnder(m_buffer, field));
        QPainter(&m_buffer).drawImage(field.topLeft(), saved);
    }

    // A link that lights up in its flash colour: its areas get the hover image drawn in that colour
    // and the normal image as drawn, so hovering swaps images instead of drawing text.
    void drawFlashingLink(int first, int last)
    {
        std::vector<tNamedArea *> areas;
        for (int k = first; k <= last; ++k)
            areas.push_back(&m_page.Links.Areas[size_t(m_page.RunArea(k))]);
        drawsUnknown();
        endPainting();
        for (tNamedArea *a : areas)
            a->Normal = m_buffer.copy(areaRect(*a));
        for (int k = first; k <= last; ++k)
            if (isDrawn(m_runs[k]))
                drawText(m_runs[k], textColor(m_runs[k].Format.Font.FlashColor), true);
        endPainting();
        {
            QPainter p(&m_buffer);
            for (tNamedArea *a : areas) {
                a->Hover = m_buffer.copy(areaRect(*a));
                p.drawImage(a->Left, a->Top, a->Normal);
            }
        }
        for (int k = first; k <= last; ++k)
            if (isDrawn(m_runs[k]))
                drawText(m_runs[k], textColor(m_runs[k].Format.Font.Color), false);
        endPainting();
        for (tNamedArea *a : areas)
            a->Normal = m_buffer.copy(areaRect(*a));
    }

    // Linked boxes with hover colours: the box was drawn black with white text, so the dark parts
    // take the first colour and the light ones the second.
    void drawBoxHoverImages()
    {
        for (const TBox &box : m_page.Boxes) {
            if (box.OnColor == -1 || box.LinkIndex < 0 || box.LinkIndex >= int(m_page.Links.Areas.size()))
                continue;
            tNamedArea &a = m_page.Links.Areas[size_t(box.LinkIndex)];
            const QRect rect = areaRect(a);
            drawsUnknown();
            const QImage saved = m_buffer.copy(rect);
            a.Hover = tinted(saved, box.OnColor2, box.OnColor);
            a.Normal = tinted(saved, box.OffColor2, box.OffColor);
            QPainter(&m_buffer).drawImage(rect.topLeft(), a.Normal);
        }
    }

    // TXBitmap's colour blend of the saved pixels over the background colour: a pixel moves from the
    // background toward the tint by its darkness. The result depends on the brightness alone, so each
    // of the 256 results is worked out once and the 24-bit round trip is left out.
    QImage tinted(const QImage &saved, int background, int tint) const
    {
        const QColor from = PageColor(m_page, background);
        const QColor to = PageColor(m_page, tint);
        const auto toward = [](int d, int c, int a) { return d + (((c - d) * a) >> 8); };
        QRgb byBrightness[256];
        for (int l = 0; l < 256; ++l) {
            const int a = ((255 - l) * 255) >> 8;
            byBrightness[l] = qRgb(toward(from.red(), to.red(), a), toward(from.green(), to.green(), a),
                                   toward(from.blue(), to.blue(), a));
        }
        const QImage source = saved.convertToFormat(QImage::Format_RGB32);
        QImage result(source.size(), QImage::Format_RGB32);
        const int width = result.width();
        for (int y = 0; y < result.height(); ++y) {
            const QRgb *from = reinterpret_cast<const QRgb *>(source.constScanLine(y));
            QRgb *to = reinterpret_cast<QRgb *>(result.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = byBrightness[(qRed(from[x]) + qGreen(from[x]) + qBlue(from[x])) / 3];
        }
        return result;
    }

    void enterWord(const QString &text, const QRect &rect, bool newWord)
    {
        m_page.Words.AddWord(text, rect, newWord);
    }

    PageDocument &m_page;
    tFormatted_text_list &m_runs;
    QImage &m_buffer;
    const RenderRequest &m_request;
    QPainter m_painter;
    int m_lastWordGroup = -1;
    bool m_fontMade = false; // m_font is that of m_lastFont and m_lastTracking
    bool m_fontSet = false;  // the painter's font is m_font
    QFont m_font;
    FontPart m_lastFont;
    int m_lastTracking = 0;
    std::vector<QRgb> m_groundRow;
    // What blendIn hands its bitmap: the shape's pen and brush, the opacity and the tint colour.
    CanvasPen m_pen;
    CanvasBrush m_brush;
    int m_alpha = 255;
    int m_tint = TXBitmap::kDefaultXColor;
    Uniform m_uniform; // while the background and the shapes below the pictures are drawn
    Stage m_stage = Stage::PlainGround;
    std::vector<GroundFill> m_ground; // while the stage is PlainGround and after
    std::vector<QRect> m_over;        // drawn over the ground, while m_overKnown
    bool m_overKnown = true;
};

} // namespace

QColor PageColor(const PageDocument &Page, int Color)
{
    if (Color == kPageTextColor)
        Color = Page.ColorTXT;
    else if (Color == kPageLinkColor)
        Color = Page.LinkColor;
    if ((quint32(Color) >> 24) == (quint32(kPaletteIndexColor) >> 24)) {
        const int n = Color & 0xFFFF;
        return QColor(kDefaultPalette[n < 20 ? n : 0]);
    }
    return ColorFromBGR(Color);
}

QImage CopyUnder(const QImage &Buffer, const QRect &Rect)
{
    const QRect kept(Rect.topLeft(), QPoint(qMin(Rect.right(), Buffer.width() - 1),
                                            qMin(Rect.bottom(), Buffer.height() - 1)));
    return kept.isValid() ? Buffer.copy(kept) : QImage();
}

void DrawPage(PageDocument &Page, QImage &Buffer, const RenderRequest &Request)
{
    Renderer(Page, Buffer, Request).run();
}
