#include "superlearning/freefall.h"

#include "coursedata/superlearningsupply.h"
#include "engine/pagedocument.h"
#include "platform/clock.h"
#include "superlearning/highscores.h"

namespace qor {

const QString TFreeFall::AccentGroups[7] = {
    QStringLiteral(u"aáàâäæAÁÀÂÄÆ"), QStringLiteral(u"eéèêëEÉÈÊË"), QStringLiteral(u"iíìîïIÍÌÎÏ"),
    QStringLiteral(u"oóòôöœOÓÒÔÖŒ"), QStringLiteral(u"uúùûüUÚÙÛÜ"), QStringLiteral(u"nñNÑ"),
    QStringLiteral(u"cçCÇ"),
};

namespace {

const QString Good = QStringLiteral("<+good>");
const QString Bad = QStringLiteral("<+bad>");

// Every position where the word holds C and the learner has not found it yet shows it now.
void uncover(const QString &word, QString &shown, QChar c)
{
    for (qsizetype i = 0; i < word.size() && i < shown.size(); ++i)
        if (word[i] == c && shown[i] == u'_')
            shown[i] = c;
}

// "now" of a feedback; 0 means none is shown, so a clock standing at 0 counts as 1.
quint32 feedbackNow()
{
    const quint32 now = timeGetTime();
    return now == 0 ? 1 : now;
}

} // namespace

TFreeFall::TFreeFall(const QString &PlayerName) : PlayerName(PlayerName) {}

TFreeFall::~TFreeFall() = default;

QString TFreeFall::HiddenWord(const QString &Word)
{
    QString shown = Word;
    for (QChar &c : shown)
        if (!NeverHidden.contains(c))
            c = u'_';
    return shown;
}

QString TFreeFall::SolutionMarkup(const QString &Word, const QString &Shown)
{
    QString markup;
    bool bad = false;
    for (qsizetype i = 0; i < Word.size(); ++i) {
        const bool hidden = i < Shown.size() && Shown[i] == u'_' && Word[i] != u'_';
        if (hidden != bad) {
            markup += hidden ? Bad : Good;
            bad = hidden;
        }
        markup += Word[i];
    }
    if (bad)
        markup += Good;
    return markup;
}

QString TFreeFall::LetterLinks(const QString &Letters)
{
    QString links;
    for (qsizetype i = 0; i < Letters.size(); ++i) {
        const QChar letter = Letters[i];
        if (letter == u' ')
            links += QStringLiteral(" *");
        else
            links += QStringLiteral(u" <a href=\"§hm") + letter + QStringLiteral("\">") + letter +
                     QStringLiteral("</a>");
        if (i == 12)
            links += QStringLiteral("<br>");
    }
    return links;
}

QString TFreeFall::WordMarkup(const QString &Shown, bool Revealed, const QString &Recording)
{
    if (!Revealed || Recording.isEmpty())
        return Shown;
    return QStringLiteral("<a href=\"") + Recording + QStringLiteral("\">") + Good + Shown +
           QStringLiteral("</a>");
}

void TFreeFall::Run()
{
    if (!Page || m_running)
        return;
    m_running = true;
    // Cleared first: a damaged highscore file is told in a message box, and a stop while it is up
    // counts.
    StopRequested = false;
    Page->FocusPage();
    Highscores = std::make_unique<THighscores>(
        Document().XPath + QStringLiteral("FF") + QStringLiteral("F") + QStringLiteral(".x"), GameName);
    Document().SetCondition(QStringLiteral("cont"), false);
    Word.clear();
    Shown.clear();
    Seconds = 0;
    FeedbackClock = 0;
    Score = 0;
    Solved = false;
    const auto pump = [this] { Page->ProcessMessages(); };
    while (!StopRequested) {
        if (!Solved) {
            if (Word.isEmpty()) {
                NewWord();
                if (!StopRequested)
                    ShowPage();
            } else if (Shown == Word && !StopRequested) {
                FinishWord();
            }
        }
        if (FeedbackClock != 0 && timeGetTime() - FeedbackClock > quint32(FeedbackMs)) {
            Document().SetCondition(QStringLiteral("hm+"), false);
            Document().SetCondition(QStringLiteral("hm-"), false);
            Document().SetVariable(QStringLiteral("cc"), QStringLiteral("#ffffff"));
            Document().SetVariable(QStringLiteral("comment"), QString());
            FeedbackClock = 0;
            if (Solved)
                ShowPage();
        }
        if (!Solved && !Word.isEmpty()) {
            const int seconds = int((timeGetTime() - m_wordStart) / 1000);
            if (seconds != Seconds) {
                Seconds = seconds;
                Document().SetVariable(QStringLiteral("timer"), QString::number(Seconds));
                ShowPage();
            }
        }
        if (!StopRequested)
            PresentationWait(SliceMs, StopRequested, pump);
    }
    Highscores->AddScore(Score, PlayerName);
    FillHighscorePage(*Highscores, Document());
    // Freeing the list saves it; a file that cannot be written is told there.
    Highscores.reset();
    m_running = false;
}

void TFreeFall::NewWord()
{
    // Without an admitted entry there is nothing to guess: waiting for a word would only reload
    // the page for ever, so the game ends.
    if (!::NextSuperlearningPair(Word, Meaning, Recording) || Word.isEmpty()) {
        Word.clear();
        StopRequested = true;
        return;
    }
    Shown = HiddenWord(Word);
    Document().SetVariable(QStringLiteral("bedeutung"), Meaning);
    Document().SetVariable(QStringLiteral("comment"), QString());
    Seconds = 0;
    Document().SetVariable(QStringLiteral("timer"), QStringLiteral("0"));
    Level = StartLevel;
    ShowLevelPicture();
    m_wordStart = timeGetTime();
    Letters = AllLetters;
    Document().SetCondition(QStringLiteral("giveup"), true);
    Revealed = false;
}

void TFreeFall::ShowLevelPicture()
{
    Document().SetVariable(QStringLiteral("bild"), QStringLiteral("<img src=\"s") +
                                                       QString::number(Level + 2) +
                                                       QStringLiteral(".bmp\">"));
}

void TFreeFall::ShowPage()
{
    Document().SetVariable(QStringLiteral("chars"), LetterLinks(Letters));
    Document().SetVariable(QStringLiteral("FreeFall"), WordMarkup(Shown, Revealed, Recording));
    Document().SetVariable(QStringLiteral("level"), QString::number(Level));
    Document().SetVariable(QStringLiteral("score"), QString::number(Score));
    Page->LoadPage(GamePage);
}

void TFreeFall::Feedback(bool Hit)
{
    Document().SetVariable(QStringLiteral("cc"), Hit ? QStringLiteral("#009900") : QStringLiteral("#ff0000"));
    Document().SetVariable(QStringLiteral("comment"),
                           QStringLiteral("<img src=\"") + QChar(Hit ? u'p' : u'n') +
                               QString::number(1 + random(8)) + QStringLiteral("x.bmp\" color=#ffffff>"));
}

void TFreeFall::GuessLetter(QChar K)
{
    // Only a word in play takes letters: after the game (its highscore page is shown while the
    // object lives on) a key must not bring the game page back.
    if (!m_running || StopRequested || Solved || Word.isEmpty())
        return;
    // Only a letter A-Z guesses: the list of unused letters holds blanks where letters were used,
    // and the space bar or any other key must not cost the learner a level.
    const QChar upper = K.toUpper();
    if (K.unicode() > 0x7F || upper < u'A' || upper > u'Z')
        return;
    const int before = int(Shown.count(u'_'));
    const qsizetype position = Letters.indexOf(upper);
    if (position < 0)
        return;
    Letters[position] = u' ';
    uncover(Word, Shown, upper);
    const QChar lower = K.toLower();
    uncover(Word, Shown, lower);
    for (const QString &group : AccentGroups) {
        if (group.contains(lower)) {
            for (QChar c : group)
                uncover(Word, Shown, c);
            break;
        }
    }
    const int after = int(Shown.count(u'_'));
    const bool hit = after < before;
    if (hit) {
        Score += Level / 2;
    } else if (Level > 0) {
        --Level;
    }
    Feedback(hit);
    FeedbackClock = feedbackNow();
    const bool solved = after == 0;
    if (solved) {
        if (Page->LoggedIn())
            Page->RecordResult(2 * Level + 4);
        Level = Level <= 4 ? -1 : -2;
        if (Seconds < 30)
            Score += (30 - Seconds) / 6;
    }
    ShowLevelPicture();
    if (Level != 0) {
        ShowPage();
        if (solved)
            Page->PlayRecording(Recording);
        return;
    }
    if (Page->LoggedIn())
        Page->RecordResult(-8);
    if (Score > 20)
        Score -= 20;
    Reveal();
}

void TFreeFall::Continue()
{
    if (Page)
        Document().SetCondition(QStringLiteral("cont"), false);
    Solved = false;
}

void TFreeFall::GiveUp()
{
    // Only a word in play can be given up: a second give-up would cost the score again.
    if (!m_running || StopRequested || Solved || Word.isEmpty())
        return;
    if (Score <= 20)
        Score = 0;
    else
        Score -= 10 + random(11);
    Reveal();
}

void TFreeFall::Reveal()
{
    Shown = SolutionMarkup(Word, Shown);
    Revealed = true;
    ShowLevelPicture();
    Level = 0;
    const QString recording = Recording;
    FinishWord();
    Page->PlayRecording(recording);
}

void TFreeFall::FinishWord()
{
    Solved = true;
    Word.clear();
    Document().SetCondition(QStringLiteral("cont"), true);
    Document().SetCondition(QStringLiteral("giveup"), false);
    ShowPage();
}

} // namespace qor
