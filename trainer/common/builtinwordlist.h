#pragma once

#include "coursedata/res.h"

#include <memory>

namespace qor {

// The built-in word list read from the program's resource 2. Throws ResourceError when the
// program lacks it; a damaged resource gives an empty list.
std::unique_ptr<TRes> readBuiltInWordList();

} // namespace qor
