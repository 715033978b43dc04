/*
 * Translates between the desk's orders, fills and quotes and FIX messages held as fix::Fields, in
 * both directions. The desk side builds new order, cancel, status and market data requests, and
 * reads execution reports and market data into entrust updates, fills and per-instrument books.
 * The venue side reads a NewOrderSingle back into a desk::Order and writes execution reports,
 * status reports, snapshots and incremental refreshes. Small code tables for side, position
 * effect, order type and hedge flag are scanned linearly for both encoding and decoding. Prices
 * travel as whole cents and quantities must be whole numbers; SymbolIndex turns a Symbol and
 * SecurityExchange into the desk's interCode.
 */
#include "FixMapping.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace fix {

namespace {

using desk::Cents;
using desk::Direction;
using desk::EntrustStatus;
using desk::OpenClose;
using desk::PriceKind;

// Side (54) code of a direction; a direction with no entry here leaves Side out of the message,
// and an unknown Side leaves the order's direction at its default.
struct SideCode {
    Direction direction;
    char fix;
};
constexpr SideCode Sides[] = {{Direction::Buy, '1'}, {Direction::Sell, '2'}};

// Two openClose values share 'C', so decoding is ambiguous and orderFromNewOrderSingle resolves it
// by scan order.
struct PositionEffectCode {
    OpenClose openClose;
    char fix;
};
// Close-today goes as 'T', as Chinese futures gateways take it; a close of
// yesterday's as a plain close.
constexpr PositionEffectCode PositionEffects[] = {
    {OpenClose::Open, 'O'}, {OpenClose::Close, 'C'}, {OpenClose::CloseToday, 'T'}, {OpenClose::CloseYesterday, 'C'}};

// Three kinds share ordType 'P' and differ only in ExecInst; Limit and Market carry no ExecInst.
struct OrdTypeCode {
    PriceKind kind;
    char ordType;
    char execInst;    // 0: none
    char timeInForce; // what deals at once and no more is IOC
};
// Encoding sets the fields of the one row whose kind matches. Decoding takes the last row whose
// OrdType matches and whose ExecInst character, if any, appears in ExecInst: OrdType 'P' with
// ExecInst "PR" matches OppositeBest, then OwnBest, and ends as OwnBest.
constexpr OrdTypeCode OrdTypes[] = {
    {PriceKind::Limit, '2', 0, '0'},     {PriceKind::Market, '1', 0, '3'}, {PriceKind::OppositeBest, 'P', 'P', '3'},
    {PriceKind::OwnBest, 'P', 'R', '0'}, {PriceKind::Last, 'P', 'L', '0'},
};

// The investment type as a hedge flag, in the codes Chinese futures gateways take.
struct HedgeFlagCode {
    // Compared with desk::Order::investType when sending, and copied into it when reading.
    const char16_t *investType;
    char hedgeFlag;
};
// An investType not listed here sends no HedgeFlag.
constexpr HedgeFlagCode HedgeFlags[] = {{u"a", '1'}, {u"b", '3'}, {u"c", '2'}};

// MDEntryType values used in market data groups, and MDUpdateAction values used in incremental
// refreshes; an action of 0 passed to levelEntry or volumeEntry means the field is left out, as in
// a snapshot.
constexpr char BidEntry = '0';
constexpr char OfferEntry = '1';
constexpr char TradeEntry = '2';
constexpr char TradeVolumeEntry = 'B';
constexpr char ChangeAction = '1';
constexpr char DeleteAction = '2';

std::string text(const QString &value)
{
    return value.toStdString();
}

// A missing field reads as a null QString, so callers test isEmpty() and treat it like an empty
// value.
QString qtext(const std::string *value)
{
    return value ? QString::fromStdString(*value) : QString();
}

std::string charText(char c)
{
    return std::string(1, c);
}

// Current UTC time to the millisecond, in the FIX UTCTimestamp layout.
std::string transactTime()
{
    return QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd-HH:mm:ss.zzz"_s).toStdString();
}

// A missing field and a field that is not a whole number both read as 0: "10.6" or "-1" gives 0,
// so callers treat 0 as no quantity.
qint64 wholeNumber(const std::string *value)
{
    return value ? quantityFromText(*value).value_or(0) : 0;
}

// A field left out rather than sent empty, which FIX does not allow.
void setIfAny(fix::Fields &fields, int tag, const QString &value)
{
    if (!value.isEmpty())
        fields.set(tag, text(value));
}

// Symbol is always written; SecurityExchange only when the instrument has a market.
void addInstrument(fix::Fields &fields, const desk::ReferenceData::Instrument &instrument)
{
    fields.set(Tag::Symbol, text(instrument.code));
    setIfAny(fields, Tag::SecurityExchange, instrument.marketNo);
}

// Fields shared by new orders, cancels and execution reports. TransactTime is stamped when the
// message is built.
void addOrderFields(fix::Fields &body, const desk::Order &order)
{
    setIfAny(body, Tag::Account, order.assetId);
    body.set(Tag::Symbol, text(order.stockCode));
    setIfAny(body, Tag::SecurityExchange, order.marketNo);
    for (const SideCode &side : Sides)
        if (side.direction == order.direction)
            body.set(Tag::Side, charText(side.fix));
    body.set(Tag::TransactTime, transactTime());
    body.set(Tag::OrderQty, std::to_string(order.amount));
}

// A level with no price gets only its type and position, which is how a Delete entry goes without
// price or size. A position of 0 is left out; trade entries use it.
fix::Fields levelEntry(char action, char type, int position, const desk::QuoteLevel &level)
{
    fix::Fields entry;
    if (action)
        entry.set(Tag::MDUpdateAction, charText(action));
    entry.set(Tag::MDEntryType, charText(type));
    if (level.price) {
        entry.set(Tag::MDEntryPx, priceText(level.price));
        entry.set(Tag::MDEntrySize, std::to_string(level.volume));
    }
    if (position)
        entry.set(Tag::MDEntryPositionNo, std::to_string(position));
    return entry;
}

// The day's traded volume: a size and no price.
fix::Fields volumeEntry(char action, qint64 volume)
{
    fix::Fields entry;
    if (action)
        entry.set(Tag::MDUpdateAction, charText(action));
    entry.set(Tag::MDEntryType, charText(TradeVolumeEntry));
    entry.set(Tag::MDEntrySize, std::to_string(volume));
    return entry;
}

// The level an entry names in a book, or the last price for a trade; null for another entry.
desk::QuoteLevel *levelOf(desk::Quote &book, const fix::Fields &entry, Cents **last)
{
    *last = nullptr;
    const std::string *type = entry.find(Tag::MDEntryType);
    if (!type || type->size() != 1)
        return nullptr;
    if ((*type)[0] == TradeEntry) {
        *last = &book.last;
        return nullptr;
    }
    const int position = int(wholeNumber(entry.find(Tag::MDEntryPositionNo)));
    if (position < 1 || position > desk::QuoteLevels)
        return nullptr;
    if ((*type)[0] == BidEntry)
        return &book.buy[size_t(position - 1)];
    if ((*type)[0] == OfferEntry)
        return &book.sell[size_t(position - 1)];
    return nullptr;
}

// A volume entry needs neither level nor price, so it is handled before levelOf.
void applyEntry(desk::Quote &book, const fix::Fields &entry, bool remove)
{
    if (entry.value(Tag::MDEntryType) == charText(TradeVolumeEntry)) {
        // A volume taken off the book is no longer told, not none traded.
        if (const std::string *size = entry.find(Tag::MDEntrySize); size && !remove)
            book.volume = wholeNumber(size);
        return;
    }
    Cents *last = nullptr;
    desk::QuoteLevel *level = levelOf(book, entry, &last);
    const std::string *priceField = entry.find(Tag::MDEntryPx);
    // A price of 0 is no price: the level is empty.
    const Cents price = priceField ? priceFromText(*priceField).value_or(0) : 0;
    // A trade only moves the last price when it carries a nonzero price; a deleted trade keeps the
    // last price. A level is emptied by a delete or a missing price, otherwise takes the price and
    // the size, 0 when the size is absent or not whole.
    if (last) {
        if (price && !remove)
            *last = price;
    } else if (level) {
        *level = remove || !price ? desk::QuoteLevel{}
                                  : desk::QuoteLevel{price, wholeNumber(entry.find(Tag::MDEntrySize))};
    }
}

} // namespace

std::string priceText(Cents cents)
{
    return desk::centsText(cents).toStdString();
}

// Accepts an optional minus, 1 to 15 integer digits and an optional fraction, so "12." parses but
// "+1", ".5" and exponents do not. Fifteen digits times 100 stays well inside 64 bits.
std::optional<Cents> priceFromText(const std::string &value)
{
    static const QRegularExpression pattern(u"^(-?)(\\d{1,15})(?:\\.(\\d*))?$"_s);
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(value));
    if (!match.hasMatch())
        return std::nullopt;
    // Whole cents, half a cent and more rounded away from 0: the desk's precision.
    const QString decimals = match.captured(3);
    // Only the third decimal decides rounding. "12.345" gives 1200 + 34 = 1234, then 1235 as the
    // third digit is 5; "7.1" gives 710; "1.0049" gives 100; "-0.005" gives magnitude 1, returned
    // as -1.
    Cents magnitude = match.captured(2).toLongLong() * 100 + decimals.left(2).leftJustified(2, u'0').toLongLong();
    if (decimals.size() > 2 && decimals.at(2) >= u'5')
        ++magnitude;
    return match.captured(1).isEmpty() ? magnitude : -magnitude;
}

// "10", "10." and "10.000" give 10; "10.6", "-1" and "" give nullopt.
std::optional<qint64> quantityFromText(const std::string &value)
{
    // FIX writes quantities as decimals; the desk's are whole, and "10.6" is not 11.
    static const QRegularExpression pattern(u"^(\\d{1,15})(?:\\.0*)?$"_s);
    const QRegularExpressionMatch match = pattern.match(QString::fromStdString(value));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

SymbolIndex::SymbolIndex(const desk::ReferenceData &reference)
{
    for (const auto &instrument : reference.instruments) {
        // The first instrument of a code and market wins, as it would in a scan.
        const QString key = instrument.code + u'\x1f' + instrument.marketNo;
        if (!m_byCodeAndMarket.contains(key))
            m_byCodeAndMarket.insert(key, instrument.interCode);
        // A lookup by code alone takes the first instrument with that code, whatever its market.
        if (!m_byCode.contains(instrument.code))
            m_byCode.insert(instrument.code, instrument.interCode);
    }
}

// Empty when there is no Symbol or no match. With a SecurityExchange, only an exact code and
// market pair matches; it does not fall back to the code alone.
QString SymbolIndex::interCodeOf(const fix::Fields &fields) const
{
    const QString code = qtext(fields.find(Tag::Symbol));
    if (code.isEmpty())
        return {};
    const std::string *market = fields.find(Tag::SecurityExchange);
    if (!market || market->empty())
        return m_byCode.value(code);
    return m_byCodeAndMarket.value(code + u'\x1f' + QString::fromStdString(*market));
}

// Only a limit order carries Price. When desk::priceKind cannot read the order's priceType,
// OrdType, ExecInst and TimeInForce are all left out.
fix::Message newOrderSingle(const QString &clOrdId, const desk::Order &order)
{
    fix::Message message;
    message.type = MsgType::NewOrderSingle;
    message.body.set(Tag::ClOrdID, text(clOrdId));
    addOrderFields(message.body, order);
    for (const PositionEffectCode &effect : PositionEffects)
        if (effect.openClose == order.openClose)
            message.body.set(Tag::PositionEffect, charText(effect.fix));
    const std::optional<PriceKind> kind = desk::priceKind(order.priceType);
    for (const OrdTypeCode &type : OrdTypes) {
        if (!kind || type.kind != *kind)
            continue;
        message.body.set(Tag::OrdType, charText(type.ordType));
        if (type.execInst)
            message.body.set(Tag::ExecInst, charText(type.execInst));
        message.body.set(Tag::TimeInForce, charText(type.timeInForce));
    }
    for (const HedgeFlagCode &flag : HedgeFlags)
        if (order.investType == QStringView(flag.investType))
            message.body.set(Tag::HedgeFlag, charText(flag.hedgeFlag));
    if (kind == PriceKind::Limit)
        message.body.set(Tag::Price, priceText(order.price));
    return message;
}

// OrigClOrdID names the order being cancelled, and ClOrdID is the cancel's own new identifier; no
// OrdType or Price is sent.
fix::Message orderCancelRequest(const QString &clOrdId, const QString &origClOrdId, const desk::Order &order)
{
    fix::Message message;
    message.type = MsgType::OrderCancelRequest;
    message.body.set(Tag::OrigClOrdID, text(origClOrdId));
    message.body.set(Tag::ClOrdID, text(clOrdId));
    addOrderFields(message.body, order);
    return message;
}

// Unlike addOrderFields, sends no TransactTime or OrderQty, and sends OrderID only once the venue
// has assigned one.
fix::Message orderStatusRequest(const QString &clOrdId, const QString &orderId, const desk::Order &order)
{
    fix::Message message;
    message.type = MsgType::OrderStatusRequest;
    setIfAny(message.body, Tag::OrderID, orderId);
    message.body.set(Tag::ClOrdID, text(clOrdId));
    setIfAny(message.body, Tag::Account, order.assetId);
    message.body.set(Tag::Symbol, text(order.stockCode));
    setIfAny(message.body, Tag::SecurityExchange, order.marketNo);
    for (const SideCode &side : Sides)
        if (side.direction == order.direction)
            message.body.set(Tag::Side, charText(side.fix));
    return message;
}

// Subscribes to a snapshot plus updates (SubscriptionRequestType 1) with incremental refresh
// (MDUpdateType 1), QuoteLevels deep, for bids, offers and trades of one instrument. The types
// group goes first and the symbols group second.
fix::Message marketDataRequest(const QString &reqId, const desk::ReferenceData::Instrument &instrument)
{
    fix::Message message;
    message.type = MsgType::MarketDataRequest;
    message.body.set(Tag::MDReqID, text(reqId));
    message.body.set(Tag::SubscriptionRequestType, "1");
    message.body.set(Tag::MarketDepth, std::to_string(desk::QuoteLevels));
    message.body.set(Tag::MDUpdateType, "1");
    fix::Group types{Tag::NoMDEntryTypes, {}};
    for (const char type : {BidEntry, OfferEntry, TradeEntry}) {
        fix::Fields entry;
        entry.set(Tag::MDEntryType, charText(type));
        types.entries.push_back(entry);
    }
    fix::Group symbols{Tag::NoRelatedSym, {}};
    fix::Fields symbol;
    addInstrument(symbol, instrument);
    symbols.entries.push_back(symbol);
    message.body.groups = {types, symbols};
    return message;
}

// Dispatches on ExecType. Each branch fills exactly one of update, fill or problem, except a trade
// cancel (H), which only names the corrected fill, and a pending status, which fills none.
Execution readExecutionReport(const fix::Message &report)
{
    const fix::Fields &body = report.body;
    Execution out;
    out.clOrdId = qtext(body.find(Tag::ClOrdID));
    out.origClOrdId = qtext(body.find(Tag::OrigClOrdID));
    out.execId = qtext(body.find(Tag::ExecID));
    const std::string execType = body.value(Tag::ExecType);
    if (execType == "0") {
        desk::EntrustUpdate update;
        update.status = EntrustStatus::Reported;
        update.confirmNo = qtext(body.find(Tag::OrderID));
        if (const std::string *price = body.find(Tag::Price))
            update.price = priceFromText(*price).value_or(0);
        out.update = update;
    } else if (execType == "F") {
        // A missing LastPx reads as "" and fails to parse, so price is nullopt.
        const std::optional<Cents> price = priceFromText(body.value(Tag::LastPx));
        const qint64 amount = wholeNumber(body.find(Tag::LastQty));
        if (!price || amount <= 0)
            out.problem = u"a trade report without a price or an amount"_s;
        else
            out.fill = desk::Fill{0, out.execId, amount, *price, 0};
    } else if (execType == "4") {
        desk::EntrustUpdate update;
        // Any cumulative quantity makes the cancel partial; a missing or non-whole CumQty reads as
        // 0 and gives Cancelled.
        update.status = wholeNumber(body.find(Tag::CumQty)) > 0 ? EntrustStatus::PartCancelled
                                                                : EntrustStatus::Cancelled;
        out.update = update;
    } else if (execType == "C" || execType == "3") {
        desk::EntrustUpdate update;
        update.status = wholeNumber(body.find(Tag::CumQty)) > 0 ? EntrustStatus::PartCancelled
                                                                : EntrustStatus::Cancelled;
        update.revokeCause = qtext(body.find(Tag::Text));
        if (update.revokeCause.isEmpty())
            update.revokeCause = execType == "C" ? u"expired"_s : u"done for the day"_s;
        out.update = update;
    } else if (execType == "8") {
        desk::EntrustUpdate update;
        update.status = EntrustStatus::Rejected;
        update.revokeCause = qtext(body.find(Tag::Text));
        if (update.revokeCause.isEmpty())
            update.revokeCause = u"rejected by the venue"_s;
        out.update = update;
    } else if (execType == "H" || execType == "G") {
        // Both a trade cancel (H) and a correction (G) must name the fill they replace through
        // ExecRefID. Only a correction carries a replacement fill, which needs a price and a
        // positive amount.
        out.correctedExecId = qtext(body.find(Tag::ExecRefID));
        out.correctionCause = qtext(body.find(Tag::Text));
        if (out.correctionCause.isEmpty())
            out.correctionCause = execType == "H" ? u"trade cancelled by the venue"_s : u"trade corrected by the venue"_s;
        const std::optional<Cents> price = priceFromText(body.value(Tag::LastPx));
        const qint64 amount = wholeNumber(body.find(Tag::LastQty));
        if (out.correctedExecId.isEmpty())
            out.problem = u"a trade cancel or correction that names no fill (ExecRefID)"_s;
        else if (execType == "G" && (!price || amount <= 0))
            out.problem = u"a trade correction without a price or an amount"_s;
        else if (execType == "G")
            out.fill = desk::Fill{0, out.execId, amount, *price, 0};
    } else if (execType == "I") {
        // Marks the report as an answer to a status request. New, partly filled and filled orders
        // all map to Reported, since a status report carries no fill to apply.
        out.status = true;
        const std::string ordStatus = body.value(Tag::OrdStatus);
        desk::EntrustUpdate update;
        if (ordStatus == "0" || ordStatus == "1" || ordStatus == "2") {
            update.status = EntrustStatus::Reported;
            update.confirmNo = qtext(body.find(Tag::OrderID));
            if (const std::string *price = body.find(Tag::Price))
                update.price = priceFromText(*price).value_or(0);
        } else if (ordStatus == "4" || ordStatus == "C") {
            update.status = wholeNumber(body.find(Tag::CumQty)) > 0 ? EntrustStatus::PartCancelled
                                                                    : EntrustStatus::Cancelled;
        } else if (ordStatus == "8") {
            update.status = EntrustStatus::Rejected;
            update.revokeCause = qtext(body.find(Tag::Text));
            if (update.revokeCause.isEmpty())
                update.revokeCause = u"rejected by the venue"_s;
        } else {
            // Any other OrdStatus, such as pending, returns with status set but no update.
            return out; // pending: nothing to follow yet
        }
        out.update = update;
    } else {
        out.problem = u"an execution report of type \"%1\""_s.arg(QString::fromStdString(execType));
    }
    return out;
}

// Returns the interCodes whose books changed, each once, in the order first touched.
QStringList applyMarketData(const fix::Message &message, const SymbolIndex &symbols, QHash<QString, desk::Quote> &books)
{
    QStringList changed;
    // Inserts a default book when the interCode is new. Only snapshots reach it for new books,
    // because incremental entries skip unknown books.
    const auto touch = [&](const QString &interCode) -> desk::Quote & {
        if (!changed.contains(interCode))
            changed.append(interCode);
        desk::Quote &book = books[interCode];
        book.interCode = interCode;
        return book;
    };
    const fix::Group *entries = message.body.group(Tag::NoMDEntries);
    if (message.type == MsgType::MarketDataSnapshot) {
        const QString interCode = symbols.interCodeOf(message.body);
        // A snapshot for an unknown symbol changes nothing.
        if (interCode.isEmpty())
            return {};
        desk::Quote &book = touch(interCode);
        // The limits are FIX 5.0 fields a 4.4 gateway rarely sends, and not
        // every gateway sends the day's volume: those known stay.
        const desk::Cents limitUp = book.limitUp;
        const desk::Cents limitDown = book.limitDown;
        const qint64 volume = book.volume;
        // The snapshot replaces the book: the known limits and volume are kept, and everything
        // else, the levels among it, starts empty before the entries are applied.
        book = desk::Quote{interCode, limitUp, limitDown, 0, volume, {}, {}};
        if (const std::string *up = message.body.find(Tag::HighLimitPrice))
            book.limitUp = priceFromText(*up).value_or(limitUp);
        if (const std::string *down = message.body.find(Tag::LowLimitPrice))
            book.limitDown = priceFromText(*down).value_or(limitDown);
        if (entries)
            for (const fix::Fields &entry : entries->entries)
                applyEntry(book, entry, false);
    } else if (message.type == MsgType::MarketDataIncremental && entries) {
        // Each incremental entry names its own instrument, so one message can update several
        // books.
        for (const fix::Fields &entry : entries->entries) {
            const QString interCode = symbols.interCodeOf(entry);
            // An update for a book never shown has no limits to go with: it waits for the snapshot.
            if (interCode.isEmpty() || !books.contains(interCode))
                continue;
            applyEntry(touch(interCode), entry, entry.value(Tag::MDUpdateAction) == charText(DeleteAction));
        }
    }
    return changed;
}

// The interCode is empty when the symbol is unknown, so the caller must check it before accepting
// the order.
desk::Order orderFromNewOrderSingle(const fix::Message &message, const desk::ReferenceData &reference,
                                    const SymbolIndex &symbols, QString *clOrdId)
{
    const fix::Fields &body = message.body;
    desk::Order order;
    if (clOrdId)
        *clOrdId = qtext(body.find(Tag::ClOrdID));
    order.assetId = qtext(body.find(Tag::Account));
    if (const desk::ReferenceData::AssetUnit *unit = reference.assetUnit(order.assetId))
        order.productId = unit->productId;
    // The first reference investType is the default; a recognised HedgeFlag overrides it.
    if (!reference.investTypes.isEmpty())
        order.investType = reference.investTypes.first().code;
    for (const HedgeFlagCode &flag : HedgeFlags)
        if (body.value(Tag::HedgeFlag) == charText(flag.hedgeFlag))
            order.investType = QString::fromUtf16(flag.investType);
    order.stockCode = qtext(body.find(Tag::Symbol));
    order.marketNo = qtext(body.find(Tag::SecurityExchange));
    order.interCode = symbols.interCodeOf(body);
    const std::string side = body.value(Tag::Side);
    for (const SideCode &code : Sides)
        if (side == charText(code.fix))
            order.direction = code.direction;
    const std::string effect = body.value(Tag::PositionEffect);
    // The first that reads so: 'C' is a plain close.
    for (auto code = std::rbegin(PositionEffects); code != std::rend(PositionEffects); ++code)
        if (effect == charText(code->fix))
            order.openClose = code->openClose;
    // A fractional or missing OrderQty gives an amount of 0.
    order.amount = wholeNumber(body.find(Tag::OrderQty));
    const std::string ordType = body.value(Tag::OrdType);
    const std::string execInst = body.value(Tag::ExecInst);
    for (const OrdTypeCode &code : OrdTypes)
        if (ordType == charText(code.ordType) && (!code.execInst || execInst.find(code.execInst) != std::string::npos))
            order.priceType = QString(QChar(char16_t(code.kind)));
    if (const std::string *price = body.find(Tag::Price))
        order.price = priceFromText(*price).value_or(0);
    return order;
}

namespace {

fix::Message reportBase(const VenueOrder &venueOrder, const QString &execId, char execType, char ordStatus)
{
    fix::Message message;
    message.type = MsgType::ExecutionReport;
    fix::Fields &body = message.body;
    // OrderID is always present; an order the venue has not numbered goes as "NONE".
    body.set(Tag::OrderID, text(venueOrder.orderId.isEmpty() ? u"NONE"_s : venueOrder.orderId));
    body.set(Tag::ClOrdID, text(venueOrder.clOrdId));
    body.set(Tag::ExecID, text(execId));
    body.set(Tag::ExecType, charText(execType));
    body.set(Tag::OrdStatus, charText(ordStatus));
    addOrderFields(body, venueOrder.order);
    // Only a trade report computes LeavesQty here, clamped at 0; the other callers overwrite it
    // when it is not 0. Example: amount 10 and cumQty 4 give 6.
    const qint64 leaves = execType == 'F' ? venueOrder.order.amount - venueOrder.cumQty : 0;
    body.set(Tag::LeavesQty, std::to_string(qMax<qint64>(0, leaves)));
    body.set(Tag::CumQty, std::to_string(venueOrder.cumQty));
    // AvgPx is dealtValue / cumQty with integer division in cents: fills of 3 at 1000 and 1 at
    // 1001 give 4001 / 4 = 1000; no fills gives 0.
    body.set(Tag::AvgPx, priceText(venueOrder.cumQty ? venueOrder.dealtValue / venueOrder.cumQty : 0));
    return message;
}

} // namespace

// Only Reported and Rejected have their own reports; every other status, partly cancelled
// included, goes as canceled (4).
fix::Message executionReport(const VenueOrder &order, const QString &execId, const desk::EntrustUpdate &update)
{
    switch (update.status) {
    case EntrustStatus::Reported: {
        fix::Message report = reportBase(order, execId, '0', '0');
        // A newly accepted order has its whole amount open.
        report.body.set(Tag::LeavesQty, std::to_string(order.order.amount));
        if (update.price)
            report.body.set(Tag::Price, priceText(update.price));
        return report;
    }
    case EntrustStatus::Rejected: {
        fix::Message report = reportBase(order, execId, '8', '8');
        report.body.set(Tag::Text, text(update.revokeCause));
        return report;
    }
    default:
        return reportBase(order, execId, '4', '4');
    }
}

fix::Message executionReport(const VenueOrder &order, const QString &execId, const desk::Fill &fill)
{
    // cumQty must already include this fill: amount 10 with cumQty 10 gives Filled (2) and
    // LeavesQty 0, while cumQty 6 gives Partially Filled (1) and LeavesQty 4.
    fix::Message report = reportBase(order, execId, 'F', order.cumQty >= order.order.amount ? '2' : '1');
    report.body.set(Tag::LastQty, std::to_string(fill.amount));
    report.body.set(Tag::LastPx, priceText(fill.price));
    return report;
}

fix::Message orderStatusReport(const VenueOrder *order, const fix::Message &request, const QString &execId)
{
    // An unknown order gets a status report built from the request's own fields, with OrdStatus
    // rejected (8) and Text saying so.
    if (!order) {
        VenueOrder unknown;
        unknown.clOrdId = qtext(request.body.find(Tag::ClOrdID));
        unknown.order.assetId = qtext(request.body.find(Tag::Account));
        unknown.order.stockCode = qtext(request.body.find(Tag::Symbol));
        unknown.order.marketNo = qtext(request.body.find(Tag::SecurityExchange));
        for (const SideCode &side : Sides)
            if (request.body.value(Tag::Side) == charText(side.fix))
                unknown.order.direction = side.direction;
        fix::Message report = reportBase(unknown, execId, 'I', '8');
        report.body.set(Tag::Text, "unknown order");
        return report;
    }
    struct StatusCode {
        EntrustStatus status;
        char ordStatus;
    };
    // Cancelled and part-cancelled both go as 4. Any status not listed, like Unreported, goes as
    // pending new (A).
    static constexpr StatusCode Codes[] = {
        {EntrustStatus::Unreported, 'A'}, {EntrustStatus::Reported, '0'},      {EntrustStatus::PartDealt, '1'},
        {EntrustStatus::Dealt, '2'},      {EntrustStatus::PartCancelled, '4'}, {EntrustStatus::Cancelled, '4'},
        {EntrustStatus::Rejected, '8'},
    };
    char ordStatus = 'A';
    for (const StatusCode &code : Codes)
        if (code.status == order->status)
            ordStatus = code.ordStatus;
    fix::Message report = reportBase(*order, execId, 'I', ordStatus);
    // A final order keeps reportBase's LeavesQty of 0; an open one reports what is left.
    if (!desk::isFinal(order->status))
        report.body.set(Tag::LeavesQty, std::to_string(order->order.amount - order->cumQty));
    if (order->order.price)
        report.body.set(Tag::Price, priceText(order->order.price));
    return report;
}

// The limits and the day's volume are always sent, even when 0. Only levels with a price and a
// nonzero last price become entries; no entry carries an update action.
fix::Message marketDataSnapshot(const QString &reqId, const desk::Quote &quote,
                                const desk::ReferenceData::Instrument &instrument)
{
    fix::Message message;
    message.type = MsgType::MarketDataSnapshot;
    message.body.set(Tag::MDReqID, text(reqId));
    addInstrument(message.body, instrument);
    message.body.set(Tag::LowLimitPrice, priceText(quote.limitDown));
    message.body.set(Tag::HighLimitPrice, priceText(quote.limitUp));
    fix::Group entries{Tag::NoMDEntries, {}};
    for (int k = 0; k < desk::QuoteLevels; ++k) {
        if (quote.buy[size_t(k)].price)
            entries.entries.push_back(levelEntry(0, BidEntry, k + 1, quote.buy[size_t(k)]));
        if (quote.sell[size_t(k)].price)
            entries.entries.push_back(levelEntry(0, OfferEntry, k + 1, quote.sell[size_t(k)]));
    }
    if (quote.last)
        entries.entries.push_back(levelEntry(0, TradeEntry, 0, desk::QuoteLevel{quote.last, 0}));
    entries.entries.push_back(volumeEntry(0, quote.volume));
    message.body.groups.push_back(entries);
    return message;
}

// Sends only the differences between two books, or nullopt when nothing changed, so the caller
// sends nothing. Example: bid level 2 going from price 1000 and volume 5 to empty gives a Delete
// entry of type 0 at position 2 with no price or size.
std::optional<fix::Message> marketDataIncremental(const QString &reqId, const desk::Quote &before,
                                                  const desk::Quote &after,
                                                  const desk::ReferenceData::Instrument &instrument)
{
    fix::Group entries{Tag::NoMDEntries, {}};
    const auto add = [&](char type, int position, const desk::QuoteLevel &was, const desk::QuoteLevel &is) {
        if (was.price == is.price && was.volume == is.volume)
            return;
        fix::Fields entry = levelEntry(is.price ? ChangeAction : DeleteAction, type, position, is);
        // Every entry names its instrument, since applyMarketData looks each incremental entry up
        // by its own Symbol.
        addInstrument(entry, instrument);
        // The action first: it is the group's delimiter.
        entries.entries.push_back(entry);
    };
    for (int k = 0; k < desk::QuoteLevels; ++k) {
        add(BidEntry, k + 1, before.buy[size_t(k)], after.buy[size_t(k)]);
        add(OfferEntry, k + 1, before.sell[size_t(k)], after.sell[size_t(k)]);
    }
    // A last price that drops to 0 goes as a Delete trade entry, which the desk side's applyEntry
    // ignores, keeping its last price.
    add(TradeEntry, 0, desk::QuoteLevel{before.last, 0}, desk::QuoteLevel{after.last, 0});
    if (before.volume != after.volume) {
        fix::Fields entry = volumeEntry(ChangeAction, after.volume);
        addInstrument(entry, instrument);
        entries.entries.push_back(entry);
    }
    if (entries.entries.empty())
        return std::nullopt;
    fix::Message message;
    message.type = MsgType::MarketDataIncremental;
    message.body.set(Tag::MDReqID, text(reqId));
    message.body.groups.push_back(entries);
    return message;
}

} // namespace fix
