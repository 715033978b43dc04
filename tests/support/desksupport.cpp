/*
 * Test helpers for a trading desk: they build sample orders from "Field=value" changes, check that
 * a desk's entrusts, fills, positions and funds agree, render the books as text or a short digest
 * for comparing runs, write FIX session settings, and drive random trading against a simulated
 * venue. storeDisagreement rebuilds each store from the one beneath it. Fills are summed per
 * entrust, and each entrust is checked against its sums and status. Positions are checked against
 * fills plus yesterday's holding, less what entrusts hold back. Funds are checked against fill
 * cash, fees, margins and realized profit. Each checker returns an empty string when all agrees,
 * otherwise a message naming the first disagreement.
 */
#include "desksupport.h"

#include "desk/model/Money.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// The order's text fields by the ticket's names.
const std::pair<const char16_t *, QString Order::*> kTextFields[] = {
    {u"ProductId", &Order::productId}, {u"AssetId", &Order::assetId},     {u"InterCode", &Order::interCode},
    {u"MarketNo", &Order::marketNo},   {u"StockCode", &Order::stockCode}, {u"InvestType", &Order::investType},
    {u"PriceType", &Order::priceType},
};

// Whole cents, as "12.3" or "12.30", or 0.
Cents priceCents(const QString &text)
{
    // Only unsigned digits with at most two decimals match, so "-1" or "12.345" give 0. "12.3"
    // gives 12*100 + "30" = 1230, and "12" pads an empty second capture to "00", giving 1200.
    static const QRegularExpression pattern(u"^(\\d+)(?:\\.(\\d{1,2}))?$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch()
               ? match.captured(1).toLongLong() * 100 + match.captured(2).leftJustified(2, u'0').toLongLong()
               : 0;
}

} // namespace

// Starts from a fixed buy-open order and applies each change in list order, so a later change of
// the same field wins. The default price 10000 is what "Price=100" would give. An unknown field
// name stops the test through qFatal.
desk::Order sampleOrder(const QStringList &changes)
{
    Order order;
    order.productId = u"100"_s;
    order.assetId = u"1001"_s;
    order.interCode = u"000001SZ"_s;
    order.stockCode = u"000001"_s;
    order.investType = u"a"_s;
    order.direction = Direction::Buy;
    order.openClose = OpenClose::Open;
    order.amount = 10;
    order.priceType = u"1"_s;
    order.price = 10000;
    for (const QString &change : changes) {
        // The value is everything after the first '=', so it may itself hold '='; a change with no
        // '=' yields the whole text as field and an empty value.
        const QString field = change.section(u'=', 0, 0);
        const QString value = change.section(u'=', 1);
        const auto text = std::find_if(std::begin(kTextFields), std::end(kTextFields),
                                       [&](const auto &entry) { return field == QStringView(entry.first); });
        if (text != std::end(kTextFields))
            order.*(text->second) = value;
        else if (field == u"MM"_s)
            order.direction = value == u"Buy"_s    ? Direction::Buy
                              : value == u"Sale"_s ? Direction::Sell
                                                   : Direction::None;
        else if (field == u"KP"_s)
            order.openClose = value == u"Open"_s    ? OpenClose::Open
                              : value == u"Close"_s ? OpenClose::Close
                                                    : OpenClose::None;
        else if (field == u"Amount"_s)
            order.amount = value.toLongLong(); // 0 when not a whole number
        else if (field == u"Price"_s)
            order.price = priceCents(value);
        else
            qFatal("sampleOrder: no field %s", qPrintable(field));
    }
    return order;
}

desk::Order limitBuy(qint64 amount, Cents price)
{
    // Amount and price are set directly, so the price is taken in cents as given rather than
    // parsed from text.
    desk::Order order = sampleOrder({u"PriceType=2"_s});
    order.amount = amount;
    order.price = price;
    return order;
}

namespace {

using Key = PositionStore::Key;

// The joined text serves as the map key that matches positions to the fills and held-back amounts
// that make them, and appears in messages.
QString keyText(const Key &key)
{
    return u"%1/%2/%3/%4"_s.arg(key.assetId, key.interCode, key.investType, codeText(key.side));
}

// The side comes from positionSide, so a fill's direction together with open or close picks the
// position it moves.
Key keyOf(const EntrustRecord &r)
{
    return {r.assetId, r.interCode, r.investType, positionSide(r.direction, r.openClose)};
}

// Checks one entrust against the totals of its fills, in this order: dealt totals, fit with its
// status, nothing left held once final, and what it holds while open. Returns at the first
// mismatch.
QString entrustDisagreement(const EntrustRecord &e, const ReferenceData &reference, qint64 dealt, Cents balance,
                            int fills)
{
    const QString who = u"entrust %1 (status %2): "_s.arg(e.serial).arg(codeText(e.status));
    if (e.dealtAmount != dealt || e.dealtBalance != balance || e.dealCount != fills)
        return who
               + u"dealt %1 / %2 in %3 fills, its fills say %4 / %5 in %6"_s.arg(e.dealtAmount)
                     .arg(e.dealtBalance)
                     .arg(e.dealCount)
                     .arg(dealt)
                     .arg(balance)
                     .arg(fills);
    // A status not handled below leaves fits false and is reported.
    bool fits = false;
    switch (e.status) {
    case EntrustStatus::Unreported:
    case EntrustStatus::Reported:
        fits = dealt == 0 && e.cancelledAmount == 0;
        break;
    // Some but not all dealt, e.g. 4 of 10 with nothing cancelled.
    case EntrustStatus::PartDealt:
        fits = dealt > 0 && dealt < e.amount && e.cancelledAmount == 0;
        break;
    case EntrustStatus::Dealt:
        fits = dealt == e.amount && e.cancelledAmount == 0;
        break;
    case EntrustStatus::PartCancelled:
        // Dealt and cancelled together must cover the whole amount, e.g. 6 dealt plus 4 cancelled
        // of 10.
        fits = dealt > 0 && dealt + e.cancelledAmount == e.amount;
        break;
    case EntrustStatus::Cancelled:
        fits = dealt == 0 && e.cancelledAmount == e.amount;
        break;
    case EntrustStatus::Rejected:
        fits = dealt == 0 && e.cancelledAmount == 0 && !e.revokeCause.isEmpty();
        break;
    }
    if (!fits)
        return who
               + u"amount %1, dealt %2, cancelled %3, cause \"%4\" do not fit the status"_s.arg(e.amount)
                     .arg(dealt)
                     .arg(e.cancelledAmount)
                     .arg(e.revokeCause);
    // A finished entrust must have released every frozen cent and held-back unit.
    if (isFinal(e.status) && (e.frozen != 0 || e.heldBack != 0))
        return who + u"ended still holding %1 frozen and %2 held back"_s.arg(e.frozen).arg(e.heldBack);
    // While open, an order freezes what its rest may cost at its freeze
    // price (money::freeze), and a close holds back every unit not yet dealt;
    // nothing else holds. An order the venue will refuse (off its tick, say)
    // goes holding nothing.
    if (!isFinal(e.status)) {
        const ReferenceData::Terms &terms = reference.terms(e.interCode);
        const qint64 rest = e.amount - dealt;
        // Futures freeze on either side and stocks only on a buy, and only when orderProblem finds
        // nothing; a stock sell freezes no money.
        const bool freezes =
            (money::isFuture(terms) || e.direction == Direction::Buy) && orderProblem(e.order(), reference).isEmpty();
        const Cents frozen = money::freeze(terms, e.direction, e.openClose, rest, e.freezePrice);
        // A close holds back the units it has yet to deal: closing 10 with 4 dealt holds back 6.
        const qint64 heldBack = isClose(e.openClose) ? rest : 0;
        // A freezing open order must also carry a positive freeze price.
        if ((freezes && e.frozen != frozen) || (!freezes && e.frozen != 0) || e.heldBack != heldBack
            || (freezes && e.openClose == OpenClose::Open && e.freezePrice <= 0))
            return who
                   + u"open with %1 to deal holds %2 frozen (at %3 a unit) and %4 held back; it should hold "
                     "%5 and %6"_s.arg(rest)
                         .arg(e.frozen)
                         .arg(e.freezePrice)
                         .arg(e.heldBack)
                         .arg(frozen)
                         .arg(heldBack);
    }
    return {};
}

} // namespace

// Steps run serials, fills, entrusts, positions, funds; later steps rely on the sums built by
// earlier ones.
QString storeDisagreement(const Desk &desk, Cents startBalance)
{
    const QList<EntrustRecord> &entrusts = desk.entrusts()->records();
    // Each seat's serials its own: unique and increasing seat by seat.
    QHash<QString, qint64> lastSerial;
    for (const EntrustRecord &e : entrusts) {
        // Serials start above 0 and must rise strictly within a seat in list order; seats are
        // tracked apart, so serials of different seats may interleave.
        const qint64 last = lastSerial.value(e.seat, 0);
        if (e.serial <= last)
            return u"serial %1 of seat \"%2\" follows serial %3"_s.arg(e.serial).arg(e.seat).arg(last);
        lastSerial.insert(e.seat, e.serial);
    }
    // Serials are unique only within a seat, so the seat is part of the key.
    const auto entrustKey = [](const EntrustRecord &e) { return e.seat + u'/' + QString::number(e.serial); };

    struct Sum {
        qint64 amount = 0;
        Cents balance = 0;
        int fills = 0;
    };
    QHash<QString, Sum> bySerial; // by entrustKey
    QMap<QString, qint64> expectedPositions; // by key text
    QHash<QString, Cents> cash;              // a unit's stocks: paid and received
    QHash<QString, Cents> fees;
    qint64 lastDealNo = 0;
    // Deal numbers must rise strictly across all seats together.
    for (const EntrustRecord &deal : desk.deals()->records()) {
        if (deal.dealNo <= lastDealNo)
            return u"fill number %1 follows %2"_s.arg(deal.dealNo).arg(lastDealNo);
        lastDealNo = deal.dealNo;
        const EntrustRecord *entrust = desk.entrusts()->find({deal.serial, deal.seat});
        // Both the lookup and the seat comparison must pass, so a fill never lands on another
        // seat's entrust of the same serial.
        if (!entrust || entrust->seat != deal.seat)
            return u"fill %1 of no entrust (serial %2 of seat \"%3\")"_s.arg(deal.dealNo).arg(deal.serial).arg(deal.seat);
        Sum &sum = bySerial[entrustKey(deal)];
        sum.amount += deal.dealAmount;
        sum.balance += deal.dealAmount * deal.dealPrice;
        // A fill and its reversal row net to zero amount, zero balance and zero fills.
        sum.fills += deal.dealAmount > 0 ? 1 : -1; // a row with a negative amount takes a fill back
        // Today's part: what opened today less what closes took of it;
        // yesterday's is what was carried less what closes took of it.
        expectedPositions[keyText(keyOf(deal))] += deal.openClose == OpenClose::Open
                                                       ? deal.dealAmount
                                                       : -(deal.dealAmount - deal.dealFromYesterday);
        // Its fee, from the instrument's terms and the part of a close that was yesterday's.
        const ReferenceData::Terms &terms = desk.reference().terms(deal.interCode);
        // Reversal rows carry negative amounts, so the fee is computed on sizes and its sign
        // restored when compared.
        const qint64 size = qAbs(deal.dealAmount);
        const qint64 fromYesterday = qAbs(deal.dealFromYesterday);
        // A close of 10 with 3 from earlier days pays the close terms on 3 and the close-today
        // terms on 7.
        const Cents fee = deal.openClose == OpenClose::Open
                              ? money::fee(terms.open, terms, size, deal.dealPrice)
                              : money::fee(terms.close, terms, fromYesterday, deal.dealPrice)
                                    + money::fee(terms.closeToday, terms, size - fromYesterday, deal.dealPrice);
        // A close claiming more from earlier days than its own size is also refused.
        if (deal.dealFee != (deal.dealAmount < 0 ? -fee : fee) || fromYesterday > size)
            return u"fill %1: %2 lots (%3 of earlier days) paid %4 in fees; its terms say %5"_s.arg(deal.dealNo)
                .arg(deal.dealAmount)
                .arg(deal.dealFromYesterday)
                .arg(deal.dealFee)
                .arg(fee);
        fees[deal.assetId] += deal.dealFee;
        // Only stocks move cash: a buy pays its value, a sell receives it. Futures reach the
        // balance through realized profit below.
        if (!money::isFuture(terms)) {
            const Cents value = money::value(terms, deal.dealAmount, deal.dealPrice);
            cash[deal.assetId] += deal.direction == Direction::Buy ? -value : value;
        }
    }

    QHash<QString, Cents> expectedFrozen;
    QMap<QString, qint64> heldBack;
    for (const EntrustRecord &e : entrusts) {
        // An entrust with no fills gets a zero Sum and is checked against nothing dealt.
        const Sum sum = bySerial.value(entrustKey(e));
        const QString problem = entrustDisagreement(e, desk.reference(), sum.amount, sum.balance, sum.fills);
        if (!problem.isEmpty())
            return problem;
        // Final entrusts were just checked to hold nothing, so this sums only what open ones
        // freeze.
        expectedFrozen[e.assetId] += e.frozen;
        if (e.heldBack)
            heldBack[keyText(keyOf(e))] += e.heldBack;
    }

    QHash<QString, Cents> margins, realized, futuresRealized;
    QHash<QString, double> floating;
    for (const PositionStore::Position &p : desk.positions()->positions()) {
        const QString key = keyText(p.key);
        // take removes the key, so whatever is left after the loop is fills without a position.
        // With 5 from yesterday, 10 opened today and a close holding back 4, the position must
        // hold 15 with 11 available.
        const qint64 expected = expectedPositions.take(key) + p.yesterday;
        if (p.amount != expected || p.available != expected - heldBack.value(key) || p.amount < 0 || p.available < 0)
            return u"position %1 holds %2 (%3 available); its fills and yesterday's say %4 (%5 available)"_s.arg(key)
                .arg(p.amount)
                .arg(p.available)
                .arg(expected)
                .arg(expected - heldBack.value(key));
        // The today and yesterday parts must add up to the amount, neither may go negative or
        // below its held part, and an empty position carries no margin.
        if (p.today + p.yesterday != p.amount || p.today < 0 || p.yesterday < 0 || (p.amount == 0 && p.margin != 0)
            || p.heldToday > p.today || p.heldYesterday > p.yesterday)
            return u"position %1 holds %2: %3 today (%4 held), %5 yesterday (%6 held), margin %7"_s.arg(key)
                .arg(p.amount)
                .arg(p.today)
                .arg(p.heldToday)
                .arg(p.yesterday)
                .arg(p.heldYesterday)
                .arg(p.margin);
        margins[p.key.assetId] += p.margin;
        realized[p.key.assetId] += p.realized;
        // Only futures' realized profit moves the balance; a stock's is already in the cash of its
        // fills.
        if (money::isFuture(desk.reference().terms(p.key.interCode)))
            futuresRealized[p.key.assetId] += p.realized;
        floating[p.key.assetId] += p.floatingProfit();
    }
    // A key whose fills net to zero may lack a position; any other leftover is an error.
    for (auto it = expectedPositions.cbegin(); it != expectedPositions.cend(); ++it)
        if (it.value() != 0)
            return u"no position %1, though its fills make %2"_s.arg(it.key()).arg(it.value());

    // A unit's balance: the start, moved by its stocks' cash, its futures'
    // realized profit and every fee; its margin is its positions'.
    for (const FundStore::Fund &fund : desk.funds()->funds()) {
        const QString &id = fund.assetId;
        // A unit starting at 1,000,000 that bought stock worth 10,000 paying 5 in fees must show
        // 989,995. Floating profit is compared after rounding to cents.
        const Cents balance = startBalance + cash.value(id) + futuresRealized.value(id) - fees.value(id);
        if (fund.balance != balance || fund.frozen != expectedFrozen.value(id) || fund.frozen < 0
            || fund.fees != fees.value(id) || fund.usedMargin != margins.value(id)
            || fund.realized != realized.value(id) || fund.floating != money::roundCents(floating.value(id)))
            return u"funds of %1: balance %2, frozen %3, margin %4, fees %5, realized %6, floating %7; the fills, "
                   "entrusts and positions say %8, %9, %10, %11, %12, %13"_s.arg(id)
                .arg(fund.balance)
                .arg(fund.frozen)
                .arg(fund.usedMargin)
                .arg(fund.fees)
                .arg(fund.realized)
                .arg(fund.floating)
                .arg(balance)
                .arg(expectedFrozen.value(id))
                .arg(margins.value(id))
                .arg(fees.value(id))
                .arg(realized.value(id))
                .arg(money::roundCents(floating.value(id)));
    }
    return {};
}

// Each line is sorted within its group, so the result does not depend on the order rows arrived
// in. Serials are zero-padded to six digits so that text order matches number order up to that
// width.
QString teamBooks(const Desk &desk)
{
    QStringList entrusts, deals, rest;
    for (const EntrustRecord &e : desk.entrusts()->records())
        entrusts << u"E %1/%2 %3 %4 %5%6 %7x%8 %9 dealt %10/%11 cancelled %12 frozen %13 held %14 [%15]"_s.arg(e.seat)
                        .arg(e.serial, 6, 10, QChar(u'0'))
                        .arg(e.assetId, e.interCode, codeText(e.direction), codeText(e.openClose))
                        .arg(e.amount)
                        .arg(e.price)
                        .arg(codeText(e.status))
                        .arg(e.dealtAmount)
                        .arg(e.dealtBalance)
                        .arg(e.cancelledAmount)
                        .arg(e.frozen)
                        .arg(e.heldBack)
                        .arg(e.confirmNo);
    for (const EntrustRecord &d : desk.deals()->records())
        deals << u"D %1/%2 %3 %4@%5 fee %6"_s.arg(d.seat)
                     .arg(d.serial, 6, 10, QChar(u'0'))
                     .arg(d.dealId)
                     .arg(d.dealAmount)
                     .arg(d.dealPrice)
                     .arg(d.dealFee);
    for (const PositionStore::Position &p : desk.positions()->positions())
        rest << u"P %1 %2 %3 %4 %5 %6/%7 %8 %9"_s.arg(p.key.assetId, p.key.interCode, codeText(p.key.side))
                    .arg(p.amount)
                    .arg(p.available)
                    .arg(p.today)
                    .arg(p.yesterday)
                    .arg(p.margin)
                    .arg(p.realized);
    for (const FundStore::Fund &f : desk.funds()->funds())
        rest << u"F %1 %2 %3 %4 %5"_s.arg(f.assetId).arg(f.balance).arg(f.frozen).arg(f.usedMargin).arg(f.fees);
    entrusts.sort();
    deals.sort();
    rest.sort();
    return (entrusts + deals + rest).join(u'\n');
}

// Renders the desk's books through the Books overload.
QString storeText(const Desk &desk, bool withTimes)
{
    return storeText(desk.books(), withTimes);
}

// Unlike teamBooks this keeps store order and adds more fields, so it also catches rows stored in
// a different order.
QString storeText(const Books &books, bool withTimes)
{
    // Another seat's rows say whose they are; a desk of one seat's rows as ever.
    const auto seatText = [&books](const EntrustRecord &e) {
        return e.seat == books.seat() ? QString() : u'[' + e.seat + u"] "_s;
    };
    const auto time = [withTimes](const QDateTime &t) {
        // Times print as milliseconds since the epoch, with -1 for an invalid time, and vanish
        // along with clientId when withTimes is false, so runs at different moments can compare
        // equal.
        return withTimes ? QString::number(t.isValid() ? t.toMSecsSinceEpoch() : -1) : QString();
    };
    QStringList out;
    for (const EntrustRecord &e : books.entrusts()->records())
        out << seatText(e) + u"E%1 %2 %3 %4 %5%6 %7 %8/%9 %10 %11 %12 %13 [%14] %15 %16 %17 %18 %19 %20 %21"_s.arg(e.serial)
                   .arg(e.assetId, e.interCode, e.investType, codeText(e.direction), codeText(e.openClose), e.priceType)
                   .arg(e.price)
                   .arg(e.amount)
                   .arg(codeText(e.status))
                   .arg(e.dealtAmount)
                   .arg(e.dealtBalance)
                   .arg(e.cancelledAmount)
                   .arg(e.revokeCause, e.confirmNo)
                   .arg(e.frozen)
                   .arg(e.heldBack)
                   .arg(withTimes ? e.clientId : QString(), time(e.entrustTime), time(e.reportTime),
                        time(e.confirmTime) + u'/' + time(e.firstDealTime) + u'/' + time(e.updated));
    for (const EntrustRecord &d : books.deals()->records())
        out << seatText(d) + u"D%1 %2 %3 %4@%5"_s.arg(d.dealNo).arg(d.serial).arg(d.dealId).arg(d.dealAmount).arg(d.dealPrice);
    for (const PositionStore::Position &p : books.positions()->positions())
        out << u"P%1 %2 %3 %4 %5/%6 %7 %8"_s.arg(keyText(p.key))
                   .arg(p.amount)
                   .arg(p.available)
                   .arg(p.averagePrice, 0, 'f', 6)
                   .arg(p.today)
                   .arg(p.yesterday)
                   .arg(p.margin)
                   .arg(p.realized);
    // Not the floating profit: the last prices are not journaled.
    for (const FundStore::Fund &f : books.funds()->funds())
        out << u"F%1 %2 %3 %4 %5 %6"_s.arg(f.assetId)
                   .arg(f.balance)
                   .arg(f.frozen)
                   .arg(f.usedMargin)
                   .arg(f.fees)
                   .arg(f.realized);
    return out.join(u'\n');
}

// The first 16 hex digits of the SHA-1 of the UTF-8 store text: a short fingerprint for comparing
// runs.
QString storeDigest(const Desk &desk, bool withTimes)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(storeText(desk, withTimes).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Initiator side: it connects to the given port on the local host as DESK, with reconnect and
// heartbeat intervals of 1.
QString fixDeskSettings(int port)
{
    return uR"([DEFAULT]
ConnectionType=initiator
ReconnectInterval=1
StartTime=00:00:00
EndTime=00:00:00
[SESSION]
BeginString=FIX.4.4
SenderCompID=DESK
TargetCompID=VENUE
SocketConnectHost=127.0.0.1
SocketConnectPort=%1
HeartBtInt=1
)"_s.arg(port);
}

// Acceptor side with the comp IDs swapped, so it pairs with fixDeskSettings on the same port.
QString fixVenueSettings(int port)
{
    return uR"([DEFAULT]
ConnectionType=acceptor
[SESSION]
BeginString=FIX.4.4
SenderCompID=VENUE
TargetCompID=DESK
SocketAcceptPort=%1
)"_s.arg(port);
}

// Truncates any existing file; false when opening fails or the write reports an error.
bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Walks back to the newest entrust of the desk's own seat, or 0 when it has none; tradeSeeded
// expects each send to be numbered one above this.
qint64 lastOwnSerial(const Desk &desk)
{
    const QList<EntrustRecord> &records = desk.entrusts()->records();
    for (auto e = records.crbegin(); e != records.crend(); ++e)
        if (e->seat == desk.seat())
            return e->serial;
    return 0;
}

// Pumps events, waiting up to 50 ms at a time, until no write is pending or 10 seconds pass; true
// only if everything pending reached the disk.
bool waitForDisk(const Desk &desk)
{
    QElapsedTimer clock;
    clock.start();
    while (desk.waitingForDisk() > 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    return desk.waitingForDisk() == 0;
}

// Each step draws 0 to 9: 0 to 3 send an opening order, 4 and 5 close part of a held position, 6
// cancels an open entrust of this seat, and 7 to 9 advance the venue by 1 to 5. A close with
// nothing available and a cancel with nothing open do nothing. Returns the first failure, prefixed
// with its step, or an empty string.
QString tradeSeeded(Desk &desk, SimVenue &venue, QRandomGenerator &flow, int steps, SeededTrading how)
{
    const ReferenceData &reference = desk.reference();
    const QStringList units = {u"1001"_s, u"1002"_s, u"1004"_s};
    for (int step = 0; step < steps; ++step) {
        const QString at = u"step %1: "_s.arg(step);
        const int what = flow.bounded(10);
        Order o;
        if (what < 4) {
            // The unit is one of three fixed ones, with its product id from the reference data so
            // the two agree.
            const QString unit = units.at(flow.bounded(int(units.size())));
            o = sampleOrder({u"ProductId="_s + reference.assetUnit(unit)->productId, u"AssetId="_s + unit});
            o.interCode = reference.instruments.at(flow.bounded(int(reference.instruments.size()))).interCode;
            o.direction = flow.bounded(2) ? Direction::Buy : Direction::Sell;
            o.openClose = OpenClose::Open;
            // bounded(1, 31) draws 1 to 30.
            o.amount = flow.bounded(1, 31);
        } else if (what < 6) {
            QList<PositionStore::Position> held;
            for (const PositionStore::Position &p : desk.positions()->positions())
                if (p.available > 0)
                    held.append(p);
            if (held.isEmpty())
                continue;
            const PositionStore::Position p = held.at(flow.bounded(int(held.size())));
            o = sampleOrder(
                {u"ProductId="_s + reference.assetUnit(p.key.assetId)->productId, u"AssetId="_s + p.key.assetId});
            o.interCode = p.key.interCode;
            o.investType = p.key.investType;
            // A close sells a long position and buys back a short one.
            o.direction = p.key.side == PositionSide::Long ? Direction::Sell : Direction::Buy;
            o.openClose = OpenClose::Close;
            const bool tooMany = how.outliers && !flow.bounded(8);
            // Usually 1 to the available amount; with outliers, one in eight asks for one unit too
            // many, e.g. 6 of 5 available, and either is capped at the reference maxAmount.
            o.amount = qMin(tooMany ? p.available + 1 : flow.bounded(1, int(p.available) + 1), reference.maxAmount);
        } else if (what < 7) {
            QList<qint64> open;
            for (const EntrustRecord &e : desk.entrusts()->records())
                if (canWithdraw(e.status) && e.seat == desk.seat())
                    open.append(e.serial);
            if (!open.isEmpty() && !desk.cancel(open.at(flow.bounded(int(open.size())))))
                return at + u"a cancel was refused"_s;
            // With settle set, every step must also wait for its writes before the next draw.
            if (how.settle && !waitForDisk(desk))
                return at + u"the cancel did not reach the disk"_s;
            continue;
        } else {
            venue.advance(flow.bounded(1, 6));
            continue;
        }
        // Price types 1 to 5 are drawn at random.
        o.priceType = QString::number(flow.bounded(1, 6));
        const Quote q = venue.quote(o.interCode);
        const bool beyond = how.outliers && !flow.bounded(15);
        // Normally the last price plus -6 to 6; with outliers, one in fifteen orders is priced one
        // above limit-up.
        o.price = beyond ? q.limitUp + 1 : q.last + flow.bounded(-6, 7);
        const qint64 next = lastOwnSerial(desk) + 1;
        // Every order, outliers included, must come back numbered directly after the seat's last
        // entrust.
        if (const qint64 serial = desk.send(o); serial != next)
            return at + u"the order went as entrust %1, not %2"_s.arg(serial).arg(next);
        if (how.settle && !waitForDisk(desk))
            return at + u"the order did not reach the disk"_s;
    }
    return {};
}
