/*
 * Fills the table of word entries from text lines, ten to an entry, and stops at the end of the
 * text, at an incomplete entry or when the table is full.
 */
#include "coursedata/res.h"

#include "platform/errors.h"

TRes *Res = nullptr;

TRes::TRes(const LineReader &ReadLine)
{
    int n = 0;
    std::array<QString, 10> lines;
    while (n < MaxEntries) {
        int read = 0;
        while (read < 10 && ReadLine(lines[read]))
            ++read;
        if (read < 10)
            break;
        TVokabel &v = Items[n];
        v = TVokabel();
        v.Vokabel = lines[0];
        v.Bedeutung[0] = lines[1];
        v.Bedeutung[1] = lines[2];
        v.Kontext[0] = lines[3];
        // Whatever is not exactly "0", an empty line included, counts as true.
        v.BedeutungAnzeigen[0] = lines[4] != QLatin1String("0");
        v.Kontext[1] = lines[5];
        v.BedeutungAnzeigen[1] = lines[6] != QLatin1String("0");
        // Unlike a library file, only "-1" marks the German side here.
        v.Deutsch = lines[8] == QLatin1String("-1");
        if (!qor::parseLowByte(lines[7], v.Wortart) || !qor::parseLowByte(lines[9], v.Schwierigkeit))
            throw qor::FormatError(
                QStringLiteral("Die eingebaute Wortliste ist beim Eintrag %1 beschädigt.").arg(n + 1));
        ++n;
    }
    // Set only after the loop, so it stays 0 while entries are read.
    Count = n;
}
