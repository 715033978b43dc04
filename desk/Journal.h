#pragma once
// The day's journal: every fact the desk learns or creates, appended before
// it takes effect, in one SQLite file per desk profile and trading day. The
// desk's stores are what replaying it gives (Desk::attachJournal).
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
// rejected          yes                                           the cause
// fill              yes     lots     price          deal id
// fill-corrected    yes     new lots new price      its deal id   the new deal id and why (JSON); 0 lots: cancelled
// cancel-asked      yes                                           (the operator asked)
// cancelled         yes                                           why the venue ended it, if it said
// noted            yes                                           what the venue said (a cancel refused)
// venue             0       running                 venue name    its state detail
// carry-fund        0                balance        asset unit    (yesterday's close)
// carry-position    0       lots                    asset unit    instrument, type, side, average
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

#include "Codes.h"
#include "DeskExport.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace desk {

struct DESK_EXPORT JournalEvent {
    enum class Kind {
        Order,
        Sent,
        Acknowledged,
        Rejected,
        Fill,
        FillCorrected,
        CancelAsked,
        Cancelled,
        Noted,
        Venue,
        CarryFund,
        CarryPosition
    };

    qint64 seq = 0; // given by the journal
    qint64 at = 0;  // ms since the epoch
    Kind kind = Kind::Order;
    qint64 serial = 0;
    qint64 amount = 0;
    Cents price = 0;
    QString ref;
    QString detail;
    qint64 venueSeq = 0;

    // "order", "fill", ...: the kind as the file has it; none for an unknown code.
    static QString kindCode(Kind kind);
    static bool kindFromCode(const QString &code, Kind *kind);
};

class DESK_EXPORT Journal final : public QObject {
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 1;

    // Why a journal could not be opened.
    enum class Failure { None, Folder, InUse, Unreadable, OtherVersion };

    explicit Journal(QObject *parent = nullptr);
    ~Journal() override;
    Q_DISABLE_COPY_MOVE(Journal)

    // Opens the file, or creates it (and its folder) for the profile and
    // trading day, holding a lock beside it for as long as it is open. A file
    // that is not a journal of this version is left as it is. False, with
    // failure() and problem() saying why, when it cannot be used.
    bool open(const QString &path, const QString &profile = {}, const QString &tradingDay = {});
    bool isOpen() const;
    Failure failure() const;
    QString path() const;
    // Empty while everything is written; else one line saying why not.
    QString problem() const;
    // Open, nothing waiting to be written, and the last write went.
    bool canWrite() const;

    // A value of the meta table; "idPrefix" is made when the file is created.
    QString meta(const QString &key) const;
    qint64 lastSeq() const;
    // Events written, from the first, up to and including upTo.
    QList<JournalEvent> events(qint64 upTo = -1) const;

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

Q_SIGNALS:
    void problemChanged(const QString &problem);

private:
    bool fail(Failure failure, const QString &problem);
    bool writeWaiting();
    void setProblem(const QString &problem);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desk
