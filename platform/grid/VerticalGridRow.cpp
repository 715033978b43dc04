/*
 * Rows are QObject children of the grid, and cells are children of their row. The row's name is
 * stored as its objectName, and its kind is fixed when it is constructed. addCell connects each
 * new cell's changed signal to the row's changed signal, so the grid has one signal per row to
 * watch. The setters emit changed only when the value really changes.
 */
#include "grid/VerticalGridRow.h"

#include "grid/VerticalGrid.h"

namespace pb {

VerticalGridRow::VerticalGridRow(VerticalGrid *grid, Kind kind, const QString &name)
    : QObject(grid)
    , m_kind(kind)
{
    setObjectName(name);
}

VerticalGridRow::Kind VerticalGridRow::kind() const
{
    return m_kind;
}

VerticalGridCell *VerticalGridRow::addCell(EditRepositoryItem *item, const QString &fieldName, int width)
{
    // An editor row may take only its first cell. A multi-editor row takes any number of cells.
    Q_ASSERT(m_kind == Kind::MultiEditor || m_cells.isEmpty());
    auto *cell = new VerticalGridCell(this, item, fieldName, width);
    m_cells.append(cell);
    // A change to a cell's item, field, width or caption reaches listeners as the row's changed
    // signal.
    connect(cell, &VerticalGridCell::changed, this, &VerticalGridRow::changed);
    // Adding a cell changes the row's layout.
    Q_EMIT changed();
    return cell;
}

int VerticalGridRow::cellCount() const
{
    return int(m_cells.size());
}

VerticalGridCell *VerticalGridRow::cell(int index) const
{
    // An index that is negative or past the last cell gives null, not an assert.
    return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr;
}

const QList<VerticalGridCell *> &VerticalGridRow::cells() const
{
    return m_cells;
}

int VerticalGridRow::indexOf(const VerticalGridCell *cell) const
{
    // Gives -1 for a cell of another row or for null.
    return int(m_cells.indexOf(cell));
}

QString VerticalGridRow::separator() const
{
    return m_separator;
}

void VerticalGridRow::setSeparator(const QString &text)
{
    if (m_separator == text)
        return;
    m_separator = text;
    Q_EMIT changed();
}

bool VerticalGridRow::isVisible() const
{
    return m_visible;
}

void VerticalGridRow::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT changed();
}

VerticalGrid *VerticalGridRow::grid() const
{
    // The constructor always makes the grid the parent.
    return static_cast<VerticalGrid *>(parent());
}

} // namespace pb
