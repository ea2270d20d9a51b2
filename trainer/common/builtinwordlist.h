#pragma once

#include "coursedata/res.h"

#include <memory>

namespace qor {

// The built-in word list read from the program's resource 2. Throws ResourceError when the
// program lacks it and FormatError for a word-class or difficulty line that is no number; data
// that do not inflate give an empty list.
std::unique_ptr<TRes> readBuiltInWordList();

} // namespace qor
