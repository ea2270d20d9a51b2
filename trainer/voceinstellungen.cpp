/*
 * Holds the training settings in memory, reads them from an INI file and writes them back once
 * they have changed. Setters raise Modified when they store a new value, Load and a fully
 * successful Save lower it, and the destructor saves if it is still raised. Load remembers its
 * file in m_file, which Save prefers to asking FileName again, since that answer depends on who is
 * logged in. The free functions at the end translate between mode numbers, internal names and the
 * names shown to the learner.
 */
#include "trainer/voceinstellungen.h"

#include "coursedata/folders.h"
#include "platform/inifile.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"
#include "trainer/common/shutdownsteps.h"
#include "trainer/common/userbase.h"

using namespace qor;

// The position is the mode number that Load and Save keep in the file, so reordering entries would
// change the meaning of stored settings. ModusDisplayName has a parallel table that must stay in
// the same order. Entries must be lower case, because ModusIndex compares them with a lowered
// name.
const std::array<QString, TVocEinstellungen::ModeCount> ModusNames = {
    QStringLiteral("abfragen"), QStringLiteral("klassisch"), QStringLiteral("abgedreht"),
    QStringLiteral("techno"),   QStringLiteral("superdd"),   QStringLiteral("airport"),
    QStringLiteral("freefall"), QStringLiteral("vegas"),     QStringLiteral("super3d"),
    QStringLiteral("b3"),
};

namespace {

const QString DefaultSelection = QStringLiteral(u"Grundwortschatz\\");
constexpr int AllWortarten = 16777215; // bits 0 to 23

const QString RichtungTexts[] = {QStringLiteral("vor"), QStringLiteral(u"zurück"),
                                 QStringLiteral("kreuzundquer")};
const QString SpracheTexts[] = {QStringLiteral("D-F"), QStringLiteral("F-D"), QStringLiteral("Beides")};

// The first two texts stand for 0 and 1; any other text is 2.
quint8 choiceOf(const QString &text, const QString (&texts)[3])
{
    return text == texts[0] ? 0 : text == texts[1] ? 1 : 2;
}

QString textOf(quint8 value, const QString (&texts)[3])
{
    // Values from 2 upwards share the third text, so a 5 would be written like a 2 and come back
    // as 2.
    return texts[value < 2 ? value : 2];
}

QString difficultyKey(int level)
{
    // Levels count from 0 in the code but from 1 in the file: level 0 is stored as NichtZuSchwer1.
    return QStringLiteral("NichtZuSchwer%1").arg(level + 1);
}

// Raises the flag only on a real difference and never lowers it, so setting the same value again
// causes no write and an earlier pending change is not lost.
template<typename T> void setField(T &field, T value, bool &modified)
{
    if (field != value) {
        field = value;
        modified = true;
    }
}

bool loggedIn()
{
    return UserBase && UserBase->IsLoggedIn();
}

// Uses UserBase without a test, so loggedIn() must have returned true first, as FileName ensures.
QString userFolder()
{
    return UserBase->UserFolder + UserBase->UserName + u'\\';
}

} // namespace

TVocEinstellungen::~TVocEinstellungen()
{
    if (Modified)
        Save();
}

void TVocEinstellungen::SetRichtung(quint8 Value)
{
    setField(Richtung, Value, Modified);
}

void TVocEinstellungen::SetSprache(quint8 Value)
{
    setField(Sprache, Value, Modified);
}

void TVocEinstellungen::SetModus(quint8 Value)
{
    setField(Modus, Value, Modified);
}

void TVocEinstellungen::SetProRunde(int Value)
{
    setField(ProRunde, Value, Modified);
}

void TVocEinstellungen::SetMaxScore(int Value)
{
    setField(MaxScore, Value, Modified);
}

void TVocEinstellungen::SetMinScore(int Value)
{
    setField(MinScore, Value, Modified);
}

void TVocEinstellungen::SetMultipleChoice(int Value)
{
    setField(MultipleChoice, Value, Modified);
}

void TVocEinstellungen::SetKontext(bool Value)
{
    setField(Kontext, Value, Modified);
}

void TVocEinstellungen::SetNichtZuSchwer(int Level, bool Allowed)
{
    // A level out of range is ignored here and counts as allowed in GetNichtZuSchwer, so an
    // unknown level never excludes an entry.
    if (Level >= 0 && Level < DifficultyLevels)
        setField(NichtZuSchwer[Level], Allowed, Modified);
}

bool TVocEinstellungen::GetNichtZuSchwer(int Level) const
{
    return Level < 0 || Level >= DifficultyLevels || NichtZuSchwer[Level];
}

void TVocEinstellungen::SetWortart(int Wortart, bool Allowed)
{
    // The word class picks one bit of the mask, modulo 32 so that the shift stays within the int.
    // Class 3 gives 8, and clearing it from the full mask 16777215 leaves 16777207; class 35 would
    // hit the same bit.
    const int bit = 1 << (unsigned(Wortart) % 32);
    // A change of the word classes alone is saved like any other: a learner who only unticks a
    // word class and closes the settings with OK keeps that choice.
    setField(Wortarten, Allowed ? Wortarten | bit : Wortarten & ~bit, Modified);
}

bool TVocEinstellungen::HasWortart(int Wortart) const
{
    return Wortarten & (1 << (unsigned(Wortart) % 32));
}

void TVocEinstellungen::SetSelection(const QString &Name)
{
    // A named area that is already selected is not loaded again. The empty name always goes on, so
    // the learner's own list is loaded anew and Modified is raised even if the selection was empty
    // before.
    if (!Name.isEmpty() && Name == Selection)
        return;
    // Runs before Selection changes, so during the call the object still carries the old name.
    // Without a LoadSelection function the name is still stored, with a count of 0.
    LibraryCount = LoadSelection ? LoadSelection(Name) : 0;
    Selection = Name;
    Modified = true;
}

QString TVocEinstellungen::FileName()
{
    return loggedIn() ? userFolder() + QStringLiteral("qor_F.ini") : ProgramDir + QStringLiteral("prefs.ini");
}

void TVocEinstellungen::Load()
{
    // Pending changes are not saved first: the reads below overwrite them and Modified is cleared
    // at the end, so a caller who wants to keep them must call Save before.
    m_file = FileName();
    IniFile ini(m_file);
    const QString &section = IniCommonSection;
    Richtung = choiceOf(ini.readString(section, QStringLiteral("Richtung")), RichtungTexts);
    // Only a missing key means the basic vocabulary: an empty value is the learner's own list, and
    // reading it as the basic vocabulary would drop that choice at every start.
    SetSelection(ini.valueExists(section, QStringLiteral("Selection"))
                     ? ini.readString(section, QStringLiteral("Selection"))
                     : DefaultSelection);
    // The cast keeps the low eight bits, so 259 in the file becomes 3.
    Modus = quint8(ini.readInteger(section, QStringLiteral("Modus"), 0));
    MultipleChoice = ini.readInteger(section, QStringLiteral("Multiple Choice/Eintippen"), 50);
    Sprache = choiceOf(ini.readString(section, QStringLiteral("Sprache")), SpracheTexts);
    Kontext = ini.readBool(section, QStringLiteral("Kontext"), true);
    Wortarten = ini.readInteger(section, QStringLiteral("Wortarten"), AllWortarten);
    for (int level = 0; level < DifficultyLevels; ++level)
        NichtZuSchwer[level] = ini.readBool(section, difficultyKey(level), true);
    MaxScore = ini.readInteger(section, QStringLiteral("MaxScore"), 75);
    MinScore = ini.readInteger(section, QStringLiteral("MinScore"), -100);
    NotLoaded = false;
    // Must come after SetSelection, which raises the flag while loading; otherwise freshly read
    // settings would be written back as if the learner had changed them.
    Modified = false;
}

bool TVocEinstellungen::Save()
{
    // Into the file they were loaded from: settings still unsaved when their user logged off (a full
    // disk) must not land in the anonymous prefs.ini, nor under the next user's name.
    const QString file = m_file.isEmpty() ? FileName() : m_file;
    const QString folder = path::folderOf(file);
    // On failure Modified stays raised, so a later Save or the destructor tries again.
    if (!path::folderExists(folder) && !path::createFolders(folder)) {
        qor::TellSaveFailure(
            QStringLiteral(u"Die Trainingseinstellungen konnten nicht gespeichert werden: Der "
                           u"Ordner %1 kann nicht angelegt werden.")
                .arg(path::display(folder)));
        return false;
    }
    IniFile ini(file);
    const QString &section = IniCommonSection;
    bool written = true;
    auto write = [&](const QString &key, const QString &value) {
        // After the first failure the short circuit skips the remaining writes, so lastError()
        // below is asked with no further write in between.
        written = written && ini.writeString(section, key, value);
    };
    write(QStringLiteral("Modus"), QString::number(Modus & 0x7F));
    // Written even when empty, because Load tells an empty value from a missing key.
    write(QStringLiteral("Selection"), Selection);
    write(QStringLiteral("Richtung"), textOf(Richtung, RichtungTexts));
    write(QStringLiteral("Sprache"), textOf(Sprache, SpracheTexts));
    write(QStringLiteral("Kontext"), Kontext ? QStringLiteral("1") : QStringLiteral("0"));
    write(QStringLiteral("Wortarten"), QString::number(Wortarten));
    write(QStringLiteral("Multiple Choice/Eintippen"), QString::number(MultipleChoice));
    for (int level = 0; level < DifficultyLevels; ++level)
        write(difficultyKey(level), NichtZuSchwer[level] ? QStringLiteral("1") : QStringLiteral("0"));
    write(QStringLiteral("MaxScore"), QString::number(MaxScore));
    write(QStringLiteral("MinScore"), QString::number(MinScore));
    // A file that could not be written keeps the settings marked, so that they are not taken for
    // saved, and the learner hears of it at every change that is lost.
    if (!written) {
        qor::TellSaveFailure(
            QStringLiteral("Die Trainingseinstellungen konnten nicht gespeichert werden.\r") +
            ini.lastError());
        return false;
    }
    Modified = false;
    // Settings that were never loaded are tied from here on to the file they were first saved in.
    m_file = file;
    return true;
}

int ModusIndex(const QString &Name)
{
    const QString lower = Name.toLower();
    for (int i = 0; i < TVocEinstellungen::ModeCount; ++i)
        if (ModusNames[i] == lower)
            return i;
    // An unknown name gives the same result as "abfragen", so callers cannot tell the two apart.
    return 0;
}

QString ModusName(int Modus)
{
    // The mask leaves 0 to 127 even for a negative number, so only the upper bound needs a test:
    // 131 gives 3, "techno", while -1 gives 127 and an empty name.
    const int index = Modus & 0x7F;
    return index < TVocEinstellungen::ModeCount ? ModusNames[index] : QString();
}

QString ModusDisplayName(int Modus)
{
    static const std::array<QString, TVocEinstellungen::ModeCount> names = {
        QStringLiteral("Abfragen"),  QStringLiteral("Klassisch"),       QStringLiteral("Abgedreht"),
        QStringLiteral("Techno"),    QStringLiteral("Schreibmaschine"), QStringLiteral("Flughafen"),
        QStringLiteral("Free Fall"), QStringLiteral("Las Vegas"),       QStringLiteral("3D"),
        QStringLiteral("Highway"),
    };
    const int index = Modus & 0x7F;
    return index < TVocEinstellungen::ModeCount ? names[index] : QString();
}
