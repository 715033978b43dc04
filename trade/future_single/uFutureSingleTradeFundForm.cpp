/*
 * Names the fund grid form and sets its caption; the global QPointer reads null once its form is
 * destroyed.
 */
#include "trade/future_single/uFutureSingleTradeFundForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeFund> frmFutureSingleTradeFund;

TfrmFutureSingleTradeFund::TfrmFutureSingleTradeFund(QWidget *owner)
    : TfrmCommonGridFund(owner)
{
    setObjectName(u"frmFutureSingleTradeFund"_s);
    setCaption(u"frmFutureSingleTradeFund"_s);
}
