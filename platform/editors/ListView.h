#pragma once
// A list view in icon style: items by caption, each with sub-items that the
// icon style keeps but does not show.

#include <QListWidget>

namespace pb {

class ListView final : public QListWidget {
    Q_OBJECT
public:
    static constexpr int SubItemsRole = Qt::UserRole + 1;

    explicit ListView(QWidget *parent = nullptr);

    QListWidgetItem *addItem(const QString &caption, const QStringList &subItems = {});
    QStringList subItems(int row) const;
};

} // namespace pb
