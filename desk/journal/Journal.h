#pragma once
// The day's journal: every fact the desk learns or creates, appended before
// it takes effect, in one SQLite file per desk profile and trading day, or in
// a PostgreSQL database, per seat and trading day (PgSchema.h has its
// tables: the file's, keyed by day and seat). The desk's books are what a
// replay of it gives (Books::replay). Where it is kept is chosen by what
// opens it (JournalPlace.h), which hands it its store.
//
// The file (schema version 1, also in PRAGMA user_version):
//
// table  column     type     holds
// -----  ---------  -------  ------------------------------------------------------------
// meta   key        TEXT     "schema" (the version), "profile", "tradingDay" (yyyyMMdd),
//        value      TEXT     "idPrefix" (before every client order id of the day)
// event  seq        INTEGER  the event's place in the day, from 1, no gaps
//        at         INTEGER  when it happened, ms since 1970-01-01 UTC
//        kind       TEXT     what happened, one of the kinds below
//        serial     INTEGER  the entrust it is about; 0 for none
//        amount     INTEGER  lots, or 1/0 for a venue's running state
//        price      INTEGER  cents
//        ref        TEXT     a client order id, the venue's number, a deal id, an asset unit
//        detail     TEXT     a cause, or the fields of an order or position (JSON)
//        venue_seq  INTEGER  the venue's number of the message that brought it; 0 for none
//
// kind              serial  amount   price          ref           detail
// ----------------  ------  -------  -------------  ------------  ----------------------------------
// order             yes     lots     ticket price   client id     the order's fields, its freeze price
// sent              yes                                           (handed to the venue)
// acknowledged      yes              working price  venue number
// rejected          yes     (dealt)                               the cause
// fill              yes     lots     price          deal id
// fill-corrected    yes     new lots new price      its deal id   the new deal id and why (JSON); 0 lots: cancelled
// cancel-asked      yes                                           (the operator asked)
// cancelled         yes     (dealt)                               why the venue ended it, if it said
// noted            yes                                           what the venue said (a cancel refused)
// venue             0       running                 venue name    its state detail
// carry-fund        0                balance        asset unit    (yesterday's close)
// carry-position    0       lots                    asset unit    instrument, type, side, average
// alert             any     severity                source        what the operator was told
// seen              0       seq                     seat          (in a database) the other seat's events up
//                                                                 to seq were taken into the books here
// cancel-request    yes                             seat          (in a database) this seat asks that seat
//                                                                 to cancel its entrust of the serial
// halt              0       1 on, 0 off                              (the kill switch pressed or released)
// (dealt): what the venue counted dealt when it ended the order, if it said;
// the trades of what the desk has not yet booked are awaited.
//
// Writes are in WAL mode. Flushed as written (the default), what goes to the
// venue next (an order, its sending, a cancel asked) and the day's start
// commit with synchronous=FULL, on the disk when append returns; flushed in
// the background (as the program runs it), every write commits with
// synchronous=NORMAL and what goes to the venue waits for afterFlush. Either
// way not even a power cut loses an order the venue may have heard of. The
// venue's answers commit with synchronous=NORMAL: a killed process loses none
// of them; a power cut may lose the last ones, which the venue sends again (a
// FIX resend from the last one the journal holds; the embedded venue goes down
// with the desk). An event that cannot be written is kept in memory, in
// order, and written again every second until it goes;
// meanwhile problem() says why and the desk sends nothing.
//
// In a database the server's commit is the flush: what goes to the venue
// commits with synchronous_commit on before append returns (background or
// not), the answers with it off; a connection that drops is made again by
// the retry, and events the server lost in its fall are written again.

#include "desk/journal/JournalFailure.h"
#include "desk/model/DeskExport.h"
#include "desk/model/JournalEvent.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace desk {

class JournalStore;

class DESK_EXPORT Journal final : public QObject {
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 1;

    using Failure = JournalFailure;

    explicit Journal(QObject *parent = nullptr);
    ~Journal() override;
    Q_DISABLE_COPY_MOVE(Journal)

    // Opens the journal that store keeps, which it then owns, making it for
    // the profile and trading day (yyyyMMdd) when it is new. A file is held
    // by a lock beside it, a database's seat by an advisory lock, for as long
    // as it is open; a file that is not a journal of this version is left as
    // it is, a database's tables are made or brought to this version first.
    // False, with failure() and problem() saying why, when it cannot be used.
    bool open(std::unique_ptr<JournalStore> store, const QString &profile = {}, const QString &tradingDay = {});
    bool isOpen() const;
    Failure failure() const;
    // Where it is kept: the file, or the database's URL.
    QString path() const;
    // Empty while everything is written; else one line saying why not.
    QString problem() const;
    // Open, nothing waiting to be written, and the last write went.
    bool canWrite() const;

    // A value of the meta table; "idPrefix" is made when the file is created.
    QString meta(const QString &key) const;
    qint64 lastSeq() const;
    // In a database, the latest trading day (yyyyMMdd) before this one that
    // the seat journaled there; empty when none, and for a file (DayJournal
    // looks beside it).
    QString previousDay() const;
    // Events written, from the first, up to and including upTo.
    // The own events up to seq upTo (all: -1). A read that cannot give every
    // one the journal holds closes the journal, saying why: a day read short
    // would be traded on as if it were whole (serials starting again at 1).
    QList<JournalEvent> events(qint64 upTo = -1);

    // With background flushing, every write commits without waiting for the
    // disk (synchronous=NORMAL), and what must be on the disk before it goes
    // to the venue waits for afterFlush instead, on a thread of its own: the
    // caller's thread never waits for the disk. Without (the default), what
    // must be on the disk is flushed as it is written.
    void setFlushInBackground(bool background);
    // Calls done on context's thread once everything written so far is on the
    // disk (false when the flush failed, which becomes the problem); at once
    // without background flushing.
    void afterFlush(QObject *context, std::function<void(bool flushed)> done);

    // Writes the events, in one transaction, after any still waiting, giving
    // each its seq. When they cannot be written now: with keep, they wait in
    // memory and go with a later write or the retry; without, they are
    // dropped. True when they are on the disk.
    bool append(QList<JournalEvent> events, bool keep = true);

    // Appends what decide gives, decided on the team's books: in a database,
    // under the lock on key (an asset unit) that every seat's reserved
    // append of it takes, the other seats' events written before come first
    // through otherSeatsWrote, and decide's events then commit in the same
    // transaction; with no other seats, decide runs and its events are
    // appended. False when the journal cannot write now (before deciding,
    // or its events dropped), true when they are written.
    bool appendReserved(const QString &key, const std::function<QList<JournalEvent>()> &decide);

    // The other seats' events of the day so far (in a database; a file has no
    // other seats), seat by seat in seq order from the first, their seat set.
    // Empty when there are none or the database cannot be read now.
    QList<JournalEvent> otherSeatsEvents() const;
    // From now on, the other seats' events after from (the last seq taken, by
    // seat; a seat not in it from its first) come as they are written,
    // through otherSeatsWrote, each once and in seq order: woken by the
    // database's notice of each write, and asked every second in case a
    // notice was lost with a connection. Already following, it goes on
    // where it is.
    void followOtherSeats(const QHash<QString, qint64> &from = {});

Q_SIGNALS:
    void problemChanged(const QString &problem);
    // Events of other seats, as otherSeatsEvents gives them.
    void otherSeatsWrote(const QList<desk::JournalEvent> &events);

private:
    bool fail(Failure failure, const QString &problem);
    bool writeWaiting();
    void setProblem(const QString &problem);
    void pollOtherSeats();
    bool takeOtherSeats(QString *error);
    void deliverOtherSeats(QList<JournalEvent> read);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desk
