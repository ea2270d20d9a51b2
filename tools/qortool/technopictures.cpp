// techno-pictures: the course's pictures for the techno show, drawn here (abstract patterns of our
// own at the show's 800 x 534), so that the course needs no picture files in the repository.
#include "tools/qortool/commands.h"

#include "platform/files.h"
#include "platform/winpath.h"

#include <QBuffer>
#include <QConicalGradient>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <functional>

namespace {

// Paints a fixed table of patterns with QPainter and stores each as an image file in one folder.
// The command walks the table, passes over names already there, and for the rest lets the entry's
// function paint on a fresh image in memory, encodes it and writes the bytes. The drawing
// functions share only the two size constants, so their order does not matter.
constexpr int kWidth = 800;
constexpr int kHeight = 534;

struct Pattern
{
    // The extension also picks the encoder: ".bmp" gives BMP, any other name JPEG.
    const char *name;
    std::function<void(QPainter &)> draw;
};

const QList<Pattern> &patterns()
{
    static const QList<Pattern> list = {
        {"verlauf.jpg",
         [](QPainter &p) {
             QLinearGradient g(0, 0, kWidth, kHeight);
             g.setColorAt(0, QColor(20, 30, 120));
             g.setColorAt(0.5, QColor(230, 90, 40));
             g.setColorAt(1, QColor(250, 220, 80));
             p.fillRect(0, 0, kWidth, kHeight, g);
         }},
        {"ringe.jpg",
         [](QPainter &p) {
             p.fillRect(0, 0, kWidth, kHeight, QColor(10, 10, 30));
             p.setBrush(Qt::NoBrush);
             // Radii run 20, 44, ... 476; a pen 10 wide leaves 14 dark pixels between rings. The
             // last ring just reaches the corners, about 481 from the centre.
             for (int r = 20; r < 480; r += 24) {
                 p.setPen(QPen(QColor::fromHsv((r * 3) % 360, 200, 240), 10));
                 p.drawEllipse(QPoint(kWidth / 2, kHeight / 2), r, r);
             }
         }},
        {"streifen.jpg",
         [](QPainter &p) {
             p.fillRect(0, 0, kWidth, kHeight, Qt::white);
             p.setPen(Qt::NoPen);
             // Each stripe leans right by the picture's height, so the first must start at -534
             // for its top edge to begin at 0; a start at 0 would leave the upper left white.
             for (int x = -kHeight; x < kWidth; x += 60) {
                 p.setBrush(QColor::fromHsv(((x + kHeight) / 60 * 37) % 360, 180, 220));
                 p.drawPolygon(QPolygon({QPoint(x, kHeight), QPoint(x + 30, kHeight),
                                         QPoint(x + 30 + kHeight, 0), QPoint(x + kHeight, 0)}));
             }
         }},
        {"sonne.jpg",
         [](QPainter &p) {
             QRadialGradient g(kWidth / 2, kHeight / 2, 420);
             g.setColorAt(0, QColor(255, 250, 200));
             g.setColorAt(0.3, QColor(255, 170, 0));
             g.setColorAt(1, QColor(120, 0, 60));
             p.fillRect(0, 0, kWidth, kHeight, g);
         }},
        {"kreisel.jpg",
         [](QPainter &p) {
             QConicalGradient g(kWidth / 2, kHeight / 2, 0);
             // Steps 0 and 6 both get hue 0 (360 % 360), so the colours meet without a seam where
             // the circle closes.
             for (int i = 0; i <= 6; ++i)
                 g.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 230, 230));
             p.fillRect(0, 0, kWidth, kHeight, g);
         }},
        {"karo.bmp",
         [](QPainter &p) {
             // 8 x 100 and 6 x 89 fill 800 x 534 exactly; another picture size would cut the outer
             // fields.
             for (int y = 0; y < kHeight; y += 89)
                 for (int x = 0; x < kWidth; x += 100)
                     p.fillRect(x, y, 100, 89,
                                ((x / 100 + y / 89) % 2) ? QColor(40, 160, 90) : QColor(240, 240, 220));
         }},
    };
    return list;
}

// Writes the pictures that FOLDER lacks; existing files stay as they are.
int technoPictures(const QStringList &args)
{
    if (args.size() != 1)
        return fail(QStringLiteral("usage: techno-pictures FOLDER"));
    const QString folder = qor::path::withTrailingBackslash(internalPath(args[0]));
    if (!qor::path::folderExists(folder) && !qor::path::createFolders(folder))
        return fail(QStringLiteral("cannot create %1").arg(args[0]));
    for (const Pattern &pattern : patterns()) {
        const QString name = folder + QString::fromUtf8(pattern.name);
        if (qor::files::size(name))
            continue;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so it needs a ground before a pattern paints.
        image.fill(Qt::black);
        {
            // The inner block ends the painter before the image is encoded.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            pattern.draw(painter);
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const bool bitmap = name.endsWith(QLatin1String(".bmp"));
        if (!image.save(&buffer, bitmap ? "BMP" : "JPEG", bitmap ? -1 : 85))
            return fail(QStringLiteral("cannot encode %1").arg(QString::fromUtf8(pattern.name)));
        // Reached only after encoding succeeded, so a failed picture leaves no file, while those
        // written earlier stay.
        qor::files::writeAtomic(name, bytes);
    }
    return 0;
}

} // namespace

QList<QortoolCommand> technoPictureCommands()
{
    return {
        {QStringLiteral("techno-pictures"),
         QStringLiteral(
             "techno-pictures FOLDER\n      the course's pictures of the techno show, where missing"),
         guardedCommand(technoPictures)},
    };
}
