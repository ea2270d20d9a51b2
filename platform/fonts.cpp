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
};
// Only metric-compatible pairs: a substitute of other widths would move every line of a page.
constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

bool hasFamily(const QString &name)
{
    // Asked for every font a page sets; the installed families do not change while we run, and
    // listing them each time cost more than laying out the text.
    static const QSet<QString> families = [] {
        QSet<QString> folded;
        for (const QString &f : QFontDatabase::families())
            folded.insert(f.toCaseFolded());
        return folded;
    }();
    return families.contains(name.toCaseFolded());
}

QString substituteOf(const QString &name)
{
    for (const Substitute &s : kSubstitutes)
        if (name.compare(QLatin1String(s.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.family);
    return {};
}

// Em height per cell height of a family, measured once.
qreal emPerCell(const QFont &font)
{
    static QMutex mutex;
    static QHash<QString, qreal> cache;
    QMutexLocker lock(&mutex);
    QString key = font.family() + QString::number(font.bold()) + QString::number(font.italic());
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
    QString sub = substituteOf(family);
    QFont font(sub.isEmpty() || hasFamily(family) ? family : sub);
    font.setBold(bold);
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
    QString sub = substituteOf(name);
    return !sub.isEmpty() && hasFamily(sub);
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
