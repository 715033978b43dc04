#pragma once
// An order as the operator's ticket gives it, and the check every venue and
// the ticket apply before it goes anywhere.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

#include <QString>

namespace desk {

struct Quote;
struct ReferenceData;

struct DESK_EXPORT Order {
    QString productId;
    QString assetId;
    QString interCode; // the instrument
    QString marketNo;  // as the ticket shows them; the reference data's are authoritative
    QString stockCode;
    QString investType;
    Direction direction = Direction::None;
    OpenClose openClose = OpenClose::None;
    qint64 amount = 0; // 0 when the ticket's text is not a whole number
    QString priceType;
    Cents price = 0; // 0 when the ticket's text is not a price in whole cents
};

// Why the order must be refused, as a sentence the operator reads, in the
// desk's language; empty when it may go. With a quote whose limits are
// known (above 0), a priced order must also lie within them.
DESK_EXPORT QString orderProblem(const Order &order, const ReferenceData &reference, const Quote *quote = nullptr);

// Cents as the operator writes them: "12.30".
DESK_EXPORT QString centsText(Cents cents);

} // namespace desk
