#pragma once
// The desk's codes: every one-character code the desk writes, and what the
// price types of the reference data mean to it. This is the one table of them.
//
// field / use            code  name           meaning
// ---------------------  ----  -------------  -------------------------------------------------
// C_ENTRUST_STATUS        '1'  Unreported     taken by the desk, not yet acknowledged    open
//                         '2'  Reported       acknowledged by the venue, nothing dealt   open, can withdraw
//                         '3'  PartDealt      partly dealt, the rest still working       open, can withdraw
//                         '4'  Dealt          dealt in full                              final
//                         '5'  PartCancelled  partly dealt, the rest cancelled           final
//                         '6'  Cancelled      cancelled with nothing dealt               final
//                         '7'  Rejected       refused; VC_REVOKE_CAUSE says why          final
// C_ENTRUST_DIRECTION     '1'  Buy            the ticket's "MM" = "Buy"
//                         '2'  Sell           the ticket's "MM" = "Sale"
// C_CLOSE_DIRECTION       '1'  Open           the ticket's "KP" = "Open"
//                         '2'  Close          the ticket's "KP" = "Close"
//                         '3'  CloseToday     what was opened today (an exchange that takes them apart)
//                         '4'  CloseYesterday what was opened on earlier days
// C_CAN_WITHDRAW          '1'  yes            the entrust is open past its acknowledgement
//                         '0'  no
// position long/short     '1'  Long           opened by buying, closed by selling
//                         '2'  Short          opened by selling, closed by buying
// C_PRICE_TYPE            '1'  OppositeBest   market-type: deals at the opposite side's best level
//  (the reference data's  '2'  Limit          priced: the order's own price, above 0, within the limits
//   price types)          '3'  Market         market-type: deals at the opposite side's best level
//                         '4'  OwnBest        works at the own side's best price when it arrives
//                         '5'  Last           works at the last price when it arrives
//
// An order ends in exactly one final state. Dealt and PartDealt follow from the
// fills; the venue reports Reported, Rejected and the cancellations.
// Prices and balances are whole cents (Cents): one tick is 0.01.

#include "desk/model/DeskExport.h"

#include <QChar>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace desk {

using Cents = qint64;

enum class EntrustStatus : char16_t {
    Unreported = u'1',
    Reported = u'2',
    PartDealt = u'3',
    Dealt = u'4',
    PartCancelled = u'5',
    Cancelled = u'6',
    Rejected = u'7',
};

enum class Direction : char16_t { None = 0, Buy = u'1', Sell = u'2' };
enum class OpenClose : char16_t { None = 0, Open = u'1', Close = u'2', CloseToday = u'3', CloseYesterday = u'4' };
enum class PositionSide : char16_t { Long = u'1', Short = u'2' };
enum class PriceKind : char16_t { OppositeBest = u'1', Limit = u'2', Market = u'3', OwnBest = u'4', Last = u'5' };

// The code as the entrust fields show it; empty for None.
DESK_EXPORT QString codeText(EntrustStatus status);
DESK_EXPORT QString codeText(Direction direction);
DESK_EXPORT QString codeText(OpenClose openClose);
DESK_EXPORT QString codeText(PositionSide side);

DESK_EXPORT bool isFinal(EntrustStatus status);
// Open and past its acknowledgement: a cancel may be asked for.
DESK_EXPORT bool canWithdraw(EntrustStatus status);

// What a price-type code of the reference data means; none for an unknown code.
DESK_EXPORT std::optional<PriceKind> priceKind(const QString &priceType);
// Deals at the opposite side's best level, whatever the order's price.
DESK_EXPORT bool isMarketType(PriceKind kind);
// Uses the order's own price, which must then be above 0.
DESK_EXPORT bool isPriced(PriceKind kind);

// The position an order opens or closes: buying opens long and closes short.
DESK_EXPORT PositionSide positionSide(Direction direction, OpenClose openClose);
// Close, CloseToday or CloseYesterday.
DESK_EXPORT bool isClose(OpenClose openClose);

} // namespace desk
