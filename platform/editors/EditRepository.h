#pragma once
// The edit repository: descriptors of editor kinds (lookup, spin, label, radio
// group, text) that grid rows name. A grid asks an item to paint an idle cell
// and, when the cell is edited, to create the in-place editor for it.

#include <QList>
#include <QObject>
#include <QWidget>

class QPainter;
class QStyleOptionViewItem;

namespace pb {

// An in-place editor: holds one value as text while a cell is edited.
class InplaceEditor : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual QString editValue() const = 0;
    // Sets the value to edit; emits nothing.
    virtual void setEditValue(const QString &value) = 0;
    // Whether what the user entered is a value the editor can hold. While it
    // is not, the host writes nothing and Enter does not close the editor.
    virtual bool hasAcceptableValue() const;

Q_SIGNALS:
    // The user changed the value (picked, stepped, typed); the host decides
    // when to write it into the record.
    void editValueChanged();
    // The user asked to close the editor (Enter, Escape handled by the host).
    void editingFinished();
};

class EditRepositoryItem : public QObject {
    Q_OBJECT
public:
    explicit EditRepositoryItem(QObject *parent, const QString &name);

    // Creates the editor for one cell; the caller owns it through parent.
    virtual InplaceEditor *createEditor(QWidget *parent) const = 0;
    // The text an idle cell shows for a stored value.
    virtual QString displayText(const QString &value) const;
    // Paints an idle cell; the default draws displayText() left-aligned.
    virtual void paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                           bool selected) const;
    // Whether a cell of this kind can be edited at all.
    virtual bool isReadOnly() const { return false; }

    // Write the editor's value into the record as soon as it changes.
    bool immediatePost() const { return m_immediatePost; }
    void setImmediatePost(bool on) { m_immediatePost = on; }

Q_SIGNALS:
    // The change event of the item's editors: raised by the host after it
    // wrote the new value into the record. sender is the editor.
    void editValueChanged(QObject *sender);

private:
    bool m_immediatePost = false;
};

// The repository: an owner of items, found by name.
class EditRepository final : public QObject {
    Q_OBJECT
public:
    explicit EditRepository(QObject *parent, const QString &name);
    // Takes ownership of item.
    template <class T>
    T *add(T *item)
    {
        item->setParent(this);
        m_items.append(item);
        return item;
    }
    EditRepositoryItem *item(const QString &name) const;
    const QList<EditRepositoryItem *> &items() const { return m_items; }

private:
    QList<EditRepositoryItem *> m_items;
};

} // namespace pb
