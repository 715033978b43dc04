/*
 * Builds the position view as a common extended grid form, setting its object name, caption and
 * client size.
 */
#include "trade/future_single/uFutureSingleTradePositionForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradePosition> frmFutureSingleTradePosition;

TfrmFutureSingleTradePosition::TfrmFutureSingleTradePosition(QWidget *owner)
    : TfrmCommonGridEx(owner)
{
    setObjectName(u"frmFutureSingleTradePosition"_s);
    setCaption(u"frmFutureSingleTradePosition"_s);
    setClientSize(635, 299);
}
