/*
 * Keeps one Fund per asset unit given to the constructor and shows them as a flat Qt table; no
 * shown code adds or removes rows after that, so views learn of changes only through dataChanged.
 * Writers go through adjust, apply and setFloating. Each finds the row by a linear search on the
 * asset id and drops the change when the id is unknown. Available money and the risk ratio are not
 * stored but worked out from the stored figures on every read, so each write refreshes the row
 * from Balance to its last column.
 */
#include "desk/books/FundStore.h"

using namespace Qt::StringLiterals;

namespace desk {

Cents FundStore::Fund::available() const
{
    // A floating loss lowers what is available, and a floating gain is clipped to 0. For example,
    // balance 10000, margin 3000, frozen 500 and floating -200 give 6300, while floating +200
    // gives 6500.
    return balance - usedMargin - frozen + qMin<Cents>(floating, 0);
}

double FundStore::Fund::riskRatio() const
{
    const Cents worth = balance + floating;
    // When the unit is worth nothing or less, there is no ratio to divide. Any margin in use then
    // reads as 1 (100%), and no margin reads as 0. For example, margin 3000 against balance 10000
    // and floating -2000 gives 3000/8000 = 0.375.
    return worth > 0 ? double(usedMargin) / double(worth) : (usedMargin > 0 ? 1.0 : 0.0);
}

FundStore::FundStore(const QList<ReferenceData::AssetUnit> &units, Cents balance, QObject *parent)
    : QAbstractTableModel(parent)
{
    // A unit's own start balance, from a reference file, before the desk's.
    for (const ReferenceData::AssetUnit &unit : units)
        m_funds.append(Fund{unit.id, unit.productId, unit.startBalance >= 0 ? unit.startBalance : balance, 0});
}

const QList<FundStore::Fund> &FundStore::funds() const
{
    return m_funds;
}

const FundStore::Fund *FundStore::find(const QString &assetId) const
{
    // The first match wins, so with duplicate ids the later rows cannot be reached by id; rowOf
    // has the same rule.
    for (const Fund &fund : m_funds)
        if (fund.assetId == assetId)
            return &fund;
    return nullptr;
}

int FundStore::rowOf(const QString &assetId) const
{
    for (qsizetype row = 0; row < m_funds.size(); ++row)
        if (m_funds[row].assetId == assetId)
            return int(row);
    return -1;
}

void FundStore::adjust(const QString &assetId, Cents balanceChange, Cents frozenChange)
{
    // Margin, fees and realized profit are left at 0.
    apply(assetId, Change{balanceChange, frozenChange, 0, 0, 0});
}

void FundStore::apply(const QString &assetId, const Change &change)
{
    const int row = rowOf(assetId);
    if (row < 0)
        return;
    Fund &fund = m_funds[row];
    fund.balance += change.balance;
    fund.frozen += change.frozen;
    fund.usedMargin += change.usedMargin;
    fund.fees += change.fees;
    fund.realized += change.realized;
    // Available and RiskRatio derive from the figures just changed, so the span runs from Balance
    // to the last column.
    Q_EMIT dataChanged(index(row, Balance), index(row, ColumnCount - 1));
}

void FundStore::setFloating(const QString &assetId, Cents floating)
{
    const int row = rowOf(assetId);
    // An unchanged floating profit emits nothing, so repeated quotes with the same result cause no
    // repaint.
    if (row < 0 || m_funds[row].floating == floating)
        return;
    m_funds[row].floating = floating;
    Q_EMIT dataChanged(index(row, Balance), index(row, ColumnCount - 1));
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
        return double(fund.balance) / 100.0;
    case Frozen:
        return double(fund.frozen) / 100.0;
    case Available:
        return double(fund.available()) / 100.0;
    case UsedMargin:
        return double(fund.usedMargin) / 100.0;
    case Fees:
        return double(fund.fees) / 100.0;
    case RealizedProfit:
        return double(fund.realized) / 100.0;
    case FloatingProfit:
        return double(fund.floating) / 100.0;
    case RiskRatio:
        // A ratio of 0.375 shows as 37.5.
        return fund.riskRatio() * 100.0;
    case ColumnCount:
        break;
    }
    return {};
}

QVariant FundStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The raw field names, in the order of the Column enum, which they must keep.
    static const QString names[ColumnCount] = {
        u"AssetId"_s,    u"ProductId"_s, u"Balance"_s,        u"Frozen"_s,         u"Available"_s,
        u"UsedMargin"_s, u"Fees"_s,      u"RealizedProfit"_s, u"FloatingProfit"_s, u"RiskRatio"_s};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return names[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk
