#include "forms/common/uCommonGridVerticalForm.h"

#include "platform/DataSource.h"
#include "platform/EditRepository.h"
#include "platform/MemTable.h"
#include "platform/VerticalGrid.h"

TfrmCommonGridVertical::TfrmCommonGridVertical(QWidget *owner)
    : TfrmCommon(owner)
    , grdMain(new pb::VerticalGrid(this))
    , mdMain(new pb::MemTable(this))
    , dsMain(new pb::DataSource(this, mdMain))
    , erMain(new pb::EditRepository(this, QStringLiteral("erMain")))
{
    setObjectName(QStringLiteral("frmCommonGridVertical"));
    setCaption(QStringLiteral("frmCommonGridVertical"));
    setClientSize(500, 400);

    mdMain->setObjectName(QStringLiteral("mdMain"));
    dsMain->setObjectName(QStringLiteral("dsMain"));

    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setHeaderWidth(70);
    grdMain->setValueWidth(70);
    grdMain->setLayoutStyle(pb::VerticalGrid::LayoutStyle::SingleRecord);
    grdMain->setDataSource(dsMain);
    pb::setAlign(grdMain, pb::Align::Client);
}
