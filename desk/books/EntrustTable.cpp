/*
 * Holds the rows in one list and shows them as a flat table model. Subclasses change the rows only
 * through append and replace. append wraps the insert in begin and end insert rows so views grow
 * by one row, and replace signals that the whole row changed.
 */
#include "desk/books/EntrustTable.h"

#include "desk/model/EntrustFields.h"

namespace desk {

const EntrustRecord &EntrustTable::record(int row) const
{
    return m_rows.at(row);
}

const QList<EntrustRecord> &EntrustTable::records() const
{
    return m_rows;
}

int EntrustTable::rowCount(const QModelIndex &parent) const
{
    // Flat table: a valid parent has no child rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int EntrustTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : EntrustFieldCount;
}

QVariant EntrustTable::data(const QModelIndex &index, int role) const
{
    // Out-of-range indexes, or indexes with a parent, get an empty variant before the list is
    // read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return m_rows.at(index.row()).value(index.column());
}

QVariant EntrustTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < EntrustFieldCount)
        return entrustFieldNames().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QList<double> EntrustTable::columnNumbers(int column) const
{
    QList<double> numbers;
    numbers.reserve(m_rows.size());
    // One number per row, in row order, so entry i belongs to row i.
    for (const EntrustRecord &row : m_rows)
        numbers.append(row.number(column));
    return numbers;
}

void EntrustTable::append(const EntrustRecord &record)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(record);
    endInsertRows();
}

void EntrustTable::replace(int row, const EntrustRecord &record)
{
    m_rows[row] = record;
    // The whole row is signalled, since a replaced record may differ in any field.
    Q_EMIT dataChanged(index(row, 0), index(row, EntrustFieldCount - 1));
}

} // namespace desk
