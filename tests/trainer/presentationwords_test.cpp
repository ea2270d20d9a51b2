/*
 * Checks which words and meanings the superlearning presentation delivers, and in which order. The
 * fixture fills a library with four entries and publishes the options through the global
 * SuperOptions. A test sets direction and difficulty, calls StartSuperlearningOrder and then pulls
 * items one by one. The place in the order lives on between presentations, whereas the step from
 * word to meaning starts afresh with each one.
 */
#include "engine/music.h"
#include "superlearning/presentation.h"
#include "superlearning/superoptions.h"
#include "tests/support/fake_clock.h"
#include "tests/trainer/settings_fixture.h"
#include "trainer/trainerbibliothek.h"

#include <gtest/gtest.h>
#include <memory>

using namespace qor;

namespace {

// The trainer's library as the presentations see it: three French entries and one German one, every
// word class and difficulty admitted, nobody logged in.
class PresentationWordsTest : public testing::Test
{
protected:
    // Admits all word classes and levels first, so that a test only has to take away what it wants
    // left out. Three entries have level 0 and quatre has level 3: leaving out 3 drops quatre,
    // leaving out 0 and 3 drops everything.
    PresentationWordsTest()
    {
        f.make(QStringLiteral("prog/MP3/"));
        options = std::make_unique<TSuperOptions>([](const QString &) { return true; });
        SuperOptions = options.get();
        TVocEinstellungen &s = *library.Einstellungen;
        s.SetSprache(2);
        for (int w = 0; w < 8; ++w)
            s.SetWortart(w, true);
        for (int d = 0; d < TVocEinstellungen::DifficultyLevels; ++d)
            s.SetNichtZuSchwer(d, true);
        add("un", "eins", 0);
        add("deux", "zwei", 0);
        add("drei", "trois", 0, true);
        add("quatre", "vier", 3);
    }
    // SuperOptions is a bare pointer to the object owned by options, so it is cleared before that
    // object goes. Deleting Music is harmless when it is null, and setting it to null keeps the
    // next test from meeting a dangling pointer.
    ~PresentationWordsTest() override
    {
        SuperOptions = nullptr;
        options.reset();
        delete Music;
        Music = nullptr;
    }
    void add(const QString &word, const QString &meaning, int difficulty, bool german = false)
    {
        TVokabel v;
        v.Vokabel = word;
        v.Bedeutung[0] = meaning;
        v.Schwierigkeit = quint8(difficulty);
        v.Deutsch = german;
        library.AddVokabel(v);
    }
    // The next n items of a presentation that begins now.
    QStringList items(int n, bool begin = true)
    {
        // Beginning a presentation does not rewind the order. After "un" alone, a new beginning
        // goes on with "deux", not with "un" or "eins".
        if (begin)
            BeginPresentationItems();
        QStringList texts;
        for (int i = 0; i < n; ++i) {
            QString text, recording;
            // When no entry is admitted the call returns false and must leave both texts empty.
            // The dash records this, so the list still has n elements.
            if (!NextPresentationItem(text, recording)) {
                EXPECT_TRUE(text.isEmpty() && recording.isEmpty());
                texts << QStringLiteral("-");
                continue;
            }
            texts << text;
        }
        return texts;
    }

    test::SettingsFixture f;
    test::FakeClock clock;
    test::SeededRandom random{99};
    std::unique_ptr<TSuperOptions> options;
    TTrainerBibliothek library;
};

TEST_F(PresentationWordsTest, WordThenMeaningInTheOrderOfTheSettingsAndAroundAgain)
{
    struct Case
    {
        const char *name;
        quint8 richtung;
        QList<int> tooHard; // difficulty levels left out
        QStringList expected;
    } cases[] = {
        {"forward, wrapping to the first entry",
         0,
         {},
         {"un", "eins", "deux", "zwei", "drei", "trois", "quatre", "vier", "un", "eins"}},
        {"backward, wrapping to the last entry",
         1,
         {},
         {"quatre", "vier", "drei", "trois", "deux", "zwei", "un", "eins", "quatre", "vier"}},
        {"forward, skipping what is not admitted",
         0,
         {3},
         {"un", "eins", "deux", "zwei", "drei", "trois", "un", "eins"}},
        {"nothing admitted", 0, {0, 3}, {"-", "-", "-"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TVocEinstellungen &s = *library.Einstellungen;
        s.SetRichtung(c.richtung);
        for (int d = 0; d < TVocEinstellungen::DifficultyLevels; ++d)
            s.SetNichtZuSchwer(d, !c.tooHard.contains(d));
        // Started after direction and levels are set, so that each case begins at its own end of
        // the library and not where the previous case stopped.
        library.StartSuperlearningOrder();
        SuperOptions->Alternate = true;
        // The length of the expected list sets how many items are pulled. Ten items are five
        // entries, one more than the library holds, which forces the wrap.
        EXPECT_EQ(items(int(c.expected.size())), c.expected);
    }
}

// Eight items are four pairs of word and meaning, so the even positions hold the words. Sorting
// them makes the check independent of the random order, and a repeated entry would push another
// one out of the list.
TEST_F(PresentationWordsTest, RandomOrderGivesEveryEntryBeforeRepeatingOne)
{
    library.Einstellungen->SetRichtung(2);
    library.StartSuperlearningOrder();
    const QStringList texts = items(8);
    QStringList words;
    for (int i = 0; i < texts.size(); i += 2)
        words << texts[i];
    words.sort();
    EXPECT_EQ(words, QStringList({"deux", "drei", "quatre", "un"}));
}

TEST_F(PresentationWordsTest, APresentationStoppedAfterAWordBeginsAgainWithAWord)
{
    library.StartSuperlearningOrder();
    EXPECT_EQ(items(1), QStringList({"un"}));
    // The next presentation does not begin with "eins", the meaning of the entry left behind.
    EXPECT_EQ(items(2), QStringList({"deux", "zwei"}));
    // Passing false continues the running presentation, so the next entry follows without a new
    // beginning.
    EXPECT_EQ(items(2, false), QStringList({"drei", "trois"}));
}

} // namespace
