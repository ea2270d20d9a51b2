/*
 * Places one animated text on a millisecond time line and speaks its recording once along the way.
 * Start fixes the zero point, and each Update turns the clock into an elapsed time, handles the
 * speech and copies the result of StateAt into Phase and Progress.
 */
#include "superlearning/anim.h"

#include "engine/sampleplayer.h"
#include "superlearning/cgfont3d.h"

namespace qor {

TAnim::TAnim() = default;
TAnim::~TAnim() = default;

void TAnim::SetTimeLine(float In, float InLen, float Speak, float Out, float OutLen, float End)
{
    InStart = In;
    InLength = InLen;
    SpeakAt = Speak;
    OutStart = Out;
    OutLength = OutLen;
    EndTime = End;
}

void TAnim::SetText(const QString &NewText)
{
    if (NewText == Text)
        return;
    Text = NewText;
    if (Font)
        Font->SetText(Text);
}

void TAnim::SetRecording(const QString &NewRecording)
{
    m_speech.Drop();
    Recording = NewRecording;
}

void TAnim::Start(quint32 Tick)
{
    StartTick = Tick;
    m_started = true;
    if (!Recording.isEmpty() && !m_speech.Pending() && SamplePlayer && SamplePlayer->BusyCount() == 0)
        m_speech.Prepare(Recording);
}

void TAnim::Stop()
{
    m_speech.Drop();
}

AnimState TAnim::StateAt(qint64 d) const
{
    // A fading phase of length 0 (the highway's fade-out) is complete at once.
    const auto progress = [d](float start, float length) {
        return length > 0 ? float(qBound(0.0, (d - start) / double(length), 1.0)) : 1.0f;
    };
    // Later phases are tested first, so overlapping times resolve to the later one. With InStart
    // 500 and InLength 1000, d = 750 gives phase 0 at 0.25.
    if (!m_started || d > EndTime || d > OutStart + OutLength)
        return {4, 0};
    if (d >= OutStart)
        return {2, progress(OutStart, OutLength)};
    if (d > InStart + InLength)
        return {1, 0};
    if (d >= InStart)
        return {0, progress(InStart, InLength)};
    return {3, 0};
}

void TAnim::Update(quint32 Now)
{
    // Unsigned difference: the millisecond counter may wrap while a text is shown.
    const qint64 d = m_started ? qint64(quint32(Now - StartTick)) : 0;
    if (m_started && !Recording.isEmpty()) {
        if (!m_speech.Pending() && SamplePlayer && SamplePlayer->BusyCount() == 0)
            m_speech.Prepare(Recording);
        if (d > SpeakAt) {
            m_speech.Start();
            // Cleared even if the player never became free, so a late recording is skipped, not
            // spoken afterwards.
            Recording.clear();
        }
    }
    const AnimState state = StateAt(d);
    Phase = state.Phase;
    // Outside the fades Progress keeps its last value.
    if (state.Phase == 0 || state.Phase == 2)
        Progress = state.Progress;
}

} // namespace qor
