/*
 * Holds the 116 entrust column names as a table of UTF-16 literals and serves them two ways: as a
 * QStringList in column order, and as a lookup from name to column built from that list. Each is
 * built once, on its first call, as a function-local static. Because the lookup is built from the
 * list, a name's column is always its position in the list.
 */
#include "desk/model/EntrustFields.h"

#include <QHash>

#include <iterator>

namespace desk {

namespace {

// The entrust column set. The prefix tells the kind of value: L_ integer, EN_
// amount, price or balance, VC_ character string, C_ one-character code or
// flag, D_ date-time.
// clang-format off
constexpr const char16_t *EntrustFields[] = {
    // 1 to 10
    u"L_DATE", u"L_ENTRUST_SERIAL_NO", u"L_BATCH_SERIAL_NO", u"L_REPORT_SERIAL_NO",
    u"L_FUND_ID", u"L_BASECOMBI_ID", u"VC_REPORT_CODE", u"C_MARKET_NO",
    u"VC_STOCKHOLDER_ID", u"VC_REPORT_SEAT",
    // 11 to 20
    u"C_STOCK_TYPE", u"C_ENTRUST_DIRECTION", u"C_FUND_DIRECTION", u"C_STOCK_DIRECTION",
    u"VC_REPORT_DIRECTION", u"EN_ENTRUST_PRICE", u"L_ENTRUST_AMOUNT", u"EN_PREBUY_FROZEN_BALANCE",
    u"L_ENTRUST_TIME", u"L_REPORT_TIME",
    // 21 to 30
    u"L_FIRST_BUSIN_TIME", u"L_BUSIN_AMOUNT", u"EN_BUSIN_BALANCE", u"L_CANCEL_AMOUNT",
    u"L_BUSIN_TIMES", u"L_OPERATOR_NO", u"VC_REVOKE_CAUSE", u"C_ENTRUST_STATUS",
    u"VC_INTER_CODE", u"C_ASSET_TYPE",
    // 31 to 40
    u"C_PRICE_TYPE", u"EN_FACT_PRICE", u"L_DAILY_INSTRUCTION_NO", u"L_INDEX_DAILY_MODIFY",
    u"C_FROZEN_TYPE", u"C_INVEST_TYPE", u"L_AUTOTRADE_NO", u"C_FAIR_FLAG",
    u"VC_BROKER_NO", u"VC_BROKER_ACCOUNT",
    // 41 to 50
    u"VC_VALID_TYPE", u"VC_CONFIRM_NO", u"L_CANCEL_SERIAL_NO", u"L_VALID_DATE",
    u"D_DATETIME", u"L_TOTAL_DEAL_AMOUNT", u"EN_TOTAL_DEAL_BALANCE", u"L_DIRECT_DATE",
    u"VC_SEAT_ID", u"L_MARKET_VALID_DATE",
    // 51 to 60
    u"VC_RIC_CODE", u"C_LAUNCH_FLAG", u"EN_BALANCE", u"EN_PRESALE_BALANCE",
    u"C_BUSIN_CLASS", u"C_CAN_WITHDRAW", u"L_REC_NUM", u"L_CANCEL_REC_NUM",
    u"L_TARGET_COMBI_ID", u"C_CANCEL_FLAG",
    // 61 to 70
    u"EN_ALLOCATION_TAIL", u"L_ASSET_ID", u"C_DMA", u"C_EXTERNAL_DEAL_FLAG",
    u"VC_ALGO_ORDID", u"L_COMP_ID", u"VC_REPORT_SERIAL_NO_BRANCH", u"L_INSTANCE_ID",
    u"VC_RIVAL_SEAT", u"VC_ENGAGED_NO",
    // 71 to 80
    u"C_APPLY_COMPLETE_FLAG", u"C_TARGET_INVEST_TYPE", u"L_SCHEMA_ID", u"L_PERIOD",
    u"VC_RIVAL_CONTRACT_NO", u"EN_SPRING_PRICE", u"VC_CONTRACT_NO", u"C_CLOSE_DIRECTION",
    u"C_FIXSEND_FLAG", u"VC_ORIGINALSERIAL_NO",
    // 81 to 90
    u"VC_THIRD_REFF", u"C_ENTRUST_ORIGIN", u"C_QZV_FLAG", u"VC_RIVAL_HOLDERID",
    u"L_INVEST_ADVISER", u"L_DETAIL_ID", u"C_SPECIAL_FLAG", u"L_TRACE_NO",
    u"VC_TRAN_REFF", u"L_EXTSYSTEM_ID",
    // 91 to 100
    u"EN_MIN_VOLUME", u"C_TRADE_OPTION", u"EN_PREBUY_DEPFRZ_BALANCE", u"VC_IP_ADDRESS",
    u"VC_MAC", u"VC_VOLSERIAL_NO", u"VC_ADVISER_STATION", u"L_ORG_ID",
    u"L_DEPT_ID", u"C_AUTODROP_FLAG",
    // 101 to 110
    u"C_RESERVE_FLAG", u"L_RIVAL_ID", u"L_HG_DAYS", u"VC_ORIGIN_CONTRACT_NO",
    u"VC_TERMINALINFO_EXTEND", u"L_ORIGIN_OPEN_DATE", u"VC_ORIGIN_DEAL_NO", u"VC_VOTE_SENATE_NO",
    u"C_SUB_BUSIN_CLASS", u"C_NICKED",
    // 111 to 116
    u"L_ICEQTY_AMOUNT", u"VC_RIVALTRADER_ID", u"L_FUNC_ID", u"VC_ENTRUST_FLAG",
    u"EN_DIF_FROZEN_BALANCE", u"L_CONFIRM_TIME",
};
// clang-format on
static_assert(std::size(EntrustFields) == EntrustFieldCount);

} // namespace

const QStringList &entrustFieldNames()
{
    // The initialiser runs once, on the first call, even with concurrent callers, and every later
    // call returns a reference to the same list.
    static const QStringList names = [] {
        QStringList out;
        out.reserve(qsizetype(std::size(EntrustFields)));
        // Each literal is null-terminated, so fromUtf16 reads up to the terminator.
        for (const char16_t *name : EntrustFields)
            out.append(QString::fromUtf16(name));
        return out;
    }();
    return names;
}

int entrustFieldColumn(const QString &fieldName)
{
    // Built from entrustFieldNames() rather than from the raw table, so a column number is exactly
    // the name's position in the list. If a name appeared twice, insert would replace the entry,
    // leaving the later column.
    static const QHash<QString, int> columns = [] {
        QHash<QString, int> out;
        const QStringList &names = entrustFieldNames();
        for (int column = 0; column < names.size(); ++column)
            out.insert(names.at(column), column);
        return out;
    }();
    // Columns count from 0, so the table's groups "1 to 10" are columns 0 to 9. The match is
    // exact: "L_DATE" gives 0, while "l_date" or an unknown name gives -1.
    return columns.value(fieldName, -1);
}

} // namespace desk
