/*
 * Tests the superlearning settings object: its defaults, the reading and writing of its values in
 * the registry, its setters and its choice of background pages. The fixture points the global
 * folders into a temporary folder and swaps in a registry store of its own. Most table tests
 * prepare the disk or the store, build an object, flatten it with values() and compare it with an
 * expected map through differences(), so that a case names just what deviates from the defaults.
 * Creating the object also creates the global Music player, which outlives it and must be deleted
 * and set to null where a test needs a fresh one. The object's destructor saves pending changes,
 * so the order of destruction matters to what the store holds.
 */
#include "superlearning/superoptions.h"

#include "coursedata/folders.h"
#include "engine/music.h"
#include "platform/registry.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "tests/support/fake_clock.h"
#include "tests/support/qt_printers.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "trainer/common/programsettings.h"

#include <QDir>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace qor;

namespace {

// A program folder "prog\" with its music folder, the page base there too, a settings store of its
// own and scripted message boxes. Nobody is logged in, so the settings live under "Anonym".
class SuperOptionsTest : public testing::Test
{
public:
    SuperOptionsTest()
    {
        // The folder variables are global to the process, so they are reset before this test sets
        // its own and again in the destructor; otherwise one test's paths would reach the next.
        ResetFolderGlobals();
        tmp.makeFolder(QStringLiteral("prog/MP3"));
        ProgramDir = tmp.path(QStringLiteral("prog\\"));
        PageBaseDir = ProgramDir;
    }
    ~SuperOptionsTest() override
    {
        // This body runs before the members are destroyed, so the player goes while the temporary
        // folder still exists. Deleting null is harmless if a test has already removed the player.
        // Setting the pointer to null lets the next test's object create a new one.
        delete Music;
        Music = nullptr;
        ResetFolderGlobals();
    }

    // Fonts: the installed screen fonts.
    std::unique_ptr<TSuperOptions> make(const QStringList &fonts = {})
    {
        // The list is captured by value because the predicate lives on in the object after the
        // argument is gone. With the default empty list no font counts as installed, which is the
        // state defaultValues() describes. Case is ignored, so "verdana" in a test's list answers
        // a question for "Verdana".
        return std::make_unique<TSuperOptions>(
            [fonts](const QString &name) { return fonts.contains(name, Qt::CaseInsensitive); });
    }
    static QString key() { return userRegistryKeyOf({}) + QStringLiteral("\\Super"); }
    Registry &registry() { return store.registry(); }
    // A negative value is stored as its 32-bit pattern, for example -3 as 0xFFFFFFFD; reading it
    // back as a signed number gives -3 again.
    void storeDword(const QString &name, qint32 value) { registry().writeDword(key(), name, quint32(value)); }
    void storeString(const QString &name, const QString &value)
    {
        registry().writeString(key(), name, value);
    }

    // Members are destroyed in reverse order, so the folder outlives the store and the message
    // boxes.
    test::TempFolder tmp;
    test::ScopedRegistry store;
    test::ScriptedUi ui;
};

// Every stored value of the object, by its registry name, as text.
QMap<QString, QString> values(const TSuperOptions &o)
{
    // Colours kept as text in the store are shown here in hexadecimal without leading zeros, so a
    // stored "00FF00" compares as "FF00". The cast to unsigned makes a colour of -1 appear as
    // "FFFFFFFF" instead of a signed number. The two S3D colours are stored as numbers and
    // therefore shown in decimal.
    auto hex = [](int v) { return QString::number(quint32(v), 16).toUpper(); };
    return {
        {"TarvikBGRColor", hex(o.TarvikBGRColor)},
        {"TarvikTXTColor", hex(o.TarvikTXTColor)},
        {"Air", o.Air},
        {"AirBGRDelay", QString::number(o.AirBGRDelay)},
        {"AirCharDelay", QString::number(o.AirCharDelay)},
        {"AirBDelay", QString::number(o.AirBDelay)},
        {"AirMainPause", QString::number(o.AirMainPause)},
        {"VegasFaktor", QString::number(o.VegasFaktor)},
        {"DDTextDelay", QString::number(o.DDTextDelay)},
        {"DDCharDelay", QString::number(o.DDCharDelay)},
        {"DDBGRDelay", QString::number(o.DDBGRDelay)},
        {"DD", o.DD},
        {"S3DVSchrift", o.S3DVSchrift},
        {"S3DBSchrift", o.S3DBSchrift},
        {"S3DBColor", QString::number(o.S3DBColor)},
        {"S3DTColor", QString::number(o.S3DTColor)},
        {"TechnoRand", QString::number(o.TechnoRand)},
        {"TechnoBGRColor", hex(o.TechnoBGRColor)},
        {"TechnoTextColor", hex(o.TechnoTextColor)},
        {"TechnoBMPColor", hex(o.TechnoBMPColor)},
        {"TechnoScrolling", QString::number(o.TechnoScrolling)},
        {"TechnoFading", QString::number(o.TechnoFading)},
        {"TechnoMode", QString::number(o.TechnoMode)},
        {"TechnoPhotoDir", o.TechnoPhotoDir},
        {"TechnoFrameDelay", QString::number(o.TechnoFrameDelay)},
        {"TechnoTextDelay", QString::number(o.TechnoTextDelay)},
        {"TechnoSpeed", QString::number(o.TechnoSpeed)},
        {"TechnoTransparenz", QString::number(o.TechnoTransparenz)},
        {"TechnoSchrift", o.TechnoSchrift},
        {u"Schwarz-Weiß"_qs, QString::number(o.SchwarzWeiss)},
        {"OhneHintergrund", QString::number(o.OhneHintergrund)},
        {"Schrift", o.Schrift},
        {"KlassikFaktor", QString::number(o.KlassikFaktor)},
        {"Sprachausgabe", QString::number(o.Sprachausgabe)},
        {"Musik", QString::number(o.Musik)},
        {"Faktor", QString::number(o.Faktor)},
        {"TextDelay", QString::number(o.TextDelay)},
        {"Madness", QString::number(o.Madness)},
    };
}

// The values of a first start with no font installed, no Techno picture folder and no recordings.
// The keys must match those of values(), and a new setting has to be added to both. Booleans
// appear as "0" or "1"; the decimal colours 10027059 and 16777215 are 0x990033 and 0xFFFFFF.
QMap<QString, QString> defaultValues()
{
    return {
        {"TarvikBGRColor", "FFFFFF"},
        {"TarvikTXTColor", "0"},
        {"Air", ""},
        {"AirBGRDelay", "60"},
        {"AirCharDelay", "100"},
        {"AirBDelay", "300"},
        {"AirMainPause", "1000"},
        {"VegasFaktor", "100"},
        {"DDTextDelay", "2000"},
        {"DDCharDelay", "40"},
        {"DDBGRDelay", "60"},
        {"DD", ""},
        {"S3DVSchrift", "Arial"},
        {"S3DBSchrift", "Arial"},
        {"S3DBColor", "10027059"},
        {"S3DTColor", "16777215"},
        {"TechnoRand", "100"},
        {"TechnoBGRColor", "0"},
        {"TechnoTextColor", "FFFFFF"},
        {"TechnoBMPColor", "990099"},
        {"TechnoScrolling", "0"},
        {"TechnoFading", "1"},
        {"TechnoMode", "0"},
        {"TechnoPhotoDir", ""},
        {"TechnoFrameDelay", "4000"},
        {"TechnoTextDelay", "3000"},
        {"TechnoSpeed", "1"},
        {"TechnoTransparenz", "40"},
        {"TechnoSchrift", "courier new"},
        {u"Schwarz-Weiß"_qs, "0"},
        {"OhneHintergrund", "0"},
        {"Schrift", "Arial"},
        {"KlassikFaktor", "100"},
        {"Sprachausgabe", "0"},
        {"Musik", "1"},
        {"Faktor", "100"},
        {"TextDelay", "80"},
        {"Madness", "9"},
    };
}

// Returns one line per deviation, such as "Faktor: 200 instead of 100", so that a failed
// comparison with an empty list names the wrong settings at once.
QStringList differences(const QMap<QString, QString> &expected, const QMap<QString, QString> &actual)
{
    QStringList out;
    // The walk follows the expected keys, so a key found just in the actual map goes unnoticed. A
    // key missing from the actual map reads as an empty text and is reported unless an empty text
    // was expected.
    for (auto it = expected.begin(); it != expected.end(); ++it)
        if (actual.value(it.key()) != it.value())
            out.append(it.key() + ": " + actual.value(it.key()) + " instead of " + it.value());
    return out;
}

} // namespace

TEST_F(SuperOptionsTest, AFirstStartHasTheDefaultsAndWritesNothingUntilAValueChanges)
{
    {
        // The inner block ends the object's life before the store is examined, so the check after
        // it also covers what the destructor does.
        auto options = make();
        ASSERT_NE(Music, nullptr) << "the settings create the music player";
        EXPECT_EQ(Music->Folder(), ProgramDir + "MP3\\");
        EXPECT_EQ(options->DefaultMP3Dir, ProgramDir + "MP3\\");
        options->Load();
        EXPECT_EQ(differences(defaultValues(), values(*options)), QStringList());
        EXPECT_FALSE(options->Modified);
        EXPECT_FALSE(options->Alternate);
        EXPECT_EQ(options->GetMP3Dir(), ProgramDir + "MP3\\");
    }
    EXPECT_FALSE(registry().keyExists(key())) << "nothing changed, nothing written";
    EXPECT_EQ(ui.messages().size(), 0);

    {
        auto options = make();
        options->Load();
        // The default is 100, so 250 is a real change. Nothing calls Save here; the value can
        // reach the store through the destructor alone.
        options->SetKlassikFaktor(250);
        EXPECT_TRUE(options->Modified);
    }
    EXPECT_EQ(registry().readDword(key(), "KlassikFaktor"), 250u) << "the destructor saved the change";
}

TEST_F(SuperOptionsTest, DefaultsDependOnFontsPicturesAndRecordings)
{
    // The fixture is passed to the preparation as an argument, so the lambdas need no capture.
    // "<P>" in an expected value stands for the program folder, whose path is known only at run
    // time.
    struct Case
    {
        const char *name;
        QStringList fonts;
        std::function<void(SuperOptionsTest &)> prepare;
        QMap<QString, QString> expected; // values that differ from the first start's
    };
    // The font cases show an order of preference for TechnoSchrift: Andale Mono wins when Verdana
    // is there too, Verdana comes next, and "courier new" is left when neither is installed. The
    // name taken is the setting's own spelling, "Verdana", even though the list says "verdana".
    const Case cases[] = {
        {"no Impact, Georgia, Andale Mono or Verdana", {"Arial"}, nullptr, {}},
        {"every preferred font installed",
         {"Impact", "Georgia", "Andale Mono", "Verdana", "Arial"},
         nullptr,
         {{"S3DVSchrift", "Impact"}, {"S3DBSchrift", "Georgia"}, {"TechnoSchrift", "Andale Mono"}}},
        {"Verdana without Andale Mono", {"verdana"}, nullptr, {{"TechnoSchrift", "Verdana"}}},
        {"a picture folder Techno\\",
         {},
         [](SuperOptionsTest &t) { t.tmp.makeFolder("prog/Techno"); },
         {{"TechnoPhotoDir", "<P>Techno\\"}}},
        {"course recordings with their marker",
         {},
         [](SuperOptionsTest &t) {
             // An empty file is enough: its presence in WaveDir turns Sprachausgabe on, while the
             // next case has an existing folder without it and stays at 0.
             t.tmp.write("wave/QOR_F", "");
             WaveDir = t.tmp.path("wave\\");
         },
         {{"Sprachausgabe", "1"}}},
        {"a recordings folder without the marker",
         {},
         [](SuperOptionsTest &t) {
             t.tmp.makeFolder("ohne");
             WaveDir = t.tmp.path("ohne\\");
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // WaveDir is global and the Techno folder stays on disk, so both are undone before each
        // case. Without this a case would inherit the pictures or recordings of an earlier one and
        // depend on the order of the table.
        WaveDir.clear();
        QDir(tmp.nativePath("prog/Techno")).removeRecursively();
        // A case without preparation holds an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (c.prepare)
            c.prepare(*this);
        auto options = make(c.fonts);
        // The defaults are requested directly, without Load, and unlike a Load they count as a
        // change even on an object that was never altered.
        options->SetDefaults();
        EXPECT_TRUE(options->Modified);
        QMap<QString, QString> expected = defaultValues();
        // The value is copied first because replace() works in place and the table is constant.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected[it.key()] = QString(it.value()).replace("<P>", ProgramDir);
        EXPECT_EQ(differences(expected, values(*options)), QStringList());
        // Clearing the flag keeps the destructor from writing this case's values into the store,
        // which all cases share.
        options->Modified = false;
    }
}

TEST_F(SuperOptionsTest, StoredValuesAreReadWithinTheirRanges)
{
    // Here the preparation acts on the store instead of the disk, and the expected values are laid
    // over the defaults as they look when the key exists.
    struct Case
    {
        const char *name;
        std::function<void(SuperOptionsTest &)> store;
        QMap<QString, QString> expected; // values that differ from the defaults
    };
    // Numbers outside their range are moved to the nearest limit: 0x1000000 is one above 0xFFFFFF
    // and becomes 16777215. A value of the wrong type is ignored instead, so the text "200" leaves
    // Faktor at 100. The case that writes "madness" in lower case also shows that value names are
    // found regardless of case.
    const Case cases[] = {
        {"KlassikFaktor 5 is raised to 20",
         [](auto &t) { t.storeDword("KlassikFaktor", 5); },
         {{"KlassikFaktor", "20"}}},
        {"TechnoSpeed 40 is lowered to 25",
         [](auto &t) { t.storeDword("TechnoSpeed", 40); },
         {{"TechnoSpeed", "25"}}},
        {"TechnoSpeed -40 is raised to -25",
         [](auto &t) { t.storeDword("TechnoSpeed", -40); },
         {{"TechnoSpeed", "-25"}}},
        {"a negative speed within range",
         [](auto &t) { t.storeDword("TechnoSpeed", -3); },
         {{"TechnoSpeed", "-3"}}},
        {"Madness 0 is raised to 1", [](auto &t) { t.storeDword("madness", 0); }, {{"Madness", "1"}}},
        {"S3DBColor above 0xFFFFFF",
         [](auto &t) { t.storeDword("S3DBColor", 0x1000000); },
         {{"S3DBColor", "16777215"}}},
        {"a number stored as text keeps its default", [](auto &t) { t.storeString("Faktor", "200"); }, {}},
        {"a Boolean is on when not zero",
         [](auto &t) { t.storeDword("TechnoScrolling", 7); },
         {{"TechnoScrolling", "1"}}},
        {"Schwarz-Weiß", [](auto &t) { t.storeDword(u"Schwarz-Weiß"_qs, 1); }, {{u"Schwarz-Weiß"_qs, "1"}}},
        {"Musik off", [](auto &t) { t.storeDword("Musik", 0); }, {{"Musik", "0"}}},
        {"a Boolean stored as text keeps its default",
         [](auto &t) { t.storeString("TechnoFading", "0"); },
         {}},
        {"a missing page name reads as empty, a stored one as it is",
         [](auto &t) { t.storeString("DD", "Buero"); },
         {{"DD", "Buero"}}},
        {"a missing or empty picture folder becomes Techno\\ of the program folder",
         [](auto &t) { t.storeString("TechnoPhotoDir", ""); },
         {{"TechnoPhotoDir", "<P>Techno\\"}}},
        {"a stored picture folder, relative to the program folder",
         [](auto &t) {
             t.tmp.makeFolder(QStringLiteral("prog/Bilder"));
             t.storeString("TechnoPhotoDir", "Bilder\\");
         },
         {{"TechnoPhotoDir", "<P>Bilder\\"}}},
        // The course moved, or the disk is not there: the default serves.
        {"a stored picture folder that is gone",
         [](auto &t) { t.storeString("TechnoPhotoDir", "C:\\Bilder\\"); },
         {{"TechnoPhotoDir", "<P>Techno\\"}}},
        {"a missing font keeps its default, a stored one is taken",
         [](auto &t) { t.storeString("Schrift", "Georgia"); },
         {{"Schrift", "Georgia"}}},
        {"a font stored as a number keeps its default",
         [](auto &t) { t.storeDword("TechnoSchrift", 3); },
         {}},
        {"a page name stored as a number keeps its default", [](auto &t) { t.storeDword("Air", 3); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        registry().deleteKey(key());
        registry().createKey(key());
        c.store(*this);
        auto options = make();
        options->Load();
        QMap<QString, QString> expected = defaultValues();
        // With the key there, an empty picture folder is read and replaced.
        expected["TechnoPhotoDir"] = ProgramDir + "Techno\\";
        // The case's own values are laid over last, so that a case such as the one with "Bilder\"
        // can override the general expectation for the picture folder.
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            expected[it.key()] = QString(it.value()).replace("<P>", ProgramDir);
        EXPECT_EQ(differences(expected, values(*options)), QStringList());
        // Limiting or replacing a stored value does not count as a change. A stored 5 is used as
        // 20, yet the destructor does not write the 20 back.
        EXPECT_FALSE(options->Modified);
    }
}

TEST_F(SuperOptionsTest, ColourGroupsFallBackTogether)
{
    // Unlike in the tables above, the expected map here is not laid over the defaults: just the
    // colours named in it are compared.
    struct Case
    {
        const char *name;
        QMap<QString, QString> stored; // text values
        QMap<QString, QString> expected;
    };
    const QMap<QString, QString> techno = {
        {"TechnoBGRColor", "112233"}, {"TechnoTextColor", "445566"}, {"TechnoBMPColor", "778899"}};
    // The two Tarvik colours form one group and the three techno colours another. One missing or
    // unreadable member sends its whole group to the defaults and leaves the other group alone. A
    // colour is one to eight hexadecimal digits in either case, so "$123456", "-1" and "123456789"
    // are refused, while "FFFFFFFF" is taken as a full 32-bit pattern.
    const Case cases[] = {
        {"all stored",
         {{"TarvikBGRColor", "00FF00"},
          {"TarvikTXTColor", "abcdef"},
          {"TechnoBGRColor", "112233"},
          {"TechnoTextColor", "445566"},
          {"TechnoBMPColor", "778899"}},
         {{"TarvikBGRColor", "FF00"},
          {"TarvikTXTColor", "ABCDEF"},
          {"TechnoBGRColor", "112233"},
          {"TechnoTextColor", "445566"},
          {"TechnoBMPColor", "778899"}}},
        {"TechnoBGRColor XYZ resets the three techno colours, not the Tarvik ones",
         {{"TarvikBGRColor", "123456"},
          {"TarvikTXTColor", "654321"},
          {"TechnoBGRColor", "XYZ"},
          {"TechnoTextColor", "445566"},
          {"TechnoBMPColor", "778899"}},
         {{"TarvikBGRColor", "123456"},
          {"TarvikTXTColor", "654321"},
          {"TechnoBGRColor", "0"},
          {"TechnoTextColor", "FFFFFF"},
          {"TechnoBMPColor", "990099"}}},
        {"one Tarvik colour missing resets both",
         {{"TarvikBGRColor", "123456"},
          {"TechnoBGRColor", "112233"},
          {"TechnoTextColor", "445566"},
          {"TechnoBMPColor", "778899"}},
         {{"TarvikBGRColor", "FFFFFF"}, {"TarvikTXTColor", "0"}, {"TechnoBGRColor", "112233"}}},
        {"a prefix or a sign is no colour",
         {{"TarvikBGRColor", "$123456"},
          {"TarvikTXTColor", "654321"},
          {"TechnoBGRColor", "-1"},
          {"TechnoTextColor", "445566"},
          {"TechnoBMPColor", "778899"}},
         {{"TarvikBGRColor", "FFFFFF"}, {"TarvikTXTColor", "0"}, {"TechnoBGRColor", "0"}}},
        {"nine digits are too many",
         {{"TarvikBGRColor", "123456789"}, {"TarvikTXTColor", "654321"}},
         {{"TarvikBGRColor", "FFFFFF"}, {"TarvikTXTColor", "0"}}},
        {"eight digits are a 32-bit pattern",
         {{"TarvikBGRColor", "FFFFFFFF"}, {"TarvikTXTColor", "0"}},
         {{"TarvikBGRColor", "FFFFFFFF"}, {"TarvikTXTColor", "0"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        registry().deleteKey(key());
        for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
            storeString(it.key(), it.value());
        auto options = make();
        options->Load();
        const QMap<QString, QString> got = values(*options);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(got[it.key()], it.value()) << qPrintable(it.key());
    }

    // A colour stored as a number is of the wrong type: its group takes the defaults.
    registry().deleteKey(key());
    // The same digits would be accepted as text. TarvikTXTColor is stored correctly, so its return
    // to 0 shows that the group falls back and not just the faulty member.
    storeDword("TarvikBGRColor", 0x123456);
    storeString("TarvikTXTColor", "654321");
    auto options = make();
    options->Load();
    EXPECT_EQ(options->TarvikBGRColor, 0xFFFFFF);
    EXPECT_EQ(options->TarvikTXTColor, 0);
}

TEST_F(SuperOptionsTest, SaveWritesEveryValueInItsEncodingAndLoadReadsItBack)
{
    // The music folder must exist before SetMP3Dir is called, because a missing folder is refused
    // and leaves the settings unmarked.
    tmp.write("lieder/a.mp3", "x");
    // With Impact installed, S3DVSchrift has the default "Impact", although no setter touches it.
    // The check of the stored value below therefore shows that Save also writes settings that were
    // never changed.
    auto options = make({"Impact"});
    options->Load();
    options->SetTarvikBGRColor(0x00ABCDEF);
    options->SetTechnoBMPColor(0x12);
    options->SetTechnoSpeed(-7);
    options->SetSchwarzWeiss(true);
    options->SetSprachausgabe(true);
    options->SetMusik(false);
    options->SetAir(u"Flughafen Orly"_qs);
    options->SetSchrift(u"Times New Roman"_qs);
    options->SetS3DBColor(0x0000FF);
    options->SetMP3Dir(tmp.path("lieder"));
    // The volume belongs to the player, not to the settings object; Save fetches it from there and
    // writes it as "Volume".
    Music->SetVolume(-20);
    ASSERT_TRUE(options->Modified);
    ASSERT_TRUE(options->Save());
    EXPECT_FALSE(options->Modified);

    EXPECT_EQ(registry().readString(key(), "TarvikBGRColor"), "ABCDEF");
    EXPECT_EQ(registry().readString(key(), "TechnoBMPColor"), "000012") << "at least six digits";
    EXPECT_EQ(registry().readString(key(), "TarvikTXTColor"), "000000");
    // A negative number is stored as its 32-bit pattern, here 0xFFFFFFF9 for -7.
    EXPECT_EQ(registry().readDword(key(), "TechnoSpeed"), quint32(-7));
    EXPECT_EQ(registry().readDword(key(), u"Schwarz-Weiß"_qs), 1u);
    EXPECT_EQ(registry().readDword(key(), "Musik"), 0u);
    EXPECT_EQ(registry().readDword(key(), "S3DBColor"), 0xFFu) << "a plain number in the order 0xRRGGBB";
    EXPECT_EQ(registry().readDword(key(), "Volume"), quint32(-20));
    EXPECT_EQ(registry().readString(key(), "MP3"), tmp.path("lieder\\"));
    EXPECT_EQ(registry().readString(key(), "S3DVSchrift"), "Impact");
    EXPECT_EQ(registry().valueNames(key()).size(), 40) << "38 settings, \"MP3\" and \"Volume\"";

    // The snapshot is taken from the live object and then compared with a second object that knows
    // nothing but the store.
    QMap<QString, QString> saved = values(*options);
    // No picture folder was saved as empty, and an empty stored folder reads as Techno\ of the
    // program folder, there or not.
    saved["TechnoPhotoDir"] = ProgramDir + "Techno\\";
    // The old player still holds the folder and the volume that were just set. Only with a new
    // player do the checks below prove that Load brought them from the store.
    delete Music;
    Music = nullptr;
    // This object is built without fonts, so its own default for S3DVSchrift would be "Arial"; the
    // "Impact" expected after Load can come from the store alone.
    auto again = make();
    // Before Load the new player has the default folder, which shows that construction does not
    // yet apply the stored one.
    EXPECT_EQ(Music->Folder(), ProgramDir + "MP3\\");
    again->Load();
    EXPECT_EQ(differences(saved, values(*again)), QStringList());
    EXPECT_EQ(Music->Folder(), tmp.path("lieder\\")) << "the stored music folder";
    EXPECT_EQ(Music->GetVolume(), -20);
    EXPECT_FALSE(again->Modified);
}

TEST_F(SuperOptionsTest, VolumeAndMusicFolderGoToThePlayer)
{
    // An empty volume means that no "Volume" value is written, which is different from storing 0.
    // In the folders "<T>" stands for the temporary folder and "<P>" for the program folder.
    struct Case
    {
        const char *name;
        std::optional<qint32> volume;
        QString folder; // stored "MP3"; "-" for none
        int expectedVolume;
        QString expectedFolder;
    };
    // The volume range is -24 to 0, with -12 when the key exists but holds no volume. A folder is
    // applied if it exists; otherwise the player keeps the one it was created with.
    const Case cases[] = {
        {"-30 is raised to -24", -30, "-", -24, "<P>MP3\\"},
        {"5 is lowered to 0", 5, "-", 0, "<P>MP3\\"},
        {"missing gives -12", std::nullopt, "-", -12, "<P>MP3\\"},
        {"a stored folder that is gone leaves the default", -6, "<T>weg\\", -6, "<P>MP3\\"},
        {"a stored folder that exists", -6, "<T>lieder\\", -6, "<T>lieder\\"},
    };
    tmp.write("lieder/a.mp3", "x");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        registry().deleteKey(key());
        registry().createKey(key());
        if (c.volume)
            storeDword("Volume", *c.volume);
        if (c.folder != "-")
            storeString("MP3", QString(c.folder).replace("<T>", tmp.path()));
        auto options = make();
        // No case expects -1, so a Load that left the volume alone would be noticed.
        Music->SetVolume(-1);
        options->Load();
        EXPECT_EQ(Music->GetVolume(), c.expectedVolume);
        EXPECT_EQ(Music->Folder(),
                  QString(c.expectedFolder).replace("<P>", ProgramDir).replace("<T>", tmp.path()));
        EXPECT_EQ(ui.messages().size(), 0) << "a stored folder that is gone is passed over silently";
        // The settings object goes before the player. The player is then removed so that the next
        // case starts from the default folder rather than from the one loaded here.
        options.reset();
        delete Music;
        Music = nullptr;
    }

    // Without a key the volume is not touched.
    registry().deleteKey(key());
    auto options = make();
    Music->SetVolume(-3);
    options->Load();
    // A key without a volume gives -12, as in the table, but without any key Load leaves the
    // player's -3 as it is.
    EXPECT_EQ(Music->GetVolume(), -3);
}

TEST_F(SuperOptionsTest, SettersMarkOnlyRealChanges)
{
    tmp.write("lieder/a.mp3", "x");
    tmp.write("lieder/b.mp3", "x");
    auto options = make();
    options->Load();
    struct Case
    {
        const char *name;
        std::function<void(TSuperOptions &)> change;
        bool modified;
    };
    // The cases share one object and run in this order, so each starts from what the earlier ones
    // left. "Arial" is the same text only because it comes before the change to "arial".
    const Case cases[] = {
        {"the same number", [](TSuperOptions &o) { o.SetFaktor(100); }, false},
        {"another number", [](TSuperOptions &o) { o.SetFaktor(101); }, true},
        {"the same text", [](TSuperOptions &o) { o.SetSchrift("Arial"); }, false},
        {"a text that differs only in case", [](TSuperOptions &o) { o.SetSchrift("arial"); }, true},
        {"the same Boolean", [](TSuperOptions &o) { o.SetMusik(true); }, false},
        {"another Boolean", [](TSuperOptions &o) { o.SetTechnoFading(false); }, true},
        {"the same music folder", [this](TSuperOptions &o) { o.SetMP3Dir(ProgramDir + "MP3"); }, false},
        {"a missing music folder", [this](TSuperOptions &o) { o.SetMP3Dir(tmp.path("weg\\")); }, false},
        {"another music folder", [this](TSuperOptions &o) { o.SetMP3Dir(tmp.path("lieder")); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag stays set once a setter has raised it, so it is cleared before each change.
        options->Modified = false;
        c.change(*options);
        EXPECT_EQ(options->Modified, c.modified);
    }
    // Both files of "lieder" are counted, so the last case really moved the player to the new
    // folder.
    EXPECT_EQ(options->MP3Count(), 2);
    ASSERT_EQ(ui.messages().size(), 1) << "the music player tells the missing folder";
    EXPECT_TRUE(ui.messages()[0].text.startsWith("Das MP3-Verzeichnis "));
    options->Modified = false;
}

TEST_F(SuperOptionsTest, ASaveTheStoreCannotTakeKeepsTheChange)
{
    // The store's file would lie below a file: it can be neither created nor written.
    tmp.write("blockiert", "x");
    // This store must outlive its time as the current one. The test switches back to the fixture's
    // store, and the settings object dies in the inner block, before this variable goes out of
    // scope.
    Registry blocked(tmp.nativePath("blockiert/registry.reg"));
    Registry::setCurrentUser(&blocked);
    {
        auto options = make();
        options->Load();
        EXPECT_FALSE(options->Modified);
        EXPECT_TRUE(options->SaveIfModified()) << "nothing to save";
        options->SetMadness(3);
        EXPECT_FALSE(options->Save());
        EXPECT_TRUE(options->Modified) << "a later save tries again";
        EXPECT_FALSE(options->SaveIfModified());
        // The same object now saves successfully, so the current store is looked up at each save
        // and not remembered from construction.
        Registry::setCurrentUser(&registry());
        EXPECT_TRUE(options->SaveIfModified());
        EXPECT_FALSE(options->Modified);
    }
    EXPECT_EQ(registry().readDword(key(), "Madness"), 3u);
}

TEST_F(SuperOptionsTest, BackgroundPagesFromBothFolders)
{
    // The files are written before make() because the page lists are filled on construction,
    // without a Load.
    tmp.write("prog/hqor/SuperDD/buero.htx", "x");
    tmp.write("prog/hqor/SuperDD/Strand.HTX", "x");
    tmp.write("prog/hqor/SuperDD/alt/keller.htx", "x");
    tmp.write("prog/hqor/SuperDD/notiz.txt", "x");
    tmp.write("prog/hqor/Air/orly.htx", "x");
    auto options = make();
    EXPECT_EQ(options->DDDir, ProgramDir + "hqor\\SuperDD\\");
    EXPECT_EQ(options->AirDir, ProgramDir + "hqor\\Air\\");
    // The names lose their extension, whose case does not matter, and other files are left out.
    // The order ignores case too: by character code "Strand" would come before "alt\keller".
    EXPECT_EQ(options->DDPages, QStringList({"alt\\keller", "buero", "Strand"}))
        << "a page of a subfolder keeps its subfolder, so that its path leads to it";
    EXPECT_EQ(options->AirPages, QStringList({"orly"}));
    test::SeededRandom random(5);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(path::fileExists(options->PickBackgroundPage(false)));
}

TEST_F(SuperOptionsTest, PickBackgroundPage)
{
    tmp.write("prog/hqor/SuperDD/a.htx", "x");
    tmp.write("prog/hqor/SuperDD/b.htx", "x");
    tmp.write("prog/hqor/SuperDD/c.htx", "x");
    tmp.write("prog/hqor/Air/nur.htx", "x");
    auto options = make();
    const QString dd = options->DDDir;
    test::SeededRandom random(11);

    // Random picks never repeat the page just before, and every page comes.
    std::set<QString> seen;
    QString last;
    // The empty text in "last" lets the first pick pass. The fixed seed makes the sixty draws
    // repeatable, so the check that all three pages appear cannot fail by chance.
    for (int i = 0; i < 60; ++i) {
        const QString page = options->PickBackgroundPage(false);
        EXPECT_NE(page, last) << "pick " << i;
        EXPECT_EQ(options->LastBackgroundPage, page);
        seen.insert(page);
        last = page;
    }
    EXPECT_EQ(seen, (std::set<QString>{dd + "a.htx", dd + "b.htx", dd + "c.htx"}));

    // A configured page that exists is taken every time; the last random pick stays.
    options->SetDD("b");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(options->PickBackgroundPage(false), dd + "b.htx");
    // The unchanged value shows that a configured page does not take part in the rule against
    // repeats.
    EXPECT_EQ(options->LastBackgroundPage, last);

    // A configured page whose file is missing falls back to a random one.
    options->SetDD("fehlt");
    EXPECT_TRUE(
        QStringList({dd + "a.htx", dd + "b.htx", dd + "c.htx"}).contains(options->PickBackgroundPage(false)));

    // One page that was picked last is given again rather than drawn for ever.
    const QString only = options->AirDir + "nur.htx";
    EXPECT_EQ(options->PickBackgroundPage(true), only);
    EXPECT_EQ(options->PickBackgroundPage(true), only);

    // An empty folder gives no page.
    options->AirPages.clear();
    // The list is emptied directly, although the file is still on disk: picking relies on the list
    // and does not search the folder again.
    EXPECT_EQ(options->PickBackgroundPage(true), QString());
    EXPECT_EQ(options->LastBackgroundPage, only);
    options->Modified = false;
}

TEST_F(SuperOptionsTest, SetTechnoPhotoDirTellsWhatIsWrong)
{
    tmp.write("bilder/a.JPG", "x");
    tmp.write("leer/unter/b.bmp", "x");
    struct Case
    {
        const char *name;
        QString folder;
        QString message; // "<F>" stands for the folder as shown
        QString stored;
    };
    // Only a missing folder is cleared. A folder without pictures of its own is reported but still
    // stored.
    const Case cases[] = {
        {"a folder with pictures gets its backslash", tmp.path("bilder"), "", tmp.path("bilder\\")},
        {"no folder", "", u"Der Techno-Modus benötigt ein Verzeichnis mit Bildern (JPG oder BMP)!"_qs, ""},
        {"a missing folder is cleared", tmp.path("weg\\"),
         u"Superlearning : Das Verzeichnis \"<F>\" existiert nicht!"_qs, ""},
        {"pictures only in a subfolder do not count", tmp.path("leer\\"),
         u"Superlearning : Das Verzeichnis \"<F>\" enthält keine Bilder (JPG oder BMP)!"_qs,
         tmp.path("leer\\")},
    };
    auto options = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // The field is set directly, past the setter, to a value that no case expects. Each call
        // is thus a real change, and a cleared folder can be told from one that was never set.
        options->TechnoPhotoDir = "Z:\\vorher\\";
        options->Modified = false;
        options->SetTechnoPhotoDir(c.folder);
        EXPECT_TRUE(options->Modified);
        EXPECT_EQ(options->TechnoPhotoDir, c.stored);
        if (c.message.isEmpty()) {
            EXPECT_EQ(ui.messages().size(), 0);
        } else {
            ASSERT_EQ(ui.messages().size(), 1);
            // The message shows the folder with its trailing backslash and in display form, so the
            // expected text is built the same way.
            EXPECT_EQ(
                ui.messages()[0].text,
                QString(c.message).replace("<F>", path::display(path::withTrailingBackslash(c.folder))));
            EXPECT_EQ(ui.messages()[0].flags, MB_ICONSTOP);
        }
    }
    options->Modified = false;
}
