/*
 * Sets the order panel's ladder to 237 pixels high, both its client area and its grid, and then
 * stores its placeholder quotes again over the inherited ones.
 */
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"

#include "platform/grid/VerticalGrid.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeOrderHq> frmFutureSingleTradeOrderHq;

TfrmFutureSingleTradeOrderHq::TfrmFutureSingleTradeOrderHq(QWidget *owner)
    : TfrmCommonOrderHqFuture(owner)
{
    setObjectName(u"frmFutureSingleTradeOrderHq"_s);
    setCaption(u"frmFutureSingleTradeOrderHq"_s);
    setClientSize(width(), 237);
    grdMain->resize(grdMain->width(), 237);
    // Stored again here, replacing the inherited records: still two.
    storePlaceholderQuotes();
}
