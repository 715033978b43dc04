/*
 * Names the quote grid base and sets its client size to 635 by 299.
 */
#include "forms/common/uCommonGridHqForm.h"

using namespace Qt::StringLiterals;

TfrmCommonGridHq::TfrmCommonGridHq(QWidget *owner)
    : TfrmCommonGrid(owner)
{
    setObjectName(u"frmCommonGridHq"_s);
    setCaption(u"frmCommonGridHq"_s);
    setClientSize(635, 299);
}
