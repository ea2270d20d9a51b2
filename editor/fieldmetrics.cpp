#include "editor/fieldmetrics.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOption>

namespace qor {

int lineFieldHeight(const QLineEdit *field)
{
    QStyleOptionFrame opt;
    opt.initFrom(field);
    opt.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, field);
    opt.state |= QStyle::State_Sunken;
    const QMargins margins = field->textMargins();
    // A line edit keeps one pixel free above and below its line.
    const int contents = field->fontMetrics().height() + 2 + margins.top() + margins.bottom();
    return field->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(0, contents), field).height();
}

int listWidth(const QComboBox *list)
{
    // The list's own size hint is that of its longest item, arrow and frame included.
    return list->sizeHint().width();
}

} // namespace qor
