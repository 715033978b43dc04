/*
 * Builds the grid view on the gap-free layout. The vertical root group stacks, top to bottom, an
 * invisible top group, a grid group and an invisible bottom group, each stretched across. The grid
 * sits in the grid group as a caption-less item stretched both ways, and shows one level, glMain,
 * over the table view gvMain with its group-by box off.
 */
#include "forms/common/uCommonGridExForm.h"

#include "platform/grid/Grid.h"
#include "platform/kernel/LayoutControl.h"

using namespace Qt::StringLiterals;

TfrmCommonGridEx::TfrmCommonGridEx(QWidget *owner)
    : TfrmCommon(owner)
{
    setObjectName(u"frmCommonGridEx"_s);
    setCaption(u"frmCommonGridEx"_s);
    setClientSize(921, 340);

    // Zero offsets: the grid reaches every edge of the view.
    buildGapFreeLayout(lafMain, lafStandard, lcMain, lgMain);

    // The root fills the control and stacks its groups top to bottom, each
    // stretched across.
    lgMain->setDirection(pb::LayoutGroup::Direction::Vertical);

    lgTop = new pb::LayoutGroup(lgMain, u"lgTop"_s);
    lgTop->setCaption(u"Top"_s);
    lgTop->setAlignHorz(pb::LayoutAlign::Fill);
    lgTop->setVisible(false);

    lgGrid = new pb::LayoutGroup(lgMain, u"lgGrid"_s);
    lgGrid->setCaption(u"Grid"_s);
    lgGrid->setHidden(true);
    lgGrid->setAlignHorz(pb::LayoutAlign::Fill);
    lgGrid->setAlignVert(pb::LayoutAlign::Fill);

    // The layout control is the grid's parent; liGird is what places the grid inside lgGrid.
    grdMain = new pb::Grid(lcMain, u"grdMain"_s);
    liGird = new pb::LayoutItem(lgGrid, u"liGird"_s, grdMain);
    liGird->setShowCaption(false);
    liGird->setAlignHorz(pb::LayoutAlign::Fill);
    liGird->setAlignVert(pb::LayoutAlign::Fill);

    lgBottom = new pb::LayoutGroup(lgMain, u"lgBottom"_s);
    lgBottom->setCaption(u"Bottom"_s);
    lgBottom->setAlignHorz(pb::LayoutAlign::Fill);
    lgBottom->setVisible(false);

    gvMain = new pb::GridDBTableView(grdMain, u"gvMain"_s);
    gvMain->setGroupByBoxVisible(false);
    glMain = new pb::GridLevel(grdMain, u"glMain"_s);
    glMain->setGridView(gvMain);
}
