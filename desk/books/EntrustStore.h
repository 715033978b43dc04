#pragma once
// Every entrust of the desk, and of the other seats it sees, one row each in
// the order they came (each seat's in serial order), and the only way
// their status moves (see Codes.h): each change below refuses, returning false
// and changing nothing, what the entrust's status does not allow, so that an
// entrust reaches exactly one final state and keeps it.

#include "desk/books/EntrustTable.h"
#include "desk/model/DeskExport.h"

#include <QHash>

namespace desk {

// An entrust of the store: its serial, and the seat that sent it, whose
// serials are its own; none for the store's own seat (setSeat).
struct DESK_EXPORT EntrustKey {
    EntrustKey(qint64 serialNo, const QString &seatName = {}) // NOLINT: a serial alone is the own seat's
        : serial(serialNo)
        , seat(seatName)
    {
    }
    qint64 serial;
    QString seat;
};

class DESK_EXPORT EntrustStore final : public EntrustTable {
    Q_OBJECT
public:
    using EntrustTable::EntrustTable;

    // The seat whose entrusts a serial alone names; none at first.
    void setSeat(const QString &seat);
    QString seat() const;

    // A new entrust, Unreported; its serial must be above every one of its
    // seat before it (its seat field, none for the store's own).
    bool add(const EntrustRecord &entrust);
    // Null when no entrust has that key.
    const EntrustRecord *find(const EntrustKey &key) const;
    int rowOf(const EntrustKey &key) const; // -1 when none

    // Unreported: sent to the venue.
    bool markSent(const EntrustKey &key, const QDateTime &time);
    // Unreported to Reported, working at price under the venue's number; once,
    // and after a fill that came first too (its status stays as the fill made it).
    bool acknowledge(const EntrustKey &key, Cents price, const QString &confirmNo, const QDateTime &time);
    // Open to Rejected, or to PartCancelled when some was dealt (the venue
    // refusing the rest after it acknowledged the order). venueDealt is what
    // the venue counts dealt, when it says: its trades may come after.
    bool reject(const EntrustKey &key, const QString &cause, const QDateTime &time, qint64 venueDealt = 0);
    // Open to Cancelled, or PartCancelled when some was dealt (by the desk's
    // count or the venue's); the rest is the cancelled amount. A cause
    // (expired, done for the day) becomes its revoke cause.
    bool cancel(const EntrustKey &key, const QDateTime &time, const QString &cause = {}, qint64 venueDealt = 0);
    // Any entrust: what the venue said of it without changing its state, such
    // as why a cancel was refused.
    bool note(const EntrustKey &key, const QString &cause, const QDateTime &time);
    // Open, and amount at most what remains: adds the fill; PartDealt, or
    // Dealt when nothing remains. A trade after the order's end is booked
    // too, up to its amount: it dealt before the order ended, and what the
    // end cancelled is that much less.
    bool fill(const EntrustKey &key, qint64 amount, Cents price, const QDateTime &time);
    // The venue cancelled (newAmount 0) or corrected a fill of oldAmount at
    // oldPrice. An open order works again for what is no longer dealt; one
    // that had ended has it cancelled, so a Dealt order may end PartCancelled
    // or Cancelled: the one way a final state changes.
    bool rebook(const EntrustKey &key, qint64 oldAmount, Cents oldPrice, qint64 newAmount, Cents newPrice,
                const QString &cause, const QDateTime &time);
    // What it still holds: funds frozen by a buy, position held back by a close.
    bool setHeld(const EntrustKey &key, Cents frozen, qint64 heldBack);

private:
    template <class Change>
    bool change(const EntrustKey &key, Change &&change);

    QString m_seat;
    QHash<QString, QHash<qint64, int>> m_rows; // by seat, then serial
    QHash<QString, qint64> m_lastSerial;       // by seat
};

} // namespace desk
