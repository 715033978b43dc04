#include "forms/common/uCommonForm.h"

TfrmCommon::TfrmCommon(QWidget *owner)
    : TfrmCommonCustom(owner)
{
    setObjectName(QStringLiteral("frmCommon"));
    setCaption(QStringLiteral("frmCommon"));
}

void TfrmCommon::FormCreate()
{
    TfrmCommonCustom::FormCreate();
    setDisplayParent(parentWidget());
    setBorderStyle(pb::BorderStyle::None);
    setAlign(pb::Align::Client);
}
