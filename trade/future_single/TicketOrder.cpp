/*
 * Turns the ticket's record of field name to text into an order: text fields are copied as they
 * are, "MM" and "KP" are mapped to enums, and amount and price are parsed strictly, with 0 for any
 * text that does not parse.
 */
#include "trade/future_single/TicketOrder.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// Whole cents or nothing: a price with a third decimal is not rounded into
// another price, it is no price.
desk::Cents parsePrice(const QString &text)
{
    // One to twelve whole digits, then optionally a point with one or two decimals, with spaces
    // allowed around; there is no sign, so "-5" is no price. With at most twelve digits,
    // multiplying by 100 stays within qint64.
    static const QRegularExpression pattern(u"^\\s*(\\d{1,12})(?:\\.(\\d{1,2}))?\\s*$"_s);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    // The decimals are padded on the right: "12.5" gives "50" and 1250 cents, "12" gives "00" and
    // 1200, and "12.345" does not match, giving 0.
    const QString fraction = match.captured(2).leftJustified(2, u'0');
    return match.captured(1).toLongLong() * 100 + fraction.toLongLong();
}

qint64 parseAmount(const QString &text)
{
    bool ok = false;
    // toLongLong accepts a sign, so "-3" gives -3, while "2.5" or an empty field fails and gives
    // 0.
    const qint64 amount = text.trimmed().toLongLong(&ok);
    return ok ? amount : 0;
}

} // namespace

desk::Order orderFromTicket(const QHash<QString, QString> &ticket)
{
    using desk::Direction;
    using desk::OpenClose;
    desk::Order order;
    order.productId = ticket.value(u"ProductId"_s);
    order.assetId = ticket.value(u"AssetId"_s);
    order.interCode = ticket.value(u"InterCode"_s);
    order.marketNo = ticket.value(u"MarketNo"_s);
    order.stockCode = ticket.value(u"StockCode"_s);
    order.investType = ticket.value(u"InvestType"_s);
    const QString mm = ticket.value(u"MM"_s);
    // The ticket writes "Sale" for a sell; any other text, empty included, gives Direction::None.
    order.direction = mm == u"Buy"_s ? Direction::Buy : mm == u"Sale"_s ? Direction::Sell : Direction::None;
    const QString kp = ticket.value(u"KP"_s);
    order.openClose = kp == u"Open"_s ? OpenClose::Open : kp == u"Close"_s ? OpenClose::Close : OpenClose::None;
    order.amount = parseAmount(ticket.value(u"Amount"_s));
    order.priceType = ticket.value(u"PriceType"_s);
    // A price of 0 stands for a price that did not parse.
    order.price = parsePrice(ticket.value(u"Price"_s));
    return order;
}

} // namespace pbdesk
