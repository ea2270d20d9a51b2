// The training rounds of the trainer's library: admission, the start check, filling the task
// slots, the three task pages and the Superlearning word supply.
#include "trainer/trainerbibliothek.h"

#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "superlearning/superoptions.h"
#include "trainer/common/recordingpaths.h"
#include "trainer/common/taskpages.h"

#include <utility>

namespace {

constexpr int ModeSuperDD = 4;
constexpr int ModeAirport = 5;
constexpr int ModeFreeFall = 6;
// Inclusive, unlike the Free Fall limit: 32 characters still pass here, while 28 are already too
// many there.
constexpr int TypewriterMaxLength = 32;
constexpr int FreeFallMaxLength = 28;
constexpr int DefaultProRunde = 10;
constexpr int SmallestShortRound = 6; // fewer admitted entries than this make no round
// PrepareRound indexes Aufgaben up to this number unchecked, so it must not exceed TaskSlots.
constexpr int QueueClearedSlots = 21;
constexpr int RecentEntries = 20;
// Random draws that keep missing an admitted entry give up after this many per entry and look
// through the list instead: the admission may have changed since the start check (scores, settings),
// and a library with nothing admitted must not hold the trainer.
constexpr int DrawsPerEntry = 20;

bool isRandomOrder(const TVocEinstellungen &s)
{
    return s.Richtung != 0 && s.Richtung != 1;
}

} // namespace

// --- admission and the start check -----------------------------------------------------------------

bool TTrainerBibliothek::IsEligible(int Index) const
{
    // FillNextTask relies on this check: its walk may stand at -1 or just past the last entry when
    // it asks.
    if (Index < 0 || Index >= Items.size())
        return false;
    const TVokabel &v = Items[Index];
    if (VocIncomplete(v))
        return false;
    const TVocEinstellungen &s = *Einstellungen;
    if (!s.HasWortart(v.Wortart))
        return false;
    // Sprache 1 drops German-headed entries and Sprache 0 the others; any other value admits both.
    // Free Fall drops German-headed ones as well, so together with Sprache 0 it admits nothing.
    if (v.Deutsch) {
        if (s.Sprache == 1 || s.Modus == ModeFreeFall)
            return false;
    } else if (s.Sprache == 0) {
        return false;
    }
    if ((s.Modus == ModeSuperDD || s.Modus == ModeAirport) &&
        (v.Vokabel.size() > TypewriterMaxLength || v.Bedeutung[0].size() > TypewriterMaxLength))
        return false;
    if (s.Modus == ModeFreeFall && v.Vokabel.size() >= FreeFallMaxLength)
        return false;
    if (!s.GetNichtZuSchwer(v.Schwierigkeit))
        return false;
    // Both bounds are inclusive. Logged out, the score is not looked at.
    return !qor::isLoggedIn() || (s.MinScore <= v.Score && v.Score <= s.MaxScore);
}

int TTrainerBibliothek::EligibleCount() const
{
    int n = 0;
    for (int i = 0; i < Items.size(); ++i)
        if (IsEligible(i))
            ++n;
    return n;
}

bool TTrainerBibliothek::CanStartRound()
{
    if (VocCount(false) == 0)
        return false;
    const int eligible = EligibleCount();
    if (eligible == 0)
        return false;
    TVocEinstellungen &s = *Einstellungen;
    // The default is written into the settings, also for the forward and backward orders, which do
    // not need it.
    if (s.ProRunde == 0)
        s.SetProRunde(DefaultProRunde);
    if (!isRandomOrder(s))
        return true;
    // With 10 words per round and 7 admitted entries the round shrinks to 7 and starts. With 5
    // admitted the setting stays at 10 and the message appears. The smaller number remains in the
    // settings for later rounds.
    if (eligible < s.ProRunde && eligible >= SmallestShortRound)
        s.SetProRunde(eligible);
    if (eligible >= s.ProRunde)
        return true;
    ShowMessageBox(QStringLiteral("Nicht genug Vokabeln pro Runde vorhanden!!!"));
    return false;
}

QString TTrainerBibliothek::NoneAdmittedReason() const
{
    if (EligibleCount() > 0)
        return {};
    // Asked before the settings are blamed: an empty range admits nothing either, and changing the
    // settings would not help there.
    if (VocCount(false) == 0)
        return QStringLiteral(u"Der gewählte Bereich enthält keine Vokabeln.");
    const TVocEinstellungen &s = *Einstellungen;
    // Free Fall hides a French word under its German meaning: it never asks a German-headed entry,
    // so "Deutsch - Französisch" leaves it nothing.
    if (s.Modus == ModeFreeFall && s.Sprache == 0)
        return QStringLiteral(u"Free Fall fragt nur französische Wörter ab. Wähle in den Einstellungen die "
                              u"Sprache „Französisch - Deutsch“ oder „Beides“.");
    // The user filter is named only while somebody is logged in, because IsEligible compares
    // scores only then.
    return qor::isLoggedIn() ? QStringLiteral(u"Die Einstellungen lassen keine Vokabel zu. Ändere dort die "
                                              u"Wortarten, die Schwierigkeitsgrade, die Sprache oder den "
                                              u"benutzerabhängigen Filter.")
                             : QStringLiteral(u"Die Einstellungen lassen keine Vokabel zu. Ändere dort die "
                                              u"Wortarten, die Schwierigkeitsgrade oder die Sprache.");
}

// --- filling the task slots ------------------------------------------------------------------------

TVocAufgabe *TTrainerBibliothek::task(int Slot)
{
    return Slot >= 0 && Slot < TaskSlots ? &Aufgaben[size_t(Slot)] : nullptr;
}

void TTrainerBibliothek::PrepareRound()
{
    qor::randomize();
    const TVocEinstellungen &s = *Einstellungen;
    if (isRandomOrder(s)) {
        const int slots = qMin(s.ProRunde, int(TaskSlots));
        // Slots are filled upwards because UsedByOtherTask compares a candidate only with the
        // slots below its own.
        for (int i = 0; i < slots; ++i)
            FillChoices(i, true);
        return;
    }
    const int count = VocCount(false);
    // An incomplete first choice marks the end of the queue for NextQuestion and countQuestion, so
    // leftovers of an earlier round would lengthen it. FillNextTask does not reset Fehler either,
    // so old counts would stay.
    for (int i = 0; i < QueueClearedSlots; ++i)
        Aufgaben[size_t(i)] = TVocAufgabe();
    if (s.Richtung == 0)
        FillNextTask(0, 1, count - 1, 0);
    else
        FillNextTask(count - 1, -1, 0, 0);
    // Slot 0 is already filled. The calls below pass -1, 0, -1 to keep the walk's position, step
    // and end and change only the slot; once the walk has ended, the remaining slots stay empty.
    const int n = 4 + qor::random(4);
    for (int slot = 1; slot <= n; ++slot)
        FillNextTask(-1, 0, -1, slot);
}

const TVocAufgabe *TTrainerBibliothek::Task(int Slot) const
{
    return Slot >= 0 && Slot < TaskSlots ? &Aufgaben[size_t(Slot)] : nullptr;
}

bool TTrainerBibliothek::UsedByOtherTask(int Slot, int Index, bool WordOnly) const
{
    if (Index < 0 || Index >= Items.size())
        return false;
    const TVokabel &v = Items[Index];
    const QString meaning = v.Bedeutung[0].toUpper();
    for (int s = 0; s < qMin(Slot, int(TaskSlots)); ++s) {
        const TVokabel &t = Aufgaben[size_t(s)].Vokabel;
        // An empty slot asks nothing; its empty meaning would be "contained" in every other.
        if (VocIncomplete(t))
            continue;
        // The same word in another word class is no match here, but its meaning is still compared
        // below unless WordOnly is set.
        if (t.Vokabel == v.Vokabel && t.Wortart == v.Wortart)
            return true;
        if (!WordOnly) {
            // Containment counts in both directions: "Haus" and "Hausboot" clash whichever of them
            // was drawn first.
            const QString other = t.Bedeutung[0].toUpper();
            if (other.contains(meaning) || meaning.contains(other))
                return true;
        }
    }
    return false;
}

bool TTrainerBibliothek::FillChoices(int Slot, bool PickEntry)
{
    TVocAufgabe *T = task(Slot);
    if (!T)
        return false;
    if (PickEntry) {
        const int n = VocCount(false);
        int chosen = -1;
        // The demands drop as draws fail. With 100 entries, draws 1 to 300 refuse a shared word or
        // meaning, 301 to 399 only a shared word, and from 400 to 2000 any admitted entry is
        // taken. Draws that hit an entry not admitted count too.
        for (int tries = 1; chosen < 0 && tries <= DrawsPerEntry * n; ++tries) {
            const int i = qor::random(n);
            if (!IsEligible(i))
                continue;
            if (tries < 4 * n && UsedByOtherTask(Slot, i, tries > 3 * n))
                continue;
            chosen = i;
        }
        // The look through the list starts at a random place and wraps round, so it does not
        // favour the first entries. It accepts an entry that another slot already asks.
        if (chosen < 0 && n > 0) {
            const int start = qor::random(n);
            for (int m = 0; m < n && chosen < 0; ++m)
                if (IsEligible((start + m) % n))
                    chosen = (start + m) % n;
        }
        // The slot is emptied so that no task of an earlier round stays in it.
        if (chosen < 0) {
            *T = TVocAufgabe();
            return false;
        }
        // The asked entry is also choice 0, the right answer; the alternatives take the other
        // places. Fehler 0 puts the task into the first sub-round, since ContinueRound draws tasks
        // whose Fehler equals SubRound.
        T->Vokabel = Items[chosen];
        T->Auswahl[0] = Items[chosen];
        T->Spare = 0;
        T->Fehler = 0;
    }
    // Without PickEntry the caller must have put the entry into the slot already, as FillNextTask
    // does.
    ChooseAlternatives(Slot);
    return true;
}

bool TTrainerBibliothek::FillNextTask(int Start, int Step, int End, int Slot)
{
    // The walk's values are kept between calls, so NextQuestion can fetch one more entry by naming
    // only a slot.
    if (Start >= 0)
        QueueNext = Start;
    if (Step != 0)
        QueueStep = Step;
    if (Slot >= 0)
        QueueSlot = Slot;
    if (End >= 0)
        QueueEnd = End;
    TVocAufgabe *T = task(QueueSlot);
    if (!T)
        return false;
    const int count = int(Items.size());
    // The walk stops one step beyond its end: over 5 entries it stops forward at 5 (end 4, step 1)
    // and backward at -1 (end 0, step -1). Entries not admitted are stepped over.
    for (;;) {
        // Past either end of the list nothing more can come, even when the library shrank under
        // the walk (a new selection during a section).
        if (QueueNext == QueueEnd + QueueStep || QueueNext < -1 || QueueNext > count)
            return false;
        if (IsEligible(QueueNext)) {
            T->Vokabel = Items[QueueNext];
            T->Auswahl[0] = Items[QueueNext];
            FillChoices(QueueSlot, false);
            // Moves past the entry just used, or the next call would put the same one into another
            // slot.
            QueueNext += QueueStep;
            return true;
        }
        QueueNext += QueueStep;
    }
}

// --- the task pages --------------------------------------------------------------------------------

void TTrainerBibliothek::ShowPage(const QString &File)
{
    // Page is used unchecked here and in writeCounter, so callers must test it first.
    Page->SetXFile(File);
}

// Run once per task shown, with the result kept in members. EvaluateAnswer raises the answer
// counters before it calls writeCounter, so counting again there would give the answer page a
// different number from its question.
void TTrainerBibliothek::countQuestion()
{
    if (isRandomOrder(*Einstellungen)) {
        // A sub-round asks each of its tasks once.
        m_counterWords = SubRoundSizes[size_t(SubRoundCell(SubRound))];
        m_counterQuestion = SubAnswered + 1;
    } else {
        // The queue holds each word of the section once: the words met so far are those answered
        // right, those waiting again after a wrong answer, and the current one when it is new.
        m_counterWords = RoundSize;
        // With 3 words answered right, one waiting after a wrong answer and a new current word,
        // the number is 3 + 1 + 1 = 5. When the current word is itself a repeat, the loop has
        // already counted it and nothing is added.
        int met = Right;
        for (int i = 0; i < TaskSlots && !VocIncomplete(Aufgaben[size_t(i)].Auswahl[0]); ++i)
            met += Aufgaben[size_t(i)].Fehler > 0 ? 1 : 0;
        const TVocAufgabe *current = task(CurrentTask);
        m_counterQuestion = met + (current && current->Fehler == 0 ? 1 : 0);
    }
    // A library changed under a section must not make the counter pass its total either.
    m_counterQuestion = qBound(1, m_counterQuestion, qMax(1, m_counterWords));
}

void TTrainerBibliothek::writeCounter()
{
    Page->SetVariable(QStringLiteral(u"Zähler"),
                      QStringLiteral("%1 / %2").arg(m_counterQuestion).arg(m_counterWords));
    Page->SetVariable(QStringLiteral("Frage"), QString::number(m_counterQuestion));
    Page->SetVariable(QStringLiteral("Vokabeln"), QString::number(m_counterWords));
}

void TTrainerBibliothek::ShowTask(int NewRound, int Size)
{
    // Capped because random orders use RoundSize as the number of slots in play.
    if (Size > 0)
        RoundSize = qMin(Size, int(TaskSlots));
    if (NewRound == 0) {
        Asked = 0;
        Answered = 0;
        SubAnswered = 0;
        SubRight = 0;
        SubRound = 0;
        Right = 0;
        SubRoundSizes.fill(0);
        CurrentTask = qor::random(RoundSize);
        SubRoundSizes[0] = RoundSize;
    }
    if (!isRandomOrder(*Einstellungen)) {
        CurrentTask = 0;
        // In the queue orders RoundSize is the number of words in the section, shown as the
        // counter's total. It may exceed TaskSlots, as the queue holds only a few of them at a
        // time.
        RoundSize = EligibleCount();
    }
    qor::randomize();
    // Returns before the awaiting flags are touched: a task that was not shown must not start
    // waiting for an answer.
    if (!Page || !Page->isVisible()) {
        qor::processPendingMessages();
        return;
    }
    countQuestion();
    writeCounter();
    // Before the first answer there is nothing to divide by. Later 2 right of 3 answers show 66%,
    // as the division drops the remainder.
    Page->SetVariable(QStringLiteral("Prozent"), Answered == 0
                                                     ? QStringLiteral("0%")
                                                     : QStringLiteral("%1%").arg(Right * 100 / Answered));
    // EvaluateAnswer puts this text on the answer page, where the sentence of an earlier cloze
    // task would otherwise turn up again.
    KontextText.clear();
    // The two flags pass the turn along: EvaluateAnswer clears this one and sets the other, and
    // NextQuestion clears that in turn. Both are set before the page appears.
    m_awaitingAnswer = true;
    m_awaitingNext = false;
    // A higher MultipleChoice makes the choice page likelier. Otherwise a cloze task is tried if
    // the settings want one, and typing takes over when the entry offers no gap.
    if (qor::random(101) < Einstellungen->MultipleChoice) {
        BuildChoiceTask();
        ShowPage(QStringLiteral("va_mch.htx"));
    } else if (Einstellungen->Kontext && BuildContextTask()) {
        ShowPage(QStringLiteral("va_kontext.htx"));
    } else {
        BuildTypingTask();
        ShowPage(QStringLiteral("va_ein.htx"));
    }
}

void TTrainerBibliothek::BuildTypingTask()
{
    const TVocAufgabe *T = task(CurrentTask);
    if (!T || !Page)
        return;
    // The question text is kept because EvaluateAnswer shows it again and looks up a recording by
    // it after a wrong typed answer.
    AufgabeText = qor::buildTypingTask(*Page, T->Vokabel);
}

void TTrainerBibliothek::BuildChoiceTask()
{
    const TVocAufgabe *T = task(CurrentTask);
    if (!T || !Page)
        return;
    AufgabeText = qor::buildChoiceTask(*Page, *T);
}

bool TTrainerBibliothek::BuildContextTask()
{
    const TVocAufgabe *T = task(CurrentTask);
    if (!T || !Page)
        return false;
    return qor::buildContextTask(*Page, T->Vokabel, AufgabeText, KontextText);
}

// --- Superlearning supply --------------------------------------------------------------------------

void TTrainerBibliothek::StartSuperlearningOrder()
{
    const TVocEinstellungen &s = *Einstellungen;
    if (s.Richtung == 0) {
        // The start lies one step outside the list, so the first call of NextEligible lands on
        // entry 0, or on the last one in the backward order.
        SuperIndex = -1;
    } else if (s.Richtung == 1) {
        SuperIndex = VocCount(false);
    } else {
        SuperRecent.clear();
        // Fixes how long the list of recent entries may grow in NextEligible.
        SuperEligible = EligibleCount();
    }
}

int TTrainerBibliothek::NextEligible()
{
    const int n = VocCount(false);
    if (n == 0)
        return -1;
    const TVocEinstellungen &s = *Einstellungen;
    if (s.Richtung == 0 || s.Richtung == 1) {
        int i = SuperIndex;
        // At most n steps, so each entry is looked at once and a library with nothing admitted
        // ends the search.
        for (int m = 0; m < n; ++m) {
            // Wraps round and also brings back an index left over from a larger library: with 5
            // entries, both 4 and 9 go on to 0.
            if (s.Richtung == 0)
                i = i + 1 >= n || i + 1 < 0 ? 0 : i + 1;
            else
                i = i - 1 < 0 || i - 1 >= n ? n - 1 : i - 1;
            if (IsEligible(i)) {
                SuperIndex = i;
                return i;
            }
        }
        return -1;
    }

    int found = -1;
    for (int tries = 0; found < 0 && tries < DrawsPerEntry * n; ++tries) {
        const int i = qor::random(n);
        // Handlers run here may change the library, which makes n out of date; IsEligible still
        // refuses an index past the list.
        qor::processPendingMessages();
        if (IsEligible(i) && !SuperRecent.contains(i))
            found = i;
    }
    // Unlucky draws do not prove that nothing is left, so the list is searched once from the
    // front.
    if (found < 0) {
        for (int i = 0; i < n && found < 0; ++i)
            if (IsEligible(i) && !SuperRecent.contains(i))
                found = i;
    }
    if (found < 0) {
        // Every admitted entry came lately (fewer are admitted than when the order started): the
        // one given longest ago comes again.
        for (int i : std::as_const(SuperRecent))
            if (IsEligible(i)) {
                found = i;
                break;
            }
        if (found < 0)
            return -1;
        // Taken out before it is appended again, so the list stays ordered by age and holds no
        // entry twice.
        SuperRecent.removeAll(found);
    }
    SuperRecent.append(found);
    // Keeps one entry fewer than the limit, so something is left to draw: with 8 admitted entries
    // 7 are remembered, with 50 it is 19, and with a single one none, so it can come every time.
    if (SuperRecent.size() >= qMin(RecentEntries, SuperEligible))
        SuperRecent.removeFirst();
    SuperIndex = found;
    return found;
}

QString TTrainerBibliothek::SuperlearningRecording(bool WantWord) const
{
    if (!SuperOptions || !SuperOptions->Sprachausgabe || SuperIndex < 0 || SuperIndex >= Items.size())
        return {};
    // Deutsch marks an entry headed by its German word. Its French side is then the first meaning,
    // otherwise the word itself.
    const TVokabel &v = Items[SuperIndex];
    // Only the French side has recordings.
    if (WantWord == v.Deutsch)
        return {};
    return FindMeaningRecording(WantWord ? v.Vokabel : v.Bedeutung[0]);
}

bool TTrainerBibliothek::NextSuperlearningPair(QString &Word, QString &Meaning, QString &Recording)
{
    const int i = NextEligible();
    if (i < 0) {
        // Cleared so that the caller does not go on with the previous pair.
        Word.clear();
        Meaning.clear();
        Recording.clear();
        return false;
    }
    Word = Items[i].Vokabel;
    Meaning = Items[i].Bedeutung[0];
    // Reads the entry from SuperIndex, so NextEligible must have run first.
    Recording = SuperlearningRecording(true);
    return true;
}

bool TTrainerBibliothek::NextSuperlearningItem(QString &Text, QString &Recording)
{
    // Word and meaning come in turns from the same entry: a call with Alternate off moves on and
    // gives the word, the next gives the meaning of the entry at SuperIndex. Without SuperOptions
    // only words come.
    const bool meaning = SuperOptions && SuperOptions->Alternate;
    if (!meaning) {
        const int i = NextEligible();
        if (i < 0) {
            Text.clear();
            Recording.clear();
            return false;
        }
        Text = WordPrefix(Items[i]) + Items[i].Vokabel;
        Recording = SuperlearningRecording(true);
    } else {
        // The entry may be missing, when no word was given yet or the library shrank since.
        if (SuperIndex < 0 || SuperIndex >= Items.size()) {
            Text.clear();
            Recording.clear();
            return false;
        }
        Text = Items[SuperIndex].Bedeutung[0];
        Recording = SuperlearningRecording(false);
    }
    // Flipped only after success, so a failed call leaves the same side due next time.
    if (SuperOptions)
        SuperOptions->Alternate = !SuperOptions->Alternate;
    return true;
}
