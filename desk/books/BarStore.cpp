/*
 * Keeps one MinuteBars model per instrument, made on first use and parented to the store; each
 * quote updates that instrument's limits and bars.
 */
#include "desk/books/BarStore.h"

#include <QStringList>

namespace desk {

BarStore::BarStore(QObject *parent)
    : QObject(parent)
{
}

void BarStore::onQuoted(const Quote &quote, qint64 msecs)
{
    if (quote.interCode.isEmpty())
        return;
    MinuteBars *instrument = bars(quote.interCode);
    instrument->setLimits(quote.limitUp, quote.limitDown);
    instrument->add(msecs, quote.last, quote.volume);
}

MinuteBars *BarStore::bars(const QString &interCode)
{
    // A reference into the hash slot: an unknown code inserts a null entry, filled right below.
    MinuteBars *&instrument = m_bars[interCode];
    if (!instrument) {
        instrument = new MinuteBars(interCode, this);
        instrument->setObjectName(interCode);
        Q_EMIT barsMade(interCode);
    }
    return instrument;
}

QStringList BarStore::instruments() const
{
    return m_bars.keys();
}

} // namespace desk
