#pragma once

#include <QStringList>

namespace qor {

class PrintTarget;

// Breaks one paragraph into lines no wider than width in the target's current font: words keep
// the blank after them, a word wider than the width stands on a line of its own. The first line is
// never left empty for a first word that is too wide.
QStringList wrapPrinterText(PrintTarget &target, const QString &text, int width);

} // namespace qor
