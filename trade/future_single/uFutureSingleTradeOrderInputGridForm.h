#pragma once
// The futures order ticket: one order in a vertical grid, with product, asset
// unit, instrument, investment type and price type picked from the reference
// tables of the ticket's own data center.

#include "forms/common/uCommonOrderInputGridForm.h"

#include <QPointer>

class TfrmFutureSingleTradeDataCenter;
namespace pb {
class DataSource;
class Field;
class LabelItem;
class LookupComboBoxItem;
class RadioGroupItem;
class SpinEditItem;
class VerticalGridRow;
} // namespace pb

class TfrmFutureSingleTradeOrderInputGrid : public TfrmCommonOrderInputGrid {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeOrderInputGrid(QWidget *owner);

    // The ticket record.
    pb::Field *mdMainProductId;
    pb::Field *mdMainProductName;
    pb::Field *mdMainAssetId;
    pb::Field *mdMainAssetName;
    pb::Field *mdMainInterCode;
    pb::Field *mdMainMarketNo;
    pb::Field *mdMainStockCode;
    pb::Field *mdMainStockName;
    pb::Field *mdMainInvestType;
    pb::Field *mdMainMM;
    pb::Field *mdMainKP;
    pb::Field *mdMainEntrustDirection;
    pb::Field *mdMainAmount;
    pb::Field *mdMainAmountMax;
    pb::Field *mdMainPriceType;
    pb::Field *mdMainPrice;

    // The grid's rows.
    pb::VerticalGridRow *erMainRecId;
    pb::VerticalGridRow *erProductId;
    pb::VerticalGridRow *erAssetId;
    pb::VerticalGridRow *erStockCode;
    pb::VerticalGridRow *erMainMM;
    pb::VerticalGridRow *erMainKP;
    pb::VerticalGridRow *erAmount;
    pb::VerticalGridRow *erPrice;

    // The editor kinds.
    pb::LookupComboBoxItem *comProductId;
    pb::LookupComboBoxItem *comAssetId;
    pb::LookupComboBoxItem *comInvestType;
    pb::LookupComboBoxItem *comPriceType;
    pb::LookupComboBoxItem *comStockCode;
    pb::SpinEditItem *edtAmount;
    pb::SpinEditItem *edtPrice;
    pb::LabelItem *lblStockName;
    pb::LabelItem *lblAmountMax;
    pb::RadioGroupItem *rgMM;
    pb::RadioGroupItem *rgKP;
    pb::LabelItem *lblProductName;
    pb::LabelItem *lblAssetName;

    // The lists, bound to the ticket's own data center once it exists.
    pb::DataSource *dsProductInfo;
    pb::DataSource *dsAssetInfo;
    pb::DataSource *dsStockInfo;
    pb::DataSource *dsInvestInfo;
    pb::DataSource *dsPriceInfo;

    // The data center this ticket lists, locates and filters in; owned by the
    // ticket and destroyed with it.
    TfrmFutureSingleTradeDataCenter *dataCenter() const;

    void clearData();

    // Takes a price from the quote ladder: the price cell gets it and opens
    // for editing with the price selected, so that typing replaces it. A
    // direction, when given, is stored as the buy/sell choice ("Buy" or
    // "Sale", rgMM's values).
    void takeQuote(const QString &price, const QString &direction = {});
    // Starts an order from the keyboard: the focus goes to the ticket, whose
    // product cell opens for typing.
    void beginOrder();

public Q_SLOTS:
    void FormCreate() override;
    void comProductIdPropertiesEditValueChanged();
    void comAssetIdPropertiesEditValueChanged();
    void comStockCodePropertiesEditValueChanged();
    void comInvestTypePropertiesEditValueChanged();
    void comPriceTypePropertiesEditValueChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The row captions and the radio items in the desk's language.
    void retranslate();
    // Shows only the asset units of product, the first of them current.
    void filterAssetsByProduct(const QString &productId);

    QPointer<TfrmFutureSingleTradeDataCenter> m_dataCenter;
};

extern QPointer<TfrmFutureSingleTradeOrderInputGrid> frmFutureSingleTradeOrderInputGrid;
