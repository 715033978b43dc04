#pragma once
// Positions per asset unit, instrument, investment type and long/short: the
// amount held, the part not held back by closing orders, the average opening
// price, the last price and the floating profit. A row appears with the first
// fill that opens it and stays, at 0, when it is closed.

#include "Codes.h"
#include "DeskExport.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace desk {

class DESK_EXPORT PositionStore final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        AssetId,
        InterCode,
        InvestType,
        LongShort,
        Amount,
        Available,
        AveragePrice,
        LastPrice,
        FloatingProfit,
        ColumnCount
    };

    struct Key {
        QString assetId;
        QString interCode;
        QString investType;
        PositionSide side = PositionSide::Long;
        bool operator==(const Key &other) const = default;
    };
    struct Position {
        Key key;
        qint64 amount = 0;
        qint64 available = 0;
        double averagePrice = 0; // in cents, over the amount held
        Cents last = 0;          // 0 until a quote came
        // In cents: what closing at the last price would gain, no contract multiplier.
        double floatingProfit() const;
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<Position> &positions() const;
    // Null when none was opened.
    const Position *find(const Key &key) const;
    // A fill that opens: adds to amount and available and to the average; a
    // negative amount takes an opening fill back out of them.
    void open(const Key &key, qint64 amount, Cents price);
    // A position carried over from the day before, all of it available.
    void carry(const Key &key, qint64 amount, double averagePrice);
    // A fill that closes: takes from the amount; the closing order held the
    // available part back already.
    void close(const Key &key, qint64 amount);
    // Holds back (positive) or gives back (negative) part of what is available.
    void holdBack(const Key &key, qint64 amount);
    // The last price of an instrument, for its positions and those opened later.
    void setLast(const QString &interCode, Cents last);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Prices and profit in currency units; LongShort as its code (Codes.h).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int rowOf(const Key &key) const;
    void rowChanged(int row);

    QList<Position> m_positions;
    QHash<QString, Cents> m_last;
};

} // namespace desk
