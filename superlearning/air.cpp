/*
 * Plays word pairs as two lines of flipping letters until stopped. Run flips the word in, starts
 * its speech, does the same with the meaning, then flips both lines out. FlipIn and FlipOut change
 * the shared text Shown a few cells at a time and redraw it through DrawLine in each frame; when
 * they return false, Run leaves its loop.
 */
#include "superlearning/air.h"

#include "platform/clock.h"
#include "superlearning/superoptions.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace qor {

namespace {
const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QChar kBlank = QLatin1Char(' ');
} // namespace

QChar TAir::RandomLetter()
{
    return kLetters[random(int(kLetters.size()))];
}

void TAir::SetColumns(int Length, std::array<int, Cells> &Columns) const
{
    const QRect area = Area();
    // With the area's left at 0, a width of 640 and 5 letters, the first cell starts at 320 - 50 =
    // 270 and the next at 290. Cells past Length get positions too.
    const int first = area.left() + area.width() / 2 - (Length * CellWidth) / 2;
    for (int i = 0; i < Cells; ++i)
        Columns[size_t(i)] = first + CellWidth * i;
}

void TAir::DrawLine(const QString &Text, int Y, const std::array<int, Cells> &Columns)
{
    const QFontMetrics metrics(WorkFont());
    const QRect area = Area();
    // The font's cell height covers "OÖAjg", accents and descenders alike.
    const QRect line = QRect(area.left(), Y, area.width(), metrics.height()).intersected(Work.rect());
    EraseRect(line);
    {
        // The inner block ends the painter before ShowWork uses Work.
        QPainter painter(&Work);
        const int n = std::min(int(Text.size()), int(Cells));
        for (int i = 0; i < n; ++i) {
            const QString c(Text[i]);
            // Centres each letter in its cell: one 6 pixels wide starts 7 pixels in.
            DrawText(painter, Columns[size_t(i)] + (CellWidth - metrics.horizontalAdvance(c)) / 2, Y, c);
        }
    }
    Page->ShowWork(Work, line);
    if (OnFrame)
        OnFrame(Text);
}

bool TAir::FlipIn(const QString &Text, int Y, std::array<int, Cells> &Columns)
{
    const QString target = BoardText(Text);
    const int n = int(target.size());
    SetColumns(n, Columns);
    Shown = QString(n, kBlank);
    if (n > 0) {
        // Seeds the first cells: 12 characters give random(3) + 1, so one to three draws, which
        // may hit the same cell.
        const int k = random(n / 4);
        for (int i = 0; i <= k; ++i)
            Shown[random(n)] = RandomLetter();
    }
    quint32 lastStart = timeGetTime();
    quint32 lastFix = lastStart;
    while (Shown != target) {
        for (int i = 0; i < n; ++i) {
            // Blank cells wait to be started below, and settled cells are never touched again.
            if (Shown[i] == kBlank || Shown[i] == target[i])
                continue;
            Shown[i] = RandomLetter();
            // A right letter settles only half of the time.
            if (Shown[i] == target[i] && random(2) == 0)
                Shown[i] = RandomLetter();
        }
        const quint32 now = timeGetTime();
        // The unsigned difference stays right when the clock wraps round; the max keeps a negative
        // delay from becoming a huge one.
        if (now - lastStart > quint32(std::max(CharDelay / 3, 0))) {
            lastStart = now;
            // The limit on tries ends the search when no cell is left to start.
            for (int tries = 0; tries < 30; ++tries) {
                const int i = random(n);
                if (Shown[i] == kBlank && target[i] != kBlank) {
                    Shown[i] = RandomLetter();
                    break;
                }
            }
        }
        // Settles the leftmost wrong cell, which guarantees an end. Blanks, digits and umlauts are
        // not in kLetters, so a cell meant to hold one can only come right here once a random
        // letter is in it.
        if (now - lastFix > quint32(std::max(CharDelay, 0))) {
            lastFix = now;
            // The search stays within the text: every cell may have settled by chance meanwhile.
            for (int i = 0; i < n; ++i) {
                if (Shown[i] != target[i]) {
                    Shown[i] = target[i];
                    break;
                }
            }
        }
        DrawLine(Shown, Y, Columns);
        Page->ProcessMessages();
        if (StopFlag || !Pause(FrameMs))
            return false;
    }
    // An empty text skips the loop, so this draw is what clears its line.
    DrawLine(Shown, Y, Columns);
    return !StopFlag;
}

bool TAir::FlipOut(int Y, const std::array<int, Cells> &Columns)
{
    const int n = int(Shown.size());
    quint32 lastRandom = timeGetTime();
    quint32 lastLeft = lastRandom;
    for (;;) {
        bool last = false;
        const quint32 now = timeGetTime();
        // Random hits may land on cells already blank; the sweep from the left below makes sure
        // the line empties.
        if (n > 0 && now - lastRandom > quint32(std::max(CharDelay / 4, 0))) {
            lastRandom = now;
            Shown[random(n)] = kBlank;
        }
        if (now - lastLeft > quint32(std::max(CharDelay, 0))) {
            lastLeft = now;
            // When no letter is left, i equals n and the line counts as finished, after one more
            // CharDelay has passed on the blank board. An empty line ends the same way.
            const qsizetype i =
                std::find_if(Shown.begin(), Shown.end(), [](QChar c) { return c != kBlank; }) - Shown.begin();
            if (i < n)
                Shown[i] = kBlank;
            else
                last = true;
        }
        DrawLine(Shown, Y, Columns);
        Page->ProcessMessages();
        if (StopFlag)
            return false;
        if (last)
            return true;
        if (!Pause(FrameMs))
            return false;
    }
}

void TAir::Run()
{
    // Cleared first: loading the background page pumps events, and a stop that comes then counts.
    StopFlag = false;
    BeginRun();
    const QRect area = Area();
    const int middle = area.top() + area.height() / 2;
    // Both values are the tops of their lines: a middle of 240 gives 220 and 260.
    WordY = middle - LineOffset;
    MeaningY = middle + LineOffset;
    // Copied once per run, while the other delays are read anew for each pair.
    CharDelay = SuperOptions->AirCharDelay;
    Page->HideCursor(true);
    BeginPresentationItems();
    while (!StopFlag) {
        if (!Pause(200))
            break;
        if (!NextPair())
            break;
        BackgroundDue(SuperOptions->AirBGRDelay);
        if (!FlipIn(Word, WordY, WordColumns))
            break;
        StartWordSpeech();
        if (!Pause(SuperOptions->AirBDelay))
            break;
        if (!FlipIn(Meaning, MeaningY, MeaningColumns))
            break;
        StartMeaningSpeech();
        if (!Pause(SuperOptions->AirMainPause))
            break;
        // Flipping in the meaning has overwritten Shown, so the word is put back, cut as before,
        // to match WordColumns.
        Shown = BoardText(Word);
        if (!FlipOut(WordY, WordColumns))
            break;
        Shown = BoardText(Meaning);
        if (!FlipOut(MeaningY, MeaningColumns))
            break;
        Pause(400);
        Page->ProcessMessages();
    }
    // Every break above leads here, so EndRun follows BeginRun however the loop ends.
    EndRun();
}

} // namespace qor
