#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

// The editor's colour scheme: the main window's eight colours, its font and the three font sizes
// that follow the window's height. Schemes are files ProgramDir + "editor\" + name + ".ed"; the
// registry value "Editor-Schema" names the one in use.
struct TElemente
{
    // 0x00BBGGRR; slots in the file's order FARBE0, 1, 2, 3, 5, 4, 6, 7. Before any scheme file is
    // read, light bars and panels with white fields: a first start without the files stays readable.
    std::array<quint32, 8> Farbe{0xF0F0F0, 0xF0F0F0, 0xFFFFFF, 0xFFFFFF,
                                 0xFFFFFF, 0xF0F0F0, 0xF0F0F0, 0xFFFFFF};
    QString Schrift;                    // empty: the window keeps its own font
    quint8 SizeClass = 0;               // which of Size applies to the window's height
    std::array<int, 3> Size{9, 10, 14}; // points, for the small, middle and large window
    bool Fett = false;
    bool Modified = false; // changed since the last file was read

    bool operator==(const TElemente &) const = default;
};

extern TElemente Scheme;
extern QString SchemeName;

namespace qor {

inline const QString DefaultSchemeName = QStringLiteral("default");

// The font sizes a scheme may hold. The reader and the scheme dialog share them, so a size chosen
// in the dialog survives the next start.
constexpr int SchemeSizeMin = 6;
constexpr int SchemeSizeMax = 24;
constexpr std::array<int, 3> SchemeSizeDefaults{9, 10, 14};

// ProgramDir + "editor\".
QString schemeFolder();
// ProgramDir + "editor\" + name + ".ed".
QString schemeFile(const QString &name);

// The text's decimal value when it is one within lowest..highest, else def.
int ParseSchemeSize(const QString &text, int lowest, int highest, int def);
// "#RRGGBB" as 0x00BBGGRR; without "#" light grey, with "#" but no hexadecimal number pure blue.
quint32 ParseSchemeColor(const QString &text);
// 0x00BBGGRR as the six capital hexadecimal digits RRGGBB.
QString schemeColorText(quint32 colour);
// The file key of a colour slot: FARBE4 and FARBE5 sit in each other's slots.
int schemeColorKey(int slot);

// Reads a scheme file into scheme: any order, blanks around key and value, any case, unknown lines
// skipped, a later line winning. A missing file changes nothing; a font that is not installed
// becomes "Arial". Clears Modified once the file is read.
void ReadScheme(TElemente &scheme, const QString &fileName);
// The thirteen lines of a scheme file; fontName is the font the window holds.
QByteArray schemeFileBytes(const TElemente &scheme, const QString &fontName);
// Writes the file atomically, creating the folder editor\ when it is missing; throws FileError.
void WriteScheme(const TElemente &scheme, const QString &fontName, const QString &fileName);

// The names of the saved schemes: the *.ed files of the scheme folder (not of its subfolders)
// without their extension, sorted; the file "default.ed" left out.
QStringList savedSchemeNames();

} // namespace qor
