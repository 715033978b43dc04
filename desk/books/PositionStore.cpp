/*
 * Keeps one table row per position key, found by a linear scan, and fills it from two sides.
 * restate copies a ledger's holding into the row, making the row on first use, and moves the
 * available amount by the change in the amount. holdBack takes from, or gives back to, the
 * available amount for closing orders. setLast keeps the last price per instrument, also for rows
 * made later, and the floating profit is worked out from it at each read.
 */
#include "desk/books/PositionStore.h"

using namespace Qt::StringLiterals;

namespace desk {

double PositionStore::Position::floatingProfit() const
{
    // No lots, or no quote yet (a last price of 0), gives no floating profit rather than one
    // against a price of 0.
    if (amount == 0 || last == 0)
        return 0;
    const double perUnit = double(last) - averagePrice;
    // A short gains when the price falls, so the per-unit difference is negated. For a long with
    // average 1000 cents, last 1050, amount 2 and multiplier 10 this gives 50 × 2 × 10 = 1000
    // cents.
    return (key.side == PositionSide::Long ? perUnit : -perUnit) * double(amount) * double(multiplier);
}

qint64 PositionStore::Position::availableFor(OpenClose openClose) const
{
    switch (openClose) {
    case OpenClose::CloseToday:
        // Bounded both by what is available overall and by today's lots not already held by
        // today-closes: available 8, today 5 and heldToday 2 give min(8, 3) = 3.
        return qMin(available, today - heldToday);
    case OpenClose::CloseYesterday:
        return qMin(available, yesterday - heldYesterday);
    default:
        return available;
    }
}

const QList<PositionStore::Position> &PositionStore::positions() const
{
    return m_positions;
}

int PositionStore::rowOf(const Key &key) const
{
    // Keys compare on all four fields, so the long and the short of one instrument are two rows.
    for (qsizetype row = 0; row < m_positions.size(); ++row)
        if (m_positions[row].key == key)
            return int(row);
    return -1;
}

const PositionStore::Position *PositionStore::find(const Key &key) const
{
    const int row = rowOf(key);
    return row < 0 ? nullptr : &m_positions[row];
}

void PositionStore::rowChanged(int row)
{
    // Only from Amount on, since the key columns of a row never change after it is made.
    Q_EMIT dataChanged(index(row, Amount), index(row, ColumnCount - 1));
}

int PositionStore::rowFor(const Key &key, qint64 multiplier)
{
    int row = rowOf(key);
    // A new row goes at the end with the last price known so far for its instrument (0 if none);
    // an existing row keeps the multiplier it was made with.
    if (row < 0) {
        row = int(m_positions.size());
        beginInsertRows({}, row, row);
        Position position;
        position.key = key;
        position.last = m_last.value(key.interCode);
        position.multiplier = multiplier;
        m_positions.append(position);
        endInsertRows();
    }
    return row;
}

void PositionStore::restate(const Key &key, const Holding &holding, qint64 multiplier)
{
    const int row = rowFor(key, multiplier);
    Position &position = m_positions[row];
    // Amount 10 with 3 held back (available 7), restated to 6, gives available 7 + (6 − 10) = 3,
    // so what closing orders hold stays held.
    position.available += holding.amount() - position.amount;
    position.amount = holding.amount();
    position.today = holding.today;
    position.yesterday = holding.yesterday;
    position.averagePrice = holding.average;
    position.margin = holding.margin;
    position.realized = holding.realized;
    rowChanged(row);
}

void PositionStore::holdBack(const Key &key, qint64 amount, OpenClose openClose)
{
    const int row = rowOf(key);
    if (row < 0)
        return;
    Position &position = m_positions[row];
    position.available -= amount;
    // A plain close is held against the whole amount only; only the kinds that name a part are
    // also counted against today's or yesterday's lots.
    if (openClose == OpenClose::CloseToday)
        position.heldToday += amount;
    else if (openClose == OpenClose::CloseYesterday)
        position.heldYesterday += amount;
    rowChanged(row);
}

void PositionStore::setLast(const QString &interCode, Cents last)
{
    // Kept even when no row has the instrument yet, so rowFor starts a later row at this price.
    m_last.insert(interCode, last);
    for (qsizetype row = 0; row < m_positions.size(); ++row) {
        Position &position = m_positions[row];
        if (position.key.interCode != interCode || position.last == last)
            continue;
        position.last = last;
        // LastPrice and FloatingProfit are adjacent columns and the only two a new price changes.
        Q_EMIT dataChanged(index(int(row), LastPrice), index(int(row), FloatingProfit));
    }
}

int PositionStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_positions.size());
}

int PositionStore::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PositionStore::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Position &position = m_positions.at(index.row());
    switch (Column(index.column())) {
    case AssetId:
        return position.key.assetId;
    case InterCode:
        return position.key.interCode;
    case InvestType:
        return position.key.investType;
    case LongShort:
        return codeText(position.key.side);
    case Amount:
        return position.amount;
    case Available:
        return position.available;
    case AveragePrice:
        return position.averagePrice / 100.0;
    case LastPrice:
        return position.last ? QVariant(double(position.last) / 100.0) : QVariant();
    case FloatingProfit:
        return position.floatingProfit() / 100.0;
    case TodayAmount:
        return position.today;
    case YesterdayAmount:
        return position.yesterday;
    case Margin:
        return double(position.margin) / 100.0;
    case RealizedProfit:
        return double(position.realized) / 100.0;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant PositionStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Listed in Column order, since a section indexes this array directly.
    static const QString names[ColumnCount] = {u"AssetId"_s,      u"InterCode"_s, u"InvestType"_s,
                                               u"LongShort"_s,    u"Amount"_s,    u"Available"_s,
                                               u"AveragePrice"_s, u"LastPrice"_s, u"FloatingProfit"_s,
                                               u"TodayAmount"_s,  u"YesterdayAmount"_s, u"Margin"_s,
                                               u"RealizedProfit"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return names[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk
