#include "forms/common/uCommonOrderHqFutureForm.h"

TfrmCommonOrderHqFuture::TfrmCommonOrderHqFuture(QWidget *owner)
    : TfrmCommonHqFuture(owner)
{
    setObjectName(QStringLiteral("frmCommonOrderHqFuture"));
    setCaption(QStringLiteral("frmCommonOrderHqFuture"));
}
