#pragma once
// The day's journal in a PostgreSQL database: the journal of one seat for
// one trading day, beside the other seats' and days' in the same tables
// (PgSchema.h has them), over the seat's own connection (PgSession), with its
// team's events and reservations (PgTeam).
//
// A desk holds a session advisory lock on (day, seat) while it is open: a
// second desk of the seat is refused, and a desk that dies lets go with its
// connection. What must survive before the venue hears of it (an order, a
// cancel) commits with synchronous_commit on before the write returns; the
// venue's answers with it off, kept in memory until a later commit is on the
// disk, and written again if the server lost them. A dropped connection is
// made again at the next write or retry, the lock taken again first. A URL
// with a password is refused.

#include "desk/journal/JournalStore.h"
#include "desk/journal/pg/PgSession.h"
#include "desk/journal/pg/PgTeam.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>

namespace desk {

class PgJournalStore final : public JournalStore {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    // url: postgresql://user@host:port/database[?libpq options]; seat: who
    // writes.
    PgJournalStore(const QString &url, const QString &seat);
    ~PgJournalStore() override;
    Q_DISABLE_COPY_MOVE(PgJournalStore)

    // Why url cannot name a journal's database, or empty.
    static QString urlProblem(const QString &url);

    QString place() const override;
    QString name() const override;
    JournalFailure open(const QString &profile, const QString &tradingDay, QString *problem) override;
    QString meta(const QString &key) const override;
    qint64 lastSeq() const override;
    QList<JournalEvent> events(qint64 upTo, QString *problem) const override;
    QString write(const QList<JournalEvent> &events, bool mustKeep, bool background) override;
    QString check() override;
    std::function<bool()> flushTask() override;
    QString previousDay() const override;
    QList<JournalEvent> otherSeatsAfter(const QHash<QString, qint64> &seen, QString *error) const override;
    bool watchOtherSeats(QObject *context, std::function<void()> written) override;
    bool hasOtherSeats() const override;
    QString reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others) override;
    void release() override;

private:
    // Makes the seat's day when it is new, and reads its meta rows.
    JournalFailure openDay(const QString &profile, const QString &tradingDay, QString *problem);
    QString insertSql(const QList<JournalEvent> &events) const;
    QList<JournalEvent> eventsBetween(qint64 after, qint64 upTo, QString *error) const;
    // After the connection was made again: the seat taken back, and what the
    // database holds set against what the desk wrote. pending: the events
    // waiting to be written, seqs given. At most once a RetryPaceMs.
    QString reconnect(const QList<JournalEvent> &pending);
    QString reconnectNow(const QList<JournalEvent> &pending);

    // Mutable: a read that finds the connection lost notes it.
    mutable PgSession m_session;
    PgTeam m_team;
    QHash<QString, QString> m_meta;
    qint64 m_opened = 0;       // the last seq at open
    qint64 m_written = 0;      // the last seq the database holds, as far as is known
    qint64 m_acknowledged = 0; // the last seq a write was answered for: what the journal counts as written
    qint64 m_durable = 0;      // up to which seq a commit with synchronous_commit on has gone
    // (durable, written]: committed without waiting for the server's disk,
    // kept to write again if a restarted server lost them.
    QList<JournalEvent> m_unconfirmed;
    // Of those, what the server lost, to go first with the next write.
    QList<JournalEvent> m_resend;
    // The last write that failed: its commit may have gone all the same.
    QList<JournalEvent> m_lastFailed;
    // Connections are tried again at the retry's pace, not at every event:
    // a server that does not answer holds the caller up to connect_timeout.
    QElapsedTimer m_lastTry;
    QString m_lastTryError;
};

} // namespace desk
