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

// Mesa unloads its GL driver before the leak check runs at exit, so what the driver keeps for the
// life of the process is reported from an unknown module that no suppression can name. This suite
// still checks memory errors; only its leak check is off.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
