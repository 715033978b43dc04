/*
 * Wraps one named Qt SQL connection to PostgreSQL for a seat and a day. configure builds the
 * connection from the URL and must run before connect. connect opens it, sets keepalives and
 * subscribes again. exec runs statements. takeSeat takes the day's advisory lock for the seat.
 * m_connected and m_synchronous are shared state: connect resets both, a failed statement resets
 * m_synchronous, and any call that finds the connection closed clears m_connected. setDay must
 * come before dayKey, own or takeSeat, since all three are built from the day.
 */
#include "desk/journal/pg/PgSession.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>
#include <QSysInfo>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// "key=value" for libpq's connection string, quoted as it asks.
QString connectOption(const QString &key, const QString &value)
{
    // Backslashes are doubled before quotes are escaped, so a quote's added backslash is not
    // doubled again. For example, a'b becomes 'a\'b'.
    QString quoted = value;
    quoted.replace(u'\\', u"\\\\"_s).replace(u'\'', u"\\'"_s);
    return u"%1='%2'"_s.arg(key, quoted);
}

} // namespace

// The UUID gives every session its own name in Qt's process-wide connection list, so two stores
// never share a connection.
PgSession::PgSession(const QString &url, const QString &seat)
    : m_connection(u"journal-pg-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces))
    , m_url(url)
    , m_seat(seat)
{
}

PgSession::~PgSession()
{
    // Closing the session lets go of the seat.
    if (QSqlDatabase::contains(m_connection))
        db().close();
    QSqlDatabase::removeDatabase(m_connection);
}

const QString &PgSession::url() const
{
    return m_url;
}

const QString &PgSession::seat() const
{
    return m_seat;
}

void PgSession::setDay(QDate day)
{
    m_day = day;
}

QDate PgSession::day() const
{
    return m_day;
}

QString PgSession::dayKey() const
{
    return m_day.toString(u"yyyyMMdd"_s);
}

QString PgSession::name() const
{
    return tr("%1 (trading day %2, seat %3)").arg(m_url, dayKey(), m_seat);
}

// The WHERE condition that limits rows to this seat's day. The seat goes through literal, so
// quotes in it are escaped by the driver.
QString PgSession::own() const
{
    return u"trading_day = DATE '%1' AND seat = %2"_s.arg(m_day.toString(Qt::ISODate), literal(m_seat));
}

QString PgSession::literal(const QVariant &value) const
{
    // The PostgreSQL driver formats the value, so strings come out quoted as the server expects.
    // This needs configure to have registered the connection.
    QSqlField field(QString(), value.metaType());
    field.setValue(value);
    return db().driver()->formatValue(field);
}

QSqlDatabase PgSession::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

void PgSession::configure()
{
    const QUrl url(m_url);
    QStringList options;
    const QUrlQuery query(url);
    // Every URL query item passes to libpq unchanged. connect_timeout is set to 5 seconds only
    // when the URL gives none.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        options << connectOption(key, value);
    if (!query.hasQueryItem(u"connect_timeout"_s))
        options << connectOption(u"connect_timeout"_s, u"5"_s);
    // The server sees who holds a seat.
    m_applicationName = u"pbdesk %1 %2 %3"_s.arg(QCoreApplication::applicationPid())
                            .arg(QSysInfo::machineHostName().section(u'.', 0, 0).left(24),
                                 QUuid::createUuid().toString(QUuid::Id128).left(8));
    options << connectOption(u"application_name"_s, m_applicationName);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_connection);
    db.setHostName(url.host());
    // -1 when the URL has no port, which leaves the driver's default.
    db.setPort(url.port(-1));
    db.setDatabaseName(url.path(QUrl::FullyDecoded).mid(1));
    db.setUserName(url.userName(QUrl::FullyDecoded));
    db.setConnectOptions(options.join(u';'));
}

QString PgSession::connect()
{
    QSqlDatabase database = db();
    database.close();
    m_connected = false;
    // -1 means the synchronous_commit setting is unknown, so callers set it again on the new
    // connection.
    m_synchronous = -1;
    if (!database.open())
        return tr("cannot connect to %1: %2").arg(m_url, database.lastError().databaseText().simplified());
    // A desk that vanishes without closing lets go of its seat once the
    // server finds the connection dead: in half a minute, not the
    // system's two hours.
    if (QString error = exec(u"SET tcp_keepalives_idle = 10; SET tcp_keepalives_interval = 5; "
                             "SET tcp_keepalives_count = 3"_s);
        !error.isEmpty())
        return tr("cannot set up the session with %1: %2").arg(m_url, error);
    m_connected = true;
    // Takes the listen channel up again on the new connection.
    subscribe();
    return {};
}

bool PgSession::isConnected() const
{
    return m_connected;
}

void PgSession::close()
{
    if (QSqlDatabase::contains(m_connection))
        db().close();
    m_connected = false;
}

int PgSession::synchronous() const
{
    return m_synchronous;
}

void PgSession::setSynchronous(int synchronous)
{
    m_synchronous = synchronous;
}

QString PgSession::exec(const QString &sql, QList<QVariantList> *rows, int columns)
{
    QSqlDatabase database = db();
    // Checked before querying so a closed connection is reported as lost and m_connected is
    // cleared.
    if (!database.isOpen()) {
        m_connected = false;
        return tr("the connection to the server is lost");
    }
    QSqlQuery query(database);
    if (query.exec(sql)) {
        // A multi-statement string yields several results. rows is cleared at each SELECT, so it
        // keeps only the last SELECT's rows, with columns values per row.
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

QString PgSession::failure(const QSqlQuery &query)
{
    if (!query.lastError().isValid())
        return {};
    // A failed statement takes the session's settings back with its transaction.
    m_synchronous = -1;
    // Tells a failed statement apart from a dropped connection.
    if (!db().isOpen())
        m_connected = false;
    const QString text = query.lastError().databaseText().simplified();
    return text.isEmpty() ? query.lastError().text().simplified() : text;
}

void PgSession::noteIfLost()
{
    if (!db().isOpen())
        m_connected = false;
}

QVariant PgSession::value(const QString &sql, QString *error)
{
    QList<QVariantList> rows;
    *error = exec(sql, &rows, 1);
    // An empty answer counts as an error, so the first row can be read safely.
    if (error->isEmpty() && rows.isEmpty())
        *error = tr("no answer to %1").arg(sql);
    return error->isEmpty() ? rows.constFirst().constFirst() : QVariant();
}

QString PgSession::takeSeat(int waitMs, JournalFailure *failure)
{
    // The seat's advisory lock for the day, in the two-int form.
    const QString seatLock = u"%1, hashtext(%2)"_s.arg(dayKey(), literal(m_seat));
    *failure = JournalFailure::Unreachable;
    QString error;
    for (int attempt = 0; error.isEmpty() && attempt < 2; ++attempt) {
        // Once its own old session is ended, the wait is for that.
        error = exec(u"SET lock_timeout = %1"_s.arg(attempt == 0 ? qMax(1, waitMs) : qMax(SeatWaitMs, waitMs)));
        if (!error.isEmpty())
            break;
        QSqlQuery query(db());
        // A query of its own, so the SQLSTATE can be read rather than only exec's text.
        if (query.exec(u"SELECT pg_advisory_lock(%1)"_s.arg(seatLock))) {
            query.finish();
            error = exec(u"RESET lock_timeout"_s);
            if (error.isEmpty()) {
                *failure = JournalFailure::None;
                return {};
            }
            break;
        }
        // 55P03 is what lock_timeout raises. Any other error is a real failure.
        if (query.lastError().nativeErrorCode() != u"55P03"_s) { // lock_not_available
            error = query.lastError().databaseText().simplified();
            noteIfLost();
            break;
        }
        exec(u"RESET lock_timeout"_s);
        const Holder holder = seatHolder();
        // This desk's own session from before a dropped line, which the
        // server has not yet found dead: ended, and the seat taken again.
        if (attempt == 0 && holder.pid != 0 && holder.name == m_applicationName) {
            exec(u"SELECT pg_terminate_backend(%1)"_s.arg(holder.pid));
            continue;
        }
        *failure = JournalFailure::InUse;
        const QStringList words = holder.name.split(u' ');
        if (words.size() >= 3 && words.at(0) == u"pbdesk"_s)
            return tr("the journal %1 is in use by another pbdesk (process %2 on %3)")
                .arg(name(), words.at(1), words.at(2));
        return tr("the journal %1 is in use by another pbdesk").arg(name());
    }
    // Reached only after a statement error. *failure stays Unreachable.
    return tr("cannot take the seat in %1: %2").arg(name(), error);
}

PgSession::Holder PgSession::seatHolder()
{
    QList<QVariantList> rows;
    // objsubid 2 selects two-int advisory locks, whose ints are stored in classid and objid. The
    // check is limited to the current database.
    exec(u"SELECT a.pid, a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
         "WHERE l.locktype = 'advisory' AND l.granted AND l.objsubid = 2 "
         "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
         "AND l.classid = %1::oid AND l.objid = hashtext(%2)::oid"_s.arg(dayKey(), literal(m_seat)),
         &rows, 2);
    // A failed query also gives an empty holder.
    if (rows.isEmpty())
        return {};
    return {rows.constFirst().at(0).toLongLong(), rows.constFirst().at(1).toString()};
}

void PgSession::listen(const QString &channel)
{
    m_channel = channel;
    subscribe();
}

void PgSession::subscribe()
{
    QSqlDriver *driver = db().driver();
    // Nothing to subscribe to yet. connect calls this again once the session is connected.
    if (m_channel.isEmpty() || !m_connected || !driver)
        return;
    // The driver keeps a lost session's subscription, and its socket's
    // watch: both are made again for this one.
    if (driver->subscribedToNotifications().contains(m_channel))
        driver->unsubscribeFromNotification(m_channel);
    driver->subscribeToNotification(m_channel);
}

} // namespace desk
