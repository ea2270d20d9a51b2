#pragma once

// What both user-file targets check of the inflated text: read, written again, read back the same.
#include "platform/errors.h"
#include "trainer/common/userfile.h"

#include <cstdlib>

namespace qor::fuzz {

inline void checkUserText(const QByteArray &text)
{
    const UserFileContent content = parseUserFile(text);
    if (content.identity.contains(QChar(0)))
        std::abort();
    const QByteArray written = buildUserFile(content);
    UserFileContent again = parseUserFile(written);
    UserFileContent expected = content;
    expected.records.removeIf([](const TXUserVoc &r) { return r.Key.isEmpty(); });
    if (!(again == expected))
        std::abort();
}

} // namespace qor::fuzz
