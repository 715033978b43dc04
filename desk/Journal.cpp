/*
 * Keeps the day's events in a SQLite file. open takes a lock file beside it, then either checks an
 * existing file's version and integrity or creates the tables and meta rows in one transaction,
 * and finally prepares the one INSERT every event uses. append numbers events after lastSeq and
 * whatever is already waiting, then queues them. writeWaiting writes the whole queue in one
 * transaction, switching synchronous between FULL and NORMAL per batch; when that fails the queue
 * stays and a one-second single-shot timer retries. problem holds the last write or flush error
 * and signals each change, and with background flushing afterFlush syncs the WAL file on a
 * one-thread pool and reports back through queued calls.
 */
#include "Journal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>
#include <QTimer>
#include <QUuid>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

using Kind = JournalEvent::Kind;

// One row per kind: the text stored in the kind column, and whether a batch holding this kind
// commits with synchronous=FULL.
struct KindCode {
    Kind kind;
    const char16_t *code;
    // Flushed to the disk before the write returns: what goes to the venue
    // next, and the day's start. The venue's answers can come again.
    bool flushed;
};
// clang-format off
constexpr KindCode kKindCodes[] = {
    {Kind::Order, u"order", true},             {Kind::Sent, u"sent", true},
    {Kind::Acknowledged, u"acknowledged", false}, {Kind::Rejected, u"rejected", false},
    {Kind::Fill, u"fill", false},              {Kind::FillCorrected, u"fill-corrected", false},
    {Kind::CancelAsked, u"cancel-asked", true},
    {Kind::Cancelled, u"cancelled", false},    {Kind::Noted, u"noted", false},
    {Kind::Venue, u"venue", false},
    {Kind::CarryFund, u"carry-fund", true},    {Kind::CarryPosition, u"carry-position", true},
};

// The order of kEventColumns is also the bind order in writeWaiting and the value(0)..value(8)
// order read in events, so the three must change together.
struct Column {
    const char *name;
    const char *type;
};
// The event table, in the order of the header's description.
constexpr Column kEventColumns[] = {
    {"seq", "INTEGER PRIMARY KEY"}, {"at", "INTEGER NOT NULL"},   {"kind", "TEXT NOT NULL"},
    {"serial", "INTEGER NOT NULL"}, {"amount", "INTEGER NOT NULL"}, {"price", "INTEGER NOT NULL"},
    {"ref", "TEXT NOT NULL"},       {"detail", "TEXT NOT NULL"},  {"venue_seq", "INTEGER NOT NULL"},
};
// clang-format on

constexpr int RetryMs = 1000;

// Gives "seq, at, kind, ..." for both the INSERT and the SELECT, so positions line up with
// kEventColumns.
QString columnList()
{
    QStringList names;
    for (const Column &column : kEventColumns)
        names << QLatin1StringView(column.name);
    return names.join(u", "_s);
}

// Builds "CREATE TABLE event (seq INTEGER PRIMARY KEY, at INTEGER NOT NULL, ...)" from the same
// list.
QString eventTableSql()
{
    QStringList columns;
    for (const Column &column : kEventColumns)
        columns << u"%1 %2"_s.arg(QLatin1StringView(column.name), QLatin1StringView(column.type));
    return u"CREATE TABLE event (%1)"_s.arg(columns.join(u", "_s));
}

bool isFlushed(Kind kind)
{
    for (const KindCode &code : kKindCodes)
        if (code.kind == kind)
            return code.flushed;
    // A kind missing from the table counts as flushed, which errs toward synchronous=FULL.
    return true;
}

} // namespace

QString JournalEvent::kindCode(Kind kind)
{
    for (const KindCode &code : kKindCodes)
        if (code.kind == kind)
            return QString::fromUtf16(code.code);
    // Empty for a kind missing from the table.
    return {};
}

bool JournalEvent::kindFromCode(const QString &text, Kind *kind)
{
    for (const KindCode &code : kKindCodes) {
        // Exact, case-sensitive match; *kind is left untouched when nothing matches.
        if (text == QStringView(code.code)) {
            *kind = code.kind;
            return true;
        }
    }
    return false;
}

struct Journal::Private {
    // A connection name unique to this Journal, so several journals can coexist in QSqlDatabase's
    // named registry.
    QString connection = u"journal-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString path;
    std::unique_ptr<QLockFile> lock;
    bool open = false;
    Failure failure = Failure::None;
    QString problem;
    // Seq of the last event committed; waiting events are numbered after it.
    qint64 lastSeq = 0;
    QList<JournalEvent> waiting;
    QTimer retry;
    bool flushing = true; // synchronous=FULL, as set at open
    bool background = false;
    QThreadPool flusher; // one thread: flushes in order
    // The WAL, opened for its handle once it exists.
    std::unique_ptr<QFile> wal;
    // The event statement, prepared once open.
    std::unique_ptr<QSqlQuery> insert;

    // false: look the connection up without opening it.
    QSqlDatabase db() const { return QSqlDatabase::database(connection, false); }

    // Runs one statement; the error's text, or empty.
    QString exec(const QString &sql) const
    {
        QSqlQuery query(db());
        return query.exec(sql) ? QString() : query.lastError().text();
    }
};

Journal::Journal(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    // One thread, so afterFlush tasks run and call back in the order they were started.
    d->flusher.setMaxThreadCount(1);
    d->retry.setSingleShot(true);
    d->retry.setInterval(RetryMs);
    // Single-shot timer that restarts itself while writeWaiting fails, giving one retry a second
    // until the waiting events are written.
    connect(&d->retry, &QTimer::timeout, this, [this] {
        if (!writeWaiting())
            d->retry.start();
    });
}

Journal::~Journal()
{
    // Waits for pending flush tasks first, since they capture this; the prepared query is dropped
    // before the connection is closed and removed.
    d->flusher.waitForDone();
    d->insert.reset();
    if (d->open)
        QSqlDatabase::database(d->connection, false).close();
    QSqlDatabase::removeDatabase(d->connection);
}

bool Journal::fail(Failure failure, const QString &problem)
{
    // Closes the database and releases the lock, so the file can be opened again; always false,
    // for use as return fail(...).
    d->failure = failure;
    d->open = false;
    d->insert.reset();
    if (QSqlDatabase::contains(d->connection))
        d->db().close();
    d->lock.reset();
    setProblem(problem);
    return false;
}

bool Journal::open(const QString &path, const QString &profile, const QString &tradingDay)
{
    d->path = path;
    const QFileInfo file(path);
    if (!QDir().mkpath(file.absolutePath()))
        return fail(Failure::Folder, tr("cannot create the journal's folder %1").arg(file.absolutePath()));
    d->lock = std::make_unique<QLockFile>(path + u".lock"_s);
    // A lock whose process is gone is taken over; a live one is never old.
    d->lock->setStaleLockTime(0);
    if (!d->lock->tryLock()) {
        if (d->lock->error() == QLockFile::LockFailedError) {
            qint64 pid = 0;
            QString host, app;
            d->lock->getLockInfo(&pid, &host, &app);
            return fail(Failure::InUse,
                        tr("the journal %1 is in use by another pbdesk (process %2)").arg(path).arg(pid));
        }
        return fail(Failure::Folder, tr("cannot write in the journal's folder %1").arg(file.absolutePath()));
    }

    // Registered under this journal's own connection name.
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, d->connection);
    db.setDatabaseName(path);
    if (!db.open())
        return fail(Failure::Folder, tr("cannot open the journal %1: %2").arg(path, db.lastError().text()));
    const auto unreadable = [&](const QString &why) {
        return fail(Failure::Unreadable, tr("the journal %1 cannot be read (%2); it is kept as it is: move it away "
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
    // Example: version 0 and no schema entries means a new file, which gets created below; any
    // table or a non-zero version means an existing file, which must match SchemaVersion and pass
    // quick_check.
    const bool existing = query.value(0).toInt() > 0 || version != 0;
    query.finish();
    if (existing) {
        if (version != SchemaVersion)
            return fail(Failure::OtherVersion,
                        tr("the journal %1 is of version %2, not %3; it is kept as it is: move it away to trade")
                            .arg(path)
                            .arg(version)
                            .arg(SchemaVersion));
        if (!query.exec(u"PRAGMA quick_check"_s) || !query.next() || query.value(0).toString() != u"ok"_s)
            return unreadable(query.lastError().isValid() ? query.lastError().text() : query.value(0).toString());
        query.finish();
    }
    // A file that cannot switch to WAL is treated as unreadable.
    if (const QString error = d->exec(u"PRAGMA journal_mode=WAL"_s); !error.isEmpty())
        return unreadable(error);
    // Its result is ignored; flushing starts true to match it.
    d->exec(u"PRAGMA synchronous=FULL"_s);
    if (!existing) {
        // The current time in milliseconds, written in base 36 and upper-cased, becomes the day's
        // idPrefix.
        const QString prefix = QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper();
        // Tables, meta rows and user_version go in one transaction, so a failed creation leaves no
        // half-made journal.
        db.transaction();
        QStringList errors{d->exec(eventTableSql()),
                           d->exec(u"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"_s)};
        QSqlQuery insert(db);
        insert.prepare(u"INSERT INTO meta (key, value) VALUES (?, ?)"_s);
        const QList<std::pair<QString, QString>> meta{{u"schema"_s, QString::number(SchemaVersion)},
                                                      {u"profile"_s, profile},
                                                      {u"tradingDay"_s, tradingDay},
                                                      {u"idPrefix"_s, prefix}};
        for (const auto &[key, value] : meta) {
            insert.addBindValue(key);
            // A null QString would bind as SQL NULL, which the NOT NULL column refuses, so it is
            // stored as an empty string.
            insert.addBindValue(value.isNull() ? u""_s : value);
            if (!insert.exec())
                errors << insert.lastError().text();
        }
        errors << d->exec(u"PRAGMA user_version=%1"_s.arg(SchemaVersion));
        // exec returns an empty string on success, so removing empties leaves only real errors.
        errors.removeAll(QString());
        if (!errors.isEmpty() || !db.commit()) {
            db.rollback();
            const QString why = errors.isEmpty() ? db.lastError().text() : errors.constFirst();
            return fail(Failure::Folder, tr("cannot create the journal %1: %2").arg(path, why));
        }
    }
    // 0 for an empty event table, so the first append gets seq 1.
    if (!query.exec(u"SELECT coalesce(max(seq), 0) FROM event"_s) || !query.next())
        return unreadable(query.lastError().text());
    d->lastSeq = query.value(0).toLongLong();
    query.finish();
    // Every event goes through one statement, prepared once.
    d->insert = std::make_unique<QSqlQuery>(db);
    // One placeholder per column: nine "?, " repeated with the last ", " chopped off.
    const QString marks = QString(u"?, "_s).repeated(int(std::size(kEventColumns))).chopped(2);
    if (!d->insert->prepare(u"INSERT INTO event (%1) VALUES (%2)"_s.arg(columnList(), marks)))
        return unreadable(d->insert->lastError().text());
    d->open = true;
    d->failure = Failure::None;
    setProblem({});
    return true;
}

bool Journal::isOpen() const
{
    return d->open;
}

Journal::Failure Journal::failure() const
{
    return d->failure;
}

QString Journal::path() const
{
    return d->path;
}

QString Journal::problem() const
{
    return d->problem;
}

bool Journal::canWrite() const
{
    // False while anything waits or the last write failed, even when the file is open.
    return d->open && d->waiting.isEmpty() && d->problem.isEmpty();
}

QString Journal::meta(const QString &key) const
{
    if (!d->open)
        return {};
    QSqlQuery query(d->db());
    query.prepare(u"SELECT value FROM meta WHERE key = ?"_s);
    query.addBindValue(key);
    // Null for a key the table lacks.
    const QString value = query.exec() && query.next() ? query.value(0).toString() : QString();
    query.finish();
    return value;
}

qint64 Journal::lastSeq() const
{
    return d->lastSeq;
}

QList<JournalEvent> Journal::events(qint64 upTo) const
{
    QList<JournalEvent> out;
    if (!d->open)
        return out;
    QSqlQuery query(d->db());
    query.setForwardOnly(true);
    query.prepare(u"SELECT %1 FROM event WHERE seq <= ? ORDER BY seq"_s.arg(columnList()));
    // A negative upTo means up to lastSeq, so only committed events are read.
    query.addBindValue(upTo < 0 ? d->lastSeq : upTo);
    if (!query.exec())
        return out;
    // seq has no gaps, so the count up to a seq is that seq; this only sizes the list.
    out.reserve(int(upTo < 0 ? d->lastSeq : qMin(upTo, d->lastSeq)));
    while (query.next()) {
        JournalEvent event;
        // Rows whose kind code is unknown are skipped rather than read as some default kind.
        if (!JournalEvent::kindFromCode(query.value(2).toString(), &event.kind))
            continue;
        event.seq = query.value(0).toLongLong();
        event.at = query.value(1).toLongLong();
        event.serial = query.value(3).toLongLong();
        event.amount = query.value(4).toLongLong();
        event.price = query.value(5).toLongLong();
        event.ref = query.value(6).toString();
        event.detail = query.value(7).toString();
        event.venueSeq = query.value(8).toLongLong();
        out.append(std::move(event));
    }
    return out;
}

bool Journal::append(QList<JournalEvent> events, bool keep)
{
    if (!d->open)
        return false;
    // Waiting events already hold the seqs after lastSeq. Example: lastSeq 10 with 2 waiting gives
    // 3 new events seqs 13, 14 and 15.
    const qint64 before = d->lastSeq + d->waiting.size();
    for (qsizetype i = 0; i < events.size(); ++i)
        events[i].seq = before + i + 1;
    d->waiting.append(events);
    if (writeWaiting())
        return true;
    if (!keep)
        d->waiting.resize(d->waiting.size() - events.size());
    if (!d->retry.isActive())
        d->retry.start();
    return false;
}

bool Journal::writeWaiting()
{
    QSqlDatabase db = d->db();
    // An empty queue after a failed write is probed with a harmless write of user_version; success
    // clears the problem.
    if (d->waiting.isEmpty()) {
        // Nothing kept, but the last write failed: a write of the file's own
        // version tells whether it writes again.
        if (d->problem.isEmpty())
            return true;
        const QString error = d->exec(u"PRAGMA user_version=%1"_s.arg(SchemaVersion));
        setProblem(error.isEmpty() ? QString() : tr("cannot write the journal %1: %2").arg(d->path, error));
        return error.isEmpty();
    }
    // FULL only when not flushing in the background and the batch holds a flushed kind. Example: a
    // batch of fills commits with NORMAL, while one holding an order commits with FULL.
    const bool flush = !d->background && std::any_of(d->waiting.cbegin(), d->waiting.cend(), [](const JournalEvent &e) {
        return isFlushed(e.kind);
    });
    if (flush != d->flushing
        && d->exec(flush ? u"PRAGMA synchronous=FULL"_s : u"PRAGMA synchronous=NORMAL"_s).isEmpty())
        d->flushing = flush;
    QString error;
    if (db.transaction()) {
        QSqlQuery &insert = *d->insert;
        // Values bound in kEventColumns order, with null texts stored as empty strings for the NOT
        // NULL columns.
        for (const JournalEvent &e : std::as_const(d->waiting)) {
            for (const QVariant &value :
                 {QVariant(e.seq), QVariant(e.at), QVariant(JournalEvent::kindCode(e.kind)), QVariant(e.serial),
                  QVariant(e.amount), QVariant(e.price), QVariant(e.ref.isNull() ? u""_s : e.ref),
                  QVariant(e.detail.isNull() ? u""_s : e.detail), QVariant(e.venueSeq)})
                insert.addBindValue(value);
            if (!insert.exec()) {
                error = insert.lastError().text();
                break;
            }
        }
        if (error.isEmpty() && !db.commit())
            error = db.lastError().text();
        // Rollback leaves the queue intact; the whole batch is tried again together, keeping its
        // seqs.
        if (!error.isEmpty())
            db.rollback();
    } else {
        error = db.lastError().text();
    }
    if (!error.isEmpty()) {
        setProblem(tr("cannot write the journal %1: %2").arg(d->path, error));
        return false;
    }
    // lastSeq moves only after a commit, to the seq of the newest event written.
    d->lastSeq = d->waiting.constLast().seq;
    d->waiting.clear();
    setProblem({});
    return true;
}

void Journal::setFlushInBackground(bool background)
{
    d->background = background;
}

void Journal::afterFlush(QObject *context, std::function<void(bool flushed)> done)
{
    // Without background flushing, done runs at once, on the caller's thread, before afterFlush
    // returns.
    if (!d->background) {
        done(true);
        return;
    }
    if (!d->wal) {
        d->wal = std::make_unique<QFile>(d->path + u"-wal"_s);
        // The WAL file is opened once and only if it already exists; when it cannot be opened the
        // handle is -1 and the flush reports false.
        if (!d->wal->open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            d->wal.reset();
    }
    const int handle = d->wal ? d->wal->handle() : -1;
    d->flusher.start([this, handle, context, done = std::move(done)] {
#ifdef Q_OS_WIN
        // _commit on Windows and fdatasync elsewhere force the WAL's written data onto the disk.
        const bool flushed = handle >= 0 && _commit(handle) == 0;
#else
        const bool flushed = handle >= 0 && fdatasync(handle) == 0;
#endif
        // The problem is set through a queued call on the journal's thread, not on the flusher
        // thread.
        if (!flushed)
            QMetaObject::invokeMethod(
                this, [this] { setProblem(tr("cannot flush the journal %1 to the disk").arg(d->path)); },
                Qt::QueuedConnection);
        // done runs through the queue of context's thread, after the sync has finished.
        QMetaObject::invokeMethod(
            context, [done, flushed] { done(flushed); }, Qt::QueuedConnection);
    });
}

void Journal::setProblem(const QString &problem)
{
    // No signal when the problem text is unchanged, so each failure is told once.
    if (problem == d->problem)
        return;
    d->problem = problem;
    // A failed open is told by whoever opened; a failed write here, once.
    if (!problem.isEmpty() && d->open)
        qWarning("journal: %s", qPrintable(problem));
    Q_EMIT problemChanged(problem);
}

} // namespace desk
