#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"

#include "platform/VerticalGrid.h"

QPointer<TfrmFutureSingleTradeOrderHq> frmFutureSingleTradeOrderHq;

TfrmFutureSingleTradeOrderHq::TfrmFutureSingleTradeOrderHq(QWidget *owner)
    : TfrmCommonOrderHqFuture(owner)
{
    setObjectName(QStringLiteral("frmFutureSingleTradeOrderHq"));
    setCaption(QStringLiteral("frmFutureSingleTradeOrderHq"));
    setClientSize(width(), 237);
    grdMain->resize(grdMain->width(), 237);
    // Stored again here, replacing the inherited records: still two.
    storePlaceholderQuotes();
}
