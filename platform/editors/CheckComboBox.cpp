/*
 * Keeps each item's tick in the combo's model under CheckStateRole, and setChecked is the only
 * method here that changes it, repaints and emits the signal. Event filters on the drop-down view
 * and its viewport turn mouse releases and the Space key into toggles and swallow them, so
 * QComboBox never sees a selection and the list stays open. paintEvent draws the closed box with
 * the ticked texts instead of a current item.
 */
#include "editors/CheckComboBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStylePainter>

namespace pb {

CheckComboBox::CheckComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // The viewport gets the mouse events and the view gets the key presses, so both carry the
    // filter.
    view()->viewport()->installEventFilter(this);
    view()->installEventFilter(this);
}

void CheckComboBox::setItems(const QStringList &descriptions)
{
    clear();
    // Relies on the combo's default model being a QStandardItemModel.
    auto *items = static_cast<QStandardItemModel *>(model());
    for (const QString &description : descriptions) {
        auto *item = new QStandardItem(description);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        items->appendRow(item);
    }
    // No current item: the closed box shows only what text() returns.
    setCurrentIndex(-1);
    update();
}

bool CheckComboBox::isChecked(int index) const
{
    // Partially checked or missing check data counts as unticked.
    return itemData(index, Qt::CheckStateRole).toInt() == Qt::Checked;
}

void CheckComboBox::setChecked(int index, bool checked)
{
    // Out-of-range indexes and calls that change nothing emit no signal.
    if (index < 0 || index >= count() || isChecked(index) == checked)
        return;
    setItemData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    update();
    Q_EMIT checkedItemsChanged();
}

QStringList CheckComboBox::checkedItems() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i))
            out.append(itemText(i));
    return out;
}

QString CheckComboBox::text() const
{
    // For example, ticked "A" and "C" give "A;C"; with nothing ticked the text is empty.
    return checkedItems().join(u';');
}

bool CheckComboBox::eventFilter(QObject *watched, QEvent *event)
{
    // Ticking toggles the item and keeps the drop-down open.
    if (watched == view()->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QModelIndex index = view()->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            setChecked(index.row(), !isChecked(index.row()));
        // Swallowed even when the release hits no item, so QComboBox never picks a current item
        // and closes.
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space) {
            const QModelIndex index = view()->currentIndex();
            if (index.isValid())
                setChecked(index.row(), !isChecked(index.row()));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void CheckComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = text();
    // The icon is cleared so that no item's icon shows next to the joined text.
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace pb
