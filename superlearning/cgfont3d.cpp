#include "superlearning/cgfont3d.h"

#include "platform/cp1252.h"
#include "platform/fonts.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <QGuiApplication>
#include <QRawFont>
#include <cmath>
#include <deque>

namespace qor {

namespace {

// Outlines are read at this pixel size and scaled to em = 1: fine enough that flattened curves
// look round at the sizes the scenes draw.
constexpr int EmPixels = 128;
// Flattened curves stay within 1/512 em of the outline.
constexpr double FlattenUnits = 256;

struct Tessellation
{
    GLenum mode = GL_TRIANGLES;
    QList<QVector3D> strip; // vertices of the current primitive
    QList<QVector3D> triangles;
    std::deque<std::array<GLdouble, 3>> combined; // must outlive the tessellation
    bool failed = false;
};

void APIENTRY tessBegin(GLenum mode, void *data)
{
    auto *t = static_cast<Tessellation *>(data);
    t->mode = mode;
    t->strip.clear();
}

void APIENTRY tessVertex(void *vertex, void *data)
{
    auto *t = static_cast<Tessellation *>(data);
    const auto *v = static_cast<const GLdouble *>(vertex);
    t->strip.append(QVector3D(float(v[0]), float(v[1]), 0));
}

void APIENTRY tessEnd(void *data)
{
    auto *t = static_cast<Tessellation *>(data);
    const QList<QVector3D> &s = t->strip;
    // With an edge-flag callback installed GLU gives triangles only; fans and strips are unrolled
    // all the same, should a GLU give them.
    if (t->mode == GL_TRIANGLES) {
        for (qsizetype i = 0; i + 2 < s.size(); i += 3)
            t->triangles << s[i] << s[i + 1] << s[i + 2];
    } else if (t->mode == GL_TRIANGLE_FAN) {
        for (qsizetype i = 1; i + 1 < s.size(); ++i)
            t->triangles << s[0] << s[i] << s[i + 1];
    } else if (t->mode == GL_TRIANGLE_STRIP) {
        for (qsizetype i = 0; i + 2 < s.size(); ++i) {
            if (i % 2 == 0)
                t->triangles << s[i] << s[i + 1] << s[i + 2];
            else
                t->triangles << s[i + 1] << s[i] << s[i + 2];
        }
    }
    t->strip.clear();
}

void APIENTRY tessEdgeFlag(GLboolean, void *) {}

void APIENTRY tessCombine(GLdouble coords[3], void *[4], GLfloat[4], void **out, void *data)
{
    auto *t = static_cast<Tessellation *>(data);
    t->combined.push_back({coords[0], coords[1], coords[2]});
    *out = t->combined.back().data();
}

void APIENTRY tessError(GLenum, void *data)
{
    static_cast<Tessellation *>(data)->failed = true;
}

using TessCallback = void(APIENTRY *)();

float signedArea(const QPolygonF &p)
{
    double a = 0;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QPointF &u = p[i];
        const QPointF &v = p[(i + 1) % p.size()];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return float(a / 2);
}

void addTriangle(GlyphMesh &mesh, const QVector3D &a, const QVector3D &b, const QVector3D &c,
                 const QVector3D &normal)
{
    mesh.Vertices << a << b << c;
    mesh.Normals << normal << normal << normal;
}

} // namespace

GlyphMesh TessellateGlyph(const QPainterPath &Outline, float Extrusion)
{
    GlyphMesh mesh;
    QList<QPolygonF> contours;
    // Curves are flattened to within half a unit of the path's coordinates: in em units that would
    // be half a glyph, so the outline is flattened on a finer grid and scaled back.
    for (QPolygonF polygon : Outline.toSubpathPolygons(QTransform::fromScale(FlattenUnits, FlattenUnits))) {
        if (polygon.size() > 1 && polygon.first() == polygon.last())
            polygon.removeLast();
        for (QPointF &point : polygon)
            point /= FlattenUnits;
        if (polygon.size() >= 3)
            contours << polygon;
    }
    if (contours.isEmpty())
        return mesh;

    Tessellation t;
    std::deque<std::array<GLdouble, 3>> points;
    GLUtesselator *tess = gluNewTess();
    if (!tess)
        return mesh;
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<TessCallback>(tessBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<TessCallback>(tessVertex));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<TessCallback>(tessEnd));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<TessCallback>(tessEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<TessCallback>(tessCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<TessCallback>(tessError));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    Outline.fillRule() == Qt::WindingFill ? GLU_TESS_WINDING_NONZERO : GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &t);
    for (const QPolygonF &contour : contours) {
        gluTessBeginContour(tess);
        for (const QPointF &p : contour) {
            points.push_back({p.x(), p.y(), 0});
            gluTessVertex(tess, points.back().data(), points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (t.failed)
        return mesh;

    const QVector3D front(0, 0, 1);
    const QVector3D back(0, 0, -1);
    const QVector3D depth(0, 0, -Extrusion);
    for (qsizetype i = 0; i + 2 < t.triangles.size(); i += 3) {
        QVector3D a = t.triangles[i], b = t.triangles[i + 1], c = t.triangles[i + 2];
        const float cross = (b.x() - a.x()) * (c.y() - a.y()) - (c.x() - a.x()) * (b.y() - a.y());
        if (cross == 0)
            continue;
        if (cross < 0)
            std::swap(b, c);
        addTriangle(mesh, a, b, c, front);
    }
    mesh.FrontTriangles = int(mesh.Vertices.size() / 3);
    if (Extrusion <= 0)
        return mesh;
    for (int i = 0; i < mesh.FrontTriangles; ++i) {
        const QVector3D a = mesh.Vertices[i * 3], b = mesh.Vertices[i * 3 + 1], c = mesh.Vertices[i * 3 + 2];
        addTriangle(mesh, a + depth, c + depth, b + depth, back);
    }
    // Outer contours run one way and holes the other; the larger outline tells which way is outward.
    float total = 0;
    for (const QPolygonF &contour : contours)
        total += signedArea(contour);
    const bool outerCounterClockwise = total > 0;
    for (const QPolygonF &contour : contours) {
        for (qsizetype i = 0; i < contour.size(); ++i) {
            const QPointF u = contour[i];
            const QPointF v = contour[(i + 1) % contour.size()];
            const QPointF d = v - u;
            const double length = std::hypot(d.x(), d.y());
            if (length == 0)
                continue;
            QVector3D right(float(d.y() / length), float(-d.x() / length), 0);
            const QVector3D p0(float(u.x()), float(u.y()), 0), p1(float(v.x()), float(v.y()), 0);
            if (outerCounterClockwise) {
                addTriangle(mesh, p0, p1 + depth, p1, right);
                addTriangle(mesh, p0, p0 + depth, p1 + depth, right);
            } else {
                addTriangle(mesh, p0, p1, p1 + depth, -right);
                addTriangle(mesh, p0, p1 + depth, p0 + depth, -right);
            }
        }
    }
    return mesh;
}

QByteArray FontListCodes(QStringView Text)
{
    QByteArray codes;
    codes.reserve(Text.size());
    for (const char32_t ch : Text.toUcs4()) {
        const int byte = unicodeToCp1252(ch);
        if (byte < TCGFont3D::FirstChar || byte >= TCGFont3D::FirstChar + TCGFont3D::CharCount)
            continue;
        // DEL and the five bytes the code page leaves undefined stand for controls.
        const char16_t unicode = cp1252ToUnicode(static_cast<unsigned char>(byte));
        if (unicode >= 0x7F && unicode <= 0x9F)
            continue;
        codes.append(char(byte));
    }
    return codes;
}

float CodesWidth(const std::array<GlyphMetrics, 256> &Metrics, const QByteArray &Codes)
{
    float width = 0;
    for (const char code : Codes) {
        const int index = static_cast<unsigned char>(code) - TCGFont3D::FirstChar;
        if (index >= 0 && index < TCGFont3D::CharCount)
            width += Metrics[index].CellIncX;
    }
    return width;
}

TCGFont3D::TCGFont3D(const QString &FontName, int Weight, float Extrusion, float Scale) : Scale(Scale)
{
    // A family that is not installed would come as whatever the font matcher finds, a symbol font
    // as likely as not: such names, and fonts that do not load, give way to the application font.
    QFont fallback = QGuiApplication::font();
    fallback.setPixelSize(EmPixels);
    QRawFont raw = FontAvailable(FontName) ? QRawFont::fromFont(gdiFont(FontName, -EmPixels, Weight >= 600))
                                           : QRawFont();
    if (!raw.isValid())
        raw = QRawFont::fromFont(fallback);
    m_family = raw.isValid() ? raw.familyName() : QString();
    m_glyphs.resize(CharCount);
    if (!raw.isValid())
        return;
    const float em = float(raw.pixelSize());
    for (int code = FirstChar; code < FirstChar + CharCount; ++code) {
        const QChar ch(cp1252ToUnicode(static_cast<unsigned char>(code)));
        if (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F)
            continue;
        const QList<quint32> indexes = raw.glyphIndexesForString(QString(ch));
        if (indexes.size() != 1)
            continue;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
        QPainterPath path = raw.pathForGlyph(indexes[0]);
        // Pixels with y down to em units with y up.
        path = QTransform(1 / em, 0, 0, -1 / em, 0, 0).map(path);
        const QRectF box = path.boundingRect();
        GlyphMetrics &m = Metrics[code - FirstChar];
        m.BlackBoxX = float(box.width());
        m.BlackBoxY = float(box.height());
        m.OriginX = float(box.left());
        m.OriginY = float(box.bottom()); // the top in y-up coordinates
        m.CellIncX = advances.isEmpty() ? 0 : float(advances[0].x()) / em;
        m.CellIncY = 0;
        if (!path.isEmpty())
            m_glyphs[code - FirstChar] = TessellateGlyph(path, Extrusion);
    }
}

TCGFont3D::~TCGFont3D()
{
    if (ListBase != 0)
        glDeleteLists(ListBase, CharCount);
}

bool TCGFont3D::Compile()
{
    if (ListBase != 0)
        return true;
    ListBase = glGenLists(CharCount);
    if (ListBase == 0)
        return false;
    for (int i = 0; i < CharCount; ++i) {
        const GlyphMesh &mesh = m_glyphs[i];
        glNewList(ListBase + i, GL_COMPILE);
        if (!mesh.Vertices.isEmpty()) {
            glBegin(GL_TRIANGLES);
            for (qsizetype v = 0; v < mesh.Vertices.size(); ++v) {
                const QVector3D &n = mesh.Normals[v];
                const QVector3D &p = mesh.Vertices[v];
                glNormal3f(n.x(), n.y(), n.z());
                glVertex3f(p.x(), p.y(), p.z());
            }
            glEnd();
        }
        glTranslatef(Metrics[i].CellIncX, Metrics[i].CellIncY, 0);
        glEndList();
    }
    return true;
}

void TCGFont3D::SetText(const QString &NewText)
{
    if (NewText == Text)
        return;
    Text = NewText;
    m_codes = FontListCodes(Text);
    m_textWidth = CodesWidth(Metrics, m_codes);
}

void TCGFont3D::Draw(bool Centred, float X, float Y, float Z) const
{
    if (m_codes.isEmpty() || ListBase == 0)
        return;
    glPushMatrix();
    glScalef(Scale, Scale, Scale);
    if (Centred)
        X -= m_textWidth * XScale / 2;
    glTranslatef(X, Y, Z);
    glScalef(XScale, YScale, 1);
    // The scales reach the normals too: lit, a text drawn at 0.4 would shine 2.5 times as bright and
    // wash its colour out to white. Normalised normals keep the colour the scene asks for.
    glPushAttrib(GL_LIST_BIT | GL_ENABLE_BIT);
    glEnable(GL_NORMALIZE);
    glListBase(ListBase - FirstChar);
    glCallLists(GLsizei(m_codes.size()), GL_UNSIGNED_BYTE, m_codes.constData());
    glPopAttrib();
    glPopMatrix();
}

const GlyphMesh &TCGFont3D::Glyph(int Code) const
{
    static const GlyphMesh none;
    const int index = Code - FirstChar;
    return index >= 0 && index < m_glyphs.size() ? m_glyphs[index] : none;
}

} // namespace qor
