/*
 * Builds the futures single-trade data center on top of the base one. The base constructor has
 * already created its tables; this constructor then registers the form under its own name. It
 * declares the configuration fields on the base's closed mdConfig table, using the sample
 * configuration's fields and row. It then adds open copies of each reference table, plus an open
 * order table with no fields or rows. Each copy takes its rows and fields from the same reference
 * set as the matching base table, so the two share a column order.
 */
#include "data/uFutureSingleTradeDataCenterForm.h"

#include "desk/reference/ReferenceInUse.h"

using namespace Qt::StringLiterals;

// Guarded pointer: it reads as null once the center it points at is destroyed.
QPointer<TfrmFutureSingleTradeDataCenter> frmFutureSingleTradeDataCenter;

namespace {

using Center = TfrmFutureSingleTradeDataCenter;

// Member order must follow the columns of desk::sample::config(); defineFields asserts that the
// counts match.
const Center::FieldDef<Center> kConfigMembers[] = {
    {u"mdConfigProductId", &Center::mdConfigProductId},
    {u"mdConfigAssetId", &Center::mdConfigAssetId},
};

const Center::FieldDef<Center> kProductMembers[] = {
    {u"mdProductInfoOProductId", &Center::mdProductInfoOProductId},
    {u"mdProductInfoOProductName", &Center::mdProductInfoOProductName},
};
const Center::FieldDef<Center> kAssetMembers[] = {
    {u"mdAssetInfoOAssetId", &Center::mdAssetInfoOAssetId},
    {u"mdAssetInfoOAssetName", &Center::mdAssetInfoOAssetName},
    {u"mdAssetInfoOProductId", &Center::mdAssetInfoOProductId},
};
const Center::FieldDef<Center> kStockMembers[] = {
    {u"mdStockInfoOInterCode", &Center::mdStockInfoOInterCode},
    {u"mdStockInfoOMarketNo", &Center::mdStockInfoOMarketNo},
    {u"mdStockInfoOStockCode", &Center::mdStockInfoOStockCode},
    {u"mdStockInfoOStockName", &Center::mdStockInfoOStockName},
};
const Center::FieldDef<Center> kInvestMembers[] = {
    {u"mdInvestInfoOInvestType", &Center::mdInvestInfoOInvestType},
    {u"mdInvestInfoOInvestTypeName", &Center::mdInvestInfoOInvestTypeName},
};
const Center::FieldDef<Center> kPriceMembers[] = {
    {u"mdPriceInfoOPriceType", &Center::mdPriceInfoOPriceType},
    {u"mdPriceInfoOPriceTypeName", &Center::mdPriceInfoOPriceTypeName},
};

// The reference data in use: the sample's, or a reference file's.
namespace reference = desk::inUse;

const Center::TableDef<Center> kOrderCopies[] = {
    {u"mdProductInfoO", &Center::mdProductInfoO, true, reference::products, kProductMembers},
    {u"mdAssetInfoO", &Center::mdAssetInfoO, true, reference::assetUnits, kAssetMembers},
    {u"mdStockInfoO", &Center::mdStockInfoO, true, reference::instruments, kStockMembers},
    {u"mdInvestInfoO", &Center::mdInvestInfoO, true, reference::investTypes, kInvestMembers},
    {u"mdPriceInfoO", &Center::mdPriceInfoO, true, reference::priceTypes, kPriceMembers},
    {u"mdOrderInfo", &Center::mdOrderInfo, true, nullptr, {}},
};

} // namespace

TfrmFutureSingleTradeDataCenter::TfrmFutureSingleTradeDataCenter(QWidget *owner)
    : TfrmCommonDataCenter(owner)
{
    setCaption(u"frmFutureSingleTradeDataCenter"_s);
    // A second center built while the first still lives is registered as
    // frmFutureSingleTradeDataCenter_1.
    registerName(u"frmFutureSingleTradeDataCenter"_s);

    // The configuration table stays closed, so its row is never loaded.
    const desk::ReferenceTable config = desk::sample::config();
    // mdConfig was created by the base constructor with no fields and no rows; it takes them here
    // from the sample configuration, not from desk::inUse.
    defineFields<Center>(this, mdConfig, config.fields, kConfigMembers);
    mdConfig->setStoredRows(config.rows);

    // Runs after the configuration is set, and creates the copies as children of the same form.
    defineTables<Center>(this, kOrderCopies);
}
