// The main of every test suite: an application object on the offscreen platform (unless a test run
// asks for another), the font substitutes, and GoogleTest.
#include "platform/fonts.h"
#include "platform/passwordhash.h"
#include "tests/support/recording_shell.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The folders the tests read their fixtures and the built course from, also when a suite is
    // started by hand rather than through ctest.
    if (qEnvironmentVariableIsEmpty("QOR_TEST_SOURCE_DIR"))
        qputenv("QOR_TEST_SOURCE_DIR", QOR_TEST_SOURCE_DIR);
    if (qEnvironmentVariableIsEmpty("QOR_COURSE_DIR"))
        qputenv("QOR_COURSE_DIR", QOR_TEST_COURSE_DIR);
    // No test may touch the real user's settings.
    if (qEnvironmentVariableIsEmpty("QOR_CONFIG_HOME"))
        qputenv("QOR_CONFIG_HOME", "/nonexistent/qor-test-config");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qor::installFontSubstitutes();
    // Password hashes at the lowest cost their algorithm takes (one pass over 8 KiB): the tests log
    // in hundreds of times, and a hash verifies at the cost written in it.
    qor::password::setCost({1, 8 * 1024});
    // No test may start the desktop's browser or document viewer.
    qor::test::RecordingShell noShell;
    return RUN_ALL_TESTS();
}
