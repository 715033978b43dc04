/*
 * FormCreate first runs the base customization steps, then shows the view inside its parent
 * widget, without a border and filling it. buildGapFreeLayout creates a holder object, a look with
 * all five offsets zero, and a client-aligned layout control, all owned by the view, and hands
 * them back with the control's hidden root group through the references.
 */
#include "forms/common/uCommonForm.h"

#include "platform/kernel/LayoutControl.h"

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

void TfrmCommon::buildGapFreeLayout(QObject *&lafMain, pb::LayoutLookAndFeel *&lafStandard, pb::LayoutControl *&lcMain,
                                    pb::LayoutGroup *&lgMain)
{
    lafMain = new QObject(this);
    lafMain->setObjectName(u"lafMain"_s);
    lafStandard = new pb::LayoutLookAndFeel(lafMain, u"lafStandard"_s, pb::LayoutOffsets{0, 0, 0, 0, 0});
    lcMain = new pb::LayoutControl(this, u"lcMain"_s);
    pb::setAlign(lcMain, pb::Align::Client);
    lcMain->setLookAndFeel(lafStandard);
    lgMain = lcMain->root();
    lgMain->setObjectName(u"lgMain"_s);
    lgMain->setHidden(true);
}
