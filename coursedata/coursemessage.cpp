/*
 * Passes course-data messages to the platform's message box; nonzero flags replace the exclamation
 * icon.
 */
#include "coursedata/coursemessage.h"

#include "platform/uiservices.h"

namespace qor {

int courseMessage(const QString &text, int flags)
{
    return messageBox(text, QStringLiteral("*qor"), flags == 0 ? MB_ICONEXCLAMATION : flags);
}

} // namespace qor
