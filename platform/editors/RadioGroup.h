#pragma once
// The radio group: a button per item, laid out in a number of columns. An
// item's value is its caption; a value that is no item's caption selects no
// button. A caption may be set apart from the value (a translated word), so
// the stored value stays the same whatever the operator reads.
//
// Keys: the focus sits on the selected button (the first while none is);
// Space selects the focused one, the arrow keys select the previous or next.

#include "editors/EditRepository.h"

#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace pb {

class RadioGroup final : public InplaceEditor {
    Q_OBJECT
public:
    // captions[i] is what item i shows; a missing or empty one shows the item.
    explicit RadioGroup(QWidget *parent, const QStringList &items, int columns, const QStringList &captions = {});

    QString editValue() const override;
    void setEditValue(const QString &value) override;
    QList<QRadioButton *> buttons() const;

protected:
    // A click that the host hands on at a position selects the button there.
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void select(int index);
    void focusSelected();

    QStringList m_items;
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
    // What the items show, by index; empty shows the items themselves.
    QStringList captions() const { return m_captions; }
    void setCaptions(const QStringList &captions) { m_captions = captions; }
    QString caption(int index) const;

    InplaceEditor *createEditor(QWidget *parent) const override;
    void paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                   bool selected) const override;

    // The place of item index inside rect: items fill the columns row by row.
    QRect itemRect(const QRect &rect, int index) const;

private:
    QStringList m_items;
    QStringList m_captions;
    int m_columns = 1;
};

} // namespace pb
