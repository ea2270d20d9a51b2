#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QTreeView>
#include <array>

struct TVokabel;
class QStyledItemDelegate;

// The editor's entry list: one row per entry of the program's library Bibliothek, its trailing empty
// entry included. The row count is set explicitly (RefreshList); a row's data are fetched from the
// library when it is painted, so changed entries need only a repaint.
class LibraryListModel : public QAbstractTableModel
{
public:
    explicit LibraryListModel(QObject *parent = nullptr);

    void SetRowCount(int rows);
    // The selected row is drawn bold, every other one regular, in the list's font.
    void SetSelectedRow(int row);
    int SelectedRow() const { return m_selected; }
    void SetFont(const QFont &font);
    void RepaintRow(int row);
    void RepaintAll();

    // Column 0: a blank and the word, or " <leer>".
    static QString WordText(const TVokabel &v);
    // Column 1: the logged-in user's score and "%"; nothing while nobody is logged in.
    static QString ScoreText(const TVokabel &v, bool loggedIn);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    int m_rows = 0;
    int m_selected = -1;
    QFont m_font;
    std::array<QIcon, 4> m_flags; // the image list Flags
};

// The list view: whole rows, single selection, no header and no focus rectangle, a line between
// rows, a vertical scroll bar only, and a row height the window sets.
class LibraryListView : public QTreeView
{
public:
    explicit LibraryListView(QWidget *parent = nullptr);

    LibraryListModel *Model() const { return m_model; }
    void SetRowHeight(int height);
    int RowHeight() const;
    // Column 1 keeps its width, column 0 takes the rest of the client width.
    void FitColumns();
    // The selected row, or -1.
    int SelectedRow() const;
    void SelectRow(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    LibraryListModel *m_model;
    QStyledItemDelegate *m_delegate;
};
