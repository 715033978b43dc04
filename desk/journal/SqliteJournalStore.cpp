#include "desk/journal/SqliteJournalStore.h"

#include "desk/journal/Journal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Builds CREATE TABLE event from kJournalColumns, so the file's columns follow the same list that
// the insert and the reads use.
QString eventTableSql()
{
    QStringList columns;
    for (const JournalColumn &column : kJournalColumns)
        columns << u"%1 %2"_s.arg(QLatin1StringView(column.name), QLatin1StringView(column.type));
    return u"CREATE TABLE event (%1)"_s.arg(columns.join(u", "_s));
}

} // namespace

struct SqliteJournalStore::Private {
    // A unique connection name per store, so two stores in one process never share a Qt
    // connection.
    QString connection = u"journal-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString path;
    std::unique_ptr<QLockFile> lock;
    bool open = false;
    qint64 lastSeq = 0;
    bool flushing = true; // synchronous=FULL, as set at open
    // The WAL, opened for its handle once it exists.
    std::unique_ptr<QFile> wal;
    // The event statement, prepared once open.
    std::unique_ptr<QSqlQuery> insert;

    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    // Runs one statement; the error's text, or empty.
    QString exec(const QString &sql) const
    {
        QSqlQuery query(db());
        return query.exec(sql) ? QString() : query.lastError().text();
    }
};

SqliteJournalStore::SqliteJournalStore(const QString &path)
    : d(std::make_unique<Private>())
{
    d->path = path;
}

SqliteJournalStore::~SqliteJournalStore()
{
    close();
    // removeDatabase comes after close, once the prepared insert (reset in close) no longer uses
    // the connection.
    QSqlDatabase::removeDatabase(d->connection);
}

// Order matters here. The prepared insert and the WAL handle go before the connection closes, and
// the lock is released last, once nothing uses the file.
void SqliteJournalStore::close()
{
    d->open = false;
    d->insert.reset();
    d->wal.reset();
    if (QSqlDatabase::contains(d->connection))
        d->db().close();
    d->lock.reset();
}

QString SqliteJournalStore::place() const
{
    return d->path;
}

QString SqliteJournalStore::name() const
{
    return d->path;
}

JournalFailure SqliteJournalStore::open(const QString &profile, const QString &tradingDay, QString *problem)
{
    const QString &path = d->path;
    // Every failure closes what was opened so far, so a failed open leaves no lock and no open
    // connection behind.
    const auto fail = [this, problem](JournalFailure failure, const QString &why) {
        close();
        *problem = why;
        return failure;
    };
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath()))
        return fail(JournalFailure::Folder, tr("cannot create the journal's folder %1").arg(file.absolutePath()));
    d->lock = std::make_unique<QLockFile>(path + u".lock"_s);
    // A lock whose process is gone is taken over; a live one is never old.
    d->lock->setStaleLockTime(0);
    if (!d->lock->tryLock()) {
        // LockFailedError means another process holds the lock. Any other error means the lock
        // file could not be made, so the folder is blamed.
        if (d->lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            d->lock->getLockInfo(&pid, &host, &app);
            return fail(JournalFailure::InUse,
                        tr("the journal %1 is in use by another pbdesk (process %2)").arg(path).arg(pid));
        }
        return fail(JournalFailure::Folder, tr("cannot write in the journal's folder %1").arg(file.absolutePath()));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, d->connection);
    db.setDatabaseName(path);
    if (!db.open())
        return fail(JournalFailure::Folder, tr("cannot open the journal %1: %2").arg(path, db.lastError().text()));
    const auto unreadable = [&](const QString &why) {
        return fail(JournalFailure::Unreadable,
                    tr("the journal %1 cannot be read (%2); it is kept as it is: move it away "
                       "to trade")
                        .arg(path, why.simplified()));
    };
    QSqlQuery query(db);
    if (!query.exec(u"PRAGMA user_version"_s) || !query.next())
        return unreadable(query.lastError().text());
    const int version = query.value(0).toInt();
    query.finish();
    // A file without a table or a version is new, or one whose creation did not finish.
    if (!query.exec(u"SELECT count(*) FROM sqlite_master"_s) || !query.next())
        return unreadable(query.lastError().text());
    // A file with tables but user_version 0 counts as existing, so it goes to the version check
    // rather than being made over.
    const bool existing = query.value(0).toInt() > 0 || version != 0;
    query.finish();
    if (existing) {
        if (version != Journal::SchemaVersion)
            return fail(JournalFailure::OtherVersion,
                        tr("the journal %1 is of version %2, not %3; it is kept as it is: move it away to trade")
                            .arg(path)
                            .arg(version)
                            .arg(Journal::SchemaVersion));
        // quick_check returns the single row "ok" when it finds nothing wrong; otherwise its first
        // row is given as the reason.
        if (!query.exec(u"PRAGMA quick_check"_s) || !query.next() || query.value(0).toString() != u"ok"_s)
            return unreadable(query.lastError().isValid() ? query.lastError().text() : query.value(0).toString());
        query.finish();
    }
    // WAL must hold: flushTask syncs the -wal file, which exists only in this mode.
    if (const QString error = d->exec(u"PRAGMA journal_mode=WAL"_s); !error.isEmpty())
        return unreadable(error);
    // The result is not checked; flushing records FULL as the mode write compares against.
    d->exec(u"PRAGMA synchronous=FULL"_s);
    d->flushing = true;
    if (!existing) {
        // The tables, the meta rows and user_version are made in one transaction, so a failed
        // creation is rolled back as a whole.
        db.transaction();
        QStringList errors{d->exec(eventTableSql()),
                           d->exec(u"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s)};
        QSqlQuery insert(db);
        insert.prepare(u"INSERT INTO meta (key, value) VALUES (?, ?)"_s);
        // The meta rows read back later through meta(). The idPrefix comes from the moment of
        // creation.
        const QList<std::pair<QString, QString>> meta{{u"schema"_s, QString::number(Journal::SchemaVersion)},
                                                      {u"profile"_s, profile},
                                                      {u"tradingDay"_s, tradingDay},
                                                      {u"idPrefix"_s,
                                                       journalIdPrefix(QDateTime::currentMSecsSinceEpoch())}};
        for (const auto &[key, value] : meta) {
            insert.addBindValue(key);
            insert.addBindValue(value.isNull() ? u""_s : value);
            if (!insert.exec())
                errors << insert.lastError().text();
        }
        errors << d->exec(u"PRAGMA user_version=%1"_s.arg(Journal::SchemaVersion));
        // d->exec returns an empty string on success. Removing the empties leaves only the errors,
        // and the first of them is reported.
        errors.removeAll(QString());
        if (!errors.isEmpty() || !db.commit()) {
            db.rollback();
            const QString why = errors.isEmpty() ? db.lastError().text() : errors.constFirst();
            return fail(JournalFailure::Folder, tr("cannot create the journal %1: %2").arg(path, why));
        }
    }
    // coalesce makes lastSeq 0 for a journal with no events.
    if (!query.exec(u"SELECT coalesce(max(seq), 0) FROM event"_s) || !query.next())
        return unreadable(query.lastError().text());
    d->lastSeq = query.value(0).toLongLong();
    query.finish();
    // Every event goes through one statement, prepared once.
    d->insert = std::make_unique<QSqlQuery>(db);
    // With 9 columns, "?, " repeated 9 times minus the last comma and space gives nine marks.
    const QString marks = QString(u"?, "_s).repeated(JournalColumnCount).chopped(2);
    if (!d->insert->prepare(u"INSERT INTO event (%1) VALUES (%2)"_s.arg(journalColumnList(), marks)))
        return unreadable(d->insert->lastError().text());
    d->open = true;
    return JournalFailure::None;
}

QString SqliteJournalStore::meta(const QString &key) const
{
    // Before a successful open, every key reads as empty, as does a missing key.
    if (!d->open)
        return {};
    QSqlQuery query(d->db());
    query.prepare(u"SELECT value FROM meta WHERE key = ?"_s);
    query.addBindValue(key);
    const QString value = query.exec() && query.next() ? query.value(0).toString() : QString();
    query.finish();
    return value;
}

qint64 SqliteJournalStore::lastSeq() const
{
    return d->lastSeq;
}

QList<JournalEvent> SqliteJournalStore::events(qint64 upTo, QString *problem) const
{
    if (!d->open) {
        *problem = tr("not open");
        return {};
    }
    QSqlQuery query(d->db());
    query.setForwardOnly(true);
    query.prepare(u"SELECT %1 FROM event WHERE seq <= ? ORDER BY seq"_s.arg(journalColumnList()));
    query.addBindValue(upTo);
    if (!query.exec()) {
        *problem = query.lastError().text().simplified();
        return {};
    }
    return readJournalEvents(query, problem);
}

QString SqliteJournalStore::write(const QList<JournalEvent> &events, bool mustKeep, bool background)
{
    QSqlDatabase db = d->db();
    // Only a write that must be kept and is not flushed in the background waits for the disk. For
    // example, mustKeep with background uses NORMAL and leaves the disk to flushTask.
    const bool flush = mustKeep && !background;
    if (flush != d->flushing
        && d->exec(flush ? u"PRAGMA synchronous=FULL"_s : u"PRAGMA synchronous=NORMAL"_s).isEmpty())
        d->flushing = flush;
    QString error;
    if (db.transaction()) {
        // The prepared statement is shared by all writes. Values are bound by position in the
        // order of journalEventValues, with one exec per event.
        QSqlQuery &insert = *d->insert;
        for (const JournalEvent &e : events) {
            for (const QVariant &value : journalEventValues(e))
                insert.addBindValue(value);
            // The first failing event stops the loop and the whole transaction is rolled back, so
            // a write lands entirely or not at all.
            if (!insert.exec()) {
                error = insert.lastError().text();
                break;
            }
        }
        if (error.isEmpty() && !db.commit())
            error = db.lastError().text();
        if (!error.isEmpty())
            db.rollback();
    } else {
        error = db.lastError().text();
    }
    return error;
}

QString SqliteJournalStore::check()
{
    // A write of the file's own version tells whether it writes again.
    return d->exec(u"PRAGMA user_version=%1"_s.arg(Journal::SchemaVersion));
}

std::function<bool()> SqliteJournalStore::flushTask()
{
    // The -wal file exists only after the first WAL write, so opening it is tried again on each
    // call until it succeeds. ExistingOnly keeps this call from making the file.
    if (!d->wal) {
        d->wal = std::make_unique<QFile>(d->path + u"-wal"_s);
        if (!d->wal->open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            d->wal.reset();
    }
    // Only the handle is captured, for use on the flush thread. Without a WAL, the handle is -1
    // and the task reports false.
    const int handle = d->wal ? d->wal->handle() : -1;
    return [handle] {
#ifdef Q_OS_WIN
        return handle >= 0 && _commit(handle) == 0;
#else
        return handle >= 0 && fdatasync(handle) == 0;
#endif
    };
}

} // namespace desk
