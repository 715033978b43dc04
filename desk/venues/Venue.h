#pragma once
// Where orders go: a venue takes the desk's orders under the desk's serial
// numbers and answers with entrust updates, fills and quotes. The simulated
// venue implements it; so does any gateway to a real one.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/Order.h"
#include "desk/model/Quote.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace desk {

// The venue's word on an order. The status is Reported (acknowledged, with
// the price it works at and the venue's own number), Rejected (with the cause)
// or Cancelled / PartCancelled (the rest of it no longer works). Fills come as
// Fill; PartDealt and Dealt follow from them.
struct EntrustUpdate {
    qint64 serial = 0;
    EntrustStatus status = EntrustStatus::Reported;
    Cents price = 0;     // Reported: the price it works at; 0 for a market-type order
    QString confirmNo;   // Reported: the venue's number for the order
    QString revokeCause; // Rejected: why; Cancelled: why, when the venue ended it (expired)
    qint64 venueSeq = 0; // the venue's number of the message that brought it; 0 for none
    // Rejected, Cancelled: what the venue counts dealt of the order, when it
    // says; its trades may come after this word.
    qint64 dealt = 0;
};

// One fill of an order. dealId is the venue's, unique among its fills.
struct Fill {
    qint64 serial = 0;
    QString dealId;
    qint64 amount = 0;
    Cents price = 0;
    qint64 venueSeq = 0; // as in EntrustUpdate
};

// The client order id of an entrust: the day's prefix and its serial.
DESK_EXPORT QString clientOrderId(const QString &prefix, qint64 serial);

// An order of the day as the journal left it, for a venue picking the day up
// after a restart.
struct DayOrder {
    qint64 serial = 0;
    QString clientId;
    Order order; // as it went, at the price it works at once acknowledged
    EntrustStatus status = EntrustStatus::Unreported;
    QString confirmNo;
    qint64 dealt = 0;
    Cents dealtBalance = 0; // price times lots of what dealt
    int fills = 0;
    QStringList dealIds; // the fills taken, by the venue's ids
    int cancelsAsked = 0;
};

class DESK_EXPORT Venue : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // "sim", ...: how the status bar names it.
    virtual QString name() const = 0;
    virtual bool isRunning() const = 0;

    // Takes an order under the desk's serial number. The answers come through
    // the signals, possibly before submit returns.
    virtual void submit(qint64 serial, const desk::Order &order) = 0;
    // Asks to cancel an order while it is open; an order no longer open stays
    // as it ended.
    virtual void cancel(qint64 serial) = 0;
    // Asks the venue where an open order stands, as the operator may when
    // it has not answered; the answer comes as any other. False when it
    // cannot be asked now; a venue that always answers at once has nothing
    // to ask and says so.
    virtual bool query(qint64 serial)
    {
        Q_UNUSED(serial);
        return false;
    }
    // The desk wants the instrument's quotes from now on. A venue that
    // publishes every quote anyway has nothing to do.
    virtual void watch(const QString &interCode) { Q_UNUSED(interCode); }
    // More about the state, for the operator: where it is connected, why it
    // is not. Changes come with runningChanged.
    virtual QString stateDetail() const { return {}; }
    // Starts talking to the venue, once the desk has picked up the day: a
    // remote venue connects. False, with why, when it cannot start.
    virtual bool begin(QString *error)
    {
        Q_UNUSED(error);
        return true;
    }
    // Picks up the day after a restart, before any new order: the day's
    // client order ids start with idPrefix, its orders stand as given, and
    // lastVenueSeq is the last message of this venue the journal holds.
    virtual void resume(const QString &idPrefix, const QList<desk::DayOrder> &orders, qint64 lastVenueSeq)
    {
        Q_UNUSED(idPrefix);
        Q_UNUSED(orders);
        Q_UNUSED(lastVenueSeq);
    }

Q_SIGNALS:
    void entrustUpdated(const desk::EntrustUpdate &update);
    void dealt(const desk::Fill &fill);
    // The venue cancelled (a trade bust: correction.amount 0) or corrected a
    // fill it had sent under dealId; the correction carries the new figures
    // under a deal id of its own.
    void fillCorrected(qint64 serial, const QString &dealId, const desk::Fill &correction, const QString &cause);
    void quoted(const desk::Quote &quote);
    void runningChanged(bool running);
    // What the venue said of an order without changing its state, for the
    // operator: a cancel refused and why ("too late to cancel"), its sums
    // disagreeing with the desk's, no answer in time.
    void noted(qint64 serial, const QString &text, qint64 venueSeq);
    // A connection to a remote venue failed while not connected; why, as
    // the state detail says.
    void connectFailed(const QString &detail);
    // A report the venue sent that the desk cannot use (for no order it
    // sent, or not readable), why; what the venue said of itself, for the
    // operator (it answers no status request).
    void reportRefused(const QString &why);
    void remarked(const QString &text);
};

} // namespace desk
