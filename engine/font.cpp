#include "engine/font.h"

#include "platform/clock.h"
#include "platform/fonts.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <cstdlib>
#include <deque>
#include <vector>

QColor ColorFromBGR(int Color)
{
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

int BGRFromColor(const QColor &Color)
{
    return Color.red() | (Color.green() << 8) | (Color.blue() << 16);
}

int FontHeightOf(int Size)
{
    static constexpr int kHtmlHeights[7] = {-11, -13, -16, -19, -24, -32, -48};
    if (Size <= 0)
        Size = 1;
    return Size <= 7 ? kHtmlHeights[Size - 1] : Size;
}

namespace {

// The parts of a font part that choose the font.
bool sameFont(const FontPart &A, const QString &Name, int Size, quint8 Style)
{
    return A.Size == Size && A.Style == Style && A.Name == Name;
}

constexpr size_t kMaxCachedFonts = 64;
constexpr qsizetype kMaxCachedWidths = 4096; // per font

} // namespace

namespace {

std::vector<void (*)()> &clearRoutines()
{
    static std::vector<void (*)()> routines;
    return routines;
}

} // namespace

void ClearWithApplication(void (*Clear)())
{
    clearRoutines().push_back(Clear);
    qAddPostRoutine(Clear);
}

void ClearKeptDrawing()
{
    for (void (*clear)() : clearRoutines())
        clear();
}

QFont FontOf(const FontPart &Font)
{
    // Pages set a handful of fonts again and again. A QFont keeps the font engine it found, so text
    // measured or drawn in a font made before skips the font database.
    struct Made
    {
        QString Name;
        int Size;
        quint8 Style;
        QFont Font;
    };
    thread_local std::vector<Made> fonts;
    static const bool registered = (ClearWithApplication([] { fonts.clear(); }), true);
    Q_UNUSED(registered);
    for (const Made &m : fonts)
        if (sameFont(Font, m.Name, m.Size, m.Style))
            return m.Font;
    if (fonts.size() >= kMaxCachedFonts)
        fonts.clear();
    fonts.push_back({Font.Name, Font.Size, Font.Style,
                     qor::gdiFont(Font.Name, FontHeightOf(Font.Size), Font.Style & fsBold,
                                  Font.Style & fsItalic, Font.Style & fsUnderline)});
    return fonts.back().Font;
}

void ApplyFont(QPainter &Canvas, const FontPart &Font)
{
    Canvas.setFont(FontOf(Font));
    Canvas.setPen(ColorFromBGR(Font.Color));
}

void ApplyBrush(QPainter &Canvas, const FontPart &Font)
{
    if (Font.Transparent) {
        Canvas.setBackgroundMode(Qt::TransparentMode);
        Canvas.setBrush(Qt::NoBrush);
    } else {
        Canvas.setBackgroundMode(Qt::OpaqueMode);
        Canvas.setBackground(ColorFromBGR(Font.BkColor));
        Canvas.setBrush(ColorFromBGR(Font.BkColor));
    }
}

namespace {

// The metrics of the fonts measured in and the widths of the texts measured in each.
struct MeasuredFace
{
    QString Name;
    int Size;
    quint8 Style;
    QFontMetrics Metrics;
    QHash<QString, int> Widths;
    // Asked of the metrics once: each call looks the font engine up again, for every run laid out.
    int Ascent = Metrics.ascent();
    int Descent = Metrics.descent();
};

// The faces measured in, and the one the last text was measured in. Runs in a row mostly share their
// font part, and with it one name string: that face is found again without comparing names. The
// last name is held, so its characters cannot be freed and reused by another name.
struct MeasuredFaces
{
    std::deque<MeasuredFace> Faces;
    MeasuredFace *Last = nullptr;
    QString LastName;
    int LastSize = 0;
    quint8 LastStyle = 0;

    void Clear()
    {
        Faces.clear();
        Last = nullptr;
        LastName = QString();
    }
};

MeasuredFaces &measuredFaces()
{
    thread_local MeasuredFaces faces;
    static const bool registered = (ClearWithApplication([] { measuredFaces().Clear(); }), true);
    Q_UNUSED(registered);
    return faces;
}

} // namespace

TextExtent FontTextMetrics::Measure(const QString &Text, const FontPart &Font, int Tracking)
{
    MeasuredFaces &faces = measuredFaces();
    MeasuredFace *face = faces.Last;
    if (!face || Font.Size != faces.LastSize || Font.Style != faces.LastStyle ||
        Font.Name.constData() != faces.LastName.constData() || Font.Name.size() != faces.LastName.size()) {
        face = nullptr;
        for (MeasuredFace &f : faces.Faces)
            if (sameFont(Font, f.Name, f.Size, f.Style)) {
                face = &f;
                break;
            }
        if (!face) {
            if (faces.Faces.size() >= kMaxCachedFonts)
                faces.Clear();
            faces.Faces.push_back({Font.Name, Font.Size, Font.Style, QFontMetrics(FontOf(Font)), {}});
            face = &faces.Faces.back();
        }
        faces.Last = face;
        faces.LastName = Font.Name;
        faces.LastSize = Font.Size;
        faces.LastStyle = Font.Style;
    }
    auto width = face->Widths.constFind(Text);
    if (width == face->Widths.constEnd()) {
        if (face->Widths.size() >= kMaxCachedWidths)
            face->Widths.clear();
        width = face->Widths.insert(Text, face->Metrics.horizontalAdvance(Text));
    }
    TextExtent e;
    // Extra character spacing widens every character, the last one included.
    e.Width = *width + Tracking * int(Text.size());
    e.Ascent = face->Ascent;
    e.Descent = face->Descent;
    e.Height = e.Ascent + e.Descent;
    return e;
}

TextExtent FixedTextMetrics::Measure(const QString &Text, const FontPart &Font, int Tracking)
{
    int cell = std::abs(FontHeightOf(Font.Size));
    int perChar = m_charWidth + ((Font.Style & fsBold) ? 1 : 0) + Tracking;
    TextExtent e;
    e.Width = perChar * int(Text.size());
    e.Height = cell;
    e.Ascent = cell - cell / 4;
    e.Descent = cell / 4;
    return e;
}

TextExtent MeasureText(const QString &Text, int Length, TextMetrics &Canvas, const FontPart &Font)
{
    return Canvas.Measure(Text.left(qMax(0, Length)), Font, 0);
}

int NormaliseFontSize(int Height)
{
    if (Height <= 0)
        return MulDiv(-Height, 72, qor::kScreenDpi);
    if (Height <= 15)
        return MulDiv(Height, 72, qor::kScreenDpi) - 7;
    if (Height <= 17)
        return 9;
    if (Height <= 19)
        return 10;
    if (Height <= 23)
        return 13;
    if (Height <= 29)
        return 15;
    if (Height <= 31)
        return 17;
    if (Height <= 36)
        return 19;
    return MulDiv(Height, 72, qor::kScreenDpi) - 7;
}
