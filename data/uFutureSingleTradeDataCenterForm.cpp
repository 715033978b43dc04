#include "data/uFutureSingleTradeDataCenterForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeDataCenter> frmFutureSingleTradeDataCenter;

namespace {

using Center = TfrmFutureSingleTradeDataCenter;

const Center::FieldDef<Center> kConfigFields[] = {
    {u"ProductId", u"mdConfigProductId", &Center::mdConfigProductId},
    {u"AssetId", u"mdConfigAssetId", &Center::mdConfigAssetId},
};
// A product with one of its asset units; the table stays closed, so this row
// is never loaded.
const char16_t *const kConfigRow[] = {u"101", u"1004"};

const Center::FieldDef<Center> kProductFields[] = {
    {u"ProductId", u"mdProductInfoOProductId", &Center::mdProductInfoOProductId},
    {u"ProductName", u"mdProductInfoOProductName", &Center::mdProductInfoOProductName},
};
const Center::FieldDef<Center> kAssetFields[] = {
    {u"AssetId", u"mdAssetInfoOAssetId", &Center::mdAssetInfoOAssetId},
    {u"AssetName", u"mdAssetInfoOAssetName", &Center::mdAssetInfoOAssetName},
    {u"ProductId", u"mdAssetInfoOProductId", &Center::mdAssetInfoOProductId},
};
const Center::FieldDef<Center> kStockFields[] = {
    {u"InterCode", u"mdStockInfoOInterCode", &Center::mdStockInfoOInterCode},
    {u"MarketNo", u"mdStockInfoOMarketNo", &Center::mdStockInfoOMarketNo},
    {u"StockCode", u"mdStockInfoOStockCode", &Center::mdStockInfoOStockCode},
    {u"StockName", u"mdStockInfoOStockName", &Center::mdStockInfoOStockName},
};
const Center::FieldDef<Center> kInvestFields[] = {
    {u"InvestType", u"mdInvestInfoOInvestType", &Center::mdInvestInfoOInvestType},
    {u"InvestTypeName", u"mdInvestInfoOInvestTypeName", &Center::mdInvestInfoOInvestTypeName},
};
const Center::FieldDef<Center> kPriceFields[] = {
    {u"PriceType", u"mdPriceInfoOPriceType", &Center::mdPriceInfoOPriceType},
    {u"PriceTypeName", u"mdPriceInfoOPriceTypeName", &Center::mdPriceInfoOPriceTypeName},
};

using Set = Center::ReferenceSet;

const Center::TableDef<Center> kOrderCopies[] = {
    {u"mdProductInfoO", &Center::mdProductInfoO, true, kProductFields, Set::Products},
    {u"mdAssetInfoO", &Center::mdAssetInfoO, true, kAssetFields, Set::AssetUnits},
    {u"mdStockInfoO", &Center::mdStockInfoO, true, kStockFields, Set::Instruments},
    {u"mdInvestInfoO", &Center::mdInvestInfoO, true, kInvestFields, Set::InvestTypes},
    {u"mdPriceInfoO", &Center::mdPriceInfoO, true, kPriceFields, Set::PriceTypes},
    {u"mdOrderInfo", &Center::mdOrderInfo, true, {}, Set::None},
};

} // namespace

TfrmFutureSingleTradeDataCenter::TfrmFutureSingleTradeDataCenter(QWidget *owner)
    : TfrmCommonDataCenter(owner)
{
    setCaption(u"frmFutureSingleTradeDataCenter"_s);
    registerName(u"frmFutureSingleTradeDataCenter"_s);

    defineFields<Center>(this, mdConfig, kConfigFields);
    QStringList configRow;
    for (const char16_t *value : kConfigRow)
        configRow.append(QString::fromUtf16(value));
    mdConfig->setStoredRows({configRow});

    defineTables<Center>(this, kOrderCopies);
}
