// The main form's 3D presentations on a display: "gosuper" in mode 8 shows the loading page, runs the scene
// over the hidden page and comes back to the vocabulary start page when a click stops it.
#include "engine/xpage.h"
#include "superlearning/scene3dview.h"
#include "tests/gl/gl_support.h"
#include "tests/trainer/scene3d_fixture.h"
#include "trainer/startup.h"

#include <QApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <functional>
#include <memory>

using namespace qor;
using namespace qor::test;

TEST(MainForm3D, AClickStopsTheSceneAndTheStartPageComesBack)
{
    if (!glAvailable())
        GTEST_SKIP() << "no OpenGL here";
    Scene3DFormFixture f(8);
    Main->show();
    const bool windowMode = WindowMode;
    QString pageWhileRunning;
    bool pageVisibleWhileRunning = true;
    Scene3DView *view = nullptr;
    std::function<void()> whenRunning = [&] {
        if (!ActiveSuper3D || !PresentationRunning) {
            QMetaObject::invokeMethod(Main, whenRunning, Qt::QueuedConnection);
            return;
        }
        pageWhileRunning = Main->XPage->XFile();
        pageVisibleWhileRunning = Main->XPage->isVisible();
        view = Main->findChild<Scene3DView *>();
        if (!view)
            return;
        // F5 does not change the window mode while the scene runs.
        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QApplication::sendEvent(view, &f5);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(400, 300), QPointF(400, 300), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &click);
    };
    QMetaObject::invokeMethod(Main, whenRunning, Qt::QueuedConnection);
    Main->PageCommand(QStringLiteral("gosuper"));

    EXPECT_NE(view, nullptr) << "the scene ran on its view";
    EXPECT_TRUE(pageWhileRunning.endsWith(QStringLiteral("loading.htx"))) << pageWhileRunning.toStdString();
    EXPECT_FALSE(pageVisibleWhileRunning) << "the page is hidden under the scene";
    EXPECT_EQ(ActiveSuper3D, nullptr);
    EXPECT_FALSE(PresentationRunning);
    EXPECT_TRUE(Main->XPage->isVisible());
    EXPECT_TRUE(Main->XPage->XFile().endsWith(QStringLiteral("vokabeln.htx")));
    EXPECT_EQ(Main->findChild<Scene3DView *>(), nullptr);
    EXPECT_EQ(WindowMode, windowMode);
    EXPECT_TRUE(f.ui.messageTexts().isEmpty()) << f.ui.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(Main->windowTitle().startsWith(QStringLiteral("FPS"))) << "the caption is given back";
}
