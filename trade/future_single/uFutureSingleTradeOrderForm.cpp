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
    pb::createOnceAndShow(frmFutureSingleTradeOrderHq, pnlHq);
    pb::createOnceAndShow(frmFutureSingleTradeOrderInputGrid, pnlInput);
}
