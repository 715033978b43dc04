#include "grid/GridViewModel.h"

#include "grid/Grid.h"

namespace pb {

GridViewModel::GridViewModel(GridTableView *view)
    : QAbstractTableModel(view)
    , m_view(view)
{
}

void GridViewModel::setSource(QAbstractItemModel *source)
{
    if (source == m_source)
        return;
    beginResetModel();
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        follow(source);
    m_unboundChecks.clear();
    mapFields();
    endResetModel();
}

QAbstractItemModel *GridViewModel::source() const
{
    return m_source; 
}

void GridViewModel::columnAboutToBeAdded(int at)
{
    beginInsertColumns({}, at, at); 
}

void GridViewModel::columnAdded()
{
    mapFields();
    endInsertColumns();
}

void GridViewModel::columnAboutToBeRemoved(int at)
{
    beginRemoveColumns({}, at, at); 
}

void GridViewModel::columnRemoved(const GridColumn *column)
{
    m_unboundChecks.remove(column);
    mapFields();
    endRemoveColumns();
}

void GridViewModel::columnChanged(int column)
{
    mapFields();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int GridViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_source ? 0 : m_source->rowCount();
}

int GridViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_view->columnCount();
}

QVariant GridViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const GridColumn *column = m_view->column(index.column());
    const int field = m_fields.value(index.column(), -1);
    if (column->kind() == GridColumnKind::CheckBox) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool checked = field >= 0 ? m_source->index(index.row(), field).data(Qt::EditRole).toBool()
                                        : unboundChecked(column, index.row());
        return checked ? Qt::Checked : Qt::Unchecked;
    }
    if (field < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_source->index(index.row(), field).data(role);
}

bool GridViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const GridColumn *column = m_view->column(index.column());
    const int field = m_fields.value(index.column(), -1);
    if (column->kind() == GridColumnKind::CheckBox) {
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        if (field >= 0)
            return m_source->setData(m_source->index(index.row(), field), checked, Qt::EditRole);
        std::vector<char> &checks = m_unboundChecks[column];
        checks.resize(size_t(rowCount()), 0);
        checks[size_t(index.row())] = checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (field < 0 || role != Qt::EditRole)
        return false;
    return m_source->setData(m_source->index(index.row(), field), value, Qt::EditRole);
}

Qt::ItemFlags GridViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const int field = m_fields.value(index.column(), -1);
    if (m_view->column(index.column())->kind() == GridColumnKind::CheckBox)
        flags |= Qt::ItemIsUserCheckable;
    else if (field >= 0 && (m_source->flags(m_source->index(index.row(), field)) & Qt::ItemIsEditable))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GridViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (section < 0 || section >= m_view->columnCount())
            return {};
        return m_view->column(section)->headerText();
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool GridViewModel::unboundChecked(const GridColumn *column, int row) const
{
    const auto it = m_unboundChecks.constFind(column);
    return it != m_unboundChecks.cend() && size_t(row) < it->size() && (*it)[size_t(row)];
}

void GridViewModel::mapFields()
{
    m_fields.clear();
    if (!m_source)
        return;
    QHash<QString, int> byName;
    for (int c = m_source->columnCount() - 1; c >= 0; --c) // the first of equal names wins
        byName.insert(m_source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), c);
    for (int i = 0; i < m_view->columnCount(); ++i) {
        const QString field = m_view->column(i)->fieldName();
        if (!field.isEmpty() && byName.contains(field))
            m_fields.insert(i, byName.value(field));
    }
}

void GridViewModel::follow(QAbstractItemModel *source)
{
    // Rows come and go one for one; anything else changes the shape and
    // is taken as a new table.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_unboundChecks.clear();
        mapFields();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    beginInsertRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        if (parent.isValid())
            return;
        for (std::vector<char> &checks : m_unboundChecks)
            if (size_t(first) <= checks.size())
                checks.insert(checks.begin() + first, size_t(last - first + 1), 0);
        endInsertRows();
    });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    beginRemoveRows({}, first, last);
            });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
        if (parent.isValid())
            return;
        for (std::vector<char> &checks : m_unboundChecks)
            if (size_t(first) < checks.size())
                checks.erase(checks.begin() + first, checks.begin() + qMin(size_t(last) + 1, checks.size()));
        endRemoveRows();
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.parent().isValid() || columnCount() == 0)
                    return;
                Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
            });
    const auto reshaped = [this] {
        beginResetModel();
        m_unboundChecks.clear();
        mapFields();
        endResetModel();
    };
    connect(source, &QAbstractItemModel::columnsInserted, this, reshaped);
    connect(source, &QAbstractItemModel::columnsRemoved, this, reshaped);
    connect(source, &QAbstractItemModel::columnsMoved, this, reshaped);
    connect(source, &QAbstractItemModel::rowsMoved, this, reshaped);
    connect(source, &QAbstractItemModel::layoutChanged, this, reshaped);
    connect(source, &QAbstractItemModel::headerDataChanged, this, reshaped);
    connect(source, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_source = nullptr;
        m_unboundChecks.clear();
        m_fields.clear();
        endResetModel();
    });
}

} // namespace pb
