/*
 * Holds one Fund per asset unit, in the order the units were given, and shows them as a read-only
 * table model. Amounts are stored in cents and shown in currency units. adjust is the only way the
 * amounts change, and it signals the changed cells so views redraw. Available is worked out from
 * balance and frozen at each read rather than stored.
 */
#include "FundStore.h"

using namespace Qt::StringLiterals;

namespace desk {

Cents FundStore::Fund::available() const
{
    // Example: balance 100000 and frozen 25000 give 75000; nothing keeps the result from going
    // below zero.
    return balance - frozen;
}

FundStore::FundStore(const QList<ReferenceData::AssetUnit> &units, Cents balance, QObject *parent)
    : QAbstractTableModel(parent)
{
    // Every unit starts with the same balance and nothing frozen; a unit listed twice gets two
    // rows, and find and adjust only ever reach the first.
    for (const ReferenceData::AssetUnit &unit : units)
        m_funds.append(Fund{unit.id, unit.productId, balance, 0});
}

const QList<FundStore::Fund> &FundStore::funds() const
{
    return m_funds;
}

const FundStore::Fund *FundStore::find(const QString &assetId) const
{
    // Linear search by asset id; the first matching row wins.
    for (const Fund &fund : m_funds)
        if (fund.assetId == assetId)
            return &fund;
    return nullptr;
}

void FundStore::adjust(const QString &assetId, Cents balanceChange, Cents frozenChange)
{
    for (qsizetype row = 0; row < m_funds.size(); ++row) {
        Fund &fund = m_funds[row];
        // An unknown asset id changes nothing and emits nothing.
        if (fund.assetId != assetId)
            continue;
        fund.balance += balanceChange;
        fund.frozen += frozenChange;
        // Frozen lies between Balance and Available in Column, so this one range covers all three
        // cells that change.
        Q_EMIT dataChanged(index(int(row), Balance), index(int(row), Available));
        return;
    }
}

int FundStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_funds.size());
}

int FundStore::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FundStore::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and any with a parent, since the model is a flat table.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Fund &fund = m_funds.at(index.row());
    switch (Column(index.column())) {
    case AssetId:
        return fund.assetId;
    case ProductId:
        return fund.productId;
    case Balance:
        // Cents to currency units: 12345 shows as 123.45.
        return double(fund.balance) / 100.0;
    case Frozen:
        return double(fund.frozen) / 100.0;
    case Available:
        return double(fund.available()) / 100.0;
    // ColumnCount is not a real column; listing it keeps the switch over every enumerator.
    case ColumnCount:
        break;
    }
    return {};
}

QVariant FundStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Names in the order of Column, so section indexes them directly.
    static const QString names[ColumnCount] = {u"AssetId"_s, u"ProductId"_s, u"Balance"_s, u"Frozen"_s, u"Available"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return names[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk
