#pragma once

#include "trainer/librarytreemodel.h"

#include <QDialog>
#include <QHash>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The dialog "Bibliotheken auswählen": the library folder as a check-box tree with the columns
// "Ort", "Bibliotheken", "aktiv" and "Vokabeln". Made for one use; the selection and its files
// are LibraryTreeModel's, the form only mirrors its nodes. OK stores the selection and hands it to
// the training settings; "Abbrechen" and the close button store nothing.
class TFTree : public QDialog
{
public:
    explicit TFTree(QWidget *parent = nullptr);

    LibraryTreeModel Model;

    QTreeWidget *VDT1;
    QPushButton *OK;
    QPushButton *Cancel;
    QPushButton *LoadSel;
    QPushButton *SaveSel;

    // The item that shows a node, or nullptr while its folder is closed.
    QTreeWidgetItem *ItemOf(const TShellObjectData *Node) const;
    TShellObjectData *NodeOf(QTreeWidgetItem *Item) const;
    // Takes every shown node's texts and check box from the model again, and the caption.
    void Refresh();

private:
    QTreeWidgetItem *AddItem(QTreeWidgetItem *Parent, TShellObjectData &Node);
    void ShowChildren(QTreeWidgetItem *Item);
    void ItemChanged(QTreeWidgetItem *Item, int Column);
    void HeaderClicked(int Column);

    QHash<const TShellObjectData *, QTreeWidgetItem *> m_items;
    bool m_updating = false;
    bool m_sorted = false;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};

// The page command "select": runs the dialog; true when it closed with OK (the selection is then
// stored and loaded), so that the vocabulary start page is shown again.
bool ShowLibrarySelection(QWidget *parent);
