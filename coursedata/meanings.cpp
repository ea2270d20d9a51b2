#include "coursedata/meanings.h"

QString StripComments(const QString &text)
{
    QString s = text;
    for (;;) {
        const qsizetype open = s.indexOf(u'[');
        const qsizetype close = s.indexOf(u']');
        if (open < 0 || close < 0 || close < open + 2)
            break;
        s.remove(open, close - open + 1);
        if (const qsizetype twice = s.indexOf(QLatin1String("  ")); twice >= 0)
            s.remove(twice, 1);
        if (const qsizetype before = s.indexOf(QLatin1String(" ;")); before >= 0)
            s.remove(before, 1);
    }
    return s.trimmed();
}
