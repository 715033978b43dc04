/*
 * Gives every row of the list the box's set height: a delegate keeps the style's width but reports
 * the height from the ListBox. With uniform item sizes the view measures a single row.
 */
#include "editors/ListBox.h"

#include <QStyledItemDelegate>

namespace pb {

namespace {

class FixedHeightDelegate final : public QStyledItemDelegate {
public:
    explicit FixedHeightDelegate(ListBox *box)
        : QStyledItemDelegate(box)
        , m_box(box)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_box->itemHeight()};
    }

private:
    // Read at each size query, so a new height takes effect once the view lays out its items
    // again.
    const ListBox *m_box;
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
}

int ListBox::itemHeight() const
{
    return m_itemHeight;
}

void ListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    // Makes the view ask for size hints again; without this, rows keep their old height until the
    // next layout.
    doItemsLayout();
}

} // namespace pb
