#include "grid/GridViewModel.h"

#include "grid/Grid.h"
#include "grid/GridHeaderView.h"
#include "models/ColumnNumbers.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>
#include <utility>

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
    m_order = sortedOrder();
    endResetModel();
}

QAbstractItemModel *GridViewModel::source() const
{
    return m_source;
}

void GridViewModel::columnAboutToBeAdded(int at)
{
    beginInsertColumns({}, at, at);
    if (m_sortColumn >= at)
        ++m_sortColumn;
}

void GridViewModel::columnAdded()
{
    mapFields();
    endInsertColumns();
}

void GridViewModel::columnAboutToBeRemoved(int at)
{
    beginRemoveColumns({}, at, at);
    m_removingColumn = at;
}

void GridViewModel::columnRemoved(const GridColumn *column)
{
    m_unboundChecks.remove(column);
    mapFields();
    const int at = std::exchange(m_removingColumn, -1);
    const bool sortColumnGone = at == m_sortColumn;
    if (at >= 0 && at < m_sortColumn)
        --m_sortColumn;
    endRemoveColumns();
    if (sortColumnGone)
        sort(-1);
}

void GridViewModel::columnChanged(int column)
{
    mapFields();
    if (column == m_sortColumn) // it may show another field now
        sort(m_sortColumn, m_sortOrder);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void GridViewModel::columnCaptionChanged(int column)
{
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

int GridViewModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    // Sorted, the rows are those placed in the order so far: a row the table
    // has just added counts once it has its place.
    return m_sortColumn >= 0 ? int(m_order.size()) : m_source->rowCount();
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
    const int row = sourceRow(index.row());
    if (column->kind() == GridColumnKind::CheckBox) {
        if (role != Qt::CheckStateRole)
            return {};
        const bool checked = field >= 0 ? m_source->index(row, field).data(Qt::EditRole).toBool()
                                        : unboundChecked(column, row);
        return checked ? Qt::Checked : Qt::Unchecked;
    }
    if (field < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant value = m_source->index(row, field).data(role);
    const int type = value.typeId();
    if (role == Qt::DisplayRole && column->decimals() >= 0 && (type == QMetaType::Double || type == QMetaType::Float))
        return QLocale().toString(value.toDouble(), 'f', column->decimals());
    return value;
}

bool GridViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    const GridColumn *column = m_view->column(index.column());
    const int field = m_fields.value(index.column(), -1);
    const int row = sourceRow(index.row());
    if (column->kind() == GridColumnKind::CheckBox) {
        if (role != Qt::CheckStateRole)
            return false;
        const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
        if (field >= 0)
            return m_source->setData(m_source->index(row, field), checked, Qt::EditRole);
        std::vector<char> &checks = m_unboundChecks[column];
        checks.resize(size_t(rowCount()), 0);
        checks[size_t(row)] = checked;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    if (field < 0 || role != Qt::EditRole)
        return false;
    return m_source->setData(m_source->index(row, field), value, Qt::EditRole);
}

Qt::ItemFlags GridViewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const int field = m_fields.value(index.column(), -1);
    if (m_view->column(index.column())->kind() == GridColumnKind::CheckBox)
        flags |= Qt::ItemIsUserCheckable;
    else if (field >= 0 && (m_source->flags(m_source->index(sourceRow(index.row()), field)) & Qt::ItemIsEditable))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant GridViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn *column = m_view->column(section);
    if (!column)
        return {};
    const QString field = column->fieldName();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return field.isEmpty() ? column->caption() : field;
    case HeaderCaptionRole:
        return column->headerText();
    case Qt::ToolTipRole:
        // The name behind a caption, for whoever needs the field.
        return !field.isEmpty() && column->headerText() != field ? QVariant(field) : QVariant();
    default:
        return {};
    }
}

void GridViewModel::sort(int column, Qt::SortOrder order)
{
    if (column >= columnCount())
        column = -1;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes follow their table rows to their new places.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> tableRows;
    tableRows.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        tableRows.push_back(sourceRow(index.row()));
    m_sortColumn = column;
    m_sortOrder = order;
    m_order = sortedOrder();
    std::vector<int> rowOf(static_cast<size_t>(rowCount()));
    std::iota(rowOf.begin(), rowOf.end(), 0);
    for (size_t row = 0; row < m_order.size(); ++row)
        rowOf[size_t(m_order[row])] = int(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf[size_t(tableRows[size_t(i)])], before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int GridViewModel::sourceRow(int row) const
{
    return m_order.empty() ? row : m_order[size_t(row)];
}

namespace {

bool keyLess(const bool xNumber, double x, const QString &xText, bool yNumber, double y, const QString &yText)
{
    if (xNumber && yNumber)
        return x < y;
    if (xNumber != yNumber) // numbers before text
        return xNumber;
    return QString::localeAwareCompare(xText, yText) < 0;
}

// A number's bits as an unsigned integer in the number's order: the sign bit
// set for positives, every bit flipped for negatives.
quint64 orderedBits(double number)
{
    const quint64 bits = std::bit_cast<quint64>(number + 0.0); // -0 and 0 are one number
    return bits >> 63 ? ~bits : bits | (quint64(1) << 63);
}

// Sorts by key a byte at a time, lowest first. Each pass keeps the order of
// equal bytes, so equal keys stay in the order given; a byte all keys share
// is passed over, which leaves two passes for small whole numbers. Several
// times faster than comparing pairs.
void radixSort(std::vector<std::pair<quint64, int>> &keyed)
{
    std::vector<std::pair<quint64, int>> sorted(keyed.size());
    for (int shift = 0; shift < 64; shift += 8) {
        std::array<size_t, 256> place{};
        for (const auto &item : keyed)
            ++place[(item.first >> shift) & 0xff];
        if (std::find(place.cbegin(), place.cend(), keyed.size()) != place.cend())
            continue;
        size_t start = 0;
        for (size_t &count : place)
            start += std::exchange(count, start);
        for (const auto &item : keyed)
            sorted[place[(item.first >> shift) & 0xff]++] = item;
        keyed.swap(sorted);
    }
}

} // namespace

GridViewModel::SortKey GridViewModel::sortKey(int sourceRow) const
{
    return sortKey(m_view->column(m_sortColumn), m_fields.value(m_sortColumn, -1), sourceRow);
}

GridViewModel::SortKey GridViewModel::sortKey(const GridColumn *column, int field, int sourceRow) const
{
    SortKey key;
    if (column->kind() == GridColumnKind::CheckBox) {
        key.isNumber = true;
        key.number = field >= 0 ? m_source->index(sourceRow, field).data(Qt::EditRole).toBool()
                                : unboundChecked(column, sourceRow);
        return key;
    }
    if (field < 0)
        return key;
    const QVariant value = m_source->index(sourceRow, field).data(Qt::DisplayRole);
    // A number is read as the type it is: going through its text, or through
    // a conversion of its type, is most of what a sort of many rows costs.
    switch (value.typeId()) {
    case QMetaType::Int:
        key.number = value.toInt();
        break;
    case QMetaType::UInt:
        key.number = value.toUInt();
        break;
    case QMetaType::LongLong:
        key.number = double(value.toLongLong());
        break;
    case QMetaType::ULongLong:
        key.number = double(value.toULongLong());
        break;
    case QMetaType::Double:
        key.number = value.toDouble();
        break;
    case QMetaType::Float:
        key.number = value.toFloat();
        break;
    default:
        key.text = value.toString();
        key.number = key.text.toDouble(&key.isNumber);
        key.isNumber = key.isNumber && !std::isnan(key.number);
        return key;
    }
    // Not a number has no place among numbers: it is sorted as its text.
    key.isNumber = !std::isnan(key.number);
    if (!key.isNumber)
        key.text = value.toString();
    return key;
}

bool GridViewModel::sortsBefore(int a, const SortKey &keyA, int b, const SortKey &keyB) const
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const SortKey &x = ascending ? keyA : keyB;
    const SortKey &y = ascending ? keyB : keyA;
    if (keyLess(x.isNumber, x.number, x.text, y.isNumber, y.number, y.text))
        return true;
    if (keyLess(y.isNumber, y.number, y.text, x.isNumber, x.number, x.text))
        return false;
    return a < b; // equal rows keep the table's order
}

std::vector<int> GridViewModel::sortedOrder() const
{
    if (m_sortColumn < 0 || !m_source)
        return {};
    // Each row's key is read once, from the table's numbers of the column
    // when it offers them; numbers and text are sorted apart.
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const GridColumn *column = m_view->column(m_sortColumn);
    const int field = m_fields.value(m_sortColumn, -1);
    const int rows = m_source->rowCount();
    const QList<double> offered = field >= 0 && column->kind() != GridColumnKind::CheckBox
                                      ? columnNumbers(m_source, field)
                                      : QList<double>();
    const bool direct = offered.size() == rows;
    std::vector<std::pair<quint64, int>> numbers;
    std::vector<std::pair<QString, int>> texts;
    numbers.reserve(size_t(rows));
    for (int row = 0; row < rows; ++row) {
        SortKey key;
        if (direct && !std::isnan(offered[row])) {
            key.isNumber = true;
            key.number = offered[row];
        } else {
            key = sortKey(column, field, row);
        }
        if (key.isNumber)
            numbers.emplace_back(ascending ? orderedBits(key.number) : ~orderedBits(key.number), row);
        else
            texts.emplace_back(std::move(key.text), row);
    }
    radixSort(numbers); // rows in the table's order: equal numbers keep it
    std::sort(texts.begin(), texts.end(), [ascending](const auto &a, const auto &b) {
        const int compared = QString::localeAwareCompare(a.first, b.first);
        if (compared != 0)
            return ascending ? compared < 0 : compared > 0;
        return a.second < b.second; // equal rows keep the table's order
    });
    // Numbers come before text, and after it when descending.
    std::vector<int> order;
    order.reserve(size_t(rows));
    const auto addNumbers = [&] {
        for (const auto &number : numbers)
            order.push_back(number.second);
    };
    if (ascending)
        addNumbers();
    for (const auto &text : texts)
        order.push_back(text.second);
    if (!ascending)
        addNumbers();
    return order;
}

void GridViewModel::insertSorted(int first, int last)
{
    const int count = last - first + 1;
    for (int &row : m_order)
        if (row >= first)
            row += count;
    for (int row = first; row <= last; ++row) {
        const SortKey key = sortKey(row);
        const auto at = std::partition_point(m_order.begin(), m_order.end(),
                                             [&](int other) { return sortsBefore(other, sortKey(other), row, key); });
        const int place = int(at - m_order.begin());
        beginInsertRows({}, place, place);
        m_order.insert(m_order.begin() + place, row);
        endInsertRows();
    }
}

bool GridViewModel::unboundChecked(const GridColumn *column, int sourceRow) const
{
    const auto it = m_unboundChecks.constFind(column);
    return it != m_unboundChecks.cend() && size_t(sourceRow) < it->size() && (*it)[size_t(sourceRow)];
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
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &GridViewModel::sourceModelAboutToBeReset);
    connect(source, &QAbstractItemModel::modelReset, this, &GridViewModel::sourceModelReset);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &GridViewModel::sourceRowsAboutToBeInserted);
    connect(source, &QAbstractItemModel::rowsInserted, this, &GridViewModel::sourceRowsInserted);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &GridViewModel::sourceRowsAboutToBeRemoved);
    connect(source, &QAbstractItemModel::rowsRemoved, this, &GridViewModel::sourceRowsRemoved);
    connect(source, &QAbstractItemModel::dataChanged, this, &GridViewModel::sourceDataChanged);
    connect(source, &QAbstractItemModel::columnsInserted, this, &GridViewModel::sourceReshaped);
    connect(source, &QAbstractItemModel::columnsRemoved, this, &GridViewModel::sourceReshaped);
    connect(source, &QAbstractItemModel::columnsMoved, this, &GridViewModel::sourceReshaped);
    connect(source, &QAbstractItemModel::rowsMoved, this, &GridViewModel::sourceReshaped);
    connect(source, &QAbstractItemModel::layoutChanged, this, &GridViewModel::sourceReshaped);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &GridViewModel::sourceHeaderDataChanged);
    connect(source, &QObject::destroyed, this, &GridViewModel::sourceDestroyed);
}

void GridViewModel::sourceModelAboutToBeReset()
{
    beginResetModel();
}

void GridViewModel::sourceModelReset()
{
    m_unboundChecks.clear();
    mapFields();
    m_order = sortedOrder();
    endResetModel();
}

void GridViewModel::sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    if (!parent.isValid())
        sourceRowsAboutToChange(first, last, true);
}

void GridViewModel::sourceRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (std::vector<char> &checks : m_unboundChecks)
        if (size_t(first) <= checks.size())
            checks.insert(checks.begin() + first, size_t(last - first + 1), 0);
    sourceRowsChanged(first, last, true);
}

void GridViewModel::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (!parent.isValid())
        sourceRowsAboutToChange(first, last, false);
}

void GridViewModel::sourceRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    for (std::vector<char> &checks : m_unboundChecks)
        if (size_t(first) < checks.size())
            checks.erase(checks.begin() + first, checks.begin() + qMin(size_t(last) + 1, checks.size()));
    sourceRowsChanged(first, last, false);
}

// While sorted, rows that come take their places once they are there to
// be read; rows that go may leave from anywhere: that is a reset.
void GridViewModel::sourceRowsAboutToChange(int first, int last, bool inserting)
{
    const bool sorted = m_sortColumn >= 0;
    m_insertingSorted = sorted && inserting;
    m_resetting = sorted && !inserting;
    if (m_insertingSorted)
        return;
    if (m_resetting)
        beginResetModel();
    else if (inserting)
        beginInsertRows({}, first, last);
    else
        beginRemoveRows({}, first, last);
}

void GridViewModel::sourceRowsChanged(int first, int last, bool inserting)
{
    if (std::exchange(m_insertingSorted, false)) {
        insertSorted(first, last);
    } else if (std::exchange(m_resetting, false)) {
        m_order = sortedOrder();
        endResetModel();
    } else if (inserting) {
        endInsertRows();
    } else {
        endRemoveRows();
    }
}

void GridViewModel::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (topLeft.parent().isValid() || columnCount() == 0)
        return;
    // Sorted, the table's rows are spread over the view; the order stays
    // until the next sort, so that an edited row stays put.
    if (!m_order.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else
        Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
}

// Columns are bound by the horizontal header's names: only a change of
// what they bind to is a new shape. Proxies announce their headers again
// when rows first arrive, in the middle of the insertion, where a reset
// must not start.
void GridViewModel::sourceHeaderDataChanged(Qt::Orientation orientation)
{
    if (orientation != Qt::Horizontal)
        return;
    const QHash<int, int> bound = m_fields;
    mapFields();
    if (m_fields == bound)
        return;
    m_fields = bound; // the reset maps them again, inside it
    sourceReshaped();
}

// A new shape: a new table, reset in one go.
void GridViewModel::sourceReshaped()
{
    sourceModelAboutToBeReset();
    sourceModelReset();
}

void GridViewModel::sourceDestroyed()
{
    beginResetModel();
    m_source = nullptr;
    m_unboundChecks.clear();
    m_fields.clear();
    m_order.clear();
    endResetModel();
}

} // namespace pb
