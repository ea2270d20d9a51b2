#pragma once

#include "superlearning/anim.h"
#include "superlearning/presentation.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace qor {

// The window a 3D scene draws on, as the scene sees it. The trainer's is a GL widget over the main
// form (Scene3DView); tests and benchmarks use surfaces of their own.
class Scene3DHost
{
public:
    virtual ~Scene3DHost() = default;
    // Renders one frame through TBaseSuper3D::PaintFrame, with the scene's context current, and
    // shows it.
    virtual void ShowFrame() = 0;
    virtual void ProcessMessages() = 0;
    virtual void SetCaption(const QString &Caption) = 0;
    virtual void HideCursor(bool Hidden) = 0;
};

// What both 3D scenes share: the GL state, the perspective, the frame loop with its frame rate in
// the caption, the keys that switch GL features, and the word and meaning with their time lines
// (Anim1, Anim2). The GL calls run with the scene's context current: InitializeGL once, ResizeGL
// and PaintFrame from the host. Run loops until Stop; it pumps events after every frame.
class TBaseSuper3D : public StoppableLoop
{
public:
    explicit TBaseSuper3D(Scene3DHost &Owner);
    // The context must be current: the fonts delete their lists.
    ~TBaseSuper3D() override;

    // Basic state, then the scene's set-up and fonts. Active tells whether it succeeded.
    void InitializeGL();
    void ResizeGL(int Width, int Height);
    // One frame: the start delay, clearing, Render, the frame rate.
    void PaintFrame();
    void Run();
    // The start and the end of Run, for drivers of their own (benchmarks, tests): the start delay
    // begins, the word supply starts with a word, and frames draw the scene.
    void Begin();
    void Finish();
    // Switches GL features (A multisampling, B blending, C culling, D depth test, L lighting,
    // P polygon smoothing; applied before the next frame); a blank stops.
    virtual void KeyChar(QChar Character);
    void Stop() override { StopRequested = true; }
    // Anim1 takes the next word and Anim2 its meaning, each with its recording. Without an admitted
    // entry the scene ends: it would otherwise ask again every frame and show nothing for ever.
    bool NextPair();
    // Time lines and drawing may begin: the start delay is over.
    bool DelayOver() const { return StartDelay == 0; }

    Scene3DHost &Owner;
    bool Active = false;
    quint32 FpsClock = 0;
    int FrameCount = 0;
    int StartDelay = 1000;
    quint32 DelayStart = 0;
    float FieldOfView = 35;
    bool StopRequested = false;
    float BackRed = 0;
    float BackGreen = 0;
    float BackBlue = 0;
    TAnim Anim1;
    TAnim Anim2;

protected:
    // Lighting, blending, the time lines and fonts of the scene; the context is current.
    virtual void SetupScene() = 0;
    // Draws one frame of the scene.
    virtual void Render() = 0;
    // Updates both time lines; starts the next pair on one clock value when both have finished.
    void UpdateTexts();
    // Makes a font of the scene for Anim and its lists.
    void MakeFont(TAnim &Anim, const QString &FontName);

private:
    void ApplyToggles();

    bool m_running = false;
    QList<unsigned> m_toggles;
};

// Red, green and blue of a 0xRRGGBB colour, each 0..1.
void SplitRgb(int Colour, float &Red, float &Green, float &Blue);

} // namespace qor
