/*
 * Runs a command at once and turns a qor::Error or std::exception into a message box; an empty
 * function is skipped, since calling it would throw.
 */
#include "editor/guardedcall.h"

#include "engine/baseservices.h"
#include "platform/errors.h"
#include "platform/uiservices.h"

#include <exception>

void runGuarded(const std::function<void()> &command)
{
    if (!command)
        return;
    try {
        command();
    } catch (const qor::Error &e) {
        ShowMessageBox(e.message(), qor::MB_ICONSTOP);
    } catch (const std::exception &e) {
        ShowMessageBox(QString::fromLocal8Bit(e.what()), qor::MB_ICONSTOP);
    }
}
