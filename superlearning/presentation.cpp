/*
 * Supplies a presentation's items and paces it: waits pump events and watch a stop flag, while a
 * pending flag marks the prepared sound that may still be started or dropped.
 */
#include "superlearning/presentation.h"

#include "coursedata/superlearningsupply.h"
#include "engine/sampleplayer.h"
#include "platform/clock.h"
#include "superlearning/superoptions.h"

#include <QCursor>
#include <QGuiApplication>
#include <algorithm>

namespace qor {

namespace {
constexpr int WaitSliceMs = 10;
}

void BeginPresentationItems()
{
    if (SuperOptions)
        SuperOptions->Alternate = false;
}

bool NextPresentationItem(QString &Text, QString &Recording)
{
    return ::NextSuperlearningItem(Text, Recording);
}

bool PresentationWait(int Milliseconds, const bool &Stop, const std::function<void()> &ProcessMessages)
{
    const quint32 start = timeGetTime();
    for (;;) {
        if (Stop)
            return false;
        // Unsigned difference: the millisecond counter may wrap during a wait.
        const quint32 elapsed = timeGetTime() - start;
        // Zero or less is tested first, since a negative wait would become a huge unsigned one; it
        // returns without pumping events.
        if (Milliseconds <= 0 || elapsed >= quint32(Milliseconds))
            return true;
        if (ProcessMessages)
            ProcessMessages();
        // Stop is a reference, so a handler may just have set it.
        if (Stop)
            return false;
        // The handlers took time too: with 25 ms asked and 18 now gone, the sleep is 7 ms, not 10.
        const quint32 now = timeGetTime() - start;
        if (now < quint32(Milliseconds))
            currentClock().sleep(int(std::min<quint32>(quint32(Milliseconds) - now, WaitSliceMs)));
    }
}

PresentationSpeech::~PresentationSpeech()
{
    Drop();
}

void PresentationSpeech::Prepare(const QString &Recording)
{
    Drop();
    if (!SamplePlayer || Recording.isEmpty())
        return;
    // Read before Play, since afterwards a sound prepared elsewhere would look like ours.
    const bool wasIdle = SamplePlayer->BusyCount() == 0;
    SamplePlayer->Play(Recording, false);
    // Only a sound this request prepared is ours to start or drop.
    m_pending = wasIdle && SamplePlayer->Prepared();
}

void PresentationSpeech::Start()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (SamplePlayer && SamplePlayer->Prepared())
        SamplePlayer->Resume();
}

void PresentationSpeech::Drop()
{
    if (!m_pending)
        return;
    m_pending = false;
    if (SamplePlayer && SamplePlayer->Prepared())
        SamplePlayer->Cancel();
}

void HiddenCursor::Hide(bool Hidden)
{
    // Qt stacks override cursors, so each push needs exactly one restore; a repeated call must
    // change nothing.
    if (Hidden == m_hidden)
        return;
    m_hidden = Hidden;
    if (Hidden)
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

bool PresentationSpeech::StartUnlessStopped(bool Stopped)
{
    if (Stopped) {
        Drop();
        return false;
    }
    Start();
    return true;
}

} // namespace qor
