/*
 * Fills lines greedily word by word and takes the whole remainder at once as soon as it fits.
 */
#include "editor/printwrap.h"

#include "platform/printtarget.h"

namespace qor {

QStringList wrapPrinterText(PrintTarget &target, const QString &text, int width)
{
    QStringList lines{QString()};
    int x = 0;
    int rest = target.textWidth(text);
    QString remaining = text;
    while (!remaining.isEmpty()) {
        if (rest <= width - x) {
            lines.last() += remaining;
            break;
        }
        const qsizetype blank = remaining.indexOf(u' ');
        const QString word = blank < 0 ? remaining : remaining.left(blank + 1);
        remaining.remove(0, word.size());
        const int w = target.textWidth(word);
        // The remainder's width is reduced by subtraction, not measured again.
        rest -= w;
        // At width 10, words 6 and 5 wide give x = 6, then 5 > 4 opens a new line with x = 5.
        if (w > width - x && x > 0) {
            lines.append(word);
            x = w;
        } else {
            lines.last() += word;
            x += w;
        }
    }
    return lines;
}

} // namespace qor
