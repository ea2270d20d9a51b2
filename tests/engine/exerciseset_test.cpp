// Exercise sets: the file, the choice of items that avoids the latest ones, the item's page, the
// exercise links of the page control.
#include "engine/exerciseset.h"
#include "engine/xpage.h"
#include "platform/errors.h"
#include "platform/zlibstream.h"
#include "tests/engine/page_support.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <set>

using namespace qor;

namespace {

// The text the page loader makes of a file: a CR and a NUL appended.
QString loaded(const QString &file)
{
    return file + QStringLiteral("\r") + QChar(0);
}

// Items are numbered from 0, so the text of an item tells its index. An EX mark also ends the item
// before it, so the closing mark comes once, after the last, and the trailer is just the loader's
// tail.
QString items(int count)
{
    QString text = QStringLiteral("QOR!10<p>");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("<EX>Aufgabe %1").arg(i);
    return loaded(text + QStringLiteral("</EX>"));
}

// A generator that always answers the same number.
class StuckRandom : public RandomSource
{
public:
    void seed(quint32) override {}
    int next(int n) override { return n > 0 ? 0 : 0; }
    double nextReal() override { return 0; }
};

QStringList textsOf(const PageDocument &page)
{
    QStringList out;
    for (const TXText &r : page.Runs)
        if (r.Kind == rkText)
            out.append(r.Text);
    return out;
}

} // namespace

// PicksLeft goes into Read as well as out of it: -1 stands for no number from a link and lets the
// two digits after the magic count, so 05 gives 5, while a 2 set before stays 2. Header and items
// lose the blanks at their ends, but the trailer keeps its leading one.
TEST(ExerciseSet, ReadsHeaderItemsAndTrailer)
{
    struct Case
    {
        const char *name;
        QString file;
        int picksBefore;
        QString header;
        QStringList items;
        QString trailer;
        int picks;
    } cases[] = {
        {"three items between header and trailer",
         "QOR!05Kopf <EX> eins <EX>zwei\r\n<EX> drei </EX> Schluss",
         -1,
         "Kopf",
         {"eins", "zwei", "drei"},
         loaded(" Schluss"),
         5},
        {"the link's picks win over the file's", "QOR!05k<EX>a</EX>", 2, "k", {"a"}, loaded(""), 2},
        {"without </EX> the rest is the last item, and no trailer",
         "QOR!01k<EX>a<EX>b ohne Ende",
         -1,
         "k",
         {"a", "b ohne Ende"},
         "",
         1},
        {"without <EX> the set has no items", "QOR!01nur ein Rahmen", -1, "nur ein Rahmen", {}, "", 1},
        {"the marks are compared in exact case", "QOR!01k<ex>a</ex>", -1, "k<ex>a</ex>", {}, "", 1},
        {"empty items are items", "QOR!01<EX><EX>x</EX>", -1, "", {"", "x"}, loaded(""), 1},
        {"digits with a leading blank", "QOR! 7<EX>a</EX>", -1, "", {"a"}, loaded(""), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ExerciseSet set;
        set.PicksLeft = c.picksBefore;
        set.Recent = {1, 2};
        ASSERT_TRUE(set.Read(loaded(c.file)));
        EXPECT_EQ(set.Header, c.header);
        EXPECT_EQ(set.Items, c.items);
        EXPECT_EQ(set.Trailer, c.trailer);
        EXPECT_EQ(set.PicksLeft, c.picks);
        EXPECT_TRUE(set.Recent.empty());
    }
}

// A file is refused in two ways: a wrong or cut magic gives false, bad digits throw FormatError.
// Either way the items read before have to stay, so Read must finish its checks before it replaces
// them.
TEST(ExerciseSet, WrongFilesChangeNothing)
{
    ExerciseSet set;
    ASSERT_TRUE(set.Read(loaded("QOR!03<EX>a</EX>")));
    EXPECT_FALSE(set.Read(loaded("qor!03<EX>b</EX>"))) << "the magic in exact case";
    EXPECT_FALSE(set.Read(loaded("QO")));
    EXPECT_EQ(set.Items, QStringList{"a"});

    // The first Read has left 3 here, and with a number present the digits do not matter. Back at
    // -1 they are needed, so x1 and a file that ends after the magic both throw.
    set.PicksLeft = -1;
    EXPECT_THROW(set.Read(loaded("QOR!x1<EX>b</EX>")), FormatError) << "digits that are no number";
    EXPECT_THROW(set.Read(loaded("QOR!")), FormatError);
    EXPECT_EQ(set.Items, QStringList{"a"});
    set.PicksLeft = 4;
    EXPECT_TRUE(set.Read(loaded("QOR!x1<EX>b</EX>"))) << "the file's number is not needed";
    EXPECT_EQ(set.Items, QStringList{"b"});
}

TEST(ExerciseSet, ThirtyItemsNeverComeAgainWithinTwentyPicks)
{
    test::SeededRandom random(4711);
    ExerciseSet set;
    set.Read(items(30));
    std::vector<int> shown;
    for (int pick = 0; pick < 300; ++pick) {
        ASSERT_TRUE(set.Choose(-1));
        shown.push_back(set.Current);
    }
    // Compares each pick with the 20 after it: pick 0 with picks 1 to 20, while pick 21 may show
    // the same item again.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size() && j <= i + 20; ++j)
            ASSERT_NE(shown[i], shown[j]) << "picks " << i << " and " << j;
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 30u) << "every item comes";
    EXPECT_EQ(set.Recent.size(), size_t(ExerciseSet::kRecentSize));
    // Choose goes on counting below zero, from the file's 10 to -290, and still answers true, so
    // its answer does not tell whether the picks are used up.
    EXPECT_EQ(set.PicksLeft, 10 - 300);
}

// One item leaves nothing to avoid, so only the success of Choose is checked; two must take turns;
// with five, any five picks in a row hold each item once. Twenty and twenty-one items leave 19 and
// 20 to avoid, on both sides of the limit. A choice that drew again until an allowed item came
// would never end with the stuck generator.
TEST(ExerciseSet, SmallSetsStillChooseAndAvoidTheLatest)
{
    struct Case
    {
        const char *name;
        int count;
        bool stuck; // a generator that always answers the first item
    } cases[] = {
        {"one item", 1, false},      {"two items", 2, false},         {"five items", 5, false},
        {"twenty items", 20, false}, {"twenty-one items", 21, false}, {"a stuck generator", 25, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::SeededRandom seeded(17);
        StuckRandom stuck;
        if (c.stuck)
            setRandomSource(&stuck);
        ExerciseSet set;
        set.Read(items(c.count));
        std::vector<int> shown;
        for (int pick = 0; pick < 60; ++pick) {
            ASSERT_TRUE(set.Choose(-1));
            shown.push_back(set.Current);
        }
        // Each pick avoids as many of the latest as the set allows: all others but itself, at most 20.
        const size_t avoided = size_t(qMin(c.count - 1, ExerciseSet::kRecentSize));
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size() && j <= i + avoided; ++j)
                ASSERT_NE(shown[i], shown[j]) << "picks " << i << " and " << j;
        setRandomSource(nullptr);
    }
}

// Five items have the indexes 0 to 4, so 3 is taken as given and 5 falls back to a random pick. A
// given item uses up a pick too: the file's 10 becomes 9.
TEST(ExerciseSet, AGivenItemIsShownAsItIs)
{
    test::SeededRandom random(3);
    ExerciseSet set;
    set.Read(items(5));
    ASSERT_TRUE(set.Choose(3));
    EXPECT_EQ(set.Current, 3);
    EXPECT_TRUE(set.Recent.empty()) << "only random picks are remembered";
    EXPECT_EQ(set.PicksLeft, 9);
    ASSERT_TRUE(set.Choose(5)) << "past the end: at random";
    EXPECT_EQ(set.Recent.size(), 1u);
    // The page is header, chosen item and trailer in a row. The trailer already ends in the
    // loader's CR and NUL; the last NUL is added by PageText.
    EXPECT_EQ(set.PageText(), QStringLiteral("<p>Aufgabe %1").arg(set.Current) + loaded("") + QChar(0));

    ExerciseSet empty;
    EXPECT_FALSE(empty.Choose(-1));
    EXPECT_EQ(empty.PicksLeft, -1);
}

// Picks is -1 for a missing PICK and for one that is no number, the same value that makes Read
// take the file's number. A missing FILE is no error here, only an empty name. The parts may come
// in another order, but ex must be a word of its own.
TEST(ExerciseSet, LinksNameTheirSet)
{
    struct Case
    {
        const char *name;
        QString link;
        bool ex;
        int picks;
        QString file;
        QString next;
    } cases[] = {
        {"all parts", "EX PICK=3 FILE=saetze.qor WEITER=ende.htx", true, 3, "saetze.qor", "ende.htx"},
        {"keywords in any case, values as written", "ex pick=12 file=Saetze.QOR weiter=#Fertig", true, 12,
         "Saetze.QOR", "#Fertig"},
        {"without WEITER", "ex pick=2 file=a.qor", true, 2, "a.qor", "#weiter"},
        {"a pick that is no number", "ex pick=viele file=a.qor", true, -1, "a.qor", "#weiter"},
        {"without PICK", "ex file=a.qor", true, -1, "a.qor", "#weiter"},
        {"the file's name ends at a blank", "ex file=a.qor pick=1", true, 1, "a.qor", "#weiter"},
        {"without FILE", "ex pick=1", true, 1, "", "#weiter"},
        {"a word beginning with ex", "exercise.htx", false, -1, "", "#weiter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ExerciseLink link = ParseExerciseLink(c.link);
        EXPECT_EQ(link.HasEx, c.ex);
        EXPECT_EQ(link.Picks, c.picks);
        EXPECT_EQ(link.File, c.file);
        EXPECT_EQ(link.Continuation, c.next);
    }
}

// Showing a set reads it and picks the first item in one go, so the 2 given here is 1 once the
// page stands, and the file's 09 plays no part. #next is ex while picks are left and empty after
// the last, which tells a link in the trailer whether to go on.
TEST(ExerciseSet, ItemPagesCountDownThePicks)
{
    test::ScriptedUi ui;
    test::SeededRandom random(5);
    TagPage t;
    PageDocument &page = t.page;
    page.CurrentSet.PicksLeft = 2;
    // The condition stands in the trailer, so its word gets into the page only if #ex still holds
    // after the item itself.
    ASSERT_TRUE(page.ShowExerciseSet(loaded("QOR!09Kopf <EX>eins<EX>zwei</EX><if #ex>imItem</if>")));
    EXPECT_EQ(page.Aliases ? page.Aliases->Value("#next") : QString(), QStringLiteral("ex"))
        << "one pick left";
    EXPECT_TRUE(textsOf(page).contains(QStringLiteral("imItem"))) << "#ex holds while an item is built";
    EXPECT_FALSE(page.ExerciseItemShown);
    ASSERT_TRUE(page.PickExercise(-1));
    EXPECT_EQ(page.Aliases->Value("#next"), QString()) << "the last pick";
    EXPECT_EQ(page.CurrentSet.PicksLeft, 0);
    EXPECT_TRUE(ui.messages().isEmpty());

    EXPECT_FALSE(page.ShowExerciseSet(loaded("XOR!09<EX>a</EX>")));
    EXPECT_FALSE(page.ShowExerciseSet(loaded("QOR!09 keine")));
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Falsches Format (ID)"));
    EXPECT_EQ(ui.messages()[0].flags, MB_ICONEXCLAMATION);
    EXPECT_EQ(ui.messages()[1].text, QStringLiteral("Keine Aufgaben vorhanden!"));
    EXPECT_EQ(ui.messages()[1].flags, MB_ICONINFORMATION);
}

namespace {

// A page control over a course folder with an exercise set.
struct SetControl : ::testing::Test
{
    test::TempFolder tmp;
    test::ScriptedUi ui;
    test::FakeClock clock;
    TXPage page;

    SetControl()
    {
        // The program folder is set through a static function and outlives the fixture, so it is
        // set before the first page is loaded and emptied in the destructor, or later tests would
        // still get this one.
        PageDocument::SetProgramFolder(tmp.path());
        page.resize(800, 572);
        // The set is written as plain text, the htx pages deflated. The link to #next follows the
        // closing EX mark, so it belongs to the trailer and comes with each item.
        tmp.write(QStringLiteral("saetze.qor"), "QOR!09<title>Satz</title><EX>Je suis<EX>Tu es<EX>Il est</EX>"
                                                "<a href=\"#next\">weiter</a>");
        tmp.write(QStringLiteral("start.htx"),
                  zlib::deflate("<alias #fertig=\"ende.htx\"><a href=\"ex pick=2 file=saetze.qor "
                                "weiter=#fertig\">los</a>",
                                9));
        tmp.write(QStringLiteral("ende.htx"), zlib::deflate("Fertig", 9));
        page.SetXFile(tmp.path(QStringLiteral("start.htx")));
    }
    ~SetControl() override { PageDocument::SetProgramFolder(QString()); }

    // The items begin with different words, so one word tells which is shown; an empty answer
    // means that none is.
    QString item() const
    {
        for (const QString &w : textsOf(page.Page()))
            if (w == QLatin1String("Je") || w == QLatin1String("Tu") || w == QLatin1String("Il"))
                return w;
        return {};
    }
};

} // namespace

// With pick=2 the link shows one item and leaves 1, the bare ex shows another and leaves 0, and +
// then loads the page named by WEITER.
TEST_F(SetControl, ALinkStartsTheSetAndPlusContinues)
{
    page.FollowLink(QStringLiteral("ex pick=2 file=saetze.qor weiter=#fertig"), {});
    EXPECT_EQ(page.Aufgaben(), 3);
    EXPECT_FALSE(item().isEmpty());
    EXPECT_EQ(page.Page().Title, QStringLiteral("Satz"));
    // The alias is defined in start.htx and not in the set, so #fertig has to be resolved when the
    // link is followed, not when the picks run out.
    EXPECT_EQ(page.Page().CurrentSet.Continuation, QStringLiteral("ende.htx"))
        << "the alias of the link's page";
    EXPECT_EQ(page.Page().History, QStringList{tmp.path(QStringLiteral("start.htx"))});
    EXPECT_EQ(page.XFile(), QStringLiteral("start.htx")) << "the set is shown in the link's page";

    // This does not depend on chance: of three items Choose avoids the two latest, so the second
    // pick differs whatever the generator answers.
    const QString first = item();
    page.FollowLink(QStringLiteral("ex"), {});
    EXPECT_NE(item(), first) << "the next item avoids the one before";
    EXPECT_EQ(page.Page().CurrentSet.PicksLeft, 0);
    EXPECT_TRUE(page.Page().Aliases->Value("#next").isEmpty());

    page.FollowLink(QStringLiteral("+"), {});
    EXPECT_EQ(page.XFile(), QStringLiteral("ende.htx"));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join(u'\n').toStdString();
}

// No link hands over a number here, so the old 0 must not reach the reading of the file: its 09
// less the first item gives 8. Unlike a set started by a link, this one becomes the current page,
// with its own name in XFile and History.
TEST_F(SetControl, ASetOpenedAsAPageTakesTheFilesPicks)
{
    page.Page().CurrentSet.PicksLeft = 0; // left over from a set before
    page.SetXFile(QStringLiteral("saetze.qor"));
    EXPECT_EQ(page.XFile(), QStringLiteral("saetze.qor"));
    EXPECT_EQ(page.Page().CurrentSet.PicksLeft, 8);
    EXPECT_FALSE(item().isEmpty());
    EXPECT_EQ(page.Page().History.last(), tmp.path(QStringLiteral("saetze.qor")));
    EXPECT_TRUE(page.InputEnabled());
}

// A failed set gives one message and leaves the page as it was, here the single word los. The
// digits of zahl.qor matter only because its link has no PICK; a number in the link would make
// them unneeded.
TEST_F(SetControl, BadSetsAreReportedAndTheShownPageStays)
{
    tmp.write(QStringLiteral("falsch.qor"), "QOX!09<EX>a</EX>");
    tmp.write(QStringLiteral("leer.qor"), "QOR!09 keine Aufgaben");
    tmp.write(QStringLiteral("zahl.qor"), "QOR!x9<EX>a</EX>");
    struct Case
    {
        const char *name;
        QString link;
        QString message;
    } cases[] = {
        {"a wrong magic", "ex pick=2 file=falsch.qor", "Falsches Format (ID)"},
        {"no items", "ex pick=2 file=leer.qor", "Keine Aufgaben vorhanden!"},
        {"picks from a file whose digits are no number", "ex file=zahl.qor", "Falsches Format (Anzahl)"},
        {"a missing file", "ex pick=2 file=fehlt.qor", "fehlt.qor"},
        {"no FILE=", "ex pick=2", "FILE= nicht gefunden"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        page.SetXFile(tmp.path(QStringLiteral("start.htx")));
        page.FollowLink(c.link, {});
        ASSERT_EQ(ui.messages().size(), 1) << ui.messageTexts().join(u'\n').toStdString();
        EXPECT_TRUE(ui.messages()[0].text.contains(c.message)) << ui.messages()[0].text.toStdString();
        EXPECT_EQ(textsOf(page.Page()), QStringList{"los"});
        EXPECT_TRUE(page.InputEnabled());
    }
    ui.clear();
    page.SetXFile(QStringLiteral("falsch.qor"));
    EXPECT_EQ(ui.messageTexts(), QStringList{"Falsches Format (ID)"});
    EXPECT_EQ(page.XFile(), QStringLiteral("start.htx"));
    EXPECT_EQ(textsOf(page.Page()), QStringList{"los"});
}

TEST_F(SetControl, AnIncludedSetIsMarkupOfItsPage)
{
    // As a set it would clear the page that includes it while that page is parsed.
    tmp.write(QStringLiteral("teil.qor"), "QOR!09<EX>mitte</EX>");
    // Checks that mitte comes between the words around the include and that no items are counted;
    // what becomes of the set's header and marks is left open.
    page.ShowText(QStringLiteral("davor <include href=\"teil.qor\"> danach"));
    EXPECT_EQ(page.Aufgaben(), 0);
    const QStringList words = textsOf(page.Page());
    ASSERT_FALSE(words.isEmpty());
    EXPECT_EQ(words.first(), QStringLiteral("davor"));
    EXPECT_TRUE(words.contains(QStringLiteral("mitte")));
    EXPECT_EQ(words.last(), QStringLiteral("danach"));
    EXPECT_TRUE(ui.messages().isEmpty());
}
