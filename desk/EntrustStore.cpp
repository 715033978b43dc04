/*
 * Keeps every entrust as one row of the table, in rising serial order, and changes its status and
 * amounts only through change. change copies the row, lets a check-and-edit lambda decide, and
 * writes the copy back with replace only when the lambda says yes. rowOf finds rows by binary
 * search, which works only because add refuses any serial not above the last row's. Each status
 * method returns false, leaving the row untouched, when the serial is unknown or its lambda
 * refuses.
 */
#include "EntrustStore.h"

#include <algorithm>

namespace desk {

bool EntrustStore::add(const EntrustRecord &entrust)
{
    // Example: with rows of serial 5 and 9, serial 9 or 7 is refused and 10 is appended; an empty
    // table takes any serial.
    if (!records().isEmpty() && entrust.serial <= records().constLast().serial)
        return false;
    append(entrust);
    return true;
}

int EntrustStore::rowOf(qint64 serial) const
{
    const QList<EntrustRecord> &rows = records();
    // lower_bound gives the first row whose serial is not below the one sought; that row is the
    // entrust only when its serial matches exactly, else the result is -1.
    const auto it = std::lower_bound(rows.cbegin(), rows.cend(), serial,
                                     [](const EntrustRecord &r, qint64 s) { return r.serial < s; });
    return it != rows.cend() && it->serial == serial ? int(it - rows.cbegin()) : -1;
}

const EntrustRecord *EntrustStore::find(qint64 serial) const
{
    const int row = rowOf(serial);
    return row < 0 ? nullptr : &record(row);
}

// Applies change to a copy of the entrust; the row changes only when it says yes.
template <class Change>
bool EntrustStore::change(qint64 serial, Change &&change)
{
    const int row = rowOf(serial);
    if (row < 0)
        return false;
    EntrustRecord entrust = record(row);
    // replace writes the whole edited copy at once, so a lambda that refuses after editing some
    // fields leaves the stored row as it was.
    if (!change(entrust))
        return false;
    replace(row, entrust);
    return true;
}

bool EntrustStore::markSent(qint64 serial, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        // Only an Unreported entrust takes the send time; the status stays Unreported, so
        // acknowledge can still follow it.
        if (e.status != EntrustStatus::Unreported)
            return false;
        e.reportTime = e.updated = time;
        return true;
    });
}

bool EntrustStore::acknowledge(qint64 serial, Cents price, const QString &confirmNo, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        // The same Unreported check means a second acknowledge of one entrust is refused and keeps
        // the first price and number.
        if (e.status != EntrustStatus::Unreported)
            return false;
        e.status = EntrustStatus::Reported;
        e.price = price;
        e.confirmNo = confirmNo;
        e.confirmTime = e.updated = time;
        return true;
    });
}

bool EntrustStore::reject(qint64 serial, const QString &cause, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        if (isFinal(e.status))
            return false;
        // Refused after some of it dealt: the rest no longer works.
        if (e.dealtAmount > 0) {
            // Example: amount 100 with 40 dealt ends PartCancelled with 60 cancelled.
            e.cancelledAmount = e.amount - e.dealtAmount;
            e.status = EntrustStatus::PartCancelled;
        } else {
            e.status = EntrustStatus::Rejected;
        }
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::cancel(qint64 serial, const QDateTime &time, const QString &cause)
{
    return change(serial, [&](EntrustRecord &e) {
        if (isFinal(e.status))
            return false;
        // Example: amount 100 with nothing dealt ends Cancelled with 100 cancelled; with 25 dealt,
        // PartCancelled with 75.
        e.cancelledAmount = e.amount - e.dealtAmount;
        e.status = e.dealtAmount > 0 ? EntrustStatus::PartCancelled : EntrustStatus::Cancelled;
        // An empty cause keeps any earlier revoke cause, such as one set by note.
        if (!cause.isEmpty())
            e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::note(qint64 serial, const QString &cause, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        // No status check: note accepts any entrust, final ones included, and only the cause and
        // time change.
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::fill(qint64 serial, qint64 amount, Cents price, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        // Refused: fewer than 1 lot, more than remaining(), or a price not above zero. Example:
        // amount 100 with 30 dealt; an accepted fill of 70 at 1250 cents brings dealtAmount to
        // 100, adds 87500 to dealtBalance and makes it Dealt.
        if (isFinal(e.status) || amount < 1 || amount > e.remaining() || price <= 0)
            return false;
        e.dealtAmount += amount;
        e.dealtBalance += amount * price;
        ++e.dealCount;
        // Only the first accepted fill sets the first deal time; later fills leave it alone.
        if (!e.firstDealTime.isValid())
            e.firstDealTime = time;
        e.status = e.dealtAmount == e.amount ? EntrustStatus::Dealt : EntrustStatus::PartDealt;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::rebook(qint64 serial, qint64 oldAmount, Cents oldPrice, qint64 newAmount, Cents newPrice,
                          const QString &cause, const QDateTime &time)
{
    return change(serial, [&](EntrustRecord &e) {
        // dealt is what the total would be once the old fill is swapped for the new one.
        const qint64 dealt = e.dealtAmount - oldAmount + newAmount;
        // Refused when the old fill is not within what is dealt, the new amount is negative or
        // would overfill, or a kept fill has no positive price.
        if (oldAmount < 1 || oldAmount > e.dealtAmount || newAmount < 0 || dealt > e.amount
            || (newAmount > 0 && newPrice <= 0))
            return false;
        e.dealtAmount = dealt;
        // Example: amount 100, all dealt; a fill of 30 at 1000 cancelled (newAmount 0) leaves
        // dealt 70, takes 30000 off dealtBalance and one off dealCount.
        e.dealtBalance += newAmount * newPrice - oldAmount * oldPrice;
        if (newAmount == 0)
            --e.dealCount;
        // Fully dealt again clears any cancelled amount; an open entrust works again for what is
        // no longer dealt; a final one has the rest cancelled, 30 in the example above.
        if (dealt == e.amount) {
            e.status = EntrustStatus::Dealt;
            e.cancelledAmount = 0;
        } else if (!isFinal(e.status)) {
            e.status = dealt > 0 ? EntrustStatus::PartDealt : EntrustStatus::Reported;
        } else {
            e.status = dealt > 0 ? EntrustStatus::PartCancelled : EntrustStatus::Cancelled;
            e.cancelledAmount = e.amount - dealt;
        }
        e.revokeCause = cause;
        e.updated = time;
        return true;
    });
}

bool EntrustStore::setHeld(qint64 serial, Cents frozen, qint64 heldBack)
{
    return change(serial, [&](EntrustRecord &e) {
        // Overwrites both held values rather than adding to them, on any entrust whatever its
        // status.
        e.frozen = frozen;
        e.heldBack = heldBack;
        return true;
    });
}

} // namespace desk
