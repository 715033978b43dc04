#pragma once
// How the desk counts money, in whole cents, from an instrument's terms. The
// rules, with the figures of worked cases, are tested as a table.
//
// what              future                                     stock
// ----------------  -----------------------------------------  -------------------------------
// value             price × lots × multiplier                  price × lots × multiplier
// fee               perLot × lots + rate × value               the same
// margin            rate of the side × value                   none
// opening freezes   margin + open fee, at the order's price    buy: value + open fee
// opening fill      the fill's margin is used, its fee paid    buy: pays value + fee
// closing freezes   the larger of the close fees               nothing
// closing fill      releases the position's margin pro rata,   sell: receives value − fee
//                   books realized profit, pays the fee
// realized profit   (close − average) × lots × multiplier,     the same, told only: the cash
//                   negated for a short                        moved already
// floating profit   (last − average) × lots × multiplier,      the same
//                   negated for a short
//
// Each figure is rounded to the cent once, half away from zero, as the
// exchanges round fees and margins. A close splits into what was opened on
// earlier days (the close fee) and today (the close-today fee): yesterday's
// first, unless the order says which.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

namespace desk::money {

using Terms = ReferenceData::Terms;

DESK_EXPORT Cents roundCents(double cents);
DESK_EXPORT bool isFuture(const Terms &terms);
DESK_EXPORT Cents value(const Terms &terms, qint64 lots, Cents price);
DESK_EXPORT Cents fee(const ReferenceData::Fee &fee, const Terms &terms, qint64 lots, Cents price);
DESK_EXPORT Cents margin(const Terms &terms, PositionSide side, qint64 lots, Cents price);
// What an order of lots at price freezes until it deals or ends: for an
// opening future its margin and fee, for a stock buy its value and fee, for a
// future's close the larger fee; nothing for a stock sale.
DESK_EXPORT Cents freeze(const Terms &terms, Direction direction, OpenClose openClose, qint64 lots, Cents price);
// What closing lots opened at averagePrice gains at price.
DESK_EXPORT Cents realized(const Terms &terms, PositionSide side, qint64 lots, double averagePrice, Cents price);
// The same for lots still held, marked to last.
DESK_EXPORT double floating(const Terms &terms, PositionSide side, qint64 lots, double averagePrice, Cents last);

} // namespace desk::money
