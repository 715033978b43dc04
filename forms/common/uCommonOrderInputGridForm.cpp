#include "forms/common/uCommonOrderInputGridForm.h"

TfrmCommonOrderInputGrid::TfrmCommonOrderInputGrid(QWidget *owner)
    : TfrmCommonGridVertical(owner)
{
    setObjectName(QStringLiteral("frmCommonOrderInputGrid"));
    setCaption(QStringLiteral("frmCommonOrderInputGrid"));
}
