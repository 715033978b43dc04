/*
 * Brings a database's journal tables up to Version inside a single transaction, which a
 * transaction-scoped advisory lock keeps to one desk at a time. The code first checks whether
 * journal_migration exists, and whether meta or event exist, and reads the highest version already
 * applied. It refuses tables it did not make and layouts newer than its own. It then records a new
 * database, applies each later migration together with its record row, and commits. Every failure
 * goes through leave, which rolls everything back and fills *problem.
 */
#include "desk/journal/pg/PgSchema.h"

#include "desk/journal/pg/PgSession.h"

#include <QList>
#include <QVariant>

#include <iterator>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Versions must rise along the array: Version is read from the last entry, and migrate skips every
// entry at or below the database's version.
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

} // namespace

// With the three entries, Version is 3.
const int PgSchema::Version = kMigrations[std::size(kMigrations) - 1].version;

JournalFailure PgSchema::migrate(PgSession &session, QString *problem)
{
    const QString &url = session.url();
    // The xact lock is held until COMMIT or ROLLBACK, so a second desk starting on a new database
    // waits and then reads the first desk's version instead of creating the tables again.
    QString error = session.exec(u"BEGIN; SELECT pg_advisory_xact_lock(%1, 0)"_s.arg(Lock));
    QList<QVariantList> rows;
    if (error.isEmpty())
        error = session.exec(u"SELECT to_regclass('journal_migration') IS NOT NULL, "
                             "to_regclass('meta') IS NOT NULL OR to_regclass('event') IS NOT NULL"_s,
                             &rows, 2);
    int version = 0;
    // coalesce turns the null max of an empty record table into 0.
    if (error.isEmpty() && !rows.isEmpty() && rows.constFirst().at(0).toBool())
        version = session.value(u"SELECT coalesce(max(version), 0) FROM journal_migration"_s, &error).toInt();
    // Rolling back drops anything half-made along with the lock.
    const auto leave = [&](JournalFailure failure, const QString &why) {
        session.exec(u"ROLLBACK"_s);
        *problem = why;
        return failure;
    };
    if (!error.isEmpty())
        return leave(JournalFailure::Unreachable, tr("cannot read the journal's database %1: %2").arg(url, error));
    // A version of 0 with meta or event present means those tables came from elsewhere, so nothing
    // is altered.
    if (version == 0 && rows.constFirst().at(1).toBool())
        return leave(JournalFailure::Unreadable,
                     tr("the database %1 holds tables meta or event that are not a journal's; they are kept as "
                        "they are: give the journal a database of its own")
                         .arg(url));
    if (version > Version)
        return leave(JournalFailure::OtherVersion,
                     tr("the journal's database %1 is of version %2, newer than %3; it is kept as it is: trade "
                        "with a newer pbdesk")
                         .arg(url)
                         .arg(version)
                         .arg(Version));
    if (version == 0)
        error = session.exec(u"CREATE TABLE journal_migration (version integer PRIMARY KEY, applied timestamptz NOT "
                             "NULL DEFAULT now(), what text NOT NULL)"_s);
    for (const Migration &migration : kMigrations) {
        // An error does not break the loop. Every later step is skipped, so error keeps the first
        // failure. A database at version 2 applies only migration 3.
        if (!error.isEmpty() || migration.version <= version)
            continue;
        error = session.exec(QString::fromLatin1(migration.sql));
        if (error.isEmpty())
            error = session.exec(
                u"INSERT INTO journal_migration (version, what) VALUES (%1, %2)"_s.arg(migration.version)
                    .arg(session.literal(QString::fromLatin1(migration.what))));
    }
    if (error.isEmpty())
        error = session.exec(u"COMMIT"_s);
    if (!error.isEmpty())
        return leave(JournalFailure::Folder, tr("cannot make the journal's tables in %1: %2").arg(url, error));
    return JournalFailure::None;
}

} // namespace desk
