/*
 * Decides, before anything goes, whether an order would be refused or needs confirming, reading
 * the books it is given and keeping only limits, the kill-switch flag and per-unit send times.
 * riskProblem applies kill switch, price band, order rate, position, margin and self-trade in that
 * order and returns the first refusal; bookProblem runs it, then checks funds and closable
 * position and hands back the price to freeze. confirmation asks about an out-of-band price when
 * the band does not refuse. noteSent feeds the rate check; cancelProblem and cancelWarning judge
 * cancels by the day's count per instrument.
 */
#include "desk/engine/PreTradeRisk.h"

#include "desk/model/Money.h"

#include <QDateTime>

#include <optional>

namespace desk {

namespace {

PositionStore::Key positionKey(const Order &order)
{
    // The side comes from direction and open/close together, so a close finds the position it
    // reduces.
    return {order.assetId, order.interCode, order.investType, positionSide(order.direction, order.openClose)};
}

// Where a priced order's limit lies against the band its unit allows around
// the last price: the operator confirms it, or it is refused, as set.
enum class Band { Within, BeyondPercent, BeyondTicks };

Band bandOf(const RiskLimits &limits, const Order &order, const Quote *quote, Cents tick)
{
    const std::optional<PriceKind> kind = priceKind(order.priceType);
    // Only priced orders against a positive last price are judged; anything else is Within.
    if (!kind || !isPriced(*kind) || !quote || quote->last <= 0)
        return Band::Within;
    const Cents away = qAbs(order.price - quote->last);
    // Percent is tested before ticks. Last 10 000, price 10 600, 5 %: 600 × 100 = 60 000 exceeds 5
    // × 10 000, BeyondPercent; with no percent limit, 10 ticks of 50 give 500, and 600 is
    // BeyondTicks.
    if (limits.fatFingerPercent > 0 && double(away) * 100.0 > limits.fatFingerPercent * double(quote->last))
        return Band::BeyondPercent;
    if (limits.fatFingerTicks > 0 && away > limits.fatFingerTicks * tick)
        return Band::BeyondTicks;
    return Band::Within;
}

} // namespace

PreTradeRisk::PreTradeRisk(const Books &books)
    : m_books(books)
{
}

void PreTradeRisk::setRiskLimits(const RiskLimits &limits)
{
    m_risk = limits;
    // Setting every unit's limits drops each unit's own, so all units then follow these.
    m_unitRisk.clear();
}

void PreTradeRisk::setRiskLimits(const QString &assetId, const RiskLimits &limits)
{
    m_unitRisk.insert(assetId, limits);
}

const RiskLimits &PreTradeRisk::riskLimits(const QString &assetId) const
{
    const auto own = m_unitRisk.constFind(assetId);
    // A unit without its own limits gets the shared ones.
    return own == m_unitRisk.cend() ? m_risk : *own;
}

void PreTradeRisk::setHalted(bool halted)
{
    m_halted = halted;
}

bool PreTradeRisk::isHalted() const
{
    return m_halted;
}

QString PreTradeRisk::confirmation(const Order &order) const
{
    const RiskLimits &limits = riskLimits(order.assetId);
    const Quote *quote = m_books.quotes()->find(order.interCode);
    // A refusing band is riskProblem's to report; past this test the band is not Within, so quote
    // is set with a positive last.
    if (limits.fatFingerRefuses
        || bandOf(limits, order, quote, m_books.reference().terms(order.interCode).tick) == Band::Within)
        return {};
    const Cents away = qAbs(order.price - quote->last);
    // The percentage has one decimal: 10 600 against 10 000 shows 600 away, 6.0 %.
    return tr("the price %1 is %2 from the last price %3 (%4 %): send it?")
        .arg(centsText(order.price), centsText(away), centsText(quote->last))
        .arg(double(away) * 100.0 / double(quote->last), 0, 'f', 1);
}

QString PreTradeRisk::riskProblem(const Order &order) const
{
    if (m_halted)
        return tr("the kill switch is on: no new orders until it is released");
    const RiskLimits &limits = riskLimits(order.assetId);
    const ReferenceData::Terms &terms = m_books.reference().terms(order.interCode);
    const std::optional<PriceKind> kind = priceKind(order.priceType);
    const bool priced = kind && isPriced(*kind);
    const Quote *quote = m_books.quotes()->find(order.interCode);
    // The band refuses only with fatFingerRefuses; otherwise it is left to confirmation().
    const Band band = limits.fatFingerRefuses ? bandOf(limits, order, quote, terms.tick) : Band::Within;
    if (band == Band::BeyondPercent)
        return tr("price band: %1 is more than %2 % from the last price %3")
            .arg(centsText(order.price))
            .arg(limits.fatFingerPercent)
            .arg(centsText(quote->last));
    if (band == Band::BeyondTicks)
        return tr("price band: %1 is more than %2 ticks from the last price %3")
            .arg(centsText(order.price))
            .arg(limits.fatFingerTicks)
            .arg(centsText(quote->last));
    // Counted per asset unit over the last 1000 ms from the times noteSent kept; with a limit of 5
    // and five sends in that second, the next is refused.
    if (limits.ordersPerSecond > 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        qint64 recent = 0;
        for (const qint64 at : m_sentTimes.value(order.assetId))
            recent += at > now - 1000 ? 1 : 0;
        if (recent >= limits.ordersPerSecond)
            return tr("order rate: %1 orders of asset unit %2 in the last second, the limit is %3")
                .arg(recent)
                .arg(order.assetId)
                .arg(limits.ordersPerSecond);
    }
    const bool opening = order.openClose == OpenClose::Open;
    // Both limits count opening orders only: lots held plus lots working plus this order. Held 3
    // long of an instrument, a buy-open working 2, this order 4: 9 lots, refused by a maxPosition
    // of 8.
    if (opening && (limits.maxPosition > 0 || limits.maxUnitPosition > 0)) {
        // Held, and working to be held.
        const PositionSide side = positionSide(order.direction, order.openClose);
        qint64 instrumentLots = order.amount;
        qint64 unitLots = order.amount;
        for (const PositionStore::Position &p : m_books.positions()->positions()) {
            if (p.key.assetId != order.assetId)
                continue;
            // The unit total adds every instrument and both sides.
            unitLots += p.amount;
            if (p.key.interCode == order.interCode && p.key.side == side)
                instrumentLots += p.amount;
        }
        // Working open entrusts of every seat in the books count, with no seat check.
        for (const EntrustRecord &e : m_books.entrusts()->records()) {
            if (isFinal(e.status) || e.openClose != OpenClose::Open || e.assetId != order.assetId)
                continue;
            unitLots += e.remaining();
            if (e.interCode == order.interCode && positionSide(e.direction, e.openClose) == side)
                instrumentLots += e.remaining();
        }
        if (limits.maxPosition > 0 && instrumentLots > limits.maxPosition)
            return tr("position limit: %1 lots of %2 held and working with this order, the limit is %3")
                .arg(instrumentLots)
                .arg(order.interCode)
                .arg(limits.maxPosition);
        if (limits.maxUnitPosition > 0 && unitLots > limits.maxUnitPosition)
            return tr("position limit: %1 lots in asset unit %2 held and working with this order, the limit is %3")
                .arg(unitLots)
                .arg(order.assetId)
                .arg(limits.maxUnitPosition);
    }
    // Futures only: this order's margin, at its price or at limit up for a market-type order (0
    // without a quote), is added to the unit's used and frozen margin; a unit without a fund
    // counts 0 in use.
    if (opening && limits.maxMargin > 0 && money::isFuture(terms)) {
        const FundStore::Fund *fund = m_books.funds()->find(order.assetId);
        const Cents price = priced ? order.price : (quote ? quote->limitUp : 0);
        const Cents margin = money::margin(terms, positionSide(order.direction, order.openClose), order.amount, price);
        const Cents inUse = fund ? fund->usedMargin + fund->frozen : 0;
        if (inUse + margin > limits.maxMargin)
            return tr("margin limit: %1 in use and frozen and %2 for this order, the limit is %3")
                .arg(centsText(inUse), centsText(margin), centsText(limits.maxMargin));
    }
    if (limits.selfTrade) {
        // A resting order of the desk's own on the other side that this one would deal with.
        for (const EntrustRecord &e : m_books.entrusts()->records()) {
            // Every non-final entrust of the instrument on the other side is looked at, with no
            // seat check.
            if (isFinal(e.status) || e.interCode != order.interCode || e.direction == order.direction
                || e.direction == Direction::None)
                continue;
            const bool restingPriced = priceKind(e.priceType) && isPriced(*priceKind(e.priceType));
            // A market-type order on either side is taken to cross; priced ones cross when the buy
            // reaches the sell: a buy at 100 against a sell at 101 does not, at 101 it does.
            const bool crosses = !priced || !restingPriced
                                 || (order.direction == Direction::Buy ? order.price >= e.price
                                                                       : order.price <= e.price);
            if (crosses)
                return tr("self-trade: it would deal with the desk's own entrust %1 (%2 %3 at %4)")
                    .arg(e.serial)
                    .arg(e.direction == Direction::Buy ? tr("buy") : tr("sell"))
                    .arg(e.remaining())
                    .arg(restingPriced ? centsText(e.price) : tr("market"));
        }
    }
    return {};
}

QString PreTradeRisk::bookProblem(const Order &order, Cents *freezePrice) const
{
    *freezePrice = 0;
    if (const QString risk = riskProblem(order); !risk.isEmpty())
        return risk;
    const ReferenceData::Terms &terms = m_books.reference().terms(order.interCode);
    const bool opening = order.openClose == OpenClose::Open;
    // Funds are checked for futures of either direction and for buys of anything else; other sells
    // need none.
    if (money::isFuture(terms) || order.direction == Direction::Buy) {
        Cents price = order.price;
        if (!isPriced(*priceKind(order.priceType))) {
            // A market-type order is counted at the price it could deal at worst.
            const Quote *quote = m_books.quotes()->find(order.interCode);
            // The worst price is limit up, else last, else 0; only opening orders and buys are
            // refused for want of a quote or limits, so a closing futures sell goes on at last or
            // 0.
            price = quote ? (quote->limitUp > 0 ? quote->limitUp : quote->last) : 0;
            if (opening || order.direction == Direction::Buy) {
                if (!quote)
                    return tr("no quote for %1 yet").arg(order.interCode);
                if (quote->limitUp <= 0)
                    return tr("the limits of %1 are not known yet: a market-type order cannot be priced")
                        .arg(order.interCode);
            }
        }
        const Cents needed = money::freeze(terms, order.direction, order.openClose, order.amount, price);
        const FundStore::Fund *fund = m_books.funds()->find(order.assetId);
        const Cents available = fund ? fund->available() : 0;
        // A unit with no fund has 0 available.
        if (needed > available)
            return tr("not enough funds: %1 needed, %2 available").arg(centsText(needed), centsText(available));
        *freezePrice = price;
    }
    if (isClose(order.openClose)) {
        const PositionStore::Key key = positionKey(order);
        const PositionStore::Position *position = m_books.positions()->find(key);
        // A close is measured against what the position has for that kind of close; no position
        // counts 0.
        const qint64 available = position ? position->availableFor(order.openClose) : 0;
        if (order.amount > available) {
            const QString which = order.openClose == OpenClose::CloseToday       ? tr("today's ")
                                  : order.openClose == OpenClose::CloseYesterday ? tr("yesterday's ")
                                                                                 : QString();
            return (key.side == PositionSide::Long ? tr("not enough %1long position to close: %2 available")
                                                   : tr("not enough %1short position to close: %2 available"))
                .arg(which)
                .arg(available);
        }
    }
    return {};
}

void PreTradeRisk::noteSent(const QString &assetId, qint64 now)
{
    // The unit's list is made on its first send.
    QList<qint64> &times = m_sentTimes[assetId];
    // Times a second old or more are dropped at each send, keeping the list to the last second.
    times.removeIf([now](qint64 at) { return at <= now - 1000; });
    times.append(now);
}

QString PreTradeRisk::cancelProblem(const EntrustRecord &entrust) const
{
    const RiskLimits &limits = riskLimits(entrust.assetId);
    const int cancels = m_books.cancelsOf(entrust.interCode);
    // A limit of 0 or below never refuses; with a limit of 50, the cancel asked after 50 is
    // refused.
    if (limits.cancelsPerInstrument <= 0 || cancels < limits.cancelsPerInstrument)
        return {};
    return tr("Cancel limit: %1 cancels of %2 asked today, the limit is %3; entrust %4 not cancelled")
        .arg(cancels)
        .arg(entrust.interCode)
        .arg(limits.cancelsPerInstrument)
        .arg(entrust.serial);
}

QString PreTradeRisk::cancelWarning(const EntrustRecord &entrust) const
{
    const RiskLimits &limits = riskLimits(entrust.assetId);
    const int cancels = m_books.cancelsOf(entrust.interCode);
    // Warns just once, when this cancel would be the cancelWarning-th: a warning at 40 with 39
    // asked speaks, and with 40 asked it does not.
    if (limits.cancelWarning <= 0 || cancels + 1 != limits.cancelWarning)
        return {};
    return tr("%1 cancels of %2 asked today; no more than %3 are allowed")
        .arg(cancels + 1)
        .arg(entrust.interCode)
        .arg(limits.cancelsPerInstrument);
}

} // namespace desk
