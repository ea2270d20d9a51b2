// The main form's Free Fall: the game lives from "freefall" until "hmfree", its commands and keys
// reach it only while it exists, and freeing it while it runs waits for its loop.
#include "coursedata/bibliothek.h"
#include "coursedata/folders.h"
#include "coursedata/superlearningsupply.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "superlearning/freefall.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/settings_fixture.h"
#include "tests/trainer/user_fixture.h"
#include "tests/trainer/verb_fixture.h"
#include "trainer/common/userfile.h"
#include "trainer/main.h"
#include "trainer/trainerbibliothek.h"

#include <QMetaObject>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The one word "chat", again and again, over the trainer's library.
class OneWord : public SuperlearningSupply
{
public:
    OneWord() { setSuperlearningSupply(this); }
    ~OneWord() override { setSuperlearningSupply(nullptr); }
    void StartSuperlearningOrder() override {}
    bool NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording) override
    {
        Word = QStringLiteral("chat");
        Meaning = QStringLiteral("Katze");
        Recording.clear();
        return true;
    }
    bool NextSuperlearningItem(QString &, QString &) override { return false; }
    bool FillChoices(int, bool) override { return false; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return 1; }
};

TFreeFall *game()
{
    return dynamic_cast<TFreeFall *>(ActiveFreeFall);
}

// The game's pages, the first page and the verb file the main form reads.
void installFreeFall(const SettingsFixture &f)
{
    for (const char *page : {"intro.htx", "hm.htx", "highscore.htx"})
        f.tmp.write(QStringLiteral("prog/hqor/freefall/") + QLatin1String(page), zlib::deflate("Spiel"));
    f.tmp.write(QStringLiteral("prog/hqor/main.htx"), zlib::deflate("Bonjour"));
    f.tmp.write(QStringLiteral("prog/Verben/FVerben.txt"), verbFile(auxiliaries()));
    PageBaseDir = f.programDir();
}

// "FreeFall" on the intro page; the page's commands come once the loop runs and pumps events.
void runFreeFall(const QStringList &whileRunning)
{
    Main->XPage->SetXFile(PageBaseDir + QStringLiteral("hqor\\freefall\\intro.htx"));
    std::function<void()> whenRunning = [&] {
        if (!game() || !game()->Running()) {
            QMetaObject::invokeMethod(Main, whenRunning, Qt::QueuedConnection);
            return;
        }
        for (const QString &command : whileRunning)
            Main->PageCommand(command);
    };
    QMetaObject::invokeMethod(Main, whenRunning, Qt::QueuedConnection);
    Main->PageCommand(QStringLiteral("FreeFall"));
}

} // namespace

TEST(MainFormFreeFall, LivesFromItsStartUntilHmfree)
{
    struct Case
    {
        const char *name;
        QStringList whileRunning; // raised by the game page while the loop runs
        QStringList after;        // raised afterwards
        const char *shownAfter;
        bool exists;
        QString shownWord = {}; // the game's word as shown at the end
    } cases[] = {
        {"stopped: the highscore page follows, the game stays",
         {QStringLiteral("hmC"), QStringLiteral("stop")},
         {},
         "highscore.htx",
         true,
         QStringLiteral("c___")},
        {"letters, give-ups and keys after the game leave its highscore page",
         {QStringLiteral("stop")},
         {QStringLiteral("hma"), QStringLiteral("giveup"), QStringLiteral("cont")},
         "highscore.htx",
         true,
         QStringLiteral("____")},
        {"hmfree on the highscore page frees it",
         {QStringLiteral("stop")},
         {QStringLiteral("hmfree")},
         "highscore.htx",
         false},
        {"hmfree while it runs: stopped, freed after its loop",
         {QStringLiteral("hmt"), QStringLiteral("hmfree")},
         {},
         "hm.htx",
         false},
        {"a start while it runs is ignored",
         {QStringLiteral("freefall"), QStringLiteral("stop")},
         {},
         "highscore.htx",
         true,
         QStringLiteral("____")},
        {"commands without a game do nothing",
         {QStringLiteral("stop")},
         {QStringLiteral("hmfree"), QStringLiteral("hmfree"), QStringLiteral("hma"), QStringLiteral("cont"),
          QStringLiteral("giveup")},
         "highscore.htx",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsFixture f;
        FakeClock clock;
        installFreeFall(f);
        auto form = std::make_unique<TMain>();
        Main = form.get();
        OneWord word;
        runFreeFall(c.whileRunning);
        for (const QString &command : c.after)
            Main->PageCommand(command);

        EXPECT_EQ(Main->XPage->XFile(), QLatin1String(c.shownAfter));
        EXPECT_EQ(ActiveFreeFall != nullptr, c.exists);
        if (game()) {
            EXPECT_EQ(game()->Shown, c.shownWord);
        }
        EXPECT_TRUE(f.tmp.exists(QStringLiteral("prog/hqor/freefall/FFF.x"))) << "the score was entered";
        if (ActiveFreeFall)
            Main->PageCommand(QStringLiteral("hmfree"));
        EXPECT_EQ(ActiveFreeFall, nullptr);
        form.reset();
        Main = nullptr;
    }
}

// The game's results reach the learner's file when it ends, not only at log-off.
TEST(MainFormFreeFall, TheGamesEndSavesTheLearnersRecords)
{
    UserFixture f;
    installFreeFall(f);
    // Freed by the fixture, like the rest of the program's objects.
    auto *library = new TTrainerBibliothek;
    Bibliothek = library;
    f.makeUserBase().LogIn(QStringLiteral("Anna"), QStringLiteral("pw"));
    TVokabel chat;
    chat.Vokabel = QStringLiteral("chat");
    chat.Bedeutung[0] = QStringLiteral("Katze");
    library->Items = {chat, TVokabel()};
    library->SuperIndex = 0;
    auto form = std::make_unique<TMain>();
    Main = form.get();
    OneWord word;

    runFreeFall({QStringLiteral("hmC"), QStringLiteral("hmH"), QStringLiteral("hmA"), QStringLiteral("hmT"),
                 QStringLiteral("stop")});
    EXPECT_EQ(UserBase->Records.size(), 1);
    for (const TXUserVoc &record : UserBase->Records)
        EXPECT_EQ(record.Modes, QStringLiteral("f"));
    EXPECT_EQ(parseUserFile(zlib::inflate(f.tmp.read(UserFixture::userFile(QStringLiteral("Anna"))))).records,
              UserBase->Records);
    Main->PageCommand(QStringLiteral("hmfree"));
    form.reset();
    Main = nullptr;
}
