#pragma once

#include <QImage>
#include <QList>
#include <QRgb>
#include <memory>
#include <vector>

// The blending bitmap: a 24-bit picture (or a part of a 32-bit image, blended in place) that blends
// other pictures and shapes onto itself with an opacity (XAlpha) and a transition mode that weights
// it by the source's brightness, and draws anti-aliased ellipses and rounded rectangles from
// 4x4-supersampled 1-bit masks. Pages draw their shapes and faded pictures with it straight into
// their 32-bit back buffer, the colour button its tinted picture, the techno show its cross-fades. All
// blending is integer arithmetic on scan lines; a pixel outside the bitmap is never touched and a source
// pixel outside the source never read.

// How a source is blended; callers may pass stored numbers above 9, which act as tmNormal.
enum TTransitionMode : quint8 {
    tmNormal,
    tmWhite,
    tmBlack,
    tmWhite2,
    tmBlack2,
    tmWhite3,
    tmBlack3,
    tmColor,
    tmColor2,
    tmNegativ,
};

// The canvas pen and brush. Colours are of the platform order 0x00BBGGRR.
struct CanvasPen
{
    int Color = 0;
    int Width = 1;
    bool Clear = false; // a clear pen draws nothing and counts as width 0
};

struct CanvasBrush
{
    int Color = 0xFFFFFF;
    bool Clear = false;
};

class TXBitmap
{
public:
    TXBitmap() = default;
    TXBitmap(int Width, int Height);
    // A copy of the picture in 24 bits.
    explicit TXBitmap(const QImage &Picture);
    // A bitmap over Area of a 32-bit (or 24-bit) image: it blends in the image's own pixels in place,
    // so nothing is copied or converted, with the same results as a 24-bit bitmap. The image must
    // outlive the bitmap and be neither copied nor resized meanwhile. An image of another format, or
    // an area beside it, gives an empty bitmap; a resized one gets pixels of its own.
    TXBitmap(QImage &Target, const QRect &Area);

    // New bitmaps are black; a resized bitmap keeps the part of its picture that still fits.
    void SetSize(int Width, int Height);
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    bool Empty() const { return m_image.isNull(); }
    // Format_RGB888, or the target's format for a bitmap over an image (null while empty): paint on it
    // with QPainter between the blending calls.
    QImage &Image() { return m_image; }
    const QImage &Image() const { return m_image; }

    int XAlpha() const { return m_alpha; }
    // Clamped to 0..255.
    void SetXAlpha(int Value);
    // The tint colour (0x00BBGGRR); it has no reader.
    void SetXColor(int Value);

    CanvasPen Pen;
    CanvasBrush Brush;

    // Every pixel one colour: IsRGB reads the value as 0xRRGGBB, otherwise as 0x00BBGGRR.
    void FillColor(int Color, bool IsRGB);
    // Blends the source with its top-left at (X, Y).
    void BlendDraw(int X, int Y, TTransitionMode Mode, const QImage &Source);
    void BlendDraw(int X, int Y, TTransitionMode Mode, const TXBitmap &Source)
    {
        BlendDraw(X, Y, Mode, Source.Image());
    }
    // BlendDraw through a rounded-rectangle mask over (X, Y)..(Right, Bottom); a radius of 0 or less
    // blends without a mask.
    void BlendDrawRounded(int X, int Y, int Right, int Bottom, int RadiusX, int RadiusY, TTransitionMode Mode,
                          const QImage &Source);
    // The rectangle (right and bottom exclusive) in the brush colour at opacity XAlpha; below full
    // opacity the brush colour becomes the tint colour.
    void FillRectAlpha(int Left, int Top, int Right, int Bottom);
    // Tints a rounded rectangle toward the brush colour (which becomes the tint colour), by mode.
    void TintRoundRect(int Left, int Top, int Right, int Bottom, int RadiusX, int RadiusY,
                       TTransitionMode Mode);
    // Anti-aliased shapes with the pen and brush; nothing without a pen or a solid brush.
    void RoundRectAA(int Left, int Top, int Right, int Bottom, int RadiusX, int RadiusY);
    void EllipseAA(int Left, int Top, int Right, int Bottom);

    // --- the ordinary canvas (aliased; right and bottom exclusive as on the platform: without a pen a
    // shape fills one pixel less to the right and bottom) ------------------------------------------
    void FillRect(int Left, int Top, int Right, int Bottom);
    void Rectangle(int Left, int Top, int Right, int Bottom);
    void Ellipse(int Left, int Top, int Right, int Bottom);
    // EllipseWidth, EllipseHeight: the size of the corner ellipse.
    void RoundRect(int Left, int Top, int Right, int Bottom, int EllipseWidth, int EllipseHeight);
    // Copies the picture with its top-left at (X, Y).
    void Draw(int X, int Y, const QImage &Picture);

    static constexpr int kDefaultXColor = 0x0000FF; // red

    // Shapes are drawn through 4x masks in 32-bit coordinates: a shape with a coordinate or pen width
    // beyond this (markup decides them) is not drawn.
    static constexpr int kMaxCoordinate = 1 << 26;

private:
    bool HasPen() const { return !Pen.Clear && Pen.Width > 0; }

    QImage m_image;
    int m_alpha = 255;
    quint8 m_color[3] = {255, 0, 0}; // red, green, blue
};

// TXBitmap's FillRect and Rectangle on an image of any format, for canvases that need no blending
// (a page's 32-bit back buffer): the same pixels as on the bitmap.
void CanvasFillRect(QImage &Image, const CanvasBrush &Brush, int Left, int Top, int Right, int Bottom);
void CanvasRectangle(QImage &Image, const CanvasPen &Pen, const CanvasBrush &Brush, int Left, int Top,
                     int Right, int Bottom);

// An owning list of blending bitmaps.
class TXBitmapList
{
public:
    // Takes the bitmap; answers its index.
    int Add(std::unique_ptr<TXBitmap> Bitmap);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TXBitmap &operator[](int i) { return *m_items[size_t(i)]; }
    const TXBitmap &operator[](int i) const { return *m_items[size_t(i)]; }

private:
    std::vector<std::unique_ptr<TXBitmap>> m_items;
};

// The number of set bits.
int CountBits(quint32 Value);
// The colour table of the 1-bit masks: black, then white.
QList<QRgb> MakeMaskPalette();
