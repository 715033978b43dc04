#pragma once
// The funds of each asset unit: balance, frozen and available (balance less
// frozen), one row per asset unit of the reference data.

#include "Codes.h"
#include "DeskExport.h"
#include "ReferenceData.h"

#include <QAbstractTableModel>

namespace desk {

class DESK_EXPORT FundStore final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { AssetId, ProductId, Balance, Frozen, Available, ColumnCount };

    struct Fund {
        QString assetId;
        QString productId;
        Cents balance = 0;
        Cents frozen = 0;
        Cents available() const;
    };

    FundStore(const QList<ReferenceData::AssetUnit> &units, Cents balance, QObject *parent = nullptr);

    const QList<Fund> &funds() const;
    // Null for an asset unit without funds.
    const Fund *find(const QString &assetId) const;
    // Adds to the balance and to the frozen part of an asset unit's funds.
    void adjust(const QString &assetId, Cents balanceChange, Cents frozenChange);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Balance, Frozen and Available in currency units.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Fund> m_funds;
};

} // namespace desk
