/*
 * Checks an order against the reference data and an optional quote, and returns the first refusal
 * as a translated sentence, or an empty string when there is none; it also formats cents for those
 * sentences. The checks run in a fixed order: product, asset unit and its product, instrument,
 * investment type, direction and open/close, amount, price type, then price.
 */
#include "desk/model/Order.h"

#include "desk/model/Quote.h"
#include "desk/model/ReferenceData.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace desk {

QString orderProblem(const Order &order, const ReferenceData &reference, const Quote *quote)
{
    if (!reference.product(order.productId))
        return QCoreApplication::translate("desk::Order", "unknown product \"%1\"").arg(order.productId);
    const ReferenceData::AssetUnit *unit = reference.assetUnit(order.assetId);
    if (!unit)
        return QCoreApplication::translate("desk::Order", "unknown asset unit \"%1\"").arg(order.assetId);
    if (unit->productId != order.productId)
        return QCoreApplication::translate("desk::Order", "asset unit %1 belongs to product %2, not to product %3")
            .arg(unit->id, unit->productId, order.productId);
    const ReferenceData::Instrument *instrument = reference.instrument(order.interCode);
    if (!instrument)
        return QCoreApplication::translate("desk::Order", "unknown instrument \"%1\"").arg(order.interCode);
    const ReferenceData::Terms &terms = instrument->terms;
    if (!reference.investType(order.investType))
        return QCoreApplication::translate("desk::Order", "unknown investment type \"%1\"").arg(order.investType);
    if (order.direction == Direction::None)
        return QCoreApplication::translate("desk::Order", "no direction chosen: Buy or Sale");
    if (order.openClose == OpenClose::None)
        return QCoreApplication::translate("desk::Order", "neither Open nor Close chosen");
    if (order.amount < 1)
        return QCoreApplication::translate("desk::Order", "the amount must be a whole number above 0");
    // An instrument's maxOrder above 0 can only lower the reference-wide maximum: maxOrder 50 with
    // maxAmount 100 allows 50, while maxOrder 200 still allows only 100.
    const qint64 largest = terms.maxOrder > 0 ? qMin(terms.maxOrder, reference.maxAmount) : reference.maxAmount;
    if (order.amount > largest)
        return QCoreApplication::translate("desk::Order", "the amount %1 is above the maximum %2")
            .arg(order.amount)
            .arg(largest);
    // A lot of 1 or less skips this check; amount 150 with lot 100 leaves 50 over and is refused.
    if (terms.lot > 1 && order.amount % terms.lot != 0)
        return QCoreApplication::translate("desk::Order", "the amount %1 is not a whole number of lots of %2")
            .arg(order.amount)
            .arg(terms.lot);
    const std::optional<PriceKind> kind = priceKind(order.priceType);
    // The code must both be in the reference data and map to a price kind; an unpriced kind skips
    // every price check below.
    if (!reference.priceType(order.priceType) || !kind)
        return QCoreApplication::translate("desk::Order", "unknown price type \"%1\"").arg(order.priceType);
    if (isPriced(*kind)) {
        if (order.price <= 0)
            return QCoreApplication::translate("desk::Order", "the price must be above 0 with at most two decimals");
        // Example: a tick of 5 refuses price 1003 (10.03) and takes 1005.
        if (terms.tick > 1 && order.price % terms.tick != 0)
            return QCoreApplication::translate("desk::Order", "the price %1 is not a whole number of ticks of %2")
                .arg(centsText(order.price), centsText(terms.tick));
        // Limits not known yet (0) refuse nothing.
        if (quote && quote->limitUp > 0 && (order.price > quote->limitUp || order.price < quote->limitDown))
            return QCoreApplication::translate("desk::Order", "the price %1 is outside today's limits %2 to %3")
                .arg(centsText(order.price), centsText(quote->limitDown), centsText(quote->limitUp));
    }
    return {};
}

QString centsText(Cents cents)
{
    // Sign and magnitude are split so the cents part never comes out negative: -1205 gives
    // "-12.05", and 7 gives "0.07".
    const QString sign = cents < 0 ? u"-"_s : QString();
    const Cents magnitude = cents < 0 ? -cents : cents;
    return sign + QString::number(magnitude / 100) + u'.' + QString::number(magnitude % 100).rightJustified(2, u'0');
}

} // namespace desk
