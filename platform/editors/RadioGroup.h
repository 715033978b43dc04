#pragma once
// The radio group: a button per item, laid out in a number of columns. An
// item's value is its caption; a value that is no item's caption selects no
// button.

#include "editors/EditRepository.h"

#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace pb {

class RadioGroup final : public InplaceEditor {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent, const QStringList &items, int columns);

    QString editValue() const override;
    void setEditValue(const QString &value) override;
    QList<QRadioButton *> buttons() const;

protected:
    // A click that the host hands on at a position selects the button there.
    void mousePressEvent(QMouseEvent *event) override;

private:
    QButtonGroup *m_group;
    QString m_value; // kept when it names no item
};

class RadioGroupItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    using EditRepositoryItem::EditRepositoryItem;

    int columns() const { return m_columns; }
    void setColumns(int columns);
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items) { m_items = items; }

    InplaceEditor *createEditor(QWidget *parent) const override;
    void paintIdle(QPainter *painter, const QRect &rect, const QString &value,
                   const QPalette &palette, bool selected) const override;

    // The place of item index inside rect: items fill the columns row by row.
    QRect itemRect(const QRect &rect, int index) const;

private:
    QStringList m_items;
    int m_columns = 1;
};

} // namespace pb
