#include "superlearning/scene3dview.h"

#include "coursedata/folders.h"
#include "engine/baseservices.h"
#include "engine/xpage.h"
#include "platform/messages.h"
#include "superlearning/super3d.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QScopeGuard>
#include <QSurfaceFormat>

namespace qor {

namespace {
constexpr int StopIcon = 16;
constexpr int AskedSamples = 4;
const QString NoOpenGL = QStringLiteral("Kann OpenGL nicht initialisieren!");

// Platforms without a window system cannot show a GL widget (Qt's offscreen platform even crashes
// composing one), so a scene is not started there at all.
bool WindowsShowOpenGL()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
} // namespace

int Scene3DView::PixelFormatCache = Scene3DView::NoSamplesKnown;
int Scene3DView::SampleLimit = AskedSamples;

Scene3DView::Scene3DView(QWidget &Form) : QOpenGLWidget(&Form)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(16);
    format.setSwapInterval(0);
    const int asked = PixelFormatCache == NoSamplesKnown ? AskedSamples : PixelFormatCache;
    format.setSamples(std::max(0, std::min(asked, SampleLimit)));
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(Form.rect());
    hide();
}

bool Scene3DView::Open()
{
    setGeometry(parentWidget()->rect());
    show();
    raise();
    setFocus();
    // The context and the scene's GL state are made when the widget is first shown; a widget that
    // could not make one paints nothing and never initialises.
    processPendingMessages();
    if (!m_initialized && m_failure == Failure::None)
        grabFramebuffer();
    QString message;
    if (m_failure == Failure::NoOpenGL)
        message = NoOpenGL;
    else if (m_failure == Failure::NotCurrent)
        message = QStringLiteral("Rendering Context kann nicht aktiviert werden.");
    else if (!m_initialized || !context() || !context()->isValid())
        message = QStringLiteral("Rendering Context kann nicht erstellt werden.");
    if (message.isEmpty())
        return true;
    hide();
    ShowMessageBox(message, StopIcon);
    return false;
}

void Scene3DView::DeleteScene(std::unique_ptr<TBaseSuper3D> &Scene)
{
    const bool current = m_initialized && context();
    if (current)
        makeCurrent();
    m_scene = nullptr;
    Scene.reset();
    if (current)
        doneCurrent();
}

void Scene3DView::initializeGL()
{
    QOpenGLContext *ctx = context();
    if (!ctx || QOpenGLContext::currentContext() != ctx) {
        m_failure = Failure::NotCurrent;
        return;
    }
    // Immediate mode, display lists and the fixed lighting need desktop GL without the core
    // profile's cuts.
    const QSurfaceFormat got = ctx->format();
    if (ctx->isOpenGLES() ||
        (got.profile() == QSurfaceFormat::CoreProfile && got.version() >= qMakePair(3, 2))) {
        m_failure = Failure::NoOpenGL;
        return;
    }
    m_initialized = true;
    if (m_scene)
        m_scene->InitializeGL();
}

void Scene3DView::resizeGL(int Width, int Height)
{
    if (m_scene && m_initialized)
        m_scene->ResizeGL(Width, Height);
}

void Scene3DView::paintGL()
{
    if (!m_initialized)
        return;
    if (m_samples < 0) {
        // The framebuffer is bound only now; what it gives is what later scenes ask for.
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        m_samples = samples;
        PixelFormatCache = samples;
        // Drivers with this hint filter the samples better when asked.
        if (samples > 0 && context()->hasExtension(QByteArrayLiteral("GL_NV_multisample_filter_hint")))
            glHint(0x8534, GL_NICEST);
    }
    if (m_scene)
        m_scene->PaintFrame();
}

void Scene3DView::ShowFrame()
{
    repaint();
}

void Scene3DView::ProcessMessages()
{
    processPendingMessages();
}

void Scene3DView::SetCaption(const QString &Caption)
{
    // The main form's caption, whatever window it sits in: in the full-screen look that is the
    // backdrop, which shows the form's caption and would keep a frame rate written to it directly.
    parentWidget()->setWindowTitle(Caption);
}

void Scene3DView::HideCursor(bool Hidden)
{
    m_cursor.Hide(Hidden);
}

void Scene3DView::keyPressEvent(QKeyEvent *Event)
{
    if (OnKey)
        OnKey(Event);
    Event->accept();
}

void Scene3DView::mousePressEvent(QMouseEvent *Event)
{
    if (OnClick)
        OnClick();
    QOpenGLWidget::mousePressEvent(Event);
}

void RunScene3D(int Mode, QWidget &Form, TXPage &Page, StoppableLoop *&Active, bool &Running,
                const std::function<void(QKeyEvent *)> &OnKey, const std::function<void()> &OnClick)
{
    if (!WindowsShowOpenGL()) {
        ShowMessageBox(NoOpenGL, StopIcon);
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    bool waitCursor = true;
    Page.SetXFile(PageBaseDir + QStringLiteral(u"hqor\\loading.htx"));
    // The loading page is on the screen before the fonts are built.
    Page.repaint();
    processPendingMessages();

    const QString caption = Form.windowTitle();
    Scene3DView view(Form);
    std::unique_ptr<TBaseSuper3D> scene;
    if (Mode == 8)
        scene = std::make_unique<TSuper3D>(view);
    else
        scene = std::make_unique<THighway3D>(view);
    view.SetScene(scene.get());
    view.OnKey = OnKey;
    view.OnClick = OnClick;
    Active = scene.get();
    // However the scene ends, even by an error, the page comes back and nothing points at the scene.
    const auto done = qScopeGuard([&] {
        Running = false;
        Active = nullptr;
        if (waitCursor)
            QGuiApplication::restoreOverrideCursor();
        view.DeleteScene(scene);
        view.hide();
        Page.show();
        Form.setWindowTitle(caption);
    });
    const bool opened = view.Open();
    QGuiApplication::restoreOverrideCursor();
    waitCursor = false;
    if (!opened)
        return;
    Running = true;
    Page.hide();
    view.setFocus();
    scene->Run();
}

} // namespace qor
