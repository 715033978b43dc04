#pragma once
// The one-minute bars of every instrument quoted, each its own table model
// (MinuteBars), made at its first quote or when first asked for.

#include "desk/books/MinuteBars.h"
#include "desk/model/DeskExport.h"
#include "desk/model/Quote.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace desk {

class DESK_EXPORT BarStore final : public QObject {
    Q_OBJECT
public:
    explicit BarStore(QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(BarStore)

    // A quote taken at msecs since the epoch: its instrument's limits, last
    // price and day's volume go to that instrument's bars.
    void onQuoted(const desk::Quote &quote, qint64 msecs);
    // The instrument's bars, a child of the store, made empty on first use.
    MinuteBars *bars(const QString &interCode);
    // The instruments that have bars, in no particular order.
    QStringList instruments() const;

Q_SIGNALS:
    // An instrument's bars were made (by its first quote or a first ask).
    void barsMade(const QString &interCode);

private:
    QHash<QString, MinuteBars *> m_bars;
};

} // namespace desk
