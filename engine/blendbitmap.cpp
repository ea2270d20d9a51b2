#include "engine/blendbitmap.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <bit>
#include <functional>
#include <memory>

// Channel arithmetic: products are divided by shifting, which rounds toward minus infinity as the
// stored pictures were computed; results go into the byte modulo 256.

namespace {

constexpr QImage::Format kFormat = QImage::Format_RGB888; // bytes red, green, blue

QImage to24Bits(const QImage &Picture)
{
    return Picture.format() == kFormat ? Picture : Picture.convertToFormat(kFormat);
}

// Where the red, green and blue bytes of a pixel lie. The bitmap's own pictures are 24-bit; a bitmap
// over a 32-bit image blends its pixels in place and leaves their fourth byte (opaque) as it is.
template<int PixelBytes, int RedAt, int GreenAt, int BlueAt> struct Layout
{
    static constexpr int Bytes = PixelBytes;
    static constexpr int At[3] = {RedAt, GreenAt, BlueAt};
};
using Layout888 = Layout<3, 0, 1, 2>;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
using Layout32 = Layout<4, 2, 1, 0>;
#else
using Layout32 = Layout<4, 1, 2, 3>;
#endif

bool isLayout32(const QImage &Image)
{
    return Image.format() == QImage::Format_RGB32;
}

// Runs Body with the layout of the image's pixels (24- or 32-bit).
template<typename Body> void withLayout(const QImage &Image, Body body)
{
    if (isLayout32(Image))
        body(Layout32{});
    else
        body(Layout888{});
}

// Red, green and blue of the pixel at P.
template<typename L> void channelsAt(const quint8 *P, quint8 *Rgb)
{
    Rgb[0] = P[L::At[0]];
    Rgb[1] = P[L::At[1]];
    Rgb[2] = P[L::At[2]];
}

// Runs Body with the layouts of a source and a destination.
template<typename Body> void withLayouts(const QImage &Source, const QImage &Destination, Body body)
{
    withLayout(Source,
               [&]<typename S>(S) { withLayout(Destination, [&]<typename D>(D) { body(S{}, D{}); }); });
}

// A source in a layout the blending reads: 32-bit pictures are read where they are, others in 24 bits.
QImage readableSource(const QImage &Source)
{
    return isLayout32(Source) ? Source : to24Bits(Source);
}

// Pixels [Left, Right) of a row in one colour (red, green, blue).
template<typename L> void fillPixels(quint8 *Row, qint64 Left, qint64 Right, const quint8 *Colour)
{
    if constexpr (L::Bytes == 4) {
        const quint32 pixel = qRgb(Colour[0], Colour[1], Colour[2]);
        quint32 *d = reinterpret_cast<quint32 *>(Row) + Left;
        quint32 *const end = reinterpret_cast<quint32 *>(Row) + Right;
        // In blocks of eight, which the compiler writes as whole vectors; a plain loop went pixel by pixel.
        for (; end - d >= 8; d += 8)
            for (int k = 0; k < 8; ++k)
                d[k] = pixel;
        for (; d < end; ++d)
            *d = pixel;
    } else {
        for (quint8 *d = Row + 3 * Left; d < Row + 3 * Right; d += 3) {
            d[0] = Colour[0];
            d[1] = Colour[1];
            d[2] = Colour[2];
        }
    }
}

// Red, green and blue of a colour of the platform order 0x00BBGGRR.
void channelsOf(int Color, quint8 *Rgb)
{
    Rgb[0] = quint8(Color & 0xFF);
    Rgb[1] = quint8((Color >> 8) & 0xFF);
    Rgb[2] = quint8((Color >> 16) & 0xFF);
}

QColor colorOf(int Color)
{
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

int brightness(const quint8 *Rgb)
{
    return (Rgb[0] + Rgb[1] + Rgb[2]) / 3;
}

// Half a radius rounded up; a radius is first limited to the side it rounds.
int ceilHalf(int Value, qint64 Side)
{
    const int value = int(std::clamp<qint64>(Value, 0, std::max<qint64>(Side, 0)));
    return value / 2 + (value & 1);
}

// Markup decides coordinates and pen widths; beyond this the 4x mask coordinates would not fit.
bool inRange(std::initializer_list<qint64> Values)
{
    for (qint64 v : Values)
        if (v < -TXBitmap::kMaxCoordinate || v > TXBitmap::kMaxCoordinate)
            return false;
    return true;
}

// The platform's shapes on a QPainter: right and bottom exclusive; a pen's centre line runs along
// the outermost pixels, and without a pen the fill ends one pixel earlier to the right and bottom.
enum class Shape { Rectangle, Ellipse, RoundRect };

void drawShape(QPainter &P, Shape Kind, qreal Left, qreal Top, qreal Right, qreal Bottom, const QPen &Pen,
               const QBrush &Brush, qreal CornerWidth = 0, qreal CornerHeight = 0)
{
    const QRectF rect(Left, Top, Right - Left - 1, Bottom - Top - 1);
    if (rect.width() < 0 || rect.height() < 0)
        return;
    P.setRenderHint(QPainter::Antialiasing, false);
    P.setPen(Pen);
    P.setBrush(Brush);
    switch (Kind) {
    case Shape::Rectangle:
        P.drawRect(rect);
        break;
    case Shape::Ellipse:
        P.drawEllipse(rect);
        break;
    case Shape::RoundRect:
        P.drawRoundedRect(rect, CornerWidth / 2, CornerHeight / 2);
        break;
    }
}

// A 1-bit mask at four times the resolution over a window of a shape's pixels: each pixel owns a
// 4x4 block of bits, in a byte the high nibble is the left pixel of a pair and the low nibble the
// right one. Only the window is allocated, so a shape far larger than the bitmap costs no more than
// the part that shows; the window starts on an even pixel so that pairs share bytes as in a mask of
// the whole shape.
class CoverageMask
{
public:
    // The window: shape pixels [X0, X0 + Width) x [Y0, Y0 + Height).
    CoverageMask(int X0, int Y0, int Width, int Height) : m_x0(X0 & ~1), m_y0(Y0)
    {
        const int width = Width + (X0 - m_x0);
        m_bits = QImage(4 * width, 4 * Height, QImage::Format_Mono);
        m_bits.setColorTable(MakeMaskPalette());
        m_bits.fill(0);
    }

    bool IsNull() const { return m_bits.isNull(); }

    // Draw in bit coordinates of the whole shape's mask.
    void Paint(const std::function<void(QPainter &)> &Draw)
    {
        QPainter p(&m_bits);
        p.translate(-4 * m_x0, -4 * m_y0);
        Draw(p);
    }

    // The four bytes of a pixel's block, first row in the highest byte, and its nibble mask.
    quint32 Block(int X, int Y, quint32 *NibbleMask) const
    {
        const int x = X - m_x0;
        const int row = 4 * (Y - m_y0);
        const int byte = x >> 1;
        *NibbleMask = (x & 1) ? 0x0F0F0F0Fu : 0xF0F0F0F0u;
        return quint32(m_bits.constScanLine(row)[byte]) << 24 |
               quint32(m_bits.constScanLine(row + 1)[byte]) << 16 |
               quint32(m_bits.constScanLine(row + 2)[byte]) << 8 |
               quint32(m_bits.constScanLine(row + 3)[byte]);
    }

    // 0..16; a pair whose first and last rows are fully set counts as full without counting.
    static int Coverage(quint32 Block, quint32 NibbleMask)
    {
        if ((Block & 0xFF0000FFu) == 0xFF0000FFu)
            return 16;
        return CountBits(Block & NibbleMask);
    }

    // A pair whose first and last rows are both clear.
    static bool Blank(quint32 Block) { return (Block & 0xFF0000FFu) == 0; }

private:
    int m_x0;
    int m_y0;
    QImage m_bits;
};

// The anti-aliased shapes a mask is drawn with; each is described by four numbers (see maskDrawing).
enum class MaskShape : quint8 {
    Ellipse,       // mask width, mask height, pen width: filled (pen 0) or outlined
    RoundRect,     // mask width, mask height, corner width, corner height: filled, no pen
    TintRoundRect, // as RoundRect, drawn with the mask's default one-bit black pen
};

struct MaskKey
{
    MaskShape Shape;
    qint64 A, B, C, D;
    int X0, Y0, Width, Height; // the window, in shape pixels

    bool operator==(const MaskKey &) const = default;
};

std::function<void(QPainter &)> maskDrawing(const MaskKey &Key)
{
    return [Key](QPainter &p) {
        switch (Key.Shape) {
        case MaskShape::Ellipse:
            if (Key.C <= 0) {
                drawShape(p, Shape::Ellipse, 0, 0, Key.A + 1, Key.B + 1, Qt::NoPen, Qt::white);
            } else {
                // A pen four times the width, so that the outline fills the mask's edge.
                const qint64 w = Key.C;
                drawShape(p, Shape::Ellipse, 2 * w, 2 * w, Key.A - 2 * w + 1, Key.B - 2 * w + 1,
                          QPen(Qt::white, 4 * w), Qt::NoBrush);
            }
            break;
        case MaskShape::RoundRect:
            drawShape(p, Shape::RoundRect, 0, 0, Key.A, Key.B, Qt::NoPen, Qt::white, Key.C, Key.D);
            break;
        case MaskShape::TintRoundRect:
            drawShape(p, Shape::RoundRect, 0, 0, Key.A, Key.B, QPen(Qt::black, 1), Qt::white, Key.C, Key.D);
            break;
        }
    };
}

// A mask read out per pixel: the coverage 0..16 and whether the pixel's pair is blank. For laying a
// shape, each row is also cut into stretches to fill, to leave and to blend, so that the wide full
// and empty parts of a shape cost no look at every pixel.
class Coverage
{
public:
    static constexpr quint8 kBlank = 0x80;

    enum class Lay : quint8 { Fill, Leave, Blend };
    struct Stretch
    {
        int Start; // from the window's left edge
        int End;   // exclusive
        Lay How;
    };

    Coverage(const MaskKey &Key) : m_x0(Key.X0), m_y0(Key.Y0), m_width(Key.Width)
    {
        CoverageMask mask(Key.X0, Key.Y0, Key.Width, Key.Height);
        if (mask.IsNull())
            return;
        mask.Paint(maskDrawing(Key));
        m_codes.resize(size_t(Key.Width) * size_t(Key.Height));
        m_rowStretches.reserve(size_t(Key.Height) + 1);
        quint8 *code = m_codes.data();
        for (int y = Key.Y0; y < Key.Y0 + Key.Height; ++y) {
            m_rowStretches.push_back(m_stretches.size());
            for (int x = Key.X0; x < Key.X0 + Key.Width; ++x) {
                quint32 nibbles;
                const quint32 block = mask.Block(x, y, &nibbles);
                *code = quint8(CoverageMask::Coverage(block, nibbles) |
                               (CoverageMask::Blank(block) ? kBlank : 0));
                const Lay how = layOf(*code++);
                const int at = x - Key.X0;
                if (at > 0 && m_stretches.back().How == how)
                    m_stretches.back().End = at + 1;
                else
                    m_stretches.push_back({at, at + 1, how});
            }
        }
        m_rowStretches.push_back(m_stretches.size());
    }

    bool IsNull() const { return m_codes.empty(); }
    size_t Bytes() const { return m_codes.size() + m_stretches.size() * sizeof(Stretch); }
    // The codes of a row of shape pixels, from the window's left edge.
    const quint8 *Row(int Y) const { return m_codes.data() + size_t(Y - m_y0) * size_t(m_width); }
    // The stretches of a row of shape pixels.
    const Stretch *StretchesBegin(int Y) const
    {
        return m_stretches.data() + m_rowStretches[size_t(Y - m_y0)];
    }
    const Stretch *StretchesEnd(int Y) const
    {
        return m_stretches.data() + m_rowStretches[size_t(Y - m_y0) + 1];
    }
    int X0() const { return m_x0; }

    static int Of(quint8 Code) { return Code & 0x1F; }
    static bool Blank(quint8 Code) { return Code & kBlank; }

private:
    // Full coverage writes the colour; a blank pair, or none, leaves the pixel.
    static Lay layOf(quint8 Code)
    {
        const int v = Of(Code);
        return v == 16 ? Lay::Fill : (v == 0 || Blank(Code)) ? Lay::Leave : Lay::Blend;
    }

    int m_x0;
    int m_y0;
    int m_width;
    std::vector<quint8> m_codes;
    std::vector<Stretch> m_stretches;
    std::vector<size_t> m_rowStretches; // each row's first stretch, and the end
};

// Pages and buttons are drawn again and again with the same shapes, and drawing a mask through the
// painter costs far more than blending it: the masks read out are kept, the most recent first.
std::shared_ptr<const Coverage> coverageOf(const MaskKey &Key)
{
    struct Kept
    {
        MaskKey Key;
        std::shared_ptr<const Coverage> Mask;
    };
    constexpr size_t kMaxBytes = size_t(8) << 20;
    constexpr size_t kMaxMasks = 64;
    thread_local std::vector<Kept> kept;
    thread_local size_t keptBytes = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].Key == Key) {
            std::rotate(kept.begin(), kept.begin() + qsizetype(i), kept.begin() + qsizetype(i) + 1);
            return kept.front().Mask;
        }
    auto mask = std::make_shared<const Coverage>(Key);
    if (mask->IsNull() || mask->Bytes() > kMaxBytes)
        return mask;
    while (!kept.empty() && (kept.size() >= kMaxMasks || keptBytes + mask->Bytes() > kMaxBytes)) {
        keptBytes -= kept.back().Mask->Bytes();
        kept.pop_back();
    }
    kept.insert(kept.begin(), {Key, mask});
    keptBytes += mask->Bytes();
    return mask;
}

// Lays a region of a shape's mask onto the image: shape pixel (0, 0) falls on (OriginX, OriginY),
// and only shape pixels of [RegionLeft, RegionRight) x [RegionTop, RegionBottom) are used. Full
// coverage writes the colour, a blank pair leaves the pixel, anything else blends by coverage. The
// key's window is set here, to the part that lands on the image.
void layShape(QImage &Image, int OriginX, int OriginY, int RegionLeft, int RegionTop, int RegionRight,
              int RegionBottom, MaskKey Key, const quint8 *Colour)
{
    const qint64 left = std::max<qint64>(qint64(OriginX) + RegionLeft, 0);
    const qint64 top = std::max<qint64>(qint64(OriginY) + RegionTop, 0);
    const qint64 right = std::min<qint64>(qint64(OriginX) + RegionRight, Image.width());
    const qint64 bottom = std::min<qint64>(qint64(OriginY) + RegionBottom, Image.height());
    if (left >= right || top >= bottom)
        return;
    Key.X0 = int(left - OriginX);
    Key.Y0 = int(top - OriginY);
    Key.Width = int(right - left);
    Key.Height = int(bottom - top);
    const std::shared_ptr<const Coverage> mask = coverageOf(Key);
    if (mask->IsNull())
        return;
    withLayout(Image, [&]<typename L>(L) {
        quint8 *const bits = Image.bits();
        const qsizetype stride = Image.bytesPerLine();
        for (int y = int(top); y < bottom; ++y) {
            quint8 *line = bits + y * stride;
            const quint8 *codes = mask->Row(y - OriginY);
            for (auto *s = mask->StretchesBegin(y - OriginY); s != mask->StretchesEnd(y - OriginY); ++s) {
                if (s->How == Coverage::Lay::Fill) {
                    fillPixels<L>(line, left + s->Start, left + s->End, Colour);
                } else if (s->How == Coverage::Lay::Blend) {
                    for (int i = s->Start; i < s->End; ++i) {
                        const int v = Coverage::Of(codes[i]);
                        auto toward = [v](int d, int c) { return d + ((v * (c - d)) >> 4); };
                        if constexpr (L::Bytes == 4) {
                            // One load and one store per pixel; the result lies between the two colours.
                            QRgb &d = reinterpret_cast<QRgb *>(line)[left + i];
                            d = qRgb(toward(qRed(d), Colour[0]), toward(qGreen(d), Colour[1]),
                                     toward(qBlue(d), Colour[2]));
                        } else {
                            quint8 *d = line + L::Bytes * (left + i);
                            for (int c = 0; c < 3; ++c)
                                d[L::At[c]] = quint8(toward(d[L::At[c]], Colour[c]));
                        }
                    }
                }
            }
        }
    });
}

// The row of a transition table: how the weight comes from the source's brightness, and which way
// the destination moves.
enum class Weight { Alpha, Bright, Dark };
enum class Toward { Source, White, Black, Tint };

Weight blendWeight(int Mode)
{
    switch (Mode) {
    case tmWhite:
    case tmWhite2:
    case tmBlack3:
    case tmColor2:
        return Weight::Bright;
    case tmBlack:
    case tmBlack2:
    case tmWhite3:
    case tmColor:
        return Weight::Dark;
    default:
        return Weight::Alpha;
    }
}

Toward blendToward(int Mode)
{
    switch (Mode) {
    case tmWhite2:
    case tmWhite3:
        return Toward::White;
    case tmBlack2:
    case tmBlack3:
        return Toward::Black;
    case tmColor:
    case tmColor2:
        return Toward::Tint;
    default:
        return Toward::Source;
    }
}

quint8 moveChannel(Toward Direction, int D, int S, int C, int A)
{
    switch (Direction) {
    case Toward::White:
        return quint8(D + (((255 - D) * A) >> 8));
    case Toward::Black:
        return quint8(D - ((D * A) >> 8));
    case Toward::Tint:
        return quint8(D + (((C - D) * A) >> 8));
    case Toward::Source:
        break;
    }
    return quint8(D + (((S - D) * A) >> 8));
}

} // namespace

int CountBits(quint32 Value)
{
    return std::popcount(Value);
}

QList<QRgb> MakeMaskPalette()
{
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

// --- TXBitmap ------------------------------------------------------------------------------------

TXBitmap::TXBitmap(int Width, int Height)
{
    SetSize(Width, Height);
}

TXBitmap::TXBitmap(const QImage &Picture) : m_image(to24Bits(Picture)) {}

TXBitmap::TXBitmap(QImage &Target, const QRect &Area)
{
    const QRect area = Area.intersected(Target.rect());
    if (area.isEmpty() || (Target.format() != QImage::Format_RGB32 && Target.format() != kFormat))
        return;
    const int bytes = Target.depth() / 8;
    m_image = QImage(Target.scanLine(area.top()) + qsizetype(bytes) * area.left(), area.width(),
                     area.height(), Target.bytesPerLine(), Target.format());
}

void TXBitmap::SetSize(int Width, int Height)
{
    if (Width <= 0 || Height <= 0) {
        m_image = QImage();
        return;
    }
    if (Width == this->Width() && Height == this->Height())
        return;
    QImage sized(Width, Height, kFormat);
    sized.fill(Qt::black);
    if (!m_image.isNull() && !sized.isNull()) {
        QPainter p(&sized);
        p.drawImage(0, 0, m_image);
    }
    m_image = sized;
}

void TXBitmap::SetXAlpha(int Value)
{
    m_alpha = std::clamp(Value, 0, 255);
}

void TXBitmap::SetXColor(int Value)
{
    channelsOf(Value, m_color);
}

void TXBitmap::FillColor(int Color, bool IsRGB)
{
    if (m_image.isNull())
        return;
    const int bgr = IsRGB ? ((Color & 0xFF) << 16 | (Color & 0xFF00) | ((Color >> 16) & 0xFF)) : Color;
    m_image.fill(colorOf(bgr));
}

void TXBitmap::BlendDraw(int X, int Y, TTransitionMode Mode, const QImage &Source)
{
    if (m_image.isNull() || Source.isNull())
        return;
    const QImage source = readableSource(Source);
    const int A = m_alpha;
    if (Mode == tmNormal && A == 255) {
        Draw(X, Y, source);
        return;
    }
    if (Mode == tmNormal && A == 0)
        return;
    // Every source column whose destination lies inside is blended; limiting the columns to the
    // narrower of the two widths would leave the right part of a wide source at a negative X undrawn.
    const int firstColumn = int(std::clamp<qint64>(-qint64(X), 0, source.width()));
    const int endColumn = int(std::clamp<qint64>(qint64(m_image.width()) - X, 0, source.width()));
    const int firstRow = int(std::clamp<qint64>(-qint64(Y), 0, source.height()));
    const int endRow = int(std::clamp<qint64>(qint64(m_image.height()) - Y, 0, source.height()));
    const Weight weight = blendWeight(Mode);
    const Toward toward = blendToward(Mode);
    withLayouts(source, m_image, [&]<typename S, typename D>(S, D) {
        for (int j = firstRow; j < endRow; ++j) {
            const quint8 *s = source.constScanLine(j);
            quint8 *d = m_image.scanLine(Y + j);
            for (int i = firstColumn; i < endColumn; ++i) {
                quint8 sp[3];
                channelsAt<S>(s + S::Bytes * i, sp);
                quint8 *dp = d + D::Bytes * (X + i);
                if (Mode == tmNegativ) {
                    for (int c = 0; c < 3; ++c) {
                        const int a = ((255 - sp[c]) * A) >> 8;
                        quint8 &dc = dp[D::At[c]];
                        dc = quint8(dc + (((255 - 2 * dc) * a) >> 8));
                    }
                    continue;
                }
                const int L = brightness(sp);
                const int a = weight == Weight::Bright ? (L * A) >> 8
                              : weight == Weight::Dark ? ((255 - L) * A) >> 8
                                                       : A;
                for (int c = 0; c < 3; ++c)
                    dp[D::At[c]] = moveChannel(toward, dp[D::At[c]], sp[c], m_color[c], a);
            }
        }
    });
}

void TXBitmap::BlendDrawRounded(int X, int Y, int Right, int Bottom, int RadiusX, int RadiusY,
                                TTransitionMode Mode, const QImage &Source)
{
    if (RadiusX <= 0 || RadiusY <= 0) {
        BlendDraw(X, Y, Mode, Source);
        return;
    }
    if (m_image.isNull() || Source.isNull())
        return;
    const qint64 width = qint64(Right) - X;
    const qint64 height = qint64(Bottom) - Y;
    if (width <= 0 || height <= 0 || !inRange({X, Y, Right, Bottom}))
        return;
    const QImage source = readableSource(Source);
    // The mask's rectangle may be larger than the source: only pixels the source has are read.
    const int columns = int(std::min<qint64>(width, source.width()));
    const int rows = int(std::min<qint64>(height, source.height()));
    const int firstColumn = int(std::clamp<qint64>(-qint64(X), 0, columns));
    const int endColumn = int(std::clamp<qint64>(qint64(m_image.width()) - X, 0, columns));
    const int firstRow = int(std::clamp<qint64>(-qint64(Y), 0, rows));
    const int endRow = int(std::clamp<qint64>(qint64(m_image.height()) - Y, 0, rows));
    if (firstColumn >= endColumn || firstRow >= endRow)
        return;
    const int e = ceilHalf(RadiusX, width);
    const int f = ceilHalf(RadiusY, height);
    const std::shared_ptr<const Coverage> mask =
        coverageOf({MaskShape::RoundRect, 4 * width + 1, 4 * height + 1, 4 * e, 4 * f, firstColumn, firstRow,
                    endColumn - firstColumn, endRow - firstRow});
    if (mask->IsNull())
        return;
    const Weight weight = blendWeight(Mode);
    // Here every mode outside the table, tmNegativ too, blends as tmNormal.
    const Toward toward = Mode <= tmColor2 ? blendToward(Mode) : Toward::Source;
    const int A = m_alpha;
    withLayouts(source, m_image, [&]<typename S, typename D>(S, D) {
        for (int j = firstRow; j < endRow; ++j) {
            const quint8 *s = source.constScanLine(j);
            quint8 *d = m_image.scanLine(Y + j);
            const quint8 *code = mask->Row(j);
            for (int i = firstColumn; i < endColumn; ++i) {
                const int v = Coverage::Of(code[i - firstColumn]);
                quint8 sp[3];
                channelsAt<S>(s + S::Bytes * i, sp);
                quint8 *dp = d + D::Bytes * (X + i);
                const int L = brightness(sp);
                int a = weight == Weight::Bright ? (L * v) >> 4
                        : weight == Weight::Dark ? ((255 - L) * v) >> 4
                                                 : 16 * v;
                if (a > 0)
                    a = (a * A) >> 8;
                for (int c = 0; c < 3; ++c)
                    dp[D::At[c]] = moveChannel(toward, dp[D::At[c]], sp[c], m_color[c], a);
            }
        }
    });
}

void TXBitmap::FillRectAlpha(int Left, int Top, int Right, int Bottom)
{
    if (m_alpha == 255) {
        FillRect(Left, Top, Right, Bottom);
        return;
    }
    if (m_alpha == 0)
        return;
    SetXColor(Brush.Color);
    const int left = std::max(Left, 0);
    const int right = std::min(Right, Width());
    const int top = std::max(Top, 0);
    const int bottom = std::min(Bottom, Height());
    withLayout(m_image, [&]<typename L>(L) {
        for (int y = top; y < bottom; ++y) {
            quint8 *line = m_image.scanLine(y);
            for (int x = left; x < right; ++x)
                for (int c = 0; c < 3; ++c) {
                    quint8 &d = line[L::Bytes * x + L::At[c]];
                    d = quint8(d + (((m_color[c] - d) * m_alpha) >> 8));
                }
        }
    });
}

void TXBitmap::TintRoundRect(int Left, int Top, int Right, int Bottom, int RadiusX, int RadiusY,
                             TTransitionMode Mode)
{
    SetXColor(Brush.Color);
    const qint64 width = qint64(Right) - Left;
    const qint64 height = qint64(Bottom) - Top;
    if (m_image.isNull() || width <= 0 || height <= 0 || !inRange({Left, Top, Right, Bottom}))
        return;
    const int left = int(std::max<qint64>(Left, 0));
    const int top = int(std::max<qint64>(Top, 0));
    const int right = int(std::min<qint64>(Right, Width()));
    const int bottom = int(std::min<qint64>(Bottom, Height()));
    if (left >= right || top >= bottom)
        return;
    const int e = ceilHalf(RadiusX, width);
    const int f = ceilHalf(RadiusY, height);
    // The mask's default pen leaves one black bit around the white shape.
    const std::shared_ptr<const Coverage> mask =
        coverageOf({MaskShape::TintRoundRect, 4 * width, 4 * height, 8 * e, 8 * f, left - Left, top - Top,
                    right - left, bottom - top});
    if (mask->IsNull())
        return;
    const int Lc = brightness(m_color);
    int weightOfFull; // the weight at coverage 16, scaled by 16
    switch (Mode) {
    case tmBlack:
    case tmBlack2:
    case tmWhite3:
        weightOfFull = 255 - Lc;
        break;
    case tmWhite:
    case tmWhite2:
    case tmBlack3:
    case tmColor2:
        weightOfFull = Lc;
        break;
    default: // tmNormal, tmColor and anything above tmColor2
        weightOfFull = 256;
        break;
    }
    withLayout(m_image, [&]<typename L>(L) {
        for (int y = top; y < bottom; ++y) {
            quint8 *line = m_image.scanLine(y);
            const quint8 *code = mask->Row(y - Top);
            for (int x = left; x < right; ++x) {
                const int v = Coverage::Of(code[x - left]);
                int a = weightOfFull == 256 ? 16 * v : (weightOfFull * v) >> 4;
                if (a > 0)
                    a = (a * m_alpha) >> 8;
                quint8 *d = line + L::Bytes * x;
                for (int ch = 0; ch < 3; ++ch) {
                    quint8 &dc = d[L::At[ch]];
                    const int dv = dc;
                    const int cv = m_color[ch];
                    switch (Mode) {
                    case tmWhite2:
                    case tmWhite3:
                        dc = quint8(dv + (((255 - dv) * a) >> 8));
                        break;
                    case tmBlack2:
                    case tmBlack3:
                        dc = quint8(dv - ((a * dv) >> 8));
                        break;
                    case tmColor:
                    case tmColor2:
                        // Additive and saturating: each pixel against its own value.
                        dc = quint8(dv + std::min((a * cv) >> 8, 255 - dv));
                        break;
                    default:
                        dc = quint8(dv + (((cv - dv) * a) >> 8));
                        break;
                    }
                }
            }
        }
    });
}

void TXBitmap::EllipseAA(int Left, int Top, int Right, int Bottom)
{
    const bool pen = HasPen();
    const bool brush = !Brush.Clear;
    if (m_image.isNull() || (!pen && !brush))
        return;
    const int w = pen ? Pen.Width : 0;
    if (!inRange({Left, Top, Right, Bottom, w}))
        return;
    const int h = w / 2;
    const qint64 width = qint64(Right) - Left + 2 * h;
    const qint64 height = qint64(Bottom) - Top + 2 * h;
    if (width <= 0 || height <= 0)
        return;
    if (pen && brush) {
        const CanvasPen kept = Pen;
        Pen.Clear = true;
        Ellipse(Left, Top, Right + 1, Bottom + 1);
        Pen = kept;
    }
    quint8 colour[3];
    channelsOf(pen ? Pen.Color : Brush.Color, colour);
    layShape(m_image, Left - h, Top - h, 0, 0, int(width), int(height),
             {MaskShape::Ellipse, 4 * width, 4 * height, w, 0, 0, 0, 0, 0}, colour);
}

void TXBitmap::RoundRectAA(int Left, int Top, int Right, int Bottom, int RadiusX, int RadiusY)
{
    const bool pen = HasPen();
    const bool brush = !Brush.Clear;
    if (m_image.isNull() || (!pen && !brush))
        return;
    const int w = pen ? Pen.Width : 0;
    if (!inRange({Left, Top, Right, Bottom, w}))
        return;
    const qint64 width = qint64(Right) - Left;
    const qint64 height = qint64(Bottom) - Top;
    const int h = w / 2;
    const int e = ceilHalf(RadiusX, width);
    const int f = ceilHalf(RadiusY, height);
    if (pen && brush) {
        const CanvasPen kept = Pen;
        Pen.Clear = true;
        RoundRect(Left, Top, Right + 1, Bottom + 1, 2 * e, 2 * f);
        Pen = kept;
    }
    quint8 colour[3];
    channelsOf(pen ? Pen.Color : Brush.Color, colour);

    // The corners: the quadrants of one ellipse of 2(h + e) by 2(h + f) pixels.
    const int qw = h + e;
    const int qh = h + f;
    if (qw > 0 && qh > 0) {
        const MaskKey draw{MaskShape::Ellipse, 8 * qw, 8 * qh, w, 0, 0, 0, 0, 0};
        const int lefts[2] = {Left - h, Right - e - qw};
        const int tops[2] = {Top - h, Bottom - f - qh};
        for (int qy = 0; qy < 2; ++qy)
            for (int qx = 0; qx < 2; ++qx)
                layShape(m_image, lefts[qx], tops[qy], qx * qw, qy * qh, (qx + 1) * qw, (qy + 1) * qh, draw,
                         colour);
    }

    // The straight parts.
    auto fill = [&](int l, int t, int r, int b) {
        const int left = std::max(l, 0);
        const int right = std::min(r, Width());
        const int top = std::max(t, 0);
        const int bottom = std::min(b, Height());
        if (left >= right)
            return;
        withLayout(m_image, [&]<typename L>(L) {
            for (int y = top; y < bottom; ++y)
                fillPixels<L>(m_image.scanLine(y), left, right, colour);
        });
    };
    if (pen) {
        const int k = w - h;
        fill(Left + e, Top - h, Right - e, Top + k);
        fill(Left + e, Bottom - k, Right - e, Bottom + h);
        fill(Left - h, Top + f, Left + k, Bottom - f);
        fill(Right - k, Top + f, Right + h, Bottom - f);
    } else {
        if (2 * e < width)
            fill(Left + e, Top, Right - e, Bottom);
        if (2 * f < height) {
            fill(Left, Top + f, Left + e, Bottom - f);
            fill(Right - e, Top + f, Right, Bottom - f);
        }
    }
}

// --- the ordinary canvas -------------------------------------------------------------------------

void TXBitmap::FillRect(int Left, int Top, int Right, int Bottom)
{
    CanvasFillRect(m_image, Brush, Left, Top, Right, Bottom);
}

namespace {

QPen penOf(const CanvasPen &Pen)
{
    if (Pen.Clear || Pen.Width <= 0)
        return Qt::NoPen;
    return QPen(colorOf(Pen.Color), Pen.Width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

QBrush brushOf(const CanvasBrush &Brush)
{
    return Brush.Clear ? QBrush(Qt::NoBrush) : QBrush(colorOf(Brush.Color));
}

} // namespace

void TXBitmap::Rectangle(int Left, int Top, int Right, int Bottom)
{
    CanvasRectangle(m_image, Pen, Brush, Left, Top, Right, Bottom);
}

void CanvasFillRect(QImage &Image, const CanvasBrush &Brush, int Left, int Top, int Right, int Bottom)
{
    if (Image.isNull() || Brush.Clear)
        return;
    const int left = std::max(Left, 0);
    const int right = std::min(Right, Image.width());
    const int top = std::max(Top, 0);
    const int bottom = std::min(Bottom, Image.height());
    if (left >= right || top >= bottom)
        return;
    if (Image.format() == QImage::Format_RGB32 || Image.format() == kFormat) {
        // Every page fills its boxes on every show, and starting a painter for each cost more than the
        // fill: the rectangle is filled as an image over its own pixels.
        QImage(Image.scanLine(top) + qsizetype(Image.depth() / 8) * left, right - left, bottom - top,
               Image.bytesPerLine(), Image.format())
            .fill(colorOf(Brush.Color));
        return;
    }
    QPainter p(&Image);
    p.fillRect(QRect(left, top, right - left, bottom - top), colorOf(Brush.Color));
}

void CanvasRectangle(QImage &Image, const CanvasPen &Pen, const CanvasBrush &Brush, int Left, int Top,
                     int Right, int Bottom)
{
    if (Image.isNull() || !inRange({Left, Top, Right, Bottom, Pen.Width}))
        return;
    if (penOf(Pen) == QPen(Qt::NoPen)) {
        // Without a pen the platform fills one pixel less to the right and bottom.
        CanvasFillRect(Image, Brush, Left, Top, Right - 1, Bottom - 1);
        return;
    }
    QPainter p(&Image);
    drawShape(p, Shape::Rectangle, Left, Top, Right, Bottom, penOf(Pen), brushOf(Brush));
}

namespace {

// The rows of pixels an aliased shape without a pen fills on an image of a size, as spans.
struct FilledSpan
{
    int Y;
    int Left;
    int Right; // exclusive
};

struct FillKey
{
    Shape Kind;
    QSize Image;
    int Left, Top, Right, Bottom, CornerWidth, CornerHeight;

    bool operator==(const FillKey &) const = default;
};

// The anti-aliased shapes fill their inside with these, on every show of a page again, and the
// painter spreads a large fill over other threads and waits for them: the spans of recent fills are
// kept. They are found on a 1-bit image of the same size at the same place, so they are the very
// pixels the painter fills.
std::shared_ptr<const std::vector<FilledSpan>> filledSpans(const FillKey &Key)
{
    struct Kept
    {
        FillKey Key;
        std::shared_ptr<const std::vector<FilledSpan>> Spans;
    };
    constexpr size_t kMaxFills = 64;
    thread_local std::vector<Kept> kept;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].Key == Key) {
            std::rotate(kept.begin(), kept.begin() + qsizetype(i), kept.begin() + qsizetype(i) + 1);
            return kept.front().Spans;
        }
    QImage mask(Key.Image, QImage::Format_Mono);
    auto spans = std::make_shared<std::vector<FilledSpan>>();
    if (mask.isNull())
        return spans;
    mask.setColorTable(MakeMaskPalette());
    mask.fill(0);
    {
        QPainter p(&mask);
        drawShape(p, Key.Kind, Key.Left, Key.Top, Key.Right, Key.Bottom, Qt::NoPen, Qt::white,
                  Key.CornerWidth, Key.CornerHeight);
    }
    for (int y = 0; y < mask.height(); ++y) {
        const uchar *bits = mask.constScanLine(y);
        auto set = [bits](int x) { return (bits[x >> 3] >> (7 - (x & 7))) & 1; };
        for (int x = 0; x < mask.width();) {
            if (!set(x)) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < mask.width() && set(x))
                ++x;
            spans->push_back({y, left, x});
        }
    }
    if (kept.size() >= kMaxFills)
        kept.pop_back();
    kept.insert(kept.begin(), {Key, spans});
    return spans;
}

void fillSpans(QImage &Image, const std::vector<FilledSpan> &Spans, int Color)
{
    quint8 colour[3];
    channelsOf(Color, colour);
    withLayout(Image, [&]<typename L>(L) {
        // Spans are many and short: the rows are found from the bits, not asked of the image each.
        quint8 *const bits = Image.bits();
        const qsizetype stride = Image.bytesPerLine();
        for (const FilledSpan &span : Spans)
            fillPixels<L>(bits + span.Y * stride, span.Left, span.Right, colour);
    });
}

} // namespace

// Without a pen the shapes fill through kept spans (filledSpans); with one the painter draws them.
void TXBitmap::Ellipse(int Left, int Top, int Right, int Bottom)
{
    if (m_image.isNull() || !inRange({Left, Top, Right, Bottom, Pen.Width}))
        return;
    if (penOf(Pen) == QPen(Qt::NoPen) && !Brush.Clear) {
        fillSpans(m_image, *filledSpans({Shape::Ellipse, m_image.size(), Left, Top, Right, Bottom, 0, 0}),
                  Brush.Color);
        return;
    }
    QPainter p(&m_image);
    drawShape(p, Shape::Ellipse, Left, Top, Right, Bottom, penOf(Pen), brushOf(Brush));
}

void TXBitmap::RoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight)
{
    if (m_image.isNull() || !inRange({Left, Top, Right, Bottom, Pen.Width, EllipseWidth, EllipseHeight}))
        return;
    if (penOf(Pen) == QPen(Qt::NoPen) && !Brush.Clear) {
        fillSpans(m_image,
                  *filledSpans({Shape::RoundRect, m_image.size(), Left, Top, Right, Bottom, EllipseWidth,
                                EllipseHeight}),
                  Brush.Color);
        return;
    }
    QPainter p(&m_image);
    drawShape(p, Shape::RoundRect, Left, Top, Right, Bottom, penOf(Pen), brushOf(Brush), EllipseWidth,
              EllipseHeight);
}

void TXBitmap::Draw(int X, int Y, const QImage &Picture)
{
    if (m_image.isNull() || Picture.isNull())
        return;
    QPainter p(&m_image);
    p.drawImage(X, Y, Picture);
}

// --- TXBitmapList --------------------------------------------------------------------------------

int TXBitmapList::Add(std::unique_ptr<TXBitmap> Bitmap)
{
    m_items.push_back(std::move(Bitmap));
    return Count() - 1;
}
