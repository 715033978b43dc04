/*
 * Works out values, fees, margins, freezes and profits in cents from an instrument's terms. value
 * is exact integer arithmetic; fee, margin and realized build on it and round once through
 * roundCents, while floating stays unrounded.
 */
#include "desk/model/Money.h"

#include <cmath>

namespace desk::money {

Cents roundCents(double cents)
{
    // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return Cents(std::llround(cents));
}

bool isFuture(const Terms &terms)
{
    return terms.kind == Terms::Kind::Future;
}

Cents value(const Terms &terms, qint64 lots, Cents price)
{
    return price * lots * terms.multiplier;
}

Cents fee(const ReferenceData::Fee &fee, const Terms &terms, qint64 lots, Cents price)
{
    // Example: 2 lots at 10000 cents with multiplier 10 have value 200000; perLot 150 and rate
    // 0.0001 give 300 + 20 = 320 cents.
    return roundCents(fee.perLot * double(lots) + fee.rate * double(value(terms, lots, price)));
}

Cents margin(const Terms &terms, PositionSide side, qint64 lots, Cents price)
{
    // A stock counts no margin, whatever margin rates its terms hold.
    if (!isFuture(terms))
        return 0;
    const double rate = side == PositionSide::Long ? terms.longMargin : terms.shortMargin;
    return roundCents(rate * double(value(terms, lots, price)));
}

Cents freeze(const Terms &terms, Direction direction, OpenClose openClose, qint64 lots, Cents price)
{
    if (openClose == OpenClose::Open && isFuture(terms))
        return margin(terms, positionSide(direction, openClose), lots, price) + fee(terms.open, terms, lots, price);
    if (isFuture(terms)) {
        // CloseToday and CloseYesterday each take their own fee; any other close freezes whichever
        // of the two fees is larger for these lots, so the freeze covers either split.
        const ReferenceData::Fee &closeFee = openClose == OpenClose::CloseToday ? terms.closeToday
                                             : openClose == OpenClose::CloseYesterday
                                                 ? terms.close
                                                 : (fee(terms.closeToday, terms, lots, price)
                                                            > fee(terms.close, terms, lots, price)
                                                        ? terms.closeToday
                                                        : terms.close);
        return fee(closeFee, terms, lots, price);
    }
    const ReferenceData::Fee &stockFee = openClose == OpenClose::Open ? terms.open : terms.close;
    return direction == Direction::Buy ? value(terms, lots, price) + fee(stockFee, terms, lots, price) : 0;
}

Cents realized(const Terms &terms, PositionSide side, qint64 lots, double averagePrice, Cents price)
{
    const double perUnit = double(price) - averagePrice;
    // Example: long 2 lots averaged at 10050.5, closed at 10100 with multiplier 10, give 49.5 × 2
    // × 10 = 990 cents.
    return roundCents((side == PositionSide::Long ? perUnit : -perUnit) * double(lots) * double(terms.multiplier));
}

double floating(const Terms &terms, PositionSide side, qint64 lots, double averagePrice, Cents last)
{
    // A last price of 0 gives 0 rather than marking the whole position against a zero price.
    if (lots == 0 || last == 0)
        return 0;
    const double perUnit = double(last) - averagePrice;
    return (side == PositionSide::Long ? perUnit : -perUnit) * double(lots) * double(terms.multiplier);
}

} // namespace desk::money
