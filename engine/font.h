#pragma once

#include "engine/fmttext.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

// Fonts of page text: the font part of a format turned into a QFont, brushes, and text measuring.
// Layout measures only through TextMetrics, so it runs with fixed metrics in tests and without a
// screen.

// A colour of the platform order 0x00BBGGRR.
QColor ColorFromBGR(int Color);
int BGRFromColor(const QColor &Color);

// The GDI font height of a size: 0 or less counts as 1; 1 to 7 are the HTML sizes (negative,
// character heights); larger values are cell heights in pixels.
int FontHeightOf(int Size);
// The font of a font part (style, name, height; the character set has no meaning for Unicode text).
QFont FontOf(const FontPart &Font);
// Selects the font part's font and colour into the canvas.
void ApplyFont(QPainter &Canvas, const FontPart &Font);
// Transparent: text without background; otherwise a solid background in BkColor.
void ApplyBrush(QPainter &Canvas, const FontPart &Font);

struct TextExtent
{
    int Width = 0;  // text extent, with the tracking after every character
    int Height = 0; // text extent: the font's cell height
    int Ascent = 0;
    int Descent = 0;
};

class TextMetrics
{
public:
    virtual ~TextMetrics() = default;
    virtual TextExtent Measure(const QString &Text, const FontPart &Font, int Tracking) = 0;
};

// Metrics of the real fonts (needs the application object for the font database). Each font's
// metrics are made once and the widths of the texts measured in it are kept, so that laying a page
// out again, or a page of the same words, does not shape them again.
class FontTextMetrics : public TextMetrics
{
public:
    TextExtent Measure(const QString &Text, const FontPart &Font, int Tracking) override;
};

// Fonts, metrics and shaped texts kept by the page engine go with the application object: a font
// must not outlive the font database. Each cache calls this once with its clean-up.
void ClearWithApplication(void (*Clear)());

// Empties those caches now, as the application's end would (the fuzzer does so after every input,
// so that what one input left behind is not taken for a leak).
void ClearKeptDrawing();

// Fixed metrics for tests of layout: every character is CharWidth wide (bold adds one pixel), the
// cell height is the absolute font height, split into three quarters ascent and one quarter descent.
class FixedTextMetrics : public TextMetrics
{
public:
    explicit FixedTextMetrics(int CharWidth = 8) : m_charWidth(CharWidth) {}
    TextExtent Measure(const QString &Text, const FontPart &Font, int Tracking) override;

private:
    int m_charWidth;
};

// The first Length characters of the text in the font part, without tracking.
TextExtent MeasureText(const QString &Text, int Length, TextMetrics &Canvas, const FontPart &Font);

// The point size an edit control gets for a font of the given GDI height: fonts set by a character
// height (0 or less) keep their size; cell heights map through a table made to match the page text.
int NormaliseFontSize(int Height);
