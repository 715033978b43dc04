#pragma once
// Positions per asset unit, instrument, investment type and long/short: the
// amount held, split into what was opened today and on earlier days, the part
// not held back by closing orders, the average opening price, the margin it
// uses, the profit its closes realized, the last price and the floating
// profit. A row appears with the first fill that opens it (or with
// yesterday's carried over) and stays, at 0, when it is closed.

#include "desk/books/PositionLedger.h"
#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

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
        TodayAmount,
        YesterdayAmount,
        Margin,
        RealizedProfit,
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
        qint64 amount = 0; // today + yesterday
        qint64 available = 0;
        qint64 today = 0;
        qint64 yesterday = 0;
        // Held back by open closing orders: those that name the part, and the others.
        qint64 heldToday = 0;
        qint64 heldYesterday = 0;
        double averagePrice = 0; // in cents, over the amount held
        Cents last = 0;          // 0 until a quote came
        Cents margin = 0;        // the margin the position uses
        Cents realized = 0;      // what its closes gained today
        qint64 multiplier = 1;
        // In cents: what closing at the last price would gain.
        double floatingProfit() const;
        // What a close of that kind may still take.
        qint64 availableFor(OpenClose openClose) const;
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<Position> &positions() const;
    // Null when none was opened.
    const Position *find(const Key &key) const;
    // The position as its fills and carried lots make it (PositionLedger):
    // what was held before and is no longer is no longer available either.
    void restate(const Key &key, const Holding &holding, qint64 multiplier);
    // Holds back (positive) or gives back (negative) part of what is
    // available, for a closing order of that kind.
    void holdBack(const Key &key, qint64 amount, OpenClose openClose = OpenClose::Close);
    // The last price of an instrument, for its positions and those opened later.
    void setLast(const QString &interCode, Cents last);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Prices and money in currency units; LongShort as its code (Codes.h).
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int rowOf(const Key &key) const;
    int rowFor(const Key &key, qint64 multiplier);
    void rowChanged(int row);

    QList<Position> m_positions;
    QHash<QString, Cents> m_last;
};

} // namespace desk
