#pragma once

#include "coursedata/voclib.h"

namespace qor::test {

// A library entry with what most tests set: word, first meaning, word class, direction.
inline TVokabel vok(const QString &word, const QString &meaning, quint8 wortart = 0, bool deutsch = false,
                    const QString &meaning1 = {})
{
    TVokabel v;
    v.Vokabel = word;
    v.Bedeutung[0] = meaning;
    v.Bedeutung[1] = meaning1;
    v.Wortart = wortart;
    v.Deutsch = deutsch;
    return v;
}

} // namespace qor::test
