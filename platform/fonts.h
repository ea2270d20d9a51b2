#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Fonts at one fixed 96 DPI, whatever the screen says: pages and dialogs were laid out in pixels
// for that mapping. Windows font names reach installed faces through one substitution table:
// Liberation for Arial, Times New Roman and Courier New (metric-compatible, so text keeps its
// width), look-alikes for the other faces the course and its games name.
namespace qor {

constexpr int kScreenDpi = 96;

// Registers every Windows name of the substitution table as its installed family; call once after
// the application object exists.
void installFontSubstitutes();
// An installed family, or one replaced by a metric-compatible installed family.
bool FontAvailable(const QString &name);
// The installed screen fonts, sorted, for font choosers.
QStringList screenFontNames();
// The installed family, as screenFontNames() lists it, that draws text asked for in a font name:
// the name's own family, else its substitute; empty when neither is installed. A font chooser shows
// it for a Windows name that is not installed itself.
QString FontFace(const QString &name);

inline int pointsToPixels(int points)
{
    return (points * kScreenDpi + (points >= 0 ? 36 : -36)) / 72;
}

// A font from a GDI height: negative is the character (em) height, positive the cell height
// (ascent plus descent), 0 the default of 16 pixels. Always a pixel size, so no DPI enters.
QFont gdiFont(const QString &family, int height, bool bold = false, bool italic = false,
              bool underline = false, bool strikeOut = false);
// A font of the given point size (TFont.Size), as the pixel size of 96 DPI.
QFont pointFont(const QString &family, int points, bool bold = false, bool italic = false,
                bool underline = false, bool strikeOut = false);

} // namespace qor
