#pragma once

#include <QByteArray>
#include <QList>
#include <QPainterPath>
#include <QString>
#include <QVector3D>
#include <array>

namespace qor {

// One glyph's cell in em units (em = 1, y up), as the outline lists of the platform measured it.
struct GlyphMetrics
{
    float BlackBoxX = 0;
    float BlackBoxY = 0;
    float OriginX = 0;
    float OriginY = 0;
    float CellIncX = 0;
    float CellIncY = 0;
};

// A glyph as triangles (three vertices each, counter-clockwise seen from outside) with one normal per
// vertex: the front face at z = 0 and, when extruded, the back face and the sides.
struct GlyphMesh
{
    QList<QVector3D> Vertices;
    QList<QVector3D> Normals;
    int FrontTriangles = 0;
};

// Tessellates a glyph outline given in em units with y up, filled by the path's own fill rule.
GlyphMesh TessellateGlyph(const QPainterPath &Outline, float Extrusion);

// The characters of a text that have a display list: Windows-1252 bytes 32..254 that stand for a
// printable character. The rest is dropped, since its byte would call another font's lists.
QByteArray FontListCodes(QStringView Text);

// Width in em units of list codes by their cell increments.
float CodesWidth(const std::array<GlyphMetrics, 256> &Metrics, const QByteArray &Codes);

// An outline font turned into display lists: one list per character 32..254 that draws the glyph and
// then advances by its cell increment. The outlines come from the named font through the platform's
// font table; a font that cannot be loaded gives way to the application font.
class TCGFont3D
{
public:
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 223;

    // Outlines and metrics, without GL.
    TCGFont3D(const QString &FontName, int Weight, float Extrusion, float Scale);
    // Deletes the lists; the context they were made in must be current.
    ~TCGFont3D();
    TCGFont3D(const TCGFont3D &) = delete;
    TCGFont3D &operator=(const TCGFont3D &) = delete;

    // Makes the display lists in the current context; false when it gives none (Draw then draws
    // nothing).
    bool Compile();
    void SetText(const QString &NewText);
    float TextWidth() const { return m_textWidth; }
    // Draws the text at (X, Y, Z) in the font's scale, centred on X when asked.
    void Draw(bool Centred, float X, float Y, float Z) const;

    // Mesh of character Code (32..254).
    const GlyphMesh &Glyph(int Code) const;
    // The family the outlines came from.
    QString Family() const { return m_family; }

    unsigned ListBase = 0;
    std::array<GlyphMetrics, 256> Metrics{};
    float Scale = 1;
    float XScale = 1;
    float YScale = 1;
    QString Text;

private:
    QList<GlyphMesh> m_glyphs;
    QByteArray m_codes;
    float m_textWidth = 0;
    QString m_family;
};

} // namespace qor
