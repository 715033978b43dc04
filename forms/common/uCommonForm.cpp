#include "forms/common/uCommonForm.h"

using namespace Qt::StringLiterals;

TfrmCommon::TfrmCommon(QWidget *owner)
    : TfrmCommonCustom(owner)
{
    setObjectName(u"frmCommon"_s);
    setCaption(u"frmCommon"_s);
}

void TfrmCommon::FormCreate()
{
    TfrmCommonCustom::FormCreate();
    setDisplayParent(parentWidget());
    setBorderStyle(pb::BorderStyle::None);
    setAlign(pb::Align::Client);
}
