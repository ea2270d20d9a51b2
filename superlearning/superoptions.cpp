/*
 * Holds the settings of the superlearning modes as fields and moves them between those fields and
 * the registry. Tables pair a stored name with a pointer to the field and its rules, so that
 * SetDefaults, Load and Save walk the same lists. Load starts from the defaults and lays the
 * stored values over them; Save writes everything as one batch, and Modified decides whether the
 * destructor saves at all. The music folder and volume live in the shared Music object instead of
 * fields here. Picking a background page and checking the photo folder build on the loaded values.
 */
#include "superlearning/superoptions.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "engine/music.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "trainer/common/programsettings.h"

#include <algorithm>
#include <optional>
#include <span>

TSuperOptions *SuperOptions = nullptr;

const QString TSuperOptions::SubKey = QStringLiteral("Super");

namespace {

using qor::Registry;
namespace path = qor::path;

// One row is all that a further number needs besides its field, because the loops reach the field
// through the member pointer. defaultValue has to lie between min and max, since SetDefaults
// assigns it without clamping.
struct NumberSetting
{
    const char16_t *name;
    int TSuperOptions::*field;
    int min;
    int max;
    int defaultValue;
};

// Stored as registry numbers; a stored value outside its range is pulled to the nearer end.
constexpr NumberSetting kNumbers[] = {
    {u"AirBGRDelay", &TSuperOptions::AirBGRDelay, 0, 600, 60},
    {u"AirCharDelay", &TSuperOptions::AirCharDelay, 0, 500, 100},
    {u"AirBDelay", &TSuperOptions::AirBDelay, 0, 2000, 300},
    {u"AirMainPause", &TSuperOptions::AirMainPause, 0, 5000, 1000},
    {u"VegasFaktor", &TSuperOptions::VegasFaktor, 20, 200, 100},
    {u"DDTextDelay", &TSuperOptions::DDTextDelay, 1000, 20000, 2000},
    {u"DDCharDelay", &TSuperOptions::DDCharDelay, 10, 210, 40},
    {u"DDBGRDelay", &TSuperOptions::DDBGRDelay, 0, 600, 60},
    {u"S3DBColor", &TSuperOptions::S3DBColor, 0, 0xFFFFFF, 0x990033},
    {u"S3DTColor", &TSuperOptions::S3DTColor, 0, 0xFFFFFF, 0xFFFFFF},
    {u"TechnoRand", &TSuperOptions::TechnoRand, 0, 200, 100},
    {u"TechnoMode", &TSuperOptions::TechnoMode, 0, 8, 0},
    {u"TechnoFrameDelay", &TSuperOptions::TechnoFrameDelay, 0, 100000, 4000},
    {u"TechnoTextDelay", &TSuperOptions::TechnoTextDelay, 0, 100000, 3000},
    {u"TechnoSpeed", &TSuperOptions::TechnoSpeed, -25, 25, 1},
    {u"TechnoTransparenz", &TSuperOptions::TechnoTransparenz, 0, 100, 40},
    {u"KlassikFaktor", &TSuperOptions::KlassikFaktor, 20, 500, 100},
    {u"Faktor", &TSuperOptions::Faktor, 50, 400, 100},
    {u"TextDelay", &TSuperOptions::TextDelay, 0, 100, 80},
    {u"Madness", &TSuperOptions::Madness, 1, 10, 9},
};

// Kept in the registry as a number: Save writes 1 or 0, and Load takes anything but 0 as true.
struct FlagSetting
{
    const char16_t *name;
    bool TSuperOptions::*field;
    bool defaultValue;
};

// "Sprachausgabe" and "Musik" are written ahead of the others and have defaults of their own.
constexpr FlagSetting kFlags[] = {
    {u"TechnoScrolling", &TSuperOptions::TechnoScrolling, false},
    {u"TechnoFading", &TSuperOptions::TechnoFading, true},
    {u"Schwarz-Weiß", &TSuperOptions::SchwarzWeiss, false},
    {u"OhneHintergrund", &TSuperOptions::OhneHintergrund, false},
};

struct TextSetting
{
    const char16_t *name;
    QString TSuperOptions::*field;
    // A missing font name would leave a mode without a font, so a missing value keeps the default;
    // the other texts read as empty when missing (empty page name: a random page).
    bool missingKeepsDefault;
};

constexpr TextSetting kTexts[] = {
    {u"Air", &TSuperOptions::Air, false},
    {u"DD", &TSuperOptions::DD, false},
    {u"S3DVSchrift", &TSuperOptions::S3DVSchrift, true},
    {u"S3DBSchrift", &TSuperOptions::S3DBSchrift, true},
    {u"TechnoPhotoDir", &TSuperOptions::TechnoPhotoDir, false},
    {u"TechnoSchrift", &TSuperOptions::TechnoSchrift, true},
    {u"Schrift", &TSuperOptions::Schrift, true},
};

// There is no range here: parseColour alone decides whether a stored text counts, and what it
// accepts is taken unclamped. S3DBColor and S3DTColor do not belong to this kind; they are stored
// as numbers through kNumbers.
struct ColourSetting
{
    const char16_t *name;
    int TSuperOptions::*field;
    int defaultValue;
};

// Stored as hexadecimal text. Each group is read together: when one of them does not parse, the
// whole group takes its defaults, so a mode never pairs a stored colour with a default one.
constexpr ColourSetting kTarvikColours[] = {
    {u"TarvikBGRColor", &TSuperOptions::TarvikBGRColor, 0xFFFFFF},
    {u"TarvikTXTColor", &TSuperOptions::TarvikTXTColor, 0x000000},
};
constexpr ColourSetting kTechnoColours[] = {
    {u"TechnoBGRColor", &TSuperOptions::TechnoBGRColor, 0x000000},
    {u"TechnoTextColor", &TSuperOptions::TechnoTextColor, 0xFFFFFF},
    {u"TechnoBMPColor", &TSuperOptions::TechnoBMPColor, 0x990099},
};

// The volume belongs to Music and has no row in kNumbers. The default applies only when the key
// exists without a "Volume" value; SetDefaults, and Load without a key, leave the player's volume
// as it is.
constexpr int kVolumeMin = -24;
constexpr int kVolumeMax = 0;
constexpr int kVolumeDefault = -12;

QString nameOf(const char16_t *name)
{
    return QString::fromUtf16(name);
}

// "990099": at least six upper-case digits, no prefix; a negative value as its 32-bit pattern.
QString colourText(int value)
{
    // 0x99 gives "99" and is padded to "000099". The cast to unsigned avoids a minus sign: -1
    // gives "FFFFFFFF", which parseColour turns back into -1.
    return QString::number(quint32(value), 16).toUpper().rightJustified(6, u'0');
}

// The hexadecimal text of a colour as stored; nothing when it is not one.
std::optional<int> parseColour(const QString &text)
{
    // Eight digits are the most that colourText can produce for 32 bits. Empty text stands for a
    // missing value here, because Load passes it when nothing could be read.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    // toUInt also takes a leading plus sign, which colourText never writes, so signs are refused
    // separately.
    if (!ok || text.startsWith(u'+') || text.startsWith(u'-'))
        return std::nullopt;
    return int(value);
}

// Page names of a background folder: every page below it, named relative to the folder without
// the extension. Pages of subfolders keep their subfolder in the name, so that folder + name +
// ".htx" finds them.
QStringList pageNames(const QString &folder)
{
    QStringList files;
    FindFiles(folder, &files, QStringLiteral(".htx"));
    QStringList names;
    names.reserve(files.size());
    // Each path has to begin with folder, because its length is cut off the front and the four
    // characters of ".htx" off the end: with folder "D:\Air\", "D:\Air\sub\p1.htx" becomes
    // "sub\p1".
    for (const QString &file : files)
        names.append(file.mid(folder.size()).chopped(4));
    return names;
}

// PageBaseDir must end in a backslash already, as none is inserted before "hqor". The result ends
// in one too, so page names can be appended directly.
QString pageFolder(const QString &name)
{
    return PageBaseDir + QStringLiteral(u"hqor\\") + name + u'\\';
}

// Supplies the default for Sprachausgabe. WaveDir is tested first, because with an empty one the
// bare file name would be looked up without a folder.
bool holdsCourseRecordings()
{
    return !WaveDir.isEmpty() && path::fileExists(WaveDir + QStringLiteral("QOR_F"));
}

QString superKey()
{
    return UserRegistryKey() + u'\\' + TSuperOptions::SubKey;
}

} // namespace

// Without a FontInstalled function the platform's own font test is used. The settings are not read
// here; that takes a call of Load. The shared Music is created only if there is none yet, and the
// destructor does not delete it.
TSuperOptions::TSuperOptions(FontLookup FontInstalled)
    : m_fontInstalled(FontInstalled ? std::move(FontInstalled) : FontLookup(qor::FontAvailable))
{
    DDDir = pageFolder(QStringLiteral("SuperDD"));
    // The page lists are taken once here; PickBackgroundPage draws from them without searching the
    // folders again.
    DDPages = pageNames(DDDir);
    AirDir = pageFolder(QStringLiteral("Air"));
    AirPages = pageNames(AirDir);
    Alternate = false;
    DefaultMP3Dir = ProgramDir + QStringLiteral(u"MP3\\");
    if (!Music)
        Music = new TMusic(DefaultMP3Dir);
}

TSuperOptions::~TSuperOptions()
{
    SaveIfModified();
}

// Also sends Music back to DefaultMP3Dir, but keeps its volume. Modified ends up true so that a
// reset gets saved; Load, which uses the defaults only as a starting point, clears it again.
void TSuperOptions::SetDefaults()
{
    Musik = true;
    if (Music)
        Music->SetFolder(DefaultMP3Dir);
    for (const ColourSetting &c : kTarvikColours)
        this->*c.field = c.defaultValue;
    for (const ColourSetting &c : kTechnoColours)
        this->*c.field = c.defaultValue;
    for (const NumberSetting &n : kNumbers)
        this->*n.field = n.defaultValue;
    for (const FlagSetting &f : kFlags)
        this->*f.field = f.defaultValue;
    Air.clear();
    DD.clear();
    // Gives the first installed name, or the last one untested when none is installed, so the font
    // name is never empty. If Andale Mono is missing and Verdana is there, TechnoSchrift becomes
    // Verdana; if all three are missing, it becomes courier new. The list must not be empty.
    auto firstInstalled = [this](std::initializer_list<const char16_t *> names) {
        for (const char16_t *name : names)
            if (m_fontInstalled(nameOf(name)))
                return nameOf(name);
        return nameOf(*std::prev(names.end()));
    };
    S3DVSchrift = firstInstalled({u"Impact", u"Arial"});
    S3DBSchrift = firstInstalled({u"Georgia", u"Arial"});
    TechnoSchrift = firstInstalled({u"Andale Mono", u"Verdana", u"courier new"});
    const QString techno = ProgramDir + QStringLiteral(u"Techno\\");
    TechnoPhotoDir = path::folderExists(techno) ? techno : QString();
    Schrift = QStringLiteral("Arial");
    Sprachausgabe = holdsCourseRecordings();
    Modified = true;
}

// SetDefaults has to run first: the reads below pass the current field as the fallback, so a
// missing value keeps its default. The key is remembered in m_key for Save.
void TSuperOptions::Load()
{
    SetDefaults();
    Registry &registry = Registry::currentUser();
    const QString key = superKey();
    m_key = key;
    QString musicFolder = DefaultMP3Dir;
    if (registry.keyExists(key)) {
        auto number = [&](const QString &name, int defaultValue, int min, int max) {
            const std::optional<quint32> stored = registry.readDword(key, name);
            // The cast to int has to come before the clamp. TechnoSpeed -25 is stored as
            // 0xFFFFFFE7 and comes back as -25; clamped as unsigned it would end at the maximum,
            // 25. A stored 30 is pulled to 25.
            return stored ? std::clamp(int(*stored), min, max) : defaultValue;
        };
        auto flag = [&](const QString &name, bool defaultValue) {
            const std::optional<quint32> stored = registry.readDword(key, name);
            return stored ? *stored != 0 : defaultValue;
        };
        if (Music)
            Music->SetVolume(number(QStringLiteral("Volume"), kVolumeDefault, kVolumeMin, kVolumeMax));
        Sprachausgabe = flag(QStringLiteral("Sprachausgabe"), Sprachausgabe);
        Musik = flag(QStringLiteral("Musik"), Musik);
        musicFolder = PathFromStore(registry.readString(key, QStringLiteral("MP3")).value_or(DefaultMP3Dir));
        for (const NumberSetting &n : kNumbers)
            this->*n.field = number(nameOf(n.name), this->*n.field, n.min, n.max);
        for (const FlagSetting &f : kFlags)
            this->*f.field = flag(nameOf(f.name), this->*f.field);
        for (const TextSetting &t : kTexts) {
            const QString name = nameOf(t.name);
            // There are three outcomes: readable text is taken, a missing value clears the field
            // unless the row keeps its default, and a value that exists but cannot be read as text
            // leaves the default. A missing TechnoPhotoDir is cleared here and gets its folder
            // further down.
            if (std::optional<QString> stored = registry.readString(key, name))
                this->*t.field = *stored;
            else if (!t.missingKeepsDefault && !registry.valueExists(key, name))
                (this->*t.field).clear();
        }
        for (auto group : {std::span<const ColourSetting>(kTarvikColours),
                           std::span<const ColourSetting>(kTechnoColours)}) {
            // The whole group is parsed before a field changes, with values in the same order as
            // the rows. If TechnoBMPColor is missing while the other two parse, all three keep
            // their defaults, and the Tarvik pair is not affected.
            QList<std::optional<int>> values;
            for (const ColourSetting &c : group)
                values.append(parseColour(registry.readString(key, nameOf(c.name)).value_or(QString())));
            if (std::all_of(values.begin(), values.end(), [](const auto &v) { return v.has_value(); }))
                for (qsizetype i = 0; i < values.size(); ++i)
                    this->*group[i].field = *values[i];
        }
        // A folder gone since (the course moved, the disk is not there) reads as the default.
        TechnoPhotoDir = PathFromStore(TechnoPhotoDir);
        if (TechnoPhotoDir.isEmpty() || !path::folderExists(TechnoPhotoDir))
            TechnoPhotoDir = ProgramDir + QStringLiteral(u"Techno\\");
    }
    // If the stored music folder does not exist, the player stays with DefaultMP3Dir, which
    // SetDefaults has already set.
    if (Music && path::folderExists(musicFolder))
        Music->SetFolder(musicFolder);
    // SetDefaults has raised the flag, so it is lowered last. A session without changes then
    // writes nothing, even when the key did not exist.
    Modified = false;
}

// Modified is cleared only when the batch reports success. After a failure the changes still count
// as unsaved, and the next SaveIfModified tries again.
bool TSuperOptions::Save()
{
    Registry &registry = Registry::currentUser();
    // Writes back to the key that was last loaded or saved, even if superKey would give a
    // different one by now; superKey serves only while m_key is empty.
    const QString key = m_key.isEmpty() ? superKey() : m_key;
    Registry::Batch batch(registry);
    auto number = [&](const QString &name, int value) { registry.writeDword(key, name, quint32(value)); };
    auto text = [&](const QString &name, const QString &value) { registry.writeString(key, name, value); };
    registry.createKey(key);
    // Without the music player its two values stay as stored.
    if (Music)
        text(QStringLiteral("MP3"), StoredPath(Music->Folder()));
    number(QStringLiteral("Sprachausgabe"), Sprachausgabe ? 1 : 0);
    number(QStringLiteral("Musik"), Musik ? 1 : 0);
    if (Music)
        number(QStringLiteral("Volume"), Music->GetVolume());
    for (const ColourSetting &c : kTarvikColours)
        text(nameOf(c.name), colourText(this->*c.field));
    for (const ColourSetting &c : kTechnoColours)
        text(nameOf(c.name), colourText(this->*c.field));
    for (const NumberSetting &n : kNumbers)
        number(nameOf(n.name), this->*n.field);
    for (const FlagSetting &f : kFlags)
        number(nameOf(f.name), this->*f.field ? 1 : 0);
    // TechnoPhotoDir is the one path among these texts, so it alone goes through StoredPath, the
    // counterpart of PathFromStore in Load.
    for (const TextSetting &t : kTexts)
        text(nameOf(t.name),
             t.field == &TSuperOptions::TechnoPhotoDir ? StoredPath(TechnoPhotoDir) : this->*t.field);
    const bool complete = batch.end();
    if (complete) {
        Modified = false;
        m_key = key;
    }
    return complete;
}

// True also when there was nothing to save; false means that a write was tried and did not
// complete.
bool TSuperOptions::SaveIfModified()
{
    return !Modified || Save();
}

// Returns a full file path, or an empty string when there is no page to offer. A configured page
// wins as long as its file exists, and it leaves LastBackgroundPage alone; if the file is gone, a
// random page is drawn instead.
QString TSuperOptions::PickBackgroundPage(bool Airport)
{
    const QString &configured = Airport ? Air : DD;
    const QString &folder = Airport ? AirDir : DDDir;
    const QStringList &pages = Airport ? AirPages : DDPages;
    const QString htx = QStringLiteral(".htx");

    if (!configured.isEmpty() && path::fileExists(folder + configured + htx))
        return folder + configured + htx;
    if (pages.isEmpty())
        return {};
    // Redrawn until it differs from the page picked last; a list that offers no other page gives
    // that page again rather than drawing for ever.
    const bool another = std::any_of(pages.begin(), pages.end(), [&](const QString &name) {
        return folder + name + htx != LastBackgroundPage;
    });
    QString page;
    // With pages a and b and a picked last, the loop draws until b comes up; with only a in the
    // list, another is false and one draw is enough. LastBackgroundPage is a full path shared by
    // both folders, so equal names in the two are not confused.
    do
        page = folder + pages[qor::random(int(pages.size()))] + htx;
    while (another && page == LastBackgroundPage);
    LastBackgroundPage = page;
    return page;
}

void TSuperOptions::SetMP3Dir(const QString &Folder)
{
    if (!Music)
        return;
    const QString before = Music->Folder();
    Music->SetFolder(Folder);
    // Compares what the player reports before and after instead of the argument, so Modified is
    // set only when its folder really changed.
    if (Music->Folder() != before)
        Modified = true;
}

QString TSuperOptions::GetMP3Dir() const
{
    return Music ? Music->Folder() : QString();
}

int TSuperOptions::MP3Count() const
{
    return Music ? Music->TitleCount() : 0;
}

// Takes over the folder and then checks it, reporting each problem in a message box. A folder that
// does not exist is reset to empty, while one without pictures is reported but stays set.
void TSuperOptions::SetTechnoPhotoDir(const QString &Folder)
{
    assign(TechnoPhotoDir, Folder);
    // Tested before the backslash is added, so that an empty name is not treated as a folder.
    if (TechnoPhotoDir.isEmpty()) {
        ShowMessageBox(
            QStringLiteral(u"Der Techno-Modus benötigt ein Verzeichnis mit Bildern (JPG oder BMP)!"),
            qor::MB_ICONSTOP);
        return;
    }
    assign(TechnoPhotoDir, path::withTrailingBackslash(TechnoPhotoDir));
    const QString shown = u'"' + path::display(TechnoPhotoDir) + u'"';
    if (!path::folderExists(TechnoPhotoDir)) {
        ShowMessageBox(QStringLiteral(u"Superlearning : Das Verzeichnis ") + shown +
                           QStringLiteral(u" existiert nicht!"),
                       qor::MB_ICONSTOP);
        assign(TechnoPhotoDir, QString());
    } else if (FindFiles(TechnoPhotoDir, nullptr, QStringLiteral(".jpg"), QStringLiteral(".bmp")) == 0) {
        ShowMessageBox(QStringLiteral(u"Superlearning : Das Verzeichnis ") + shown +
                           QStringLiteral(u" enthält keine Bilder (JPG oder BMP)!"),
                       qor::MB_ICONSTOP);
    }
}
