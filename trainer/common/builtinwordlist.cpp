/*
 * Passes the lines of resource 2 to a TRes through a callback that answers false at the end.
 */
#include "trainer/common/builtinwordlist.h"

#include "engine/baseservices.h"

namespace qor {

std::unique_ptr<TRes> readBuiltInWordList()
{
    TZIPResource resource(2);
    return std::make_unique<TRes>([&resource](QString &line) {
        if (resource.Eof())
            return false;
        resource.ReadLine(line);
        return true;
    });
}

} // namespace qor
