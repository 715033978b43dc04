/*
 * Keeps one seat's journal of one trading day in shared PostgreSQL tables keyed by trading_day and
 * seat, through m_session for the connection and m_team for the other seats. open checks the URL,
 * connects, migrates, takes the seat and reads or makes the day's meta. write tracks m_written
 * (what the database holds as far as known), m_acknowledged (what a write reported as done),
 * m_durable (committed with synchronous_commit on) and m_unconfirmed, the rows above m_durable.
 * m_unconfirmed is kept in memory so that after a lost connection reconnectNow can queue them
 * again in m_resend.
 */
#include "desk/journal/pg/PgJournalStore.h"

#include "desk/journal/pg/PgSchema.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Answers committed without waiting for the disk before one that waits is
// forced: what is kept in memory to write again stays small.
constexpr int MaxUnconfirmed = 1000;
// How often a lost connection is tried again, at most: the journal's retry
// comes every second.
constexpr int RetryPaceMs = 900;

// Whether the URL carries a password in its user info or as a password query item; urlProblem
// refuses either.
bool isPassword(const QUrl &url)
{
    return !url.password().isEmpty() || QUrlQuery(url).hasQueryItem(u"password"_s);
}

// Compares every column that journalEventValues writes, so a row read back can be matched against
// the one sent.
bool sameEvent(const JournalEvent &a, const JournalEvent &b)
{
    return a.seq == b.seq && a.at == b.at && a.kind == b.kind && a.serial == b.serial && a.amount == b.amount
           && a.price == b.price && a.ref == b.ref && a.detail == b.detail && a.venueSeq == b.venueSeq;
}

} // namespace

PgJournalStore::PgJournalStore(const QString &url, const QString &seat)
    : m_session(url, seat)
    , m_team(m_session)
{
}

PgJournalStore::~PgJournalStore() = default;

QString PgJournalStore::urlProblem(const QString &text)
{
    // In StrictMode, a malformed URL is refused rather than repaired.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql"_s && url.scheme() != u"postgres"_s))
        return tr("\"%1\" is not a PostgreSQL URL (postgresql://user@host:port/database)").arg(text);
    if (isPassword(url))
        return tr("the URL holds a password: give it in PGPASSWORD or ~/.pgpass instead");
    // The path holds the database name after its leading slash, so "/" or an empty path names
    // none, while "/desk" passes.
    if (url.path().size() < 2)
        return tr("the URL %1 names no database (postgresql://user@host:port/database)").arg(text);
    return {};
}

QString PgJournalStore::place() const
{
    return m_session.url();
}

QString PgJournalStore::name() const
{
    return m_session.name();
}

JournalFailure PgJournalStore::open(const QString &profile, const QString &tradingDay, QString *problem)
{
    using Failure = JournalFailure;
    const QString &url = m_session.url();
    const auto fail = [this, problem](Failure failure, const QString &why) {
        m_session.close();
        *problem = why;
        return failure;
    };
    if (const QString why = urlProblem(url); !why.isEmpty())
        return fail(Failure::Unreachable, why);
    // A tradingDay that is not yyyyMMdd gives an invalid date, which is refused just below.
    m_session.setDay(QDate::fromString(tradingDay, u"yyyyMMdd"_s));
    if (!m_session.day().isValid() || m_session.seat().isEmpty())
        return fail(Failure::Unreachable, tr("the journal in %1 needs a trading day and a seat, not \"%2\" and \"%3\"")
                                              .arg(url, tradingDay, m_session.seat()));
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s))
        return fail(Failure::Unreachable, tr("the journal %1 needs Qt's PostgreSQL driver, which is not installed "
                                             "(on Debian: apt-get install libqt6sql6-psql)")
                                              .arg(url));
    // Each step needs the one before it: the connection, then the schema migrated, then the seat
    // held, then the day opened. Any failure closes the session through fail.
    m_session.configure();
    if (const QString error = m_session.connect(); !error.isEmpty())
        return fail(Failure::Unreachable, error);
    if (const Failure failure = PgSchema::migrate(m_session, problem); failure != Failure::None)
        return fail(failure, *problem);
    Failure failure;
    // Here takeSeat waits up to PgSession::SeatWaitMs; reconnectNow waits 0, since trading is then
    // under way.
    if (const QString error = m_session.takeSeat(PgSession::SeatWaitMs, &failure); !error.isEmpty())
        return fail(failure, error);
    if (const Failure failed = openDay(profile, tradingDay, problem); failed != Failure::None)
        return fail(failed, *problem);
    return Failure::None;
}

JournalFailure PgJournalStore::openDay(const QString &profile, const QString &tradingDay, QString *problem)
{
    using Failure = JournalFailure;
    const QString day = m_session.day().toString(Qt::ISODate);
    QList<QVariantList> rows;
    // own() is the condition selecting this seat's rows of the day, and every read and write of
    // its own rows uses it.
    QString error = m_session.exec(u"SELECT key, value FROM meta WHERE %1"_s.arg(m_session.own()), &rows, 2);
    if (error.isEmpty() && rows.isEmpty()) {
        // A new day of the seat. Its client order ids must differ from every
        // other seat's of the day: the prefix is the moment, one no other
        // seat took, chosen one seat at a time.
        error = m_session.exec(u"BEGIN; SELECT pg_advisory_xact_lock(%1, 1)"_s.arg(PgSchema::Lock));
        qint64 moment = QDateTime::currentMSecsSinceEpoch();
        // When another seat of the day already holds this millisecond's prefix, the moment moves
        // up 1 ms until its prefix is free. A query error ends the loop.
        while (error.isEmpty()
               && m_session
                          .value(u"SELECT count(*) FROM meta WHERE trading_day = DATE '%1' AND key = 'idPrefix' AND "
                                 "value = %2"_s.arg(day, m_session.literal(journalIdPrefix(moment))),
                                 &error)
                          .toInt()
                      > 0)
            ++moment;
        const QList<std::pair<QString, QString>> made{{u"profile"_s, profile},
                                                      {u"tradingDay"_s, tradingDay},
                                                      {u"seat"_s, m_session.seat()},
                                                      {u"idPrefix"_s, journalIdPrefix(moment)}};
        QStringList values;
        for (const auto &[key, value] : made) {
            values << u"(DATE '%1', %2, %3, %4)"_s.arg(day, m_session.literal(m_session.seat()), m_session.literal(key),
                                                       m_session.literal(value.isNull() ? u""_s : value));
            // The new rows go into rows as well, so m_meta is filled below the same way for a new
            // day as for an existing one.
            rows.append({key, value});
        }
        // The insert and the COMMIT go in one exec, which ends the transaction holding the
        // advisory lock.
        if (error.isEmpty())
            error = m_session.exec(
                u"INSERT INTO meta (trading_day, seat, key, value) VALUES %1; COMMIT"_s.arg(values.join(u", "_s)));
        if (!error.isEmpty()) {
            // The ROLLBACK ends the transaction, and with it the lock, when the BEGIN went
            // through.
            m_session.exec(u"ROLLBACK"_s);
            *problem = tr("cannot create the journal %1: %2").arg(name(), error);
            return Failure::Folder;
        }
    }
    const auto unreadable = [&] {
        *problem = tr("the journal %1 cannot be read (%2)").arg(name(), error);
        return Failure::Unreadable;
    };
    if (!error.isEmpty())
        return unreadable();
    for (const QVariantList &row : std::as_const(rows))
        m_meta.insert(row.at(0).toString(), row.at(1).toString());
    // schema is not among the day's rows; it is set here to PgSchema::Version.
    m_meta.insert(u"schema"_s, QString::number(PgSchema::Version));

    // m_opened is the seat's highest seq of the day, or 0 when it has none; lastSeq returns it.
    m_opened = m_session.value(u"SELECT coalesce(max(seq), 0) FROM event WHERE %1"_s.arg(m_session.own()), &error)
                   .toLongLong();
    // What the last desk of the seat wrote without waiting for the disk is
    // put there now: from here on the desk answers for what it writes.
    if (error.isEmpty())
        error = m_session.exec(
            u"SET synchronous_commit TO on; UPDATE meta SET value = value WHERE %1 AND key = 'seat'"_s.arg(
                m_session.own()));
    if (!error.isEmpty())
        return unreadable();
    // Records that synchronous_commit is on, so write sends a SET only when the setting must
    // change.
    m_session.setSynchronous(1);
    // Everything the database held at open counts as written, acknowledged and durable, since the
    // update above waited for the disk.
    m_written = m_acknowledged = m_durable = m_opened;
    return Failure::None;
}

QString PgJournalStore::meta(const QString &key) const
{
    return m_meta.value(key);
}

qint64 PgJournalStore::lastSeq() const
{
    return m_opened;
}

QList<JournalEvent> PgJournalStore::events(qint64 upTo, QString *problem) const
{
    // events reads only while connected. It does not reconnect; write does.
    if (!m_session.isConnected()) {
        *problem = tr("not connected");
        return {};
    }
    return eventsBetween(0, upTo, problem);
}

QString PgJournalStore::insertSql(const QList<JournalEvent> &events) const
{
    // Each row starts with the day and the seat, which set this seat's rows apart from the other
    // seats'.
    const QString keys = u"DATE '%1', %2"_s.arg(m_session.day().toString(Qt::ISODate),
                                                m_session.literal(m_session.seat()));
    QStringList rows;
    rows.reserve(events.size());
    for (const JournalEvent &event : events) {
        QStringList values{keys};
        for (const QVariant &value : journalEventValues(event))
            values << m_session.literal(value);
        rows << u"("_s + values.join(u", "_s) + u")"_s;
    }
    return u"INSERT INTO event (trading_day, seat, %1) VALUES %2"_s.arg(journalColumnList(), rows.join(u", "_s));
}

QList<JournalEvent> PgJournalStore::eventsBetween(qint64 after, qint64 upTo, QString *error) const
{
    QSqlQuery query(m_session.db());
    // after is exclusive and upTo inclusive: after 5 with upTo 8 gives seqs 6, 7 and 8.
    if (!query.exec(u"SELECT %1 FROM event WHERE %2 AND seq > %3 AND seq <= %4 ORDER BY seq"_s
                        .arg(journalColumnList(), m_session.own())
                        .arg(after)
                        .arg(upTo))) {
        *error = query.lastError().databaseText().simplified();
        return {};
    }
    return readJournalEvents(query, error);
}

QString PgJournalStore::reconnect(const QList<JournalEvent> &pending)
{
    // Within RetryPaceMs of the last try, that try's error is returned without touching the
    // network. For example, a write 300 ms after a failed try gets the same failure back.
    if (m_lastTry.isValid() && m_lastTry.elapsed() < RetryPaceMs)
        return m_lastTryError;
    m_lastTry.start();
    m_lastTryError = reconnectNow(pending);
    return m_lastTryError;
}

QString PgJournalStore::reconnectNow(const QList<JournalEvent> &pending)
{
    if (QString error = m_session.connect(); !error.isEmpty())
        return error;
    // No wait here: the desk's thread is trading.
    JournalFailure failure;
    if (QString error = m_session.takeSeat(0, &failure); !error.isEmpty()) {
        // A session without the seat writes nothing.
        m_session.close();
        return error;
    }
    QString error;
    const qint64 held = m_session
                            .value(u"SELECT coalesce(max(seq), 0) FROM event WHERE %1"_s.arg(m_session.own()), &error)
                            .toLongLong();
    if (!error.isEmpty())
        return error;
    // Rows committed with synchronous_commit on are missing, so the reconnect fails. For example,
    // held 40 with m_durable 45 reports seqs 41 to 45.
    if (held < m_durable)
        return tr("the database lost events it had on its disk (seq %1 to %2)").arg(held + 1).arg(m_durable);
    if (held > m_written) {
        // The last write's commit went, its answer lost with the
        // connection: its rows are there. Those the desk still counts on
        // stay; the rest (an order it gave up on) go out again.
        const QList<JournalEvent> there = eventsBetween(m_written, held, &error);
        if (!error.isEmpty())
            return error;
        // Rows above m_written count as this seat's only when each one matches, in order, a row of
        // the last failed write. With m_written 10 and held 12, exactly two rows must equal the
        // first two rows of m_lastFailed.
        bool ours = there.size() == held - m_written && there.size() <= m_lastFailed.size();
        for (qsizetype i = 0; ours && i < there.size(); ++i)
            ours = sameEvent(there.at(i), m_lastFailed.at(i));
        if (!ours)
            return tr("the journal %1 was written by another pbdesk while the connection was down").arg(name());
        qint64 kept = m_written;
        // Rows are kept from the bottom while each is already acknowledged, or is pending in this
        // write unchanged. The first row that is neither, and every row above it, are deleted.
        for (const JournalEvent &row : there) {
            const bool counted = row.seq <= m_acknowledged;
            const auto waiting = std::find_if(pending.cbegin(), pending.cend(),
                                              [&row](const JournalEvent &e) { return e.seq == row.seq; });
            if (!counted && (waiting == pending.cend() || !sameEvent(*waiting, row)))
                break;
            kept = row.seq;
            // A kept row above the unconfirmed tail joins it, as its commit is not known to be on
            // the disk.
            if (row.seq > (m_unconfirmed.isEmpty() ? m_durable : m_unconfirmed.constLast().seq))
                m_unconfirmed.append(row);
        }
        if (kept < held) {
            if (error = m_session.exec(u"DELETE FROM event WHERE %1 AND seq > %2"_s.arg(m_session.own()).arg(kept));
                !error.isEmpty())
                return error;
        }
        m_written = kept;
    } else {
        // A server that went down lost answers not yet on its disk.
        m_written = held;
    }
    // What the desk counts as written and the database lacks goes first.
    m_resend.clear();
    for (const JournalEvent &event : std::as_const(m_unconfirmed))
        if (event.seq > m_written)
            m_resend.append(event);
    return {};
}

QString PgJournalStore::write(const QList<JournalEvent> &events, bool mustKeep, bool /*background*/)
{
    // The server's commit is the flush: what must be kept is on its disk when
    // the write returns, background or not.
    if (!m_session.isConnected())
        if (QString error = reconnect(events); !error.isEmpty())
            return error;
    // m_resend goes first. Of the new events, only seqs above it (or above m_written) are added,
    // so rows kept by reconnectNow are not sent again.
    QList<JournalEvent> rows = m_resend;
    const qint64 after = rows.isEmpty() ? m_written : rows.constLast().seq;
    for (const JournalEvent &event : events)
        if (event.seq > after)
            rows.append(event);
    // Nothing to send: every event was already in the database, so any reservation is given up and
    // the events are acknowledged.
    if (rows.isEmpty()) {
        release();
        if (!events.isEmpty())
            m_acknowledged = qMax(m_acknowledged, events.constLast().seq);
        return {};
    }
    // With 1000 unconfirmed rows, even a write that need not be kept waits for the disk, which
    // then clears them all.
    const bool synchronous = mustKeep || m_unconfirmed.size() >= MaxUnconfirmed;
    // The notice goes with the commit: a reader woken by it finds the rows.
    QString sql = insertSql(rows) + u"; NOTIFY %1, %2"_s.arg(m_team.channel(), m_session.literal(m_session.seat()));
    if (m_session.synchronous() != int(synchronous))
        sql.prepend(synchronous ? u"SET synchronous_commit TO on; "_s : u"SET synchronous_commit TO off; "_s);
    // A held reservation is an open transaction; this COMMIT ends it together with the insert and
    // the notice.
    if (m_team.takeReservation())
        sql += u"; COMMIT"_s;
    if (const QString error = m_session.exec(sql); !error.isEmpty()) {
        // The rows are remembered so that reconnectNow can tell whether this write reached the
        // database after all.
        m_lastFailed = rows;
        // A ROLLBACK is sent only on a live connection.
        if (m_session.isConnected())
            m_session.exec(u"ROLLBACK"_s);
        return error;
    }
    // The setting is recorded only once the statement has run.
    m_session.setSynchronous(int(synchronous));
    m_lastFailed.clear();
    m_resend.clear();
    m_written = m_acknowledged = rows.constLast().seq;
    if (synchronous) {
        m_durable = m_written;
        m_unconfirmed.clear();
    } else {
        // Only rows above the unconfirmed tail (or above m_durable when there is none) are added,
        // so a resent row is not listed twice.
        const qint64 kept = m_unconfirmed.isEmpty() ? m_durable : m_unconfirmed.constLast().seq;
        for (const JournalEvent &event : std::as_const(rows))
            if (event.seq > kept)
                m_unconfirmed.append(event);
    }
    return {};
}

QString PgJournalStore::check()
{
    // When the connection is lost or rows wait to be resent, an empty write reconnects and sends
    // them; otherwise a round trip tests the connection.
    if (!m_session.isConnected() || !m_resend.isEmpty())
        return write({}, false, false);
    return m_session.exec(u"SELECT 1"_s);
}

std::function<bool()> PgJournalStore::flushTask()
{
    // No flush is attempted while the connection is down or rows wait to be resent; the task then
    // reports false.
    bool flushed = m_session.isConnected() && m_resend.isEmpty();
    if (flushed && !m_unconfirmed.isEmpty()) {
        // A write of the seat's own meta row, committed with synchronous_commit
        // on, puts the server's log on its disk up to it, and with it every
        // commit before.
        flushed = m_session
                      .exec(u"SET synchronous_commit TO on; UPDATE meta SET value = value WHERE %1 AND key = 'seat'"_s
                                .arg(m_session.own()))
                      .isEmpty();
        if (flushed) {
            m_session.setSynchronous(1);
            m_durable = m_written;
            m_unconfirmed.clear();
        }
    }
    // The work is done here on the journal's thread; the task only reports its result.
    return [flushed] { return flushed; };
}

QString PgJournalStore::previousDay() const
{
    QString error;
    const QVariant day =
        m_session.value(u"SELECT to_char(max(trading_day), 'YYYYMMDD') FROM meta WHERE seat = %1 AND trading_day < "
                        "DATE '%2'"_s.arg(m_session.literal(m_session.seat()), m_session.day().toString(Qt::ISODate)),
                        &error);
    // max over no rows is NULL, which gives an empty string.
    return day.isNull() ? QString() : day.toString();
}

QList<JournalEvent> PgJournalStore::otherSeatsAfter(const QHash<QString, qint64> &seen, QString *error) const
{
    return m_team.eventsAfter(seen, error);
}

bool PgJournalStore::watchOtherSeats(QObject *context, std::function<void()> written)
{
    return m_team.watch(context, std::move(written));
}

bool PgJournalStore::hasOtherSeats() const
{
    // A database store always follows other seats, even before any of them has written.
    return true;
}

QString PgJournalStore::reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others)
{
    // m_team gets reconnect as its way back to the database, paced by RetryPaceMs like write.
    return m_team.reserve(key, seen, others, [this] { return reconnect({}); });
}

void PgJournalStore::release()
{
    m_team.release();
}

} // namespace desk
