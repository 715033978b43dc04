#pragma once
// The futures single-trade data center: the base's reference tables plus the
// order copies that the order ticket lists, locates and filters in.

#include "data/uCommonDataCenterForm.h"

#include <QPointer>

class TfrmFutureSingleTradeDataCenter final : public TfrmCommonDataCenter {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeDataCenter(QWidget *owner);

    pb::Field *mdConfigProductId;
    pb::Field *mdConfigAssetId;

    pb::MemTable *mdProductInfoO;
    pb::Field *mdProductInfoOProductId;
    pb::Field *mdProductInfoOProductName;

    pb::MemTable *mdAssetInfoO;
    pb::Field *mdAssetInfoOAssetId;
    pb::Field *mdAssetInfoOAssetName;
    pb::Field *mdAssetInfoOProductId;

    pb::MemTable *mdStockInfoO;
    pb::Field *mdStockInfoOInterCode;
    pb::Field *mdStockInfoOMarketNo;
    pb::Field *mdStockInfoOStockCode;
    pb::Field *mdStockInfoOStockName;

    pb::MemTable *mdInvestInfoO;
    pb::Field *mdInvestInfoOInvestType;
    pb::Field *mdInvestInfoOInvestTypeName;

    pb::MemTable *mdPriceInfoO;
    pb::Field *mdPriceInfoOPriceType;
    pb::Field *mdPriceInfoOPriceTypeName;

    pb::MemTable *mdOrderInfo;
};

// The newest data center: each order ticket points it at the one it creates.
extern QPointer<TfrmFutureSingleTradeDataCenter> frmFutureSingleTradeDataCenter;
