#pragma once

#include "superlearning/presentation.h"

#include <QString>
#include <QtGlobal>
#include <memory>

namespace qor {

class TCGFont3D;

// Where a text stands on its time line d milliseconds after its start.
struct AnimState
{
    quint8 Phase = 4;
    float Progress = 0; // 0..1 within a fading phase
};

// The time line of one animated text of a 3D scene and its recording. Phases: 3 before the fade-in,
// 0 fading in, 1 fully shown, 2 fading out, 4 finished (also before the first start).
class TAnim
{
public:
    TAnim();
    ~TAnim();

    float Progress = 0;
    quint8 Phase = 4;
    QString Text;
    QString Recording;
    float EndTime = 0;
    float InStart = 0;
    float InLength = 0;
    float OutStart = 0;
    float OutLength = 0;
    float SpeakAt = 0;
    std::unique_ptr<TCGFont3D> Font;
    quint32 StartTick = 0;

    void SetTimeLine(float In, float InLen, float Speak, float Out, float OutLen, float End);
    // Stores the text and hands it to the font.
    void SetText(const QString &NewText);
    // A new recording for the next start; one prepared and not spoken is dropped.
    void SetRecording(const QString &NewRecording);
    // Starts the time line at Tick (ms clock).
    void Start(quint32 Tick);
    // Phase and Progress for the clock value Now. The recording is prepared as soon as the player is
    // free (it holds one sound, and the other text of the pair may hold it first) and spoken once,
    // when the time line passes SpeakAt.
    void Update(quint32 Now);
    // Drops a prepared recording that was not spoken.
    void Stop();

    bool Started() const { return m_started; }
    // The state d ms after the start of a started time line; pure.
    AnimState StateAt(qint64 d) const;

private:
    bool m_started = false;
    PresentationSpeech m_speech;
};

} // namespace qor
