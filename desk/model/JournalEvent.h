#pragma once
// One fact of the day as the journal keeps it: what the desk learned or did,
// about which entrust, with its figures. Journal.h has what each kind holds
// in each field, and the file that keeps them.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

#include <QString>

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
        CarryPosition,
        Alert,
        Seen,
        CancelRequest,
        Halt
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
    // The seat that wrote it, for another seat's event of the day in a
    // database (Journal::otherSeatsEvents); empty for the journal's own.
    QString seat;

    // "order", "fill", ...: the kind as the file has it; none for an unknown code.
    static QString kindCode(Kind kind);
    static bool kindFromCode(const QString &code, Kind *kind);
    // Whether an event of the kind is on the disk before its write returns:
    // what goes to the venue next, and the day's start. The venue's answers
    // can come again.
    static bool isFlushed(Kind kind);
};

} // namespace desk
