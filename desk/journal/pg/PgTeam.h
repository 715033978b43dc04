#pragma once
// A seat's team in a journal's database: the other seats' events of the day,
// the notices of their writes, and the reservation of an asset unit. Every
// write of the day notifies its channel (pbdesk_journal_yyyyMMdd) with the
// seat, in its transaction: the day's other desks, listening there, read
// what was written.
//
// Risk as a team takes a row lock rather than serializable transactions: an
// order of a unit waits for the one before it (a millisecond or two), where
// serializable ones would fail and be tried again under load. Under the lock
// the seat reads every event committed before, so its books, and the funds
// and positions it checks against, are the team's as they stand; the order's
// events, their frozen funds with them, commit in the same transaction.

#include "desk/model/JournalEvent.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace desk {

class PgSession;

class PgTeam final {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    // The longest an order waits for another seat's order of the same asset unit.
    static constexpr int ReserveWaitMs = 2000;

    // The team of session's seat and day; session outlives it.
    explicit PgTeam(PgSession &session);
    Q_DISABLE_COPY_MOVE(PgTeam)

    // Where the day's writes are notified: one channel for every seat.
    QString channel() const;

    // The other seats' events of the day after seen, as
    // JournalStore::otherSeatsAfter.
    QList<JournalEvent> eventsAfter(const QHash<QString, qint64> &seen, QString *error) const;
    // Calls written on context's thread whenever another seat wrote, across
    // lost connections; false when the driver cannot tell.
    bool watch(QObject *context, std::function<void()> written);

    // As JournalStore::reserve; a connection found lost is made again once
    // by reconnect (the error, or empty).
    QString reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others,
                    const std::function<QString()> &reconnect);
    // Whether a reservation is open, and takes it: the caller's write commits it.
    bool takeReservation();
    // Gives up a reservation that wrote nothing.
    void release();

private:
    // The other seats' events of the day after seen, seat by seat in seq
    // order, with their seat.
    QString othersSql(const QHash<QString, qint64> &seen) const;

    PgSession &m_session;
    bool m_watching = false;
    // In a reservation's transaction, which the next write commits.
    bool m_reserved = false;
};

} // namespace desk
