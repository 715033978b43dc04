#pragma once
// The day's journal in a PostgreSQL database, through Qt SQL's QPSQL driver:
// the journal of one seat for one trading day, beside the other seats' and
// days' in the same tables. A trading_day column rather than a schema a day:
// one set of tables and migrations for every day, a new day is rows (a desk
// needs no right to create tables once the database is set up), and
// yesterday's close is a query.
//
// table              column       type         holds
// -----------------  -----------  -----------  --------------------------------------------
// journal_migration  version      integer      each migration applied, in order, from 1;
//                    applied      timestamptz  the database's version is the highest
//                    what         text
// meta               trading_day  date         as the file's meta, a set per day and seat;
//                    seat         text         "seat" too, and "schema" answers the
//                    key, value   text         database's version
// event              trading_day  date         the day's events of the seat, as the file's
//                    seat         text         event table (Journal.h), seq from 1 per day
//                    seq ...      bigint/text  and seat
//                    written      timestamptz  the server's clock at the write (version 2):
//                                              one clock over seats whose machines differ
// asset_unit         trading_day  date         a row per asset unit and day that a seat's
//                    asset_id     text         order locks (version 3) while it reads the
//                    orders       bigint       other seats' events, checks and writes:
//                                              the orders reserved so far
//
// Risk as a team takes a row lock rather than serializable transactions: an
// order of a unit waits for the one before it (a millisecond or two), where
// serializable ones would fail and be tried again under load. Under the lock
// the seat reads every event committed before, so its books, and the funds
// and positions it checks against, are the team's as they stand; the order's
// events, their frozen funds with them, commit in the same transaction.
//
// A desk holds a session advisory lock on (day, seat) while it is open: a
// second desk of the seat is refused, and a desk that dies lets go with its
// connection. What must survive before the venue hears of it (an order, a
// cancel) commits with synchronous_commit on before the write returns; the
// venue's answers with it off, kept in memory until a later commit is on the
// disk, and written again if the server lost them. A dropped connection is
// made again at the next write or retry, the lock taken again first. Every
// write notifies the day's channel (pbdesk_journal_yyyyMMdd) with the seat,
// in its transaction: the day's other desks, listening there, read what
// was written. The
// password comes from PGPASSWORD or ~/.pgpass, as libpq reads them; a URL
// with a password is refused.

#include "desk/journal/JournalStore.h"

#include <QCoreApplication>

#include <memory>

namespace desk {

class PgJournalStore final : public JournalStore {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    // The layout's version: the number of migrations.
    static const int SchemaVersion;

    // url: postgresql://user@host:port/database[?libpq options]; seat: who
    // writes.
    PgJournalStore(const QString &url, const QString &seat);
    ~PgJournalStore() override;
    Q_DISABLE_COPY_MOVE(PgJournalStore)

    // Why url cannot name a journal's database, or empty.
    static QString urlProblem(const QString &url);

    QString name() const override;
    Journal::Failure open(const QString &profile, const QString &tradingDay, QString *problem) override;
    QString meta(const QString &key) const override;
    qint64 lastSeq() const override;
    QList<JournalEvent> events(qint64 upTo) const override;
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
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desk
