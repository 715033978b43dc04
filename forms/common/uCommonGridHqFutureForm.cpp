/*
 * Names the futures quote grid base; the size stays its parent's.
 */
#include "forms/common/uCommonGridHqFutureForm.h"

using namespace Qt::StringLiterals;

TfrmCommonGridHqFuture::TfrmCommonGridHqFuture(QWidget *owner)
    : TfrmCommonGridHq(owner)
{
    setObjectName(u"frmCommonGridHqFuture"_s);
    setCaption(u"frmCommonGridHqFuture"_s);
}
