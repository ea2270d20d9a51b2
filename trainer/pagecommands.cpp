/*
 * Turns the text of a page link into calls on MainFormActions. Run lower-cases the command, cuts
 * it at the commas and gives each piece to RunPiece, which walks the table Rows from the top and
 * stops at the first match; Handles asks the same tests without running anything. The rows keep no
 * state of their own: what lasts from one command to the next is ShowVerbIndex in the dispatcher.
 * Numbers inside a piece go through StrToInt, which throws on bad text; the check boxes and "vman"
 * catch that, while "sr" and "showverb" let it end the whole command.
 */
#include "trainer/pagecommands.h"

#include "engine/baseservices.h"
#include "platform/errors.h"
#include "trainer/voceinstellungen.h"

#include <QStringView>
#include <algorithm>
#include <limits>

namespace qor {
namespace {

using Actions = MainFormActions;
using D = PageCommandDispatcher;

// Characters From..To of the piece, counted from 1.
QString chars(const QString &piece, int from, int to)
{
    // mid counts from 0 and cuts off at the end of the text, so a piece that is too short gives a
    // shorter or empty result. That is why the prefix tests in the table need no length check.
    // Characters 4 to 6 of "+vv12" are "12".
    return piece.mid(from - 1, to - from + 1);
}

// The rest of the piece from a position counted from 1. The position is the prefix length plus
// one: 5 for "verb", 9 for "showverb". It has to change together with the prefix.
QString from(const QString &piece, int from)
{
    return piece.mid(from - 1);
}

// The comparison is case-sensitive, and Run has lower-cased the piece, so a text with a capital
// letter in the table would not match any piece coming from there.
bool is(const QString &piece, const char *text)
{
    return piece == QLatin1String(text);
}

bool begins(const QString &piece, const char *text)
{
    return piece.startsWith(QLatin1String(text));
}

// Begins with the text and has more after it.
bool beginsLonger(const QString &piece, const char *text)
{
    return begins(piece, text) && piece.size() > qsizetype(qstrlen(text));
}

bool isOneOf(const QString &piece, std::initializer_list<const char *> texts)
{
    for (const char *text : texts)
        if (is(piece, text))
            return true;
    return false;
}

// The verb and tense check boxes of the selection page answer "+vv12" or "-vz3": the number follows
// the name, and a number that is not one changes nothing.
void toggleFromCheckBox(const QString &piece, Actions &a, void (Actions::*set)(int, bool))
{
    // "+vv12" calls the setter with 12 and true, "-vz3" with 3 and false. At most three characters
    // are read as the number.
    int number = 0;
    try {
        number = StrToInt(chars(piece, 4, 6));
    } catch (const Error &) {
        a.ProcessMessages();
        return;
    }
    (a.*set)(number, piece[0] == u'+');
    // -1 shows the selection page from where it last started, so a click on a check box does not
    // throw the user back to the first verbs.
    a.ShowVerbSelection(-1);
}

// Sets the masks and shows nothing, unlike "vall" and "vnone". A link that wants to see the result
// adds a piece, as in "vt1,vman". Two empty texts, as "vt4" passes them, select everything.
void setMasks(Actions &a, const char *verbs, const char *tenses)
{
    a.SetVerbMask(QLatin1String(verbs));
    a.SetTenseMask(QLatin1String(tenses));
}

// One line of the command table. Both members are plain function pointers, so their lambdas cannot
// capture anything and reach the actions and ShowVerbIndex through D. Matches must not change
// anything: it is called for each row up to the hit, and by Handles with no run to follow.
struct Row
{
    bool (*Matches)(const QString &Piece, PageCommandDispatcher &D);
    void (*Run)(const QString &Piece, PageCommandDispatcher &D);
};

// In this order: the first row whose test matches handles the piece. Prefix tests sit after the
// whole words they would swallow ("verblist", "verbweiter" before "verb" and more).
const Row Rows[] = {
    // Language lab: switches, the sentence, the dictation's result, the next sentence, topics.
    {[](const QString &p, D &) {
         // The sign stays on the piece: LabCommand receives "+deutsch" or "-deutsch" whole, and
         // the same goes for the other language lab rows.
         return isOneOf(p, {"+deutsch", "-deutsch"});
     },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) {
         return isOneOf(p, {"+diktat", "-diktat"});
     },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) {
         return isOneOf(p, {"+autoread", "-autoread"});
     },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return is(p, "lab"); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return beginsLonger(p, "lab") && p.endsWith(u'+'); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return is(p, "lab-"); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return is(p, "labnext"); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return is(p, "lablist"); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},
    {[](const QString &p, D &) { return chars(p, 1, 5) == QLatin1String("thema"); },
     [](const QString &p, D &d) { d.Actions().LabCommand(p); }},

    // Verb trainer: the selection page's check boxes and buttons.
    {[](const QString &p, D &) { return p.size() > 3 && chars(p, 2, 3) == QLatin1String("vv"); },
     [](const QString &p, D &d) { toggleFromCheckBox(p, d.Actions(), &Actions::SetVerbActive); }},
    {[](const QString &p, D &) { return p.size() > 3 && chars(p, 2, 3) == QLatin1String("vz"); },
     [](const QString &p, D &d) { toggleFromCheckBox(p, d.Actions(), &Actions::SetTenseActive); }},
    {[](const QString &p, D &) { return is(p, "vall"); },
     [](const QString &, D &d) {
         d.Actions().SetVerbMask(QString());
         d.Actions().ShowVerbSelection(-1);
     }},
    {[](const QString &p, D &) { return is(p, "vnone"); },
     [](const QString &, D &d) {
         // "#" stands for no verb at all, because the empty mask already means all of them.
         d.Actions().SetVerbMask(QStringLiteral("#"));
         d.Actions().ShowVerbSelection(-1);
     }},
    {[](const QString &p, D &) { return is(p, "vsave"); },
     [](const QString &, D &d) { d.Actions().SaveVerbSelection(); }},
    {[](const QString &p, D &) { return chars(p, 1, 4) == QLatin1String("vman"); },
     [](const QString &p, D &d) {
         // "vman" alone starts at 0 and "vman12" at 12. The test looks at the first four letters
         // only, so the rest may be something other than a number; it then counts as 0 instead of
         // ending the command.
         int start = 0;
         if (p.size() > 4) {
             try {
                 start = StrToInt(chars(p, 5, 7));
             } catch (const Error &) {
                 start = 0;
             }
         }
         d.Actions().ShowVerbSelection(start);
     }},
    {[](const QString &p, D &) { return is(p, "pv"); },
     [](const QString &, D &d) { d.Actions().PrintVerbTablesDialog(); }},

    // Free Fall.
    {[](const QString &p, D &) { return is(p, "cont"); },
     [](const QString &, D &d) { d.Actions().ContinueFreeFall(); }},
    {[](const QString &p, D &) { return is(p, "hmfree"); },
     [](const QString &, D &d) { d.Actions().FreeFreeFall(); }},
    // The letter links; "hm" alone names no letter.
    {[](const QString &p, D &) { return beginsLonger(p, "hm"); },
     [](const QString &p, D &d) { d.Actions().GuessFreeFallLetter(p[2]); }},
    {[](const QString &p, D &) { return is(p, "giveup"); },
     [](const QString &, D &d) { d.Actions().GiveUpFreeFall(); }},

    {[](const QString &p, D &) { return is(p, "stop"); },
     [](const QString &, D &d) { d.Actions().StopPresentation(); }},

    {[](const QString &p, D &) { return is(p, "vocein"); },
     [](const QString &, D &d) { d.Actions().goVocEin(); }},

    {[](const QString &p, D &) { return is(p, "wavebase"); },
     [](const QString &, D &d) { d.Actions().ShowRecordingsDialog(); }},

    // The dictionary: the search, and "sr" with a result page's number (from 1).
    {[](const QString &p, D &) { return is(p, "suchen"); },
     [](const QString &, D &d) { d.Actions().ShowSearchPage(); }},
    {[](const QString &p, D &) { return beginsLonger(p, "sr"); },
     [](const QString &p, D &d) {
         // Pages count from 1 and ShowSearchResult from 0, so "sr1" asks for index 0. The smallest
         // int is passed on unchanged, since subtracting 1 from it would overflow, which is
         // undefined for signed numbers.
         const int number = StrToInt(from(p, 3));
         d.Actions().ShowSearchResult(number == std::numeric_limits<int>::min() ? number : number - 1);
     }},

    // Verb trainer: list, tables, rounds and answers.
    {[](const QString &p, D &) { return is(p, "verblist"); },
     [](const QString &, D &d) { d.Actions().ShowVerbList(); }},
    {[](const QString &p, D &) { return beginsLonger(p, "showverb"); },
     [](const QString &p, D &d) {
         // "showverb7" stores 7 before the table is shown, and "vtafel" reads it later. If
         // StrToInt throws, the assignment does not happen and the earlier verb stays remembered.
         d.ShowVerbIndex = StrToInt(from(p, 9));
         d.Actions().ShowVerbTable(d.ShowVerbIndex);
     }},
    {[](const QString &p, D &) { return is(p, "vtafel"); },
     [](const QString &, D &d) { d.Actions().ShowVerbTable(d.ShowVerbIndex); }},
    {[](const QString &p, D &) { return is(p, "verb"); },
     [](const QString &, D &d) {
         // The true starts a new round, whereas "verbweiter" passes false to go on with the
         // running one. When the selection cannot be used, the user gets the message and then the
         // selection page from its beginning.
         if (d.Actions().PrepareVerbSelection()) {
             d.Actions().NextVerbQuestion(true);
             return;
         }
         ShowMessageBox(QStringLiteral(u"Bitte mindestens 1 Verb und 1 Zeit auswählen!"));
         d.Actions().ShowVerbSelection(0);
     }},

    {[](const QString &p, D &) { return is(p, "vocaus"); },
     [](const QString &, D &d) { d.Actions().ShowEvaluation(); }},

    {[](const QString &p, D &) { return is(p, "verbweiter"); },
     [](const QString &, D &d) { d.Actions().NextVerbQuestion(false); }},
    {[](const QString &p, D &) { return beginsLonger(p, "verb"); },
     [](const QString &p, D &d) { d.Actions().CheckVerbAnswer(from(p, 5)); }},

    // Vocabulary rounds: the next question, the sub-round going on, an answer.
    {[](const QString &p, D &) { return is(p, "vokabelweiter"); },
     [](const QString &, D &d) { d.Actions().NextVocabularyQuestion(); }},
    {[](const QString &p, D &) { return is(p, "vcontinue"); },
     [](const QString &, D &d) { d.Actions().ContinueRound(); }},
    {[](const QString &p, D &) { return beginsLonger(p, "vokabel"); },
     [](const QString &p, D &d) { d.Actions().EvaluateAnswer(from(p, 8)); }},

    // Verb trainer: the ready-made selections.
    {[](const QString &p, D &) { return is(p, "vt0"); },
     [](const QString &, D &d) { d.Actions().LoadVerbSelection(); }},
    {[](const QString &p, D &) { return is(p, "vt1"); },
     [](const QString &, D &d) {
         setMasks(d.Actions(), "+++--+------------------------------------------------++-----------+---",
                  "+---------------");
     }},
    {[](const QString &p, D &) { return is(p, "vt2"); },
     [](const QString &, D &d) {
         setMasks(d.Actions(), "+++--+-----+-+-+----------+-+---+-------+-+----------+++--+--------+--+",
                  "+--+----+-------");
     }},
    {[](const QString &p, D &) { return is(p, "vt3"); },
     [](const QString &, D &d) {
         setMasks(d.Actions(), "+++-+++-+-++++-+---+--+--++-+-+-+--+-+-++++--+-+---+-++++++-----+--++-+",
                  "+++++-+++-----+-");
     }},
    {[](const QString &p, D &) { return is(p, "vt4"); },
     [](const QString &, D &d) { setMasks(d.Actions(), "", ""); }},

    // Vocabulary: the libraries and the presentation mode, then the start page.
    {[](const QString &p, D &) { return chars(p, 1, 4) == QLatin1String("dir="); },
     [](const QString &p, D &d) {
         // The name ends at the first comma and is in lower case, because Run has already split
         // and lower-cased the command. "dir=" with nothing behind it passes an empty name.
         d.Actions().SetSelection(from(p, 5));
         d.Actions().ShowVocabularyStart();
     }},

    {[](const QString &p, D &) { return is(p, "select"); },
     [](const QString &, D &d) { d.Actions().ShowLibraryTree(); }},

    {[](const QString &p, D &) { return chars(p, 1, 3) == QLatin1String("sm="); },
     [](const QString &p, D &d) {
         // The mode is set before the start page is shown, as with "dir=" above.
         d.Actions().SetModus(ModusIndex(from(p, 4)));
         d.Actions().ShowVocabularyStart();
     }},

    {[](const QString &p, D &) { return is(p, "vegas"); },
     [](const QString &, D &d) { d.Actions().StartVegas(); }},
    {[](const QString &p, D &) { return is(p, "freefall"); },
     [](const QString &, D &d) { d.Actions().StartFreeFall(); }},

    {[](const QString &p, D &) { return is(p, "vstart"); },
     [](const QString &, D &d) { d.Actions().ShowVocabularyStart(); }},

    {[](const QString &p, D &) { return is(p, "goabfrage"); },
     [](const QString &, D &d) { d.Actions().StartQuery(); }},

    {[](const QString &p, D &) { return is(p, "gosuper"); },
     [](const QString &, D &d) { d.Actions().StartSuperlearning(); }},

    {[](const QString &p, D &) { return is(p, "superopts"); },
     [](const QString &, D &d) { d.Actions().ShowSuperSettings(); }},

    // Web addresses.
    {[](const QString &p, D &) { return is(p, "www"); },
     [](const QString &, D &d) { d.Actions().OpenWebAddress(MakerHomePage); }},
    {[](const QString &p, D &) { return chars(p, 1, 4) == QLatin1String("www."); },
     [](const QString &p, D &d) { d.Actions().OpenWebAddress(QStringLiteral("http://") + p); }},
    {[](const QString &p, D &) { return chars(p, 1, 7) == QLatin1String("http://"); },
     [](const QString &p, D &d) { d.Actions().OpenWebAddress(p); }},

    {[](const QString &p, D &) { return is(p, "paths"); },
     [](const QString &, D &d) { d.Actions().ShowPathsDialog(); }},

    // Users. Without a user "chpw" and "stats" are nobody's: they match nothing.
    {[](const QString &p, D &d) { return is(p, "chpw") && d.Actions().LoggedIn(); },
     [](const QString &, D &d) { d.Actions().ChangePassword(); }},
    {[](const QString &p, D &d) { return is(p, "stats") && d.Actions().LoggedIn(); },
     [](const QString &, D &d) { d.Actions().ComputeStatistics(); }},
    {[](const QString &p, D &) { return is(p, "login"); },
     [](const QString &, D &d) {
         // LogIn returns no result, so RefreshLogin follows whatever came of it. It has to come
         // second, since it renews the condition "login" from the state LogIn leaves behind; the
         // two rows below work the same way.
         d.Actions().LogIn();
         d.Actions().RefreshLogin();
     }},
    {[](const QString &p, D &) { return is(p, "newusr"); },
     [](const QString &, D &d) {
         d.Actions().NewUser();
         d.Actions().RefreshLogin();
     }},
    {[](const QString &p, D &) { return is(p, "chusr"); },
     [](const QString &, D &d) {
         d.Actions().ChooseUser();
         d.Actions().RefreshLogin();
     }},

    // The program.
    {[](const QString &p, D &) { return is(p, "unshort"); },
     [](const QString &, D &d) { d.Actions().RemoveShortcuts(); }},
    {[](const QString &p, D &) { return is(p, "unregistry"); },
     [](const QString &, D &d) { d.Actions().DeleteProgramKey(); }},
    {[](const QString &p, D &) { return is(p, "end"); }, [](const QString &, D &d) { d.Actions().Close(); }},
};

} // namespace

void PageCommandDispatcher::Run(const QString &Command)
{
    m_actions.ProcessMessages();
    // This covers the whole command, so typed answers and web addresses also reach their rows in
    // lower case.
    QString text = Command.toLower();
    // Asked after ProcessMessages, so the answer reflects anything that changed there, and asked
    // once per command, not again between the pieces.
    if (!m_actions.VerbsExist())
        return;
    while (!text.isEmpty()) {
        // "dir=pool,vstart" gives "dir=pool" and leaves "vstart"; the next pass finds no comma,
        // takes the rest and empties the text, which ends the loop. A comma at the very end adds
        // no further piece.
        const qsizetype comma = text.indexOf(u',');
        const QString piece = comma < 0 ? text : text.left(comma);
        text = comma < 0 ? QString() : text.mid(comma + 1);
        // Only a "#" at the start of the piece counts: an answer such as "vokabel#2+" still runs.
        if (piece.isEmpty() || piece.startsWith(u'#'))
            continue;
        // The result is dropped on purpose of the loop: an unknown piece does not stop the ones
        // after it.
        RunPiece(piece);
    }
}

bool PageCommandDispatcher::RunPiece(const QString &Piece)
{
    for (const Row &row : Rows) {
        // The dispatcher goes along because some tests depend on more than the text: "chpw" and
        // "stats" match only while somebody is logged in.
        if (row.Matches(Piece, *this)) {
            row.Run(Piece, *this);
            return true;
        }
    }
    return false;
}

// Uses the very tests of RunPiece, so the two agree as long as the log-in state stays the same.
// The checks made in Run, for the verb trainer and for a leading "#", are not part of it.
bool PageCommandDispatcher::Handles(const QString &Piece)
{
    return std::any_of(std::begin(Rows), std::end(Rows),
                       [&](const Row &row) { return row.Matches(Piece, *this); });
}

// Reads blanks, sign, "$" and digits strictly in that order: "-$1f" gives -31, while "$-1f"
// throws.
int StrToInt(const QString &Text)
{
    // Holds the text by reference and builds the error only when needed. The message quotes the
    // whole input, including blanks and sign already skipped.
    auto invalid = [&Text] { return Error(QStringLiteral(u"'%1' ist kein gültiger Integerwert").arg(Text)); };
    QStringView s(Text);
    // Only leading blanks are skipped; one after the digits fails as a character that is no digit.
    while (!s.isEmpty() && s.front() == u' ')
        s = s.mid(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (!s.isEmpty() && s.front() == u'$') {
        base = 16;
        s = s.mid(1);
    }
    // Catches the empty text as well as a lone sign or "$", which would otherwise come out as 0.
    if (s.isEmpty())
        throw invalid();
    qint64 value = 0;
    for (const QChar c : s) {
        const char16_t lower = c.toLower().unicode();
        int digit = -1;
        if (lower >= u'0' && lower <= u'9')
            digit = lower - u'0';
        else if (base == 16 && lower >= u'a' && lower <= u'f')
            digit = lower - u'a' + 10;
        if (digit < 0)
            throw invalid();
        value = value * base + digit;
        // Checking after each digit keeps the 64-bit value small, so even a very long row of
        // digits cannot overflow it. The limit is one above the largest int because 2147483648 is
        // still valid behind a minus sign.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            throw invalid();
    }
    if (negative)
        value = -value;
    // Here the sign is known: "-2147483648" passes, "2147483648" is refused. "$ffffffff" has
    // already failed in the loop and is not read as -1.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        throw invalid();
    return int(value);
}

} // namespace qor
