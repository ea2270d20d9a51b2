// The Superlearning settings dialog without its window: the control mappings, what OK, Cancel and
// the reset leave in the settings, and the music and picture folder choices.
#include "superlearning/supersettings.h"

#include "coursedata/folders.h"
#include "engine/music.h"
#include "platform/fonts.h"
#include "platform/registry.h"
#include "platform/soundfile.h"
#include "platform/uiservices.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "superlearning/supersettingsdialog.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"
#include "trainer/common/programsettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

// The slider has 188 positions in bands of growing step width. Position 90 is the last 100 ms
// step, 1000 + 40 * 100 = 5000 ms; 91 adds the first 500 ms. From 140 to 146 the delay holds at
// 30000 ms, and from there each position adds 5000 ms, so 160 gives 30000 + 14 * 5000 = 100000 ms.
TEST(SuperSettingsMappings, FrameDelaySliderLabelAndWayBack)
{
    struct Case
    {
        const char *name;
        int position;
        int ms;
        const char *label;
    };
    // The rows sit on both sides of each band edge, where a wrong limit would show first. The
    // labels change unit as well: seconds from 1000 ms, with the separator passed in, and minutes
    // with seconds that are not padded, so 240000 ms reads "4:0 min".
    const Case cases[] = {
        {"first position", 1, 20, "20 ms"},
        {"last of the 20 ms steps", 49, 980, "980 ms"},
        {"first of the 100 ms steps", 50, 1000, "1 s"},
        {"last of the 100 ms steps", 90, 5000, "5 s"},
        {"first of the 500 ms steps", 91, 5500, "5,5 s"},
        {"ten seconds", 100, 10000, "10 s"},
        {"last of the 500 ms steps", 140, 30000, "30 s"},
        {"no dip after the 500 ms steps", 141, 30000, "30 s"},
        {"still no dip", 145, 30000, "30 s"},
        {"first of the 5 s steps", 146, 30000, "30 s"},
        {"one minute forty", 160, 100000, "1:40 min"},
        {"last position", 188, 240000, "4:0 min"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FrameDelayFromPosition(c.position), c.ms);
        EXPECT_EQ(FrameDelayLabel(c.ms, u','), QString::fromUtf8(c.label));
    }
    // Every position maps back to itself or to the position of the same delay, and the delay never
    // falls while the slider moves right.
    for (int p = 1; p <= 188; ++p) {
        SCOPED_TRACE(p);
        const int ms = FrameDelayFromPosition(p);
        EXPECT_EQ(FrameDelayFromPosition(PositionFromFrameDelay(ms)), ms);
        if (p > 1) {
            EXPECT_GE(ms, FrameDelayFromPosition(p - 1));
        }
    }
    // 4000 ms lies in the 100 ms band: 50 + (4000 - 1000) / 100 = 80.
    EXPECT_EQ(PositionFromFrameDelay(4000), 80) << "the stored default";
}

// Interval texts must survive a round trip, because the seconds are read back from the text. Text
// delays are typed freely, so parsing has to cope with either decimal sign and with nonsense.
TEST(SuperSettingsMappings, IntervalsAndTextDelays)
{
    struct Interval
    {
        int seconds;
        const char *text;
    };
    for (const Interval &c :
         {Interval{30, "30 Sekunden"}, Interval{60, "1 Minute"}, Interval{120, "2 Minuten"},
          Interval{600, "10 Minuten"}, Interval{1200, "20 Minuten"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IntervalText(c.seconds), QString::fromUtf8(c.text));
        EXPECT_EQ(IntervalSeconds(QString::fromUtf8(c.text)), c.seconds);
    }
    // 90 seconds are cut to 90 / 60 = 1 whole minute, while the singular "Minute" belongs to
    // exactly 60 seconds. That explains the odd plural here.
    EXPECT_EQ(IntervalText(90), QStringLiteral("1 Minuten")) << "whole minutes only";
    // Text that is no interval gives 0, the same value that stands for an unticked interval box in
    // the settings.
    EXPECT_EQ(IntervalSeconds(QStringLiteral("bald")), 0);

    struct Delay
    {
        const char *name;
        const char *text;
        QChar separator;
        int ms;
    };
    // Typed seconds become milliseconds, so "0,0004" is 0.4 ms and rounds to 0. Unreadable,
    // negative and infinite input falls back to 0, whereas a finite number that is too large is
    // held at kMaxTextDelay. Infinity therefore does not count as "too large".
    const Delay delays[] = {
        {"German comma", "2,5", u',', 2500},
        {"point in a German system", "2.5", u',', 2500},
        {"comma in an English system", "2,5", u'.', 2500},
        {"whole seconds", "3", u',', 3000},
        {"to the nearest millisecond", "0,0004", u',', 0},
        {"quarter seconds", "1,25", u',', 1250},
        {"not a number", "schnell", u',', 0},
        {"empty", "", u',', 0},
        {"negative", "-2,0", u',', 0},
        {"far too long", "1e12", u',', SuperSettingsModel::kMaxTextDelay},
        {"infinite", "inf", u',', 0},
    };
    for (const Delay &c : delays) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextDelayFromText(QString::fromUtf8(c.text), c.separator), c.ms);
    }
    // The text form has one decimal even for whole seconds, and takes the separator it is given.
    EXPECT_EQ(TextDelayText(3000, u','), QStringLiteral("3,0"));
    EXPECT_EQ(TextDelayText(2500, u'.'), QStringLiteral("2.5"));
}

// A program folder with two music folders, typewriter and airport pages, a settings store of its
// own, scripted dialogs and a fake sound card. Nobody is logged in: the settings live under "Anonym".
class SuperSettingsTest : public testing::Test
{
public:
    // The folders and files must exist before ProgramDir is set and the options are loaded, since
    // the tests expect the page lists and the music count to come from them. Resetting the folder
    // globals first keeps values of an earlier test out.
    SuperSettingsTest()
    {
        ResetFolderGlobals();
        for (const char *name : {"prog\\MP3\\a.mp3", "prog\\MP3\\b.mp3", "other\\c.mp3"})
            title(QString::fromUtf8(name));
        tmp.makeFolder(QStringLiteral("empty"));
        tmp.makeFolder(QStringLiteral("pics"));
        tmp.write(QStringLiteral("pics/p.jpg"), "x");
        tmp.write(QStringLiteral("prog/Techno/t.jpg"), "x");
        for (const char *page :
             {"prog/hqor/SuperDD/Wald.htx", "prog/hqor/SuperDD/bahn.htx", "prog/hqor/Air/Paris.htx"})
            tmp.write(QString::fromUtf8(page), "<body>");
        // Folder settings end in a backslash throughout these tests; file names are appended
        // directly to them.
        ProgramDir = tmp.path(QStringLiteral("prog\\"));
        PageBaseDir = ProgramDir;
        // This predicate decides which fonts count as installed for the options. It replaces the
        // screen's fonts, so results do not depend on the machine.
        options = std::make_unique<TSuperOptions>([](const QString &name) {
            return name == QLatin1String("Arial") || name == QLatin1String("Georgia");
        });
        options->Load();
        // A known volume of -10 corresponds to slider position 14; the tests for showing and
        // cancelling the volume rely on it.
        Music->SetVolume(-10);
    }
    // The destructor body runs before the members go, so the fake sound card and the registry
    // store still exist while the options and the player are destroyed. Music is a global pointer
    // and has to be cleared after the delete, or the next test would find a dangling one.
    ~SuperSettingsTest() override
    {
        options.reset();
        delete Music;
        Music = nullptr;
        ResetFolderGlobals();
    }

    // Writes 300 ms of mono sound, 13230 frames at 44100 Hz, as wave data under whatever name is
    // given, so an ".mp3" title here is really a wave file. The folder is made on the way.
    void title(const QString &name)
    {
        audio::Sound s;
        s.format = {44100, 1};
        s.samples = QList<qint16>(audio::msToFrames(300, 44100), 1000);
        tmp.makeFolder(path::folderOf(name));
        audio::writeWaveFile(tmp.path(name), s);
    }
    // A dialog as the form creates it.
    std::unique_ptr<SuperSettingsModel> open()
    {
        // The font list has "Courier New" in addition to the two names the options' predicate
        // accepts. The comma is the decimal separator for the delay texts.
        auto model = std::make_unique<SuperSettingsModel>(
            *options, QStringList{"Arial", "Georgia", "Courier New"}, u',');
        // FormCreate fills the controls from the options, so a test must change the options before
        // calling open() if it wants to see them in the dialog.
        model->FormCreate();
        return model;
    }
    static QString key() { return userRegistryKeyOf({}) + QStringLiteral("\\Super"); }
    // An absent value comes back as an empty optional, which never equals a number. Comparing with
    // 0u therefore proves that a zero was really written.
    std::optional<quint32> stored(const QString &name) { return store.registry().readDword(key(), name); }

    // Members are destroyed in reverse order, so the options, declared last, would go before the
    // fakes they may use.
    test::FakeClock clock;
    test::FakeAudio device;
    test::TempFolder tmp;
    test::ScopedRegistry store;
    test::ScriptedUi ui;
    std::unique_ptr<TSuperOptions> options;
};

using Model = SuperSettingsModel;
using Options = TSuperOptions;

// Each row moves one control, presses OK and reads one setting. Settings are turned into text so
// that numbers, switches and names fit one table.
TEST_F(SuperSettingsTest, EachControlWritesItsSettingOnOK)
{
    struct Case
    {
        const char *name;
        std::function<void(Model &)> change;
        std::function<QString(const Options &)> setting;
        QString expected;
    };
    auto n = [](int v) { return QString::number(v); };
    // Some controls are scaled on the way to the setting. Typewriter text counts in 100 ms, 15
    // giving 1500. Airport letters use (position - 1) * 50, so 10 gives 450 and 1 gives 0. Techno
    // and 3D colours exchange red and blue, 0x123456 becoming 0x563412, while the "abgedreht"
    // colour is stored unchanged.
    const Case cases[] = {
        {"klassisch speed", [](Model &m) { m.TrackBar = 250; },
         [&](const Options &o) { return n(o.KlassikFaktor); }, "250"},
        {"klassisch font", [](Model &m) { m.Schriften = "Georgia"; },
         [](const Options &o) { return o.Schrift; }, "Georgia"},
        {"black and white", [](Model &m) { m.cKlassikBW = true; },
         [&](const Options &o) { return n(o.SchwarzWeiss); }, "1"},
        {"no background", [](Model &m) { m.cKlassikNoBGR = true; },
         [&](const Options &o) { return n(o.OhneHintergrund); }, "1"},
        {"pause", [](Model &m) { m.trPause = 300; }, [&](const Options &o) { return n(o.Faktor); }, "300"},
        {"text delay", [](Model &m) { m.trTextDelay = 0; }, [&](const Options &o) { return n(o.TextDelay); },
         "0"},
        {"madness", [](Model &m) { m.trMadness = 2; }, [&](const Options &o) { return n(o.Madness); }, "2"},
        {"abgedreht colour kept in platform order", [](Model &m) { m.TarvikBGR = 0x0000FF; },
         [&](const Options &o) { return n(o.TarvikBGRColor); }, n(0x0000FF)},
        {"transparency", [](Model &m) { m.trTransparenz = 70; },
         [&](const Options &o) { return n(o.TechnoTransparenz); }, "70"},
        {"border", [](Model &m) { m.trRand = 0; }, [&](const Options &o) { return n(o.TechnoRand); }, "0"},
        {"effect", [](Model &m) { m.TransparenzModus = 8; },
         [&](const Options &o) { return n(o.TechnoMode); }, "8"},
        {"techno background red and blue exchanged", [](Model &m) { m.colorBGR = 0x0000FF; },
         [&](const Options &o) { return n(o.TechnoBGRColor); }, n(0xFF0000)},
        {"techno picture colour", [](Model &m) { m.colorBMP = 0x123456; },
         [&](const Options &o) { return n(o.TechnoBMPColor); }, n(0x563412)},
        {"hard cut", [](Model &m) { m.cFading = false; }, [&](const Options &o) { return n(o.TechnoFading); },
         "0"},
        {"frame delay", [](Model &m) { m.trFrameDelay = 100; },
         [&](const Options &o) { return n(o.TechnoFrameDelay); }, "10000"},
        {"frame delay above the load range", [](Model &m) { m.trFrameDelay = 188; },
         [&](const Options &o) { return n(o.TechnoFrameDelay); }, "240000"},
        {"speed", [](Model &m) { m.trSpeed = -23; }, [&](const Options &o) { return n(o.TechnoSpeed); },
         "-23"},
        {"scrolling", [](Model &m) { m.cTechnoScroll = true; },
         [&](const Options &o) { return n(o.TechnoScrolling); }, "1"},
        {"typed text delay", [](Model &m) { m.cTextDelay = "2.5"; },
         [&](const Options &o) { return n(o.TechnoTextDelay); }, "2500"},
        {"typewriter text", [](Model &m) { m.trDDTextDelay = 15; },
         [&](const Options &o) { return n(o.DDTextDelay); }, "1500"},
        {"typewriter letters", [](Model &m) { m.trDDCharDelay = 160; },
         [&](const Options &o) { return n(o.DDCharDelay); }, "160"},
        {"typewriter page", [](Model &m) { m.cDDFile = 2; }, [](const Options &o) { return o.DD; }, "Wald"},
        {"typewriter random page", [](Model &m) { m.cDDFile = 0; }, [](const Options &o) { return o.DD; },
         ""},
        {"typewriter 20 minutes",
         [](Model &m) {
             // The box and the list together make the interval: item 7 is "20 Minuten", and it
             // counts because the box is ticked.
             m.cDDAutomatic = true;
             m.cDDBGRDelay = 7;
         },
         [&](const Options &o) { return n(o.DDBGRDelay); }, "1200"},
        {"typewriter interval unticked",
         [](Model &m) {
             // Item 7 stays selected here, yet the unticked box wins and 0 is stored. Zero is how
             // "no interval" is kept.
             m.cDDAutomatic = false;
             m.cDDBGRDelay = 7;
         },
         [&](const Options &o) { return n(o.DDBGRDelay); }, "0"},
        {"vegas", [](Model &m) { m.tVegasFaktor = 20; }, [&](const Options &o) { return n(o.VegasFaktor); },
         "20"},
        {"airport letters", [](Model &m) { m.trAirCharDelay = 10; },
         [&](const Options &o) { return n(o.AirCharDelay); }, "450"},
        {"airport letters fastest", [](Model &m) { m.trAirCharDelay = 1; },
         [&](const Options &o) { return n(o.AirCharDelay); }, "0"},
        {"airport lines", [](Model &m) { m.trAirBDelay = 2000; },
         [&](const Options &o) { return n(o.AirBDelay); }, "2000"},
        {"airport pause", [](Model &m) { m.trAirPause = 4000; },
         [&](const Options &o) { return n(o.AirMainPause); }, "4000"},
        {"airport page", [](Model &m) { m.cAirFile = 1; }, [](const Options &o) { return o.Air; }, "Paris"},
        {"airport 30 seconds",
         [](Model &m) {
             m.cAirAutomatic = true;
             m.cAirBGRDelay = 0;
         },
         [&](const Options &o) { return n(o.AirBGRDelay); }, "30"},
        {"speech", [](Model &m) { m.bSpeech = true; }, [&](const Options &o) { return n(o.Sprachausgabe); },
         "1"},
        {"music", [](Model &m) { m.cMusic = false; }, [&](const Options &o) { return n(o.Musik); }, "0"},
        {"3D front font", [](Model &m) { m.S3DVSchrift = "Georgia"; },
         [](const Options &o) { return o.S3DVSchrift; }, "Georgia"},
        {"3D background red and blue exchanged", [](Model &m) { m.S3DB = 0x0000FF; },
         [&](const Options &o) { return n(o.S3DBColor); }, n(0xFF0000)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again starts the case from the settings store, so a value that the previous row
        // left in the options cannot make this row pass or fail.
        options->Load();
        std::unique_ptr<Model> m = open();
        c.change(*m);
        // If OK refused, the setting would still hold its old value and the comparison below would
        // mislead, so the test stops here.
        ASSERT_TRUE(m->OK());
        EXPECT_EQ(c.setting(*options), c.expected);
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('\n').toStdString();
}

// The opposite direction: settings are put straight into the options, including values no control
// can show, and the opened dialog must display them or fall back to a harmless selection.
TEST_F(SuperSettingsTest, ControlsShowTheSettings)
{
    options->TechnoFrameDelay = 100000;
    options->TechnoTextDelay = 3000;
    options->DDBGRDelay = 600;
    options->AirBGRDelay = 0;
    options->DD = "wald";                   // the page exists, in other case
    options->Air = "Rom";                   // no such page
    options->TechnoSchrift = "Andale Mono"; // not installed
    options->S3DVSchrift = "arial";
    options->AirCharDelay = 450;
    options->DDTextDelay = 1500;
    options->TechnoBGRColor = 0xFF0000;
    std::unique_ptr<Model> m = open();

    // The random choice takes index 0, so a page's index is one more than its place among the
    // pages. "bahn" comes before "Wald", which means that case is ignored in sorting; a plain
    // comparison would put capitals first.
    EXPECT_EQ(m->DDFileItems, QStringList({"<nach Zufallsprinzip>", "bahn", "Wald"}));
    EXPECT_EQ(m->trFrameDelay, 160);
    EXPECT_EQ(m->lblFrameDelay(), "1:40 min");
    EXPECT_EQ(m->cTextDelay, "3,0");
    EXPECT_TRUE(m->cDDAutomatic);
    EXPECT_EQ(m->cDDBGRDelay, 6) << "10 Minuten";
    EXPECT_FALSE(m->cAirAutomatic);
    // The stored "wald" finds "Wald" at index 2, so the lookup ignores case too.
    EXPECT_EQ(m->cDDFile, 2);
    EXPECT_EQ(m->cAirFile, 0) << "a page that does not exist is not selected";
    EXPECT_EQ(m->TechnoSchriften, "") << "no selection for a font that is not installed";
    EXPECT_EQ(m->S3DVSchrift, "Arial");
    // 450 / 50 + 1 = 10, the inverse of what OK does with this slider.
    EXPECT_EQ(m->trAirCharDelay, 10);
    EXPECT_EQ(m->lDDText(), "1,5 s");
    EXPECT_EQ(m->colorBGR, 0x0000FF);
    // The volume slider is shifted by 24: -10 + 24 = 14.
    EXPECT_EQ(m->Volume, 14);
    EXPECT_EQ(m->MP3Info, "2 MP3-Dateien");
    EXPECT_TRUE(m->MP3TestEnabled);

    // OK keeps the font that is not installed, and the stored page name whatever its case.
    ASSERT_TRUE(m->OK());
    // An empty font selection must not be written over the setting. Otherwise merely opening the
    // dialog and pressing OK would lose a font that this computer does not have.
    EXPECT_EQ(options->TechnoSchrift, "Andale Mono");
    // The page is written back from the list item, so the spelling of the file replaces the stored
    // "wald".
    EXPECT_EQ(options->DD, "Wald");

    // Ticking an interval box selects its first item when none was selected.
    m->cDDAutomaticClick(true, true);
    EXPECT_EQ(m->cAirBGRDelay, 0);
    // The two techno-animation sliders tick their radio buttons.
    m->trSpeedChange(5);
    EXPECT_TRUE(m->cFading);
    m->trFrameDelayChange(500);
    EXPECT_FALSE(m->cFading);
    EXPECT_EQ(m->trFrameDelay, 188) << "clamped to the slider";
}

// OK accepts 1200 seconds and FormDestroy writes them, but Load turns the stored value into 600.
// The setting thus holds while the program runs and shows as ten minutes after the next load.
TEST_F(SuperSettingsTest, TwentyMinutesWorkUntilTheNextLoad)
{
    std::unique_ptr<Model> m = open();
    m->cDDAutomatic = true;
    // Looking the item up by its text keeps this test independent of its position in the list.
    m->cDDBGRDelay = Model::IntervalItems.indexOf("20 Minuten");
    ASSERT_TRUE(m->OK());
    m->FormDestroy();
    EXPECT_EQ(options->DDBGRDelay, 1200);
    EXPECT_EQ(stored("DDBGRDelay"), 1200u);
    options->Load();
    EXPECT_EQ(options->DDBGRDelay, 600);
    EXPECT_EQ(Model::IntervalItems.value(open()->cDDBGRDelay), "10 Minuten");
}

TEST_F(SuperSettingsTest, CancelUndoesOnlyVolumeAndMusicFolder)
{
    // Saving first gives the registry a known state and clears Modified, so the last check can
    // show that Cancel left nothing to be saved.
    ASSERT_TRUE(options->Save());
    const QString folder = Music->Folder();
    std::unique_ptr<Model> m = open();
    // 4 - 24 = -20. The volume reaches the player while the slider moves, which is why Cancel has
    // to put the old one back.
    m->VolumeChange(4);
    EXPECT_EQ(Music->GetVolume(), -20) << "at once";
    m->MP3DirChange(tmp.path("other\\"));
    m->MP3TestClick(); // the test switches the player's folder
    EXPECT_EQ(Music->Folder(), tmp.path("other\\"));
    // A plain control change lives in the model alone until OK, so Cancel simply forgets it.
    m->TrackBar = 400;
    m->Cancel();
    // Cancel and FormDestroy run in the order in which a closing dialog runs them; the checks
    // below look at the result of both.
    m->FormDestroy();
    EXPECT_EQ(Music->GetVolume(), -10);
    EXPECT_EQ(Music->Folder(), folder);
    EXPECT_FALSE(Music->IsPlaying()) << "closing stops the test title";
    EXPECT_EQ(options->KlassikFaktor, 100);
    EXPECT_FALSE(options->Modified);
}

TEST_F(SuperSettingsTest, OKMarksVolumeAndFolderAndRefusesAMissingFolder)
{
    ASSERT_TRUE(options->Save());
    std::unique_ptr<Model> m = open();
    // Typing a folder that does not exist is accepted in the field; it is OK that refuses it.
    m->MP3DirChange(tmp.path("nowhere\\"));
    m->TrackBar = 400;
    EXPECT_FALSE(m->OK()) << "the dialog stays";
    EXPECT_EQ(ui.messageTexts(), QStringList{"MP3-Verzeichnis existiert nicht!"});
    EXPECT_EQ(ui.messages().first().flags, MB_ICONSTOP);
    // The folder is checked before any control is taken over. A refused OK therefore leaves no
    // half-applied settings, although the slider already stands at 400.
    EXPECT_EQ(options->KlassikFaktor, 100) << "nothing taken over";

    // The same dialog goes on after the refusal with its controls intact: the 400 set above is
    // what gets stored at the end.
    m->MP3DirChange(tmp.path("other\\"));
    m->VolumeChange(24);
    ASSERT_TRUE(m->OK());
    EXPECT_TRUE(options->Modified);
    m->FormDestroy();
    // Position 24 is the top of the shift, 24 - 24 = 0, and the value must be present as 0 and not
    // just absent.
    EXPECT_EQ(stored("Volume"), 0u);
    EXPECT_EQ(store.registry().readString(key(), "MP3"), tmp.path("other\\"));
    EXPECT_EQ(stored("KlassikFaktor"), 400u);
}

TEST_F(SuperSettingsTest, ResetThenCancelKeepsAndSavesTheDefaults)
{
    // Values unlike the defaults are saved first, so the registry checks at the end can tell a
    // rewritten store from an untouched one.
    options->KlassikFaktor = 300;
    options->DD = "Wald";
    ASSERT_TRUE(options->Save());
    std::unique_ptr<Model> m = open();
    EXPECT_EQ(m->TrackBar, 300);
    // The reset acts on the options themselves and not just on the controls. Cancel does not take
    // it back, and FormDestroy writes the defaults.
    m->btnDefaultClick();
    EXPECT_EQ(m->TrackBar, 100) << "the controls show the defaults";
    EXPECT_EQ(m->cDDFile, 0);
    m->Cancel();
    m->FormDestroy();
    EXPECT_EQ(options->KlassikFaktor, 100);
    EXPECT_EQ(stored("KlassikFaktor"), 100u);
    EXPECT_EQ(store.registry().readString(key(), "DD"), QString());
}

// No other control is touched, so this fails if a changed picture folder alone does not lead to a
// save.
TEST_F(SuperSettingsTest, OnlyThePictureFolderChangedIsSaved)
{
    ASSERT_TRUE(options->Save());
    std::unique_ptr<Model> m = open();
    // The answer has to be queued before the click that opens the dialog. The user picks a file,
    // and the setting keeps its folder: "pics\p.jpg" becomes "pics\".
    ui.answerOpen({tmp.path("pics\\p.jpg")});
    m->Button5Click();
    EXPECT_EQ(ui.fileDialogs().last().filter, "Bilder (800 x 534 Pixel - JPG/BMP)|*.JPG;*.BMP");
    EXPECT_EQ(m->eTechnoDir, tmp.path("pics\\"));
    ASSERT_TRUE(m->OK());
    m->FormDestroy();
    EXPECT_EQ(store.registry().readString(key(), "TechnoPhotoDir"), tmp.path("pics\\"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(SuperSettingsTest, MusicFolderChoiceActsAtOnce)
{
    struct Case
    {
        const char *name;
        QStringList answer;
        QString dir;
        QString player;
        QString info;
    };
    const QString mp3 = tmp.path("prog\\MP3\\");
    const Case cases[] = {
        {"cancelled", {}, mp3, mp3, "2 MP3-Dateien"},
        {"another folder",
         {tmp.path("other\\c.mp3")},
         tmp.path("other\\"),
         tmp.path("other\\"),
         "1 MP3-Dateien"},
        {"a folder that is gone", {tmp.path("gone\\x.mp3")}, mp3, mp3, "2 MP3-Dateien"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second row moves the player to another folder, so each row puts it back before the
        // dialog is opened and reads it.
        Music->SetFolder(mp3);
        // Clearing the recorded dialogs lets the size and first() checks below refer to this row
        // alone.
        ui.clear();
        std::unique_ptr<Model> m = open();
        ui.answerOpen(c.answer);
        m->ChooseMP3();
        ASSERT_EQ(ui.fileDialogs().size(), 1);
        EXPECT_EQ(ui.fileDialogs().first().filter, "MP3-Dateien|*.MP3");
        EXPECT_EQ(ui.fileDialogs().first().initialFolder, mp3);
        EXPECT_EQ(m->MP3Dir, c.dir);
        EXPECT_EQ(Music->Folder(), c.player);
        EXPECT_EQ(m->MP3Info, c.info);
    }
    // An empty field starts the dialog in the program folder and disables the test.
    std::unique_ptr<Model> m = open();
    // With no folder in the field there is nothing to start from or to play, hence ProgramDir as
    // the starting folder and the disabled test button.
    m->MP3DirChange({});
    EXPECT_FALSE(m->MP3TestEnabled);
    m->ChooseMP3();
    EXPECT_EQ(ui.fileDialogs().last().initialFolder, ProgramDir);
}

TEST_F(SuperSettingsTest, TestButtonPlaysAndStops)
{
    std::unique_ptr<Model> m = open();
    // The folder exists but holds no titles. The button must keep its "Testen" caption, because
    // nothing started that could be stopped.
    m->MP3DirChange(tmp.path("empty\\"));
    m->MP3TestClick();
    EXPECT_EQ(m->MP3Info, "Keine MP3-Dateien gefunden!");
    EXPECT_EQ(m->MP3TestCaption, "Testen");

    m->MP3DirChange(tmp.path("other\\"));
    m->MP3TestClick();
    EXPECT_EQ(m->MP3TestCaption, "Stop");
    EXPECT_EQ(m->MP3Info, "c.mp3");
    EXPECT_TRUE(Music->IsPlaying());
    // One button serves both ways: the second click stops the title, and the info line goes from
    // the title's name back to the count.
    m->MP3TestClick();
    EXPECT_EQ(m->MP3TestCaption, "Testen");
    EXPECT_EQ(m->MP3Info, "1 MP3-Dateien");
    EXPECT_FALSE(Music->IsPlaying());
}

// The markup is compared as a whole string, so order matters: background colours, then the
// picture, the two bars and finally the text. The later boxes lie over the earlier ones.
TEST_F(SuperSettingsTest, PreviewMarkup)
{
    tmp.write(QStringLiteral("show/vorschau.jpg"), "x");
    struct Case
    {
        const char *name;
        QString folder;
        int rand;
        QString font;
        QString expected;
    };
    const QString head = "<body bgcolor=#FF0000 text=#0000FF>";
    const QString text = "<box coords=0,40,160 align=m><font face=\"%1, courier new\" size=2>*qor techno";
    const QString picture = tmp.path("show\\vorschau.jpg");
    // For a preview 100 high, a border of 100 becomes bars of 18, the lower one starting at 100 -
    // 18 = 82. A border of 5 leaves no bar at all. Transparency 50 turns into 50 * 255 / 100, cut
    // to 127.
    const Case cases[] = {
        {"picture and bars", tmp.path("show\\"), 100, "Arial",
         head + "<box coords=0,0,160><img src=\"" + picture + "\" color=#00FF00 mode=3 transparent=127>" +
             "<box coords=0,0,160,18 color=#0 top><box coords=0,82,160,18 color=#0 top>" + text.arg("Arial")},
        {"no preview picture, bars too thin to show", tmp.path("pics\\"), 5, "Arial",
         head + text.arg("Arial")},
        {"a font that is not installed stays the stored one", tmp.path("pics\\"), 0, "",
         head + text.arg(options->TechnoSchrift)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Model> m = open();
        m->eTechnoDir = c.folder;
        // Platform colours hold red in the lowest byte while the markup wants RRGGBB, so 0x0000FF
        // must come out as #FF0000.
        m->colorBGR = 0x0000FF;  // red, platform order
        m->colorText = 0xFF0000; // blue
        m->colorBMP = 0x00FF00;
        m->TransparenzModus = 3;
        m->trTransparenz = 50;
        m->trRand = c.rand;
        m->TechnoSchriften = c.font;
        EXPECT_EQ(m->PreviewMarkup(100), c.expected);
    }
}

// With the screen's real fonts: a stored Windows name that is not installed shows the face that
// draws it, and OK keeps the name.
TEST_F(SuperSettingsTest, FontListsShowTheFaceThatDrawsAStoredName)
{
    struct Case
    {
        const char *name;
        // Member pointers let one loop pair each font setting with the control that shows it.
        QString Options::*stored;
        QString Model::*shown;
        QString windowsName;
    };
    const Case cases[] = {
        {"klassisch", &Options::Schrift, &Model::Schriften, "Arial"},
        {"techno", &Options::TechnoSchrift, &Model::TechnoSchriften, "Andale Mono"},
        {"3D front", &Options::S3DVSchrift, &Model::S3DVSchrift, "Impact"},
        {"3D back", &Options::S3DBSchrift, &Model::S3DBSchrift, "Georgia"},
    };
    const QStringList fonts = screenFontNames();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A name that is really installed would show as itself and prove nothing about
        // substitutes, so the test insists on this precondition.
        ASSERT_FALSE(fonts.contains(c.windowsName)) << "the test needs a name drawn by its substitute";
        (*options).*c.stored = c.windowsName;
        // The model is built directly because open() passes a fixed font list and this test needs
        // the real one.
        Model m(*options, fonts, u',');
        m.FormCreate();
        EXPECT_FALSE((m.*c.shown).isEmpty());
        EXPECT_EQ(m.*c.shown, FontFace(c.windowsName));
        // OK has to notice that the shown face still stands for the stored name; writing the
        // control's text back blindly would replace the name by its substitute.
        ASSERT_TRUE(m.OK());
        EXPECT_EQ((*options).*c.stored, c.windowsName) << "the stored name stays";
        // Another face chosen is stored as chosen.
        m.*c.shown = QStringLiteral("DejaVu Serif");
        ASSERT_TRUE(m.OK());
        EXPECT_EQ((*options).*c.stored, QStringLiteral("DejaVu Serif"));
    }
}

// The window: nine tabs in sight at once, native folders that are stored in Windows form, and a
// selected face in each font list.
TEST_F(SuperSettingsTest, TheWindowShowsEveryTabNativeFoldersAndTheFaces)
{
    options->Schrift = QStringLiteral("Arial");
    options->TechnoSchrift = QStringLiteral("Andale Mono");
    options->S3DVSchrift = QStringLiteral("Impact");
    options->S3DBSchrift = QStringLiteral("Georgia");
    options->TechnoPhotoDir = tmp.path(QStringLiteral("prog\\Techno\\"));
    SuperOptions = options.get();
    // Declared before the dialog, the guard runs after the dialog is destroyed, so the dialog
    // never outlives the global it was given. Without it the pointer would dangle into later
    // tests.
    const auto noGlobal = qScopeGuard([] { SuperOptions = nullptr; });
    TSuperSettingsDialog dialog;
    dialog.show();
    // The layout is settled once the pending events have run; the tab and window sizes below would
    // otherwise be measured too early.
    QCoreApplication::processEvents();

    const QTabBar *bar = dialog.PC->tabBar();
    ASSERT_EQ(bar->count(), 9);
    for (int i = 0; i < bar->count(); ++i) {
        SCOPED_TRACE(bar->tabText(i).toStdString());
        // A tab bar that is too narrow scrolls its tabs, and their rectangles then reach beyond
        // the bar.
        EXPECT_TRUE(bar->rect().contains(bar->tabRect(i))) << "the tab is in sight";
    }
    EXPECT_LE(dialog.width(), 800) << "fits the smallest screen the trainer runs on";
    EXPECT_LE(dialog.height(), 600);
    EXPECT_EQ(bar->tabText(dialog.PC->currentIndex()), QStringLiteral("audio"));

    int fontLists = 0;
    for (const QComboBox *list : dialog.findChildren<QComboBox *>()) {
        // Font lists are recognised by having as many items as the model has fonts; the count of
        // four below guards against this test matching none or too many.
        if (list->count() != dialog.Model().Fonts.size())
            continue;
        ++fontLists;
        EXPECT_FALSE(list->currentText().isEmpty()) << "every font list shows the face in use";
    }
    EXPECT_EQ(fontLists, 4);

    auto *technoDir = dialog.findChild<QLineEdit *>(QStringLiteral("eTechnoDir"));
    auto *musicDir = dialog.findChild<QLineEdit *>(QStringLiteral("MP3Dir"));
    ASSERT_TRUE(technoDir && musicDir);
    EXPECT_EQ(technoDir->text(), tmp.nativePath(QStringLiteral("prog/Techno/")));
    EXPECT_EQ(musicDir->text(), tmp.nativePath(QStringLiteral("prog/MP3/")));
    // A native folder typed in is stored in Windows form.
    const QString typed = tmp.nativePath(QStringLiteral("pics/"));
    technoDir->setText(typed);
    // QLineEdit emits textEdited for typing but not for setText, so the signal is raised by hand
    // to imitate the user.
    technoDir->textEdited(typed);
    EXPECT_EQ(technoDir->text(), typed) << "what is typed stays";
    dialog.accept();
    EXPECT_EQ(options->TechnoPhotoDir, tmp.path(QStringLiteral("pics\\")));
}

} // namespace
