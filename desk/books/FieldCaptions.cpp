/*
 * Maps a field name of one of five field sets to a short caption for a grid header, translated
 * when asked for. Each set has a table of field name and untranslated caption pairs.
 * QT_TRANSLATE_NOOP marks the captions for the translation tools under the desk::FieldCaptions
 * context. static_asserts tie each table's length to its column count. The first call to
 * fieldCaption builds one hash per set from these tables through captionsOf. Every call then
 * translates the caption it finds, so a translator installed after that first call still applies.
 * An unknown set or name gives an empty string.
 */
#include "desk/books/FieldCaptions.h"

#include "desk/books/AlertStore.h"
#include "desk/books/FundStore.h"
#include "desk/books/PositionStore.h"
#include "desk/books/QuoteStore.h"
#include "desk/model/EntrustFields.h"

#include <QCoreApplication>
#include <QHash>

#include <array>
#include <iterator>
#include <span>

namespace desk {

namespace {

// fieldCaption's loop casts every value from 0 to FieldSetCount - 1 to a FieldSet, so the sets are
// taken to run from 0 up to Alert.
constexpr size_t FieldSetCount = 5;
// A set added after Alert breaks the build here until the count is raised to match.
static_assert(size_t(FieldSet::Alert) + 1 == FieldSetCount);

// One entry of a caption table: a field name and its untranslated caption.
struct FieldCaption {
    // A UTF-16 literal, so that QString::fromUtf16 can take it as it stands when the lookup hashes
    // are built.
    const char16_t *field;
    // The source text only: QT_TRANSLATE_NOOP marks it and leaves it as it is, and translation
    // happens at lookup.
    const char *caption;
};

// Short, as grid headers must be: money is an "amount", a number of lots or
// shares a "qty". The fields the desk leaves empty are named for what they
// hold on the desks that fill them.
// clang-format off
constexpr FieldCaption EntrustCaptions[] = {
    {u"L_DATE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust date")},
    {u"L_ENTRUST_SERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust no.")},
    {u"L_BATCH_SERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Batch no.")},
    {u"L_REPORT_SERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Report no.")},
    {u"L_FUND_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Product")},
    {u"L_BASECOMBI_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Portfolio")},
    {u"VC_REPORT_CODE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Report code")},
    {u"C_MARKET_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Market")},
    {u"VC_STOCKHOLDER_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Holder account")},
    {u"VC_REPORT_SEAT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Report seat")},
    {u"C_STOCK_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Security type")},
    {u"C_ENTRUST_DIRECTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Direction")},
    {u"C_FUND_DIRECTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cash direction")},
    {u"C_STOCK_DIRECTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Security direction")},
    {u"VC_REPORT_DIRECTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Report direction")},
    {u"EN_ENTRUST_PRICE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust price")},
    {u"L_ENTRUST_AMOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust qty")},
    {u"EN_PREBUY_FROZEN_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Frozen amount")},
    {u"L_ENTRUST_TIME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust time")},
    {u"L_REPORT_TIME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Report time")},
    {u"L_FIRST_BUSIN_TIME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "First deal time")},
    {u"L_BUSIN_AMOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Deal qty")},
    {u"EN_BUSIN_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Deal amount")},
    {u"L_CANCEL_AMOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cancelled qty")},
    {u"L_BUSIN_TIMES", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Deal count")},
    {u"L_OPERATOR_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Operator")},
    {u"VC_REVOKE_CAUSE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Reason")},
    {u"C_ENTRUST_STATUS", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Status")},
    {u"VC_INTER_CODE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instrument")},
    {u"C_ASSET_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Asset type")},
    {u"C_PRICE_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Price type")},
    {u"EN_FACT_PRICE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Deal price")},
    {u"L_DAILY_INSTRUCTION_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instruction no.")},
    {u"L_INDEX_DAILY_MODIFY", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instruction revision")},
    {u"C_FROZEN_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Freeze type")},
    {u"C_INVEST_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Investment type")},
    {u"L_AUTOTRADE_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Auto trade no.")},
    {u"C_FAIR_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Fair trade flag")},
    {u"VC_BROKER_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Broker")},
    {u"VC_BROKER_ACCOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Broker account")},
    {u"VC_VALID_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Time in force")},
    {u"VC_CONFIRM_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Confirm no.")},
    {u"L_CANCEL_SERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cancel no.")},
    {u"L_VALID_DATE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Valid until")},
    {u"D_DATETIME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Updated")},
    {u"L_TOTAL_DEAL_AMOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Total deal qty")},
    {u"EN_TOTAL_DEAL_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Total deal amount")},
    {u"L_DIRECT_DATE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instruction date")},
    {u"VC_SEAT_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Seat")},
    {u"L_MARKET_VALID_DATE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Market valid date")},
    {u"VC_RIC_CODE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "RIC")},
    {u"C_LAUNCH_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Launch flag")},
    {u"EN_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust amount")},
    {u"EN_PRESALE_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Pre-sale amount")},
    {u"C_BUSIN_CLASS", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Business class")},
    {u"C_CAN_WITHDRAW", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cancellable")},
    {u"L_REC_NUM", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Record no.")},
    {u"L_CANCEL_REC_NUM", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cancel record no.")},
    {u"L_TARGET_COMBI_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Target portfolio")},
    {u"C_CANCEL_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Cancel flag")},
    {u"EN_ALLOCATION_TAIL", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Allocation remainder")},
    {u"L_ASSET_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Asset unit")},
    {u"C_DMA", QT_TRANSLATE_NOOP("desk::FieldCaptions", "DMA")},
    {u"C_EXTERNAL_DEAL_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "External deal")},
    {u"VC_ALGO_ORDID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Algo order no.")},
    {u"L_COMP_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Composite no.")},
    {u"VC_REPORT_SERIAL_NO_BRANCH", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Branch report no.")},
    {u"L_INSTANCE_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instance no.")},
    {u"VC_RIVAL_SEAT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Counterparty seat")},
    {u"VC_ENGAGED_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Agreement no.")},
    {u"C_APPLY_COMPLETE_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Application done")},
    {u"C_TARGET_INVEST_TYPE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Target investment type")},
    {u"L_SCHEMA_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Scheme no.")},
    {u"L_PERIOD", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Term")},
    {u"VC_RIVAL_CONTRACT_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Counterparty contract")},
    {u"EN_SPRING_PRICE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Trigger price")},
    {u"VC_CONTRACT_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Contract no.")},
    {u"C_CLOSE_DIRECTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Open/close")},
    {u"C_FIXSEND_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "FIX sent")},
    {u"VC_ORIGINALSERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Original no.")},
    {u"VC_THIRD_REFF", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Third-party ref.")},
    {u"C_ENTRUST_ORIGIN", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust origin")},
    {u"C_QZV_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "QZV flag")},
    {u"VC_RIVAL_HOLDERID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Counterparty account")},
    {u"L_INVEST_ADVISER", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Adviser")},
    {u"L_DETAIL_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Deal no.")},
    {u"C_SPECIAL_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Special flag")},
    {u"L_TRACE_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Trace no.")},
    {u"VC_TRAN_REFF", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Transaction ref.")},
    {u"L_EXTSYSTEM_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "External system")},
    {u"EN_MIN_VOLUME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Min. qty")},
    {u"C_TRADE_OPTION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Trade option")},
    {u"EN_PREBUY_DEPFRZ_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Depository frozen")},
    {u"VC_IP_ADDRESS", QT_TRANSLATE_NOOP("desk::FieldCaptions", "IP address")},
    {u"VC_MAC", QT_TRANSLATE_NOOP("desk::FieldCaptions", "MAC address")},
    {u"VC_VOLSERIAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Disk serial no.")},
    {u"VC_ADVISER_STATION", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Adviser station")},
    {u"L_ORG_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Organization")},
    {u"L_DEPT_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Department")},
    {u"C_AUTODROP_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Auto-drop flag")},
    {u"C_RESERVE_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Reserve flag")},
    {u"L_RIVAL_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Counterparty")},
    {u"L_HG_DAYS", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Repo days")},
    {u"VC_ORIGIN_CONTRACT_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Original contract no.")},
    {u"VC_TERMINALINFO_EXTEND", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Terminal info")},
    {u"L_ORIGIN_OPEN_DATE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Original open date")},
    {u"VC_ORIGIN_DEAL_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Venue deal no.")},
    {u"VC_VOTE_SENATE_NO", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Motion no.")},
    {u"C_SUB_BUSIN_CLASS", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Business subclass")},
    {u"C_NICKED", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Nicked flag")},
    {u"L_ICEQTY_AMOUNT", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Iceberg qty")},
    {u"VC_RIVALTRADER_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Counterparty trader")},
    {u"L_FUNC_ID", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Function no.")},
    {u"VC_ENTRUST_FLAG", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust flag")},
    {u"EN_DIF_FROZEN_BALANCE", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Frozen difference")},
    {u"L_CONFIRM_TIME", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Confirm time")},
};

// Needs one entry per PositionStore column; only the count is asserted. Lookups go by name, so the
// order of entries here does not change any caption.
constexpr FieldCaption PositionCaptions[] = {
    {u"AssetId", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Asset unit")},
    {u"InterCode", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instrument")},
    {u"InvestType", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Investment type")},
    {u"LongShort", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Long/short")},
    {u"Amount", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Position qty")},
    {u"Available", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Available qty")},
    {u"AveragePrice", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Average price")},
    {u"LastPrice", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Last price")},
    {u"FloatingProfit", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Floating P/L")},
    {u"TodayAmount", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Today's qty")},
    {u"YesterdayAmount", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Yesterday's qty")},
    {u"Margin", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Margin")},
    {u"RealizedProfit", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Realized P/L")},
};

// The fund set. Available and RealizedProfit are also names in the position set, and
// FloatingProfit appears there too. The separate tables keep each set's caption apart, as here
// where Available reads Available funds.
constexpr FieldCaption FundCaptions[] = {
    {u"AssetId", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Asset unit")},
    {u"ProductId", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Product")},
    {u"Balance", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Balance")},
    {u"Frozen", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Frozen funds")},
    {u"Available", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Available funds")},
    {u"UsedMargin", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Margin used")},
    {u"Fees", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Fees")},
    {u"RealizedProfit", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Realized P/L")},
    {u"FloatingProfit", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Floating P/L")},
    {u"RiskRatio", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Risk ratio %")},
};

// Asks from 5 down to 1, the last price, then bids from 1 to 5, between the two limits. Lookup is
// by name, so this order only needs to keep the count right.
constexpr FieldCaption QuoteCaptions[] = {
    {u"InterCode", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Instrument")},
    {u"LimitUp", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Limit up")},
    {u"Sale5", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 5")},
    {u"Sale5Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 5 vol.")},
    {u"Sale4", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 4")},
    {u"Sale4Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 4 vol.")},
    {u"Sale3", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 3")},
    {u"Sale3Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 3 vol.")},
    {u"Sale2", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 2")},
    {u"Sale2Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 2 vol.")},
    {u"Sale1", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 1")},
    {u"Sale1Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Ask 1 vol.")},
    {u"Last", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Last price")},
    {u"Buy1", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 1")},
    {u"Buy1Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 1 vol.")},
    {u"Buy2", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 2")},
    {u"Buy2Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 2 vol.")},
    {u"Buy3", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 3")},
    {u"Buy3Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 3 vol.")},
    {u"Buy4", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 4")},
    {u"Buy4Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 4 vol.")},
    {u"Buy5", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 5")},
    {u"Buy5Volume", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Bid 5 vol.")},
    {u"LimitDown", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Limit down")},
};

// Serial shares its caption text with the entrust set's L_ENTRUST_SERIAL_NO. With the same context
// and source text, both take one translation.
const FieldCaption AlertCaptions[] = {
    {u"AlertTime", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Time")},
    {u"Severity", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Severity")},
    {u"Source", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Source")},
    {u"Serial", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Entrust no.")},
    {u"Text", QT_TRANSLATE_NOOP("desk::FieldCaptions", "Alert")},
};
// clang-format on

// One caption for every field of a set (the tests hold the names against
// the stores' and each other).
static_assert(std::size(EntrustCaptions) == EntrustFieldCount);
// These checks fail the build when a store gains or loses a column without an entry here. A
// misspelt name still compiles, and its lookup gives an empty caption.
static_assert(std::size(PositionCaptions) == PositionStore::ColumnCount);
static_assert(std::size(FundCaptions) == FundStore::ColumnCount);
static_assert(std::size(QuoteCaptions) == QuoteStore::ColumnCount);
static_assert(std::size(AlertCaptions) == AlertStore::ColumnCount);

// Gives a set's table as a span. Turning a built-in array into a span keeps its length, so the
// loop reads exactly that many entries.
std::span<const FieldCaption> captionsOf(FieldSet set)
{
    switch (set) {
    case FieldSet::Entrust:
        return EntrustCaptions;
    case FieldSet::Position:
        return PositionCaptions;
    case FieldSet::Fund:
        return FundCaptions;
    case FieldSet::Quote:
        return QuoteCaptions;
    case FieldSet::Alert:
        return AlertCaptions;
    }
    // Reached only by a value outside the enumerators. The empty span adds nothing for it.
    return {};
}

} // namespace

// The tables are built at the first call, as a function-local static, which C++ initialises once
// even when threads call at the same time.
QString fieldCaption(FieldSet set, const QString &fieldName)
{
    // Each set's captions by field name, untranslated.
    static const auto tables = [] {
        // One hash per set, at the index of the set's numeric value, which fieldCaption also uses
        // to pick it.
        std::array<QHash<QString, const char *>, FieldSetCount> out;
        for (size_t s = 0; s < out.size(); ++s)
            for (const FieldCaption &entry : captionsOf(static_cast<FieldSet>(s)))
                out[s].insert(QString::fromUtf16(entry.field), entry.caption);
        return out;
    }();
    // The bound check keeps an out-of-range set value away from the array and gives an empty
    // caption instead.
    const size_t index = size_t(set);
    // nullptr as the default tells an unknown name apart from a found caption.
    const char *caption = index < tables.size() ? tables[index].value(fieldName, nullptr) : nullptr;
    // Translated on every call, so the caption follows the translators installed at that moment.
    // Without a translation, translate returns the source text. For example,
    // fieldCaption(FieldSet::Fund, "Frozen") gives Frozen funds, while the position set has no
    // Frozen and gives an empty string.
    return caption ? QCoreApplication::translate("desk::FieldCaptions", caption) : QString();
}

} // namespace desk
