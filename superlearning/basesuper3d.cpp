/*
 * Drives a 3D scene that shows words with their meanings. Run asks the host for frame after frame
 * and pumps events between them; the host comes back through PaintFrame, which applies pending key
 * toggles, clears, calls Render and measures the frame rate. UpdateTexts moves both time lines on
 * and fetches the next pair once both have finished. StopRequested ends the loop, and nothing is
 * rendered outside Begin and Finish.
 */
#include "superlearning/basesuper3d.h"

#include "platform/clock.h"
#include "superlearning/cgfont3d.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace qor {

namespace {
// The fonts of both scenes: default weight, practically flat, 0.4 of the scene's units.
constexpr int FontWeight = 0;
constexpr float FontExtrusion = 0.0001f;
constexpr float FontScale = 0.4f;
constexpr int FpsPeriodMs = 500;
} // namespace

// Takes eight bits per channel: 0xFF8000 gives 1, about 0.502 and 0. Bits above the lowest 24 are
// ignored.
void SplitRgb(int Colour, float &Red, float &Green, float &Blue)
{
    Red = float((Colour >> 16) & 0xFF) / 255;
    Green = float((Colour >> 8) & 0xFF) / 255;
    Blue = float(Colour & 0xFF) / 255;
}

TBaseSuper3D::TBaseSuper3D(Scene3DHost &Owner) : Owner(Owner) {}

TBaseSuper3D::~TBaseSuper3D()
{
    Anim1.Stop();
    Anim2.Stop();
}

void TBaseSuper3D::InitializeGL()
{
    glClearColor(0, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    FrameCount = 0;
    FpsClock = timeGetTime();
    StartDelay = 1000;
    FieldOfView = 35;
    Active = true;
    // Runs last, so that a scene can override the defaults set above, such as the field of view or
    // the start delay.
    SetupScene();
}

void TBaseSuper3D::ResizeGL(int Width, int Height)
{
    if (!Active)
        return;
    glViewport(0, 0, Width, Height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window of height 0 (minimised) keeps a square aspect instead of dividing by zero.
    gluPerspective(FieldOfView, Height > 0 ? double(Width) / Height : 1.0, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
}

void TBaseSuper3D::MakeFont(TAnim &Anim, const QString &FontName)
{
    Anim.Font = std::make_unique<TCGFont3D>(FontName, FontWeight, FontExtrusion, FontScale);
    Anim.Font->Compile();
    // The text may have been set before this font existed, and TAnim::SetText passes on only a
    // changed text, so it is handed over here.
    Anim.Font->SetText(Anim.Text);
}

// Keys are only queued here, because GL calls need the scene's context current; PaintFrame applies
// them. The same key pressed twice before a frame cancels itself out.
void TBaseSuper3D::KeyChar(QChar Character)
{
    switch (Character.toUpper().unicode()) {
    case u' ':
        Stop();
        break;
    case u'A':
        m_toggles << GL_MULTISAMPLE;
        break;
    case u'B':
        m_toggles << GL_BLEND;
        break;
    case u'C':
        m_toggles << GL_CULL_FACE;
        break;
    case u'D':
        m_toggles << GL_DEPTH_TEST;
        break;
    case u'L':
        m_toggles << GL_LIGHTING;
        break;
    case u'P':
        m_toggles << GL_POLYGON_SMOOTH;
        break;
    default:
        break;
    }
}

void TBaseSuper3D::ApplyToggles()
{
    for (const unsigned capability : std::as_const(m_toggles)) {
        if (glIsEnabled(capability))
            glDisable(capability);
        else
            glEnable(capability);
    }
    m_toggles.clear();
}

bool TBaseSuper3D::NextPair()
{
    QString word, wordRecording, meaning, meaningRecording;
    // Read into locals first, so a failure at either item leaves both texts as they were.
    if (!NextPresentationItem(word, wordRecording) || !NextPresentationItem(meaning, meaningRecording)) {
        Stop();
        return false;
    }
    Anim1.SetText(word);
    Anim1.SetRecording(wordRecording);
    Anim2.SetText(meaning);
    Anim2.SetRecording(meaningRecording);
    return true;
}

void TBaseSuper3D::UpdateTexts()
{
    const quint32 now = timeGetTime();
    Anim1.Update(now);
    Anim2.Update(now);
    // Phase is 4 before the first start too, so this also fetches the very first pair.
    if (Anim1.Phase == 4 && Anim2.Phase == 4 && !StopRequested && NextPair()) {
        Anim1.Start(now);
        Anim2.Start(now);
        // Updated again at once, since both still hold phase 4 from the finished pair.
        Anim1.Update(now);
        Anim2.Update(now);
    }
}

void TBaseSuper3D::PaintFrame()
{
    if (!Active)
        return;
    const quint32 now = timeGetTime();
    // Zero marks the delay as over for good: DelayOver tests for it, and a later Begin does not
    // wait again unless StartDelay is set anew.
    if (StartDelay > 0 && m_running && now - DelayStart > quint32(StartDelay))
        StartDelay = 0;
    ApplyToggles();
    if (m_running)
        glClearColor(BackRed, BackGreen, BackBlue, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Frames painted before the run (the widget's first paint) only clear: the texts and their
    // recordings begin with the run.
    if (m_running)
        Render();
    glGetError();
    ++FrameCount;
    const quint32 elapsed = timeGetTime() - FpsClock;
    if (elapsed >= FpsPeriodMs) {
        // Scaled by the time really elapsed: 30 frames in 500 ms show as 60.
        Owner.SetCaption(QStringLiteral("FPS: ") + QString::number(MulDiv(FrameCount, 1000, int(elapsed))));
        FrameCount = 0;
        FpsClock = timeGetTime();
    }
}

void TBaseSuper3D::Begin()
{
    StopRequested = false;
    if (StartDelay > 0)
        DelayStart = timeGetTime();
    m_running = true;
    BeginPresentationItems();
}

void TBaseSuper3D::Finish()
{
    m_running = false;
    Anim1.Stop();
    Anim2.Stop();
}

void TBaseSuper3D::Run()
{
    Owner.HideCursor(true);
    Begin();
    while (!StopRequested) {
        if (Active) {
            Owner.ShowFrame();
            Owner.ProcessMessages();
        } else {
            // Without GL nothing is drawn; the loop only waits to be stopped.
            PresentationWait(10, StopRequested, [this] { Owner.ProcessMessages(); });
        }
    }
    Finish();
    Owner.HideCursor(false);
}

} // namespace qor
