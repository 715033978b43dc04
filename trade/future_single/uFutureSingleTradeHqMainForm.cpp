/*
 * Names the market quote grid form and sets its caption; the global QPointer reads null once its
 * form is destroyed.
 */
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeHqMain> frmFutureSingleTradeHqMain;

TfrmFutureSingleTradeHqMain::TfrmFutureSingleTradeHqMain(QWidget *owner)
    : TfrmCommonGridHqFuture(owner)
{
    setObjectName(u"frmFutureSingleTradeHqMain"_s);
    setCaption(u"frmFutureSingleTradeHqMain"_s);
}
