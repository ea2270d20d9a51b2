#include "editor/editorsettings.h"

#include "coursedata/folders.h"
#include "editor/scheme.h"
#include "platform/registry.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"

namespace qor {
namespace {

// Integers are DWORDs in the store; -1 comes back through its two's complement.
std::optional<int> readInteger(Registry &registry, const QString &key, const QString &name)
{
    std::optional<quint32> value = registry.readDword(key, name);
    if (!value)
        return std::nullopt;
    return qint32(*value);
}

// Below the lower bound gives the lower bound, above the upper bound the upper one (tested in that
// order, so a screen narrower than the window still gives a defined value).
int bounded(int value, int lower, int upper)
{
    if (value < lower)
        value = lower;
    if (value > upper)
        value = upper;
    return value;
}

QString slotName(int slot)
{
    return QString::number(slot);
}

} // namespace

EditorSettings readEditorSettings(const QString &key, QSize screen)
{
    Registry &registry = Registry::currentUser();
    EditorSettings s;
    // Files and folders inside the program folder are stored relative to it.
    for (int slot = 0; slot < int(s.LastFiles.size()); ++slot)
        s.LastFiles[slot] = PathFromStore(registry.readString(key, slotName(slot)).value_or(QString()));
    s.LastLibrary =
        PathFromStore(registry.readString(key, QStringLiteral("LetzteBibliothek")).value_or(QString()));
    s.StatusBar = readInteger(registry, key, QStringLiteral("Statusleiste")).value_or(1) != 0;
    s.X = bounded(readInteger(registry, key, QStringLiteral("X")).value_or(-1), -1, screen.width() - 640);
    s.Y = bounded(readInteger(registry, key, QStringLiteral("Y")).value_or(-1), -1, screen.height() - 480);
    s.W = bounded(readInteger(registry, key, QStringLiteral("W")).value_or(640), 640, screen.width());
    s.H = bounded(readInteger(registry, key, QStringLiteral("H")).value_or(480), 480, screen.height());
    s.SchemeName = registry.readString(key, QStringLiteral("Editor-Schema")).value_or(QString());
    s.LibraryFolder =
        PathFromStore(registry.readString(key, QStringLiteral("Vokabel-Dateien")).value_or(QString()));
    return s;
}

bool writeEditorSettings(const QString &key, const EditorSettings &s)
{
    Registry &registry = Registry::currentUser();
    Registry::Batch batch(registry); // one save, told once when it fails
    if (!registry.createKey(key))
        return false;
    bool written = registry.writeDword(key, QStringLiteral("X"), quint32(s.X)) &&
                   registry.writeDword(key, QStringLiteral("Y"), quint32(s.Y)) &&
                   registry.writeDword(key, QStringLiteral("W"), quint32(s.W)) &&
                   registry.writeDword(key, QStringLiteral("H"), quint32(s.H)) &&
                   registry.writeDword(key, QStringLiteral("Statusleiste"), s.StatusBar ? 1 : 0) &&
                   registry.writeString(key, QStringLiteral("Editor-Schema"), s.SchemeName) &&
                   registry.writeString(key, QStringLiteral("Vokabel-Dateien"), StoredPath(s.LibraryFolder));
    for (int slot = 0; written && slot < int(s.LastFiles.size()); ++slot)
        written = registry.writeString(key, slotName(slot), StoredPath(s.LastFiles[slot]));
    // Empty: no library was opened in this run nor named at its start, so there is nothing to store.
    if (written && !s.LastLibrary.isEmpty())
        written =
            registry.writeString(key, QStringLiteral("LetzteBibliothek"),
                                 s.LastLibrary == QLatin1String("-") ? QString() : StoredPath(s.LastLibrary));
    return batch.end() && written;
}

int readCardBackOffset()
{
    return readInteger(Registry::currentUser(), FolderRegistryKey, QStringLiteral("Versatz")).value_or(0);
}

QString schemeNameToUse(const QString &stored)
{
    if (stored.isEmpty() || !path::fileExists(schemeFile(stored)))
        return DefaultSchemeName;
    return stored;
}

QString libraryFolderToUse(const QString &stored)
{
    QString folder = path::folderOf(stored);
    if (folder.isEmpty() || !path::folderExists(folder))
        folder = LibraryDir;
    return path::withTrailingBackslash(folder);
}

} // namespace qor
