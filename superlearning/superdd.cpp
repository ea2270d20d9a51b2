#include "superlearning/superdd.h"

#include "platform/clock.h"
#include "superlearning/superoptions.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace qor {

void TSuperDD::PlacePair()
{
    const QFontMetrics metrics(WorkFont());
    TextWidth = std::max(metrics.horizontalAdvance(Word), metrics.horizontalAdvance(Meaning));
    // The cell height of the font, the same for every text ("AQjgH" reaches both extremes).
    LineHeight = metrics.height();
    const QRect area = Area();
    // A pair wider or higher than the box starts at its edge: random() of no range gives 0.
    WordX = MeaningX = area.left() + random(area.width() - TextWidth);
    WordY = area.top() + random(area.height() - 2 * LineHeight);
    MeaningY = WordY + LineHeight;
}

bool TSuperDD::TypeLine(const QString &Text, int X, int Y)
{
    const QFontMetrics metrics(WorkFont());
    const QRect line = QRect(X, Y, metrics.horizontalAdvance(Text), LineHeight).intersected(Work.rect());
    const quint32 start = timeGetTime();
    const int n = int(Text.size());
    for (;;) {
        if (StopFlag)
            return false;
        const quint32 elapsed = timeGetTime() - start;
        const int visible =
            CharDelay <= 0 ? n : int(std::min<quint32>(quint32(n), elapsed / quint32(CharDelay) + 1));
        EraseRect(line);
        {
            QPainter painter(&Work);
            painter.setClipRect(line);
            DrawText(painter, X, Y, Text.left(visible));
        }
        Page->ShowWork(Work, line);
        if (OnFrame)
            OnFrame(Text.left(visible));
        if (visible >= n)
            return true;
        Pause(TypeSliceMs);
    }
}

void TSuperDD::Run()
{
    // Cleared first: loading the background page pumps events, and a stop that comes then counts.
    StopFlag = false;
    BeginRun();
    CharDelay = SuperOptions->DDCharDelay;
    BeginPresentationItems();
    Page->HideCursor(true);
    while (!StopFlag) {
        if (!Pause(200))
            break;
        if (!NextPair())
            break;
        BackgroundDue(SuperOptions->DDBGRDelay);
        PlacePair();
        if (!TypeLine(Word, WordX, WordY))
            break;
        StartWordSpeech();
        if (!Pause(SuperOptions->DDTextDelay / 2))
            break;
        if (!TypeLine(Meaning, MeaningX, MeaningY))
            break;
        StartMeaningSpeech();
        if (!Pause(200) || !Pause(SuperOptions->DDTextDelay))
            break;
        EraseRect(Work.rect());
        Page->ShowWork(Work, Work.rect());
        Pause(400);
        Page->ProcessMessages();
    }
    EndRun();
}

} // namespace qor
