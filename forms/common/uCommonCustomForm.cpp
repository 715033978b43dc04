#include "forms/common/uCommonCustomForm.h"

#include "platform/LookAndFeel.h"

TfrmCommonCustom::TfrmCommonCustom(QWidget *owner)
    : pb::Form(owner)
    , lfcMain(new pb::LookAndFeelController(this, QStringLiteral("lfcMain")))
{
    setObjectName(QStringLiteral("frmCommonCustom"));
    setCaption(QStringLiteral("frmCommonCustom"));
    setClientSize(635, 299);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
}

void TfrmCommonCustom::setLookAndFeel()
{
}

void TfrmCommonCustom::setLanguage()
{
}

void TfrmCommonCustom::setSkin()
{
}

void TfrmCommonCustom::FormCreate()
{
    setLookAndFeel();
    setLanguage();
    setSkin();
}
