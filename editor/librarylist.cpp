/*
 * Shows the library's entries as a two-column list whose model holds no entry data, just a row
 * count, a font and the row to draw bold. The view asks the model for data while painting, and the
 * model reads the global Bibliothek at that moment. After entries are added or removed,
 * SetRowCount must therefore be called to bring the count into line. The bold row and the view's
 * selection are separate states: SelectRow moves the selection and leaves the model's bold row
 * alone.
 */
#include "editor/librarylist.h"

#include "coursedata/bibliothek.h"
#include "coursedata/currentuser.h"
#include "editor/editorlayout.h"
#include "editor/flagpictures.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace {

// Rows of one height, no focus rectangle, and a band line below each row.
class RowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Set through LibraryListView::SetRowHeight, which also renews the layout; changing it alone
    // would leave the old row positions.
    int height = 20;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class still decides the width; its height is ignored, so font and icon do not
        // change the row height.
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        o.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, o, index);
        painter->save();
        painter->setPen(option.palette.color(QPalette::Mid));
        // Drawn after the item, so the selection background cannot cover it. QRect's bottom is the
        // last pixel row inside: a row at 40 with height 20 gets its line at 59.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

LibraryListModel::LibraryListModel(QObject *parent) : QAbstractTableModel(parent)
{
    // The pictures are drawn once here, because data() hands them out at each repaint.
    for (int i = 0; i < int(m_flags.size()); ++i)
        m_flags[i] = QIcon(QPixmap::fromImage(qor::flagPicture(qor::rowFlag(i), QSize(16, 16))));
}

void LibraryListModel::SetRowCount(int rows)
{
    // Rows come and go at the end, so a selected row that stays keeps its selection.
    rows = std::max(0, rows);
    if (rows > m_rows) {
        // Qt takes an inclusive range: growing from 3 to 5 rows announces rows 3 and 4. The count
        // may change only between the begin and end calls.
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // A bold row that was removed is forgotten; otherwise a later row with the same number would
    // turn bold.
    if (m_selected >= m_rows)
        m_selected = -1;
    // Rows that stay may now stand for other entries, and the insert and remove signals do not
    // cover them.
    RepaintAll();
}

void LibraryListModel::SetSelectedRow(int row)
{
    const int previous = m_selected;
    m_selected = row;
    // The old row must be repainted too, or it would stay bold on screen. A row of -1 is passed
    // over by RepaintRow.
    RepaintRow(previous);
    RepaintRow(row);
}

void LibraryListModel::SetFont(const QFont &font)
{
    m_font = font;
    RepaintAll();
}

void LibraryListModel::RepaintRow(int row)
{
    if (row >= 0 && row < m_rows)
        Q_EMIT dataChanged(index(row, 0), index(row, 1));
}

void LibraryListModel::RepaintAll()
{
    if (m_rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, 1));
}

QString LibraryListModel::WordText(const TVokabel &v)
{
    return v.Vokabel.isEmpty() ? QStringLiteral(" <leer>") : QStringLiteral(" ") + v.Vokabel;
}

QString LibraryListModel::ScoreText(const TVokabel &v, bool loggedIn)
{
    return loggedIn ? QString::number(v.Score) + u'%' : QString();
}

int LibraryListModel::rowCount(const QModelIndex &parent) const
{
    // The view is a tree view and asks for children of rows as well; answering 0 for a valid
    // parent keeps the list flat.
    return parent.isValid() ? 0 : m_rows;
}

int LibraryListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LibraryListModel::data(const QModelIndex &index, int role) const
{
    // Rows beyond the library (between a change of it and the next RefreshList) stay empty.
    if (!Bibliothek || !index.isValid() || index.row() >= Bibliothek->Items.size())
        return {};
    const TVokabel &v = Bibliothek->Items[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? WordText(v) : ScoreText(v, qor::isLoggedIn());
    case Qt::DecorationRole:
        // The picture depends on the library's Current entry, not on the bold row, so a change of
        // Current needs a repaint of both rows concerned.
        if (index.column() == 0)
            return m_flags[qor::rowImageIndex(index.row() == Bibliothek->Current, v.Deutsch)];
        return {};
    case Qt::FontRole: {
        QFont font = m_font;
        font.setBold(index.row() == m_selected);
        return font;
    }
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

LibraryListView::LibraryListView(QWidget *parent) : QTreeView(parent)
{
    m_model = new LibraryListModel(this);
    auto *delegate = new RowDelegate(this);
    m_delegate = delegate;
    // The model has to be set before the header calls below: without it the header has no section
    // 1 to resize.
    setModel(m_model);
    setItemDelegate(delegate);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setIconSize(QSize(16, 16));
    // A stretched last section would give the spare width to the score column, while FitColumns
    // gives it to the words.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->resizeSection(1, qor::ScoreColumnWidth);
}

void LibraryListView::SetRowHeight(int height)
{
    // The cast holds because the constructor stores a RowDelegate there; the header knows just the
    // base class, as RowDelegate is local to this file.
    auto *delegate = static_cast<RowDelegate *>(m_delegate);
    if (delegate->height == height)
        return;
    delegate->height = height;
    // Uniform rows measure the first row once; a reset makes the view measure again.
    doItemsLayout();
}

int LibraryListView::RowHeight() const
{
    return static_cast<RowDelegate *>(m_delegate)->height;
}

void LibraryListView::FitColumns()
{
    header()->resizeSection(1, qor::ScoreColumnWidth);
    // A viewport narrower than the score column would give a negative width, so the word column
    // stops at 0.
    header()->resizeSection(0, std::max(0, viewport()->width() - qor::ScoreColumnWidth));
}

int LibraryListView::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void LibraryListView::SelectRow(int row)
{
    // A row outside the model is ignored and the old selection stays.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void LibraryListView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    // Runs after the base class because it reads the viewport's width. A scroll bar that appears
    // or goes changes that width and leads here as well.
    FitColumns();
}
