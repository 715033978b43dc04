/*
 * Gives the root form its name, caption, 635 by 299 client size and Tahoma 8 font. On FormCreate
 * it runs the look-and-feel, language and skin steps in that order; only the language step acts,
 * through applyDeskLanguage.
 */
#include "forms/common/uCommonCustomForm.h"

#include "forms/common/DeskLanguage.h"
#include "platform/kernel/LookAndFeel.h"

using namespace Qt::StringLiterals;

TfrmCommonCustom::TfrmCommonCustom(QWidget *owner)
    : pb::Form(owner)
    , lfcMain(new pb::LookAndFeelController(this, u"lfcMain"_s))
{
    setObjectName(u"frmCommonCustom"_s);
    setCaption(u"frmCommonCustom"_s);
    setClientSize(635, 299);
    setFont(QFont(u"Tahoma"_s, 8));
}

void TfrmCommonCustom::setLookAndFeel()
{
}

void TfrmCommonCustom::setLanguage()
{
    pbdesk::applyDeskLanguage();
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
