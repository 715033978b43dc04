/*
 * Holds one cell's settings. A setter that changes the value emits changed, and the row passes
 * that on as its own changed signal; a setter given the value already held emits nothing.
 * setTabStop never emits. The cell is a QObject child of its row, so the row owns it and row()
 * reads the row back from the parent.
 */
#include "grid/VerticalGridCell.h"

#include "editors/EditRepository.h"
#include "grid/VerticalGridRow.h"

namespace pb {

// Caption starts empty, so headerText() shows the field name until a caption is set. m_item is a
// QPointer, so an item destroyed elsewhere reads back as null.
VerticalGridCell::VerticalGridCell(VerticalGridRow *row, EditRepositoryItem *item, const QString &fieldName, int width)
    : QObject(row)
    , m_item(item)
    , m_fieldName(fieldName)
    , m_width(width)
{
}

EditRepositoryItem *VerticalGridCell::item() const
{
    return m_item;
}

void VerticalGridCell::setItem(EditRepositoryItem *item)
{
    if (m_item == item)
        return;
    m_item = item;
    Q_EMIT changed();
}

QString VerticalGridCell::fieldName() const
{
    return m_fieldName;
}

void VerticalGridCell::setFieldName(const QString &fieldName)
{
    if (m_fieldName == fieldName)
        return;
    m_fieldName = fieldName;
    Q_EMIT changed();
}

int VerticalGridCell::width() const
{
    return m_width;
}

void VerticalGridCell::setWidth(int width)
{
    if (m_width == width)
        return;
    m_width = width;
    Q_EMIT changed();
}

QString VerticalGridCell::caption() const
{
    return m_caption;
}

void VerticalGridCell::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT changed();
}

QString VerticalGridCell::headerText() const
{
    // Example: with caption "" and field "Name" the header shows "Name"; once the caption is "Full
    // name", it shows that.
    return m_caption.isEmpty() ? m_fieldName : m_caption;
}

bool VerticalGridCell::tabStop() const
{
    return m_tabStop;
}

void VerticalGridCell::setTabStop(bool on)
{
    // Unlike the other setters, this one emits no changed signal, so the row is not laid out
    // again.
    m_tabStop = on;
}

VerticalGridRow *VerticalGridCell::row() const
{
    // The private constructor always makes the row the parent, which makes the cast valid.
    return static_cast<VerticalGridRow *>(parent());
}

} // namespace pb
