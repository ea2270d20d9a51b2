#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <cmath>

namespace qor {
namespace {

struct Substitute
{
    const char *windowsName;
    const char *family;
    // The weight of the Windows face's regular style: Impact and Arial Black are heavy faces, their
    // stand-ins only as their bold or black style.
    QFont::Weight weight = QFont::Normal;
};
// The core three are metric-compatible, so page lines keep their width. The others are look-alikes
// from Debian's font packages (see scripts/packages.txt): the games and presentations draw in them
// with text centred or shrunk to fit, so the look matters more than the exact widths.
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Verdana", "DejaVu Sans"},
    {"Andale Mono", "DejaVu Sans Mono"},
    {"Lucida Console", "Go Mono"},
    {"Georgia", "C059"},
    {"Garamond", "EB Garamond"},
    {"Impact", "PT Sans Narrow", QFont::Bold},
    {"Arial Black", "Lato", QFont::Black},
};

bool hasFamily(const QString &name)
{
    // Asked for every font a page sets; the installed families do not change while we run, and
    // listing them each time cost more than laying out the text. A family that more than one
    // foundry makes is listed with the foundry ("C059 [UKWN]"): it counts under its own name too.
    static const QSet<QString> families = [] {
        QSet<QString> folded;
        for (const QString &f : QFontDatabase::families()) {
            folded.insert(f.toCaseFolded());
            const qsizetype foundry = f.indexOf(QStringLiteral(" ["));
            if (foundry > 0)
                folded.insert(f.left(foundry).toCaseFolded());
        }
        return folded;
    }();
    return families.contains(name.toCaseFolded());
}

const Substitute *substituteOf(const QString &name)
{
    for (const Substitute &s : kSubstitutes)
        if (name.compare(QLatin1String(s.windowsName), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Em height per cell height of a family, measured once.
qreal emPerCell(const QFont &font)
{
    static QMutex mutex;
    static QHash<QString, qreal> cache;
    QMutexLocker lock(&mutex);
    QString key = font.family() + QString::number(font.weight()) + QString::number(font.italic());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont probe = font;
    probe.setPixelSize(100);
    QFontMetricsF m(probe);
    qreal cell = m.ascent() + m.descent();
    qreal ratio = cell > 0 ? 100.0 / cell : 1.0;
    cache.insert(key, ratio);
    return ratio;
}

QFont styled(const QString &family, bool bold, bool italic, bool underline, bool strikeOut)
{
    const Substitute *sub = hasFamily(family) ? nullptr : substituteOf(family);
    QFont font(sub ? QString::fromLatin1(sub->family) : family);
    font.setBold(bold);
    if (sub && sub->weight > font.weight())
        font.setWeight(sub->weight);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    font.setKerning(false); // GDI text extents have no kerning; layout and painting must agree
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

} // namespace

void installFontSubstitutes()
{
    for (const Substitute &s : kSubstitutes)
        QFont::insertSubstitution(QString::fromLatin1(s.windowsName), QString::fromLatin1(s.family));
}

bool FontAvailable(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    if (hasFamily(name))
        return true;
    const Substitute *sub = substituteOf(name);
    return sub && hasFamily(QString::fromLatin1(sub->family));
}

QStringList screenFontNames()
{
    QStringList names;
    for (const QString &f : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(f))
            names.append(f);
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString FontFace(const QString &name)
{
    // A family that more than one foundry makes is listed with the foundry: "C059 [UKWN]".
    const auto listed = [](const QString &family) {
        for (const QString &f : screenFontNames())
            if (f.compare(family, Qt::CaseInsensitive) == 0 ||
                f.section(QStringLiteral(" ["), 0, 0).compare(family, Qt::CaseInsensitive) == 0)
                return f;
        return QString();
    };
    if (name.trimmed().isEmpty())
        return {};
    QString face = listed(name);
    if (face.isEmpty())
        if (const Substitute *sub = substituteOf(name))
            face = listed(QString::fromLatin1(sub->family));
    return face;
}

QFont gdiFont(const QString &family, int height, bool bold, bool italic, bool underline, bool strikeOut)
{
    QFont font = styled(family, bold, italic, underline, strikeOut);
    if (height < 0)
        font.setPixelSize(-height);
    else if (height > 0)
        font.setPixelSize(qMax(1, int(std::lround(height * emPerCell(font)))));
    else
        font.setPixelSize(16);
    return font;
}

QFont pointFont(const QString &family, int points, bool bold, bool italic, bool underline, bool strikeOut)
{
    return gdiFont(family, -pointsToPixels(points), bold, italic, underline, strikeOut);
}

} // namespace qor
