#pragma once
// Every entrust of the desk, one row each in serial order, and the only way
// their status moves (see Codes.h): each change below refuses, returning false
// and changing nothing, what the entrust's status does not allow, so that an
// entrust reaches exactly one final state and keeps it.

#include "DeskExport.h"
#include "EntrustTable.h"

namespace desk {

class DESK_EXPORT EntrustStore final : public EntrustTable {
    Q_OBJECT
public:
    using EntrustTable::EntrustTable;

    // A new entrust, Unreported; its serial must be above every one before it.
    bool add(const EntrustRecord &entrust);
    // Null when no entrust has that serial.
    const EntrustRecord *find(qint64 serial) const;
    int rowOf(qint64 serial) const; // -1 when none

    // Unreported: sent to the venue.
    bool markSent(qint64 serial, const QDateTime &time);
    // Unreported to Reported, working at price under the venue's number.
    bool acknowledge(qint64 serial, Cents price, const QString &confirmNo, const QDateTime &time);
    // Open to Rejected, or to PartCancelled when some was dealt (the venue
    // refusing the rest after it acknowledged the order).
    bool reject(qint64 serial, const QString &cause, const QDateTime &time);
    // Open to Cancelled, or PartCancelled when some was dealt; the rest is the
    // cancelled amount. A cause (expired, done for the day) becomes its revoke cause.
    bool cancel(qint64 serial, const QDateTime &time, const QString &cause = {});
    // Any entrust: what the venue said of it without changing its state, such
    // as why a cancel was refused.
    bool note(qint64 serial, const QString &cause, const QDateTime &time);
    // Open, and amount at most what remains: adds the fill; PartDealt, or Dealt when nothing remains.
    bool fill(qint64 serial, qint64 amount, Cents price, const QDateTime &time);
    // The venue cancelled (newAmount 0) or corrected a fill of oldAmount at
    // oldPrice. An open order works again for what is no longer dealt; one
    // that had ended has it cancelled, so a Dealt order may end PartCancelled
    // or Cancelled: the one way a final state changes.
    bool rebook(qint64 serial, qint64 oldAmount, Cents oldPrice, qint64 newAmount, Cents newPrice,
                const QString &cause, const QDateTime &time);
    // What it still holds: funds frozen by a buy, position held back by a close.
    bool setHeld(qint64 serial, Cents frozen, qint64 heldBack);

private:
    template <class Change>
    bool change(qint64 serial, Change &&change);
};

} // namespace desk
