/*
 * Sets up an icon-mode list laid out left to right, wrapping, laid out again on each resize, and
 * with fixed item positions. Each item stores its sub-items under a role of its own.
 */
#include "editors/ListView.h"

namespace pb {

ListView::ListView(QWidget *parent)
    : QListWidget(parent)
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
}

QListWidgetItem *ListView::addItem(const QString &caption, const QStringList &subItems)
{
    auto *item = new QListWidgetItem(caption, this);
    // Nothing is stored for an empty list; subItems() returns an empty list either way.
    if (!subItems.isEmpty())
        item->setData(SubItemsRole, subItems);
    return item;
}

QStringList ListView::subItems(int row) const
{
    const QListWidgetItem *it = item(row);
    // An invalid row gives an empty list.
    return it ? it->data(SubItemsRole).toStringList() : QStringList();
}

} // namespace pb
