/*
 * Names the fund grid base and sets its client size to 635 by 299.
 */
#include "forms/common/uCommonGridFund.h"

using namespace Qt::StringLiterals;

TfrmCommonGridFund::TfrmCommonGridFund(QWidget *owner)
    : TfrmCommonGrid(owner)
{
    setObjectName(u"frmCommonGridFund"_s);
    setCaption(u"frmCommonGridFund"_s);
    setClientSize(635, 299);
}
