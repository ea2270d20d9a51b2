/*
 * Turns a colour scheme into lines of KEY=value text in code page 1252 and back, with colours
 * written as #RRGGBB and held as 0x00BBGGRR. ReadScheme sends sizes and colours through the two
 * Parse functions, so a bad value ends as a fallback and the remaining lines are still read.
 * WriteScheme makes the folder first, then stores what schemeFileBytes builds. Reading and writing
 * both pass colour keys through schemeColorKey.
 */
#include "editor/scheme.h"

#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/texthelpers.h"
#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/winpath.h"

TElemente Scheme;
QString SchemeName = qor::DefaultSchemeName;

namespace qor {

QString schemeFolder()
{
    return ProgramDir + QStringLiteral(u"editor\\");
}

QString schemeFile(const QString &name)
{
    return schemeFolder() + name + QStringLiteral(".ed");
}

// A value out of range is replaced, not clamped: with 6..24, "12" gives 12, while "40" and "12pt"
// both give def.
int ParseSchemeSize(const QString &text, int lowest, int highest, int def)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= lowest && value <= highest ? value : def;
}

quint32 ParseSchemeColor(const QString &text)
{
    if (!text.startsWith(u'#'))
        return 0xC0C0C0;
    bool ok = false;
    // "#FF8000" is parsed as 0xFF8000 and flipped to 0x0080FF. The fallback 255 is flipped too,
    // which makes it 0xFF0000, blue in the held order.
    const quint32 rgb = text.mid(1).toUInt(&ok, 16);
    // Only the colour's 24 bits: longer digit strings must not reach the window as alpha.
    return quint32(FlipRedBlue(int(ok ? rgb : 255u))) & 0xFFFFFF;
}

QString schemeColorText(quint32 colour)
{
    return QStringLiteral("%1")
        .arg(quint32(FlipRedBlue(int(colour))) & 0xFFFFFF, 6, 16, QChar(u'0'))
        .toUpper();
}

// The exchange is its own inverse, so one function serves for slot to key and key to slot: 4 gives
// 5 and 5 gives 4.
int schemeColorKey(int slot)
{
    return slot == 4 ? 5 : slot == 5 ? 4 : slot;
}

void ReadScheme(TElemente &scheme, const QString &fileName)
{
    if (!path::fileExists(fileName))
        return;
    const QStringList lines = textLines(fromCp1252(files::read(fileName)));
    for (const QString &line : lines) {
        // Only the first equals sign separates, so a value may contain others.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        const QString value = line.mid(eq + 1, 255).trimmed();
        if (key == QLatin1String("SCHRIFT")) {
            scheme.Schrift = FontAvailable(value) ? value : QStringLiteral("Arial");
        } else if (key == QLatin1String("FETT")) {
            scheme.Fett = value == QLatin1String("1");
        } else if (key.size() == 5 && key.startsWith(QLatin1String("SIZE")) && key[4] >= u'1' &&
                   key[4] <= u'3') {
            const int k = key[4].unicode() - u'1';
            scheme.Size[k] = ParseSchemeSize(value, SchemeSizeMin, SchemeSizeMax, SchemeSizeDefaults[k]);
        } else if (key.size() == 6 && key.startsWith(QLatin1String("FARBE")) && key[5] >= u'0' &&
                   key[5] <= u'7') {
            scheme.Farbe[schemeColorKey(key[5].unicode() - u'0')] = ParseSchemeColor(value);
        }
    }
    // Keys the file does not name keep what scheme held before, and so does SizeClass, which has
    // no line in the file.
    scheme.Modified = false;
}

QByteArray schemeFileBytes(const TElemente &scheme, const QString &fontName)
{
    QStringList lines;
    lines << QStringLiteral("SCHRIFT=") + fontName;
    lines << QStringLiteral("FETT=") + (scheme.Fett ? u'1' : u'0');
    for (int k = 0; k < 3; ++k)
        lines << QStringLiteral("SIZE%1=%2").arg(k + 1).arg(scheme.Size[k]);
    for (int key = 0; key < 8; ++key)
        lines << QStringLiteral("FARBE%1=#").arg(key) + schemeColorText(scheme.Farbe[schemeColorKey(key)]);
    return toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void WriteScheme(const TElemente &scheme, const QString &fontName, const QString &fileName)
{
    const QString folder = path::folderOf(fileName);
    // A file name without a folder part needs no folder and goes straight to the write.
    if (!folder.isEmpty() && !path::folderExists(folder) && !path::createFolders(folder))
        throw FileError(
            QStringLiteral(u"Der Ordner %1 kann nicht angelegt werden.").arg(path::display(folder)));
    files::writeAtomic(fileName, schemeFileBytes(scheme, fontName));
}

QStringList savedSchemeNames()
{
    QStringList names;
    for (const path::Entry &e : path::list(schemeFolder())) {
        if (e.folder || !e.name.endsWith(QLatin1String(".ed"), Qt::CaseInsensitive))
            continue;
        // The unnamed scheme is not offered; a "Default.ed" saved under that name is.
        if (e.name == QLatin1String("default.ed"))
            continue;
        names << e.name.chopped(3);
    }
    return names;
}

} // namespace qor
