#pragma once
// The quote of every instrument of the reference data, one row each in
// reference order: the limits, five levels a side with their volumes, and the
// last price. A row is empty until the instrument's first quote.

#include "desk/model/DeskExport.h"
#include "desk/model/Quote.h"
#include "desk/model/ReferenceData.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <optional>

namespace desk {

class DESK_EXPORT QuoteStore final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Columns in ladder order: "InterCode", "LimitUp", "Sale5", "Sale5Volume",
    // ... "Sale1", "Sale1Volume", "Last", "Buy1", "Buy1Volume", ... "Buy5",
    // "Buy5Volume", "LimitDown".
    enum Column { InterCode = 0, LimitUp = 1, Last = 12, LimitDown = 23, ColumnCount = 24 };
    // The price column of a level (1 to 5); its volume is the next column.
    static int sellColumn(int level);
    static int buyColumn(int level);

    QuoteStore(const QList<ReferenceData::Instrument> &instruments, QObject *parent = nullptr);

    // Null until the instrument's first quote, and for an unknown one.
    const Quote *find(const QString &interCode) const;
    // A quote of an instrument outside the reference data is ignored.
    void apply(const Quote &quote);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // Prices in currency units, volumes as numbers; an empty level shows nothing.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList m_interCodes;
    QHash<QString, int> m_rowOf; // by instrument: a quote a millisecond finds its row at once
    QList<std::optional<Quote>> m_quotes;
};

} // namespace desk
