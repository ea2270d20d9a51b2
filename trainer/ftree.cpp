/*
 * Shows a LibraryTreeModel as a tree of check-box items, one item per node, and passes the
 * learner's clicks back to it. Items are created one level at a time when a folder is opened;
 * m_items leads from node to item, and a pointer stored in the item leads back. A tick travels
 * through ItemChanged to Model.Check, and Refresh then copies the texts and ticks of the shown
 * nodes back. Because that copying raises itemChanged itself, m_updating marks such changes as not
 * coming from the learner.
 */
#include "trainer/ftree.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are the tree's column indexes. Loops over the right-aligned columns run from
// Bibliotheken up to ColumnCount, so Ort has to stay first.
enum Column { Ort, Bibliotheken, Aktiv, Vokabeln, ColumnCount };
constexpr int NodeRole = Qt::UserRole;

} // namespace

TFTree::TFTree(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral(u"Bibliotheken auswählen"));
    setModal(true);
    resize(640, 480);

    VDT1 = new QTreeWidget(this);
    VDT1->setColumnCount(ColumnCount);
    VDT1->setHeaderLabels({QStringLiteral("Ort"), QStringLiteral("Bibliotheken"), QStringLiteral("aktiv"),
                           QStringLiteral("Vokabeln")});
    QHeaderView *header = VDT1->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Ort, QHeaderView::Stretch);
    for (int c = Bibliotheken; c < ColumnCount; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        header->resizeSection(c, 100);
        VDT1->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    header->setSectionsClickable(true);
    VDT1->setTextElideMode(Qt::ElideRight);

    LoadSel = new QPushButton(QStringLiteral("Auswahl laden"), this);
    SaveSel = new QPushButton(QStringLiteral("Auswahl speichern"), this);
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Abbrechen"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LoadSel);
    buttons->addWidget(SaveSel);
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(VDT1);
    column->addLayout(buttons);

    connect(VDT1, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { ShowChildren(item); });
    connect(VDT1, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem *item, int c) { ItemChanged(item, c); });
    connect(header, &QHeaderView::sectionClicked, this, [this](int c) { HeaderClicked(c); });
    connect(OK, &QPushButton::clicked, this, [this] {
        Model.OK();
        accept();
    });
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(LoadSel, &QPushButton::clicked, this, [this] {
        Model.LoadSel();
        Refresh();
    });
    connect(SaveSel, &QPushButton::clicked, this, [this] { Model.SaveSel(); });

    QTreeWidgetItem *root = AddItem(nullptr, Model.Root);
    root->setExpanded(true);
    // Fills the first level even if expanding raised no itemExpanded; if it did, this call returns
    // at once because the item has children.
    ShowChildren(root);
    Refresh();
}

QTreeWidgetItem *TFTree::ItemOf(const TShellObjectData *Node) const
{
    return m_items.value(Node, nullptr);
}

TShellObjectData *TFTree::NodeOf(QTreeWidgetItem *Item) const
{
    return Item ? reinterpret_cast<TShellObjectData *>(Item->data(Ort, NodeRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem *TFTree::AddItem(QTreeWidgetItem *Parent, TShellObjectData &Node)
{
    // The old value is put back at the end instead of false, so a guard already set by a caller
    // survives the call.
    const bool updating = m_updating;
    m_updating = true;
    auto *item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(VDT1);
    item->setData(Ort, NodeRole, QVariant::fromValue(quintptr(&Node)));
    item->setText(Ort, Node.DisplayName);
    for (int c = Bibliotheken; c < ColumnCount; ++c)
        item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    QStyle::StandardPixmap icon = Node.Folder ? (Node.Link ? QStyle::SP_DirLinkIcon : QStyle::SP_DirIcon)
                                              : (Node.Link ? QStyle::SP_FileLinkIcon : QStyle::SP_FileIcon);
    item->setIcon(Ort, style()->standardIcon(icon));
    // The arrow has to appear before there are child items, since ShowChildren creates them only
    // on opening.
    item->setChildIndicatorPolicy(Node.Expandable ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (Node.Checkable)
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    m_items.insert(&Node, item);
    m_updating = updating;
    return item;
}

void TFTree::ShowChildren(QTreeWidgetItem *Item)
{
    TShellObjectData *node = NodeOf(Item);
    if (!node || Item->childCount() > 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Model.Expand(*node);
    for (const auto &child : node->Children)
        AddItem(Item, *child);
    QApplication::restoreOverrideCursor();
    // Sorting goes by the text in Ort and so mixes folders and files; without it the model's
    // order, folders first, remains.
    if (m_sorted)
        VDT1->sortItems(Ort, m_order);
    Refresh();
}

void TFTree::Refresh()
{
    m_updating = true;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        const TShellObjectData &node = *it.key();
        QTreeWidgetItem *item = it.value();
        item->setText(Bibliotheken, node.LibraryText);
        item->setText(Aktiv, node.SelectedText);
        item->setText(Vokabeln, node.VocabularyText);
        if (node.Checkable)
            item->setCheckState(Ort, node.Check);
    }
    m_updating = false;
    setWindowTitle(Model.Caption());
}

void TFTree::ItemChanged(QTreeWidgetItem *Item, int Column)
{
    if (m_updating || Column != Ort)
        return;
    TShellObjectData *node = NodeOf(Item);
    // Equal states mean that something other than the tick changed. A click on a partly ticked
    // folder arrives as Checked: with 2 of 5 libraries selected, node->Check is PartiallyChecked,
    // the states differ, and Model.Check selects all five.
    if (!node || !node->Checkable || Item->checkState(Ort) == node->Check)
        return;
    Model.Check(*node, Item->checkState(Ort));
    Refresh();
}

void TFTree::HeaderClicked(int Column)
{
    if (Column != Ort) {
        // The rows keep their present order; only folders opened from now on come in the model's
        // order.
        m_sorted = false;
        VDT1->header()->setSortIndicatorShown(false);
        return;
    }
    // The first click sorts ascending, the second descending, the third ascending again. After a
    // click on another column m_sorted is false, so the next click on Ort starts ascending.
    m_order = m_sorted && m_order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sorted = true;
    VDT1->header()->setSortIndicatorShown(true);
    VDT1->header()->setSortIndicator(Ort, m_order);
    VDT1->sortItems(Ort, m_order);
}

bool ShowLibrarySelection(QWidget *parent)
{
    TFTree dialog(parent);
    return dialog.exec() == QDialog::Accepted;
}
