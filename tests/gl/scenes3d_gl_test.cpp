// The 3D scenes on a real GL context (Mesa's software renderer on the virtual display): frames read
// back from the scene's framebuffer on the virtual clock.
#include "superlearning/scene3dview.h"
#include "superlearning/super3d.h"
#include "tests/gl/gl_support.h"
#include "tests/superlearning/presentation_fixture.h"
#include "tests/superlearning/scripted_supply.h"

#include <GL/gl.h>
#include <QImage>
#include <QWidget>
#include <cmath>
#include <memory>

using namespace qor;
using namespace qor::test;

namespace {

// The pixels of the middle of the picture that differ from the background.
int differingInCentre(const QImage &frame, QRgb background)
{
    int count = 0;
    for (int y = frame.height() / 3; y < frame.height() * 2 / 3; ++y)
        for (int x = frame.width() / 4; x < frame.width() * 3 / 4; ++x)
            count += (frame.pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF);
    return count;
}

QRgb corner(const QImage &frame)
{
    return frame.pixel(2, 2) & 0xFFFFFF;
}

// A main form stand-in of 800 x 572 with a scene's view over it.
class Scene3DGlTest : public PresentationTest
{
protected:
    void SetUp() override
    {
        if (!glAvailable())
            GTEST_SKIP() << "no OpenGL here";
        form.resize(800, 572);
        form.show();
    }
    void TearDown() override
    {
        if (view)
            view->DeleteScene(scene);
        view.reset();
        Scene3DView::PixelFormatCache = Scene3DView::NoSamplesKnown;
        Scene3DView::SampleLimit = 4;
    }
    template<class Scene> Scene &open()
    {
        view = std::make_unique<Scene3DView>(form);
        auto made = std::make_unique<Scene>(*view);
        Scene &got = *made;
        scene = std::move(made);
        view->SetScene(scene.get());
        EXPECT_TRUE(view->Open());
        return got;
    }

    ScriptedSupply supply{{{QStringLiteral("Bonjour"), QStringLiteral("Guten Tag"), {}}}};
    QWidget form;
    std::unique_ptr<Scene3DView> view;
    std::unique_ptr<TBaseSuper3D> scene;
};

} // namespace

TEST_F(Scene3DGlTest, TheBackgroundFirstAndTheWordsAfterTheStartDelay)
{
    struct Case
    {
        const char *name;
        int mode;
        int colour;     // "S3DBColor"
        QRgb clearedTo; // what the frame is cleared to
        int later;      // ms after the start: both texts on the screen
    } cases[] = {
        {"super3d without its bands", 8, 0x204060, 0x204060, 3500},
        {"highway", 9, 0x204060, 0x000000, 4000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        options->SetS3DBColor(c.colour);
        if (c.mode == 8)
            open<TSuper3D>().ShowBands = false;
        else
            open<THighway3D>();
        ASSERT_TRUE(scene->Active);
        scene->Begin();
        const QImage first = view->grabFramebuffer();
        ASSERT_EQ(first.size(), QSize(800, 572));
        EXPECT_EQ(corner(first), c.clearedTo);
        EXPECT_EQ(differingInCentre(first, c.clearedTo), 0) << "nothing before the start delay is over";
        EXPECT_EQ(scene->Anim1.Text, QStringLiteral("Bonjour"));

        clock.advance(c.later);
        const QImage later = view->grabFramebuffer();
        EXPECT_EQ(corner(later), c.clearedTo);
        EXPECT_GT(differingInCentre(later, c.clearedTo), 500) << "the word and its meaning";
        EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("FPS: ")))
            << form.windowTitle().toStdString();
        scene->Finish();
        view->DeleteScene(scene);
        view.reset();
    }
}

TEST_F(Scene3DGlTest, TheLitMeaningKeepsItsLightYellowAndTheWordItsWhite)
{
    // The font draws at a scale of 0.4 with squeezed and stretched axes; the light must see unit
    // normals all the same, or the meaning's yellow washes out to white.
    options->SetS3DBColor(0x000000);
    open<TSuper3D>().ShowBands = false;
    scene->Begin();
    view->grabFramebuffer(); // the first frame starts the pair
    clock.advance(5000);     // both texts fully shown
    const QImage frame = view->grabFramebuffer();
    struct Half
    {
        const char *name;
        int top, bottom;
        bool yellow;
    };
    const Half halves[] = {
        {"the word above", 0, frame.height() / 2, false},
        {"the meaning below", frame.height() / 2, frame.height(), true},
    };
    for (const Half &h : halves) {
        SCOPED_TRACE(h.name);
        int lit = 0, white = 0;
        for (int y = h.top; y < h.bottom; ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                if (c.red() < 230) // the background, and the edges of the letters
                    continue;
                ++lit;
                white += c.blue() >= 240;
            }
        }
        EXPECT_GT(lit, 200) << "the text is on the screen";
        if (h.yellow) {
            EXPECT_LT(white, lit / 10) << "light yellow, not white";
        } else {
            EXPECT_GT(white, lit * 9 / 10) << "white";
        }
    }
    scene->Finish();
}

TEST_F(Scene3DGlTest, KeysSwitchLightingAndTheBandsKeepItSwitchedOff)
{
    TSuper3D &super3d = open<TSuper3D>();
    ASSERT_TRUE(super3d.ShowBands);
    super3d.Begin();
    const auto lit = [this] {
        view->grabFramebuffer(); // a frame: the keys apply, the bands are drawn
        view->makeCurrent();
        const bool on = glIsEnabled(GL_LIGHTING);
        view->doneCurrent();
        return on;
    };
    EXPECT_TRUE(lit());
    super3d.KeyChar(u'l');
    EXPECT_FALSE(lit());
    EXPECT_FALSE(lit()) << "still off after the bands of the next frame";
    super3d.KeyChar(u'L');
    EXPECT_TRUE(lit());
    super3d.KeyChar(u'x');
    EXPECT_FALSE(super3d.StopRequested);
    super3d.KeyChar(u' ');
    EXPECT_TRUE(super3d.StopRequested) << "a blank stops";
}

TEST_F(Scene3DGlTest, AWindowWithoutSizeKeepsAFiniteProjection)
{
    open<THighway3D>();
    view->makeCurrent();
    scene->ResizeGL(0, 0); // a minimised window
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    view->doneCurrent();
    for (const GLfloat value : projection)
        EXPECT_TRUE(std::isfinite(value));
}

TEST_F(Scene3DGlTest, RunsWithoutMultisamplingWhenTheDriverOffersNone)
{
    Scene3DView::SampleLimit = 0;
    THighway3D &highway = open<THighway3D>();
    highway.Begin();
    view->grabFramebuffer();
    EXPECT_EQ(view->Samples(), 0);
    EXPECT_EQ(Scene3DView::PixelFormatCache, 0) << "later scenes ask for what worked";
    clock.advance(4000);
    EXPECT_GT(differingInCentre(view->grabFramebuffer(), 0), 500);
}

TEST_F(Scene3DGlTest, TheFirstSceneAsksForFourSamplesAndLaterOnesForWhatItGot)
{
    EXPECT_EQ(Scene3DView(form).format().samples(), 4);
    open<THighway3D>();
    view->grabFramebuffer();
    const int got = view->Samples();
    EXPECT_GE(got, 0);
    EXPECT_EQ(Scene3DView::PixelFormatCache, got);
    EXPECT_EQ(Scene3DView(form).format().samples(), got);
    // A driver that gave 2 once is asked for 2 again.
    Scene3DView::PixelFormatCache = 2;
    EXPECT_EQ(Scene3DView(form).format().samples(), 2);
}
