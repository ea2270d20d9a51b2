#pragma once

#include "coursedata/voclib.h"

#include <array>
#include <functional>

// The built-in word list (resource 2): a second source of multiple-choice alternatives. The
// course data do not see the engine's resource reader, so the lines come in through a reader
// function; trainer/common/builtinwordlist.h makes one from the program's resource.
class TRes
{
public:
    static constexpr int MaxEntries = 600;
    // Answers false at the end of the text.
    using LineReader = std::function<bool(QString &Line)>;

    // Reads ten lines per entry until the text ends or 600 entries are read. An entry cut short
    // by the end is dropped. Throws FormatError for a word-class or difficulty line that is no
    // number.
    explicit TRes(const LineReader &ReadLine);

    int Count = 0;
    std::array<TVokabel, MaxEntries + 1> Items;
};

// The program's word list (nullptr before the main window exists and after shutdown).
extern TRes *Res;
