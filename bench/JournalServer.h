#pragma once
// A PostgreSQL server for the figures of the journal in a database: the
// tests' throw-away server (PgServer of tests/support, initdb in a temporary
// folder, a free port of 127.0.0.1), started when this is made and gone with
// it. Where none can be had (no server binaries, no Qt driver, a build
// without the tests' support library), problem() says why and the figures
// that need it are skipped.

#include <QString>

#include <memory>

namespace bench {

class JournalServer final {
public:
    // Starts the server: a second or more.
    JournalServer();
    ~JournalServer();
    Q_DISABLE_COPY_MOVE(JournalServer)

    // Why there is no server to use, or empty.
    QString problem() const;
    // postgresql://USER@127.0.0.1:PORT/DATABASE, of an empty database made with the server.
    QString url() const;
    // What the figures were measured on, e.g. "PostgreSQL 15.18 on 127.0.0.1, fsync off".
    QString description() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace bench
