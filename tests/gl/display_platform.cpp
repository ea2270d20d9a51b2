// GL widgets need a window system: this suite runs on the display's (xcb on the virtual display)
// unless the run names a platform. Set before the test main makes the application object.
#include <QByteArray>
#include <QtGlobal>

namespace {
[[maybe_unused]] const bool onDisplay = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    return true;
}();
} // namespace
