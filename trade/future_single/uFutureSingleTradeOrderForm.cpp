#include "trade/future_single/uFutureSingleTradeOrderForm.h"

#include "platform/Create.h"
#include "platform/Panel.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

QPointer<TfrmFutureSingleTradeOrder> frmFutureSingleTradeOrder;

TfrmFutureSingleTradeOrder::TfrmFutureSingleTradeOrder(QWidget *owner)
    : TfrmCommonOrder(owner)
{
    setObjectName(QStringLiteral("frmFutureSingleTradeOrder"));
    setCaption(QStringLiteral("frmFutureSingleTradeOrder"));
}

void TfrmFutureSingleTradeOrder::FormShow()
{
    // Both views embed themselves into the slot that owns them.
    pb::createOnceAndShow(frmFutureSingleTradeOrderHq, pnlHq);
    pb::createOnceAndShow(frmFutureSingleTradeOrderInputGrid, pnlInput);
}
