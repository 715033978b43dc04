/*
 * Keeps the entrust rows indexed by seat and then by serial, on top of the table's one row list,
 * and moves each row only through a copy, check and replace step. add records the new row's index
 * before appending it, so the index of each seat's serials matches the table rows. Every later
 * change finds the row with rowOf, edits a copy in change, and writes it back with replace only
 * when the lambda accepts. An empty seat, in a record or in a key, stands for m_seat as it is at
 * that moment. So setSeat must come before own entrusts are added, or they are filed under the
 * empty name and a later key with no seat misses them.
 */
#include "desk/books/EntrustStore.h"

namespace desk {

void EntrustStore::setSeat(const QString &seat)
{
    m_seat = seat;
}

QString EntrustStore::seat() const
{
    return m_seat;
}

bool EntrustStore::add(const EntrustRecord &entrust)
{
    // An empty seat field files the entrust under the store's own seat as it stands now.
    const QString seat = entrust.seat.isEmpty() ? m_seat : entrust.seat;
    const auto last = m_lastSerial.constFind(seat);
    // Serials must rise within each seat. After serial 7, a 7 or a 5 for that seat is refused and
    // nothing changes. A seat's first serial is always taken.
    if (last != m_lastSerial.cend() && entrust.serial <= *last)
        return false;
    m_lastSerial.insert(seat, entrust.serial);
    // The index is read before append, so it is the new row's position: rows are only appended,
    // never removed.
    m_rows[seat].insert(entrust.serial, int(records().size()));
    append(entrust);
    return true;
}

int EntrustStore::rowOf(const EntrustKey &key) const
{
    const auto seat = m_rows.constFind(key.seat.isEmpty() ? m_seat : key.seat);
    // -1 both when the seat has no entrusts and when the seat has none with that serial.
    return seat == m_rows.cend() ? -1 : seat->value(key.serial, -1);
}

const EntrustRecord *EntrustStore::find(const EntrustKey &key) const
{
    const int row = rowOf(key);
    // Points into the row list, so read it before the next add, whose append may move the rows.
    return row < 0 ? nullptr : &record(row);
}

// Applies change to a copy of the entrust; the row changes only when it says yes.
template <class Change>
bool EntrustStore::change(const EntrustKey &key, Change &&change)
{
    const int row = rowOf(key);
    if (row < 0)
        return false;
    // Working on a copy means a refusing lambda leaves the row, and any view of it, exactly as it
    // was. Only an accepted change is written back and signalled.
    EntrustRecord entrust = record(row);
    if (!change(entrust))
        return false;
    replace(row, entrust);
    return true;
}

bool EntrustStore::markSent(const EntrustKey &key, const QDateTime &time)
{
    return change(key, [&](EntrustRecord &e) {
        // Only an Unreported entrust can be marked sent, so a second markSent is refused.
        if (e.status != EntrustStatus::Unreported)
            return false;
        // The status stays Unreported; only acknowledge moves it on to Reported.
        e.reportTime = e.updated = time;
        return true;
    });
}

bool EntrustStore::acknowledge(const EntrustKey &key, Cents price, const QString &confirmNo, const QDateTime &time)
{
    return change(key, [&](EntrustRecord &e) {
        // Once; a fill may have come first.
        if (isFinal(e.status) || e.confirmTime.isValid())
            return false;
        // A fill that came first has already moved the status past Unreported, and that status is
        // kept. Only the price, the venue's number and the time are set.
        if (e.status == EntrustStatus::Unreported)
            e.status = EntrustStatus::Reported;
        e.price = price;
        e.confirmNo = confirmNo;
        e.confirmTime = e.updated = time;
        return true;
    });
}

bool EntrustStore::reject(const EntrustKey &key, const QString &cause, const QDateTime &time, qint64 venueDealt)
{
    return change(key, [&](EntrustRecord &e) {
        if (isFinal(e.status))
            return false;
        // Clamped to the entrust's amount. For amount 100, a venueDealt of 150 becomes 100 and -5
        // becomes 0.
        e.venueDealt = qBound<qint64>(0, venueDealt, e.amount);
        // The larger of the desk's count and the venue's count decides, since the venue's trades
        // may come later. Amount 100, dealtAmount 30, venueDealt 50: dealt is 50, 50 is cancelled,
        // and the status is PartCancelled.
        const qint64 dealt = qMax(e.dealtAmount, e.venueDealt);
        // Refused after some of it dealt: the rest no longer works.
        if (dealt > 0) {
            e.cancelledAmount = e.amount - dealt;
            e.status = EntrustStatus::PartCancelled;
        } else {
            e.status = EntrustStatus::Rejected;
        }
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::cancel(const EntrustKey &key, const QDateTime &time, const QString &cause, qint64 venueDealt)
{
    return change(key, [&](EntrustRecord &e) {
        if (isFinal(e.status))
            return false;
        e.venueDealt = qBound<qint64>(0, venueDealt, e.amount);
        const qint64 dealt = qMax(e.dealtAmount, e.venueDealt);
        // Amount 100 with nothing dealt by either count: 100 cancelled, and the status is
        // Cancelled.
        e.cancelledAmount = e.amount - dealt;
        e.status = dealt > 0 ? EntrustStatus::PartCancelled : EntrustStatus::Cancelled;
        // An empty cause keeps any revoke cause set earlier, such as one from note.
        if (!cause.isEmpty())
            e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::note(const EntrustKey &key, const QString &cause, const QDateTime &time)
{
    return change(key, [&](EntrustRecord &e) {
        // No status check here, so a final entrust takes a note too; note fails only when the key
        // is unknown.
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::fill(const EntrustKey &key, qint64 amount, Cents price, const QDateTime &time)
{
    return change(key, [&](EntrustRecord &e) {
        // Read before the change: it tells whether this fill arrives after the order ended.
        const bool ended = isFinal(e.status);
        // Of all the statuses, only Dealt refuses outright; other ended orders still take a late
        // fill. The amount must fit what remains. With amount 100 and 60 dealt, only 1 to 40 is
        // accepted.
        if (e.status == EntrustStatus::Dealt || amount < 1 || amount > e.amount - e.dealtAmount || price <= 0)
            return false;
        e.dealtAmount += amount;
        // The balance grows by amount times price in Cents. For example, 10 at 1250 adds 12500.
        e.dealtBalance += amount * price;
        ++e.dealCount;
        if (!e.firstDealTime.isValid())
            e.firstDealTime = time;
        if (e.dealtAmount == e.amount) {
            e.status = EntrustStatus::Dealt;
            e.cancelledAmount = 0;
        } else if (ended) {
            e.status = EntrustStatus::PartCancelled;
            // Amount 100 is cancelled with venueDealt 30 and dealtAmount 0, which cancels 70. A
            // late fill of 30 keeps 70 cancelled. A late fill of 40 lowers the cancelled amount to
            // 60.
            e.cancelledAmount = e.amount - qMax(e.dealtAmount, e.venueDealt);
        } else {
            e.status = EntrustStatus::PartDealt;
        }
        e.updated = time;
        return true;
    });
}

bool EntrustStore::rebook(const EntrustKey &key, qint64 oldAmount, Cents oldPrice, qint64 newAmount, Cents newPrice,
                          const QString &cause, const QDateTime &time)
{
    return change(key, [&](EntrustRecord &e) {
        // The new dealt total. For example, 60 dealt, with a fill of 20 corrected to 5, gives 45.
        const qint64 dealt = e.dealtAmount - oldAmount + newAmount;
        if (oldAmount < 1 || oldAmount > e.dealtAmount || newAmount < 0 || dealt > e.amount
            || (newAmount > 0 && newPrice <= 0))
            return false;
        e.dealtAmount = dealt;
        // Swaps the old fill's value for the new one. It uses the oldPrice passed in, so the
        // caller must give the price the fill was booked at.
        e.dealtBalance += newAmount * newPrice - oldAmount * oldPrice;
        // A fill cancelled outright stops counting as a deal. A correction to a nonzero amount
        // keeps the count.
        if (newAmount == 0)
            --e.dealCount;
        if (dealt == e.amount) {
            e.status = EntrustStatus::Dealt;
            e.cancelledAmount = 0;
        } else if (!isFinal(e.status)) {
            // An open order with nothing left dealt goes back to Reported and works again.
            e.status = dealt > 0 ? EntrustStatus::PartDealt : EntrustStatus::Reported;
        } else {
            // For an ended order, what is no longer dealt is cancelled. A PartCancelled order of
            // 100 with 60 dealt that loses a fill of 20 has 40 dealt and 60 cancelled.
            e.status = dealt > 0 ? EntrustStatus::PartCancelled : EntrustStatus::Cancelled;
            e.cancelledAmount = e.amount - dealt;
        }
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::setHeld(const EntrustKey &key, Cents frozen, qint64 heldBack)
{
    return change(key, [&](EntrustRecord &e) {
        // Written as given, whatever the status; the caller works out both figures.
        e.frozen = frozen;
        e.heldBack = heldBack;
        return true;
    });
}

} // namespace desk
