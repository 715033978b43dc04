#pragma once
// How the desk's orders, answers and quotes travel as FIX 4.4 messages: the
// one table of it, used by the desk's FIX venue and by the venue serving it.
//
// message                    tag   field              carries
// -------------------------  ----  -----------------  --------------------------------------------------
// NewOrderSingle (D)           11  ClOrdID            the desk's order id: a per-run prefix and the serial
//                               1  Account            Order::assetId
//                              55  Symbol             the instrument's code (Order::stockCode)
//                             207  SecurityExchange   the instrument's market (Order::marketNo)
//                              54  Side               '1' Buy, '2' Sell (Direction)
//                              77  PositionEffect     'O' Open, 'C' Close or CloseYesterday, 'T' CloseToday
//                              38  OrderQty           Order::amount
//                              40  OrdType            price kind: Limit '2', Market '1', the rest 'P' (pegged)
//                              18  ExecInst           pegged to: 'P' the opposite best, 'R' the own best, 'L' the last
//                              44  Price              Order::price, for a limit order only
//                              59  TimeInForce        '3' IOC for a market or opposite-best order, '0' Day the rest
//                           20002  HedgeFlag          Order::investType 'a' speculation '1', 'b' hedge '3',
//                                                     'c' arbitrage '2' (user-defined, as Chinese gateways take it)
//                              60  TransactTime       when it was sent
// OrderCancelRequest (F)       41  OrigClOrdID        the order's ClOrdID; 11, 1, 55, 207, 54, 38 as above
// OrderCancelReject (9)        41  OrigClOrdID        the order whose cancel the venue refused; 58 Text why
// Reject (3)                   45  RefSeqNum          a new order the session refused: Rejected, 58 the cause;
//                                                     a cancel: as OrderCancelReject
// BusinessMessageReject (j)   379  BusinessRejectRefID  the ClOrdID refused (or 45 RefSeqNum), as Reject
// OrderStatusRequest (H)       11  ClOrdID            an order the desk holds open, after every logon;
//                                                     37, 1, 55, 207, 54 as above
// ExecutionReport (8)         150  ExecType           '0' New: Reported, with 37 OrderID as the confirm
//                                                     number and 44 Price as the price it works at;
//                                                     'F' Trade: a Fill of 32 LastQty at 31 LastPx, 17 ExecID
//                                                     its deal id; '4' Canceled: Cancelled, PartCancelled
//                                                     when 14 CumQty is above 0; '8' Rejected: 58 Text is
//                                                     the revoke cause, after an acknowledgement too;
//                                                     'C' Expired and '3' Done for day end it as '4',
//                                                     with the reason as its cause; 'I' Order Status, the answer to
//                                                     H: 39 OrdStatus '0' New, '1' partly and '2' fully
//                                                     filled (Reported if not yet), '4' Canceled or 'C'
//                                                     Expired (as '4'), '8' Rejected (an order the venue
//                                                     never had: 58 says so); 'H' Trade Cancel and 'G' Trade
//                                                     Correct: 19 ExecRefID names the fill taken back, a
//                                                     correction's 32 and 31 replace it under its own 17
//                              17  ExecID             unique among the venue's reports: a repeat is a duplicate
// MarketDataRequest (V)       262  MDReqID            one per instrument; 263 '1' snapshot and updates,
//                                                     264 depth 5, 265 '1' incremental; 146 the instrument
// MarketDataSnapshot (W)     1148  LowLimitPrice      Quote::limitDown
//                            1149  HighLimitPrice     Quote::limitUp
//                             268  NoMDEntries        269 '0' bid / '1' offer with 290 MDEntryPositionNo 1-5
//                                                     (level), 270 price, 271 volume; '2' trade: the last;
//                                                     'B' trade volume: 271 the day's volume (Quote::volume;
//                                                     not asked for in V, taken when a gateway sends it)
// MarketDataIncremental (X)   268  NoMDEntries        279 '1' Change or '2' Delete (the level is empty), then
//                                                     as in the snapshot, with 55 and 207 naming the instrument
//
// Prices are decimal with two places ("12.30"), amounts whole numbers. A
// gateway's fields the desk does not use are passed over (FixSession.cpp).

#include "FixEngine.h"

#include "desk/model/Order.h"
#include "desk/model/Quote.h"
#include "desk/model/ReferenceData.h"
#include "desk/venues/Venue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace fix {

namespace MsgType {
inline constexpr char ExecutionReport[] = "8";
inline constexpr char OrderCancelReject[] = "9";
inline constexpr char NewOrderSingle[] = "D";
inline constexpr char OrderCancelRequest[] = "F";
inline constexpr char OrderStatusRequest[] = "H";
inline constexpr char MarketDataRequest[] = "V";
inline constexpr char MarketDataSnapshot[] = "W";
inline constexpr char MarketDataIncremental[] = "X";
inline constexpr char SessionReject[] = "3";
inline constexpr char BusinessMessageReject[] = "j";
} // namespace MsgType

namespace Tag {
// clang-format off
enum : int {
    Account = 1, AvgPx = 6, ClOrdID = 11, CumQty = 14, ExecID = 17, ExecInst = 18, ExecRefID = 19, LastPx = 31, LastQty = 32,
    OrderID = 37, OrderQty = 38, OrdStatus = 39, OrdType = 40, OrigClOrdID = 41, Price = 44, RefSeqNum = 45,
    Side = 54, Symbol = 55, Text = 58, TransactTime = 60, PositionEffect = 77, NoRelatedSym = 146, ExecType = 150,
    LeavesQty = 151, SecurityExchange = 207, MDReqID = 262, SubscriptionRequestType = 263, MarketDepth = 264,
    MDUpdateType = 265, NoMDEntryTypes = 267, NoMDEntries = 268, MDEntryType = 269, MDEntryPx = 270,
    MDEntrySize = 271, MDUpdateAction = 279, MDEntryPositionNo = 290, SessionRejectReason = 373,
    LowLimitPrice = 1148, HighLimitPrice = 1149, CxlRejReason = 102, RefMsgType = 372, BusinessRejectRefID = 379,
    TimeInForce = 59, HedgeFlag = 20002,
};
// clang-format on
} // namespace Tag

// Prices as FIX writes them and back, in whole cents (more decimals are
// rounded, half a cent away from 0); none for text that is not a price.
std::string priceText(desk::Cents cents);
std::optional<desk::Cents> priceFromText(const std::string &text);
// A quantity; none for text that is not a whole number (the session refuses those).
std::optional<qint64> quantityFromText(const std::string &text);

// The desk's instruments by the Symbol (55) and SecurityExchange (207) FIX
// names them with: built once, then read from any thread.
class SymbolIndex {
public:
    explicit SymbolIndex(const desk::ReferenceData &reference);
    // The instrument key of fields; empty when none has them. Without a
    // market, the first instrument of the code.
    QString interCodeOf(const fix::Fields &fields) const;

private:
    QHash<QString, QString> m_byCodeAndMarket; // "code\x1fmarket"
    QHash<QString, QString> m_byCode;          // the first instrument of a code, for fields without a market
};

// --- the desk's side ----------------------------------------------------

fix::Message newOrderSingle(const QString &clOrdId, const desk::Order &order);
fix::Message orderCancelRequest(const QString &clOrdId, const QString &origClOrdId, const desk::Order &order);
fix::Message orderStatusRequest(const QString &clOrdId, const QString &orderId, const desk::Order &order);
fix::Message marketDataRequest(const QString &reqId, const desk::ReferenceData::Instrument &instrument);

// What an execution report says about an order: its ids and either a change
// of state or a fill (the caller puts in the serial). Neither, with a reason,
// when the report says nothing the desk follows.
struct Execution {
    QString clOrdId;
    QString origClOrdId;
    QString execId;
    std::optional<desk::EntrustUpdate> update;
    std::optional<desk::Fill> fill;
    QString problem;
    // A trade cancel (H) or correct (G): the ExecID of the fill it replaces,
    // and why; a correction's new figures come as the fill.
    QString correctedExecId;
    QString correctionCause;
    bool status = false; // an answer to a status request: the update says where the order stands
};
Execution readExecutionReport(const fix::Message &report);

// Applies a snapshot or an incremental refresh to the books, keyed by
// instrument; returns the instruments it changed.
QStringList applyMarketData(const fix::Message &message, const SymbolIndex &symbols,
                            QHash<QString, desk::Quote> &books);

// --- the venue's side ---------------------------------------------------

// The order a NewOrderSingle asks for, with the product taken from its asset
// unit's and the first investment type: FIX carries neither, and the desk
// has checked both before sending. Its ClOrdID in clOrdId.
desk::Order orderFromNewOrderSingle(const fix::Message &message, const desk::ReferenceData &reference,
                                    const SymbolIndex &symbols, QString *clOrdId);

// An order as the venue keeps it, for the fields every report repeats.
struct VenueOrder {
    QString clOrdId;
    desk::Order order;
    QString orderId;
    qint64 cumQty = 0;
    desk::Cents dealtValue = 0; // the sum of price times amount of its fills
    desk::EntrustStatus status = desk::EntrustStatus::Unreported;
};
fix::Message executionReport(const VenueOrder &order, const QString &execId, const desk::EntrustUpdate &update);
fix::Message executionReport(const VenueOrder &order, const QString &execId, const desk::Fill &fill);
// The answer to an OrderStatusRequest; null order for one the venue never had.
fix::Message orderStatusReport(const VenueOrder *order, const fix::Message &request, const QString &execId);

fix::Message marketDataSnapshot(const QString &reqId, const desk::Quote &quote,
                                const desk::ReferenceData::Instrument &instrument);
// The levels that differ between before and after; none when nothing does.
std::optional<fix::Message> marketDataIncremental(const QString &reqId, const desk::Quote &before,
                                                  const desk::Quote &after,
                                                  const desk::ReferenceData::Instrument &instrument);

} // namespace fix
