// The main form's answers to its page control (special codes, start conditions, statistics
// pictures), the vocabulary start page, closing through the farewell page and the pending command.
#include "coursedata/folders.h"
#include "coursedata/xwavebase.h"
#include "engine/baseservices.h"
#include "engine/music.h"
#include "engine/xpage.h"
#include "platform/inifile.h"
#include "platform/messages.h"
#include "platform/soundfile.h"
#include "platform/winpath.h"
#include "superlearning/superoptions.h"
#include "tests/support/fake_audio.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/user_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/common/wavedb.h"
#include "trainer/common/xpaths.h"
#include "trainer/ftree.h"
#include "trainer/main.h"
#include "trainer/pagecodes.h"
#include "trainer/trainerbibliothek.h"
#include "trainer/vocabularystart.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

using namespace qor;
using namespace qor::test;

namespace {

// A game or presentation that only counts its stop requests.
class CountingLoop : public RunningLoop
{
public:
    // Counts the request and does nothing else, so a test can tell how many requests reached this
    // loop.
    void Stop() override { ++stops; }
    int stops = 0;
};

// Sets a running-loop global for the test's lifetime.
class ScopedLoop
{
public:
    // A null loop is allowed and stands for "not running", which lets a table row choose between a
    // loop and none in one expression.
    ScopedLoop(RunningLoop *&global, RunningLoop *loop) : m_global(global) { m_global = loop; }
    // Sets the global to null instead of restoring an earlier value, so two of these on the same
    // global must not be nested.
    ~ScopedLoop() { m_global = nullptr; }

private:
    // A reference to the global itself, so the destructor clears the pointer that the program
    // reads and not a copy of it.
    RunningLoop *&m_global;
};

// AnswerSpecialCode writes its answer over the code it is given. Working on a copy leaves the
// table row intact and turns the answer into a value that can be compared. Without a second
// argument there is no add-on list, which is not the same as an empty one.
QString answer(const QString &code, const QStringList *extensions = nullptr)
{
    QString text = code;
    AnswerSpecialCode(text, extensions);
    return text;
}

// The main form on a program folder with the course's first and farewell pages and its verb file.
struct MainForm
{
    // Writes the pages and sets PageBaseDir before the form is made, so that the form finds its
    // first page. Pages that a test writes afterwards are found too, as long as they are on disk
    // before they are shown.
    explicit MainForm(const SettingsFixture &f, bool withFarewell = true)
    {
        f.tmp.write(QStringLiteral("prog/hqor/main.htx"), zlib::deflate("Bonjour"));
        if (withFarewell)
            f.tmp.write(QStringLiteral("prog/hqor/bye.htx"), zlib::deflate("Au revoir"));
        f.tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
        PageBaseDir = f.programDir();
        Main = new TMain;
        // Main and form point to the same object; form owns it, and Main is the global through
        // which the program reaches it.
        form.reset(Main);
    }
    ~MainForm()
    {
        // The form goes first, while Main still points to it, and Main is cleared afterwards.
        // Whatever the form's destructor reaches through Main is therefore still set.
        form.reset();
        Main = nullptr;
    }
    std::unique_ptr<TMain> form;
};

} // namespace

TEST(SpecialCodes, AnswersByCodeAndLogIn)
{
    UserFixture f;
    // An empty folder is enough here: the code "recht" is answered with "+" although no library
    // lies in it. The folder's capital letter does not matter to the lower-case code.
    f.make(QStringLiteral("prog/Vokabeln (F)/Recht/"));
    // The library lies one level below the folder that the code "oberstufe" asks for, so a search
    // of the top level alone would not find it.
    f.make(QStringLiteral("prog/Vokabeln (F)/Oberstufenwortschatz/Teil 1/a.asc"));
    // This folder exists but holds nothing except a text file, so "pool" gets an empty answer,
    // unlike the empty folder Recht.
    f.make(QStringLiteral("prog/Vokabeln (F)/Pool/liesmich.txt"));
    LibraryDir = f.tmp.path(QStringLiteral("prog\\Vokabeln (F)\\"));
    WaveDir = QStringLiteral("Z:\\cd\\waves\\");
    // Two hours of learning time and two records of three fields each, le and chat. The rows for
    // "zeit" and "nr" expect exactly these: 2 hours 0 minutes and 2.
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!02:00:00|<0le|K|e|chat|Kv|m|"));
    TXUserBase &users = f.makeUserBase();
    // The first entry carries a date after a tab, the second a leading "f_". Both have to go
    // before the list reads "f-recht<br>f-reise<br>".
    const QStringList extensions{QStringLiteral("f-Recht.qor\t01.02.2026"), QStringLiteral("f_f-reise.qor")};
    // The expected version is asked from the program, so the table need not change with each new
    // version.
    QString version;
    GetVersionString(version);

    struct Case
    {
        const char *name;
        // The state the row needs before its code is asked. Rows that share a state stand
        // together, so Anna is logged in just once.
        bool loggedIn;
        QString code;
        QString expected;
    } cases[] = {
        // For everybody.
        {"program, and anything beginning so", false, QStringLiteral("programm"),
         QStringLiteral(u"*qor französisch")},
        {"the add-ons, lower-cased", false, QStringLiteral("extensions"),
         QStringLiteral("f-recht<br>f-reise<br>")},
        {"the recordings folder", false, QStringLiteral("wave"), WaveDir},
        {"the version, and anything beginning so", false, QStringLiteral("version2"), version},
        {"the program folder", false, QStringLiteral("prgdir"), f.programDir()},
        {"an add-on folder that exists", false, QStringLiteral("recht"), QStringLiteral("+")},
        {"either add-on folder", false, QStringLiteral("addons"), QStringLiteral("+")},
        {"a missing folder", false, QStringLiteral("reise"), QString()},
        {"a missing add-on folder", false, QStringLiteral("wirtschaft"), QString()},
        {"libraries in a subfolder count", false, QStringLiteral("oberstufe"), QStringLiteral("+")},
        {"a folder without libraries", false, QStringLiteral("pool"), QString()},
        // The user's codes, and every other one, are nobody's without a log-in.
        {"the name while nobody is logged in", false, QStringLiteral("user"), QString()},
        {"an unknown code while nobody is logged in", false, QStringLiteral("xyz"), QString()},
        {"the name", true, QStringLiteral("user"), QStringLiteral("Anna")},
        {"the number of records", true, QStringLiteral("nr"), QStringLiteral("2")},
        {"the learning time", true, QStringLiteral("zeit"), QStringLiteral("2 Stunden 0 Minuten")},
        {"an unknown code stays", true, QStringLiteral("xyz"), QStringLiteral("xyz")},
        {"a program code still answers", true, QStringLiteral("recht"), QStringLiteral("+")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Changes the log-in only where a row differs from the one before it. The clock is not
        // advanced in between, so the learning time stays at the stored two hours.
        if (c.loggedIn != users.IsLoggedIn()) {
            if (c.loggedIn)
                users.LogIn(QStringLiteral("Anna"), QString());
            else
                users.LogOff();
        }
        // Stops the test if the log-in failed, since the answers of all further rows depend on it.
        ASSERT_EQ(users.IsLoggedIn(), c.loggedIn);
        EXPECT_EQ(answer(c.code, &extensions), c.expected);
    }
    // Anna is still logged in here, and an unknown code would come back unchanged. The empty
    // answer shows that the code is recognised even when there is no list to show.
    EXPECT_EQ(answer(QStringLiteral("extensions")), QString()) << "no add-on list";
}

TEST(SpecialCodes, LearningTimeInHoursAndMinutes)
{
    // The rows cover the carry from minutes to hours, totals beyond one day, and singular against
    // plural. For example, 01:50 stored and 70 minutes of session are 110 + 70 = 180 minutes, so 3
    // hours and 0 minutes.
    struct Case
    {
        const char *name;
        // Learning time from earlier sessions as the user file holds it, in hours, minutes and
        // seconds; the hours may reach 24 and more.
        const char *stored;
        QTime logIn;
        int minutes; // since the log-in
        QString expected;
    } cases[] = {
        {"one day and one hour", "24:00:00", QTime(10, 0), 60, QStringLiteral("25 Stunden 0 Minuten")},
        {"one hour and one minute", "00:00:00", QTime(10, 0), 61, QStringLiteral("1 Stunde 1 Minute")},
        {"stored time and the session add up", "01:50:00", QTime(10, 0), 70,
         QStringLiteral("3 Stunden 0 Minuten")},
        {"a session across midnight", "00:00:00", QTime(23, 30), 45, QStringLiteral("0 Stunden 45 Minuten")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UserFixture f;
        // The clock is set before the log-in, because the session's length counts from there. In
        // the midnight row it starts at 23:30 and ends at 00:15 of the next day, so the time of
        // day alone would give a negative length.
        f.clock.setNow(QDateTime(QDate(2026, 1, 15), c.logIn));
        f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!%1|").arg(QLatin1String(c.stored)));
        f.makeUserBase().LogIn(QStringLiteral("Anna"), QString());
        // The clock takes milliseconds: 61 minutes become 61 * 60 * 1000 = 3,660,000.
        f.clock.advance(c.minutes * 60 * 1000);
        EXPECT_EQ(answer(QStringLiteral("zeit")), c.expected);
    }
}

TEST(SpecialCodes, ExtensionDisplayName)
{
    // 34 characters, four more than are cut. From "abc" and this tail, 30 characters go starting
    // at the dot: ".qor" and 26 of the x. Four x remain, which gives "abcxxxx".
    const QString longTail = QStringLiteral(".qor") + QString(30, u'x');
    struct Case
    {
        const char *name;
        // An entry of the add-on list: a file name, where installed followed by a tab and a date.
        // The date goes with the cut that starts at ".qor", so an entry without ".qor" keeps both
        // tab and date.
        QString entry;
        QString expected;
    } cases[] = {
        {"an installed package with its date", QStringLiteral("f-Recht.qor\t01.02.2026"),
         QStringLiteral("f-Recht")},
        {"a leading f_ goes", QStringLiteral("f_Wirtschaft.qor"), QStringLiteral("Wirtschaft")},
        {"only the exact f_", QStringLiteral("F_Wirtschaft.qor"), QStringLiteral("F_Wirtschaft")},
        {"f_ elsewhere stays", QStringLiteral("xf_y.qor"), QStringLiteral("xf_y")},
        {"without .qor", QStringLiteral("f-alt\t01.02.2026"), QStringLiteral("f-alt\t01.02.2026")},
        {"at most 30 characters from .qor on", QStringLiteral("abc") + longTail, QStringLiteral("abcxxxx")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExtensionDisplayName(c.entry), c.expected);
    }
}

TEST(StartConditions, FollowRecordingsAndAddOns)
{
    UserFixture f;
    // An empty list and a missing one differ: with a recordings folder for add-ons, the empty list
    // gives "mute", while a null list gives none of the three conditions.
    const QStringList none;
    const QStringList one{QStringLiteral("f-Recht.qor\t01.02.2026")};
    struct Case
    {
        const char *name;
        QString waveDir;
        QString waveExtDir;
        const QStringList *extensions;
        // At most one of the three holds in a row. The first row has both recordings folders and
        // an add-on, and still expects "cdrom" alone: the course's own recordings come first.
        bool cdrom, online, mute;
    } cases[] = {
        {"course recordings", QStringLiteral("Z:\\cd\\"), QStringLiteral("Z:\\ext\\"), &one, true, false,
         false},
        {"add-on recordings with an add-on", QString(), QStringLiteral("Z:\\ext\\"), &one, false, true,
         false},
        {"add-on recordings without an add-on", QString(), QStringLiteral("Z:\\ext\\"), &none, false, false,
         true},
        {"no recordings folder for add-ons", QString(), QString(), &one, false, false, false},
        {"no add-on list at all", QString(), QStringLiteral("Z:\\ext\\"), nullptr, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WaveDir = c.waveDir;
        WaveExtDir = c.waveExtDir;
        // A new page for each row, so that a condition set for an earlier row cannot be taken for
        // this one's.
        TXPage page;
        SetStartConditions(page, c.extensions);
        EXPECT_TRUE(page.IsCondition(QStringLiteral("f")));
        EXPECT_EQ(page.IsCondition(QStringLiteral("cdrom")), c.cdrom);
        EXPECT_EQ(page.IsCondition(QStringLiteral("online")), c.online);
        EXPECT_EQ(page.IsCondition(QStringLiteral("mute")), c.mute);
        // The user base is made after this loop, so nobody can be logged in during any of these
        // rows.
        EXPECT_FALSE(page.IsCondition(QStringLiteral("login")));
    }
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|"));
    f.makeUserBase().LogIn(QStringLiteral("Anna"), QString());
    // The log-in is tested on a page of its own and without an add-on list, which shows that
    // "login" does not depend on the recordings.
    TXPage page;
    SetStartConditions(page, nullptr);
    EXPECT_TRUE(page.IsCondition(QStringLiteral("login")));
}

TEST(StatisticsPictures, OnlyTheUsersHistogramsAreDrawn)
{
    UserFixture f;
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|<0le|K|e|chat|Kv|m|"));
    TXUserBase &users = f.makeUserBase();
    struct Case
    {
        const char *name;
        // The row without a log-in has to stay first, because the loop logs Anna in once and does
        // not log her off again.
        bool loggedIn;
        const char *code;
        bool drawn;
    } cases[] = {
        {"relativ while nobody is logged in", false, "relativ", false},
        {"absolut", true, "absolut", true},
        {"relativ", true, "relativ", true},
        {"deutsch", true, "deutsch", true},
        {"fremd", true, "fremd", true},
        {"another picture", true, "balken", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn && !users.IsLoggedIn()) {
            users.LogIn(QStringLiteral("Anna"), QString());
            // The statistics are computed right after the log-in, before the first picture that is
            // to be drawn from them.
            users.ComputeStatistics();
        }
        QImage bmp(200, 100, QImage::Format_RGB32);
        // A known background, so that any pixel a histogram paints shows up in the comparison
        // below.
        bmp.fill(Qt::magenta);
        // QImage shares its pixels until one copy is changed. Drawing into bmp detaches it, and
        // this copy keeps the plain background.
        const QImage before = bmp;
        DrawUserPicture(QLatin1String(c.code), bmp);
        // Compares whole pictures: a code that is not answered must leave every pixel as it was.
        EXPECT_EQ(bmp != before, c.drawn);
    }
}

TEST(StatisticsPage, ShowsTheUsersCountsWhateverOtherPagesSet)
{
    // The verb trainer's question number is the page variable "nr", which hides the statistics'
    // number of learning records until the statistics page takes it off.
    UserFixture f;
    // Two records follow "<" and one follows ">". The page is therefore expected to show 3 in all,
    // 1 for nrd and 2 for nrf.
    f.writeUser(QStringLiteral("Anna"), QStringLiteral("Anna:|!00:00:00|<0le|K|e|chat|Kv|m|>0eau|K|e|"));
    TXUserBase &users = f.makeUserBase();
    users.LogIn(QStringLiteral("Anna"), QString());
    users.ComputeStatistics();
    TXPage page;
    page.resize(800, 572);
    // Answers the names for which the page has no variable of its own. The counts can reach the
    // page by this way once "nr" has been taken off.
    page.OnSpecialCode = [](TXPage *, QString &code) { AnswerSpecialCode(code, nullptr); };
    // Stands for what the verb trainer leaves behind. If it were not removed, the first number
    // shown would be 5 instead of 3.
    page.SetVariable(QStringLiteral("nr"), QStringLiteral("5"));
    // Has to come before ShowText, which puts the values in place of the names while it builds the
    // page.
    ForgetStatisticsVariables(page);
    page.ShowText(QStringLiteral("$[nr] $[nrd] $[nrf]"));
    QStringList shown;
    for (const TXText &r : page.Page().Runs)
        if (r.Kind == rkText)
            shown.append(r.Text);
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    EXPECT_EQ(shown, (QStringList{"3", "1", "2"}));
}

TEST(VocabularyStart, FillsTheStartPage)
{
    UserFixture f;
    f.make(QStringLiteral("prog/MP3/")); // the Superlearning music folder
    struct Case
    {
        const char *name;
        // False leaves Bibliothek null, the state in which the page has to be filled without any
        // library or settings.
        bool library;
        int entries;
        int modus;
        QString selection;
        // Set directly in the settings, independent of the entries. It yields the text in files,
        // with the singular "1 Datei" for 1 and the plural for 0 and 2.
        int libraryCount;
        bool speech;
        QString files, select, shownSelection, modusName, action, vactive;
        QString message = QString();
        // Rows that end before this field get both sides, which lets French-headed entries take
        // part. The rows with 0 put German first, and then none of the entries fits.
        int sprache = 2; // both sides
    } cases[] = {
        {"no library", false, 0, 0, QString(), 0, false, QStringLiteral("0 Dateien"),
         QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"), QStringLiteral("abfragen"),
         NoStartText, QStringLiteral("0")},
        {"a query round", true, 12, 0, QStringLiteral(u"Grundwortschatz\\"), 1, true,
         QStringLiteral("1 Datei"), QStringLiteral("v_bereich.htx"), QStringLiteral(u"Grundwortschatz"),
         QStringLiteral("abfragen"), QueryStartLink, QStringLiteral("12")},
        {"a presentation", true, 12, 3, QString(), 2, true, QStringLiteral("2 Dateien"),
         QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"), QStringLiteral("techno"),
         PresentationStartLink, QStringLiteral("12")},
        {"too few for a random round", true, 3, 0, QString(), 1, false, QStringLiteral("1 Datei"),
         QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"), QStringLiteral("abfragen"),
         NoStartText, QStringLiteral("3"), QStringLiteral("Nicht genug Vokabeln pro Runde vorhanden!!!")},
        {"nothing loaded: why nothing is active", true, 0, 3, QString(), 0, true, QStringLiteral("0 Dateien"),
         QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"), QStringLiteral("techno"),
         NoStartText + NoStartReason.arg(QStringLiteral(u"Der gewählte Bereich enthält keine Vokabeln.")),
         QStringLiteral("0")},
        {"Free Fall with \"Deutsch - Französisch\": it asks only French words", true, 12, 6, QString(), 1,
         true, QStringLiteral("1 Datei"), QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"),
         QStringLiteral("freefall"),
         NoStartText +
             NoStartReason.arg(QStringLiteral(u"Free Fall fragt nur französische Wörter ab. Wähle in "
                                              u"den Einstellungen die Sprache „Französisch - Deutsch“ "
                                              u"oder „Beides“.")),
         QStringLiteral("0"), QString(), 0},
        {"Free Fall with both sides", true, 12, 6, QString(), 1, true, QStringLiteral("1 Datei"),
         QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"), QStringLiteral("freefall"),
         PresentationStartLink, QStringLiteral("12")},
        {"German first chosen, the entries are French-headed", true, 12, 3, QString(), 1, true,
         QStringLiteral("1 Datei"), QStringLiteral(u"§[select]"), QStringLiteral("Eigene Auswahl"),
         QStringLiteral("techno"),
         NoStartText +
             NoStartReason.arg(QStringLiteral(u"Die Einstellungen lassen keine Vokabel zu. Ändere "
                                              u"dort die Wortarten, die Schwierigkeitsgrade oder die "
                                              u"Sprache.")),
         QStringLiteral("0"), QString(), 0},
    };
    // The German names the learner reads. They differ from the command words in modusName, such as
    // "Free Fall" against "freefall".
    const QMap<int, QString> modeNames{
        {0, QStringLiteral("Abfragen")}, {3, QStringLiteral("Techno")}, {6, QStringLiteral("Free Fall")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Messages add up in the fixture, so those of the row before must go for the comparison at
        // the end of the loop to see this row's alone.
        f.ui.clear();
        std::unique_ptr<TTrainerBibliothek> library;
        if (c.library) {
            library = std::make_unique<TTrainerBibliothek>();
            Bibliothek = library.get();
            TVocEinstellungen &s = *library->Einstellungen;
            // Loading comes first, so that it cannot overwrite the row's values, which are set
            // after it.
            s.Load();
            s.Selection = c.selection;
            s.LibraryCount = c.libraryCount;
            s.Sprache = quint8(c.sprache);
            s.Richtung = 2; // the random order, which needs a full round
            s.SetModus(quint8(c.modus));
            library->Clear(false);
            // Each entry is headed by a French word and has one German meaning. Twelve of them are
            // enough for a random round, while the row with three gets the message that there are
            // too few.
            for (int i = 0; i < c.entries; ++i) {
                TVokabel v;
                v.Vokabel = QStringLiteral("mot%1").arg(i);
                v.Bedeutung[0] = QStringLiteral("Wort%1").arg(i);
                library->AddVokabel(v);
            }
            // Comes after the last word. The added empty entry is not part of the count, since
            // vtotal is still expected to equal the row's number of entries.
            library->AppendEmpty();
        }
        std::unique_ptr<TSuperOptions> options;
        if (c.speech) {
            // Without speech no options object is made at all and SuperOptions stays null; the
            // page then has to set "nospeech".
            options = std::make_unique<TSuperOptions>();
            options->Sprachausgabe = true;
            SuperOptions = options.get();
        }
        TXPage page;
        FillVocabularyStart(page);
        EXPECT_EQ(page.IsCondition(QStringLiteral("nospeech")), !c.speech);
        EXPECT_EQ(page.GetVariable(QStringLiteral("files")), c.files);
        // A chosen folder leads to the page for choosing a range; without one the variable holds
        // the special code for the library selection.
        EXPECT_EQ(page.GetVariable(QStringLiteral("select")), c.select);
        // The selection is stored with a backslash at its end and shown without it.
        EXPECT_EQ(page.GetVariable(QStringLiteral("selection")), c.shownSelection);
        // Counts what is loaded, whether or not the settings let it take part. Free Fall with
        // German first has 12 here and "0" in vactive.
        EXPECT_EQ(page.GetVariable(QStringLiteral("vtotal")), QString::number(c.entries));
        EXPECT_EQ(page.GetVariable(QStringLiteral("modus")), c.modusName);
        EXPECT_EQ(page.GetVariable(QStringLiteral("modusname")), modeNames.value(c.modus))
            << "the learner reads the mode's German name";
        EXPECT_EQ(page.GetVariable(QStringLiteral("action")), c.action);
        EXPECT_EQ(page.GetVariable(QStringLiteral("vactive")), c.vactive);
        EXPECT_EQ(f.ui.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Both globals are cleared before the end of the loop body destroys the objects they point
        // to, so the next row starts without a library and without options.
        SuperOptions = nullptr;
        Bibliothek = nullptr;
    }
}

// The start page as the course ships it: why nothing is active is read whole inside the box of the
// start link, in the longest reasons the trainer gives.
TEST(VocabularyStart, WhyNothingIsActiveStaysInTheShippedStartLinksBox)
{
    UserFixture f;
    const QString course = path::fromNative(qEnvironmentVariable("QOR_COURSE_DIR"));
    // Stops at once when the course folder is not given or is wrong; without the shipped page
    // there is no box to measure.
    ASSERT_TRUE(path::fileExists(course + QStringLiteral("\\hqor\\vokabeln.htx")));
    TTrainerBibliothek library;
    Bibliothek = &library;
    // An ASSERT that fails leaves the function early, and the guard still clears the global. It is
    // declared after the library and so runs before the library is destroyed.
    const auto noLibrary = qScopeGuard([] { Bibliothek = nullptr; });
    TVocEinstellungen &s = *library.Einstellungen;
    // Choosing a selection loads no files in this test; the entries are the twelve added by hand
    // below.
    s.LoadSelection = [](const QString &) { return 0; };
    struct Case
    {
        const char *name;
        int modus;
        bool loggedIn;
    } cases[] = {
        {"Free Fall", 6, false},
        {"other settings, logged in", 3, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loggedIn) {
            f.writeUser(QStringLiteral("Bob"), QStringLiteral("Bob:|!01:00:00|"));
            f.makeUserBase().LogIn(QStringLiteral("Bob"), QString());
        }
        s.SetModus(quint8(c.modus));
        s.Sprache = 0; // German first: none of these French-headed entries
        library.Clear(false);
        for (int i = 0; i < 12; ++i) {
            TVokabel v;
            v.Vokabel = QStringLiteral("mot%1").arg(i);
            v.Bedeutung[0] = QStringLiteral("Wort%1").arg(i);
            library.AddVokabel(v);
        }
        library.AppendEmpty();
        TXPage page;
        page.resize(800, 572);
        FillVocabularyStart(page);
        // The line break after NoStartText shows that a reason follows. Without one, the
        // measurements below would pass on a text that is too short to matter.
        ASSERT_TRUE(
            page.GetVariable(QStringLiteral("action")).startsWith(NoStartText + QStringLiteral("<br>")));
        // The folder is set first, because the page is then named by its file name alone.
        page.SetXPath(course + QStringLiteral("\\hqor\\"));
        page.SetXFile(QStringLiteral("vokabeln.htx"));
        const PageDocument &doc = page.Page();
        // Stays at -1 if no text with "genug" is laid out, which the assertion after the loop
        // reports.
        int box = -1;
        for (const TXText &r : doc.LaidOut)
            if (r.Kind == rkText && r.Text.contains(QStringLiteral("genug")))
                box = r.Format.BoxIndex;
        ASSERT_GE(box, 0) << "the start link's box";
        const TBox &b = doc.Boxes[box];
        // A box that grows with its text would hold any text, so the check below means something
        // only for a fixed height.
        ASSERT_FALSE(b.AutoHeight);
        const QRect inside(b.Left, b.Top, b.Width, b.Height);
        QList<QRect> drawn;
        QString words;
        for (const TXText &r : doc.LaidOut) {
            // Blank runs are left out: they show nothing, so it does not matter if one hangs over
            // the edge or lies on another.
            if (r.Kind != rkText || r.Format.BoxIndex != box || r.Text.trimmed().isEmpty())
                continue;
            words += r.Text;
            // Y is the baseline, so the text begins above it by its ascent. With Y = 100, an
            // ascent of 12 and a descent of 4, the rectangle starts at 88 and is 16 high.
            const QRect rect(r.X, r.Y - r.Ascent, r.Width, r.Ascent + r.Descent);
            // Two pixels of overhang are allowed at the bottom edge, none at the other three.
            EXPECT_TRUE(inside.adjusted(0, 0, 0, 2).contains(rect)) << r.Text.toStdString();
            // The rectangle is shrunk by one pixel on each side, so that neighbouring runs and
            // lines may touch. A larger overlap means that text is drawn over text.
            for (const QRect &other : drawn)
                EXPECT_FALSE(other.intersects(rect.adjusted(1, 1, -1, -1))) << r.Text.toStdString();
            drawn.append(rect);
        }
        // Both reasons contain this word, so one check serves both rows. The runs are joined
        // first, because the reason is laid out in several pieces.
        EXPECT_TRUE(words.contains(QStringLiteral("Einstellungen"))) << "the reason is shown";
    }
}

TEST(MainForm, APresentationModeThisProgramCannotRunSaysSo)
{
    // A mode number from a settings file of another version: the start link must not do nothing.
    UserFixture f;
    MainForm m(f);
    f.tmp.write(QStringLiteral("prog/hqor/vokabeln.htx"), zlib::deflate("Vokabeln"));
    TTrainerBibliothek library;
    Bibliothek = &library;
    // A number for which the program has no presentation; StartSuperlearning has to notice this
    // before anything starts.
    library.Einstellungen->SetModus(12);
    f.ui.clear();
    m.form->StartSuperlearning();
    EXPECT_EQ(f.ui.messageTexts(),
              QStringList{QStringLiteral("Diese Lernart gibt es in dieser Version nicht.")});
    EXPECT_TRUE(m.form->XPage->XFile().endsWith(QStringLiteral("vokabeln.htx"))) << "back on the start page";
    // The library is destroyed before the form, as it was declared later. Clearing the pointer
    // here keeps the form's end from reaching a library that is gone.
    Bibliothek = nullptr;
}

TEST(MainForm, TheCaptionShowsThePlayingTitleAndReturnsWhenTheMusicStops)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    UserFixture f;
    MainForm m(f);
    f.tmp.write(QStringLiteral("prog/hqor/vokabeln.htx"), zlib::deflate("Vokabeln"));
    // A title of a few seconds; libsndfile knows it by its content, whatever the name says.
    audio::Sound title;
    title.format = {22050, 1};
    // The two 3000s are different things: the first is a length in milliseconds, 66,150 frames at
    // 22,050 per second, the second the value of every sample.
    title.samples = QList<qint16>(audio::msToFrames(3000, 22050), 3000);
    f.tmp.makeFolder(QStringLiteral("prog/MP3"));
    audio::writeWaveFile(f.tmp.path(QStringLiteral("prog/MP3/Meer.mp3")), title);
    // The title is already on disk at this point, so the music folder has it to offer.
    TMusic music(f.programDir() + QStringLiteral("MP3\\"));
    Music = &music;
    const auto noMusic = qScopeGuard([] { Music = nullptr; });
    TTrainerBibliothek library;
    Bibliothek = &library;
    const auto noLibrary = qScopeGuard([] { Bibliothek = nullptr; });
    TMain &form = *m.form;
    // If no title was found, value(0) gives an empty string, and the assertion on the leading
    // slash fails here instead of in a confusing comparison later.
    const QString native = path::toNative(music.Titles().value(0));
    ASSERT_TRUE(native.startsWith(u'/')) << native.toStdString();

    // The steps build on one another: music started in one of them still plays in the next until
    // it is stopped. They must keep their order.
    struct Step
    {
        const char *name;
        std::function<void()> act;
        QString caption;
    };
    const Step steps[] = {
        {"the program's own at the start", [] {}, TMain::ProgramCaption},
        {"the next title of a notification, as a native path",
         [&] {
             // Starts the title directly. The caption is to follow through the notification, which
             // is posted by hand and delivered at once by sendPostedEvents.
             music.PlayNextDirect();
             postWindowMessage(&form, WM_MUSIC_EVENT);
             QCoreApplication::sendPostedEvents(&form);
         },
         native},
        {"a notification after the music stopped",
         [&] {
             // The notification arrives when nothing plays any more, so the form must fall back to
             // its own caption and not keep the last title.
             music.Stop();
             postWindowMessage(&form, WM_MUSIC_EVENT);
             QCoreApplication::sendPostedEvents(&form);
         },
         TMain::ProgramCaption},
        {"the next title by the hot key",
         [&] {
             // No notification is posted in this step, so the new caption has to come from the hot
             // key. The folder holds a single title, so the next one has the same path again.
             music.PlayNextDirect();
             int key = Qt::Key_Right;
             form.HandleHotKeys(key);
         },
         native},
        {"a mode that ends while its music plays",
         [&] {
             library.Einstellungen->SetModus(12); // ends at once
             form.StartSuperlearning();
         },
         TMain::ProgramCaption},
        {"the frame rate of a scene that ended",
         [&] {
             // Puts the caption a scene would leave behind in place by hand; returning to the
             // start page has to replace it.
             form.setWindowTitle(QStringLiteral("FPS: 60"));
             form.ShowVocabularyStart();
         },
         TMain::ProgramCaption},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(form.windowTitle(), step.caption);
    }
}

TEST(MainForm, APictureMapSaysTheWordThePointerReaches)
{
    test::FakeClock clock;
    test::FakeAudio audio;
    SettingsFixture f;
    MainForm m(f);
    audio::Sound word;
    word.format = {22050, 1};
    // 300 milliseconds are 6,615 frames, short enough to be over within the time the test lets
    // pass.
    word.samples = QList<qint16>(audio::msToFrames(300, 22050), 3000);
    audio::writeWaveFile(path::fromNative(f.tmp.nativePath(QStringLiteral("prog/hqor/pere.wav"))), word);
    // The page is written in the course's one-byte code page: \xE8 is the accented e of "père" and
    // \xB0 the degree sign before the file name. Each escape ends where it should because the
    // letter after it is not a hexadecimal digit.
    f.tmp.write(QStringLiteral("prog/hqor/karte.htx"),
                zlib::deflate("<map name=\"m\"><area shape=rect coords=\"0,0,100,60\" "
                              "href=\"pere.wav@le p\xE8re\xB0pere.wav\"></map>"
                              "<box coords=0,0,800,200><img src=\"%\" usemap=\"m\">"));
    TXPage &page = *m.form->XPage;
    page.SetXFile(QStringLiteral("karte.htx"));
    ASSERT_EQ(page.Page().Links.Areas.size(), 1);
    const tNamedArea &area = page.Page().Links.Areas[0];
    // The middle of the area as the page has laid it out, not as the map's coordinates give it, so
    // the position of the picture is taken into account.
    const QPointF at((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
    // A move with no button pressed, so that whatever is heard cannot come from a click.
    QMouseEvent move(QEvent::MouseMove, at, page.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page, &move);
    // Runs the fake audio for 400 milliseconds, longer than the word of 300, so that it has been
    // played when the test asks.
    audio.advance(400);
    EXPECT_FALSE(audio.playedSound().isEmpty()) << "the area's word is heard without a click";
}

TEST(MainForm, ClosesOnlyFromTheFarewellPage)
{
    struct Case
    {
        const char *name;
        const char *shown; // nullptr: the start page
        // Which game counts as running. At most one is set in a row, so one stop at most is
        // expected.
        bool vegas, freeFall;
        bool farewellExists;
        bool closes;
        // The page after the request. A running Las Vegas, or Free Fall on its game page, is
        // stopped and its page stays; from any other page Free Fall is stopped and the farewell
        // page comes up.
        const char *shownAfter;
        bool stopped;
    } cases[] = {
        {"from the start page", nullptr, false, false, true, false, "bye.htx", false},
        {"from the farewell page", "bye.htx", false, false, true, true, "bye.htx", false},
        {"the farewell page in capitals", "BYE.HTX", false, false, true, true, "BYE.HTX", false},
        {"while Las Vegas runs", nullptr, true, false, true, false, "main.htx", true},
        {"Free Fall on its game page", "hm.htx", false, true, true, false, "hm.htx", true},
        {"Free Fall elsewhere", "highscore.htx", false, true, true, false, "bye.htx", true},
        {"without a farewell page the program ends", nullptr, false, false, false, true, "main.htx", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        MainForm w(f, c.farewellExists);
        for (const char *page : {"hm.htx", "highscore.htx"})
            f.tmp.write(QStringLiteral("prog/hqor/") + QLatin1String(page), zlib::deflate("Spiel"));
        // The page is set with its full path, yet XFile is compared with the bare name below: the
        // page keeps folder and file apart.
        if (c.shown)
            Main->XPage->SetXFile(PageBaseDir + QStringLiteral("hqor\\") + QLatin1String(c.shown));
        // Both counters exist in every row, but a loop that is not running is not entered in its
        // global and must stay at 0.
        CountingLoop vegas, freeFall;
        ScopedLoop v(ActiveVegas, c.vegas ? &vegas : nullptr);
        ScopedLoop ff(ActiveFreeFall, c.freeFall ? &freeFall : nullptr);

        // The return value says whether the form may close. A first request from another page only
        // leads to the farewell page; with no such page on disk there is nothing to wait for.
        EXPECT_EQ(Main->FormClose(), c.closes);
        EXPECT_EQ(shutdownStarted(), c.closes) << "the program ends exactly when the form closes";
        EXPECT_EQ(Main->XPage->XFile(), QLatin1String(c.shownAfter));
        EXPECT_EQ(vegas.stops + freeFall.stops, c.stopped ? 1 : 0);
    }
}

TEST(MainForm, StopsTheFirstRunningLoopOnly)
{
    SettingsFixture f;
    MainForm w(f);
    CountingLoop air, techno, super3d;
    // All three loops are entered at once, although one presentation at a time would be usual, so
    // that the order in which they are asked shows.
    ScopedLoop a(ActiveAir, &air);
    ScopedLoop t(ActiveTechno, &techno);
    ScopedLoop s(ActiveSuper3D, &super3d);
    Main->StopPresentation();
    EXPECT_EQ(air.stops, 1);
    EXPECT_EQ(techno.stops + super3d.stops, 0);
    // The loops are still entered here, so it is PresentationRunning that decides about the screen
    // saver and not these pointers.
    EXPECT_TRUE(Main->WMSysCommand(TMain::SC_SCREENSAVE) == false) << "no presentation loop runs";
    PresentationRunning = true;
    // True means that the form has dealt with the command itself, which keeps the screen saver
    // away during a presentation.
    EXPECT_TRUE(Main->WMSysCommand(TMain::SC_SCREENSAVE));
    EXPECT_FALSE(Main->WMSysCommand(0xF020)) << "other system commands go on";
    // The flag is global and would otherwise stay set for the tests that follow in the same
    // process.
    PresentationRunning = false;
}

TEST(MainForm, PendingCommandRunsFromThePageFolder)
{
    struct Case
    {
        const char *name;
        QString pending;
        // "<O>" is the other folder, where the page stands before the message arrives. If nothing
        // is pending, it has to stay there.
        QString path; // "<P>": the page folder
        QString file;
        QStringList messages;
    } cases[] = {
        {"a command",
         QStringLiteral("verblist"),
         QStringLiteral("<P>hqor\\"),
         QStringLiteral("verbliste.htx"),
         {}},
        {"nothing pending", QString(), QStringLiteral("<O>"), QStringLiteral("main.htx"), {}},
        {"a failing command is told once",
         QStringLiteral("showverbx"),
         QStringLiteral("<P>hqor\\"),
         QStringLiteral("main.htx"),
         {QStringLiteral(u"'x' ist kein gültiger Integerwert")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        MainForm w(f);
        f.tmp.write(QStringLiteral("prog/hqor/verbliste.htx"), zlib::deflate("Verben"));
        // Moves the page away from its folder first; otherwise the return to it could not be seen.
        Main->XPage->SetXPath(f.otherDir());
        // The command is stored before the message is posted, because the message carries none and
        // the form looks here for what to run.
        PendingCommand = c.pending;
        postWindowMessage(Main, WM_PAGE_RESULT);
        QCoreApplication::sendPostedEvents(Main);
        // Compared in lower case, since the spelling of a folder may differ in capitals. In the
        // failing row the folder has changed although the file has not: it is set before the
        // command runs.
        EXPECT_EQ(Main->XPage->XPath().toLower(), f.expand(c.path).toLower());
        EXPECT_EQ(Main->XPage->XFile(), c.file);
        // The command is taken out even when it fails, so a further message does not run it and
        // report it again.
        EXPECT_TRUE(PendingCommand.isEmpty());
        EXPECT_EQ(f.ui.messageTexts(), c.messages);
    }
}

TEST(MainForm, AFailingPageCommandIsShownNotThrown)
{
    // Check boxes and multiple choices raise their commands straight from Qt's event handlers.
    SettingsFixture f;
    MainForm w(f);
    // The comma separates two commands. The first fails because "x" is not a number, so "verblist"
    // must not bring up its page.
    EXPECT_NO_THROW(Main->XPage->OnCommand(Main->XPage, QStringLiteral("showverbx,verblist")));
    EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral(u"'x' ist kein gültiger Integerwert")});
    EXPECT_EQ(Main->XPage->XFile(), QStringLiteral("main.htx")) << "the pieces after the failure do not run";
}

namespace {

// Acts on the modal dialog of type D once it shows; gives up after a few seconds.
template<typename D> void pollDialog(const std::function<void(D &)> &act, int triesLeft)
{
    // The cast gives null both when no dialog is open yet and when another type is on top, and in
    // either case it is tried again. With 500 tries 10 milliseconds apart, that lasts about five
    // seconds.
    if (auto *dialog = dynamic_cast<D *>(QApplication::activeModalWidget()))
        act(*dialog);
    else if (triesLeft > 0)
        QTimer::singleShot(10, [act, triesLeft] { pollDialog<D>(act, triesLeft - 1); });
}

// Acts on the modal dialog of type D that the next page command opens.
template<typename D> void onDialog(const std::function<void(D &)> &act)
{
    // Must be called before the page command, which does not return while its dialog is open. The
    // timer then fires in the dialog's own event loop. The action is captured by value, because
    // the caller's object is gone by that time.
    QTimer::singleShot(0, [act] { pollDialog<D>(act, 500); });
}

} // namespace

// What the learner changes in a dialog is on disk once it closes, not only at the program's end
// (or, for the recordings, never).
TEST(MainForm, ChangesMadeInDialogsAreSavedWhenTheyClose)
{
    struct Case
    {
        const char *name;
        QString command;
        std::function<void(SettingsFixture &)> act; // arranges what happens in the dialog
        const char *recordings;                     // F_wx.qor afterwards, "|" for NUL; nullptr: none
        // Null also demands that prefs.ini does not exist at all, so a dialog that changes no
        // setting must not write one.
        const char *prefsKey;                       // a key of prefs.ini; nullptr: no prefs.ini
        const char *prefsValue;                     // its value afterwards
    };
    const Case cases[] = {
        {"recordings dialog: an edited text", QStringLiteral("wavebase"),
         [](SettingsFixture &) {
             onDialog<TWaveDB>([](TWaveDB &d) {
                 // The edited text is kept although the dialog is left with reject: closing it in
                 // any way saves the change.
                 d.eText->setText(QStringLiteral("chats"));
                 d.reject();
             });
         },
         "chats|<O>own\\chat.wav|", nullptr, nullptr},
        {"recordings dialog: nothing changed", QStringLiteral("wavebase"),
         [](SettingsFixture &) { onDialog<TWaveDB>([](TWaveDB &d) { d.reject(); }); }, nullptr, nullptr,
         nullptr},
        {"paths dialog: the own recordings folder takes the alias", QStringLiteral("paths"),
         [](SettingsFixture &f) {
             // The answer is laid ready before the dialog opens, for the message that comes up
             // when the new folder is accepted.
             f.ui.answerMessage(IDOK);
             onDialog<TXPaths>([&f](TXPaths &d) {
                 // The folder that holds chat.wav becomes the own recordings folder, so the stored
                 // path own\\chat.wav turns into XU:\\chat.wav.
                 d.eUser->setText(f.tmp.nativePath(QStringLiteral("other/own/")));
                 d.OKBtn->click();
             });
         },
         "chat|XU:\\chat.wav|", nullptr, nullptr},
        {"library selection", QStringLiteral("select"),
         [](SettingsFixture &) { onDialog<TFTree>([](TFTree &d) { d.OK->click(); }); }, nullptr, "Selection",
         ""},
        {"a selection chosen on a page", QStringLiteral(u"dir=grundwortschatz\\"), [](SettingsFixture &) {},
         nullptr, "Selection", "grundwortschatz\\"},
        // A kill must not take the learner's last choice of mode.
        {"a presentation mode chosen on a page", QStringLiteral("sm=techno"), [](SettingsFixture &) {},
         nullptr, "Modus", "3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        f.make(QStringLiteral("prog/Vokabeln (F)/Grundwortschatz/"));
        f.make(QStringLiteral("other/own/chat.wav"));
        LibraryDir = f.programDir() + QStringLiteral(u"Vokabeln (F)\\");
        Bibliothek = new TTrainerBibliothek;
        trainingSettings()->Load();
        WaveBase = new TXWaveBase;
        // The file has to be named before anything is saved; the checks below look for it in the
        // program folder.
        WaveBase->FileName = f.programDir() + QStringLiteral("F_wx.qor");
        WaveBase->Add(QStringLiteral("chat"), f.otherDir() + QStringLiteral(u"own\\chat.wav"));
        MainForm w(f);
        // Comes before the command, since a modal dialog would block the test with nobody to act
        // on it.
        c.act(f);
        Main->PageCommand(c.command);

        if (c.recordings) {
            // The file is compressed and separates its fields by NUL. These become "|" so that the
            // whole content can be compared as one readable text.
            QByteArray saved = zlib::inflate(f.tmp.read(QStringLiteral("prog/F_wx.qor")));
            saved.replace('\0', '|');
            EXPECT_EQ(fromCp1252(saved), f.expand(QString::fromLatin1(c.recordings)));
        } else {
            // An unchanged recordings list must not be written, so the missing file is the proof.
            EXPECT_FALSE(f.tmp.exists(QStringLiteral("prog/F_wx.qor")));
        }
        IniFile prefs(f.programDir() + QStringLiteral("prefs.ini"));
        // Checked apart from the value, because an empty Selection, as in the library selection
        // row, could not be told from a file that was not written.
        EXPECT_EQ(f.tmp.exists(QStringLiteral("prog/prefs.ini")), c.prefsKey != nullptr);
        if (c.prefsKey) {
            EXPECT_EQ(prefs.readString(QStringLiteral("*qor"), QString::fromLatin1(c.prefsKey)),
                      QString::fromLatin1(c.prefsValue));
        }
    }
}
