#include "engine/lomobox.h"

#include "engine/font.h"
#include "platform/clock.h"

#include <QPainter>
#include <QTimer>
#include <stdexcept>

TLomoBox::TLomoBox() = default;
TLomoBox::~TLomoBox() = default;

void TLomoBox::AddPicture(const QImage &Picture)
{
    if (Picture.width() > 0 && Picture.height() > 0)
        m_pictures.push_back(Picture);
}

void TLomoBox::ComputeTileSize()
{
    TileWidth = 50;
    for (const QImage &p : m_pictures) {
        TileWidth = qMax(TileWidth, p.width());
        TileHeight = qMax(TileHeight, p.height());
    }
    // Pictures of 3:2 whose height is a pixel or so off would leave slivers between the rows.
    const int t = 2 * TileWidth / 3;
    if (TileHeight >= t - 3 && TileHeight <= t + 3)
        TileHeight = t + (2 * TileWidth % 3 != 0 ? 1 : 0);
}

void TLomoBox::AddZone(int X, int Y, int Width, int Height)
{
    if (TileWidth <= 0 || TileHeight <= 0 || Width % TileWidth != 0)
        return;
    const int columns = Width / TileWidth;
    const int rows = Height / TileHeight;
    const bool whole = Height % TileHeight == 0;
    // A height that fits neither way gives no column a tile: a zone billions of tiles wide would
    // otherwise be walked through for nothing.
    if (whole ? rows <= 0 : !(rows == 1 || rows == 3 || rows == 7 || rows == 15))
        return;
    for (int c = 0; c < columns && int(m_tiles.size()) < kMaxTiles; ++c) {
        const int x = X + c * TileWidth;
        if (whole) {
            for (int r = 0; r < rows && int(m_tiles.size()) < kMaxTiles; ++r)
                AddTile(x, Y + r * TileHeight, TileWidth, TileHeight);
        } else {
            // These heights halve evenly into pieces of at most one tile.
            AddHalvedColumn(x, Y, Height);
        }
    }
}

void TLomoBox::AddHalvedColumn(int X, int Y, int Height)
{
    if (Height <= TileHeight) {
        AddTile(X, Y, TileWidth, Height);
        return;
    }
    const int upper = Height / 2;
    AddHalvedColumn(X, Y, upper);
    AddHalvedColumn(X, Y + upper, Height - upper);
}

void TLomoBox::AddTile(int X, int Y, int Width, int Height)
{
    if (int(m_tiles.size()) < kMaxTiles)
        m_tiles.emplace_back(X, Y, Width, Height);
}

void TLomoBox::DrawAll(QImage &Canvas)
{
    // One painter for every tile and piece: a tile split into pieces for a small picture would
    // otherwise set up hundreds of painters, which cost more than the pieces' pixels.
    QPainter painter;
    for (const QRect &tile : m_tiles) {
        if (!tile.intersects(Canvas.rect()))
            continue;
        if (!painter.isActive() && !painter.begin(&Canvas))
            return;
        DrawTile(painter, tile, 0);
    }
}

void TLomoBox::DrawTile(QPainter &Painter, const QRect &Tile, int Depth)
{
    const int w = Tile.width();
    const int h = Tile.height();
    if (w <= 0 || h <= 0)
        return;
    bool fits = false;
    for (const QImage &p : m_pictures)
        fits = fits || p.width() <= w;
    // A piece no picture is narrow enough for gets a colour, as a mosaic without pictures does.
    if (!fits || Depth > kMaxSplitDepth) {
        Painter.fillRect(Tile, ColorFromBGR(qor::random(0xFFFFFF)));
        return;
    }
    const QImage *picture = nullptr;
    do {
        picture = &m_pictures[size_t(qor::random(int(m_pictures.size())))];
    } while (picture->width() > w);
    if (picture->width() == w) {
        if (picture->height() == h)
            Painter.drawImage(Tile.topLeft(), *picture, QRect(0, 0, w, h));
        else
            Painter.drawImage(Tile, *picture);
        return;
    }
    const int left = w / 2;
    const int upper = h / 2;
    DrawTile(Painter, QRect(Tile.x(), Tile.y(), left, upper), Depth + 1);
    DrawTile(Painter, QRect(Tile.x() + left, Tile.y(), w - left, upper), Depth + 1);
    DrawTile(Painter, QRect(Tile.x(), Tile.y() + upper, left, h - upper), Depth + 1);
    DrawTile(Painter, QRect(Tile.x() + left, Tile.y() + upper, w - left, h - upper), Depth + 1);
}

void TLomoBox::Start(QImage *Canvas, std::function<void(const QRect &)> Changed)
{
    m_canvas = Canvas;
    m_changed = std::move(Changed);
    m_timer = std::make_unique<QTimer>();
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { Tick(); });
    m_timer->setInterval(Interval);
    // A Qt timer of 0 ms would fire on every pass of the event loop; the mosaic stays still instead.
    if (Interval > 0)
        m_timer->start();
}

bool TLomoBox::Running() const
{
    return m_timer && m_timer->isActive();
}

void TLomoBox::Tick()
{
    try {
        if (m_tiles.empty() || !m_canvas || m_canvas->isNull())
            throw std::runtime_error("no tile to draw");
        const QRect tile = m_tiles[size_t(qor::random(int(m_tiles.size())))];
        {
            QPainter painter(m_canvas);
            DrawTile(painter, tile, 0);
        }
        if (m_changed)
            m_changed(tile);
    } catch (...) {
        if (m_timer)
            m_timer->stop();
    }
}
