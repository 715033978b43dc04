/*
 * Creates the record view's parts in the member initializers, each owned by the view; the data
 * source is bound to the memory table. The body names them, sets 70-pixel header and value widths,
 * and shows one record at a time. It then joins the grid to the data source and lets the grid fill
 * the view.
 */
#include "forms/common/uCommonGridVerticalForm.h"

#include "platform/editors/EditRepository.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"

using namespace Qt::StringLiterals;

TfrmCommonGridVertical::TfrmCommonGridVertical(QWidget *owner)
    : TfrmCommon(owner)
    , grdMain(new pb::VerticalGrid(this))
    , mdMain(new pb::MemTable(this))
    , dsMain(new pb::DataSource(this, mdMain))
    , erMain(new pb::EditRepository(this, u"erMain"_s))
{
    setObjectName(u"frmCommonGridVertical"_s);
    setCaption(u"frmCommonGridVertical"_s);
    setClientSize(500, 400);

    mdMain->setObjectName(u"mdMain"_s);
    dsMain->setObjectName(u"dsMain"_s);

    grdMain->setObjectName(u"grdMain"_s);
    grdMain->setHeaderWidth(70);
    grdMain->setValueWidth(70);
    grdMain->setLayoutStyle(pb::VerticalGrid::LayoutStyle::SingleRecord);
    grdMain->setDataSource(dsMain);
    pb::setAlign(grdMain, pb::Align::Client);
}
