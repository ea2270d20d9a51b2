// The answers of a training round: scoring and recording them, the answer pages, moving on through
// the round, and the evaluation page.
#include "trainer/trainerbibliothek.h"

#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "trainer/common/recordingpaths.h"
#include "trainer/common/taskpages.h"

namespace {

// Points of one answer in the learning records: typing earns more than choosing, and every wrong
// answer to the task before costs one.
constexpr int TypedRight = 25;
constexpr int TypedWrong = -15;
constexpr int ChoiceRight = 12;
constexpr int ChoiceWrong = -12;
constexpr int BarPixelsPerPercent = 3;
constexpr int DrawsPerTask = 20; // see ContinueRound

bool isRandomOrder(const TVocEinstellungen &s)
{
    return s.Richtung != 0 && s.Richtung != 1;
}

QString bar(int left, int percent)
{
    if (percent <= 0)
        return QString();
    return QStringLiteral("<box coords=%1,170,%2,20 color=balken>")
        .arg(left)
        .arg(BarPixelsPerPercent * percent);
}

} // namespace

int TTrainerBibliothek::RoundSlots() const
{
    return qBound(0, RoundSize, int(TaskSlots));
}

int TTrainerBibliothek::SubRoundCell(int Round)
{
    return qBound(0, Round, SubRoundCells - 1);
}

int TTrainerBibliothek::CountTasksWithFehler(int Fehler) const
{
    int n = 0;
    for (int i = 0; i < RoundSlots(); ++i)
        if (Aufgaben[size_t(i)].Fehler == Fehler)
            ++n;
    return n;
}

// --- answers ---------------------------------------------------------------------------------------

void TTrainerBibliothek::EvaluateAnswer(const QString &Text)
{
    TVocAufgabe *T = task(CurrentTask);
    // A second answer to the task shown (a key repeated while the first answer's command pumps
    // messages) would count and record the task twice.
    if (!Page || !T || !m_awaitingAnswer)
        return;
    m_awaitingAnswer = false;
    m_awaitingNext = true;
    const bool right = Text.endsWith(u'+');
    const bool typed = qor::isTypedAnswer(Text);
    ++Answered;
    ++SubAnswered;
    if (UserBase && UserBase->IsLoggedIn()) {
        const int F = T->Fehler;
        const int points =
            typed ? (right ? TypedRight - F : TypedWrong - F) : (right ? ChoiceRight : ChoiceWrong);
        UserBase->RecordResult(T->Vokabel.Vokabel, T->Vokabel.Deutsch, T->Vokabel.Wortart, points,
                               typed ? u'e' : u'm');
    }
    if (right) {
        ++Right;
        ++SubRight;
        T->Fehler = -1;
    } else {
        ++T->Fehler;
    }

    Page->SetVariable(QStringLiteral("Aufgabe"), AufgabeText);
    writeCounter();
    Page->SetVariable(QStringLiteral("Prozent"), QStringLiteral("%1%").arg(Right * 100 / (Asked + 1)));
    Page->SetVariable(QStringLiteral("Richtig"), AnswerText(T->Vokabel));
    Page->SetVariable(QStringLiteral("Kontext"), KontextText);
    if (!right || typed) {
        // "[meaning]-" names the choice taken; typed answers name none. Without a match the page
        // must not show the choice of an earlier question.
        const QString chosen = Text.size() > 3 ? Text.mid(1, Text.size() - 3) : QString();
        const int k = FindChoiceIndex(chosen);
        Page->SetVariable(QStringLiteral("Falsch"), k >= 0 ? AnswerText(T->Auswahl[size_t(k)]) : QString());
    }
    if (right) {
        ShowPage(QStringLiteral("va_richtig.htx"));
    } else if (typed) {
        Page->SetVariable(QStringLiteral("sample"),
                          T->Vokabel.Deutsch ? QString() : FindMeaningRecording(AufgabeText));
        ShowPage(QStringLiteral("va_falsch1.htx"));
    } else {
        ShowPage(QStringLiteral("va_falsch2.htx"));
    }
    LastAnswer = Text;
}

int TTrainerBibliothek::FindChoiceIndex(const QString &Text) const
{
    if (CurrentTask < 0 || CurrentTask >= TaskSlots)
        return -1;
    return qor::findChoiceIndex(Aufgaben[size_t(CurrentTask)], Text);
}

QString TTrainerBibliothek::AnswerText(const TVokabel &Entry) const
{
    return qor::answerText(Entry);
}

// --- moving on -------------------------------------------------------------------------------------

void TTrainerBibliothek::NextQuestion()
{
    // Once per answer: a repeated "Weiter" would skip the next task unasked.
    if (!m_awaitingNext)
        return;
    m_awaitingNext = false;
    ++Asked;
    if (isRandomOrder(*Einstellungen)) {
        if (CountTasksWithFehler(-1) == RoundSlots()) {
            ShowEvaluation(2);
        } else if (CountTasksWithFehler(SubRound) > 0) {
            ContinueRound();
        } else {
            ShowEvaluation(1);
            SubAnswered = 0;
            SubRight = 0;
            ++SubRound;
            SubRoundSizes[size_t(SubRoundCell(SubRound))] = CountTasksWithFehler(SubRound);
        }
        return;
    }

    // The queue of the forward and backward orders: the slots up to the first empty one.
    CurrentTask = 0;
    int n = 0;
    while (n < TaskSlots - 1 && !VocIncomplete(Aufgaben[size_t(n)].Auswahl[0]))
        ++n;
    if (LastAnswer.endsWith(u'-')) {
        // Answered wrong: the task goes to the back of the queue with its wrong answers.
        Aufgaben[size_t(n)] = Aufgaben[0];
    } else {
        FillNextTask(-1, 0, -1, n);
        if (VocIncomplete(Aufgaben[1].Auswahl[0])) {
            ShowEvaluation(3);
            return;
        }
    }
    for (int i = 0; i < n; ++i)
        Aufgaben[size_t(i)] = Aufgaben[size_t(i + 1)];
    Aufgaben[size_t(n)] = TVocAufgabe();
    ShowTask(-1, 0);
}

void TTrainerBibliothek::ContinueRound()
{
    const int slots = RoundSlots();
    // Nothing left in the sub-round: drawing would never end.
    if (CountTasksWithFehler(SubRound) == 0)
        return;
    int found = -1;
    for (int tries = 0; found < 0 && tries < DrawsPerTask * slots; ++tries) {
        const int i = qor::random(slots);
        qor::processPendingMessages();
        if (i >= 0 && i < slots && Aufgaben[size_t(i)].Fehler == SubRound)
            found = i;
    }
    for (int i = 0; found < 0 && i < slots; ++i)
        if (Aufgaben[size_t(i)].Fehler == SubRound)
            found = i;
    CurrentTask = found;
    ShowTask(-1, 0);
}

// --- evaluation ------------------------------------------------------------------------------------

void TTrainerBibliothek::ShowEvaluation(int Kind)
{
    if (!Page || Kind < 0 || Kind > 3)
        return;
    // A finished round reaches the user file now, not only at log-off.
    qor::saveLearningRecords();
    const int overall = Answered == 0 ? 0 : Right * 100 / Answered;
    int runde = 0;
    QString text1, text2, text3;
    const int S = SubRoundSizes[size_t(SubRoundCell(SubRound))];
    const QString roundEnded =
        QStringLiteral("Runde %1 beendet<br>Sie enthielt %2 Vokabeln.").arg(SubRound + 1).arg(S);
    switch (Kind) {
    case 0:
        runde = SubAnswered == 0 ? 0 : SubRight * 100 / SubAnswered;
        text3 = QStringLiteral("<a href=\"-\" >Zurück</a>");
        Page->SetCondition(QStringLiteral("insgesamt"), false);
        break;
    case 1: {
        const int W = CountTasksWithFehler(SubRound + 1);
        runde = S == 0 ? 0 : (S - W) * 100 / S;
        text1 = roundEnded;
        text2 = QStringLiteral("Davon wurden %1 gelöst!").arg(S - W);
        text3 = QStringLiteral(u"<a href=\"§vcontinue\"  RETURN>Weiter</a>");
        if (UserBase && UserBase->IsLoggedIn()) {
            UpdateScores();
            if (!CanStartRound())
                text3 = QStringLiteral(u"Keine Vokabeln mehr übrig!");
        }
        break;
    }
    case 2:
        runde = 100;
        text1 = roundEnded;
        text2 = QStringLiteral(u"Davon wurden alle Vokabeln gelöst!");
        text3 = QStringLiteral(u"Noch 'ne Runde?<br><a href=\"§goabfrage\"  RETURN>Klar</a> | "
                               u"<a href=\"vokabeln.htx\" >Lieber nicht</a>");
        break;
    case 3:
        runde = overall;
        text1 = QStringLiteral("Congratulations!");
        text2 = QStringLiteral(u"Der Abschnitt enthielt %1 Vokabeln. Dafür wurden %2 Versuche benötigt.")
                    .arg(EligibleCount())
                    .arg(Asked);
        text3 = QStringLiteral(u"<a href=\"vokabeln.htx\" >Zurück</a>");
        break;
    }
    Page->SetCondition(QStringLiteral("insgesamt"), true);
    Page->SetVariable(QStringLiteral("runde"), QString::number(runde));
    Page->SetVariable(QStringLiteral("insgesamt"), QString::number(overall));
    Page->SetVariable(QStringLiteral("text1"), text1);
    Page->SetVariable(QStringLiteral("text2"), text2);
    Page->SetVariable(QStringLiteral("text3"), text3);
    Page->SetVariable(QStringLiteral("balken-runde"), bar(50, runde));
    Page->SetVariable(QStringLiteral("balken-insgesamt"), bar(418, overall));
    ShowPage(QStringLiteral("v_auswertung.htx"));
}
