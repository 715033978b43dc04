/*
 * Builds the open-orders view as a common extended grid form, setting its object name, caption and
 * client size.
 */
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeUndeal> frmFutureSingleTradeUndeal;

TfrmFutureSingleTradeUndeal::TfrmFutureSingleTradeUndeal(QWidget *owner)
    : TfrmCommonGridEx(owner)
{
    setObjectName(u"frmFutureSingleTradeUndeal"_s);
    setCaption(u"frmFutureSingleTradeUndeal"_s);
    setClientSize(635, 299);
}
