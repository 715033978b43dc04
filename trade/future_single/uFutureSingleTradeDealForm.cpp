/*
 * Names the fills grid form and sets its caption and client size; the global QPointer reads null
 * once the form it holds is destroyed.
 */
#include "trade/future_single/uFutureSingleTradeDealForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeDeal> frmFutureSingleTradeDeal;

TfrmFutureSingleTradeDeal::TfrmFutureSingleTradeDeal(QWidget *owner)
    : TfrmCommonGrid(owner)
{
    setObjectName(u"frmFutureSingleTradeDeal"_s);
    setCaption(u"frmFutureSingleTradeDeal"_s);
    setClientSize(635, 299);
}
