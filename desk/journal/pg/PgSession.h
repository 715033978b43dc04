#pragma once
// A seat's connection to a journal's PostgreSQL database, through Qt SQL's
// QPSQL driver: a connection of its own, its session set up (keepalives, the
// name the server shows for it), the statements it runs, the seat's advisory
// lock on its day, and the channel it listens on, listened on again by every
// new session. The password comes from PGPASSWORD or ~/.pgpass, as libpq
// reads them.

#include "desk/journal/JournalFailure.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;

namespace desk {

class PgSession final {
    // The operator reads the same words whichever store says them.
    Q_DECLARE_TR_FUNCTIONS(desk::Journal)

public:
    // How long opening waits for a seat whose last desk has just died: its
    // server-side session ends as soon as the server reads the closed
    // connection.
    static constexpr int SeatWaitMs = 1000;

    // url: postgresql://user@host:port/database[?libpq options]; seat: who writes.
    PgSession(const QString &url, const QString &seat);
    ~PgSession();
    Q_DISABLE_COPY_MOVE(PgSession)

    const QString &url() const;
    const QString &seat() const;
    // The trading day whose rows the seat writes.
    void setDay(QDate day);
    QDate day() const;
    QString dayKey() const; // yyyyMMdd
    // The journal as the operator reads it: the database, the day and the seat.
    QString name() const;
    // The rows of this seat's day: "trading_day = DATE '...' AND seat = '...'".
    QString own() const;
    QString literal(const QVariant &value) const;
    QSqlDatabase db() const;

    // Sets the connection up from the URL, its options and libpq's defaults.
    void configure();
    // (Re)opens the connection and sets up the session; the error, or empty.
    QString connect();
    bool isConnected() const;
    // Closes the session, letting go of the seat.
    void close();
    // synchronous_commit as the session has it: 1 on, 0 off, -1 not known.
    int synchronous() const;
    void setSynchronous(int synchronous);

    // Runs statements separated by ';'; with rows, the rows of the last
    // statement that returns any, columns wide. The error, in one line, or empty.
    QString exec(const QString &sql, QList<QVariantList> *rows = nullptr, int columns = 0);
    // Why query failed, in one line, or empty; a failure's effect on the
    // session noted.
    QString failure(const QSqlQuery &query);
    // After a statement that failed outside exec: a lost connection noted.
    void noteIfLost();
    // The first value of the first row of a query, or an invalid one with *error.
    QVariant value(const QString &sql, QString *error);

    // Takes the seat's lock for the day, held for as long as the session
    // lives, waiting up to waitMs for a desk that has just died to let go;
    // the error, with InUse when another desk holds it.
    QString takeSeat(int waitMs, JournalFailure *failure);
    // Listens on channel from now on, on this session and every new one.
    void listen(const QString &channel);

private:
    // The session holding the seat, as it calls itself.
    struct Holder {
        qint64 pid = 0;
        QString name;
    };
    Holder seatHolder();
    void subscribe();

    QString m_connection;
    QString m_url;
    QString m_seat;
    QDate m_day;
    bool m_connected = false;
    int m_synchronous = -1;
    QString m_channel;
    // How the journal's session calls itself on the server: "pbdesk PID HOST
    // TOKEN", the token this journal's own.
    QString m_applicationName;
};

} // namespace desk
