/*
 * Helpers both stores share for the event table: the column list for SQL, an event's values in
 * that same column order, the reading of a query's rows back into events, and the client order id
 * prefix. Reading and writing agree only through the order of kJournalColumns, so the fixed
 * indexes 0 to 8 below must follow it.
 */
#include "desk/journal/JournalStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

QString journalColumnList()
{
    QStringList names;
    for (const JournalColumn &column : kJournalColumns)
        names << QLatin1StringView(column.name);
    return names.join(u", "_s);
}

QList<JournalEvent> readJournalEvents(QSqlQuery &query, QString *problem)
{
    QList<JournalEvent> out;
    bool withSeat = false;
    bool first = true;
    while (query.next()) {
        // The first row tells whether the query selected one column more than the event columns;
        // that extra column is read as the seat for every row.
        if (std::exchange(first, false))
            withSeat = query.record().count() > JournalColumnCount;
        JournalEvent event;
        // The kind is checked before anything else is read. Only the first unknown row is told,
        // since a problem already set is kept.
        if (!JournalEvent::kindFromCode(query.value(2).toString(), &event.kind)) {
            // Passed over, the day would be read short: a later desk's kind, or damage.
            if (problem && problem->isEmpty())
                *problem = u"event %1 is of a kind this desk does not know (\"%2\")"_s.arg(query.value(0).toLongLong())
                               .arg(query.value(2).toString().left(40));
            continue;
        }
        event.seq = query.value(0).toLongLong();
        event.at = query.value(1).toLongLong();
        event.serial = query.value(3).toLongLong();
        event.amount = query.value(4).toLongLong();
        event.price = query.value(5).toLongLong();
        event.ref = query.value(6).toString();
        event.detail = query.value(7).toString();
        event.venueSeq = query.value(8).toLongLong();
        if (withSeat)
            event.seat = query.value(JournalColumnCount).toString();
        out.append(std::move(event));
    }
    if (problem && problem->isEmpty() && query.lastError().isValid())
        *problem = query.lastError().text().simplified();
    return out;
}

QList<QVariant> journalEventValues(const JournalEvent &e)
{
    return {QVariant(e.seq),
            QVariant(e.at),
            QVariant(JournalEvent::kindCode(e.kind)),
            QVariant(e.serial),
            QVariant(e.amount),
            QVariant(e.price),
            QVariant(e.ref.isNull() ? u""_s : e.ref),
            QVariant(e.detail.isNull() ? u""_s : e.detail),
            QVariant(e.venueSeq)};
}

QString journalIdPrefix(qint64 msecs)
{
    // Ids of journals made in different milliseconds start with different prefixes, since base 36
    // keeps every digit of the moment.
    return QString::number(msecs, 36).toUpper();
}

} // namespace desk
