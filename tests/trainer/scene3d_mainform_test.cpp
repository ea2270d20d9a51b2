// The main form's 3D presentations where no GL window can be shown (the offscreen platform of these
// tests): the scene says so and the start page comes back. tests/gl runs them on a display.
#include "engine/xpage.h"
#include "tests/trainer/scene3d_fixture.h"

using namespace qor;
using namespace qor::test;

TEST(MainForm3D, WithoutGLWindowsTheSceneSaysSoAndTheStartPageComesBack)
{
    for (const int mode : {8, 9}) {
        SCOPED_TRACE(mode);
        Scene3DFormFixture f(mode);

        Main->PageCommand(QStringLiteral("gosuper"));

        EXPECT_EQ(f.ui.messageTexts(), QStringList{QStringLiteral("Kann OpenGL nicht initialisieren!")});
        EXPECT_EQ(ActiveSuper3D, nullptr);
        EXPECT_EQ(ActiveHighway3D, nullptr);
        EXPECT_FALSE(PresentationRunning);
        EXPECT_TRUE(Main->XPage->XFile().endsWith(QStringLiteral("vokabeln.htx")));
        EXPECT_EQ(f.words->given, 0);
    }
}
