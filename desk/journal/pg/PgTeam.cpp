#include "desk/journal/pg/PgTeam.h"

#include "desk/journal/JournalStore.h"
#include "desk/journal/pg/PgSession.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

PgTeam::PgTeam(PgSession &session)
    : m_session(session)
{
}

QString PgTeam::channel() const
{
    return u"pbdesk_journal_"_s + m_session.dayKey();
}

QString PgTeam::othersSql(const QHash<QString, qint64> &seen) const
{
    // Asked every second by every desk of the day: the seats from their meta
    // rows, then each one's new events along the key, never the whole day.
    QString after = u"0"_s;
    if (!seen.isEmpty()) {
        QStringList cases;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            cases << u"WHEN %1 THEN %2"_s.arg(m_session.literal(it.key())).arg(it.value());
        after = u"CASE m.seat %1 ELSE 0 END"_s.arg(cases.join(u' '));
    }
    return u"SELECT %1, e.seat FROM meta m JOIN event e ON e.trading_day = m.trading_day AND e.seat = m.seat "
           "AND e.seq > %4 WHERE m.trading_day = DATE '%2' AND m.key = 'seat' AND m.seat <> %3 "
           "ORDER BY e.seat, e.seq"_s.arg(journalColumnList(), m_session.day().toString(Qt::ISODate),
                                          m_session.literal(m_session.seat()), after);
}

QList<JournalEvent> PgTeam::eventsAfter(const QHash<QString, qint64> &seen, QString *error) const
{
    if (!m_session.isConnected()) {
        *error = tr("the connection to the server is lost");
        return {};
    }
    QSqlQuery query(m_session.db());
    if (!query.exec(othersSql(seen))) {
        *error = query.lastError().databaseText().simplified();
        m_session.noteIfLost();
        return {};
    }
    return readJournalEvents(query);
}

bool PgTeam::watch(QObject *context, std::function<void()> written)
{
    QSqlDriver *driver = m_session.db().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications) || m_watching)
        return false;
    m_watching = true;
    // The driver outlives its sessions: one connection, whatever reconnects.
    QObject::connect(driver, &QSqlDriver::notification, context,
                     [this, written = std::move(written)](const QString &name, QSqlDriver::NotificationSource source,
                                                          const QVariant &) {
                         if (name == channel() && source != QSqlDriver::SelfSource)
                             written();
                     });
    m_session.listen(channel());
    return true;
}

QString PgTeam::reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others,
                        const std::function<QString()> &reconnect)
{
    release();
    // The upsert takes the row's lock, made or not, until the commit. A seat
    // whose process hangs holding it holds the others up no longer than
    // ReserveWaitMs: their orders are then not sent, saying why.
    const QString lock = u"BEGIN; SET LOCAL lock_timeout = %3; INSERT INTO asset_unit (trading_day, asset_id, orders) "
                         u"VALUES (DATE '%1', %2, 1) "
                         "ON CONFLICT (trading_day, asset_id) DO UPDATE SET orders = asset_unit.orders + 1"_s
                             .arg(m_session.day().toString(Qt::ISODate), m_session.literal(key))
                             .arg(ReserveWaitMs);
    QString error;
    // A connection found lost here is made again once: the first order
    // after a server's restart goes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_session.isConnected())
            if (error = reconnect(); !error.isEmpty())
                return error;
        // The other seats' events come in the same round trip, read under the lock.
        QSqlQuery query(m_session.db());
        if (query.exec(lock + u"; "_s + othersSql(seen))) {
            while (!query.isSelect() && query.nextResult()) {
            }
            *others = readJournalEvents(query);
        }
        error = m_session.failure(query);
        if (error.isEmpty()) {
            m_reserved = true;
            return {};
        }
        if (m_session.isConnected()) {
            m_session.exec(u"ROLLBACK"_s);
            break;
        }
    }
    return error;
}

bool PgTeam::takeReservation()
{
    return std::exchange(m_reserved, false);
}

void PgTeam::release()
{
    if (std::exchange(m_reserved, false) && m_session.isConnected())
        m_session.exec(u"ROLLBACK"_s);
}

} // namespace desk
