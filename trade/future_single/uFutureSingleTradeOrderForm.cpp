/*
 * Fills the order panel's two slots, the quote ladder in pnlHq and the order ticket in pnlInput,
 * through the shared global pointers, and passes ladder price clicks on to the ticket. Each view
 * is made only once, so showing the panel again reuses it. The ladder's click signals are bound
 * only in the FormShow that made the ladder, so later showings add no second handler.
 */
#include "trade/future_single/uFutureSingleTradeOrderForm.h"

#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeOrder> frmFutureSingleTradeOrder;

TfrmFutureSingleTradeOrder::TfrmFutureSingleTradeOrder(QWidget *owner)
    : TfrmCommonOrder(owner)
{
    setObjectName(u"frmFutureSingleTradeOrder"_s);
    setCaption(u"frmFutureSingleTradeOrder"_s);
}

void TfrmFutureSingleTradeOrder::FormShow()
{
    // Both views embed themselves into the slot that owns them.
    const bool newLadder = !frmFutureSingleTradeOrderHq;
    pb::createOnceAndShow(frmFutureSingleTradeOrderHq, pnlHq);
    if (newLadder) {
        pb::bindHandler(frmFutureSingleTradeOrderHq.data(), &TfrmCommonHq::priceClicked, this,
                        &TfrmFutureSingleTradeOrder::frmHqPriceClick);
        pb::bindHandler(frmFutureSingleTradeOrderHq.data(), &TfrmCommonHq::priceDoubleClicked, this,
                        &TfrmFutureSingleTradeOrder::frmHqPriceDblClick);
    }
    pb::createOnceAndShow(frmFutureSingleTradeOrderInputGrid, pnlInput);
}

void TfrmFutureSingleTradeOrder::frmHqPriceClick(const QString &price, TfrmCommonHq::QuoteSide)
{
    // A click that comes when the ticket does not exist, or no longer exists, is dropped, because
    // the guarded pointer is then null.
    if (frmFutureSingleTradeOrderInputGrid)
        frmFutureSingleTradeOrderInputGrid->takeQuote(price);
}

void TfrmFutureSingleTradeOrder::frmHqPriceDblClick(const QString &price, TfrmCommonHq::QuoteSide side)
{
    if (!frmFutureSingleTradeOrderInputGrid)
        return;
    QString direction;
    // Any other side leaves direction empty, and takeQuote then keeps the ticket's buy/sell choice
    // as it was.
    if (side == TfrmCommonHq::QuoteSide::Sell)
        direction = u"Buy"_s;
    else if (side == TfrmCommonHq::QuoteSide::Buy)
        direction = u"Sale"_s;
    frmFutureSingleTradeOrderInputGrid->takeQuote(price, direction);
}
