// Frames per second of the two 3D scenes at the main form's 800 x 572, rendered off-screen into a
// framebuffer with 4 samples where the driver offers them, resolved and finished every frame like a
// swap; beside the floor of a frame that only clears, resolves and finishes.
#include "coursedata/superlearningsupply.h"
#include "platform/clock.h"
#include "superlearning/super3d.h"

#include <GL/gl.h>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 572;
// Frames 40 ms apart and 400 of them: every run goes once through a whole pair of both scenes.
constexpr int kFrameMs = 40;
constexpr int kFrames = 400;

// Time moves by one frame per frame, so that every run draws the same phases of the time lines.
class FrameClock : public qor::Clock
{
public:
    quint32 milliseconds() override { return m_ms; }
    QDateTime now() override { return QDateTime::currentDateTime(); }
    void sleep(int ms) override { m_ms += quint32(ms); }
    void tick() { m_ms += kFrameMs; }

private:
    quint32 m_ms = 1000;
};

class Words : public qor::SuperlearningSupply
{
public:
    void StartSuperlearningOrder() override {}
    bool NextSuperlearningPair(QString &, QString &, QString &) override { return false; }
    bool NextSuperlearningItem(QString &Text, QString &Recording) override
    {
        Text = m_word ? QStringLiteral(u"l'ordinateur") : QStringLiteral(u"der Rechner");
        m_word = !m_word;
        Recording.clear();
        return true;
    }
    bool FillChoices(int, bool) override { return false; }
    bool IsEligible(int) const override { return true; }
    int EligibleCount() const override { return 1; }

private:
    bool m_word = true;
};

class NoWindow : public qor::Scene3DHost
{
public:
    void ShowFrame() override {}
    void ProcessMessages() override {}
    void SetCaption(const QString &) override {}
    void HideCursor(bool) override {}
};

// A compatibility-profile context on an off-screen surface with the scene's framebuffer bound.
struct Target
{
    Target()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
        context.setFormat(format);
        surface.setFormat(format);
        surface.create();
        if (!context.create() || !context.makeCurrent(&surface))
            return;
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::Depth);
        fboFormat.setSamples(maxSamples >= 4 ? 4 : 0);
        frame = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, fboFormat);
        shown = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight);
        frame->bind();
        glGetIntegerv(GL_SAMPLES, &samples);
    }
    ~Target()
    {
        frame.reset();
        shown.reset();
        context.doneCurrent();
    }
    bool ready() const { return frame && frame->isValid(); }
    // What a swap does: the multisampled frame resolved into the shown one, and the work finished.
    void present()
    {
        QOpenGLFramebufferObject::blitFramebuffer(shown.get(), frame.get());
        frame->bind();
        glFinish();
    }

    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
    std::unique_ptr<QOpenGLFramebufferObject> shown;
    GLint samples = 0;
};

void reportFrames(benchmark::State &state, int samples)
{
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["samples"] = samples;
}

void clearAndSwapFloor(benchmark::State &state)
{
    Target target;
    if (!target.ready()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    glClearColor(0, 0, 0, 1);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        target.present();
    }
    reportFrames(state, target.samples);
}
BENCHMARK(clearAndSwapFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

template<class Scene> void scene(benchmark::State &state)
{
    Target target;
    if (!target.ready()) {
        state.SkipWithError("no OpenGL");
        return;
    }
    FrameClock clock;
    qor::setClock(&clock);
    Words words;
    qor::setSuperlearningSupply(&words);
    NoWindow window;
    {
        Scene s(window);
        s.InitializeGL();
        s.ResizeGL(kWidth, kHeight);
        s.Begin();
        for (auto _ : state) {
            clock.tick();
            s.PaintFrame();
            target.present();
        }
        s.Finish();
    }
    qor::setSuperlearningSupply(nullptr);
    qor::setClock(nullptr);
    reportFrames(state, target.samples);
}
BENCHMARK_TEMPLATE(scene, qor::TSuper3D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);
BENCHMARK_TEMPLATE(scene, qor::THighway3D)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kFrames);

} // namespace

int main(int argc, char **argv)
{
    // Off-screen surfaces of the offscreen platform still get GL through the display (Xvfb).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
