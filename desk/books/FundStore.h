#pragma once
// The funds of each asset unit, one row per asset unit of the reference data:
// the balance, what open orders freeze, the margin positions use, the day's
// fees and realized profit, the floating profit, what is available and the
// risk ratio (Money.h says how each is counted).

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

#include <QAbstractTableModel>

namespace desk {

class DESK_EXPORT FundStore final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        AssetId,
        ProductId,
        Balance,
        Frozen,
        Available,
        UsedMargin,
        Fees,
        RealizedProfit,
        FloatingProfit,
        RiskRatio,
        ColumnCount
    };
    struct Fund {
        QString assetId;
        QString productId;
        Cents balance = 0; // the start, moved by cash paid and received, realized profit and fees
        Cents frozen = 0;  // held for open orders: margin and fees, a stock buy's value
        Cents usedMargin = 0;
        Cents fees = 0;     // paid today
        Cents realized = 0; // gained by today's closes
        Cents floating = 0; // what the positions would gain closed at the last price
        // What new orders may use: a floating loss counts, a floating gain does not.
        Cents available() const;
        // The margin used against what the unit is worth now, 0 to 1 and beyond.
        double riskRatio() const;
    };
    // A change to a unit's funds, each figure added.
    struct Change {
        Cents balance = 0;
        Cents frozen = 0;
        Cents usedMargin = 0;
        Cents fees = 0;
        Cents realized = 0;

        Change &operator+=(const Change &other)
        {
            balance += other.balance;
            frozen += other.frozen;
            usedMargin += other.usedMargin;
            fees += other.fees;
            realized += other.realized;
            return *this;
        }
        friend Change operator-(const Change &a, const Change &b)
        {
            return {a.balance - b.balance, a.frozen - b.frozen, a.usedMargin - b.usedMargin, a.fees - b.fees,
                    a.realized - b.realized};
        }
    };

    FundStore(const QList<ReferenceData::AssetUnit> &units, Cents balance, QObject *parent = nullptr);

    const QList<Fund> &funds() const;
    // Null for an asset unit without funds.
    const Fund *find(const QString &assetId) const;
    // Adds to the balance and to the frozen part of an asset unit's funds.
    void adjust(const QString &assetId, Cents balanceChange, Cents frozenChange);
    void apply(const QString &assetId, const Change &change);
    void setFloating(const QString &assetId, Cents floating);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Money in currency units, the risk ratio in percent.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int rowOf(const QString &assetId) const;
    QList<Fund> m_funds;
};

} // namespace desk
