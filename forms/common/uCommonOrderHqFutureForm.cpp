/*
 * The futures quote ladder under the order panel's object name and caption; nothing else changes.
 */
#include "forms/common/uCommonOrderHqFutureForm.h"

using namespace Qt::StringLiterals;

TfrmCommonOrderHqFuture::TfrmCommonOrderHqFuture(QWidget *owner)
    : TfrmCommonHqFuture(owner)
{
    setObjectName(u"frmCommonOrderHqFuture"_s);
    setCaption(u"frmCommonOrderHqFuture"_s);
}
