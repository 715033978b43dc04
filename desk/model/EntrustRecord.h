#pragma once
// One row of the entrust column set: an entrust, or one fill of it. Only the
// fields the desk keeps are members; the other columns of the set stay empty.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/Order.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace desk {

struct DESK_EXPORT EntrustRecord {
    qint64 serial = 0;                                // L_ENTRUST_SERIAL_NO
    QString productId;                                // L_FUND_ID
    QString assetId;                                  // L_ASSET_ID
    QString interCode;                                // VC_INTER_CODE
    QString marketNo;                                 // C_MARKET_NO
    QString stockCode;                                // VC_REPORT_CODE
    Direction direction = Direction::None;            // C_ENTRUST_DIRECTION
    OpenClose openClose = OpenClose::None;            // C_CLOSE_DIRECTION
    QString investType;                               // C_INVEST_TYPE
    QString priceType;                                // C_PRICE_TYPE
    Cents price = 0;                                  // EN_ENTRUST_PRICE: the ticket's, or the one the venue works at
    qint64 amount = 0;                                // L_ENTRUST_AMOUNT
    Cents frozen = 0;                                 // EN_PREBUY_FROZEN_BALANCE: funds still frozen for it
    Cents freezePrice = 0;                            // what each unit of a buy froze (no column)
    qint64 heldBack = 0;                              // position a close still holds back (no column)
    QDateTime entrustTime;                            // L_DATE, L_ENTRUST_TIME
    QDateTime reportTime;                             // L_REPORT_TIME: sent to the venue
    QDateTime confirmTime;                            // L_CONFIRM_TIME: acknowledged
    QDateTime firstDealTime;                          // L_FIRST_BUSIN_TIME
    QDateTime updated;                                // D_DATETIME: the last change
    EntrustStatus status = EntrustStatus::Unreported; // C_ENTRUST_STATUS; C_CAN_WITHDRAW follows
    qint64 dealtAmount = 0;                           // L_TOTAL_DEAL_AMOUNT (and L_BUSIN_AMOUNT of an entrust)
    Cents dealtBalance = 0;                           // EN_TOTAL_DEAL_BALANCE (and EN_BUSIN_BALANCE of an entrust)
    int dealCount = 0;                                // L_BUSIN_TIMES
    qint64 cancelledAmount = 0;                       // L_CANCEL_AMOUNT
    QString revokeCause;                              // VC_REVOKE_CAUSE
    QString confirmNo;                                // VC_CONFIRM_NO: the venue's number
    QString clientId;                                 // the id the venue knows it by (no column)
    QString seat;                                     // L_OPERATOR_NO: the seat that sent it
    // What the venue counted dealt when it ended the order (no column): a
    // gateway may report the end before the trades, which come after it.
    qint64 venueDealt = 0;

    // A fill row only (dealNo > 0): its own amount and price stand in
    // L_BUSIN_AMOUNT, EN_BUSIN_BALANCE and EN_FACT_PRICE, which for an entrust
    // give the totals and the average price.
    qint64 dealNo = 0; // L_DETAIL_ID: the desk's fill number
    QString dealId;    // VC_ORIGIN_DEAL_NO: the venue's
    qint64 dealAmount = 0;
    Cents dealPrice = 0;
    Cents dealFee = 0;            // the fee it paid (no column)
    qint64 dealFromYesterday = 0; // of a close, the lots opened on earlier days (no column)

    // What is still working: the amount not yet dealt, 0 once final.
    qint64 remaining() const;
    // Once final: the lots the venue counted dealt whose trades have not come yet.
    qint64 awaited() const;
    // The order as it went, at the price it works at once acknowledged.
    Order order() const;

    // The value of an entrust column (see EntrustFields.h): a number for L_
    // and EN_ fields (EN_ in currency units), text for C_ and VC_, the
    // date-time for D_DATETIME; empty for what the desk does not keep.
    QVariant value(int column) const;
    // The number value() gives, NaN for anything else.
    double number(int column) const;
    // The field names value() gives something for.
    static QStringList keptFields();
};

} // namespace desk
