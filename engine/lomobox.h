#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QTimer;

// The mosaic of a BOX with LOMO: its zones are cut into tiles of one size, each tile shows a picture
// of the mosaic (or four smaller ones), and a timer keeps replacing one tile at random. Tiles are
// drawn into the page's back buffer; the page hears of each tile drawn so that it can show it.
class TLomoBox
{
public:
    TLomoBox();
    ~TLomoBox();
    TLomoBox(const TLomoBox &) = delete;
    TLomoBox &operator=(const TLomoBox &) = delete;

    // Empty pictures are left out: a tile cannot be filled with them.
    void AddPicture(const QImage &Picture);
    // The tile width is the widest picture (at least 50), the height the highest (at least the
    // height so far), rounded to two thirds of the width when it lies within 3 pixels of that.
    void ComputeTileSize();
    // Cuts the zone into columns of the tile width and the columns into tiles (see lomobox.cpp).
    void AddZone(int X, int Y, int Width, int Height);
    // Draws every tile once on the canvas.
    void DrawAll(QImage &Canvas);
    // From now on each tick of the timer draws one tile chosen at random on the canvas and tells
    // Changed its rectangle. An interval of 0 never ticks.
    void Start(QImage *Canvas, std::function<void(const QRect &)> Changed);
    // One tick; a failure switches the timer off.
    void Tick();

    int Interval = 0; // milliseconds; 0 keeps the mosaic still
    int TileWidth = 0;
    int TileHeight = 0;
    const std::vector<QRect> &Tiles() const { return m_tiles; }
    int PictureCount() const { return int(m_pictures.size()); }
    bool Running() const;

    // Markup decides the zones: their tiles are counted, and a page that asks for more gets no more.
    static constexpr int kMaxTiles = 20000;
    // A picture far narrower than its tile would split it into 4^n pieces; past this depth a piece
    // is filled with a colour instead.
    static constexpr int kMaxSplitDepth = 8;

private:
    void AddTile(int X, int Y, int Width, int Height);
    void AddHalvedColumn(int X, int Y, int Height);
    void DrawTile(QPainter &Painter, const QRect &Tile, int Depth);

    std::vector<QImage> m_pictures; // shared with the picture cache
    std::vector<QRect> m_tiles;
    std::unique_ptr<QTimer> m_timer;
    QImage *m_canvas = nullptr;
    std::function<void(const QRect &)> m_changed;
};
