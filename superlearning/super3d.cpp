/*
 * Draws two animated OpenGL scenes that present a word and its meaning, one stretching the texts
 * in front of moving colour bands, the other flying them at the viewer. The constructors set time
 * lines and colours; lights and fonts are made in SetupScene, which needs a current GL context.
 * Render then builds each frame from an identity matrix, choosing scale, opacity and depth by the
 * phase and progress of Anim1 and Anim2.
 */
#include "superlearning/super3d.h"

#include "coursedata/texthelpers.h"
#include "platform/clock.h"
#include "superlearning/cgfont3d.h"
#include "superlearning/superoptions.h"

#include <GL/gl.h>
#include <algorithm>

namespace qor {

namespace {

// Lighting, blending and smoothing both scenes share: one directional light from the viewer's side,
// the drawing colour as material.
void SetupSceneLight()
{
    static const GLfloat position[] = {0, 0, 1, 0};
    static const GLfloat ambient[] = {0.2f, 0.2f, 0.2f, 1};
    static const GLfloat diffuse[] = {1, 1, 1, 1};
    static const GLfloat specular[] = {1, 1, 1, 1};
    glEnable(GL_LIGHTING);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
    glEnable(GL_LIGHT0);
    // The fourth component of 0 makes the position a direction. GL transforms it by the modelview
    // matrix current at this call, so a matrix loaded earlier would turn the light.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    // While lighting is on, glColor has no effect without this; the alpha fades in Render depend
    // on it.
    glEnable(GL_COLOR_MATERIAL);
}

// A band's new depth after it turned: between -101.9 and -99.9.
float turnedDepth()
{
    return -101.9f + float(random(1001)) * 2 / 1000;
}

// The text stretches from five times its width and no height to its shape as t goes from 0 to 1.
void stretch(TCGFont3D &Font, float t)
{
    // Squaring t makes the change start slowly: at t = 0.5 the text is still 4 times as wide and
    // only a quarter as high. Callers pass 1 - progress to run it backwards.
    Font.XScale = 5 - 4 * t * t;
    Font.YScale = t * t;
}

void drawText(const TAnim &Anim, float Y, float Z)
{
    if (Anim.Font)
        Anim.Font->Draw(true, 0, Y, Z);
}

} // namespace

void Super3DBands::Init(int BackColour)
{
    for (Band &band : Bands) {
        quint8 rgb[3] = {quint8((BackColour >> 16) & 0xFF), quint8((BackColour >> 8) & 0xFF),
                         quint8(BackColour & 0xFF)};
        // Half of the bands, on average, shift all channels by one amount from -20 to 20 and
        // become lighter or darker; the others shift each channel separately and change in hue.
        if (random(2) == 0) {
            const int shift = random(41) - 20;
            for (quint8 &channel : rgb)
                AddClampedByte(channel, shift);
        } else {
            for (quint8 &channel : rgb)
                AddClampedByte(channel, random(41) - 20);
        }
        band.Red = float(rgb[0]) / 255;
        band.Green = float(rgb[1]) / 255;
        band.Blue = float(rgb[2]) / 255;
        band.Alpha = 0.1f + float(random(11)) * 0.09f;
        const int height = 2 + random(7);
        const int centre = random(70) - 35;
        band.Left = -50;
        band.Right = 50;
        band.Lower = float(centre - height);
        band.Upper = float(centre + height);
        // Opacity runs from 0.1 to 1.0, so the start depth lies between -100.2 and -102, the more
        // opaque bands further back. The first turn replaces it with a random depth.
        band.Z = -100 - 2 * band.Alpha;
        band.Up = random(2) == 0;
        band.Speed = float(random(100001)) * 2 / 100000;
    }
    HasTick = false;
    LastTick = 0;
}

void Super3DBands::Update(quint32 Now)
{
    for (Band &band : Bands) {
        // Without an earlier tick the step is 0, otherwise the first call would move the bands by
        // the whole clock value. The unsigned difference survives a wrap of the counter; 16 ms at
        // speed 2 give 0.032 units.
        float step = HasTick ? float(Now - LastTick) * band.Speed / 1000 : 0;
        if (!band.Up)
            step = -step;
        band.Lower += step;
        band.Upper += step;
        // The direction is tested too: a band that has turned but is still beyond the edge would
        // otherwise turn again on the next update.
        if (band.Lower < -Edge && !band.Up) {
            band.Up = true;
            band.Z = turnedDepth();
        } else if (band.Upper > Edge && band.Up) {
            band.Up = false;
            band.Z = turnedDepth();
        }
    }
    LastTick = Now;
    HasTick = true;
}

TSuper3D::TSuper3D(Scene3DHost &Owner) : TBaseSuper3D(Owner)
{
    Anim1.SetTimeLine(0, 2000, 2100, 6500, 2000, 12000);
    Anim2.SetTimeLine(2000, 2000, 4100, 8500, 2000, 12000);
    const int colour = SuperOptions ? SuperOptions->S3DBColor : 0;
    SplitRgb(colour, BackRed, BackGreen, BackBlue);
    if (SuperOptions)
        SuperOptions->Alternate = false;
    Bands.Init(colour);
}

void TSuper3D::SetupScene()
{
    SetupSceneLight();
    // Run sets the real clear colour.
    glClearColor(0, 0, 0, 1);
    MakeFont(Anim1, SuperOptions ? SuperOptions->S3DVSchrift : QString());
    MakeFont(Anim2, SuperOptions ? SuperOptions->S3DBSchrift : QString());
}

void TSuper3D::DrawBands()
{
    glEnable(GL_BLEND);
    // Bands are not lit; lighting comes back as it was, so that "L" keeps working.
    const bool lit = glIsEnabled(GL_LIGHTING);
    if (lit)
        glDisable(GL_LIGHTING);
    glBegin(GL_QUADS);
    for (const Band &band : Bands.Bands) {
        glColor4f(band.Red, band.Green, band.Blue, band.Alpha);
        glVertex3f(band.Left, band.Lower, band.Z);
        glVertex3f(band.Right, band.Lower, band.Z);
        glVertex3f(band.Right, band.Upper, band.Z);
        glVertex3f(band.Left, band.Upper, band.Z);
    }
    glEnd();
    if (lit)
        glEnable(GL_LIGHTING);
    glDisable(GL_BLEND);
}

void TSuper3D::Render()
{
    UpdateTexts();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Bands move and show during the start delay as well, since the check for it comes later.
    if (ShowBands) {
        Bands.Update(timeGetTime());
        DrawBands();
    }
    if (!DelayOver() || !Anim1.Font || !Anim2.Font)
        return;

    TCGFont3D &word = *Anim1.Font;
    const float p = Anim1.Progress;
    switch (Anim1.Phase) {
    case 0:
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, std::min(2 * p, 1.0f));
        stretch(word, p);
        drawText(Anim1, 1, -25);
        glDisable(GL_BLEND);
        break;
    case 1:
        glColor3f(1, 1, 1);
        drawText(Anim1, 1, -25);
        break;
    case 2:
        glEnable(GL_BLEND);
        // Stays opaque for the first two thirds of the phase, then fades: progress 0.9 gives alpha
        // 0.3.
        glColor4f(1, 1, 1, std::min(3 * (1 - p), 1.0f));
        stretch(word, 1 - p);
        drawText(Anim1, 1, -25);
        glDisable(GL_BLEND);
        break;
    default:
        break;
    }

    TCGFont3D &meaning = *Anim2.Font;
    const float m = Anim2.Progress;
    glColor3f(1, 1, 0.6f);
    if (Anim2.Phase == 0)
        stretch(meaning, m);
    else if (Anim2.Phase == 2)
        stretch(meaning, 1 - m);
    if (Anim2.Phase <= 2)
        drawText(Anim2, -1, -25);
}

THighway3D::THighway3D(Scene3DHost &Owner) : TBaseSuper3D(Owner)
{
    Anim1.SetTimeLine(1000, 4000, 3500, 9999, 0, 9000);
    Anim2.SetTimeLine(3000, 4000, 6500, 9999, 0, 9000);
}

void THighway3D::SetupScene()
{
    SetupSceneLight();
    MakeFont(Anim1, QStringLiteral("Impact"));
    MakeFont(Anim2, QStringLiteral("Georgia"));
}

void THighway3D::Render()
{
    UpdateTexts();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    if (!DelayOver())
        return;
    // Each text flies in four seconds from the depth through the near plane and past the viewer.
    for (const auto &[anim, y] : {std::pair<const TAnim *, float>{&Anim1, 1}, {&Anim2, -1}}) {
        if (anim->Phase != 0)
            continue;
        glEnable(GL_BLEND);
        glColor4f(1, 1, 1, std::min(2 * anim->Progress, 1.0f));
        // Progress 0 puts the text at -100, 0.5 at -48.75 and 1 at 2.5, behind the eye, which the
        // identity matrix leaves at 0.
        drawText(*anim, y, 102.5f * anim->Progress - 100);
        glDisable(GL_BLEND);
    }
}

} // namespace qor
