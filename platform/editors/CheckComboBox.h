#pragma once
// A combo box whose items are ticked rather than chosen: the drop-down stays
// open while items are ticked, and the closed box shows the ticked items'
// descriptions joined by ";".

#include <QComboBox>

namespace pb {

class CheckComboBox final : public QComboBox {
    Q_OBJECT
public:
    explicit CheckComboBox(QWidget *parent = nullptr);

    // Replaces the items; none is ticked.
    void setItems(const QStringList &descriptions);
    bool isChecked(int index) const;
    void setChecked(int index, bool checked);
    QStringList checkedItems() const;
    QString text() const;

Q_SIGNALS:
    void checkedItemsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pb
