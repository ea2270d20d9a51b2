// The page-command dispatcher: how a command text is cut into pieces and which action each piece
// reaches, in the order of the dispatcher's tests.
#include "platform/errors.h"
#include "tests/support/scripted_ui.h"
#include "tests/trainer/recording_actions.h"
#include "trainer/pagecommands.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using namespace qor;
using qor::test::RecordingActions;

namespace {

// Uses a new dispatcher for each command, so nothing carries over from one to the next: vtafel
// alone asks for table 0, while showverb12,vtafel asks for table 12 twice because both pieces
// share one dispatcher. The result is the list of recorded calls in the order they were made.
QStringList run(const QString &command, RecordingActions &actions)
{
    PageCommandDispatcher dispatcher(actions);
    dispatcher.Run(command);
    return actions.calls;
}

} // namespace

// Compares complete call lists, so a missing, an extra and a misplaced call all fail. The rows
// also fix which test wins where texts begin alike: hmfree must not be taken for the letter f,
// vokabelweiter must not be taken for an answer, and verblist must not start a round as verb does.
TEST(PageCommands, EachPieceReachesItsAction)
{
    // The tense mask that vt1 sends after its verb mask. The rows for vall and vt4 show that an
    // empty mask selects everything, and vnone that # selects no verb.
    const QString tense1 = QStringLiteral("+---------------");
    // Expected arguments are in small letters, even for an address or a typed answer, because the
    // command is lowered before it is matched. Numbers change their form on the way: +vv12 arrives
    // as 12+ with the sign behind, sr3 arrives as 2, and vman followed by something unreadable
    // arrives as 0.
    struct Case
    {
        const char *name;
        QString command;
        // A row names a further pump where the piece itself causes one: +vvx has no number, so it
        // sets no check box, pumps once more and lets vstart follow.
        QStringList calls; // after the first round of pending messages
        // Without a login, chpw and stats are dropped silently, with neither a call nor a message.
        bool loggedIn = false;
        // The result that the recorded preparation of a verb round reports. False sends verb to
        // selection page 0 instead of to a new question, and a message asks for at least one verb
        // and one tense.
        bool verbsPrepared = true;
    } cases[] = {
        // Pieces, their order and their case.
        {"pieces run left to right", QStringLiteral("thema03,labnext"), {"lab thema03", "lab labnext"}},
        {"'#' and empty pieces are skipped", QStringLiteral("#kommentar,,vstart,"), {"vocabulary start"}},
        {"capitals are lowered first", QStringLiteral("LAB#2+"), {"lab lab#2+"}},
        {"a piece no test matches does nothing", QStringLiteral("irgendwas,vstart"), {"vocabulary start"}},
        // Language lab.
        {"a lab switch", QStringLiteral("+Deutsch,-autoread"), {"lab +deutsch", "lab -autoread"}},
        {"the dictation given up", QStringLiteral("lab-"), {"lab lab-"}},
        {"lab and another letter without '+'", QStringLiteral("labx"), {}},
        {"the topic list", QStringLiteral("lablist"), {"lab lablist"}},
        // Verb trainer: check boxes and selections.
        {"a verb's check box on", QStringLiteral("+vv12"), {"verb active 12+", "verb selection -1"}},
        {"a tense's check box off", QStringLiteral("-vz3"), {"tense active 3-", "verb selection -1"}},
        {"a check box without a number", QStringLiteral("+vvx,vstart"), {"pump", "vocabulary start"}},
        {"all verbs", QStringLiteral("vall"), {"verb mask ", "verb selection -1"}},
        {"no verb", QStringLiteral("vnone"), {"verb mask #", "verb selection -1"}},
        {"the selection page", QStringLiteral("vman"), {"verb selection 0"}},
        {"a selection page further on", QStringLiteral("vman32"), {"verb selection 32"}},
        {"a selection page that is no number", QStringLiteral("vmanx"), {"verb selection 0"}},
        {"the stored selection", QStringLiteral("vsave,vt0"), {"save verbs", "load verbs"}},
        {"the first ready-made selection",
         QStringLiteral("vt1"),
         {"verb mask +++--+------------------------------------------------++-----------+---",
          "tense mask " + tense1}},
        {"everything", QStringLiteral("vt4"), {"verb mask ", "tense mask "}},
        {"printing", QStringLiteral("pv"), {"print verbs"}},
        // Verb trainer: tables, rounds, answers.
        {"showverb 12, then vtafel shows 12 again",
         QStringLiteral("showverb12,vtafel"),
         {"verb table 12", "verb table 12"}},
        {"a verb number written with a blank", QStringLiteral("showverb 5"), {"verb table 5"}},
        {"vtafel before any showverb", QStringLiteral("vtafel"), {"verb table 0"}},
        {"the verb list", QStringLiteral("verblist"), {"verb list"}},
        {"a verb round", QStringLiteral("verb"), {"prepare verbs", "verb question new"}},
        {"a verb round without verbs",
         QStringLiteral("verb"),
         {"prepare verbs", "verb selection 0"},
         false,
         false},
        {"the next verb question", QStringLiteral("verbweiter"), {"verb question next"}},
        {"a verb answer", QStringLiteral("verb[Parle]-"), {"verb answer [parle]-"}},
        // Vocabulary.
        {"a library folder",
         QStringLiteral("dir=Grundwortschatz\\"),
         {"selection grundwortschatz\\", "vocabulary start"}},
        {"sm=techno", QStringLiteral("sm=techno"), {"modus 3", "vocabulary start"}},
        {"sm= with a name not in the table", QStringLiteral("sm=zauberei"), {"modus 0", "vocabulary start"}},
        {"the start page", QStringLiteral("vstart"), {"vocabulary start"}},
        {"a query round", QStringLiteral("goabfrage"), {"query"}},
        {"a presentation", QStringLiteral("GoSuper"), {"presentation"}},
        {"the superlearning settings", QStringLiteral("SuperOpts"), {"superlearning settings"}},
        {"a right choice", QStringLiteral("vokabel+"), {"vocabulary answer +"}},
        {"a wrong choice keeps its text, lowered",
         QStringLiteral("vokabel[Le Chat]-"),
         {"vocabulary answer [le chat]-"}},
        {"typed right after two attempts", QStringLiteral("vokabel#2+"), {"vocabulary answer #2+"}},
        {"the next question, not an answer", QStringLiteral("vokabelweiter"), {"vocabulary question"}},
        {"the sub-round goes on", QStringLiteral("vcontinue"), {"continue round"}},
        {"the evaluation", QStringLiteral("vocaus"), {"evaluation"}},
        // Dictionary.
        {"a search", QStringLiteral("suchen"), {"search"}},
        {"result page 3 is the third, from 0", QStringLiteral("sr3"), {"search result 2"}},
        {"sr alone is no result page", QStringLiteral("sr"), {}},
        // Web addresses.
        {"the maker's page", QStringLiteral("www"), {"open " + MakerHomePage}},
        {"an address with www.",
         QStringLiteral("www.Example.org/Seite"),
         {"open http://www.example.org/seite"}},
        {"an address with http://", QStringLiteral("http://example.org"), {"open http://example.org"}},
        // Users.
        {"chpw while nobody is logged in", QStringLiteral("chpw"), {}},
        {"stats while nobody is logged in", QStringLiteral("stats"), {}},
        {"chpw", QStringLiteral("chpw"), {"change password"}, true},
        {"stats", QStringLiteral("stats"), {"statistics"}, true},
        {"login", QStringLiteral("login"), {"log in", "refresh"}},
        {"a new user", QStringLiteral("newusr"), {"new user", "refresh"}},
        {"another user", QStringLiteral("chusr"), {"choose user", "refresh"}},
        // Free Fall.
        {"the game", QStringLiteral("FreeFall"), {"free fall"}},
        {"the other game", QStringLiteral("Vegas"), {"vegas"}},
        {"a letter link passes its letter, lowered", QStringLiteral("hmE"), {"free fall letter e"}},
        {"only the third character counts", QStringLiteral("hmxy"), {"free fall letter x"}},
        {"hm alone names no letter", QStringLiteral("hm"), {}},
        {"hmfree frees, it guesses no 'f'", QStringLiteral("hmfree"), {"free fall freed"}},
        {"the next word", QStringLiteral("cont"), {"free fall continues"}},
        {"giving up", QStringLiteral("giveup"), {"free fall given up"}},
        {"the highscore page's way back",
         QStringLiteral("hmfree,vstart"),
         {"free fall freed", "vocabulary start"}},
        // Dialogs and the program.
        {"stop", QStringLiteral("stop"), {"stop"}},
        {"the recordings", QStringLiteral("wavebase"), {"recordings"}},
        {"the training settings", QStringLiteral("VocEin"), {"training settings"}},
        {"the library tree", QStringLiteral("select"), {"library tree"}},
        {"the folders", QStringLiteral("paths"), {"paths"}},
        {"the shortcuts", QStringLiteral("unshort"), {"remove shortcuts"}},
        {"the settings key", QStringLiteral("unregistry"), {"delete key"}},
        {"end", QStringLiteral("end"), {"close"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Created anew for each row, so that messages and calls from an earlier row cannot count
        // for this one.
        test::ScriptedUi ui;
        RecordingActions actions;
        actions.loggedIn = c.loggedIn;
        actions.verbsPrepared = c.verbsPrepared;
        // A command starts with one round of pending messages before its first piece, so the rows
        // leave this call out.
        QStringList expected{QStringLiteral("pump")};
        expected += c.calls;
        EXPECT_EQ(run(c.command, actions), expected);
        // Only a row with unprepared verbs may show a message; in the others an unexpected box
        // fails the test.
        EXPECT_EQ(ui.messageTexts(), c.verbsPrepared
                                         ? QStringList()
                                         : QStringList{QStringLiteral(u"Bitte mindestens 1 Verb und "
                                                                      u"1 Zeit auswählen!")});
    }
}

// Without the verb trainer even end is ignored. The single pump shows that pending messages are
// handled before the trainer is checked for.
TEST(PageCommands, WithoutTheVerbTrainerEveryCommandIsIgnored)
{
    RecordingActions actions;
    actions.verbs = false;
    EXPECT_EQ(run(QStringLiteral("vstart,end,lab"), actions), QStringList{QStringLiteral("pump")});
}

// The command is not checked as a whole beforehand, so whatever ran before the failure stays done:
// vall has taken effect, showverbx throws, and vstart is not reached.
TEST(PageCommands, AFailingPieceEndsTheCommand)
{
    RecordingActions actions;
    PageCommandDispatcher dispatcher(actions);
    // The error is caught by hand because its message is compared as well. FAIL leaves the test at
    // once, so the checks after the catch block run only if an Error was thrown.
    try {
        dispatcher.Run(QStringLiteral("vall,showverbx,vstart"));
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral(u"'x' ist kein gültiger Integerwert"));
    }
    EXPECT_EQ(actions.calls, (QStringList{"pump", "verb mask ", "verb selection -1"}));
    // The number is converted before it is stored, so a failed showverb leaves the index at its
    // starting value.
    EXPECT_EQ(dispatcher.ShowVerbIndex, 0) << "the verb shown last stays";
}

// StrToInt takes decimal digits with an optional sign, or hexadecimal digits after $: $1F is 1 *
// 16 + 15 = 31. A blank is accepted in front, which is what lets "showverb 5" work as a command,
// but not behind the number.
TEST(PageCommands, NumbersReadAsIntegers)
{
    struct Case
    {
        const char *text;
        // The range is that of a 32-bit integer: 2147483647 passes, and one more is refused
        // instead of wrapping to a negative value. The lower limit comes from numeric_limits
        // because -2147483648 in C++ is a minus applied to a literal that does not fit a 32-bit
        // int.
        std::optional<int> value; // none: not a number
    } cases[] = {
        {"12", 12},
        {" 5", 5},
        {"-3", -3},
        {"+7", 7},
        {"$1F", 31},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"", {}},
        {"x", {}},
        {"5 ", {}},
        {"1.5", {}},
        {"2147483648", {}},
        {"$", {}},
        {"-", {}},
        {"\u0661\u0662", {}}, // Arabic-Indic digits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Decoding as UTF-8 turns the last row into real Unicode digits. They must still be
        // refused, so a test such as QChar::isDigit would accept too much.
        const QString text = QString::fromUtf8(c.text);
        if (c.value)
            EXPECT_EQ(StrToInt(text), *c.value);
        else
            EXPECT_THROW(StrToInt(text), Error);
    }
}
