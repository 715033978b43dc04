#pragma once
// A throw-away PostgreSQL server for the tests that keep a journal in a
// database: made with initdb in a temporary folder, listening on a free port
// of 127.0.0.1 (and a socket in that folder), trusting every local login, with
// an empty database; stopped and its folder removed when it goes, also after
// a failed test (and killed with this process if it dies). initdb and
// postgres refuse to run as root: under root they run as the "postgres" user
// (or "nobody"), the folder theirs. One a test program: initdb takes a second
// or more.
//
// When the server binaries or Qt's PostgreSQL driver are missing, problem()
// says so and REQUIRE_POSTGRESQL skips the test with that reason; with
// PBDESK_REQUIRE_POSTGRESQL=1 in the environment (CI sets it) it fails
// instead.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

class PgServer {
public:
    // Fast: commits reach the operating system, not the disk (fsync off),
    // which is all a test needs; Durable: as a real server runs, for figures.
    enum class Disk { Fast, Durable };
    // Makes the server and starts it.
    explicit PgServer(Disk disk = Disk::Fast);
    ~PgServer();
    Q_DISABLE_COPY_MOVE(PgServer)

    // Why there is no server to use, or empty.
    QString problem() const;
    bool isRunning() const;
    // postgresql://pbdesk@127.0.0.1:PORT/database
    QString url(const QString &database = QStringLiteral("pbdesk")) const;
    // Makes another empty database; false, with why in *error.
    bool createDatabase(const QString &name, QString *error = nullptr);

    // The server as a crash leaves it: every one of its processes killed
    // with SIGKILL, what was in its memory lost.
    void kill();
    // Starts it again on its folder, recovering what the crash left; false
    // with problem() saying why.
    bool start();

    // Runs statements (';'-separated) in database on a connection of its own
    // and gives the rows of the last one that returns any, columns wide; why
    // not in *error.
    QList<QVariantList> query(const QString &database, const QString &sql, int columns, QString *error) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Whether a missing server fails the test rather than skipping it.
bool postgresqlRequired();

// In a test function: skips it when server cannot be had, saying why; fails
// it instead where PBDESK_REQUIRE_POSTGRESQL=1.
#define REQUIRE_POSTGRESQL(server)                                                                                     \
    do {                                                                                                               \
        if (const QString pgWhy = (server).problem(); !pgWhy.isEmpty()) {                                              \
            if (postgresqlRequired())                                                                                  \
                QFAIL(qPrintable(QStringLiteral("PBDESK_REQUIRE_POSTGRESQL=1 and no PostgreSQL: ") + pgWhy));          \
            QSKIP(qPrintable(pgWhy));                                                                                  \
        }                                                                                                              \
    } while (false)
