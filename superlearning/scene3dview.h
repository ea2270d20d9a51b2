#pragma once

#include "superlearning/basesuper3d.h"

#include <QOpenGLWidget>
#include <functional>

class QKeyEvent;
class TXPage;

namespace qor {

// The GL widget a 3D scene draws on: laid over the main form's client area, on a compatibility-
// profile context (immediate mode, display lists, lighting), frames back to back without waiting for
// the screen. Keys and clicks go to the main form's handlers.
class Scene3DView : public QOpenGLWidget, public Scene3DHost
{
public:
    // No multisample format tried yet.
    static constexpr int NoSamplesKnown = -333;
    // The samples the first scene got (4 asked for; the driver's framebuffer may give 2 or none),
    // asked for again by every later scene.
    static int PixelFormatCache;
    // What the samples asked for may not exceed: a driver's limit, for tests.
    static int SampleLimit;

    explicit Scene3DView(QWidget &Form);

    void SetScene(TBaseSuper3D *Scene) { m_scene = Scene; }
    // Shows the view and lets the scene build its GL state and fonts. On failure it tells the user why
    // and answers false.
    bool Open();
    // Frees the scene with its context current, so that its display lists go with it.
    void DeleteScene(std::unique_ptr<TBaseSuper3D> &Scene);
    // Samples of the framebuffer drawn on; -1 before the first frame.
    int Samples() const { return m_samples; }

    void ShowFrame() override;
    void ProcessMessages() override;
    void SetCaption(const QString &Caption) override;
    void HideCursor(bool Hidden) override;

    std::function<void(QKeyEvent *)> OnKey;
    std::function<void()> OnClick;

protected:
    void initializeGL() override;
    void resizeGL(int Width, int Height) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *Event) override;
    void mousePressEvent(QMouseEvent *Event) override;

private:
    enum class Failure { None, NoOpenGL, NotCurrent };

    TBaseSuper3D *m_scene = nullptr;
    bool m_initialized = false;
    Failure m_failure = Failure::None;
    int m_samples = -1;
    HiddenCursor m_cursor;
};

// Modes 8 "super3d" and 9 "b3" on the main form: the loading page with the hourglass while the fonts
// are built, then the scene over the hidden page until it stops (Active and Running set meanwhile).
// OnKey receives the keys typed while it runs, OnClick the clicks.
void RunScene3D(int Mode, QWidget &Form, TXPage &Page, StoppableLoop *&Active, bool &Running,
                const std::function<void(QKeyEvent *)> &OnKey, const std::function<void()> &OnClick);

} // namespace qor
