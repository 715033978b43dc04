#include "data/uFutureSingleTradeDataCenterForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeDataCenter> frmFutureSingleTradeDataCenter;

namespace {

using Center = TfrmFutureSingleTradeDataCenter;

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

using Set = Center::ReferenceSet;

const Center::TableDef<Center> kOrderCopies[] = {
    {u"mdProductInfoO", &Center::mdProductInfoO, true, Set::Products, kProductMembers},
    {u"mdAssetInfoO", &Center::mdAssetInfoO, true, Set::AssetUnits, kAssetMembers},
    {u"mdStockInfoO", &Center::mdStockInfoO, true, Set::Instruments, kStockMembers},
    {u"mdInvestInfoO", &Center::mdInvestInfoO, true, Set::InvestTypes, kInvestMembers},
    {u"mdPriceInfoO", &Center::mdPriceInfoO, true, Set::PriceTypes, kPriceMembers},
    {u"mdOrderInfo", &Center::mdOrderInfo, true, Set::None, {}},
};

} // namespace

TfrmFutureSingleTradeDataCenter::TfrmFutureSingleTradeDataCenter(QWidget *owner)
    : TfrmCommonDataCenter(owner)
{
    setCaption(u"frmFutureSingleTradeDataCenter"_s);
    registerName(u"frmFutureSingleTradeDataCenter"_s);

    // The configuration table stays closed, so its row is never loaded.
    defineFields<Center>(this, mdConfig, Set::Config, kConfigMembers);
    mdConfig->setStoredRows(referenceRows(Set::Config));

    defineTables<Center>(this, kOrderCopies);
}
