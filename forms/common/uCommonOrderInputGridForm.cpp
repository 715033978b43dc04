/*
 * The order ticket base under its own object name and caption; the inherited vertical grid gains
 * no rows here.
 */
#include "forms/common/uCommonOrderInputGridForm.h"

using namespace Qt::StringLiterals;

TfrmCommonOrderInputGrid::TfrmCommonOrderInputGrid(QWidget *owner)
    : TfrmCommonGridVertical(owner)
{
    setObjectName(u"frmCommonOrderInputGrid"_s);
    setCaption(u"frmCommonOrderInputGrid"_s);
}
