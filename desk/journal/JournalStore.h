#pragma once
// Where a day's journal is kept, behind Journal: a SQLite file
// (SqliteJournalStore) or a trading day and seat in a PostgreSQL database
// (pg/PgJournalStore), as what opens it chooses (JournalPlace.h). Journal keeps what both share: the seqs, the events
// waiting to be written, the retry, the flush thread and the problem; a store
// keeps the events and says why it cannot.

#include "desk/journal/JournalFailure.h"
#include "desk/model/JournalEvent.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <iterator>

class QSqlQuery;

namespace desk {

// The event table's columns, in the order of Journal.h's description, with
// their type in the file (a database's are its first migration's).
struct JournalColumn {
    const char *name;
    const char *type;
};
// clang-format off
inline constexpr JournalColumn kJournalColumns[] = {
    {"seq", "INTEGER PRIMARY KEY"}, {"at", "INTEGER NOT NULL"},     {"kind", "TEXT NOT NULL"},
    {"serial", "INTEGER NOT NULL"}, {"amount", "INTEGER NOT NULL"}, {"price", "INTEGER NOT NULL"},
    {"ref", "TEXT NOT NULL"},       {"detail", "TEXT NOT NULL"},    {"venue_seq", "INTEGER NOT NULL"},
};
// clang-format on
inline constexpr int JournalColumnCount = int(std::size(kJournalColumns));

// "seq, at, kind, ...": the event columns in that order.
QString journalColumnList();
// The events of a query selecting journalColumnList(), in its order, and
// after them the seat where the query selects one; rows of a kind this build
// does not know are passed over, and told.
// problem, if given, is told why not every row could be read (a read that
// failed, an event of a kind this desk does not know); else left as it is.
QList<JournalEvent> readJournalEvents(QSqlQuery &query, QString *problem = nullptr);
// The values of an event's columns, in that order.
QList<QVariant> journalEventValues(const JournalEvent &event);
// What every client order id of a journal made at msecs starts with: the
// moment, in base 36.
QString journalIdPrefix(qint64 msecs);

class JournalStore {
public:
    virtual ~JournalStore() = default;

    // Where the journal is kept: its file, or its database's URL.
    virtual QString place() const = 0;
    // How the journal is named in what the operator reads: its file, or its
    // database with the day and the seat.
    virtual QString name() const = 0;
    // Opens the journal, making it when it is new. JournalFailure::None, or why not
    // in *problem (one line).
    virtual JournalFailure open(const QString &profile, const QString &tradingDay, QString *problem) = 0;
    // A value of the meta table, as Journal::meta.
    virtual QString meta(const QString &key) const = 0;
    // The last event's seq when it was opened.
    virtual qint64 lastSeq() const = 0;
    // The own events up to seq upTo; a read that fails says why in *problem.
    virtual QList<JournalEvent> events(qint64 upTo, QString *problem) const = 0;
    // Writes the events, seqs given, in one transaction. mustKeep: among them
    // is what must survive a power cut before the venue hears of it (an
    // order, a cancel); background: afterFlush waits for the disk instead of
    // the write, where the store can. Empty, or why it could not.
    virtual QString write(const QList<JournalEvent> &events, bool mustKeep, bool background) = 0;
    // After a failed write with nothing left to write: whether it writes
    // again. Empty, or why not.
    virtual QString check() = 0;
    // Made on the journal's thread, run on the flush thread: puts everything
    // written so far on the disk; true when it is there.
    virtual std::function<bool()> flushTask() = 0;
    // The latest trading day (yyyyMMdd) before this one that the store holds
    // for the same seat; empty when none or when the store cannot tell (a
    // file knows only itself: DayJournal looks beside it).
    virtual QString previousDay() const { return {}; }
    // The other seats' events of the day after the seq each was read to
    // (seen, by seat; a seat not in it from the first), seat by seat in seq
    // order, their seat set. None for a store with no other seats.
    virtual QList<JournalEvent> otherSeatsAfter(const QHash<QString, qint64> &seen, QString *error) const
    {
        Q_UNUSED(seen);
        Q_UNUSED(error);
        return {};
    }
    // Calls written, on context's thread, whenever another seat may have
    // written; false when the store cannot tell (it is then asked at the
    // journal's pace). It goes on across lost connections.
    virtual bool watchOtherSeats(QObject *context, std::function<void()> written)
    {
        Q_UNUSED(context);
        Q_UNUSED(written);
        return false;
    }
    // Whether the store has other seats to follow.
    virtual bool hasOtherSeats() const { return false; }
    // Takes the team's lock on key (an asset unit) in a transaction that the
    // next write commits, or release() gives up: meanwhile another seat's
    // reservation of the key waits. Puts the other seats' events after seen
    // in *others, as otherSeatsAfter, read under the lock: what every seat
    // committed before. Empty, or why not. A store with no other seats has
    // nothing to lock.
    virtual QString reserve(const QString &key, const QHash<QString, qint64> &seen, QList<JournalEvent> *others)
    {
        Q_UNUSED(key);
        Q_UNUSED(seen);
        Q_UNUSED(others);
        return {};
    }
    // Gives up a reservation that wrote nothing.
    virtual void release() {}
};

} // namespace desk
