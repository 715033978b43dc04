#include "desk/journal/pg/PgJournalStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

struct Migration {
    int version;
    const char *what;
    const char *sql; // statements separated by ';'
};
// Applied in order, each once, in one transaction with the row that records
// it. A released migration never changes: the next one alters what it made.
// clang-format off
constexpr Migration kMigrations[] = {
    {1, "the day's journals of every seat: meta and event keyed by trading day and seat",
     "CREATE TABLE meta (trading_day date NOT NULL, seat text NOT NULL, key text NOT NULL, value text NOT NULL, "
     "PRIMARY KEY (trading_day, seat, key)); "
     "CREATE TABLE event (trading_day date NOT NULL, seat text NOT NULL, seq bigint NOT NULL, at bigint NOT NULL, "
     "kind text NOT NULL, serial bigint NOT NULL, amount bigint NOT NULL, price bigint NOT NULL, ref text NOT NULL, "
     "detail text NOT NULL, venue_seq bigint NOT NULL, PRIMARY KEY (trading_day, seat, seq))"},
    {2, "the server's clock at each write: one clock over seats whose machines' clocks differ",
     "ALTER TABLE event ADD COLUMN written timestamptz NOT NULL DEFAULT now()"},
    {3, "a row per asset unit and day that each seat's order locks: the team's funds and limits reserved one order at a time",
     "CREATE TABLE asset_unit (trading_day date NOT NULL, asset_id text NOT NULL, orders bigint NOT NULL, "
     "PRIMARY KEY (trading_day, asset_id))"},
};
// clang-format on

// The advisory lock that migrations wait for, in the two-int form; a seat's
// day is (yyyyMMdd, hashtext(seat)), which no date can make this.
constexpr int MigrationLock = 0x70626a6c; // "pbjl"
// Answers committed without waiting for the disk before one that waits is
// forced: what is kept in memory to write again stays small.
constexpr int MaxUnconfirmed = 1000;
// How long opening waits for a seat whose last desk has just died: its
// server-side session ends as soon as the server reads the closed connection.
constexpr int SeatWaitMs = 1000;
// How often a lost connection is tried again, at most: the journal's retry
// comes every second.
constexpr int RetryPaceMs = 900;
// The longest an order waits for another seat's order of the same asset unit.
constexpr int ReserveWaitMs = 2000;

bool isPassword(const QUrl &url)
{
    return !url.password().isEmpty() || QUrlQuery(url).hasQueryItem(u"password"_s);
}

// "key=value" for libpq's connection string, quoted as it asks.
QString connectOption(const QString &key, const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u"%1='%2'"_s.arg(key, quoted);
}

bool sameEvent(const JournalEvent &a, const JournalEvent &b)
{
    return a.seq == b.seq && a.at == b.at && a.kind == b.kind && a.serial == b.serial && a.amount == b.amount
           && a.price == b.price && a.ref == b.ref && a.detail == b.detail && a.venueSeq == b.venueSeq;
}

} // namespace

const int PgJournalStore::SchemaVersion = kMigrations[std::size(kMigrations) - 1].version;

struct PgJournalStore::Private {
    QString connection = u"journal-pg-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString url;
    QString seat;
    QDate day;
    QHash<QString, QString> meta;
    bool connected = false;
    int synchronous = -1;    // synchronous_commit as the session has it: 1 on, 0 off, -1 not known
    qint64 opened = 0;       // the last seq at open
    qint64 written = 0;      // the last seq the database holds, as far as is known
    qint64 acknowledged = 0; // the last seq a write was answered for: what the journal counts as written
    qint64 durable = 0;      // up to which seq a commit with synchronous_commit on has gone
    // (durable, written]: committed without waiting for the server's disk,
    // kept to write again if a restarted server lost them.
    QList<JournalEvent> unconfirmed;
    // Of those, what the server lost, to go first with the next write.
    QList<JournalEvent> resend;
    // The last write that failed: its commit may have gone all the same.
    QList<JournalEvent> lastFailed;
    // How the journal's session calls itself on the server: "pbdesk PID HOST
    // TOKEN", the token this journal's own.
    QString applicationName;
    // Connections are tried again at the retry's pace, not at every event:
    // a server that does not answer holds the caller up to connect_timeout.
    QElapsedTimer lastTry;
    QString lastTryError;
    // Listening for the other seats' writes on the day's channel.
    bool watchingOthers = false;
    // In a reservation's transaction, which the next write commits.
    bool reserved = false;

    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    QString literal(const QVariant &value) const
    {
        QSqlField field(QString(), value.metaType());
        field.setValue(value);
        return db().driver()->formatValue(field);
    }
    QString dayKey() const { return day.toString(u"yyyyMMdd"_s); }
    // The rows of this seat's day.
    QString own() const
    {
        return u"trading_day = DATE '%1' AND seat = %2"_s.arg(day.toString(Qt::ISODate), literal(seat));
    }
    QString name() const { return tr("%1 (trading day %2, seat %3)").arg(url, dayKey(), seat); }
    // Where the day's writes are notified: one channel for every seat.
    QString channel() const { return u"pbdesk_journal_"_s + dayKey(); }
    // Listens on the day's channel on the session as it is now; a new
    // session listens afresh.
    void listen()
    {
        QSqlDriver *driver = db().driver();
        if (!watchingOthers || !connected || !driver)
            return;
        // The driver keeps a lost session's subscription, and its socket's
        // watch: both are made again for this one.
        if (driver->subscribedToNotifications().contains(channel()))
            driver->unsubscribeFromNotification(channel());
        driver->subscribeToNotification(channel());
    }

    // Runs statements separated by ';'; with rows, the rows of the last
    // statement that returns any, columns wide. The error, in one line, or empty.
    QString exec(const QString &sql, QList<QVariantList> *rows = nullptr, int columns = 0)
    {
        QSqlDatabase database = db();
        if (!database.isOpen()) {
            connected = false;
            return tr("the connection to the server is lost");
        }
        QSqlQuery query(database);
        if (query.exec(sql)) {
            do {
                if (rows && query.isSelect()) {
                    rows->clear();
                    while (query.next()) {
                        QVariantList row;
                        for (int i = 0; i < columns; ++i)
                            row << query.value(i);
                        rows->append(row);
                    }
                }
            } while (query.nextResult());
        }
        return failure(query);
    }
    // Why query failed, in one line, or empty; a failure's effect on the
    // session noted.
    QString failure(const QSqlQuery &query)
    {
        if (!query.lastError().isValid())
            return {};
        // A failed statement takes the session's settings back with its transaction.
        synchronous = -1;
        if (!db().isOpen())
            connected = false;
        const QString text = query.lastError().databaseText().simplified();
        return text.isEmpty() ? query.lastError().text().simplified() : text;
    }
    // The first value of the first row of a query, or an invalid one with *error.
    QVariant value(const QString &sql, QString *error)
    {
        QList<QVariantList> rows;
        *error = exec(sql, &rows, 1);
        if (error->isEmpty() && rows.isEmpty())
            *error = tr("no answer to %1").arg(sql);
        return error->isEmpty() ? rows.constFirst().constFirst() : QVariant();
    }

    // Opens the connection and sets up the session; the error, or empty.
    QString connectSession()
    {
        QSqlDatabase database = db();
        database.close();
        connected = false;
        synchronous = -1;
        if (!database.open())
            return tr("cannot connect to %1: %2").arg(url, database.lastError().databaseText().simplified());
        // A desk that vanishes without closing lets go of its seat once the
        // server finds the connection dead: in half a minute, not the
        // system's two hours.
        if (QString error = exec(u"SET tcp_keepalives_idle = 10; SET tcp_keepalives_interval = 5; "
                                 "SET tcp_keepalives_count = 3"_s);
            !error.isEmpty())
            return tr("cannot set up the session with %1: %2").arg(url, error);
        connected = true;
        listen();
        return {};
    }

    // The other seats' events of the day after seen, seat by seat in seq
    // order, with their seat. Asked every second by every desk of the day:
    // the seats from their meta rows, then each one's new events along the
    // key, never the whole day.
    QString othersSql(const QHash<QString, qint64> &seen) const
    {
        QString after = u"0"_s;
        if (!seen.isEmpty()) {
            QStringList cases;
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                cases << u"WHEN %1 THEN %2"_s.arg(literal(it.key())).arg(it.value());
            after = u"CASE m.seat %1 ELSE 0 END"_s.arg(cases.join(u' '));
        }
        return u"SELECT %1, e.seat FROM meta m JOIN event e ON e.trading_day = m.trading_day AND e.seat = m.seat "
               "AND e.seq > %4 WHERE m.trading_day = DATE '%2' AND m.key = 'seat' AND m.seat <> %3 "
               "ORDER BY e.seat, e.seq"_s.arg(journalColumnList(), day.toString(Qt::ISODate), literal(seat), after);
    }

    // The seat's advisory lock for the day, in the two-int form.
    QString seatLock() const { return u"%1, hashtext(%2)"_s.arg(dayKey(), literal(seat)); }

    // Takes the seat's lock for the day, held for as long as the session
    // lives, waiting up to waitMs for a desk that has just died to let go;
    // the error, with InUse when another desk holds it.
    QString takeSeat(int waitMs, Journal::Failure *failure)
    {
        *failure = Journal::Failure::Unreachable;
        QString error;
        for (int attempt = 0; error.isEmpty() && attempt < 2; ++attempt) {
            // Once its own old session is ended, the wait is for that.
            error = exec(u"SET lock_timeout = %1"_s.arg(attempt == 0 ? qMax(1, waitMs) : qMax(SeatWaitMs, waitMs)));
            if (!error.isEmpty())
                break;
            QSqlQuery query(db());
            if (query.exec(u"SELECT pg_advisory_lock(%1)"_s.arg(seatLock()))) {
                query.finish();
                error = exec(u"RESET lock_timeout"_s);
                if (error.isEmpty()) {
                    *failure = Journal::Failure::None;
                    return {};
                }
                break;
            }
            if (query.lastError().nativeErrorCode() != u"55P03"_s) { // lock_not_available
                error = query.lastError().databaseText().simplified();
                if (!db().isOpen())
                    connected = false;
                break;
            }
            exec(u"RESET lock_timeout"_s);
            const Holder holder = seatHolder();
            // This desk's own session from before a dropped line, which the
            // server has not yet found dead: ended, and the seat taken again.
            if (attempt == 0 && holder.pid != 0 && holder.name == applicationName) {
                exec(u"SELECT pg_terminate_backend(%1)"_s.arg(holder.pid));
                continue;
            }
            *failure = Journal::Failure::InUse;
            const QStringList words = holder.name.split(u' ');
            if (words.size() >= 3 && words.at(0) == u"pbdesk"_s)
                return tr("the journal %1 is in use by another pbdesk (process %2 on %3)")
                    .arg(name(), words.at(1), words.at(2));
            return tr("the journal %1 is in use by another pbdesk").arg(name());
        }
        return tr("cannot take the seat in %1: %2").arg(name(), error);
    }

    // The session holding the seat, as it calls itself.
    struct Holder {
        qint64 pid = 0;
        QString name;
    };
    Holder seatHolder()
    {
        QList<QVariantList> rows;
        exec(u"SELECT a.pid, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
             "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 "
             "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
             "AND l.classid = %1::oid AND l.objid = hashtext(%2)::oid"_s.arg(dayKey(), literal(seat)),
             &rows, 2);
        if (rows.isEmpty())
            return {};
        return {rows.constFirst().at(0).toLongLong(), rows.constFirst().at(1).toString()};
    }

    // Brings the database's tables to this build's version, one desk at a time.
    Journal::Failure migrate(QString *problem)
    {
        QString error = exec(u"BEGIN; SELECT pg_advisory_xact_lock(%1, 0)"_s.arg(MigrationLock));
        QList<QVariantList> rows;
        if (error.isEmpty())
            error = exec(u"SELECT to_regclass('journal_migration') IS NOT NULL, "
                         "to_regclass('meta') IS NOT NULL OR to_regclass('event') IS NOT NULL"_s,
                         &rows, 2);
        int version = 0;
        if (error.isEmpty() && !rows.isEmpty() && rows.constFirst().at(0).toBool())
            version = value(u"SELECT coalesce(max(version), 0) FROM journal_migration"_s, &error).toInt();
        const auto leave = [&](Journal::Failure failure, const QString &why) {
            exec(u"ROLLBACK"_s);
            *problem = why;
            return failure;
        };
        if (!error.isEmpty())
            return leave(Journal::Failure::Unreachable,
                         tr("cannot read the journal's database %1: %2").arg(url, error));
        if (version == 0 && rows.constFirst().at(1).toBool())
            return leave(Journal::Failure::Unreadable,
                         tr("the database %1 holds tables meta or event that are not a journal's; they are kept as "
                            "they are: give the journal a database of its own")
                             .arg(url));
        if (version > SchemaVersion)
            return leave(Journal::Failure::OtherVersion,
                         tr("the journal's database %1 is of version %2, newer than %3; it is kept as it is: trade "
                            "with a newer pbdesk")
                             .arg(url)
                             .arg(version)
                             .arg(SchemaVersion));
        if (version == 0)
            error = exec(u"CREATE TABLE journal_migration (version integer PRIMARY KEY, applied timestamptz NOT NULL "
                         "DEFAULT now(), what text NOT NULL)"_s);
        for (const Migration &migration : kMigrations) {
            if (!error.isEmpty() || migration.version <= version)
                continue;
            error = exec(QString::fromLatin1(migration.sql));
            if (error.isEmpty())
                error = exec(u"INSERT INTO journal_migration (version, what) VALUES (%1, %2)"_s.arg(migration.version)
                                 .arg(literal(QString::fromLatin1(migration.what))));
        }
        if (error.isEmpty())
            error = exec(u"COMMIT"_s);
        if (!error.isEmpty())
            return leave(Journal::Failure::Folder, tr("cannot make the journal's tables in %1: %2").arg(url, error));
        return Journal::Failure::None;
    }

    QString insertSql(const QList<JournalEvent> &events) const
    {
        const QString keys = u"DATE '%1', %2"_s.arg(day.toString(Qt::ISODate), literal(seat));
        QStringList rows;
        rows.reserve(events.size());
        for (const JournalEvent &event : events) {
            QStringList values{keys};
            for (const QVariant &value : journalEventValues(event))
                values << literal(value);
            rows << u"("_s + values.join(u", "_s) + u")"_s;
        }
        return u"INSERT INTO event (trading_day, seat, %1) VALUES %2"_s.arg(journalColumnList(), rows.join(u", "_s));
    }

    QList<JournalEvent> eventsBetween(qint64 after, qint64 upTo, QString *error) const
    {
        QSqlQuery query(db());
        if (!query.exec(u"SELECT %1 FROM event WHERE %2 AND seq > %3 AND seq <= %4 ORDER BY seq"_s
                            .arg(journalColumnList(), own())
                            .arg(after)
                            .arg(upTo))) {
            *error = query.lastError().databaseText().simplified();
            return {};
        }
        return readJournalEvents(query);
    }

    // After the connection was made again: the seat taken back, and what the
    // database holds set against what the desk wrote. pending: the events
    // waiting to be written, seqs given.
    QString reconnect(const QList<JournalEvent> &pending)
    {
        if (lastTry.isValid() && lastTry.elapsed() < RetryPaceMs)
            return lastTryError;
        lastTry.start();
        lastTryError = reconnectNow(pending);
        return lastTryError;
    }

    QString reconnectNow(const QList<JournalEvent> &pending)
    {
        if (QString error = connectSession(); !error.isEmpty())
            return error;
        // No wait here: the desk's thread is trading.
        Journal::Failure failure;
        if (QString error = takeSeat(0, &failure); !error.isEmpty()) {
            // A session without the seat writes nothing.
            db().close();
            connected = false;
            return error;
        }
        QString error;
        const qint64 held =
            value(u"SELECT coalesce(max(seq), 0) FROM event WHERE %1"_s.arg(own()), &error).toLongLong();
        if (!error.isEmpty())
            return error;
        if (held < durable)
            return tr("the database lost events it had on its disk (seq %1 to %2)").arg(held + 1).arg(durable);
        if (held > written) {
            // The last write's commit went, its answer lost with the
            // connection: its rows are there. Those the desk still counts on
            // stay; the rest (an order it gave up on) go out again.
            const QList<JournalEvent> there = eventsBetween(written, held, &error);
            if (!error.isEmpty())
                return error;
            bool ours = there.size() == held - written && there.size() <= lastFailed.size();
            for (qsizetype i = 0; ours && i < there.size(); ++i)
                ours = sameEvent(there.at(i), lastFailed.at(i));
            if (!ours)
                return tr("the journal %1 was written by another pbdesk while the connection was down").arg(name());
            qint64 kept = written;
            for (const JournalEvent &row : there) {
                const bool counted = row.seq <= acknowledged;
                const auto waiting = std::find_if(pending.cbegin(), pending.cend(),
                                                  [&row](const JournalEvent &e) { return e.seq == row.seq; });
                if (!counted && (waiting == pending.cend() || !sameEvent(*waiting, row)))
                    break;
                kept = row.seq;
                if (row.seq > (unconfirmed.isEmpty() ? durable : unconfirmed.constLast().seq))
                    unconfirmed.append(row);
            }
            if (kept < held) {
                if (error = exec(u"DELETE FROM event WHERE %1 AND seq > %2"_s.arg(own()).arg(kept)); !error.isEmpty())
                    return error;
            }
            written = kept;
        } else {
            // A server that went down lost answers not yet on its disk.
            written = held;
        }
        // What the desk counts as written and the database lacks goes first.
        resend.clear();
        for (const JournalEvent &event : std::as_const(unconfirmed))
            if (event.seq > written)
                resend.append(event);
        return {};
    }
};

PgJournalStore::PgJournalStore(const QString &url, const QString &seat)
    : d(std::make_unique<Private>())
{
    d->url = url;
    d->seat = seat;
}

PgJournalStore::~PgJournalStore()
{
    // Closing the session lets go of the seat.
    if (QSqlDatabase::contains(d->connection))
        d->db().close();
    QSqlDatabase::removeDatabase(d->connection);
}

QString PgJournalStore::urlProblem(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql"_s && url.scheme() != u"postgres"_s))
        return tr("\"%1\" is not a PostgreSQL URL (postgresql://user@host:port/database)").arg(text);
    if (isPassword(url))
        return tr("the URL holds a password: give it in PGPASSWORD or ~/.pgpass instead");
    if (url.path().size() < 2)
        return tr("the URL %1 names no database (postgresql://user@host:port/database)").arg(text);
    return {};
}

QString PgJournalStore::name() const
{
    return d->name();
}

Journal::Failure PgJournalStore::open(const QString &profile, const QString &tradingDay, QString *problem)
{
    using Failure = Journal::Failure;
    const auto fail = [this, problem](Failure failure, const QString &why) {
        if (QSqlDatabase::contains(d->connection))
            d->db().close();
        d->connected = false;
        *problem = why;
        return failure;
    };
    if (const QString why = urlProblem(d->url); !why.isEmpty())
        return fail(Failure::Unreachable, why);
    d->day = QDate::fromString(tradingDay, u"yyyyMMdd"_s);
    if (!d->day.isValid() || d->seat.isEmpty())
        return fail(Failure::Unreachable, tr("the journal in %1 needs a trading day and a seat, not \"%2\" and \"%3\"")
                                              .arg(d->url, tradingDay, d->seat));
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
        return fail(Failure::Unreachable, tr("the journal %1 needs Qt's PostgreSQL driver, which is not installed "
                                             "(on Debian: apt-get install libqt6sql6-psql)")
                                              .arg(d->url));

    const QUrl url(d->url);
    QStringList options;
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        options << connectOption(key, value);
    if (!query.hasQueryItem(u"connect_timeout"_s))
        options << connectOption(u"connect_timeout"_s, u"5"_s);
    // The server sees who holds a seat.
    d->applicationName = u"pbdesk %1 %2 %3"_s.arg(QCoreApplication::applicationPid())
                             .arg(QSysInfo::machineHostName().section(u'.', 0, 0).left(24),
                                  QUuid::createUuid().toString(QUuid::Id128).left(8));
    options << connectOption(u"application_name"_s, d->applicationName);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, d->connection);
    db.setHostName(url.host());
    db.setPort(url.port(-1));
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setConnectOptions(options.join(u';'));

    if (const QString error = d->connectSession(); !error.isEmpty())
        return fail(Failure::Unreachable, error);
    if (const Failure failure = d->migrate(problem); failure != Failure::None)
        return fail(failure, *problem);
    Failure failure;
    if (const QString error = d->takeSeat(SeatWaitMs, &failure); !error.isEmpty())
        return fail(failure, error);

    QList<QVariantList> rows;
    QString error = d->exec(u"SELECT key, value FROM meta WHERE %1"_s.arg(d->own()), &rows, 2);
    if (error.isEmpty() && rows.isEmpty()) {
        // A new day of the seat. Its client order ids must differ from every
        // other seat's of the day: the prefix is the moment, one no other
        // seat took, chosen one seat at a time.
        error = d->exec(u"BEGIN; SELECT pg_advisory_xact_lock(%1, 1)"_s.arg(MigrationLock));
        qint64 moment = QDateTime::currentMSecsSinceEpoch();
        while (
            error.isEmpty()
            && d->value(u"SELECT count(*) FROM meta WHERE trading_day = DATE '%1' AND key = 'idPrefix' AND value = %2"_s
                            .arg(d->day.toString(Qt::ISODate), d->literal(journalIdPrefix(moment))),
                        &error)
                       .toInt()
                   > 0)
            ++moment;
        const QList<std::pair<QString, QString>> made{{u"profile"_s, profile},
                                                      {u"tradingDay"_s, tradingDay},
                                                      {u"seat"_s, d->seat},
                                                      {u"idPrefix"_s, journalIdPrefix(moment)}};
        QStringList values;
        for (const auto &[key, value] : made) {
            values << u"(DATE '%1', %2, %3, %4)"_s.arg(d->day.toString(Qt::ISODate), d->literal(d->seat),
                                                       d->literal(key), d->literal(value.isNull() ? u""_s : value));
            rows.append({key, value});
        }
        if (error.isEmpty())
            error = d->exec(
                u"INSERT INTO meta (trading_day, seat, key, value) VALUES %1; COMMIT"_s.arg(values.join(u", "_s)));
        if (!error.isEmpty()) {
            d->exec(u"ROLLBACK"_s);
            return fail(Failure::Folder, tr("cannot create the journal %1: %2").arg(d->name(), error));
        }
    }
    if (!error.isEmpty())
        return fail(Failure::Unreadable, tr("the journal %1 cannot be read (%2)").arg(d->name(), error));
    for (const QVariantList &row : std::as_const(rows))
        d->meta.insert(row.at(0).toString(), row.at(1).toString());
    d->meta.insert(u"schema"_s, QString::number(SchemaVersion));

    d->opened = d->value(u"SELECT coalesce(max(seq), 0) FROM event WHERE %1"_s.arg(d->own()), &error).toLongLong();
    // What the last desk of the seat wrote without waiting for the disk is
    // put there now: from here on the desk answers for what it writes.
    if (error.isEmpty())
        error = d->exec(
            u"SET synchronous_commit TO on; UPDATE meta SET value = value WHERE %1 AND key = 'seat'"_s.arg(d->own()));
    if (!error.isEmpty())
        return fail(Failure::Unreadable, tr("the journal %1 cannot be read (%2)").arg(d->name(), error));
    d->synchronous = 1;
    d->written = d->acknowledged = d->durable = d->opened;
    return Failure::None;
}

QString PgJournalStore::meta(const QString &key) const
{
    return d->meta.value(key);
}

qint64 PgJournalStore::lastSeq() const
{
    return d->opened;
}

QList<JournalEvent> PgJournalStore::events(qint64 upTo) const
{
    if (!d->connected)
        return {};
    QString error;
    return d->eventsBetween(0, upTo, &error);
}

QString PgJournalStore::write(const QList<JournalEvent> &events, bool mustKeep, bool /*background*/)
{
    // The server's commit is the flush: what must be kept is on its disk when
    // the write returns, background or not.
    if (!d->connected)
        if (QString error = d->reconnect(events); !error.isEmpty())
            return error;
    QList<JournalEvent> rows = d->resend;
    const qint64 after = rows.isEmpty() ? d->written : rows.constLast().seq;
    for (const JournalEvent &event : events)
        if (event.seq > after)
            rows.append(event);
    if (rows.isEmpty()) {
        release();
        if (!events.isEmpty())
            d->acknowledged = qMax(d->acknowledged, events.constLast().seq);
        return {};
    }
    const bool synchronous = mustKeep || d->unconfirmed.size() >= MaxUnconfirmed;
    // The notice goes with the commit: a reader woken by it finds the rows.
    QString sql = d->insertSql(rows) + u"; NOTIFY %1, %2"_s.arg(d->channel(), d->literal(d->seat));
    if (d->synchronous != int(synchronous))
        sql.prepend(synchronous ? u"SET synchronous_commit TO on; "_s : u"SET synchronous_commit TO off; "_s);
    if (std::exchange(d->reserved, false))
        sql += u"; COMMIT"_s;
    if (const QString error = d->exec(sql); !error.isEmpty()) {
        d->lastFailed = rows;
        if (d->connected)
            d->exec(u"ROLLBACK"_s);
        return error;
    }
    d->synchronous = int(synchronous);
    d->lastFailed.clear();
    d->resend.clear();
    d->written = d->acknowledged = rows.constLast().seq;
    if (synchronous) {
        d->durable = d->written;
        d->unconfirmed.clear();
    } else {
        const qint64 kept = d->unconfirmed.isEmpty() ? d->durable : d->unconfirmed.constLast().seq;
        for (const JournalEvent &event : std::as_const(rows))
            if (event.seq > kept)
                d->unconfirmed.append(event);
    }
    return {};
}

QString PgJournalStore::check()
{
    if (!d->connected || !d->resend.isEmpty())
        return write({}, false, false);
    return d->exec(u"SELECT 1"_s);
}

std::function<bool()> PgJournalStore::flushTask()
{
    bool flushed = d->connected && d->resend.isEmpty();
    if (flushed && !d->unconfirmed.isEmpty()) {
        // A write of the seat's own meta row, committed with synchronous_commit
        // on, puts the server's log on its disk up to it, and with it every
        // commit before.
        flushed = d->exec(
                       u"SET synchronous_commit TO on; UPDATE meta SET value = value WHERE %1 AND key = 'seat'"_s.arg(
                           d->own()))
                      .isEmpty();
        if (flushed) {
            d->synchronous = 1;
            d->durable = d->written;
            d->unconfirmed.clear();
        }
    }
    return [flushed] { return flushed; };
}

QString PgJournalStore::previousDay() const
{
    QString error;
    const QVariant day = d->value(u"SELECT to_char(max(trading_day), 'YYYYMMDD') FROM meta WHERE seat = %1 AND "
                                  "trading_day < DATE '%2'"_s.arg(d->literal(d->seat), d->day.toString(Qt::ISODate)),
                                  &error);
    return day.isNull() ? QString() : day.toString();
}

QList<JournalEvent> PgJournalStore::otherSeatsAfter(const QHash<QString, qint64> &seen, QString *error) const
{
    if (!d->connected) {
        *error = tr("the connection to the server is lost");
        return {};
    }
    QSqlQuery query(d->db());
    if (!query.exec(d->othersSql(seen))) {
        *error = query.lastError().databaseText().simplified();
        if (!d->db().isOpen())
            d->connected = false;
        return {};
    }
    return readJournalEvents(query);
}

bool PgJournalStore::watchOtherSeats(QObject *context, std::function<void()> written)
{
    QSqlDriver *driver = d->db().driver();
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications) || d->watchingOthers)
        return false;
    d->watchingOthers = true;
    // The driver outlives its sessions: one connection, whatever reconnects.
    QObject::connect(driver, &QSqlDriver::notification, context,
                     [this, written = std::move(written)](const QString &name, QSqlDriver::NotificationSource source,
                                                          const QVariant &) {
                         if (name == d->channel() && source != QSqlDriver::SelfSource)
                             written();
                     });
    d->listen();
    return true;
}

bool PgJournalStore::hasOtherSeats() const
{
    return true;
}

QString PgJournalStore::reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others)
{
    release();
    // The upsert takes the row's lock, made or not, until the commit. A seat
    // whose process hangs holding it holds the others up no longer than
    // ReserveWaitMs: their orders are then not sent, saying why.
    const QString lock =
        u"BEGIN; SET LOCAL lock_timeout = %3; INSERT INTO asset_unit (trading_day, asset_id, orders) VALUES (DATE '%1', %2, 1) "
        "ON CONFLICT (trading_day, asset_id) DO UPDATE SET orders = asset_unit.orders + 1"_s.arg(
            d->day.toString(Qt::ISODate), d->literal(key))
            .arg(ReserveWaitMs);
    QString error;
    // A connection found lost here is made again once: the first order
    // after a server's restart goes.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!d->connected)
            if (error = d->reconnect({}); !error.isEmpty())
                return error;
        // The other seats' events come in the same round trip, read under the lock.
        QSqlQuery query(d->db());
        if (query.exec(lock + u"; "_s + d->othersSql(seen))) {
            while (!query.isSelect() && query.nextResult()) {
            }
            *others = readJournalEvents(query);
        }
        error = d->failure(query);
        if (error.isEmpty()) {
            d->reserved = true;
            return {};
        }
        if (d->connected) {
            d->exec(u"ROLLBACK"_s);
            break;
        }
    }
    return error;
}

void PgJournalStore::release()
{
    if (std::exchange(d->reserved, false) && d->connected)
        d->exec(u"ROLLBACK"_s);
}

} // namespace desk
