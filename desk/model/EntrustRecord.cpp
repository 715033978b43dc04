/*
 * Maps an EntrustRecord onto the entrust column set. A table pairs each field the desk keeps with
 * a getter, and on first use gettersByColumn() places those getters into a 116-slot array, indexed
 * through entrustFieldColumn. value() reads a column through that array, number() turns the result
 * into a double, and keptFields() lists the table's names. The getters also carry the split
 * between fill rows and entrust rows, and turn cents and date-times into the numbers the columns
 * show.
 */
#include "desk/model/EntrustRecord.h"

#include "desk/model/EntrustFields.h"

#include <QtNumeric>

#include <array>
#include <iterator>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

using Getter = QVariant (*)(const EntrustRecord &);

QVariant money(Cents cents)
{
    // Whole cents become currency units as a double: 12345 gives 123.45.
    return double(cents) / 100.0;
}

QVariant dateNumber(const QDateTime &time)
{
    // Gives the yyyyMMdd digits as one integer; an invalid date-time gives an empty QVariant, so
    // the cell stays blank.
    if (!time.isValid())
        return {};
    const QDate date = time.date();
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QVariant timeNumber(const QDateTime &time)
{
    if (!time.isValid())
        return {};
    const QTime clock = time.time();
    // Gives hhmmss as one integer, with no leading zero: 9:05:30 gives 90530.
    return clock.hour() * 10000 + clock.minute() * 100 + clock.second();
}

bool isFill(const EntrustRecord &r)
{
    // A row with a desk fill number is a fill; entrust rows keep dealNo at 0.
    return r.dealNo > 0;
}

struct Kept {
    const char16_t *field;
    Getter value;
};

// The fields the desk keeps, and where each comes from.
const Kept kKept[] = {
    {u"L_DATE", [](const EntrustRecord &r) { return dateNumber(r.entrustTime); }},
    {u"L_ENTRUST_SERIAL_NO", [](const EntrustRecord &r) { return QVariant(r.serial); }},
    {u"L_FUND_ID", [](const EntrustRecord &r) { return QVariant(r.productId); }},
    {u"VC_REPORT_CODE", [](const EntrustRecord &r) { return QVariant(r.stockCode); }},
    {u"C_MARKET_NO", [](const EntrustRecord &r) { return QVariant(r.marketNo); }},
    {u"C_ENTRUST_DIRECTION", [](const EntrustRecord &r) { return QVariant(codeText(r.direction)); }},
    {u"EN_ENTRUST_PRICE", [](const EntrustRecord &r) { return money(r.price); }},
    {u"L_ENTRUST_AMOUNT", [](const EntrustRecord &r) { return QVariant(r.amount); }},
    {u"EN_PREBUY_FROZEN_BALANCE", [](const EntrustRecord &r) { return money(r.frozen); }},
    {u"L_ENTRUST_TIME", [](const EntrustRecord &r) { return timeNumber(r.entrustTime); }},
    {u"L_REPORT_TIME", [](const EntrustRecord &r) { return timeNumber(r.reportTime); }},
    {u"L_FIRST_BUSIN_TIME", [](const EntrustRecord &r) { return timeNumber(r.firstDealTime); }},
    {u"L_BUSIN_AMOUNT", [](const EntrustRecord &r) { return QVariant(isFill(r) ? r.dealAmount : r.dealtAmount); }},
    {u"EN_BUSIN_BALANCE",
     [](const EntrustRecord &r) { return money(isFill(r) ? r.dealAmount * r.dealPrice : r.dealtBalance); }},
    {u"L_CANCEL_AMOUNT", [](const EntrustRecord &r) { return QVariant(r.cancelledAmount); }},
    {u"L_BUSIN_TIMES", [](const EntrustRecord &r) { return QVariant(r.dealCount); }},
    {u"L_OPERATOR_NO", [](const EntrustRecord &r) { return QVariant(r.seat); }},
    {u"VC_REVOKE_CAUSE", [](const EntrustRecord &r) { return QVariant(r.revokeCause); }},
    {u"C_ENTRUST_STATUS", [](const EntrustRecord &r) { return QVariant(codeText(r.status)); }},
    {u"VC_INTER_CODE", [](const EntrustRecord &r) { return QVariant(r.interCode); }},
    {u"C_PRICE_TYPE", [](const EntrustRecord &r) { return QVariant(r.priceType); }},
    {u"EN_FACT_PRICE",
     [](const EntrustRecord &r) {
         if (isFill(r))
             return money(r.dealPrice);
         // An entrust shows its average price, dealtBalance over dealtAmount in currency units:
         // 3000 cents over 20 lots gives 1.5. Before any deal it shows nothing, so there is no
         // division by zero.
         return r.dealtAmount > 0 ? QVariant(double(r.dealtBalance) / double(r.dealtAmount) / 100.0) : QVariant();
     }},
    {u"C_INVEST_TYPE", [](const EntrustRecord &r) { return QVariant(r.investType); }},
    {u"VC_CONFIRM_NO", [](const EntrustRecord &r) { return QVariant(r.confirmNo); }},
    {u"D_DATETIME", [](const EntrustRecord &r) { return QVariant(r.updated); }},
    {u"L_TOTAL_DEAL_AMOUNT", [](const EntrustRecord &r) { return QVariant(r.dealtAmount); }},
    {u"EN_TOTAL_DEAL_BALANCE", [](const EntrustRecord &r) { return money(r.dealtBalance); }},
    {u"C_CAN_WITHDRAW", [](const EntrustRecord &r) { return QVariant(canWithdraw(r.status) ? u"1"_s : u"0"_s); }},
    {u"L_ASSET_ID", [](const EntrustRecord &r) { return QVariant(r.assetId); }},
    {u"C_CLOSE_DIRECTION", [](const EntrustRecord &r) { return QVariant(codeText(r.openClose)); }},
    {u"L_DETAIL_ID", [](const EntrustRecord &r) { return isFill(r) ? QVariant(r.dealNo) : QVariant(); }},
    {u"VC_ORIGIN_DEAL_NO", [](const EntrustRecord &r) { return isFill(r) ? QVariant(r.dealId) : QVariant(); }},
    {u"L_CONFIRM_TIME", [](const EntrustRecord &r) { return timeNumber(r.confirmTime); }},
};

// The getter of each column, null where the desk keeps nothing.
const std::array<Getter, EntrustFieldCount> &gettersByColumn()
{
    static const std::array<Getter, EntrustFieldCount> getters = [] {
        std::array<Getter, EntrustFieldCount> out{};
        for (const Kept &kept : kKept) {
            const int column = entrustFieldColumn(QString::fromUtf16(kept.field));
            // A kept name missing from the column set fails this assert in debug builds. In
            // release builds it is skipped, and that field stays empty.
            Q_ASSERT_X(column >= 0, "EntrustRecord", "a kept field is not in the entrust column set");
            if (column >= 0)
                out[size_t(column)] = kept.value;
        }
        return out;
    }();
    return getters;
}

} // namespace

qint64 EntrustRecord::remaining() const
{
    // A final order has nothing working, even one partly dealt and then cancelled.
    return isFinal(status) ? 0 : amount - dealtAmount;
}

qint64 EntrustRecord::awaited() const
{
    // Trades the venue counted but the desk has not yet received: venueDealt 100 with dealtAmount
    // 60 gives 40. The result never goes below 0, and it is 0 while the order is still open.
    return isFinal(status) ? qMax<qint64>(0, venueDealt - dealtAmount) : 0;
}

Order EntrustRecord::order() const
{
    // Copies only the fields that define the order. price is the record's current one, which may
    // be the venue's working price.
    Order out;
    out.productId = productId;
    out.assetId = assetId;
    out.interCode = interCode;
    out.marketNo = marketNo;
    out.stockCode = stockCode;
    out.investType = investType;
    out.direction = direction;
    out.openClose = openClose;
    out.amount = amount;
    out.priceType = priceType;
    out.price = price;
    return out;
}

QVariant EntrustRecord::value(int column) const
{
    // A column out of range, or one without a getter, gives an empty QVariant.
    if (column < 0 || column >= EntrustFieldCount)
        return {};
    const Getter getter = gettersByColumn()[size_t(column)];
    return getter ? getter(*this) : QVariant();
}

double EntrustRecord::number(int column) const
{
    const QVariant v = value(column);
    // Only Int, LongLong and Double count as numbers. Text codes, QDateTime and empty values give
    // NaN, so a blank cell is never read as zero.
    switch (v.typeId()) {
    case QMetaType::Int:
        return v.toInt();
    case QMetaType::LongLong:
        return double(v.toLongLong());
    case QMetaType::Double:
        return v.toDouble();
    default:
        return qQNaN();
    }
}

QStringList EntrustRecord::keptFields()
{
    // The names come in kKept order, not column order.
    QStringList out;
    out.reserve(qsizetype(std::size(kKept)));
    for (const Kept &kept : kKept)
        out.append(QString::fromUtf16(kept.field));
    return out;
}

} // namespace desk
