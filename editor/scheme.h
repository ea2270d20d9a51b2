#pragma once

#include <QString>
#include <array>

// The editor's colour scheme: the main window's eight colours, its font and the three font sizes
// that follow the window's height. Schemes are files ProgramDir + "editor\" + name + ".ed"; the
// registry value "Editor-Schema" names the one in use.
struct TElemente
{
    // 0x00BBGGRR; slots in the file's order FARBE0, 1, 2, 3, 5, 4, 6, 7.
    std::array<quint32, 8> Farbe{};
    QString Schrift;                    // empty: the window keeps its own font
    quint8 SizeClass = 0;               // which of Size applies to the window's height
    std::array<int, 3> Size{9, 10, 14}; // points, for the small, middle and large window
    bool Fett = false;
    bool Modified = false; // changed since the last file was read
};

extern TElemente Scheme;
extern QString SchemeName;

namespace qor {

inline const QString DefaultSchemeName = QStringLiteral("default");

// ProgramDir + "editor\" + name + ".ed".
QString schemeFile(const QString &name);

} // namespace qor
